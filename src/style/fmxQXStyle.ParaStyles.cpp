/*
 * Holds the behaviour of paragraph styles: copying, resetting, comparing, scoring likeness,
 * converting units and streaming. A table of members, each with a compare and a copy function,
 * drives the operations that work on a chosen set of properties, while the whole-style operations
 * name the fields directly. Border, background and tab stops are objects owned by the style, and
 * each of these operations passes its work on to them. The derived class adds references to other
 * styles and the set of properties that differ from a template, and calls the base version before
 * or after its own part. Two free functions let a reader use one style object again for many
 * paragraphs.
 */
#include "style/fmxQXStyle.h"
#include "style/fmxQXStyle.ParaReset.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "style/fmxQXMapWht.h"

#include <algorithm>

namespace folian {

namespace {

// The properties of the style itself (not of its border and background), in the order in which equality
// tests them. Each member compares and copies its own property; the two line-spacing members copy both
// values, which only make sense together.

struct ParaMember {
    // One row for each property: its identifier in a property set, a test for equal values and a
    // copy of that value.
    TQXParaInfoProperty Member;
    bool (*Same)(const TCustomQXParaInfo& a, const TCustomQXParaInfo& b);
    void (*Copy)(TCustomQXParaInfo& to, const TCustomQXParaInfo& from);
};

// The field is a template argument, so each instance is an ordinary function whose address fits
// the table.
template <auto Field> bool SameField(const TCustomQXParaInfo& a, const TCustomQXParaInfo& b)
{
    return a.*Field == b.*Field;
}
template <auto Field> void CopyField(TCustomQXParaInfo& to, const TCustomQXParaInfo& from)
{
    to.*Field = from.*Field;
}
template <TQXParaOption Option> bool SameOption(const TCustomQXParaInfo& a, const TCustomQXParaInfo& b)
{
    return a.Options.Has(Option) == b.Options.Has(Option);
}
// The options share one set, so a single flag is switched on or off and the others in the target
// stay as they were. Copying the whole set would carry over flags that were not asked for.
template <TQXParaOption Option> void CopyOption(TCustomQXParaInfo& to, const TCustomQXParaInfo& from)
{
    if (from.Options.Has(Option))
        to.Options.Include(Option);
    else
        to.Options.Exclude(Option);
}
// The number 150 is a percentage under one type and a length under another, so copying one without
// the other would change its meaning.
void CopyLineSpacing(TCustomQXParaInfo& to, const TCustomQXParaInfo& from)
{
    to.LineSpacing = from.LineSpacing;
    to.LineSpacingType = from.LineSpacingType;
}

// IsEqual, AssignSelectedProperties and CalculateModifiedProperties all walk this table, so a
// property missing here is neither compared nor copied by them. A new property also needs its
// place in Assign, IsSimpleEqual and ResetMainProperties, which list the fields by hand. The tab
// lists stand last, so a difference in a simple value ends the comparison before they are walked.
const ParaMember ParaMembers[] = {
    {qxpiAlignment, SameField<&TCustomQXParaInfo::Alignment>, CopyField<&TCustomQXParaInfo::Alignment>},
    {qxpiLastLineAlignment, SameField<&TCustomQXParaInfo::LastLineAlignment>,
        CopyField<&TCustomQXParaInfo::LastLineAlignment>},
    {qxpiFirstIndent, SameField<&TCustomQXParaInfo::FirstIndent>, CopyField<&TCustomQXParaInfo::FirstIndent>},
    {qxpiLeftIndent, SameField<&TCustomQXParaInfo::LeftIndent>, CopyField<&TCustomQXParaInfo::LeftIndent>},
    {qxpiRightIndent, SameField<&TCustomQXParaInfo::RightIndent>, CopyField<&TCustomQXParaInfo::RightIndent>},
    {qxpiSpaceBefore,
        [](const TCustomQXParaInfo& a, const TCustomQXParaInfo& b) { return a.SpaceBefore() == b.SpaceBefore(); },
        [](TCustomQXParaInfo& to, const TCustomQXParaInfo& from) { to.SetSpaceBefore(from.SpaceBefore()); }},
    {qxpiSpaceAfter,
        [](const TCustomQXParaInfo& a, const TCustomQXParaInfo& b) { return a.SpaceAfter() == b.SpaceAfter(); },
        [](TCustomQXParaInfo& to, const TCustomQXParaInfo& from) { to.SetSpaceAfter(from.SpaceAfter()); }},
    {qxpiLineSpacing, SameField<&TCustomQXParaInfo::LineSpacing>, CopyLineSpacing},
    {qxpiLineSpacingType, SameField<&TCustomQXParaInfo::LineSpacingType>, CopyLineSpacing},
    {qxpiNoWrap, SameOption<qxpaoNoWrap>, CopyOption<qxpaoNoWrap>},
    {qxpiReadOnly, SameOption<qxpaoReadOnly>, CopyOption<qxpaoReadOnly>},
    {qxpiStyleProtect, SameOption<qxpaoStyleProtect>, CopyOption<qxpaoStyleProtect>},
    {qxpiDoNotWantReturns, SameOption<qxpaoDoNotWantReturns>, CopyOption<qxpaoDoNotWantReturns>},
    {qxpiKeepLinesTogether, SameOption<qxpaoKeepLinesTogether>, CopyOption<qxpaoKeepLinesTogether>},
    {qxpiKeepWithNext, SameOption<qxpaoKeepWithNext>, CopyOption<qxpaoKeepWithNext>},
    {qxpiWidowOrphanControl, SameOption<qxpaoWidowOrphanControl>, CopyOption<qxpaoWidowOrphanControl>},
    {qxpiBiDiMode, SameField<&TCustomQXParaInfo::BiDiMode>, CopyField<&TCustomQXParaInfo::BiDiMode>},
    {qxpiOutlineLevel, SameField<&TCustomQXParaInfo::OutlineLevel>, CopyField<&TCustomQXParaInfo::OutlineLevel>},
    {qxpiTabs, [](const TCustomQXParaInfo& a, const TCustomQXParaInfo& b) { return a.Tabs()->IsEqual(*b.Tabs()); },
        [](TCustomQXParaInfo& to, const TCustomQXParaInfo& from) { to.Tabs()->Assign(from.Tabs()); }},
};

/// Every member but `member`: an ignore list under which only `member` is compared.
TQXParaInfoProperties AllBut(TQXParaInfoProperty member)
{
    // Passing AllBut(x) to an IsEqual_Para call turns it into a test of x alone, which is how
    // CalculateModifiedProperties finds out which border or background property differs.
    return QXAllParaInfoProperties - TQXParaInfoProperties{member};
}

// The similarity score is summed in 64 bits and pinned to the int range here, so a very large
// difference stays very negative and does not wrap round to a good score.
int Saturate(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// --- TCustomQXParaInfo

TCustomQXParaInfo::TCustomQXParaInfo(fw::TCollection* collection)
    : TCustomFontOrParaQXInfo(collection)
    , FBorder(fw::Make<TQXBorder>(this))
    , FBackground(fw::Make<TQXBackgroundRect>(this))
    , FTabs(fw::Make<TQXTabInfos>(this))
{
}

// The defaults given here are the values that ResetMainProperties sets; change both together, or a
// reset style would no longer hold the published defaults. The spaces go through their setters, so
// a value set through the table is held to the same limit as one set in code.
void TCustomQXParaInfo::Publish(fw::Properties<TCustomQXParaInfo>& table)
{
    table.Add("FirstIndent", &TCustomQXParaInfo::FirstIndent).Type("TQXStyleLength").Default(0);
    table.Add("LeftIndent", &TCustomQXParaInfo::LeftIndent).Type("TQXStyleLength").Default(0);
    table.Add("RightIndent", &TCustomQXParaInfo::RightIndent).Type("TQXStyleLength").Default(0);
    table.Add("SpaceBefore", &TCustomQXParaInfo::SpaceBefore, &TCustomQXParaInfo::SetSpaceBefore)
        .Type("TQXStyleLength")
        .Default(0);
    table.Add("SpaceAfter", &TCustomQXParaInfo::SpaceAfter, &TCustomQXParaInfo::SetSpaceAfter)
        .Type("TQXStyleLength")
        .Default(0);
    table.Add("Alignment", &TCustomQXParaInfo::Alignment).Default(qxaLeft);
    table.Add("LastLineAlignment", &TCustomQXParaInfo::LastLineAlignment).Default(qxllaDefault);
    table.Add("Border", &TCustomQXParaInfo::Border, &TCustomQXParaInfo::SetBorder);
    table.Add("Background", &TCustomQXParaInfo::Background, &TCustomQXParaInfo::SetBackground);
    table.Add("LineSpacing", &TCustomQXParaInfo::LineSpacing).Type("TQXLineSpacingValue").Default(100);
    table.Add("LineSpacingType", &TCustomQXParaInfo::LineSpacingType).Default(qxlsPercent);
    table.Add("Options", &TCustomQXParaInfo::Options).Default({});
    table.Add("BiDiMode", &TCustomQXParaInfo::BiDiMode).Default(qxbdUnspecified);
    table.Add("OutlineLevel", &TCustomQXParaInfo::OutlineLevel).Default(0);
    table.Add("Tabs", &TCustomQXParaInfo::Tabs, &TCustomQXParaInfo::SetTabs);
}

// A negative space is stored as 0, so -5 reads back as 0. The conversion and copy functions use
// this setter as well, to keep the stored value from going below zero.
void TCustomQXParaInfo::SetSpaceBefore(TQXStyleLength value)
{
    FSpaceBefore = std::max(value, 0);
}

void TCustomQXParaInfo::SetSpaceAfter(TQXStyleLength value)
{
    FSpaceAfter = std::max(value, 0);
}

// Copies the contents into the border this style owns and does not take over the pointer, so the
// caller keeps its object. Background and tabs are set in the same way.
void TCustomQXParaInfo::SetBorder(TQXBorder* value)
{
    FBorder->Assign(value);
}

void TCustomQXParaInfo::SetBackground(TQXBackgroundRect* value)
{
    FBackground->Assign(value);
}

void TCustomQXParaInfo::SetTabs(TQXTabInfos* value)
{
    FTabs->Assign(value);
}

// A source that is not a paragraph style, or a null one, skips the block and goes straight to the
// base class, leaving the paragraph properties as they were.
void TCustomQXParaInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TCustomQXParaInfo::StaticClass())) {
        const auto& para = static_cast<const TCustomQXParaInfo&>(*source);
        FirstIndent = para.FirstIndent;
        LeftIndent = para.LeftIndent;
        RightIndent = para.RightIndent;
        Alignment = para.Alignment;
        LastLineAlignment = para.LastLineAlignment;
        SetSpaceBefore(para.SpaceBefore());
        SetSpaceAfter(para.SpaceAfter());
        LineSpacing = para.LineSpacing;
        LineSpacingType = para.LineSpacingType;
        FBackground->Assign(para.Background());
        FBorder->Assign(para.Border());
        FTabs->Assign(para.Tabs());
        Options = para.Options;
        BiDiMode = para.BiDiMode;
        OutlineLevel = para.OutlineLevel;
    }
    TCustomFontOrParaQXInfo::Assign(source);
}

