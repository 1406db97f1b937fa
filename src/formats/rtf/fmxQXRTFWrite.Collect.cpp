// The pre-pass of the writer: fonts, colours and list override counts, collected before anything is
// written so that the tables can stand in the header.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXStrFuncs.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Walks the styles, style templates, list levels and non-text items of a document to gather fonts
// and colours and to count list overrides. MakeFontTable and MakeRTFTables read the style
// collections and start from cleared lists; FillRTFTables then adds what single items need. That
// order matters, because MakeRTFTables enters one count for each list style and the markers raise
// those counts afterwards. The integer lists are indexed by text style, template or list number,
// so they must be filled in the order of those collections.
constexpr fw::TAlphaColor kDefaultColorTable[] = {0xFF000000};

// Adds the colours whose property is in `valid`. Text styles pass the full set, templates their
// own valid set, so a colour that a template does not define itself stays out.
void AddTextStyleColors(TCustomQXRTFTables& tables, const TCustomQXFontInfo& s, TQXFontInfoProperties valid)
{
    const std::pair<TQXFontInfoProperty, fw::TAlphaColor> colors[] = {{qxfiColor, s.Color},
        {qxfiBackColor, s.BackColor}, {qxfiHoverColor, s.HoverColor}, {qxfiHoverBackColor, s.HoverBackColor},
        {qxfiUnderlineColor, s.UnderlineColor}, {qxfiHoverUnderlineColor, s.HoverUnderlineColor}};
    for (auto [prop, color] : colors)
        if (valid.Has(prop))
            tables.AddColor(color);
}

} // namespace

void TCustomQXData::MakeFontTable(
    TCustomQXRTFTables& rtfTables, TQXIntegerList* styleToFont, std::unique_ptr<TQXIntegerList>& styleTemplateToFont)
{
    TQXStyle& style = *GetQXStyle();
    rtfTables.ClearFonts();
    if (styleToFont)
        styleToFont->Clear();
    TFontInfos& textStyles = *style.TextStyles();
    // Entry i of `styleToFont` is the font number of text style i. SaveTextStyle looks fonts up by
    // style number, so no style may be skipped here.
    for (int i = 0; i < textStyles.Count(); ++i) {
        int n = rtfTables.AddFontFromStyle(*textStyles.Items(i));
        if (styleToFont)
            styleToFont->Add(n);
    }
    TQXDataRootProperties* props = GetRootProperties();
    // The map stays null when templates are not in use.
    styleTemplateToFont.reset();
    if (props && props->UseStyleTemplates) {
        styleTemplateToFont = std::make_unique<TQXIntegerList>();
        TQXStyleTemplateCollection& templates = *style.StyleTemplates();
        for (int i = 0; i < templates.Count(); ++i) {
            TQXStyleTemplate* t = templates.Items(i);
            // A character-only template is not a root even when it has no parent.
            bool root = t->ParentId() < 0 && t->Kind() != qxstkText;
            styleTemplateToFont->Add(rtfTables.AddFontFromStyleEx(*t->TextStyle(), t->ValidTextProperties, root));
        }
    }
    // Marker fonts follow the style fonts, and their numbers are not recorded in either map.
    TQXListInfos& lists = *style.ListStyles();
    for (int i = 0; i < lists.Count(); ++i) {
        TQXListLevelCollection& levels = *lists.Items(i)->Levels();
        for (int j = 0; j < levels.Count(); ++j)
            if (levels.Items(j)->UsesFont())
                rtfTables.AddMarkerFont(*levels.Items(j)->Font());
    }
}

