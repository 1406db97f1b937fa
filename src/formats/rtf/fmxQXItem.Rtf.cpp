// The RTF fragments of breaks, tabs, pictures, labels, sequences and page fields.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXTOCItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Tells whether text also goes out in ANSI form beside its Unicode form; false when the document
// has no root properties.
bool SaveAnsi(TCustomQXData* qxData)
{
    TQXDataRootProperties* props = qxData->GetRootProperties();
    return props && props->RTFOptions.Has(qxrtfDuplicateUnicode);
}

// Without root properties the image writers get an empty option set, so no option counts as
// chosen.
TQXRTFOptions Options(TCustomQXData* qxData)
{
    TQXDataRootProperties* props = qxData->GetRootProperties();
    return props ? props->RTFOptions : TQXRTFOptions{};
}

/// Opens "{\v " when hidden; the blank ends the control word before the text that follows.
bool OpenHidden(fw::TStream& stream, bool hidden)
{
    // The return value tells the caller whether a closing brace is owed. Callers pass Hidden ||
    // hiddenParent, so an item inside a hidden parent is hidden too.
    if (hidden)
        stream.WriteBytes("{\\v ");
    return hidden;
}

/// Opens a character border group when the item has a visible border; ends with a blank for the same reason.
bool OpenBorder(fw::TStream& stream, TQXStyle& style, const TQXRTFSavingData& data, TQXStyleLength width,
    TQXStyleLength spacing, fw::TAlphaColor color)
{
    // No width or colour 0 means no visible border: nothing is written, and false tells the caller
    // to close nothing.
    if (width <= 0 || color == 0)
        return false;
    stream.WriteBytes("{\\chbrdr\\brdrs");
    stream.WriteBytes(fw::Format("\\brdrw%d\\brsp%d", style.GetAsTwips(width), style.GetAsTwips(spacing)));
    // The colour is only looked up here, so it must have been added by AddBorderColor before. If
    // it is not found, \brdrcf is left out and the border keeps its line style, width and spacing.
    int index = data.RTFTables ? data.RTFTables->GetColorIndex(color) : -1;
    if (index >= 0)
        stream.WriteBytes(fw::Format("\\brdrcf%d", index));
    stream.WriteBytes(" ");
    return true;
}

// Adds the border colour under the same test that OpenBorder makes, so the colour table gets no
// entry for a border that is not drawn. A null table is accepted and does nothing.
void AddBorderColor(TCustomQXRTFTables* tables, TQXStyleLength width, fw::TAlphaColor color)
{
    if (tables && width > 0 && color != 0)
        tables->AddColor(color);
}

/// A picture of a rectangle item: the hidden and border groups around what `body` writes.
template <class Body>
void WriteFramedPicture(fw::TStream& stream, TQXStyle& style, const TQXRTFSavingData& data, bool hidden,
    TQXStyleLength borderWidth, TQXStyleLength spacing, fw::TAlphaColor borderColor, Body body)
{
    // Each flag stands for one open brace, with the border group inside the hidden one. `body`
    // must close whatever groups it opens itself, or the braces written after it would end the
    // wrong group.
    const bool hiddenGroup = OpenHidden(stream, hidden);
    const bool borderGroup = OpenBorder(stream, style, data, borderWidth, spacing, borderColor);
    body();
    if (borderGroup)
        stream.WriteBytes("}");
    if (hiddenGroup)
        stream.WriteBytes("}");
}

const char* NumberingSwitch(TQXSeqType type)
{
    switch (type) {
    case qxseqLowerAlpha:
        return " \\\\* alphabetic";
    case qxseqUpperAlpha:
        return " \\\\* ALPHABETIC";
    case qxseqLowerRoman:
        return " \\\\* roman";
    case qxseqUpperRoman:
        return " \\\\* ROMAN";
    default:
        return "";
    }
}

// Unlike NumberingSwitch, decimal gets a switch of its own: a PAGE field without one follows the
// page number format of its section.
const char* PageNumberingSwitch(TQXPageNumberType type)
{
    switch (type) {
    case qxpntDecimal:
        return " \\\\* Arabic";
    case qxpntDecimalDash:
        return " \\\\* ArabicDash";
    case qxpntLowerAlpha:
        return " \\\\* alphabetic";
    case qxpntUpperAlpha:
        return " \\\\* ALPHABETIC";
    case qxpntLowerRoman:
        return " \\\\* roman";
    case qxpntUpperRoman:
        return " \\\\* ROMAN";
    default:
        return "";
    }
}

} // namespace

// Break: a bottom-bordered empty paragraph

void TQXBreakItemInfo::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList*, TCustomQXData*)
{
    // The colour is added here so that GetColorIndex can find it when SaveRTF runs.
    if (rtfTables)
        rtfTables->AddColor(Color);
}

void TQXBreakItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int, int level, TQXRTFSavingData& savingData,
    TQXRTFDocType, bool hiddenParent)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // Index 0, the automatic colour, is used for colour 0 or when there are no tables.
    int colorIndex = Color != 0 && savingData.RTFTables ? savingData.RTFTables->GetColorIndex(Color) : 0;
    // The table nesting of the paragraph: level 0 gives nothing, level 1 gives \intbl\itap1, and
    // level 2 gives \itap2.
    TQXAnsiString tbl = level == 0 ? TQXAnsiString() : level == 1 ? "\\intbl\\itap1" : fw::Format("\\itap%d", level);
    const bool hidden = Hidden || hiddenParent;
    if (hidden)
        stream.WriteBytes("{\\v");
    // The border belongs to an empty paragraph in a 3-point font (\fs6 counts half-points), which
    // keeps the line low. The width is at least 5 twips, so a very thin line does not round down
    // to nothing. The second \pard stops the border from passing to the next paragraph; since it
    // also clears the table membership, `tbl` is written again after it.
    stream.WriteBytes(fw::Format("\\pard%s\\plain\\fs6\\brdrb\\brdrs\\brdrw%d\\brdrcf%d\\par\\pard%s", tbl,
        style.GetAsTwips(std::max(LineWidth, style.TwipsToUnits(5))), colorIndex, tbl));
    if (hidden)
        stream.WriteBytes("}");
    // The rule ends its own paragraph, as a table does: the next paragraph starts without another one.
    qxData->State.Include(qxstRTFSkipPar);
}

// Tab

void TQXTabItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData*, int, int, TQXRTFSavingData&, TQXRTFDocType, bool hiddenParent)
{
    // The blank after \tab ends the control word and is not shown as text; in the hidden form the
    // closing brace does that job.
    stream.WriteBytes(Hidden || hiddenParent ? "{\\v\\tab}" : "\\tab ");
}

// Picture

void TQXGraphicItemInfo::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList*, TCustomQXData*)
{
    // A picture gives only its border colour to the tables; SaveRTF writes the image itself in
    // place.
    AddBorderColor(rtfTables, BorderWidth, BorderColor);
}

void TQXGraphicItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int,
    TQXRTFSavingData& savingData, TQXRTFDocType, bool hiddenParent)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // The lambda captures by reference, which holds because WriteFramedPicture calls it before
    // returning and does not keep it.
    WriteFramedPicture(stream, style, savingData, Hidden || hiddenParent, BorderWidth, Spacing, BorderColor, [&] {
        int id = 0;
        // `id` has a meaning only when GetRTFObjectId returns true, so both values are handed on
        // together.
        const bool saveId = qxData->GetRTFObjectId(itemNo, id);
        QXSaveImageToRTF(
            stream, style, GetImage(), ImageWidth, ImageHeight, Options(qxData), Animator(), 0xFFFFFFFF, id, saveId);
    });
}

// Controls

void TQXControlItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level,
    TQXRTFSavingData& savingData, TQXRTFDocType docType, bool hiddenParent)
{
    // The application is asked first: if its handler returns text, that text stands for the
    // control and the control's own export is not called.
    TQXUnicodeString hostText;
    if (TQXDataRootEvents* events = qxData->GetRootEvents())
        hostText = events->SaveComponentToFile(u"", Control(), qxData, itemNo, qxsfRTF);
    if (!hostText.empty()) {
        const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
        // The text goes into the stream without RTF escaping, so the handler has to return valid
        // RTF with balanced braces.
        stream.WriteBytes(QXU_UnicodeToAnsi(0, hostText));
        if (hidden)
            stream.WriteBytes("}");
        return;
    }
    // A control that does not implement IQXControlExport, or a null control, writes nothing:
    // dynamic_cast gives null in both cases.
    if (auto* exporter = dynamic_cast<IQXControlExport*>(Control()))
        exporter->ExportRTF(stream, qxData, itemNo, level, savingData, docType, hiddenParent);
}

// Bullets and hotspots

void TQXBulletItemInfo::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList*, TCustomQXData*)
{
    // Same rule as for pictures: SaveRTF frames the bullet through OpenBorder, which looks this
    // colour up.
    AddBorderColor(rtfTables, BorderWidth, BorderColor);
}

void TQXBulletItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int,
    TQXRTFSavingData& savingData, TQXRTFDocType, bool hiddenParent)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // Framed as a picture item is, but the image comes from an image list by index.
    WriteFramedPicture(stream, style, savingData, Hidden || hiddenParent, BorderWidth, Spacing, BorderColor, [&] {
        int id = 0;
        const bool saveId = qxData->GetRTFObjectId(itemNo, id);
        int width = 0, height = 0;
        // The size is worked out for the style's own pixel density, not for a screen or printer
        // device, and is passed to the writer with the image index.
        DoGetImageSize(width, height, &style, static_cast<float>(style.UnitsPixelsPerInch()), nullptr);
        QXSaveImageListImageToRTF(
            stream, ImageList(), ImageIndex, Options(qxData), 0xFFFFFFFF, id, saveId, width, height);
    });
}