// Properties outside the set keep their present values. Naming either line-spacing property copies
// both. The full set is handed to background and border too, which pick out their own members.
void TCustomQXParaInfo::AssignSelectedProperties(const TCustomQXParaInfo& source, TQXParaInfoProperties props)
{
    for (const ParaMember& member : ParaMembers)
        if (props.Has(member.Member))
            member.Copy(*this, source);
    FBackground->AssignValidProperties(*source.Background(), props);
    FBorder->AssignValidProperties(*source.Border(), props);
}

void TCustomQXParaInfo::Reset()
{
    TCustomFontOrParaQXInfo::Reset();
    ResetMainProperties();
    ResetBorderAndBackProperties();
}

// Restores the paragraph's own values but leaves border and background alone, so a caller can
// reset either half by itself; Reset does both.
void TCustomQXParaInfo::ResetMainProperties()
{
    FirstIndent = 0;
    LeftIndent = 0;
    RightIndent = 0;
    FSpaceBefore = 0;
    FSpaceAfter = 0;
    Alignment = qxaLeft;
    LastLineAlignment = qxllaDefault;
    LineSpacing = 100;
    LineSpacingType = qxlsPercent;
    FTabs->Clear();
    Options = {};
    BiDiMode = qxbdUnspecified;
    OutlineLevel = 0;
}

