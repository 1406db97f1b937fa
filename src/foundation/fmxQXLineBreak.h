#pragma once

// Where a line of text may be broken. Every UTF-16 unit has a line-breaking class, and a pair table says for
// the classes of two neighbouring non-space characters whether a break between them is allowed directly,
// only when spaces lie between them, or never. Spaces (U+0020) have no class of their own: the searches
// skip them and only note that spaces lay between two characters. A surrogate pair is never split.

#include "framework/core/fwString.h"

#include <cstdint>

namespace folian {

/// Line-breaking classes, in the order of the rows and columns of the pair table.
enum TQXLineBreakClass : std::uint8_t {
    qxu_lb_OB, ///< opening ASCII brackets
    qxu_lb_OP, ///< other opening punctuation
    qxu_lb_CL, ///< closing punctuation
    qxu_lb_QU, ///< ambiguous quotation marks
    qxu_lb_GL, ///< non-breaking (glue) characters, the dollar sign included
    qxu_lb_NS, ///< non-starters
    qxu_lb_EX, ///< exclamation and interrogation
    qxu_lb_SY, ///< the solidus
    qxu_lb_IS, ///< infix separators (no character has this class)
    qxu_lb_PR, ///< prefix numeric
    qxu_lb_PO, ///< postfix numeric
    qxu_lb_NU, ///< digits
    qxu_lb_AL, ///< alphabetic and everything not listed
    qxu_lb_SP, ///< the infix separators , . : ; and the exclamation mark with the Armenian full stop
    qxu_lb_ID, ///< ideographic
    qxu_lb_IN, ///< inseparable (leaders)
    qxu_lb_HY, ///< hyphen-minus
    qxu_lb_BA, ///< break after
    qxu_lb_BB, ///< break before
    qxu_lb_B2, ///< break on either side, not between two
    qxu_lb_ZW, ///< zero-width space
    qxu_lb_CM, ///< combining marks and control characters
    qxu_lb_LSG, ///< low surrogates
    qxu_lb_HSG, ///< high surrogates
};

/// The class of one UTF-16 unit.
TQXLineBreakClass QXGetCharLineBreakClass(char16_t ch);

/// The class of a supplementary code point: always qxu_lb_AL.
TQXLineBreakClass QXGetCharLineBreakClass32(char32_t ch);

/// The last unit to keep on a line whose first unit that does not fit is text[index] (0-based), or nullptr
/// when there is no break opportunity before it. `atLastChar` says that text[index] is the last unit of the
/// text; `skipSpaces` asks to step back over spaces at the index first. Spaces that follow the last kept
/// character stay on the line, so the line holds (result - text + 1) units. An index at the second unit of a
/// surrogate pair stands for the whole pair. Reads text[0..index] only.
const char16_t* QXFindLineBreak(const char16_t* text, int index, bool atLastChar, bool skipSpaces);

/// The first break opportunity in a text that continues the text before it. `prevChar` is the last non-space
/// character of the preceding text (0 at the start of a paragraph), `prevClass` its class, and `prevSpaces`
/// tells whether spaces followed it. Returns the number of units before the break (spaces before it not
/// counted), 0 for a break at the text's start, -1 for a break before the text. Without a break it returns
/// the index after the last non-space unit, and `lastChar` and `lastClass` describe that unit for the next
/// call; an empty text gives 0 and leaves both outputs unchanged.
int QXFindFirstLineBreak(fw::UnicodeView text, char16_t prevChar, TQXLineBreakClass prevClass, bool prevSpaces,
    char16_t& lastChar, TQXLineBreakClass& lastClass);

} // namespace folian
