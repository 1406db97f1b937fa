/*
 * Implements the paragraph side of the RTF properties: tab lists, border sides, shading, and the
 * paragraph and section records that hold them. Borders, tabs and marker properties are created on
 * first access through the non-const getters, so a paragraph without them carries null pointers,
 * and Assign copies them deeply rather than sharing them. Finalize turns the values as read into
 * the values to use, folding shading into the colour and list tabs into the marker position.
 * Section numbering defaults must be set up by InitListDefaults before DefMarkerProps may be
 * called.
 */
#include "formats/rtf/fmxQXRTFProps.Text.h"

namespace folian {

// Tabs

TQXRTFTab* TQXRTFTabList::AddNew()
{
    auto tab = fw::Make<TQXRTFTab>();
    // The raw pointer is taken before the move, which hands ownership to the list; the caller may
    // fill in the tab but must not free it.
    TQXRTFTab* result = tab.get();
    Add(std::move(tab));
    return result;
}

TQXRTFTab* TQXRTFTabList::GetTabAt(int positionTw)
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->PositionTW == positionTw)
            return Get(i);
    // A new position is appended at the end, so the list keeps the order of creation and is not
    // sorted by position.
    TQXRTFTab* tab = AddNew();
    tab->PositionTW = positionTw;
    return tab;
}

void TQXRTFTabList::RemoveDeletedTabs()
{
    // Runs from the back so that a deletion shifts just the entries already visited; a forward
    // loop would skip the tab after each deleted one.
    for (int i = Count() - 1; i >= 0; --i)
        if (Get(i)->IsDeletedTab)
            Delete(i);
}

void TQXRTFTabList::Assign(const TQXRTFTabList* source)
{
    // The old entries go before the copying starts, so source must be a different list. A null
    // source leaves this list empty.
    Clear();
    if (!source)
        return;
    for (int i = 0; i < source->Count(); ++i)
        AddNew()->Assign(*source->Get(i));
}

// Borders

int TQXRTFBorderSide::GetTotalBorderWidthEMU() const
{
    // The width of the whole border, lines and gaps together, derived from the width of one line:
    // a double border of 6350 EMU counts as 19050.
    const int w = WidthEMU;
    switch (BorderType) {
    case rtf_brdr_None:
    case rtf_brdr_DoubleWavy:
        return 0;
    case rtf_brdr_DoubleThickness:
    case rtf_brdr_ThickThinMed:
    case rtf_brdr_ThinThickMed:
        return 2 * w;
    case rtf_brdr_Double:
    case rtf_brdr_ThinThickThinMed:
        return 3 * w;
    case rtf_brdr_Hairline:
        return 1;
    case rtf_brdr_Triple:
        return 5 * w;
    case rtf_brdr_ThickThinSmall:
    case rtf_brdr_ThinThickSmall:
        return w + 30;
    case rtf_brdr_ThinThickThinSmall:
        return w + 38100;
    case rtf_brdr_ThickThinLarge:
    case rtf_brdr_ThinThickLarge:
        return w + 680;
    case rtf_brdr_ThinThickThinLarge:
        return 2 * w + 38100;
    case rtf_brdr_SingleThickness:
    case rtf_brdr_Shadow:
    case rtf_brdr_Dot:
    case rtf_brdr_Dash:
    case rtf_brdr_DashSmall:
    case rtf_brdr_DotDash:
    case rtf_brdr_DotDotDash:
    case rtf_brdr_Wavy:
    case rtf_brdr_Striped:
    case rtf_brdr_Emboss:
    case rtf_brdr_Engrave:
    case rtf_brdr_Inset:
    case rtf_brdr_Outset:
        return w;
    }
    return 0;
}

int TQXRTFBorderSide::GetAdditionalSpaceTw() const
{
    if (BorderType == rtf_brdr_None)
        return 0;
    // There are 635 EMU to a twip, and the division rounds down. A single line of 6350 EMU with
    // SpaceTw 20 gives 10 + 20 = 30, while a hairline adds nothing to its spacing.
    return GetTotalBorderWidthEMU() / 635 + SpaceTw;
}

// Clears the sides in place, so references obtained from GetSides stay valid, unlike after Assign,
// which replaces the side objects.
void TQXRTFParaBorder::Reset()
{
    for (auto& side : FSides)
        if (side)
            side->Reset();
}

