// How a table writes itself as HTML: the "table" element with its attributes or CSS, a "tr" per row and a
// "td" per cell, each cell's document written by the same writer as the document around the table.
//
// Which properties become attributes and which CSS follows the context: the writer with CSS (or the
// simplified one told to write CSS for non-text objects) puts borders, spacing and alignment into "style";
// the simplified writer alone writes colours and pictures as attributes.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace folian {

namespace {

/// The word of a vertical alignment, or empty for the default.
TQXAnsiString VAlignWord(TQXCellVAlign align)
{
    // The words are the same in CSS and in the "valign" attribute, so both forms use this
    // function. Callers take an empty result as a sign to write nothing.
    switch (align) {
    case qxcTop:
        return "top";
    case qxcMiddle:
        return "middle";
    case qxcBottom:
        return "bottom";
    default:
        return {};
    }
}

// These are the styles drawn in the table's own colours. Without CSS they are the ones that get a
// "bordercolor" attribute.
bool IsColoredStyle(TQXTableBorderStyle style)
{
    return style == qxtbColor || style == qxtbRaisedColor || style == qxtbLoweredColor;
}

TQXStyleLength Saturated(std::int64_t value)
{
    // Sums are formed in 64 bits by the callers; the clamp keeps an oversized one at the limit,
    // where a bare cast would change its value or sign.
    return TQXStyleLength(std::clamp<std::int64_t>(
        value, std::numeric_limits<TQXStyleLength>::min(), std::numeric_limits<TQXStyleLength>::max()));
}

/// Nothing for 0, "N%" for a negative value, else HTML pixels (attributes) or the style sheet's CSS length.
TQXAnsiString LengthText(std::int64_t value, const TQXStyle& style, bool css)
{
    if (value == 0)
        return {};
    // The sign carries the unit in widths: -50 becomes "50%". A computed length that must not turn
    // into a percentage has to be kept positive before it comes here.
    if (value < 0)
        return std::to_string(-value) + "%";
    if (css)
        return style.GetCSSSize(Saturated(value));
    return std::to_string(style.GetAsHTMLPixels(Saturated(value)));
}

TQXAnsiString Pixels(std::int64_t value, const TQXStyle& style)
{
    // Unlike LengthText this writes "0" for zero. Cell padding and spacing need that, because
    // browsers apply defaults of their own when the attribute is missing.
    return std::to_string(style.GetAsHTMLPixels(Saturated(value)));
}

/// The border style declarations; `cell` writes the cell's form, with a blank before the colon of the
/// four-colour list.
TQXAnsiString BorderStyleCSS(TQXTableBorderStyle borderStyle, fw::TAlphaColor dark, fw::TAlphaColor light, bool cell)
{
    const char* fourColors
        = cell ? "border-color : %s %s %s %s; border-style: solid;" : "border-color: %s %s %s %s; border-style: solid;";
    // CSS takes four colours in the order top, right, bottom, left. A raised look has the light
    // colour at the top and left and the dark one at the right and bottom; the lowered look swaps
    // them.
    switch (borderStyle) {
    case qxtbRaised:
        return "border-style: outset;";
    case qxtbLowered:
        return "border-style: inset;";
    // The single-colour style uses the dark colour alone, so the light one has no effect here.
    case qxtbColor:
        return fw::Format("border-color: %s; border-style: solid;", QX_GetCSSColor(dark));
    case qxtbRaisedColor:
        return fw::Format(
            fourColors, QX_GetCSSColor(light), QX_GetCSSColor(dark), QX_GetCSSColor(dark), QX_GetCSSColor(light));
    case qxtbLoweredColor:
        return fw::Format(
            fourColors, QX_GetCSSColor(dark), QX_GetCSSColor(light), QX_GetCSSColor(light), QX_GetCSSColor(dark));
    default:
        return {};
    }
}

/// "border-top: none;" and the others for each hidden side.
TQXAnsiString HiddenSidesCSS(const TQXBooleanRect* sides)
{
    // These declarations work only after the ones that set style and width for the whole border,
    // since the later one wins. A null rectangle means that no side is hidden.
    TQXAnsiString result;
    if (!sides)
        return result;
    if (!sides->Top)
        QX_AddStrA(result, "border-top: none;");
    if (!sides->Right)
        QX_AddStrA(result, "border-right: none;");
    if (!sides->Bottom)
        QX_AddStrA(result, "border-bottom: none;");
    if (!sides->Left)
        QX_AddStrA(result, "border-left: none;");
    return result;
}

/// "name: A;" for equal values, else "name: A B;" with the values in the order given.
TQXAnsiString PairCSS(const char* name, std::int64_t first, std::int64_t second, const TQXStyle& style)
{
    // Both values are compared before clamping. The order is the caller's duty, because CSS lists
    // vertical before horizontal in "padding" and "border-width" but the reverse in
    // "border-spacing".
    if (first == second)
        return fw::Format("%s: %s;", TQXAnsiString(name), style.GetCSSSize(Saturated(first)));
    return fw::Format(
        "%s: %s %s;", TQXAnsiString(name), style.GetCSSSize(Saturated(first)), style.GetCSSSize(Saturated(second)));
}

/// The writing of one table: what it reads once and the steps of its tags.
struct TableHTMLWriter {
    // The object is built as an aggregate from these first members, and the defaults below read
    // them. Members are initialised in the order of declaration, so the table, the saving data and
    // the style must stay ahead of the flags.
    TQXTableItemInfo& table;
    fw::TStream& stream;
    TCustomQXData& doc;
    int itemNo;
    TQXHTMLSavingData& data;
    TQXStyle& style;
    // This flag and the next are independent tests, and both can hold. Then "style" carries
    // borders and spacing, while colours and pictures still go into attributes.
    bool css = data.UseCSS();
    bool simplified = data.HTMLSavingType == qxhtmlstSimplified;
    // A negative average of the two cell spacings means that borders overlap, which CSS shows as
    // collapsed borders. Spacings of -4 and 2 average -1 and collapse; -2 and 6 average 2 and do
    // not.
    bool collapse = fw::Round64((std::int64_t(table.CellVSpacing()) + table.CellHSpacing()) / 2.0) < 0;
    // The border and padding declarations shared by cells without colours of their own. Write
    // fills this in before the first cell, and only when CSS is written.
    TQXAnsiString defaultCellBorders;

