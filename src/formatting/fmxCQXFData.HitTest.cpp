// Which record, floating box, item or word lies under a point of the document.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "items/fmxQXItem.h"

#include <algorithm>

namespace folian {

int TCustomQXFormattedData::FindFloatingAt(int dItemNo, float x, float y, const TQXFMXCoordList* yCoords)
{
    return yCoords ? FindFloatingAt_RevLines(dItemNo, x, y, *yCoords) : FindFloatingAt_Orig(dItemNo, x, y);
}

namespace {

/// The floating record whose box holds the point, searched back from the start of the first line after
/// `dItemNo` that lies wholly below the point, up to the line start above the point from which no box can
/// reach down. `reachesPoint(i)`: record i reaches down to the point; `boxHolds(i, box)`: the box holds it.
template <class ReachesPoint, class BoxHolds>
int FindBoxAt(const TQXDrawLines& lines, int dItemNo, ReachesPoint reachesPoint, BoxHolds boxHolds)
{
    const int count = lines.Count();
    if (count == 0)
        return -1;
    int j = count - 1;
    bool below = false;
    for (int i = dItemNo; i < count; ++i) {
        if (lines[i]->FromNewLine) {
            if (below)
                break;
            j = i;
            below = true;
        }
        if (reachesPoint(i))
            below = false;
    }
    bool above = false;
    for (; j >= 0; --j) {
        const auto* dli = lines[j];
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            if (boxHolds(j, *box))
                return j;
        if (reachesPoint(j))
            above = true;
        if (dli->FromNewLine && above && !dli->FloatingAboveUsed)
            break;
    }
    return -1;
}

} // namespace

int TCustomQXFormattedData::FindFloatingAt_Orig(int dItemNo, float x, float y)
{
    return FindBoxAt(
        DrawItems, dItemNo, [&](int i) { return QXLessCoords(DrawItems[i]->Top, y); },
        [&](int, const TQXFloatingDrawLineInfo& box) {
            return QXLessOrEqualCoords(box.FloatTop, y) && QXLessOrEqualCoords(y, box.GetFloatBottom())
                && QXLessOrEqualCoords(box.FloatLeft, x) && QXLessOrEqualCoords(x, box.GetFloatRight());
        });
}

int TCustomQXFormattedData::FindFloatingAt_RevLines(int dItemNo, float x, float y, const TQXFMXCoordList& yCoords)
{
    return FindBoxAt(
        DrawItems, dItemNo, [&](int i) { return y < yCoords[i] + DrawItems[i]->Height; },
        [&](int j, const TQXFloatingDrawLineInfo& box) {
            float top = GetTransformedDItemObjectTop(j);
            return top <= y && y <= top + box.GetObjectHeight() && box.FloatLeft <= x && x <= box.GetFloatRight();
        });
}

namespace {

/// The record's rectangle, with its top at `top` and its extra space above, holds the point.
bool Holds(const TQXDrawLineInfo& dli, float top, float x, float y)
{
    return (QXLessOrEqualCoords(top - dli.GetExtraSpaceAbove(), y) || QXLessOrEqualCoords(top, y))
        && QXLessCoords(y, top + dli.Height) && QXLessOrEqualCoords(dli.Left, x)
        && QXLessCoords(x, dli.Left + dli.Width);
}

/// Scans forward from record `from` to the start of the second line that begins below the point.
/// `clearsBelow(i)`: record i still reaches the point. -1 when nothing is hit.
template <class TopOf, class ClearsBelow>
int ScanForward(const TQXDrawLines& lines, int from, float x, float y, TopOf topOf, ClearsBelow clearsBelow)
{
    bool below = false;
    for (int j = from; j < lines.Count(); ++j) {
        const auto* dli = lines[j];
        if (dli->FromNewLine) {
            if (below)
                break;
            below = true;
        }
        if (clearsBelow(j))
            below = false;
        if (Holds(*dli, topOf(j), x, y))
            return j;
    }
    return -1;
}

} // namespace

int TCustomQXFormattedData::FindDrawItemAtPos(float x, float y)
{
    if (IsLineOrderReversed())
        return FindDrawItemAtPos_RevLines(x, y);
    const int found = FindDrawItemAtPos_Orig(x, y);
    // Lines of an earlier width under the point are laid out first; what then lies there is asked again.
    if (found < 0 || !FLinesOfEarlierWidth || !DrawItems.IsOfEarlierLayout(*DrawItems[found]))
        return found;
    FormatParaOfEarlierWidth(found);
    return FindDrawItemAtPos_Orig(x, y);
}

int TCustomQXFormattedData::FindDrawItemAtPos_Orig(float x, float y)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    auto topOf = [this](int i) { return DrawItems[i]->Top; };
    if (Holds(*DrawItems[0], DrawItems[0]->Top, x, y))
        return 0;
    if (count == 1)
        return FindFloatingAt_Orig(0, x, y);

