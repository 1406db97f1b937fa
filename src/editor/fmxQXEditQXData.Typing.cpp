// Typing at the caret and the code and character toggle.

#include "editor/fmxQXEditQXData.h"

namespace folian {

namespace {

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// ---- The code and character toggle ----

void TQXEditQXData::GetCurrentHexNumberOrChar(TQXUnicodeString& result, int& itemNo, int& offs, int maxLength)
{
    result.clear();
    itemNo = GetCurItemNo();
    offs = GetOffsetInCurItem();
    if (itemNo < 0)
        return;
    if (offs <= GetOffsBeforeItem(itemNo) && itemNo > 0 && GetItem(itemNo)->GetSameAsPrev()) {
        int prev = itemNo - 1;
        while (prev > 0 && GetItem(prev)->GetSameAsPrev() && IsHidden(prev))
            --prev;
        itemNo = prev;
        offs = GetOffsAfterItem(itemNo);
    }
    if (GetItem(itemNo)->StyleNo < 0 || offs <= 1)
        return;
    const TQXUnicodeString text = GetItemTextW(itemNo);
    int start = offs - 1; // characters before the caret
    while (start > 0 && offs - 1 - start < maxLength && IsHexDigit(text[static_cast<std::size_t>(start - 1)]))
        --start;
    if (start < offs - 1) {
        result = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offs - 1 - start));
        return;
    }
    start = offs - 2;
    if (start > 0 && IsLowSurrogate(text[static_cast<std::size_t>(start)])
        && IsHighSurrogate(text[static_cast<std::size_t>(start - 1)]))
        --start;
    result = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offs - 1 - start));
}

} // namespace folian