void TCustomQXParaInfo::ResetBorderAndBackProperties()
{
    FBackground->Reset();
    FBorder->Reset();
}

// Compares the options as one set and the plain values before the owned objects, so most unequal
// styles are told apart without walking the tab list. The two flags have no meaning at this level;
// the override in TParaInfo uses the first. Style names count only while FolianCompareStyleNames
// is set.
bool TCustomQXParaInfo::IsSimpleEqual(const TCustomQXInfo& value, bool, bool) const
{
    if (!value.InheritsFrom(TCustomQXParaInfo::StaticClass()))
        return false;
    const auto& v = static_cast<const TCustomQXParaInfo&>(value);
    return Alignment == v.Alignment && LastLineAlignment == v.LastLineAlignment && FirstIndent == v.FirstIndent
        && LeftIndent == v.LeftIndent && RightIndent == v.RightIndent && FSpaceBefore == v.FSpaceBefore
        && FSpaceAfter == v.FSpaceAfter && LineSpacing == v.LineSpacing && LineSpacingType == v.LineSpacingType
        && Options == v.Options && BiDiMode == v.BiDiMode && OutlineLevel == v.OutlineLevel
        && FBackground->IsEqual(*v.Background()) && FTabs->IsEqual(*v.Tabs()) && FBorder->IsEqual(*v.Border())
        && (!FolianCompareStyleNames || StyleName == v.StyleName);
}