    // Each call writes one whole line: the current indent, the text and a line break. The indent
    // is read anew each time, so changes made by IncIndent and DecIndent apply from the next line.
    void Line(fw::ByteView s)
    {
        stream.WriteBytes(data.Indent);
        stream.WriteBytes(s);
        stream.WriteBytes("\r\n");
    }

    fw::TAlphaColor Color(TQXTableColorProperty prop) const { return table.GetColor(prop); }

    /// Where the background picture went, with forward slashes; empty when there is none to show. The host's
    /// events may change or free the background, so its holder is looked up (`holderOf`) after the first and
    /// its picture handed to the second as a copy of our own.
    template <class HolderOf>
    TQXUnicodeString PictureLocation(TQXBackgroundProperties* bg, HolderOf holderOf, fw::TAlphaColor color,
        TCustomQXData& owner, int ownerItemNo, const TQXUnicodeString& fileName)
    {
        // An invisible background ends here, before the host's event is raised and before a file
        // could be saved.
        if (!bg || !bg->IsVisible())
            return {};
        // A transparent owner takes the colour that surrounds the table in the file being written.
        if (color == 0)
            color = data.CurrentFileColor;
        TQXUnicodeString location;
        // The host can supply a location itself and clear this flag, and then nothing is saved
        // here. If it leaves the flag set, the default steps below overwrite whatever location it
        // gave.
        bool doDefault = true;
        if (TQXDataRootEvents* events = doc.GetRootEvents())
            events->HTMLSaveImage(&owner, ownerItemNo, data.Path, color, location, doDefault);
        if (doDefault) {
            // With this option the picture's existing file is linked by a path relative to the
            // output, and no new file is written.
            if (!fileName.empty() && data.ImageOptions.Has(qxhtmlsioUseItemImageFileNames))
                location = QXExtractRelativePathW(data.Path, fileName);
            else {
                // The host is asked even for a picture that cannot be brought back (a kind without a picture
                // class); without a host, an empty background picture gives no file and no location.
                fw::Owned<TQXGraphicFM> picture;
                if (TQXGraphicHolder* holder = holderOf()) {
                    bool wasActive = false;
                    const TQXGraphicFM* graphic = holder->GetGraphicTemporary(wasActive);
                    // The guard gives the temporary picture back at the end of this inner block,
                    // after the copy is made and before the host is called. The flag is captured
                    // by reference, so it passes on what GetGraphicTemporary reported.
                    fw::ScopeGuard giveBack([&] { holder->FinalizeGetGraphicTemporary(wasActive); });
                    if (graphic)
                        picture = QXGraphicHandler().Clone(graphic);
                }
                // The copy may be null here, when there is no holder or no picture in it. The
                // saving number is part of the shared saving data, so tables, cells and their
                // contents draw on the same one.
                location = doc.DoSavePicture(qxsfHTML, &owner, ownerItemNo, data.ImagesPrefix, data.Path,
                    data.ImgSaveNo, data.ImageOptions.Has(qxhtmlsioOverrideImages),
                    data.ImageOptions.Has(qxhtmlsioInlineImages), color, picture.get(), true);
            }
        }
        return location.empty() ? location : QXGetHTMLPath(location);
    }