void TQXRTFParaBorder::Assign(const TQXRTFParaBorder& source)
{
    if (&source == this)
        return;
    for (std::size_t i = 0; i < FSides.size(); ++i) {
        if (source.FSides[i])
            FSides[i] = std::make_unique<TQXRTFBorderSide>(*source.FSides[i]);
        else
            FSides[i].reset();
    }
}

// Creates the side when it is missing, so merely asking for it changes the border; use FindSide to
// look without creating. An index outside the array throws from at().
TQXRTFBorderSide& TQXRTFParaBorder::GetSides(TQXRTFSide side)
{
    auto& slot = FSides.at(side);
    if (!slot)
        slot = std::make_unique<TQXRTFBorderSide>();
    return *slot;
}

const TQXRTFBorderSide* TQXRTFParaBorder::FindSide(TQXRTFSide side) const
{
    return FSides.at(side).get();
}

// Paragraphs

fw::TAlphaColor QXRTFMixShading(fw::TAlphaColor background, fw::TAlphaColor pattern, int shading)
{
    // A background of 0 means that no colour was set and is treated as opaque white.
    if (background == 0)
        background = 0xFFFFFFFF;
    fw::TAlphaColor result = 0xFF000000;
    for (int shift : {0, 8, 16}) {
        std::int64_t b = (background >> shift) & 0xFF;
        std::int64_t p = (pattern >> shift) & 0xFF;
        // Weighted mean per channel, with shading in hundredths of a percent. White under a black
        // pattern at 2500 gives 255 * 7500 / 10000 = 191 in each channel, hence 0xFFBFBFBF. The
        // alpha of both inputs is ignored and the result is opaque.
        std::int64_t mixed = (b * (10000 - std::int64_t(shading)) + p * shading) / 10000;
        result |= fw::TAlphaColor(mixed & 0xFF) << shift;
    }
    return result;
}

void TQXRTFParaProperties::Reset()
{
    // These must be read first, because assigning the defaults below overwrites them.
    const int nestingLevel = NestingLevel;
    const bool inTable = InTable;
    const bool keepLevel = NoResetLev;
    TQXRTFParaProperties defaults;
    Assign(defaults);
    FBorder.reset();
    FMarkerProps.reset();
    FTabs.reset();
    if (keepLevel) {
        NestingLevel = nestingLevel;
        InTable = inTable;
    }
    // NoResetLev holds for one Reset: it is cleared here, so the next call drops the nesting level
    // unless the flag is set again.
    NoTableEv = false;
    NoResetLev = false;
}

void TQXRTFParaProperties::Assign(const TQXRTFParaProperties& source)
{
    if (&source == this)
        return;
    LeftIndentTw = source.LeftIndentTw;
    RightIndentTw = source.RightIndentTw;
    FirstIndentTw = source.FirstIndentTw;
    MarkerTabTw = source.MarkerTabTw;
    OutlineLevel = source.OutlineLevel;
    WordWrap = source.WordWrap;
    SpaceBeforeTw = source.SpaceBeforeTw;
    SpaceAfterTw = source.SpaceAfterTw;
    Alignment = source.Alignment;
    BiDiMode = source.BiDiMode;
    CurBorderSide = source.CurBorderSide;
    LineSpacing = source.LineSpacing;
    LineSpacingMulti = source.LineSpacingMulti;
    PageBreakBefore = source.PageBreakBefore;
    Color = source.Color;
    NestingLevel = source.NestingLevel;
    InTable = source.InTable;
    Shading = source.Shading;
    ForeColor = source.ForeColor;
    ListOverrideIndex = source.ListOverrideIndex;
    StyleSheetIndex = source.StyleSheetIndex;
    ListLevel = source.ListLevel;
    KeepLinesTogether = source.KeepLinesTogether;
    KeepWithNext = source.KeepWithNext;
    NoTableEv = source.NoTableEv;
    NoResetLev = source.NoResetLev;
    WidowOrphanControl = source.WidowOrphanControl;
    PageBreakPara = source.PageBreakPara;
    TabsReady = source.TabsReady;
    // Each optional part is duplicated, so later changes to either paragraph do not reach the
    // other. Where the source has none, the part held here is dropped instead of surviving from
    // earlier content.
    if (source.FBorder)
        FBorder = std::make_unique<TQXRTFParaBorder>(*source.FBorder);
    else
        FBorder.reset();
    if (source.FMarkerProps) {
        FMarkerProps = std::make_unique<TQXRTFMarkerProperties>();
        FMarkerProps->Assign(*source.FMarkerProps);
    } else
        FMarkerProps.reset();
    if (source.HasTabs()) {
        if (!FTabs)
            FTabs = std::make_unique<TQXRTFTabList>();
        FTabs->Assign(source.FTabs.get());
    } else
        FTabs.reset();
}

