// The sequence item: its numbering, display string, native-format record and extra properties; and the
// list that counts the sequence items of a document tree.

#include "items/fmxQXItem.Label.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

#include <climits>
#include <unordered_map>

namespace folian {

namespace {

/// Lines of a sequence record before its extra-property lines.
constexpr int SeqFixedLineCount = 10;

/// The widest field a format pattern may ask for; a wider one makes the pattern unusable.
constexpr int MaxFieldWidth = 255;

/// False when a specifier of the pattern asks for an index, width or precision beyond `MaxFieldWidth`.
bool HasSaneFieldWidths(fw::UnicodeView pattern)
{
    // Reads the digits at `pos` and moves past them; without digits it gives 0 and stays put. It
    // stops as soon as the value exceeds the limit, so a very long run of digits can't overflow
    // `n`.
    auto number = [&](std::size_t& pos) {
        long long n = 0;
        while (pos < pattern.size() && pattern[pos] >= u'0' && pattern[pos] <= u'9') {
            n = n * 10 + (pattern[pos++] - u'0');
            if (n > MaxFieldWidth)
                return n;
        }
        return n;
    };
    // Walks specifiers of the form %index:-width.precision, each part optional. "%5s" and
    // "%0:-20s" pass, "%300s" and "%.999s" don't. The conversion letter isn't checked here; a
    // pattern that fails in formatting is caught in GetDisplayString.
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        if (pattern[pos] != u'%')
            continue;
        ++pos;
        // "%%" is a literal percent sign, so digits after it are plain text and aren't tested.
        if (pos < pattern.size() && pattern[pos] == u'%')
            continue;
        // These digits may be an index or already the width; only a colon after them tells. In
        // "%12s" this call takes the 12, and the width call further down finds no digits and gives
        // 0.
        if (number(pos) > MaxFieldWidth)
            return false;
        if (pos < pattern.size() && pattern[pos] == u':') {
            ++pos;
            if (number(pos) > MaxFieldWidth)
                return false;
        }
        if (pos < pattern.size() && pattern[pos] == u'-')
            ++pos;
        if (number(pos) > MaxFieldWidth)
            return false;
        if (pos < pattern.size() && pattern[pos] == u'.') {
            ++pos;
            if (number(pos) > MaxFieldWidth)
                return false;
        }
    }
    return true;
}

// Sequence names are compared in lower case, so "Figure" and "figure" share one count. Keys of the
// counter map must go through this too.
TQXUnicodeString LowerName(const TQXUnicodeString& name)
{
    return fw::LowerCase(name);
}

// Stays at the largest integer, where adding 1 would overflow.
int NextCounter(int counter)
{
    return counter == INT_MAX ? INT_MAX : counter + 1;
}

} // namespace

// --- The item

TQXSeqItemInfo::TQXSeqItemInfo(TCustomQXData* qxData) : TQXLabelItemInfo(qxData)
{
    // This number is also what SaveQXF writes as the kind of the record.
    StyleNo = qxikSequence;
}

// An empty name becomes the default one. The numbering type is only kept here and takes effect in
// Init, so until then GetNumberType doesn't reflect it.
TQXSeqItemInfo::TQXSeqItemInfo(TCustomQXData* qxData, const TQXUnicodeString& seqName, TQXSeqType numberType,
    int textStyleNo, int startFrom, bool reset)
    : TQXLabelItemInfo(qxData, textStyleNo, {})
    , StartFrom(startFrom)
    , Reset(reset)
    , SeqName(seqName.empty() ? TQXUnicodeString(QXDefaultSeqName) : seqName)
    , FNumberTypeOnInit(numberType)
{
    StyleNo = qxikSequence;
}

void TQXSeqItemInfo::Init()
{
    TQXLabelItemInfo::Init();
    if (FNumberTypeOnInit)
        SetNumberType(*FNumberTypeOnInit);
    // Cleared once applied, so a second Init can't undo a numbering type set in the meantime.
    FNumberTypeOnInit.reset();
}

// The letter and Roman converters supply the upper-case forms, and the lower-case types convert
// their result. A type not listed gives an empty string.
TQXUnicodeString TQXSeqItemInfo::Number2Str(int counter) const
{
    switch (GetNumberType()) {
    case qxseqDecimal:
        return fw::IntToStr(counter);
    case qxseqLowerAlpha:
        return fw::LowerCase(QX_IntToAlpha(counter));
    case qxseqUpperAlpha:
        return QX_IntToAlpha(counter);
    case qxseqLowerRoman:
        return fw::LowerCase(QX_IntToRoman(counter));
    case qxseqUpperRoman:
        return QX_IntToRoman(counter);
    default:
        return {};
    }
}