    /// The location as an attribute value, and as a CSS string inside an attribute value.
    TQXAnsiString AsAttribute(const TQXUnicodeString& location) const
    {
        // The path is first prepared as an attribute value and then converted to the output
        // encoding.
        return StringToHTMLStringW(QX_MakeHTMLValueStr(location), data.Encoding, style);
    }
    TQXAnsiString AsCSSString(const TQXUnicodeString& location) const
    {
        // The CSS escaping has to come first, since the browser undoes the layers in reverse: it
        // reads the attribute before it parses the CSS string inside.
        return StringToHTMLStringW(QX_MakeHTMLValueStr(QX_EscapeCSSStringText(location)), data.Encoding, style);
    }

    // This can raise the host's event and save a file, so it should run once per table. OpeningTag
    // calls it for the simplified writer and TableDeclarations for the other.
    TQXUnicodeString TablePicture()
    {
        return PictureLocation(
            table.BackgroundProperties(), [this] { return table.GetBackgroundImageGraphicHolder(); }, Color(qxtcColor),
            doc, itemNo, table.BackgroundImageFileName());
    }

    TQXUnicodeString CellPicture(TQXTableCellData& cell, int row, int col)
    {
        // A copy, since the host's picture event may clear the cell's strings and free what the getter refers to.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const TQXUnicodeString fileName = cell.BackgroundImageFileName();
        // The cell itself is the owner passed to the host, with item number -1 because the picture
        // belongs to the cell as a whole and not to an item in it.
        return PictureLocation(
            cell.FBackgroundProperties.get(), [&cell] { return cell.GetBackgroundImageGraphicHolder(); },
            table.GetCellColor(row, col, true, true), cell, -1, fileName);
    }

