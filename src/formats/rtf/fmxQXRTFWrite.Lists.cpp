// The list table and the list override table of the header, and the markers that refer to them.
//
// Every list style is one list of nine levels (one for a single-level list) with one override that its
// markers share; every marker that restarts a numbered level gets an override of its own. The overrides
// of a list are consecutive numbers: the list's own, then those of its restarting markers in the order in
// which the markers are written.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Writes the list table, the override table and the markers that point into them. An earlier pass
// has counted the overrides per list; SaveRTFListTable97 writes the tables in that order and then
// turns the counts into first override numbers. TQXMarkerItemInfo::SaveRTF later takes numbers
// from those offsets, moving on by one at each restarting marker. Counting, table and marker
// output must therefore agree on which markers restart and in what order, or markers would refer
// to the wrong override.
bool IsCountedRestartingMarker(const TQXMarkerItemInfo& marker, const TQXStyle* style);

namespace {

constexpr int kBulletNfc = 23;

// Pictures and image lists are declared as bullets, and lower Greek and image list counters as
// decimal. 255 is RTF's code for no number.
int GetLevelNfc(const TQXListLevel& l)
{
    switch (l.ListType) {
    case qxlstBullet:
    case qxlstPicture:
    case qxlstImageList:
    case qxlstUnicodeBullet:
        return kBulletNfc;
    case qxlstDecimalLeadingZero:
        return 22;
    case qxlstLowerAlpha:
        return 4;
    case qxlstUpperAlpha:
        return 3;
    case qxlstLowerRoman:
        return 2;
    case qxlstUpperRoman:
        return 1;
    case qxlstDecimal:
    case qxlstLowerGreek:
    case qxlstImageListCounter:
        return 0;
    default:
        return 255;
    }
}

// RTF counts 0 as left, 1 as centred and 2 as right; any other alignment falls back to left.
int GetLevelJc(const TQXListLevel& l)
{
    switch (l.MarkerAlignment) {
    case qxmaCenter:
        return 1;
    case qxmaRight:
        return 2;
    default:
        return 0;
    }
}

// Draws again until the id is absent from avoid; ids in other lists are not looked at.
int DrawId(const std::vector<int>& avoid)
{
    for (;;) {
        int id = QXRandomStyleId();
        if (std::find(avoid.begin(), avoid.end(), id) == avoid.end())
            return id;
    }
}

// Holds references only, so it must not outlive the call that creates it. The code page and
// saveAnsi are filled in after construction and must be set before any level is written.
struct ListTableWriter {
    TCustomQXData& doc;
    fw::TStream& stream;
    TCustomQXRTFTables& tables;
    TQXStyle& style;
    TQXCodePage defCodePage = 0;
    bool saveAnsi = false;

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    void Line(fw::ByteView s)
    {
        Write(s);
        Write("\r\n");
    }
    // An index2 of -1 stands for the list as a whole, other values for a level. Without root
    // events nothing is written.
    void ExtraCode(fw::TObject* obj, int index1, int index2)
    {
        if (auto* events = doc.GetRootEvents())
            Write(events->GetExtraRTFCode(qx_rtfs_ListStyle, obj, index1, index2, false));
    }
    int Twips(TQXStyleLength v) const { return style.GetAsTwips(v); }
    TQXAnsiString Esc(fw::UnicodeView s, bool controls) const
    {
        return QXMakeRTFStrW(s, defCodePage, saveAnsi, false, false, controls, false);
    }
    void GetLevelText(const TQXListLevel& l, TQXAnsiString& levelText, TQXAnsiString& levelNumbers) const;
    void SaveLevel(TQXListInfo& list, int listNo, int levelNo, const TQXListLevel& l);
};

// \leveltext begins with its length as a hex byte, followed by the text with level indexes \'00 to
// \'08 as placeholders; \levelnumbers lists the one-based positions of those placeholders. The
// format "%s.%s)" gives \'04\'00.\'01) and \'01\'03.
void ListTableWriter::GetLevelText(const TQXListLevel& l, TQXAnsiString& levelText, TQXAnsiString& levelNumbers) const
{
    levelNumbers.clear();
    switch (l.ListType) {
    case qxlstBullet: {
        // The text that the bullet shows: its format string doubles a literal "%".
        const TQXUnicodeString text = QXBulletText(l.FormatString);
        // The length counts the UTF-16 units of the text before escaping, not the bytes written.
        levelText = fw::Format("\\'%.2x%s", int(text.size()), Esc(text, false));
        return;
    }
    case qxlstUnicodeBullet:
        levelText = fw::Format("\\'%.2x%s", int(l.FormatStringW.size()), Esc(l.FormatStringW, false));
        return;
    case qxlstPicture:
    case qxlstImageList:
        // A zero length: the picture itself has no place in the level text.
        levelText = "\\'00";
        return;
    default:
        break;
    }
    if (!l.HasNumbering()) {
        levelText = "\\'00";
        return;
    }
    // Braces and backslashes of the format become hex codes, so they cannot clash with the placeholders.
    // A format that cannot be formatted shows "?" as its markers, and is written so.
    TQXAnsiString t = "?";
    TQXUnicodeString w = u"?";
    try {
        t = fw::Format(fw::ByteView(Esc(l.FormatString, true)), "\\'00", "\\'01", "\\'02", "\\'03", "\\'04", "\\'05",
            "\\'06", "\\'07", "\\'08", "?", "?", "?");
        // The same format is run again with one character per placeholder, since each counts as
        // one in the length however long its escaped form is. The values 1 to 9 mark the positions
        // for the loop below.
        const char16_t c[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        w = fw::Format(fw::UnicodeView(l.FormatString), fw::UnicodeView(&c[0], 1), fw::UnicodeView(&c[1], 1),
            fw::UnicodeView(&c[2], 1), fw::UnicodeView(&c[3], 1), fw::UnicodeView(&c[4], 1), fw::UnicodeView(&c[5], 1),
            fw::UnicodeView(&c[6], 1), fw::UnicodeView(&c[7], 1), fw::UnicodeView(&c[8], 1), u"?", u"?", u"?");
    } catch (const fw::EConvertError&) {
        // Both are reset, because the first call may have succeeded before the second threw; text
        // and length have to match.
        t = "?";
        w = u"?";
    }
    for (std::size_t p = 0; p < w.size(); ++p)
        if (w[p] <= 9)
            levelNumbers += fw::Format("\\'%.2x", int(p + 1));
    levelText = fw::Format("\\'%.2x%s", int(w.size()), t);
}

// Opens the level group here and closes it with the last line, so the marker font and the extra
// code fall inside it.
void ListTableWriter::SaveLevel(TQXListInfo& list, int listNo, int levelNo, const TQXListLevel& l)
{
    const int nfc = GetLevelNfc(l);
    // \fi is relative to \li: a left indent of 720 twips with a marker at 360 gives \li720\fi-360.
    TQXAnsiString s = fw::Format("{\\listlevel\\levelnfc%d\\leveljc%d\\li%d\\fi%d\\jclisttab\\tx%d", nfc, GetLevelJc(l),
        Twips(l.LeftIndent), Twips(l.MarkerIndent - l.LeftIndent), Twips(l.FirstIndent + l.LeftIndent));
    if (nfc != kBulletNfc)
        s += fw::Format("\\levelstartat%d", l.StartFrom);
    if (l.Options.Has(qxloLegalStyleNumbering))
        s += "\\levellegal1";
    // RTF restarts a level by default, so only the absence of the option needs a word.
    if (!l.Options.Has(qxloLevelReset))
        s += "\\levelnorestart1";
    TQXAnsiString levelText, levelNumbers;
    GetLevelText(l, levelText, levelNumbers);
    s += fw::Format("{\\leveltext%s;}{\\levelnumbers%s;}", levelText, levelNumbers);
    Write(s);
    // Font() cannot be called on a const level, hence the cast.
    if (l.UsesFont())
        QXSaveMarkerFontToRTF(stream, *const_cast<TQXListLevel&>(l).Font(), tables, style);
    ExtraCode(&list, listNo, levelNo);
    Line("}");
}

} // namespace

void TCustomQXData::SaveRTFListTable97(fw::TStream& stream, TCustomQXRTFTables& rtfTables,
    TQXIntegerList& listOverrideOffsetsList, TCustomQXData*, TCustomQXData*, TCustomQXData*, TCustomQXData*,
    TCustomQXData*, TCustomQXData*)
{
    TQXStyle& style = *GetQXStyle();
    TQXListInfos& lists = *style.ListStyles();
    // Without list styles the tables are left out and the offsets keep their values.
    if (lists.Count() == 0) {
        stream.WriteBytes("\r\n");
        return;
    }
    TQXDataRootProperties* props = GetRootProperties();
    ListTableWriter w{*this, stream, rtfTables, style};
    w.defCodePage = style.DefCodePage();
    w.saveAnsi = props && props->RTFOptions.Has(qxrtfDuplicateUnicode);

    // listIds is indexed by list number and is read again for the override table.
    std::vector<int> templateIds, listIds;
    w.Write("{\\*\\listtable");
    for (int i = 0; i < lists.Count(); ++i) {
        TQXListInfo& list = *lists.Items(i);
        TQXListLevelCollection& levels = *list.Levels();
        // Template ids avoid the list ids drawn so far, and list ids avoid the template ids, so
        // the two kinds never share a number.
        templateIds.push_back(DrawId(listIds));
        w.Write(fw::Format("{\\list\\listtemplateid%d", templateIds.back()));
        if (levels.Count() == 1)
            w.Write("\\listsimple1");
        w.ExtraCode(&list, i, -1);
        w.Write("\r\n");
        // A list with several levels is written with at least nine, the last one repeated: with
        // three levels, positions 3 to 8 use level 2 again. A single level stays single, in line
        // with \listsimple1.
        const int levelCount = levels.Count() > 1 ? std::max(levels.Count(), 9) : levels.Count();
        for (int j = 0; j < levelCount; ++j)
            w.SaveLevel(list, i, j, *levels.Items(std::min(j, levels.Count() - 1)));
        listIds.push_back(DrawId(templateIds));
        w.Line(fw::Format("\\listid%d}", listIds.back()));
    }
    w.Line("}");
    w.Line("{\\*\\listoverridetable");

    // The overrides of restarting markers come from the markers that the pre-pass counted, in the order in
    // which it met them, which is the order in which they are written.
    static const std::vector<const TQXMarkerItemInfo*> kNone;
    // Tables of another class offer no restarting markers, and then only the lists' own overrides
    // are written.
    auto* tables = dynamic_cast<TQXRTFTables*>(&rtfTables);
    const auto& restarting = tables ? tables->RestartingMarkers() : kNone;
    int ls = 1;
    for (int i = 0; i < lists.Count(); ++i) {
        w.Line(fw::Format("{\\listoverride\\listid%d\\listoverridecount0\\ls%d}", listIds[i], ls++));
        // The count includes the list's own override, so 1 means that no marker restarts.
        if (i >= listOverrideOffsetsList.Count() || listOverrideOffsetsList[i] <= 1)
            continue;
        for (const TQXMarkerItemInfo* marker : restarting) {
            if (marker->ListNo != i)
                continue;
            // The levels up to the marker's own must all be present: level 2 gives a count of 3,
            // with two empty \lfolevel groups before the one that sets the start.
            TQXAnsiString s
                = fw::Format("{\\listoverride\\listid%d\\listoverridecount%d", listIds[i], marker->Level + 1);
            for (int k = 0; k < marker->Level; ++k)
                s += "{\\lfolevel}";
            s += fw::Format("{\\lfolevel\\listoverridestartat\\levelstartat%d}", marker->StartFrom);
            w.Write(s);
            w.Line(fw::Format("\\ls%d}", ls++));
        }
    }
    w.Line("}");

    // Counts become the number of each list's first override.
    int c = listOverrideOffsetsList.Count() > 0 ? listOverrideOffsetsList[0] : 0;
    if (listOverrideOffsetsList.Count() > 0)
        listOverrideOffsetsList.Put(0, 1);
    for (int k = 1; k < listOverrideOffsetsList.Count(); ++k) {
        int next = listOverrideOffsetsList[k];
        listOverrideOffsetsList.Put(k, listOverrideOffsetsList[k - 1] + c);
        c = next;
    }
}

// Moves the running offsets past the restarting markers of doc, so that markers saved afterwards
// still meet their own overrides.
void QXSkipListOverrides(TCustomQXData* doc, TQXRTFSavingData& savingData)
{
    if (!doc || !savingData.ListOverrideOffsetsList1)
        return;
    TQXIntegerList& offsets = *savingData.ListOverrideOffsetsList1;
    TQXIntegerList skipped;
    // Starting from zero, the pass leaves only its own additions, which are then added to the
    // running offsets.
    for (int i = 0; i < offsets.Count(); ++i)
        skipped.Add(0);
    doc->FillRTFTables(nullptr, &skipped);
    for (int i = 0; i < offsets.Count(); ++i)
        offsets.Put(i, offsets[i] + skipped[i]);
}

// Picture and image list markers are saved as plain images and return early, without a reference
// to the list table. Other markers write their visible text first and then, if the list tables are
// in use, \ls and \ilvl.
void TQXMarkerItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, int, TQXRTFSavingData& savingData, TQXRTFDocType, bool)
{
    TQXStyle* style = qxData->GetQXStyle();
    TQXListLevel* l = GetLevelInfo(style);
    if (!l)
        return;
    TQXDataRootProperties* props = qxData->GetRootProperties();
    if (l->ListType == qxlstPicture) {
        int id = 0;
        const bool saveId = qxData->GetRTFObjectId(itemNo, id);
        TQXGraphicFM* graphic = l->HasPicture() ? l->Picture()->Graphic() : nullptr;
        QXSaveImageToRTF(stream, *style, graphic, 0, 0, props ? props->RTFOptions : TQXRTFOptions{}, nullptr,
            0xFFFFFFFF, id, saveId);
        return;
    }
    if (l->ListType == qxlstImageList || l->ListType == qxlstImageListCounter) {
        int id = 0;
        const bool saveId = qxData->GetRTFObjectId(itemNo, id);
        int width = 0, height = 0;
        GetImageListSize(*style, nullptr, static_cast<float>(style->UnitsPixelsPerInch()), *l, width, height);
        QXSaveImageListImageToRTF(stream, l->ImageList.Get(), GetImageIndex(*l),
            props ? props->RTFOptions : TQXRTFOptions{}, 0xFFFFFFFF, id, saveId, width, height);
        return;
    }
    const bool lists97 = savingData.ListOverrideOffsetsList1 && savingData.ListOverrideOffsetsList2;
    const bool saveAnsi = props && props->RTFOptions.Has(qxrtfDuplicateUnicode);
    // \listtext holds the marker as text for readers that do not know the list tables; others skip
    // it. Without the tables a plain group takes its place, and the text is all there is.
    stream.WriteBytes(lists97 ? "{\\listtext\\pard\\plain" : "{\\pard\\plain");
    if (savingData.RTFTables)
        QXSaveMarkerFontToRTF(stream, *l->Font(), *savingData.RTFTables, *style);
    stream.WriteBytes(" ");
    const TQXUnicodeString& text = l->ListType == qxlstUnicodeBullet ? l->FormatStringW : DisplayString;
    QXWriteUnicodeRTFStr(stream, text, style->DefCodePage(), saveAnsi, false, false, false, false, false, true);
    stream.WriteBytes("\\tab}");
    // A marker outside any list keeps its text but gets no list reference.
    if (!lists97 || ListNo < 0)
        return;
    int ls = 0;
    if (IsCountedRestartingMarker(*this, style) && ListNo < savingData.ListOverrideOffsetsList1->Count()) {
        TQXIntegerList& offsets = *savingData.ListOverrideOffsetsList1;
        // Raised before it is read, since the offset itself is the list's shared override: from 4,
        // the first restart gets 5 and the next 6.
        offsets.Put(ListNo, offsets[ListNo] + 1);
        ls = offsets[ListNo];
    } else if (ListNo < savingData.ListOverrideOffsetsList2->Count())
        ls = (*savingData.ListOverrideOffsetsList2)[ListNo];
    // The closing blank ends \ilvl, so that a digit at the start of the paragraph text cannot join
    // the level number.
    stream.WriteBytes(fw::Format("\\ls%d\\ilvl%d ", ls, Level));
}

} // namespace folian