// Leaves out the properties in the ignore list. Line spacing and its type are separate entries, so
// ignoring just the value still compares the type. The style name is not covered by the list and
// depends on the global switch alone.
bool TCustomQXParaInfo::IsEqual(const TCustomQXParaInfo& value, TQXParaInfoProperties ignoreList) const
{
    for (const ParaMember& member : ParaMembers)
        if (!ignoreList.Has(member.Member) && !member.Same(*this, value))
            return false;
    return FBackground->IsEqual_Para(*value.Background(), ignoreList)
        && FBorder->IsEqual_Para(*value.Border(), ignoreList)
        && (!FolianCompareStyleNames || StyleName == value.StyleName);
}

// Scores how close another style is, for picking a near match where no equal one exists; a higher
// score is closer. A value of another class gives 0, which is not the lowest score, since
// differences can take the sum below zero.
int TCustomQXParaInfo::SimilarityValue(const TCustomQXInfo& value) const
{
    if (!value.InheritsFrom(TCustomQXParaInfo::StaticClass()))
        return 0;
    const auto& v = static_cast<const TCustomQXParaInfo&>(value);
    // A style outside a sheet is weighed as one in pixels.
    const TQXStyle* sheet = GetQXStyle();
    // The weight is held to at least 1 because it is used as a divisor. It scales lengths to the
    // units of the sheet: a weight of 1 gives a length weight of 1000, a weight of 20 gives 50.
    int wht = std::max(QX_GetBaseComparisonWeight(sheet ? sheet->Units() : qxstuPixels), 1);
    int lengthWeight = 1000 / wht;

    std::int64_t score = QX_CompareInts(v.FirstIndent, FirstIndent, lengthWeight);
    score += QX_CompareInts(v.LeftIndent, LeftIndent, lengthWeight);
    score += QX_CompareInts(v.RightIndent, RightIndent, lengthWeight);
    score += QX_CompareInts(v.FSpaceBefore, FSpaceBefore, lengthWeight);
    score += QX_CompareInts(v.FSpaceAfter, FSpaceAfter, lengthWeight);
    score += FBackground->SimilarityValue(*v.Background(), wht);
    score += FTabs->SimilarityValue(*v.Tabs(), wht);
    score += FBorder->SimilarityValue(*v.Border(), wht);
    // The last-line alignment adds to the score only when the main alignment agrees, so the two
    // together give 66666 and a matching last line alone gives nothing.
    if (v.Alignment == Alignment) {
        score += 50000;
        if (v.LastLineAlignment == LastLineAlignment)
            score += 16666;
    }
    if (v.BiDiMode == BiDiMode)
        score += 10000;
    if (v.OutlineLevel == OutlineLevel)
        score += 50000;
    static constexpr struct {
        TQXParaOption Option;
        int Weight;
    } OptionWeights[]
        = {{qxpaoNoWrap, 1000}, {qxpaoReadOnly, 100000}, {qxpaoStyleProtect, 1000}, {qxpaoDoNotWantReturns, 10000},
            {qxpaoKeepLinesTogether, 500}, {qxpaoKeepWithNext, 500}, {qxpaoWidowOrphanControl, 500}};
    // An option scores when both styles have it or both lack it. Read-only weighs 100000, more
    // than a matching alignment, so a style that differs in protection is a poor match.
    for (const auto& option : OptionWeights)
        if (v.Options.Has(option.Option) == Options.Has(option.Option))
            score += option.Weight;
    // Values are compared only within one type, and a percentage is not scaled by units because it
    // is no length. Across types there is a penalty only if just one style departs from normal
    // spacing: 100 percent against "at least 0" costs nothing, 150 percent against it costs 20000.
    if (v.LineSpacingType == LineSpacingType)
        score += QX_CompareInts(v.LineSpacing, LineSpacing, LineSpacingType == qxlsPercent ? 5000 : 5000 / wht);
    else if (v.ExtraLineSpacing() != ExtraLineSpacing())
        score -= 20000;
    return Saturate(score);
}

