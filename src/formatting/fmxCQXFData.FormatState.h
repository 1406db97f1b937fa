#pragma once

// The state that a formatting pass hands to its steps: the pass itself, and the edit that a partial pass
// follows with the old lines it may keep.

#include "formatting/fmxDLines.h"
#include "formatting/fmxQXFit.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "graphics/fmxQXCanvasFM.h"

#include <cstdint>

namespace folian {

class TCustomQXParaInfo;
class TQXFontInfoCache;

/// An edit of one text item's text alone: `OldLength` units from offset `Offs` (1-based) became `NewLength`
/// units, and the item kept its text style and paragraph style (`StyleNo`, `ParaNo`).
struct TQXTextEdit {
    std::int32_t ItemNo = -1;
    std::int32_t Offs = 1;
    std::int32_t OldLength = 0;
    std::int32_t NewLength = 0;
    std::int32_t StyleNo = 0;
    std::int32_t ParaNo = 0;
};

/// The old lines that a partial pass after a `TQXTextEdit` keeps. The pass takes the edited item up at the
/// start of a line above the edit, and at every later line start of the item past the edit asks whether an
/// old line started at the same place (shifted by the edit): from there on the old lines are kept and only
/// move. The old records of the range that follow the pending marked range are still those of the old
/// layout; the pass frees them line by line as it passes them.
struct TQXLineReuse {
    std::int32_t ItemNo = -1;
    std::int32_t ResumeOffs = 0; ///< Where the item's text is taken up; 0 from its start.
    std::int32_t MatchFrom = 0; ///< The first new offset at which an old line start may be taken.
    std::int32_t Delta = 0; ///< Units the edit added to the item.
    std::int32_t RecordsAfterRange = 0; ///< Records after the range: they do not change while it is replaced.
    float OldBottom = 0; ///< Bottom of the old line before the first old record not yet freed.
    bool Taken = false; ///< Old lines were kept; the pass ends with them.
    float Shift = 0; ///< How far the kept lines move down.
    float NewBottom = 0; ///< Bottom of the last line laid out anew.
};

/// The state of one formatting pass, handed by reference to every step. Lengths are formatting pixels.
///
/// The vertical model: a line's records hang from `baseline`; a text record's top is baseline - (ascent +
/// `VerticalOffs`); `prevabove` is the largest ascent on the line and `prevdesc` the largest descent. A new
/// line moves `baseline` down by the `prevdesc` of the line above (with paragraph spacing and the extra
/// space line finishing returned) plus its own `prevabove`.
struct TQXFormatParams {
    float X = 0; ///< Horizontal position on the current line, relative to `LineStartX`.
    float baseline = 0; ///< Of the current line; after a full-line item, that item's bottom.
    float prevdesc = 0; ///< Descent of the current line plus paragraph spacing still to apply.
    float prevabove = 0; ///< Ascent of the current line.
    float MinLineWidth = 0; ///< The canvas's thinnest line; the smallest non-zero converted length.
    std::int32_t ParaNo = -1; ///< Paragraph style of the item being formatted; -1 before the first.
    std::int32_t LastTextStyle = -1; ///< Text style on the formatting canvas; -1 forces the next to apply.
    std::int32_t LastDrawItem = 0; ///< Where the next record goes (the number of records so far).
    bool IsParaSectionStart = true; ///< The next line starts a paragraph or follows a line break.
    float LineWidth = 0;
    float LineStartX = 0;
    float LineStartY = 0;
    float LineBase = 0; ///< `baseline` when the current line began, before the descent of the line above.
    float VerticalOffs = 0; ///< Of the current text style (sub- and superscript).
    float LeftIndent = 0;
    float RightIndent = 0;
    float FirstIndent = 0;
    float UnadjustedLeftIndent = 0; ///< Left edge of the line before floating boxes narrow it.
    float UnadjustedRightSide = 0; ///< Right edge of the line before floating boxes narrow it.
    std::int32_t FirstParaItemNo = -1; ///< First item of the current paragraph; -1 unknown.
    TQXBiDiMode CurParaBiDiMode = qxbdUnspecified;
    float LineHeightAbove = 0; ///< Fixed part above the baseline for at-least and exact line heights.
    float LineHeightBelow = 0; ///< Fixed part below it.
    std::int32_t TextLength = 0; ///< Characters placed on the current line.
    std::int32_t MaxLength = 0; ///< Characters per line; 0 or less: no limit.
    bool NoCaching = false; ///< Items must not reuse cached layouts.
    bool Reformatting = false; ///< The width has not changed.
    bool DontFSL = false; ///< The next `FinishScreenLine` only clears this (there is no line yet).
    bool NeedRecalcY = false; ///< The line has items aligned to the line box or needing integer coordinates.
    bool LineHasFloating = false;
    bool LineHasPlaceholders = false;
    std::int32_t LastTabDrawItemNo = -1; ///< A right, centre or decimal tab still to resolve; -1 none.
    TQXTabAlign LastTabAlign = qxtaLeft;
    float LastTabPosition = 0;
    bool SpaceEaten = false; ///< The space at the wrapped end of the previous line was dropped.
    TQXFontInfoCache* FontInfoCache = nullptr; ///< Metrics of the text styles on the formatting canvas.
    TQXFMXCanvas* FormatCanvas = nullptr; ///< Where text is measured.
    TQXFMXTextMetric TextMetric; ///< Of the current text style.
    bool AllowWordWrap = true;
    bool IsSymbolFont = false;
    /// The floating boxes of the pass, made on the first box.
    fw::Owned<TQXFloatingDrawItems> FloatingDrawItems;
    /// Boxes anchored in the current paragraph section; they never push a line below themselves.
    fw::Owned<TQXFloatingDrawItems> FloatingDrawItemsInThisParaSection;
    bool CanBeFloatingAtTheBeginning = false; ///< Only floating boxes are on the current line so far.
    bool MovedDownBecauseOfFloating = false;
    bool UseFormatCanvas = false; ///< Measured lengths must be scaled back from the formatting canvas.
    bool ThisLevelOnly = false; ///< Items must not reformat their nested documents.
    float LeftMargin = 0;
    float RightMargin = 0;
    float PixelsPerInch = 96;
    /// Widths of the texts looked ahead at, in formatting-canvas units.
    TQXTextWidthCache WidthCache;
    /// The last wrap place found after an item: `WrapPlaceFrom` .. `WrapPlaceItemNo` - 1 all share it.
    std::int32_t WrapPlaceFrom = -1;
    std::int32_t WrapPlaceItemNo = -1;
    std::int32_t WrapPlaceOffs = 0;
    /// Set by a partial pass that may keep old lines of an edited item; null otherwise.
    TQXLineReuse* LineReuse = nullptr;
    /// Width per unit of the last full line of plain text fitted, in formatting-canvas units; 0 before the
    /// first. The next fit of plain text starts from it.
    float FitUnitWidth = 0;
};

/// The record class of a piece: floating boxes get the floating class; at-least and exact line heights
/// the complex one; other spacing than 100 % or 0 between lines the simple one; justified and distributed
/// paragraphs and list markers the justify one; all else the base class.
TQXDrawLineInfoClass QXStandardDrawLineInfoClass(bool floating, bool listMarker, const TCustomQXParaInfo& para);

} // namespace folian