    int lo = 1;
    int hi = count - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (y >= DrawItems[mid]->Top - DrawItems[mid]->GetExtraSpaceAbove())
            lo = mid;
        else
            hi = mid;
    }
    int i = lo;
    // Lines may overlap: step back over records that reach down past the found top.
    const float top = DrawItems[i]->Top - DrawItems[i]->GetExtraSpaceAbove();
    while (i >= 1 && QXLessCoords(top, DrawItems[i - 1]->Top + DrawItems[i - 1]->Height))
        --i;
    int hit = ScanForward(
        DrawItems, i, x, y, topOf, [&](int j) { return y > DrawItems[j]->Top - DrawItems[j]->GetExtraSpaceAbove(); });
    return hit >= 0 ? hit : FindFloatingAt_Orig(std::min(i, count - 1), x, y);
}

int TCustomQXFormattedData::FindDrawItemAtPos_RevLines(float x, float y)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    const TQXFMXCoordList* yCoords = GetTransformedYCoords();
    if (!yCoords)
        return FindDrawItemAtPos_Orig(x, y);
    const auto& tops = *yCoords;
    auto topOf = [&](int i) { return tops[i]; };
    if (Holds(*DrawItems[0], tops[0], x, y))
        return 0;
    if (count == 1)
        return FindFloatingAt_RevLines(0, x, y, tops);

    int lo = 1;
    int hi = count - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (QXLessOrEqualCoords(y, tops[mid] + DrawItems[mid]->Height))
            lo = mid;
        else
            hi = mid;
    }
    int i = lo;
    const float bottom = tops[i] + DrawItems[i]->Height;
    while (i > 0 && QXLessCoords(tops[i - 1] - DrawItems[i - 1]->GetExtraSpaceAbove(), bottom))
        --i;
    int hit = ScanForward(DrawItems, i, x, y, topOf, [&](int j) { return tops[j] + DrawItems[j]->Height > y; });
    return hit >= 0 ? hit : FindFloatingAt_RevLines(std::min(i, count - 1), x, y, tops);
}

int TCustomQXFormattedData::FindDrawItemByItem(int itemNo)
{
    if (itemNo < 0)
        return -1;
    for (int i = 0; i < DrawItems.Count(); ++i)
        if (DrawItems[i]->ItemNo == itemNo)
            return i;
    return -1;
}

// ---- Items and words under a point ----

namespace {

TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    if (data && data->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(data);
    return nullptr;
}

/// The nested document of item `itemNo` under the document point (x, y), or null; on success the point is
/// moved into the nested document's coordinates.
TCustomQXFormattedData* NestedAt(TCustomQXFormattedData& data, int itemNo, float& x, float& y, bool closest)
{
    float left = 0;
    float top = 0;
    if (!data.GetItemCoords(itemNo, left, top))
        return nullptr;
    auto* nested = AsFormatted(data.GetItem(itemNo)->GetSubQXDataAt(x - left, y - top, closest));
    if (!nested)
        return nullptr;
    float ownX = 0;
    float ownY = 0;
    float nestedX = 0;
    float nestedY = 0;
    data.GetOriginEx(ownX, ownY);
    nested->GetOriginEx(nestedX, nestedY);
    x += ownX - nestedX;
    y += ownY - nestedY + nested->GetQXDataExtraVOffs();
    return nested;
}

} // namespace