// Gives the properties in which this style differs from the source, looking only at the
// candidates. The result can still go beyond them in one case: if just one of the two line-spacing
// properties is a candidate and either value differs, both are included.
TQXParaInfoProperties TCustomQXParaInfo::CalculateModifiedProperties(
    const TCustomQXParaInfo& source, TQXParaInfoProperties possibleProps) const
{
    TQXParaInfoProperties result;
    for (const ParaMember& member : ParaMembers)
        if (possibleProps.Has(member.Member) && !member.Same(*this, source))
            result.Include(member.Member);
    // A line spacing is a value of a kind: a change of either is a change of both.
    if ((possibleProps.Has(qxpiLineSpacing) || possibleProps.Has(qxpiLineSpacingType))
        && (LineSpacing != source.LineSpacing || LineSpacingType != source.LineSpacingType)) {
        result.Include(qxpiLineSpacing);
        result.Include(qxpiLineSpacingType);
    }
    // Background and border have no rows in the member table, so each candidate is tested with a
    // comparison that ignores every other member. Properties of neither object drop out in the
    // intersection.
    for (TQXParaInfoProperty member : possibleProps* QXAllParaBackgroundProperties)
        if (!FBackground->IsEqual_Para(*source.Background(), AllBut(member)))
            result.Include(member);
    for (TQXParaInfoProperty member : possibleProps* QXAllParaBorderProperties)
        if (!FBorder->IsEqual_Para(*source.Border(), AllBut(member)))
            result.Include(member);
    return result;
}

TQXParaInfoProperties TCustomQXParaInfo::CalculateModifiedProperties2(TQXParaInfoProperties possibleProps) const
{
    // A new style has every default value.
    auto defaults = fw::Make<TCustomQXParaInfo>(nullptr);
    // The class name in the call bypasses any override, so the comparison covers the paragraph
    // properties of this class and no references of a derived one.
    return TCustomQXParaInfo::CalculateModifiedProperties(*defaults, possibleProps);
}