// Either pointer may be null: the colours and the override counts are collected independently.
void TCustomQXData::MakeRTFTables(
    TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, bool addDefColors)
{
    TQXStyle& style = *GetQXStyle();
    if (listOverrideCountList)
        listOverrideCountList->Clear();
    if (rtfTables) {
        rtfTables->ClearColors();
        // Black has to take slot 0, because SaveColorTable writes that slot as an empty entry and
        // spells out colours from slot 1 on.
        if (addDefColors)
            for (fw::TAlphaColor c : kDefaultColorTable)
                rtfTables->AddColor(c);
        TFontInfos& textStyles = *style.TextStyles();
        for (int i = 0; i < textStyles.Count(); ++i)
            AddTextStyleColors(*rtfTables, *textStyles.Items(i), QXAllFontInfoProperties);
        TParaInfos& paraStyles = *style.ParaStyles();
        for (int i = 0; i < paraStyles.Count(); ++i) {
            TParaInfo* p = paraStyles.Items(i);
            // The border colour counts only when a border is drawn; the background colour is added
            // in any case.
            if (p->Border()->Style != qxbNone)
                rtfTables->AddColor(p->Border()->Color);
            rtfTables->AddColor(p->Background()->Color);
        }
        TQXDataRootProperties* props = GetRootProperties();
        if (props && props->UseStyleTemplates) {
            TQXStyleTemplateCollection& templates = *style.StyleTemplates();
            for (int i = 0; i < templates.Count(); ++i) {
                TQXStyleTemplate* t = templates.Items(i);
                AddTextStyleColors(*rtfTables, *t->TextStyle(), t->ValidTextProperties);
                // A template is asked which properties it defines, not whether its border style
                // draws anything.
                if (t->ValidParaProperties.Has(qxpiBorder_Color))
                    rtfTables->AddColor(t->ParaStyle()->Border()->Color);
                if (t->ValidParaProperties.Has(qxpiBackground_Color))
                    rtfTables->AddColor(t->ParaStyle()->Background()->Color);
            }
        }
    }
    TQXListInfos& lists = *style.ListStyles();
    for (int i = 0; i < lists.Count(); ++i) {
        // One override per list to begin with, at the index that markers later use as ListNo.
        if (listOverrideCountList)
            listOverrideCountList->Add(1);
        // The loop goes on without tables, since the remaining lists still need their counts.
        if (!rtfTables)
            continue;
        TQXListLevelCollection& levels = *lists.Items(i)->Levels();
        for (int j = 0; j < levels.Count(); ++j)
            if (levels.Items(j)->UsesFont())
                rtfTables->AddColor(levels.Items(j)->Font()->Color);
    }
}

void TCustomQXData::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        // Text items are passed over: their fonts and colours came in with the text styles.
        if (item->StyleNo < 0)
            item->FillRTFTables(rtfTables, listOverrideCountList, this);
    }
}

// Items

void TCustomQXItemInfo::SaveRTF(fw::TStream&, TCustomQXData*, int, int, TQXRTFSavingData&, TQXRTFDocType, bool) { }

void TCustomQXItemInfo::FillRTFTables(TCustomQXRTFTables*, TQXIntegerList*, TCustomQXData*) { }

/// A counted restarting marker: it restarts a numbered level, so it gets a list override of its own.
bool IsCountedRestartingMarker(const TQXMarkerItemInfo& marker, const TQXStyle* style)
{
    // A negative list or level number means that the marker belongs to no list level.
    if (!marker.Reset || marker.ListNo < 0 || marker.Level < 0)
        return false;
    TQXListLevel* level = marker.GetLevelInfo(style);
    return level && level->HasNumbering() && level->ListType != qxlstImageListCounter;
}

void TQXMarkerItemInfo::FillRTFTables(
    TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData)
{
    // Without a count list the marker is not registered either, so the counts and the registered
    // markers stay in step.
    if (!listOverrideCountList || !IsCountedRestartingMarker(*this, qxData->GetQXStyle()))
        return;
    if (ListNo >= listOverrideCountList->Count())
        return;
    // With two lists the counts begin as 1, 1; three restarting markers of list 0 make them 4, 1.
    listOverrideCountList->Put(ListNo, (*listOverrideCountList)[ListNo] + 1);
    if (auto* tables = dynamic_cast<TQXRTFTables*>(rtfTables))
        tables->AddRestartingMarker(this);
}

} // namespace folian

namespace folian {

bool TCustomQXData::NeedFormatForRTFSaving()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetBoolValue(qxbpNeedFormatForRTFSaving))
            return true;
    return false;
}

// Returns false and leaves `id` as it was when the object has no identifier for RTF.
bool TCustomQXData::GetRTFObjectId(int itemNo, int& id)
{
    TQXObjectExportProperties props;
    GetObjectPropertiesForSaving(itemNo, qxsfRTF, props);
    if (props.Id.empty())
        return false;
    id = QXStrToIntW(props.Id);
    return true;
}

} // namespace folian