// Label

void TQXLabelItemInfo::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList*, TCustomQXData*)
{
    AddBorderColor(rtfTables, BorderWidth, BorderColor);
}

void TQXLabelItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int, int, TQXRTFSavingData& savingData,
    TQXRTFDocType, bool hiddenParent)
{
    TQXStyle& style = *qxData->GetQXStyle();
    const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
    const bool border = OpenBorder(stream, style, savingData, BorderWidth, Spacing, BorderColor);
    // A negative style number means that no text style applies; the code page then comes from the
    // style sheet's default instead of from an invalid index.
    int styleNo = qxData->GetActualTextStyle(this);
    TQXCodePage codePage = styleNo >= 0 ? qxData->GetStyleCodePage(styleNo) : style.DefCodePage();
    stream.WriteBytes(QXMakeRTFStrW(FText, codePage, SaveAnsi(qxData), false, false, false, true));
    // Closed in reverse order of opening: the border group lies inside the hidden group.
    if (border)
        stream.WriteBytes("}");
    if (hidden)
        stream.WriteBytes("}");
}

// Sequence

void TQXSeqItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData* qxData, int, int, TQXRTFSavingData&, TQXRTFDocType, bool hiddenParent)
{
    // Writes a SEQ field, so that a word processor can renumber it, with the current text as the
    // stored result. For the name Figure, lower roman numbering and a restart at 5, the field code
    // reads SEQ Figure \* roman \r 5 \* MERGEFORMAT.
    TQXStyle& style = *qxData->GetQXStyle();
    const bool saveAnsi = SaveAnsi(qxData);
    // The restart switch carries its own leading blank, so an empty string leaves no gap when
    // Reset is false.
    TQXAnsiString resetPart = Reset ? fw::Format(" \\\\r %d", StartFrom) : TQXAnsiString();
    const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
    stream.WriteBytes(fw::Format("{\\field{\\*\\fldinst {SEQ %s%s%s \\\\* MERGEFORMAT }}{\\fldrslt {%s}}}",
        MakeRTFIdentifierStr(SeqName, style.DefCodePage(), saveAnsi), NumberingSwitch(GetNumberType()), resetPart,
        MakeRTFIdentifierStr(Text(), style.DefCodePage(), saveAnsi)));
    if (hidden)
        stream.WriteBytes("}");
    // The rule ends its own paragraph, as a table does: the next paragraph starts without another one.
    qxData->State.Include(qxstRTFSkipPar);
}

// Table of contents

void TQXTOCItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData* qxData, int, int, TQXRTFSavingData&, TQXRTFDocType, bool hiddenParent)
{
    // Only the field code and a placeholder text are written, not the entries of the table.
    // \flddirty marks the result as out of date, so that the reading program builds the entries
    // itself. MaxLevel is the last heading level taken in: 3 gives the range 1-3.
    TQXStyle& style = *qxData->GetQXStyle();
    const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
    stream.WriteBytes(fw::Format("{\\field\\flddirty{\\*\\fldinst { TOC \\\\o \\\"1-%d\\\" \\\\h \\\\z \\\\u }}"
                                 "{\\fldrslt {%s}}}",
        MaxLevel, MakeRTFIdentifierStr(QXTOCSaveTextStr, style.DefCodePage(), SaveAnsi(qxData))));
    if (hidden)
        stream.WriteBytes("}");
}

// Page number and page count

void TQXPageNumberItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData* qxData, int, int, TQXRTFSavingData&, TQXRTFDocType, bool hiddenParent)
{
    // The page is not known while saving, so the stored result is the text for page 1 in the
    // item's number format; a reader that evaluates PAGE replaces it.
    TQXStyle& style = *qxData->GetQXStyle();
    const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
    stream.WriteBytes(fw::Format("{\\field\\fldedit{\\*\\fldinst {PAGE %s \\\\* MERGEFORMAT }}{\\fldrslt {%s}}}",
        PageNumberingSwitch(NumberType),
        MakeRTFIdentifierStr(GetPageNumberText(1), style.DefCodePage(), SaveAnsi(qxData))));
    if (hidden)
        stream.WriteBytes("}");
}

void TQXPageCountItemInfo::SaveRTF(
    fw::TStream& stream, TCustomQXData*, int, int, TQXRTFSavingData&, TQXRTFDocType, bool hiddenParent)
{
    // The number of pages is not worked out here; a question mark stands as the result until the
    // field is updated.
    const bool hidden = OpenHidden(stream, Hidden || hiddenParent);
    stream.WriteBytes(fw::Format("{\\field\\fldedit{\\*\\fldinst {NUMPAGES %s \\\\* MERGEFORMAT }}{\\fldrslt {?}}}",
        PageNumberingSwitch(NumberType)));
    if (hidden)
        stream.WriteBytes("}");
}

} // namespace folian