// Without a pattern the bare number is shown. Otherwise the number goes in as text: decimal 3 with
// the pattern "(%s)" gives "(3)".
TQXUnicodeString TQXSeqItemInfo::GetDisplayString(TQXSeqList* /*list*/, int counter) const
{
    TQXUnicodeString number = Number2Str(counter);
    if (FormatString.empty())
        return number;
    // A pattern that cannot take the number as its one text argument, or that asks for an absurd field,
    // is shown as it stands rather than stop the numbering of the document.
    if (!HasSaneFieldWidths(FormatString))
        return FormatString;
    try {
        return QXFormatW(FormatString, number);
    } catch (const fw::Exception&) {
        return FormatString;
    }
}

// The label's text is derived from Counter, so this must run after the counter, the numbering type
// or the pattern changes. Clearing FUpdated makes the next use measure the new text.
void TQXSeqItemInfo::CalcDisplayString(TQXSeqList* list)
{
    SetText(GetDisplayString(list, Counter));
    FUpdated = false;
}

// FCachedIndexInList is handed over with the item as a remembered position; without a list the
// answer is -1.
int TQXSeqItemInfo::GetIndexInList(const TQXSeqList* list) const
{
    return list ? list->CachedIndexOf(this, FCachedIndexInList) : -1;
}

// The sequence fields are copied only from another sequence; from other sources only the inherited
// part is taken. Counter isn't copied here, as it depends on the item's place in a list and is set
// by RecalcCounters.
void TQXSeqItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* seq = dynamic_cast<const TQXSeqItemInfo*>(source)) {
        SetNumberType(seq->GetNumberType());
        StartFrom = seq->StartFrom;
        Reset = seq->Reset;
        SeqName = seq->SeqName;
        FormatString = seq->FormatString;
    }
    TQXLabelItemInfo::Assign(source);
}

// --- Extra properties

bool TQXSeqItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    // The sequence's own numbers are handled first and the rest go to the label. Setting a value
    // doesn't renumber anything; GetExtraIntPropertyReformat tells how much must be redone.
    switch (prop) {
    case SeqPropStartFrom:
        StartFrom = value;
        return true;
    case SeqPropReset:
        Reset = value != 0;
        return true;
    case SeqPropNumberType:
        SetNumberType(fw::EnumFromOrdinal<TQXSeqType>(value).value_or(qxseqDecimal));
        return true;
    default:
        return TQXLabelItemInfo::SetExtraIntPropertyEx(prop, value);
    }
}

bool TQXSeqItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    switch (prop) {
    case SeqPropStartFrom:
        value = StartFrom;
        return true;
    case SeqPropReset:
        value = Reset ? 1 : 0;
        return true;
    case SeqPropNumberType:
        value = GetNumberType();
        return true;
    default:
        return TQXLabelItemInfo::GetExtraIntPropertyEx(prop, value);
    }
}

bool TQXSeqItemInfo::SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value)
{
    switch (prop) {
    case SeqStrPropName:
        SeqName = value;
        return true;
    case SeqStrPropFormat:
        FormatString = value;
        return true;
    // The text is refused because it is computed: the next CalcDisplayString would overwrite
    // whatever was stored.
    case LabelStrPropText:
        return false;
    default:
        return TQXLabelItemInfo::SetExtraStrPropertyEx(prop, value);
    }
}

bool TQXSeqItemInfo::GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const
{
    switch (prop) {
    case SeqStrPropName:
        value = SeqName;
        return true;
    case SeqStrPropFormat:
        value = FormatString;
        return true;
    default:
        return TQXLabelItemInfo::GetExtraStrPropertyEx(prop, value);
    }
}

TQXReformatType TQXSeqItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    // Both values can change the counters of later items with the same name, so reformatting this
    // item alone wouldn't do.
    if (prop == SeqPropStartFrom || prop == SeqPropReset)
        return qxrfFull;
    return TQXLabelItemInfo::GetExtraIntPropertyReformat(prop);
}

TQXReformatType TQXSeqItemInfo::GetExtraStrPropertyReformat(int prop) const
{
    // Another name moves the item to a different count and so affects other items, while a pattern
    // changes only this item's own text.
    switch (prop) {
    case SeqStrPropName:
        return qxrfFull;
    case SeqStrPropFormat:
        return qxrfNormal;
    default:
        return TQXLabelItemInfo::GetExtraStrPropertyReformat(prop);
    }
}

// --- The native format