// The style does not record which units its lengths are in, so the caller must name the present
// ones correctly, and a second call with the same arguments would convert the values again.
void TCustomQXParaInfo::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    auto convert = [&](TQXStyleLength value) { return style.GetAsDifferentUnitsEx(value, oldUnits, newUnits); };
    LeftIndent = convert(LeftIndent);
    FirstIndent = convert(FirstIndent);
    RightIndent = convert(RightIndent);
    SetSpaceBefore(convert(FSpaceBefore));
    SetSpaceAfter(convert(FSpaceAfter));
    // A percentage is the same in every unit; converting it would turn 150 percent into some other
    // spacing.
    if (LineSpacingType != qxlsPercent)
        LineSpacing = convert(LineSpacing);
    FTabs->ConvertToDifferentUnits(style, oldUnits, newUnits);
    FBorder->ConvertToDifferentUnits(style, oldUnits, newUnits);
    FBackground->BorderOffsets()->ConvertToDifferentUnits(style, oldUnits, newUnits);
}

// True when the spacing departs from normal. For percentages that means anything other than 100,
// so 90 counts too; for the other types any positive length counts.
bool TCustomQXParaInfo::ExtraLineSpacing() const
{
    return LineSpacingType == qxlsPercent ? LineSpacing != 100 : LineSpacing > 0;
}

// --- TParaInfo

void TParaInfo::Publish(fw::Properties<TParaInfo>& table)
{
    // Both numbers refer to other styles by index, so 0 is a real style and -1 stands for no
    // reference.
    table.Add("NextParaNo", &TParaInfo::NextParaNo).Default(-1);
    table.Add("DefStyleNo", &TParaInfo::DefStyleNo).Default(-1);
}

void TParaInfo::Assign(const fw::TPersistent* source)
{
    // When the source is a plain paragraph style without these fields, the references and the
    // modified set of this style stay unchanged and only the shared properties are copied.
    if (source && source->InheritsFrom(TParaInfo::StaticClass())) {
        const auto& para = static_cast<const TParaInfo&>(*source);
        NextParaNo = para.NextParaNo;
        DefStyleNo = para.DefStyleNo;
        ModifiedProperties = para.ModifiedProperties;
    }
    TCustomQXParaInfo::Assign(source);
}

void TParaInfo::Reset()
{
    TCustomQXParaInfo::Reset();
    NextParaNo = -1;
    DefStyleNo = -1;
}

void QXResetParaStyleToNew(TParaInfo& style)
{
    // Reset has to come before ModifiedProperties and the other lines, which set by hand the
    // fields it leaves alone. Without them a reused object would carry the name, template and
    // modified set of the previous paragraph into the next one.
    style.Reset();
    style.StyleName = style.GetDefaultStyleName();
    style.Standard = true;
    style.StyleTemplateId = -1;
    style.ModifiedProperties = {};
}

// The result lives in the slot and is overwritten or replaced by the next call with that slot, so
// a caller has to copy what it wants to keep before asking again.
TParaInfo& QXReuseNewParaStyle(fw::Owned<TParaInfo>& slot, TQXParaInfoClass itemClass)
{
    const bool plain = itemClass == fw::ClassOf<TParaInfo>();
    // Tests for the exact class, not for descent: an object of a derived class in the slot is
    // replaced, as the reset would leave its extra fields with old values. An empty slot also
    // leads to a new object.
    if (plain && slot && slot->ClassType() == TParaInfo::StaticClass())
        QXResetParaStyleToNew(*slot);
    else
        slot = itemClass.Create(static_cast<fw::TCollection*>(nullptr));
    return *slot;
}