void TQXRTFParaProperties::Finalize()
{
    // Clearing Shading after the mix makes a second call harmless; otherwise the pattern would be
    // blended into the already mixed colour again.
    if (Shading != 0) {
        Color = QXRTFMixShading(Color, ForeColor, Shading);
        Shading = 0;
    }
    // TabsReady guards the trimming, since every pass removes the last entry and a repeat would
    // take another tab. Assign copies the flag along with the tabs, so a copy of a finalized
    // paragraph is not trimmed again.
    if (HasTabs() && !TabsReady) {
        FTabs->Delete(FTabs->Count() - 1);
        for (int i = FTabs->Count() - 1; i >= 0; --i)
            if (FTabs->Get(i)->IsListTab) {
                // With several list tabs, the one with the lowest index decides, because the loop
                // runs backwards and the last assignment stays.
                MarkerTabTw = FTabs->Get(i)->PositionTW;
                FTabs->Delete(i);
            }
        TabsReady = true;
    }
}

TQXRTFTabList& TQXRTFParaProperties::Tabs()
{
    if (!FTabs)
        FTabs = std::make_unique<TQXRTFTabList>();
    return *FTabs;
}

TQXRTFParaBorder& TQXRTFParaProperties::Border()
{
    if (!FBorder)
        FBorder = std::make_unique<TQXRTFParaBorder>();
    return *FBorder;
}

bool TQXRTFParaProperties::HasBorder() const
{
    if (!FBorder)
        return false;
    // Uses FindSide so that the test creates no sides. A side that exists with type rtf_brdr_None
    // does not count as a border.
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom})
        if (const TQXRTFBorderSide* found = FBorder->FindSide(side); found && found->BorderType != rtf_brdr_None)
            return true;
    return false;
}

TQXRTFMarkerProperties& TQXRTFParaProperties::MarkerProps()
{
    if (!FMarkerProps)
        FMarkerProps = std::make_unique<TQXRTFMarkerProperties>();
    return *FMarkerProps;
}

// Sections

void TQXRTFSectionProperties::Reset()
{
    const TQXRTFSectionProperties defaults;
    Assign(defaults);
    // Assign leaves out the two distances and keeps existing numbering defaults, so a full reset
    // has to handle them itself.
    HeaderYTw = defaults.HeaderYTw;
    FooterYTw = defaults.FooterYTw;
    FDefMarkerPropsList.reset();
}

void TQXRTFSectionProperties::Assign(const TQXRTFSectionProperties& source)
{
    if (&source == this)
        return;
    ColumnCount = source.ColumnCount;
    SectionBreakType = source.SectionBreakType;
    PageNumberXTw = source.PageNumberXTw;
    PageNumberYTw = source.PageNumberYTw;
    PageNumberType = source.PageNumberType;
    HasTitlePage = source.HasTitlePage;
    // Numbering defaults are declared in groups of their own and hold for the section: a source without
    // them leaves these.
    if (source.FDefMarkerPropsList) {
        InitListDefaults();
        for (int i = 0; i < QXRTFSectionLevelCount; ++i)
            (*FDefMarkerPropsList)[i]->Assign(*(*source.FDefMarkerPropsList)[i]);
    }
}

void TQXRTFSectionProperties::InitListDefaults()
{
    // Existing defaults are kept, which lets callers invoke this before every use without losing
    // levels already filled in.
    if (FDefMarkerPropsList)
        return;
    FDefMarkerPropsList = std::make_unique<TQXList<TQXRTFMarkerProperties>>();
    for (int i = 0; i < QXRTFSectionLevelCount; ++i)
        FDefMarkerPropsList->Add(fw::Make<TQXRTFMarkerProperties>());
}

TQXRTFMarkerProperties& TQXRTFSectionProperties::DefMarkerProps(int level)
{
    // Levels count from 1, so level 1 is entry 0. Without a prior InitListDefaults there is no
    // list to index and the call raises an index error.
    if (!FDefMarkerPropsList)
        fw::detail::RaiseListIndexError(level - 1);
    return *(*FDefMarkerPropsList)[level - 1];
}

} // namespace folian