void TCustomQXFormattedData::GetItemAtEx(float x, float y, TCustomQXFormattedData*& qxData, int& itemNo,
    int& offsetInItem, bool strict, bool closestSubQXData, bool& inSubQXDataOwnerItem, bool ignoreFloating,
    bool coordRelativeToControl)
{
    inSubQXDataOwnerItem = false;
    qxData = this;
    RotateCoordsFromScreenToDoc(x, y, !coordRelativeToControl, false);
    int dItemNo = -1;
    int dItemOffs = -1;
    FindDrawItemForSel(x, y, dItemNo, dItemOffs, strict, ignoreFloating, true, false);
    itemNo = dItemNo;
    offsetInItem = dItemOffs;
    if (dItemNo < 0)
        return;
    DrawItem2Item(dItemNo, dItemOffs, itemNo, offsetInItem);
    if (auto* nested = NestedAt(*this, itemNo, x, y, closestSubQXData)) {
        nested->GetItemAtEx(
            x, y, qxData, itemNo, offsetInItem, strict, closestSubQXData, inSubQXDataOwnerItem, ignoreFloating, false);
        return;
    }
    qxData = this;
    // A point on a table but in no cell.
    inSubQXDataOwnerItem = GetItem(itemNo)->GetBoolValue(qxbpHasSubQXData);
}

bool TCustomQXFormattedData::FindWordAt(TQXUnicodeString& word, float x, float y, int& styleNo, int& itemNo, int& offs,
    TCustomQXFormattedData*& qxData, bool localCoord)
{
    if (!localCoord) {
        float left = 0;
        float top = 0;
        GetOriginEx(left, top);
        x -= left;
        y -= top;
    }
    return FindWordAt_(word, x + GetHOffs(), y + GetVOffs(), styleNo, itemNo, offs, qxData, true);
}

bool TCustomQXFormattedData::FindWordAt_(TQXUnicodeString& word, float x, float y, int& styleNo, int& itemNo, int& offs,
    TCustomQXFormattedData*& qxData, bool coordRelativeToControl)
{
    word.clear();
    qxData = this;
    RotateCoordsFromScreenToDoc(x, y, !coordRelativeToControl, false);
    int dItemNo = -1;
    int dItemOffs = -1;
    FindDrawItemForSel(x, y, dItemNo, dItemOffs, true, false, true, false);
    if (dItemNo < 0)
        return false;
    DrawItem2Item(dItemNo, dItemOffs, itemNo, offs);
    if (auto* nested = NestedAt(*this, itemNo, x, y, false))
        return nested->FindWordAt_(word, x, y, styleNo, itemNo, offs, qxData, false);

    qxData = this;
    const TQXUnicodeString text = GetItemTextW(itemNo);
    styleNo = GetItemStyle(itemNo);
    if (GetItem(itemNo)->StyleNo < 0) {
        word = text;
        return true;
    }
    const int length = static_cast<int>(text.size());
    offs = std::min(offs, length);
    if (length == 0 || IsDelimiter(text, offs))
        return true;
    while (offs > 1 && !IsDelimiter(text, offs - 1))
        --offs;
    int wordLength = 1;
    while (wordLength + offs - 1 < length && !IsDelimiter(text, wordLength + offs))
        ++wordLength;
    word = text.substr(static_cast<std::size_t>(offs - 1), static_cast<std::size_t>(wordLength));
    return true;
}

void TCustomQXFormattedData::ShiftToWordBound(int& itemNo, int& offs)
{
    if (GetItem(itemNo)->StyleNo < 0 || IsSymbolCharset(itemNo) || offs <= GetOffsBeforeItem(itemNo)
        || offs >= GetOffsAfterItem(itemNo))
        return;
    const TQXUnicodeString text = GetItemTextW(itemNo);
    if (IsDelimiter(text, offs))
        return;
    const int length = static_cast<int>(text.size());
    int startOffs = 1;
    for (int i = offs; i >= 1; --i)
        if (IsDelimiter(text, i)) {
            startOffs = i + 1;
            break;
        }
    int endOffs = length + 1;
    for (int i = offs; i <= length; ++i)
        if (IsDelimiter(text, i)) {
            endOffs = i;
            break;
        }
    // The nearer end of the word; the end on a tie and in words of at most two characters.
    offs = endOffs - startOffs > 2 && endOffs - offs - 1 > offs - startOffs ? startOffs : endOffs;
}

} // namespace folian