// The references are indices into a collection, so they can be compared directly only between
// styles numbered alike; ignoreReferences leaves them out for styles from different collections.
// The modified set and the template are compared in either case.
bool TParaInfo::IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const
{
    if (!TCustomQXParaInfo::IsSimpleEqual(value, ignoreReferences, ignoreID))
        return false;
    if (!value.InheritsFrom(TParaInfo::StaticClass()))
        return true;
    const auto& v = static_cast<const TParaInfo&>(value);
    return ModifiedProperties == v.ModifiedProperties && StyleTemplateId == v.StyleTemplateId
        && (ignoreReferences || (NextParaNo == v.NextParaNo && DefStyleNo == v.DefStyleNo));
}

// Compares with a style from another collection, where mapping turns an incoming style number into
// a number here. With a mapping of {4, 7}, an incoming NextParaNo of 1 matches only if this
// style's is 7. An incoming number of 2 lies past the end: it is set to -1 in the value itself,
// and the styles count as equal.
bool TParaInfo::IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const
{
    if (!IsSimpleEqual(value, true, false))
        return false;
    if (!value.InheritsFrom(TParaInfo::StaticClass()))
        return true;
    auto& v = static_cast<TParaInfo&>(value);
    if (v.NextParaNo < 0)
        return true;
    if (v.NextParaNo < mapping.Count())
        return mapping[v.NextParaNo] == NextParaNo;
    // A style further on in the incoming collection: not known yet, so the reference goes.
    v.NextParaNo = -1;
    return true;
}

// The two references can be left out through the ignore list, but the template is compared in
// every case. Unlike IsSimpleEqual, this does not look at ModifiedProperties.
bool TParaInfo::IsEqual(const TCustomQXParaInfo& value, TQXParaInfoProperties ignoreList) const
{
    if (!TCustomQXParaInfo::IsEqual(value, ignoreList))
        return false;
    if (!value.InheritsFrom(TParaInfo::StaticClass()))
        return true;
    const auto& v = static_cast<const TParaInfo&>(value);
    return (ignoreList.Has(qxpiNextParaNo) || NextParaNo == v.NextParaNo)
        && (ignoreList.Has(qxpiDefStyleNo) || DefStyleNo == v.DefStyleNo) && StyleTemplateId == v.StyleTemplateId;
}

// Adds to the set and takes nothing out, so a property marked earlier stays marked even if its
// value now equals the source.
void TParaInfo::IncludeModifiedProperties(const TCustomQXParaInfo& source, TQXParaInfoProperties possibleProps)
{
    ModifiedProperties += CalculateModifiedProperties(source, possibleProps);
}

void TParaInfo::IncludeModifiedProperties2(TQXParaInfoProperties possibleProps)
{
    ModifiedProperties += CalculateModifiedProperties2(possibleProps);
}

void TParaInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXParaInfo::DefineProperties(filer);
    const TQXStyle* sheet = GetQXStyle();
    // The set is written only if it holds something and the sheet does not ignore templates; a
    // style outside a sheet counts as one that uses them.
    bool hasData = !ModifiedProperties.IsEmpty() && (!sheet || !sheet->IgnoreStyleTemplates);
    filer.DefineProperty(
        "ModifiedProps",
        [this](fw::TReader& reader) {
            // Looks at the kind of the next value before consuming it, so anything but a set
            // raises an error and its bytes are not read as member names.
            if (reader.NextValue() != fw::vaSet)
                throw EFolianError(fw::Format(errQXInvalidPropertyValue, u"ModifiedProps (text)"));
            reader.ReadValue();
            // Names of members that this version does not know are passed over.
            ModifiedProperties = {};
            // A set is stored as a run of names closed by an empty one. An unknown name must still
            // be read to keep the reader in step, or the next property would start in the middle
            // of this one.
            for (std::string name = reader.ReadStr(); !name.empty(); name = reader.ReadStr())
                if (auto member = fw::EnumValue<TQXParaInfoProperty>(name))
                    ModifiedProperties.Include(*member);
        },
        [this](fw::TWriter& writer) { writer.WriteSet(ModifiedProperties); }, hasData);
}

} // namespace folian
