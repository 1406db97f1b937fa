// Fonts, colours and style-sheet numbers of one RTF file.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/drawing/fwFont.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

namespace folian {

// Lower-cased name, a null character, then the charset as one character: "Arial" with charset 2
// gives "arial", 0, 2. The same font in two charsets therefore has two entries.
TQXUnicodeString TQXRTFFontTable::Key(fw::UnicodeView fontName, TQXFontCharset charset)
{
    TQXUnicodeString key = QXLowerCaseW(fontName);
    key.push_back(u'\0');
    key.push_back(static_cast<char16_t>(charset));
    return key;
}

int TQXRTFFontTable::Find(fw::UnicodeView fontName, TQXFontCharset charset) const
{
    auto it = FIndex.find(Key(fontName, charset));
    return it == FIndex.end() ? -1 : it->second;
}

int TQXRTFFontTable::AddUnique(fw::UnicodeView fontName, TQXFontCharset charset)
{
    // Count() is read before the item is appended, so it is the index the new item will get.
    // Adding "Arial" and then "ARIAL" with one charset answers the same number twice and keeps the
    // first spelling.
    auto [it, added] = FIndex.try_emplace(Key(fontName, charset), Count());
    if (added)
        FItems.push_back({TQXUnicodeString(fontName), charset});
    return it->second;
}

void TQXRTFFontTable::Clear()
{
    // List and index go together: a key left behind would answer the number of an entry that no
    // longer exists.
    FItems.clear();
    FIndex.clear();
}

void TQXRTFTables::ClearColors()
{
    FColorList.Clear();
    FColorIndex.clear();
}

void TQXRTFTables::AddColor(fw::TAlphaColor color)
{
    if (color == 0)
        return;
    // The number is taken before the colour is appended. When the list holds just its empty first
    // entry, the first real colour gets 1.
    if (FColorIndex.try_emplace(color, FColorList.Count()).second)
        FColorList.AddColor(color);
}

int TQXRTFTables::GetColorIndex(fw::TAlphaColor color) const
{
    if (color == 0)
        return -1;
    auto it = FColorIndex.find(color);
    return it == FColorIndex.end() ? -1 : it->second;
}

int TQXRTFTables::AddFontFromStyle(const TCustomQXFontInfo& textStyle)
{
    return FFontTable.AddUnique(textStyle.FontName, textStyle.Charset);
}

int TQXRTFTables::GetFontStyleIndex(const TCustomQXFontInfo& textStyle) const
{
    return FFontTable.Find(textStyle.FontName, textStyle.Charset);
}

int TQXRTFTables::AddFontFromStyleEx(
    const TCustomQXFontInfo& textStyle, TQXFontInfoProperties validProperties, bool root)
{
    // Each default holds until its own property is defined: a template that defines only charset 2
    // adds Arial with charset 2, even when `root` is false.
    TQXUnicodeString name = u"Arial";
    TQXFontCharset charset = 1;
    if (validProperties.Has(qxfiFontName)) {
        name = textStyle.FontName;
        root = true;
    }
    if (validProperties.Has(qxfiCharset)) {
        charset = textStyle.Charset;
        root = true;
    }
    return root ? FFontTable.AddUnique(name, charset) : -1;
}

namespace {

// AddFont and GetFontIndex must both derive the charset here; if they differed, a font that was
// added would not be found again.
TQXFontCharset PlatformFontCharset(const fw::TFont& font)
{
    return QX_IsKnownSymbolFont(font.Family()) ? 2 : 1;
}

} // namespace

int TQXRTFTables::AddFont(const fw::TFont& font)
{
    return FFontTable.AddUnique(font.Family(), PlatformFontCharset(font));
}

int TQXRTFTables::GetFontIndex(const fw::TFont& font) const
{
    return FFontTable.Find(font.Family(), PlatformFontCharset(font));
}

int TQXRTFTables::AddMarkerFont(const TQXFont& font)
{
    return FFontTable.AddUnique(font.Name, font.Charset);
}

int TQXRTFTables::GetMarkerFontIndex(const TQXFont& font) const
{
    return FFontTable.Find(font.Name, font.Charset);
}

int TQXRTFTables::GetStyleSheetIndex(int styleTemplateNo, bool charStyle) const
{
    int p = FStyleSheetMap.IndexOf(styleTemplateNo);
    if (p < 0)
        return -1;
    // A template with a linked character entry stands in the map twice in a row, paragraph entry
    // first. In the map 5, 7, 7, 9 template 7 is number 1, or 2 with `charStyle`; template 9 is 3
    // either way, having no second entry.
    if (charStyle && p + 1 < FStyleSheetMap.Count() && FStyleSheetMap[p + 1] == styleTemplateNo)
        return p + 1;
    return p;
}

} // namespace folian