bool TQXSeqItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXCodePage codePage = style ? style->DefCodePage() : TQXCodePage(0);
    switch (lineNo) {
    case 0:
        SeqName = QXFStringToUnicodeString(s, utf8Strings, codePage);
        break;
    case 1:
        // An ordinal that names no numbering type gives the default.
        SetNumberType(fw::EnumFromOrdinal<TQXSeqType>(QXStrToIntDefA(s, 0)).value_or(qxseqDecimal));
        break;
    case 2:
        // Any text other than "0" counts as a reset, even an empty line.
        Reset = s != "0";
        break;
    case 3:
        StartFrom = QXStrToIntDefA(s, 0);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        LoadPropertiesFromQXF(s, lineNo - 4, qxData, utf8Strings, assStyleNameUsed);
        break;
    case 8:
        name = QXFStringToUnicodeString(s, utf8Strings, codePage);
        SetParentQXData(qxData);
        break;
    case 9:
        FormatString = QXFStringToUnicodeString(s, utf8Strings, codePage);
        break;
    default:
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): the sequence's lines take the place of the label's
        TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState, utf8Strings,
            utf8Complete, assStyleNameUsed, pixelsPerInch);
        break;
    }
    return true;
}

void TQXSeqItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // The ten fixed lines are four of the sequence itself, four from SaveQXFPropertyLines, the
    // item name and the pattern. Any line added below must be added to the count and to
    // ReadQXFLine.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount() + SeqFixedLineCount,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(SeqName));
    QXFWriteLine(stream, fw::IntToStrA(static_cast<int>(GetNumberType())));
    QXFWriteLine(stream, Reset ? "1" : "0");
    QXFWriteLine(stream, fw::IntToStrA(StartFrom));
    SaveQXFPropertyLines(stream, qxData);
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    QXFWriteLine(stream, UnicodeStringToQXFString(FormatString));
    SaveQXFExtraProperties(stream);
}

// --- The list

void TQXSeqList::Delete(int index)
{
    CheckIndex(index);
    DeleteRef(index);
}

// With a null `afterMe` the item goes to the front; after an item at index 4 it lands at 5. Its
// counter isn't set here, so RecalcCounters from the returned index should follow.
int TQXSeqList::InsertAfter(TQXSeqItemInfo* insertMe, const TQXSeqItemInfo* afterMe)
{
    int index = afterMe ? afterMe->GetIndexInList(this) + 1 : 0;
    InsertRef(index, insertMe);
    insertMe->FCachedIndexInList = index;
    return index;
}

void TQXSeqList::RecalcCounters(int startFrom, TQXStyle* /*style*/, bool forAllNames)
{
    if (startFrom < 0 || startFrom >= Count())
        return;
    // One forward pass that keeps the last counter of each name. Counters of items before `startFrom`
    // are taken as correct; they are found by one backward walk from `startFrom`, shared by all names and
    // taken only as far as a name not yet met requires.
    std::unordered_map<TQXUnicodeString, int> last;
    int back = startFrom - 1;
    auto previousCounter = [&](const TQXUnicodeString& name) -> std::optional<int> {
        if (auto found = last.find(name); found != last.end())
            return found->second;
        for (; back >= 0; --back) {
            TQXSeqItemInfo* item = FItems[static_cast<std::size_t>(back)];
            // Walking backwards meets the nearest item of each name first, and try_emplace keeps
            // that one. It also never replaces a counter the forward pass has already stored.
            last.try_emplace(LowerName(item->SeqName), item->Counter);
            if (auto found = last.find(name); found != last.end()) {
                // Returning skips the loop's own step, so it is done here; the next walk then
                // resumes at an item not yet visited.
                --back;
                return found->second;
            }
        }
        return std::nullopt;
    };
    TQXUnicodeString name = LowerName(FItems[static_cast<std::size_t>(startFrom)]->SeqName);
    // With counters A 1, B 1 before two more A items and `startFrom` 2, the backward walk finds A
    // at 1, so the third item gets 2. The fourth finds that 2 in the map and gets 3.
    for (int i = startFrom; i < Count(); ++i) {
        TQXSeqItemInfo* item = FItems[static_cast<std::size_t>(i)];
        TQXUnicodeString itemName = LowerName(item->SeqName);
        // Without `forAllNames` only items sharing the name of the one at `startFrom` are
        // renumbered; the others keep their counter and text.
        if (!forAllNames && itemName != name)
            continue;
        // StartFrom matters only together with Reset, which ignores the earlier items. Otherwise
        // the count goes on from the last item of the name, or begins at 1 when there is none.
        if (item->Reset)
            item->Counter = item->StartFrom;
        else {
            std::optional<int> previous = previousCounter(itemName);
            item->Counter = previous ? NextCounter(*previous) : 1;
        }
        // Stored after each item, so the next one of the same name continues from here without a
        // backward walk.
        last[itemName] = item->Counter;
        item->CalcDisplayString(this);
    }
}

// Rebuilds the texts from the counters as they are, which is enough when only the pattern or the
// numbering type has changed.
void TQXSeqList::RecalcDisplayStrings(TQXStyle* /*style*/)
{
    for (TQXSeqItemInfo* item : FItems)
        item->CalcDisplayString(this);
}

} // namespace folian
