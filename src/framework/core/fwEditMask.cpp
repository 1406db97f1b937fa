/*
 * Turns an edit mask into a list of slots once, then runs values through that list. The
 * constructor cuts the mask at its unescaped semicolons and makes one slot for each literal or
 * position, stamped with the case mode in force at that point. `Format` walks slots and value side
 * by side, never stepping back in either, and writes one code unit per slot, so the result is as
 * long as the slot list whatever the value holds.
 */
#include "framework/core/fwEditMask.h"

#include <unicode/uchar.h>

namespace fw {

namespace {

/// The index of the first ";" of `mask` at or after `from` that no "\" escapes, or npos.
std::size_t FindSeparator(UnicodeView mask, std::size_t from)
{
    // Stepping over the character after a backslash keeps an escaped ";" inside its part; a
    // trailing backslash just ends the loop.
    for (std::size_t i = from; i < mask.size(); ++i) {
        if (mask[i] == u'\\')
            ++i;
        else if (mask[i] == u';')
            return i;
    }
    return UnicodeView::npos;
}

/// The mask characters that stand for positions.
struct PositionChar {
    char16_t Char;
    TEditMask::TSlotKind Kind;
    bool Required;
};

constexpr PositionChar PositionChars[] = {
    {u'0', TEditMask::skDigit, true},
    {u'9', TEditMask::skDigit, false},
    {u'#', TEditMask::skDigitOrSign, false},
    {u'L', TEditMask::skLetter, true},
    {u'l', TEditMask::skLetter, false},
    {u'A', TEditMask::skAlphanumeric, true},
    {u'a', TEditMask::skAlphanumeric, false},
    {u'C', TEditMask::skAny, true},
    {u'c', TEditMask::skAny, false},
};

const PositionChar* FindPosition(char16_t ch)
{
    for (const PositionChar& position : PositionChars)
        if (position.Char == ch)
            return &position;
    return nullptr;
}

bool Accepts(const TEditMask::TSlot& slot, char16_t ch)
{
    switch (slot.Kind) {
    case TEditMask::skDigit:
        return ch >= u'0' && ch <= u'9';
    case TEditMask::skDigitOrSign:
        return (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-';
    case TEditMask::skLetter:
        return u_isalpha(ch);
    case TEditMask::skAlphanumeric:
        return u_isalnum(ch);
    case TEditMask::skAny:
        return true;
    case TEditMask::skLiteral:
        break;
    }
    return false;
}

char16_t Cased(TEditMask::TCaseMode mode, char16_t ch)
{
    // Only characters that stay one code unit change case here.
    UChar32 c = ch;
    if (mode == TEditMask::cmUpper)
        c = u_toupper(c);
    else if (mode == TEditMask::cmLower)
        c = u_tolower(c);
    return c <= 0xFFFF ? static_cast<char16_t>(c) : ch;
}

} // namespace

TEditMask::TEditMask(UnicodeView mask)
{
    std::size_t end = FindSeparator(mask, 0);
    UnicodeView characters = mask.substr(0, end);
    if (end != UnicodeView::npos) {
        std::size_t flagEnd = FindSeparator(mask, end + 1);
        // In "00;0;*" `end` is 2 and `flagEnd` is 4, so the flag is "0" and the blank "*". Any
        // other flag, even an empty one, leaves the literals in the value.
        UnicodeView flag = mask.substr(end + 1, flagEnd == UnicodeView::npos ? UnicodeView::npos : flagEnd - end - 1);
        FLiteralsInValue = flag != u"0";
        if (flagEnd != UnicodeView::npos && flagEnd + 1 < mask.size())
            FBlank = mask[flagEnd + 1];
    }

    TCaseMode caseMode = cmKeep;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        char16_t ch = characters[i];
        TSlot slot;
        slot.Case = caseMode;
        switch (ch) {
        // A case mark sets the mode for the slots after it and, through `continue`, adds no slot
        // itself.
        case u'>':
            caseMode = cmUpper;
            continue;
        case u'<':
            if (i + 1 < characters.size() && characters[i + 1] == u'>') {
                caseMode = cmKeep;
                ++i;
            } else
                caseMode = cmLower;
            continue;
        case u'\\':
            // A backslash that ends the mask has nothing to escape and becomes a literal itself.
            if (i + 1 < characters.size())
                ch = characters[++i];
            slot.Literal = ch;
            break;
        default:
            if (const PositionChar* position = FindPosition(ch)) {
                slot.Kind = position->Kind;
                slot.Required = position->Required;
            } else
                slot.Literal = ch;
            break;
        }
        FSlots.push_back(slot);
    }
}

UnicodeString TEditMask::Format(UnicodeView value) const
{
    UnicodeString result;
    result.reserve(FSlots.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        const TSlot& slot = FSlots[i];
        if (slot.Kind == skLiteral) {
            if (FLiteralsInValue && next < value.size() && value[next] == slot.Literal)
                ++next;
            result += slot.Literal;
            continue;
        }
        // The literal that follows this run of positions: a value that holds literals may reach it early.
        char16_t nextLiteral = 0;
        for (std::size_t j = i + 1; j < FSlots.size(); ++j)
            if (FSlots[j].Kind == skLiteral) {
                nextLiteral = FSlots[j].Literal;
                break;
            }
        char16_t shown = FBlank;
        while (next < value.size()) {
            char16_t ch = value[next];
            // Leaves the literal for its own slot. With mask "00-00" and value "1-23" the second
            // position stops at "-" and shows the blank, giving "1_-23"; without the stop it would
            // drop the "-" and take the 2, giving "12-3_".
            if (FLiteralsInValue && nextLiteral != 0 && ch == nextLiteral && !Accepts(slot, ch))
                break;
            // A character that the slot refuses is used up too, so no later slot sees it.
            ++next;
            if (Accepts(slot, ch)) {
                shown = Cased(slot.Case, ch);
                break;
            }
        }
        result += shown;
    }
    return result;
}

UnicodeString FormatMaskText(UnicodeView mask, UnicodeView value)
{
    // A mask without slots would turn every value into an empty text, so this case is answered
    // first.
    if (mask.empty())
        return UnicodeString(value);
    return TEditMask(mask).Format(value);
}

} // namespace fw