    TQXAnsiString TableDeclarations();
    TQXAnsiString CellBorderDeclarations(fw::TAlphaColor cellDark, fw::TAlphaColor cellLight) const;
    TQXAnsiString CellBackgroundDeclarations(TQXTableCellData& cell, int row, int col);
    TQXAnsiString CellDeclarations(TQXTableCellData& cell, int row, int col);
    TQXAnsiString OpeningTag();
    TQXAnsiString CellAttributes(TQXTableCellData& cell, int row, int col);
    void WriteCell(TQXTableCellData& cell, int row, int col);
    void Write();
};

// Builds the content of the table's "style" attribute. The order matters where one declaration
// refines another, as with the hidden sides, which follow the border style and width.
TQXAnsiString TableHTMLWriter::TableDeclarations()
{
    TQXAnsiString result;
    const std::int64_t borderWidth = table.BorderWidth();
    if (borderWidth <= 0)
        QX_AddStrA(result, "border-width: 0px;");
    else {
        QX_AddStrA(
            result, BorderStyleCSS(table.BorderStyle(), Color(qxtcBorderColor), Color(qxtcBorderLightColor), false));
        std::int64_t h = borderWidth, v = borderWidth;
        if (collapse) {
            // Collapsed borders leave no gap between table and cells, so one border stands for the
            // table's border, the cell's and the space between. A negative space narrows it: 1 - 2
            // + 3 gives 2, and a sum below zero ends at 0.
            h = std::max<std::int64_t>(std::int64_t(table.CellBorderWidth()) + table.BorderHSpacing() + borderWidth, 0);
            v = std::max<std::int64_t>(std::int64_t(table.CellBorderWidth()) + table.BorderVSpacing() + borderWidth, 0);
        }
        QX_AddStrA(result, PairCSS("border-width", v, h, style));
    }
    if (TQXBackgroundProperties* bg = table.BackgroundProperties())
        for (const TQXAnsiString& d :
            {QX_GetBackgroundPositionX(*bg, style, false, false), QX_GetBackgroundPositionY(*bg, style, false, false),
                QX_GetBackgroundRepeat(*bg, false, false), QX_GetBackgroundSize(*bg, style, false, false)})
            QX_AddStrA(result, d);
    // The simplified writer has put the picture and the colour into attributes of the tag;
    // repeating them here would save the picture twice.
    if (!simplified) {
        TQXUnicodeString location = TablePicture();
        if (!location.empty())
            QX_AddStrA(result, "background-image: url('" + AsCSSString(location) + "');");
        if (Color(qxtcColor) != 0)
            QX_AddStrA(
                result, fw::Format("background-color: %s;", QX_GetCSSRGBAColorStr(Color(qxtcColor), table.Opacity())));
    }
    if (collapse)
        QX_AddStrA(result, "border-collapse: collapse;");
    else {
        // Negative spacing is invalid in CSS. One of the two can still be negative here, because
        // only their average was tested for collapsing.
        const std::int64_t h = std::max<std::int64_t>(table.CellHSpacing(), 0);
        const std::int64_t v = std::max<std::int64_t>(table.CellVSpacing(), 0);
        QX_AddStrA(result, PairCSS("border-spacing", h, v, style));
        // CSS applies "border-spacing" around the outer cells as well, so padding has to add only
        // what the table's border spacing exceeds it by. With a cell spacing of 2 and a border
        // spacing of 5, the padding is 3.
        if (h < table.BorderHSpacing() || v < table.BorderVSpacing()) {
            const std::int64_t ph
                = std::max<std::int64_t>(std::int64_t(table.BorderHSpacing()) - table.CellHSpacing(), 0);
            const std::int64_t pv
                = std::max<std::int64_t>(std::int64_t(table.BorderVSpacing()) - table.CellVSpacing(), 0);
            if (ph + pv > 0)
                QX_AddStrA(result, PairCSS("padding", pv, ph, style));
        }
    }
    if (borderWidth > 0)
        QX_AddStrA(result, HiddenSidesCSS(table.VisibleBorders()));
    // The table is aligned by the paragraph style of its item, as text would be. The range test
    // covers an item without a valid paragraph number; other alignments need no margin.
    if (table.ParaNo >= 0 && table.ParaNo < style.ParaStyles()->Count()) {
        TQXAlignment align = style.ParaStyles()->Items(table.ParaNo)->Alignment;
        // An automatic left margin takes up the free width and pushes the table to the right.
        // Automatic margins on both sides centre it.
        if (align == qxaRight)
            QX_AddStrA(result, "margin: 0px 0px 0px auto;");
        else if (align == qxaCenter)
            QX_AddStrA(result, "margin: 0px auto;");
    }
    return result;
}

// Zero for either colour means the table's colour, decided for each separately: a cell with only a
// light colour keeps the table's dark one. Write calls this with two zeros to get the shared
// default.
TQXAnsiString TableHTMLWriter::CellBorderDeclarations(fw::TAlphaColor cellDark, fw::TAlphaColor cellLight) const
{
    TQXAnsiString result;
    if (table.CellBorderWidth() > 0) {
        const fw::TAlphaColor dark = cellDark != 0 ? cellDark : Color(qxtcCellBorderColor);
        const fw::TAlphaColor light = cellLight != 0 ? cellLight : Color(qxtcCellBorderLightColor);
        QX_AddStrA(result, fw::Format("border-width : %s;", style.GetCSSSize(table.CellBorderWidth())));
        QX_AddStrA(result, BorderStyleCSS(table.CellBorderStyle(), dark, light, true));
    }
    // Equal paddings use the short form with one value. Otherwise the vertical value comes first,
    // as CSS expects.
    if (table.CellVPadding() == table.CellHPadding())
        QX_AddStrA(result, fw::Format("padding: %s;", style.GetCSSSize(table.GetCellPadding())));
    else
        QX_AddStrA(result,
            fw::Format(
                "padding: %s %s;", style.GetCSSSize(table.CellVPadding()), style.GetCSSSize(table.CellHPadding())));
    return result;
}

// Builds parallel CSS lists for up to two layers: the one GetSecondCellBackgroundImage supplies,
// then the cell's own picture. CSS matches the lists by position, so an entry added to one list
// needs its partner in the others.
TQXAnsiString TableHTMLWriter::CellBackgroundDeclarations(TQXTableCellData& cell, int row, int col)
{
    TQXAnsiString image, posX, posY;
    table.GetSecondCellBackgroundImage(row, col, data, image, posX, posY);
    const bool firstLayer = !image.empty();
    // The supplied layer comes without repeat and size, so these lists start with fixed values for
    // it. Otherwise the cell's values would land in the first place and apply to the wrong
    // picture.
    TQXAnsiString repeat = firstLayer ? "no-repeat" : "";
    TQXAnsiString size = firstLayer ? "auto" : "";
    TQXBackgroundProperties* bg = cell.FBackgroundProperties.get();
    if (bg && bg->IsVisible()) {
        // For the simplified writer CellAttributes saves the cell's picture and names it in an
        // attribute, so only position, repeat and size are added here.
        if (!simplified) {
            TQXUnicodeString location = CellPicture(cell, row, col);
            if (!location.empty())
                QX_AddStrExA(image, "url('" + AsCSSString(location) + "')", ", ");
        }
        QX_AddStrExA(posX, QX_GetBackgroundPositionX(*bg, style, true, firstLayer), ", ");
        QX_AddStrExA(posY, QX_GetBackgroundPositionY(*bg, style, true, firstLayer), ", ");
        QX_AddStrExA(repeat, QX_GetBackgroundRepeat(*bg, true, firstLayer), ", ");
        TQXAnsiString cellSize = QX_GetBackgroundSize(*bg, style, true, firstLayer);
        // An empty size means the CSS default. Dropping the whole list is enough, because the
        // first layer's "auto" is that default too.
        if (cellSize.empty())
            size.clear();
        else
            QX_AddStrExA(size, cellSize, ", ");
    }
    TQXAnsiString result;
    const std::pair<const char*, const TQXAnsiString*> lists[]
        = {{"background-image", &image}, {"background-position-x", &posX}, {"background-position-y", &posY},
            {"background-repeat", &repeat}, {"background-size", &size}};
    // Empty lists are left out, so a cell without any background adds nothing to its "style".
    for (const auto& [name, list] : lists)
        if (!list->empty())
            QX_AddStrA(result, TQXAnsiString(name) + ": " + *list + ";");
    return result;
}

TQXAnsiString TableHTMLWriter::CellDeclarations(TQXTableCellData& cell, int row, int col)
{
    // One colour of its own is enough for a cell to need its own border text; the others reuse the
    // string prepared by Write.
    TQXAnsiString result = cell.FBorderColor != 0 || cell.FBorderLightColor != 0
        ? CellBorderDeclarations(cell.FBorderColor, cell.FBorderLightColor)
        : defaultCellBorders;
    QX_AddStrA(result, CellBackgroundDeclarations(cell, row, col));
    // Without a cell border there is no side to hide. The declarations follow the border's, which
    // they override.
    if (table.CellBorderWidth() > 0)
        QX_AddStrA(result, HiddenSidesCSS(cell.FVisibleBorders.get()));
    if (!simplified) {
        const fw::TAlphaColor c = table.GetCellColor(row, col, false, false);
        // A cell in the table's colour lets the table's background show and needs no declaration,
        // unless its opacity differs from the full 100000.
        if (c != 0 && (c != Color(qxtcColor) || cell.FOpacity != 100000))
            QX_AddStrA(result, fw::Format("background-color: %s;", QX_GetCSSRGBAColorStr(c, cell.FOpacity)));
    }
    const TQXAnsiString valign = VAlignWord(cell.FVAlign);
    if (!valign.empty())
        QX_AddStrA(result, "vertical-align: " + valign + ";");
    if (!simplified) {
        // A negative best width becomes a percentage, and 0 gives an empty text and no
        // declaration.
        const TQXAnsiString width = LengthText(cell.FBestWidth, style, true);
        if (!width.empty())
            QX_AddStrA(result, "width: " + width + ";");
        // The stored height is increased by the padding above and below: 20 with a vertical
        // padding of 3 gives 26. The minimum of 1 matters for negative padding, since LengthText
        // would turn a sum below zero into a percentage and drop a sum of 0.
        if (cell.FBestHeight > 0)
            QX_AddStrA(result,
                "height: "
                    + LengthText(std::max<std::int64_t>(
                                     1, std::int64_t(cell.FBestHeight) + 2 * std::int64_t(table.CellVPadding())),
                        style, true)
                    + ";");
    }
    return result;
}

TQXAnsiString TableHTMLWriter::OpeningTag()
{
    // The width is written as an attribute in each mode, in HTML pixels or as a percentage.
    // TableDeclarations therefore has no width.
    TQXAnsiString width = TQXHTMLSavingData::AddAttribute("width", LengthText(table.BestWidth(), style, false), "");
    TQXAnsiString borders, spacing, colors, styleAttr;
    if (!css) {
        if (table.CellBorderWidth() != 0) {
            // In HTML the table's "border" attribute also switches the cell borders on. A table
            // without an outer border but with cell borders therefore gets 1, or its cells would
            // be drawn without lines.
            TQXPixelLength n = style.GetAsHTMLPixels(table.BorderWidth());
            if (n == 0 && table.CellBorderWidth() > 0)
                n = 1;
            if (n != 0) {
                borders = TQXHTMLSavingData::AddIntAttribute("border", n, -1);
                if (table.BorderWidth() > 0 && IsColoredStyle(table.BorderStyle()))
                    borders += TQXHTMLSavingData::AddColorAttribute("bordercolor", Color(qxtcBorderColor));
            }
        }
        // HTML has one value for both directions, so the average is written: 2 and 4 give 3.
        const std::int64_t averageSpacing
            = fw::Round64((std::int64_t(table.CellVSpacing()) + table.CellHSpacing()) / 2.0);
        spacing = TQXHTMLSavingData::AddAttribute("cellpadding", Pixels(table.GetCellPadding(), style), "")
            + TQXHTMLSavingData::AddAttribute("cellspacing", Pixels(averageSpacing, style), "");
    }
    // This comes before the CSS part, and in the mode that uses both, it is here that the table's
    // picture is saved.
    if (simplified) {
        colors = TQXHTMLSavingData::AddColorAttributeDef("bgcolor", Color(qxtcColor), 0);
        TQXUnicodeString location = TablePicture();
        if (!location.empty())
            colors += " background=\"" + AsAttribute(location) + "\"";
    }
    if (css) {
        TQXAnsiString declarations = TableDeclarations();
        if (!declarations.empty())
            styleAttr = " style=\"" + declarations + "\"";
    }
    return "<table" + width + borders + spacing + colors + styleAttr + ">";
}

// Collects the attributes of one "td", with "style" last. It may save the cell's background
// picture, so it should be called once per cell.
TQXAnsiString TableHTMLWriter::CellAttributes(TQXTableCellData& cell, int row, int col)
{
    TQXAnsiString result = TQXHTMLSavingData::AddIntAttribute("colspan", cell.FColSpan, 1)
        + TQXHTMLSavingData::AddIntAttribute("rowspan", cell.FRowSpan, 1);
    if (simplified) {
        // The simplified writer gives sizes as attributes; CellDeclarations leaves them out in
        // that case, even if it writes CSS.
        result += TQXHTMLSavingData::AddAttribute("width", LengthText(cell.FBestWidth, style, false), "");
        // The same sum and minimum as in CellDeclarations, here in HTML pixels.
        if (cell.FBestHeight > 0)
            result += TQXHTMLSavingData::AddAttribute("height",
                LengthText(
                    std::max<std::int64_t>(1, std::int64_t(cell.FBestHeight) + 2 * std::int64_t(table.CellVPadding())),
                    style, false),
                "");
    }
    if (!css) {
        if (table.CellBorderWidth() != 0 && IsColoredStyle(table.CellBorderStyle())) {
            const fw::TAlphaColor colour = cell.FBorderColor != 0 ? cell.FBorderColor : Color(qxtcCellBorderColor);
            // The colour a cell would share with the table's own "bordercolor". It is 0 when the
            // table has no coloured border of its own, so a cell's nonzero colour is then written
            // out.
            const fw::TAlphaColor reference = table.BorderWidth() > 0 && IsColoredStyle(table.BorderStyle())
                ? Color(qxtcBorderColor)
                : fw::TAlphaColor(0);
            if (colour != reference)
                result += TQXHTMLSavingData::AddColorAttribute("bordercolor", colour);
        }
        result += TQXHTMLSavingData::AddAttribute("valign", VAlignWord(cell.FVAlign), "");
    }
    if (simplified) {
        // The table's colour is passed as the default to compare with, as the cell lies on the
        // table's background.
        result += TQXHTMLSavingData::AddColorAttributeDef(
            "bgcolor", table.GetCellColor(row, col, false, false), Color(qxtcColor));
        TQXBackgroundProperties* bg = cell.FBackgroundProperties.get();
        if (bg && bg->IsVisible()) {
            TQXUnicodeString location = CellPicture(cell, row, col);
            if (!location.empty())
                result += " background=\"" + AsAttribute(location) + "\"";
        }
    }
    if (css) {
        TQXAnsiString declarations = CellDeclarations(cell, row, col);
        if (!declarations.empty())
            result += " style=\"" + declarations + "\"";
    }
    return result;
}

// Writes one cell with its contents between the tags. The attributes are built first, so a
// background picture is handled before the pictures inside the cell.
void TableHTMLWriter::WriteCell(TQXTableCellData& cell, int row, int col)
{
    Line("<td" + CellAttributes(cell, row, col) + ">");
    data.IncIndent();
    if (cell.HasData(true)) {
        // This colour becomes the background for the cell's document, which needs it for its own
        // pictures and nested tables when they are transparent.
        const fw::TAlphaColor color = table.GetCellColor(row, col, true, true);
        // The cell must use the same kind of writer as the outer document, because markup of the
        // two kinds relies on different style definitions.
        const bool ok = simplified ? cell.SaveHTMLToStream(stream, color, nullptr, data, qxhtmlspMiddle)
                                   : cell.SaveHTMLToStreamEx(stream, color, nullptr, data, qxhtmlspMiddle);
        // A failed cell ends the whole table by an exception, and the guard in Write closes the
        // sub-document on the way out.
        if (!ok)
            throw fw::Exception(u"A table cell could not be written");
    } else
        Line("<br" + data.GetEndingSlash() + ">");
    data.DecIndent();
    Line("</td>");
}

void TableHTMLWriter::Write()
{
    // The opening tag, and any table picture saved for it, comes before the sub-document state
    // begins and so still belongs to the outer document.
    Line(OpeningTag());
    if (css)
        defaultCellBorders = CellBorderDeclarations(0, 0);
    data.BeginSavingSubDoc(true);
    // The state must be closed even if a cell throws, or the saving data would stay in
    // sub-document mode for whatever is written next.
    fw::ScopeGuard endSubDoc([&] { data.EndSavingSubDoc(true); });
    const TQXTableRows& rows = *table.Rows();
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const TQXTableRow& row = *rows[r];
        const TQXAnsiString valign = VAlignWord(row.FVAlign);
        TQXAnsiString rowAttr;
        // The row's alignment applies to cells that name none; a cell's own alignment overrides
        // it.
        if (!valign.empty())
            rowAttr = css ? " style=\"vertical-align: " + valign + ";\""
                          : TQXHTMLSavingData::AddAttribute("valign", valign, "");
        Line("<tr" + rowAttr + ">");
        data.IncIndent();
        // A null entry is a place without a cell of its own, as under a span, and gets no "td".
        // The column number still counts it, so later cells keep their true position.
        for (int c = 0; c < row.Count(); ++c)
            if (TQXTableCellData* cell = row[c])
                WriteCell(*cell, r, c);
        data.DecIndent();
        Line("</tr>");
    }
    // The guard is dismissed before the explicit call, so the state is closed exactly once, even
    // if that call throws.
    endSubDoc.Dismiss();
    data.EndSavingSubDoc(true);
    Line("</table>");
}

} // namespace

void TQXTableItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    // Without a document or its style no length or colour could be converted, so nothing is
    // written, not even an empty table.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TableHTMLWriter{*this, stream, *qxData, itemNo, savingData, *style}.Write();
}

// This implementation supplies no extra layer. The strings are cleared because the caller takes a
// nonempty image as a first layer, placed above the cell's own picture.
void TQXTableItemInfo::GetSecondCellBackgroundImage(int /*row*/, int /*col*/, TQXHTMLSavingData& /*savingData*/,
    TQXAnsiString& image, TQXAnsiString& hPos, TQXAnsiString& vPos)
{
    image.clear();
    hPos.clear();
    vPos.clear();
}

} // namespace folian
