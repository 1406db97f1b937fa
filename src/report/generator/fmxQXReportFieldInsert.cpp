// Field values put into text items: single lines, coloured lines, several lines, pictures and documents.

#include "report/generator/fmxQXReportFieldInsert.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXInsertItems.h"
#include "formats/text/fmxQXGetTextW.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/visuals/fmxQXReportValueFormat.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tabulon {

using namespace folian;

namespace {

constexpr char16_t Tab = u'\t';

// The reference leads into the document's own style sheet: a write through it would restyle every
// text that uses the style.
TFontInfo& TextStyle(TCustomQXData* qxData, int styleNo)
{
    return *qxData->GetQXStyle()->TextStyles()->Items(styleNo);
}

// Offsets in text count from 1, so offset 1 is before the first character. With "abcd", offset 3
// and "XY" the text goes in at index 2, giving "abXYcd", and the offset becomes 5, right after the
// insertion. The clamp keeps an offset outside the text from throwing.
void InsertIntoItemText(TCustomQXData* qxData, int itemNo, int& offs, fw::UnicodeView text)
{
    TQXUnicodeString s = qxData->GetItemTextW(itemNo);
    const auto at = std::min(std::size_t(std::max(offs - 1, 0)), s.size());
    s.insert(at, text);
    qxData->SetItemTextW(itemNo, s);
    offs += int(text.size());
}

// The text item is opened at the offset, the new item goes into the gap, and the closing step
// finishes the job with the same state. The three calls belong together in this order. On return
// the position is after the last character of the new item: for "abc" the offset is 4.
void InsertNewTextItem(TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text, int styleNo)
{
    TQXInsertInTextItemState state;
    QXBeforeInsertInTextItem(qxData, itemNo, offs, state, true);
    QXInsertStringW(qxData, state.ItemNo, TQXUnicodeString(text), styleNo, state.ParaNo, state.Tag);
    QXAfterInsertInTextItem(qxData, state);
    itemNo = state.ItemNo;
    offs = int(text.size()) + 1;
}

/// The styles with other colours that recent fields asked for. A remembered answer is used only while the
/// style sheet still holds such a style at that index; otherwise the sheet is searched again, so an entry
/// outlived by its sheet or its styles costs one search and never gives a wrong style.
class ColoredStyleMemo {
public:
    int Find(const TFontInfos& styles, int baseStyle, fw::TAlphaColor color, fw::TAlphaColor backColor)
    {
        const Key key{&styles, baseStyle, color, backColor};
        // The key holds the sheet's address, and a later sheet may be created at the same address.
        // A hit therefore counts only after `Matches` has looked at the actual styles.
        if (auto it = FEntries.find(key); it != FEntries.end() && Matches(styles, baseStyle, it->second, key))
            return it->second;
        // A negative result means that the sheet has no such style. It is not remembered, because
        // the caller then adds one and records it.
        const int found = styles.FindStyleWithColor(baseStyle, color, backColor);
        Remember(key, found);
        return found;
    }

    // For a style the caller has just added, so that the next field with these colours needs no
    // search.
    void Remember(const TFontInfos& styles, int baseStyle, fw::TAlphaColor color, fw::TAlphaColor backColor, int index)
    {
        Remember(Key{&styles, baseStyle, color, backColor}, index);
    }

private:
    // `Styles` serves as an identity only and is never dereferenced through the key, so a key may
    // outlive its sheet.
    struct Key {
        const TFontInfos* Styles = nullptr;
        int BaseStyle = 0;
        fw::TAlphaColor Color = 0;
        fw::TAlphaColor BackColor = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // Each step multiplies and then mixes in the next member; the last shift brings high bits
        // down to where buckets are chosen. A collision costs time only, because equality compares
        // the four members.
        std::size_t operator()(const Key& k) const
        {
            std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(k.Styles));
            h = h * 1000003u ^ std::uint64_t(std::uint32_t(k.BaseStyle));
            h = h * 1000003u ^ k.Color;
            h = h * 1000003u ^ k.BackColor;
            return std::size_t(h ^ (h >> 29));
        }
    };

    static bool Matches(const TFontInfos& styles, int baseStyle, int index, const Key& key)
    {
        // Both indexes are checked first, as the sheet may have fewer styles now than when the
        // entry was made.
        if (index < 0 || index >= styles.Count() || baseStyle < 0 || baseStyle >= styles.Count())
            return false;
        const TFontInfo& s = *styles.Items(index);
        if (s.Color != key.Color || s.BackColor != key.BackColor)
            return false;
        // Apart from the two colours, the style must still equal the base style, since either may
        // have been edited since. When the index is the base style itself there is nothing to
        // compare.
        return index == baseStyle || styles.Items(baseStyle)->IsEqual(s, {qxfiColor, qxfiBackColor});
    }

    void Remember(const Key& key, int index)
    {
        if (index < 0)
            return;
        // Bounds the memory of a thread that makes many reports. Dropping everything at the limit
        // is cheap to recover from: each entry comes back after one search.
        constexpr std::size_t MaxEntries = 1024;
        if (FEntries.size() >= MaxEntries)
            FEntries.clear();
        FEntries[key] = index;
    }

    std::unordered_map<Key, int, KeyHash> FEntries;
};

// The memo lives as long as its thread and thus longer than the documents it has served, which is
// why `Find` checks its entries against the sheet.
ColoredStyleMemo& StyleMemo()
{
    // Reports may be generated on several threads at once, each on documents of its own.
    thread_local ColoredStyleMemo memo;
    return memo;
}

// --- Several lines

/// Lines as a string list splits a text: at CR LF, LF or CR, without an empty line after a final break.
std::vector<TQXUnicodeString> SplitLines(fw::UnicodeView text)
{
    // "a\r\n\nb" gives "a", an empty line and "b"; "a\n" gives only "a"; an empty text gives no
    // lines.
    std::vector<TQXUnicodeString> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is skipped as one break; taken singly it would add an empty line.
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void ReplaceTabs(std::vector<TQXUnicodeString>& lines, int spacesInTab)
{
    // Without a positive count the tabs stay, and `LineInserter` later turns them into tab items.
    if (spacesInTab <= 0)
        return;
    // Each tab becomes the same number of spaces, whatever its column: with 4, both "a\tb" and
    // "abc\td" get four.
    const TQXUnicodeString spaces(std::size_t(spacesInTab), u' ');
    for (TQXUnicodeString& line : lines) {
        if (line.find(Tab) == TQXUnicodeString::npos)
            continue;
        TQXUnicodeString out;
        // Room for about four tabs; a line with more simply makes the string grow.
        out.reserve(line.size() + std::size_t(spacesInTab) * 4);
        for (char16_t c : line)
            if (c == Tab)
                out += spaces;
            else
                out += c;
        line = std::move(out);
    }
}

/// Appends the items of the lines after the first one, in the text and paragraph style of the item that
/// held the field.
struct LineInserter {
    // Not owned; the inserter is a short-lived helper on the caller's document.
    TCustomQXData* QXData = nullptr;
    int StyleNo = 0;
    int ParaNo = 0;
    int Position = 0; ///< Where the next item goes.

    // The item is handed over to the document, so the line flag is set on the item fetched back by
    // its index. `Position` then moves on, which keeps successive items in reading order.
    void InsertItem(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString text, bool startsPara)
    {
        item->ParaNo = ParaNo;
        QXInsertItem(QXData, Position, text, std::move(item));
        QXData->GetItem(Position)->SetSameAsPrev(!startsPara);
        ++Position;
    }

    void InsertText(fw::UnicodeView text, bool startsPara)
    {
        auto item = QXItemFactory().TextItemClass.Create(QXData);
        item->StyleNo = StyleNo;
        InsertItem(std::move(item), TQXUnicodeString(text), startsPara);
    }

    // Cuts the line at its tabs into text items and tab items. Only the first item made may start
    // the paragraph: "a\tb" as a new paragraph gives "a" starting it, then a tab and "b" on the
    // same line.
    void InsertString(fw::UnicodeView line, bool newPara)
    {
        bool startsPara = newPara;
        bool hadTab = false;
        for (auto tab = line.find(Tab); tab != fw::UnicodeView::npos; tab = line.find(Tab)) {
            hadTab = true;
            // A tab at the start, or right after another tab, puts no empty text item before
            // itself.
            if (tab > 0) {
                InsertText(line.substr(0, tab), startsPara);
                startsPara = false;
            }
            auto tabItem = QXItemFactory().TabItemClass.Create(QXData);
            // A tab item is not text, so the text style is attached to it separately.
            tabItem->SetAssociatedTextStyleNo(StyleNo);
            InsertItem(std::move(tabItem), {}, startsPara);
            startsPara = false;
            line = line.substr(tab + 1);
        }
        // An empty line still needs an empty text item, or its paragraph would vanish. After a tab
        // that is not necessary, as the tab item already holds the paragraph.
        if (!line.empty() || (!hadTab && newPara))
            InsertText(line, startsPara);
    }
};

// --- Pictures

fw::Owned<TQXGraphicFM> LoadGraphicFromStream(fw::TStream& stream, TQXReportFieldType fieldType)
{
    // Field types that name one picture format. For other types the graphic handler is given just
    // the stream and no format.
    struct TypeMap {
        TQXReportFieldType Field;
        TQXGraphicType Graphic;
    };
    static constexpr TypeMap types[] = {{qxrftBitmap, qxgtBitmap}, {qxrftGif, qxgtGIF}, {qxrftPng, qxgtPNG},
        {qxrftJpeg, qxgtJPEG}, {qxrftTiff, qxgtTIFF}, {qxrftIcon, qxgtIcon}, {qxrftMetafile, qxgtMetafile}};
    const TQXGraphicHandler& handler = QXGraphicHandler();
    const auto* typed = std::ranges::find(types, fieldType, &TypeMap::Field);
    if (typed == std::end(types))
        return handler.LoadFromStream(stream);
    fw::Owned<TQXGraphicFM> graphic;
    // Damaged data may throw while loading. The error ends here as a null picture, which
    // `InsertGraphic` reports before it has touched the document.
    try {
        graphic = handler.CreateGraphicByType(typed->Graphic);
        if (graphic)
            graphic->LoadFromStream(stream, false);
    } catch (const std::exception&) {
        graphic.reset();
    }
    return graphic;
}

struct PixelSize {
    int Width = 0;
    int Height = 0;
};

/// The image size in pixels that the picture format asks for; the natural size when it asks for none.
PixelSize PictureSize(int w, int h, const TQXReportRectItemProperties& props)
{
    // The product is formed in 64 bits, as two large sizes could overflow an int; the division
    // truncates. The divisor is the natural width or height, so the caller must pass positive
    // sizes.
    const auto scaled = [](int a, int b, int c) { return int(std::int64_t(a) * b / c); };
    // With both sizes given the proportions are not kept.
    if (props.Width > 0 && props.Height > 0)
        return {props.Width, props.Height};
    // The height follows the proportions and is then limited, with the width left as asked. The
    // minimum is applied last and so wins over a smaller maximum. A 200 x 100 picture with width
    // 100 gets height 50, or 60 when the minimum height is 60.
    if (props.Width > 0) {
        int height = scaled(h, props.Width, w);
        if (props.MaxHeight > 0 && height > props.MaxHeight)
            height = props.MaxHeight;
        if (height < props.MinHeight)
            height = props.MinHeight;
        return {props.Width, height};
    }
    // The same with the roles exchanged: the height is fixed and the width follows.
    if (props.Height > 0) {
        int width = scaled(w, props.Height, h);
        if (props.MaxWidth > 0 && width > props.MaxWidth)
            width = props.MaxWidth;
        if (width < props.MinWidth)
            width = props.MinWidth;
        return {width, props.Height};
    }
    if (props.MaxWidth <= 0 && props.MaxHeight <= 0 && props.MinWidth <= 0 && props.MinHeight <= 0)
        return {w, h};
    // With limits only, one factor serves both sides, so the proportions stay. The stricter
    // maximum decides: 400 x 200 with both maxima at 100 gives 0.25 and 0.5, so 0.25 and a size of
    // 100 x 50.
    double down = 1;
    if (props.MaxWidth > 0)
        down = std::min(down, double(props.MaxWidth) / w);
    if (props.MaxHeight > 0)
        down = std::min(down, double(props.MaxHeight) / h);
    double up = 1;
    if (props.MinWidth > 0)
        up = double(props.MinWidth) / w;
    if (props.MinHeight > 0)
        up = std::max(up, double(props.MinHeight) / h);
    // A minimum outranks a maximum. For 400 x 200 with maximum height 50 and minimum width 200 the
    // factors are 0.25 and 0.5; the larger one is taken and the result is 200 x 100.
    if ((props.MinWidth > 0 || props.MinHeight > 0) && up > down)
        down = up;
    if (up > 1)
        return {fw::Round(w * up), fw::Round(h * up)};
    if (down < 1)
        return {fw::Round(w * down), fw::Round(h * down)};
    return {w, h};
}

void DoInsertGraphic(TCustomQXData* qxData, int& itemNo, int& offs, fw::Owned<TQXGraphicFM> graphic,
    const TQXReportRectItemProperties& props, TQXReportCustomFieldObject* fieldObject, TQXFieldObjectData* customData)
{
    // Read before the text item is split, while `itemNo` still denotes it. The picture gets this
    // colour as its background and so matches the surrounding text.
    const fw::TAlphaColor textBack = TextStyle(qxData, qxData->GetActualStyle(qxData->GetItem(itemNo))).BackColor;
    TQXInsertInTextItemState state;
    QXBeforeInsertInTextItem(qxData, itemNo, offs, state, true);
    // The size must be taken now: the picture is moved into the document below, and the pointer is
    // empty afterwards.
    const int w = graphic->Width();
    const int h = graphic->Height();
    QXInsertGraphic(
        qxData, state.ItemNo, std::move(graphic), state.Hyperlink, state.ParaNo, props.VAlign, state.Tag, 0, 0);
    // The cast relies on the insertion above having put a graphic item at this index.
    auto* item = static_cast<TQXGraphicItemInfo*>(qxData->GetItem(state.ItemNo));
    item->BackgroundColor = textBack;
    // A custom field object sets up the item by itself; of the picture format only the vertical
    // alignment, passed above, still counts.
    if (fieldObject) {
        fieldObject->ApplyToImageItem(*item, *qxData, customData);
    } else {
        const TQXStyle& style = *qxData->GetQXStyle();
        // The format's sizes are in standard pixels, while the item keeps them in the units of the
        // document's style sheet.
        item->Spacing = style.StandardPixelsToUnits(props.Padding);
        item->BorderWidth = style.StandardPixelsToUnits(props.BorderWidth);
        item->OuterHSpacing = style.StandardPixelsToUnits(props.HSpacing);
        item->OuterVSpacing = style.StandardPixelsToUnits(props.VSpacing);
        item->BorderColor = props.BorderColor;
        // Keeps a picture without a size away from the divisions in `PictureSize`.
        if (w > 0 && h > 0) {
            const PixelSize size = PictureSize(w, h, props);
            // At natural size the item's own image size is left alone.
            if (size.Width != w || size.Height != h) {
                item->ImageWidth = style.StandardPixelsToUnits(size.Width);
                item->ImageHeight = style.StandardPixelsToUnits(size.Height);
            }
        }
    }
    QXAfterInsertInTextItem(qxData, state);
    itemNo = state.ItemNo;
    offs = 1;
}

// --- Documents

/// The loaded document's text takes over the named character properties of the text at the insertion point.
void ApplyTextProps(const TFontInfo& target, TQXStyle& loaded, TQXReportFontProperties props)
{
    // Changes the style sheet of the loaded document, not the report's, so text already in the
    // report keeps its look.
    TFontInfos& styles = *loaded.TextStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        TFontInfo& s = *styles.Items(i);
        // A style with charset 2 keeps its font name, since its characters depend on that font;
        // further down, a style marked `Jump` keeps its text colour.
        if (props.Has(qxrfpFontName) && s.Charset != 2)
            s.FontName = target.FontName;
        if (props.Has(qxrfpTextColor) && !s.Jump)
            s.Color = target.Color;
        if (props.Has(qxrfpBackColor))
            s.BackColor = target.BackColor;
        if (props.Has(qxrfpFontSize))
            s.SetSize(target.Size());
    }
    // Of the four properties only text colour and font size are carried over to list markers, so
    // without them the list styles need no visit.
    if (!props.Has(qxrfpTextColor) && !props.Has(qxrfpFontSize))
        return;
    TQXListInfos& lists = *loaded.ListStyles();
    for (int i = 0; i < lists.Count(); ++i) {
        TQXListLevelCollection& levels = *lists.Items(i)->Levels();
        for (int j = 0; j < levels.Count(); ++j) {
            TQXListLevel& level = *levels.Items(j);
            // The level's font is asked for only when the level uses one.
            if (!level.UsesFont())
                continue;
            if (props.Has(qxrfpTextColor))
                level.Font()->Color = target.Color;
            if (props.Has(qxrfpFontSize))
                level.Font()->Size = target.Size();
        }
    }
}

/// The field is at a paragraph start when the inserted part takes over the paragraph of the text item.
void RestoreLineStart(TCustomQXData* qxData, int itemNo, const TQXInsertInTextItemState& state)
{
    // A negative paragraph number in the state means that the item continues the line before it,
    // so its flag is left as it is.
    TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    if (state.ParaNo >= 0)
        item->SetSameAsPrev(false);
    item->SetBR(state.BR);
    item->SetPageBreakBefore(state.PageBreak);
}

// Such items begin a line of their own, so they cannot take over the place of a text item in the
// middle of one.
bool IsFullWidthOrMarker(TCustomQXData* qxData, int itemNo)
{
    TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    return item->StyleNo == qxikListMarker || item->GetBoolValue(qxbpFullWidth);
}

bool InsertQXF(TCustomQXData* qxData, int& itemNo, int& offs, fw::TStream& stream)
{
    // An empty value is a success that inserts nothing; the text item is not even split.
    if (stream.Size() == 0)
        return true;
    TQXInsertInTextItemState state;
    // The item count before and after tells whether the text was cut into a head and a tail, which
    // decides how an insertion that brings nothing is undone.
    const int beforeSplit = qxData->GetItemCount();
    QXBeforeInsertInTextItem(qxData, itemNo, offs, state, false);
    const bool splitOff = qxData->GetItemCount() > beforeSplit;
    const bool tookLineStart = offs <= 1 && !state.EmptyString;
    int first = state.ItemNo;
    // Counted after the split, so that the difference below covers the incoming items only.
    const int before = qxData->GetItemCount();
    // The stream may have been read by format detection or just written by `InsertDocument`, so
    // its position can be at the end.
    stream.SetPosition(0);
    fw::TAlphaColor color = 0;
    const bool result = qxData->InsertQXFFromStream(stream, first, color, nullptr, nullptr, false, nullptr, nullptr);
    const int added = qxData->GetItemCount() - before;
    if (added <= 0) {
        // Nothing came in: the text item stays as it was around the field's place.
        if (tookLineStart)
            RestoreLineStart(qxData, first, state);
        if (splitOff) {
            // The tail is at `first` and the head just before it. The head's length is noted
            // before they are joined, because it gives the field's place: "ab" and "cd" become
            // "abcd" again with offset 3.
            const int headLength = int(qxData->GetItemTextW(first - 1).size());
            qxData->SetItemTextW(first - 1, qxData->GetItemTextW(first - 1) + qxData->GetItemTextW(first));
            qxData->DeleteItems(first, 1);
            itemNo = first - 1;
            offs = headLength + 1;
        }
        return result;
    }
    int last = first + added - 1;
    if (IsFullWidthOrMarker(qxData, first)) {
        // The incoming table or marker opens a paragraph of its own, so the marker in front of it
        // would remain with nothing behind it. Deleting it moves the inserted range down by one.
        if (first > 0 && qxData->GetItem(first - 1)->StyleNo == qxikListMarker) {
            qxData->DeleteItems(first - 1, 1);
            --first;
            --last;
        }
    } else {
        // The first inserted item steps into the place of the text item: it continues the line or
        // starts the paragraph as that one did, with its line break and page break.
        TCustomQXItemInfo* item = qxData->GetItem(first);
        item->SetSameAsPrev(state.ParaNo < 0);
        if (state.BR)
            item->SetBR(true);
        if (state.PageBreak)
            item->SetPageBreakBefore(true);
        // Gives the first inserted paragraph the paragraph style at the field. The first item is
        // included even though it may start a paragraph itself; the loop stops at the next
        // paragraph start.
        for (int i = first; i < qxData->GetItemCount() && (i == first || !qxData->IsParaStart(i)); ++i)
            qxData->GetItem(i)->ParaNo = state.RealParaNo;
    }
    itemNo = last;
    offs = qxData->GetOffsAfterItem(last);
    // An empty text item that held the field is now behind the inserted part and would leave an
    // empty piece there. Since it follows `last`, the returned position stays valid.
    if (state.EmptyString && last + 1 < qxData->GetItemCount())
        qxData->DeleteItems(last + 1, 1);
    const int count = qxData->GetItemCount();
    if (last + 1 < count && qxData->GetItem(last)->GetBoolValue(qxbpFullWidth)
        && qxData->GetItem(last + 1)->GetSameAsPrev())
        qxData->GetItem(last + 1)->SetSameAsPrev(false); // nothing shares the line of a table
    // Text left after the field now belongs to the last inserted paragraph, and items of one
    // paragraph must agree on its style.
    const int paraNo = qxData->GetItem(last)->ParaNo;
    for (int i = last + 1; i < count && !qxData->IsParaStart(i); ++i)
        qxData->GetItem(i)->ParaNo = paraNo;
    return result;
}

// What a field type allows when its value is read as a document: how to treat the text encoding
// and which formats to accept.
struct DocumentFormats {
    TQXReportFieldType FieldType;
    TQXYesNoAuto Unicode;
    TQXLoadFormats Formats;
};

const DocumentFormats* FindDocumentFormats(TQXReportFieldType fieldType)
{
    // Types that do not name a format accept several, and loading finds out which one it is.
    // Markdown is accepted only for its own field type.
    static const DocumentFormats table[] = {
        {qxrftBlob, qxynaAuto, {qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX}},
        {qxrftDocument, qxynaAuto, {qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX}},
        {qxrftAnsiMemo, qxynaNo, {qxlfText, qxlfHTML, qxlfRTF}},
        {qxrftUnicodeMemo, qxynaYes, {qxlfText, qxlfHTML, qxlfRTF}},
        {qxrftRTF, qxynaNo, {qxlfRTF}},
        {qxrftDocX, qxynaNo, {qxlfDocX}},
        {qxrftQXF, qxynaAuto, {qxlfQXF}},
        {qxrftHTML, qxynaNo, {qxlfHTML}},
        {qxrftMarkdown, qxynaNo, {qxlfMarkdown}},
    };
    const auto* found = std::ranges::find(table, fieldType, &DocumentFormats::FieldType);
    // Null means that this field type does not hold documents.
    return found == std::end(table) ? nullptr : found;
}

/// Reads RTF that lacks the header by which detection knows it. A text value comes as UTF-16, a stored one
/// as bytes; RTF keeps to 8-bit characters.
bool LoadRTFFragment(TCustomFolian& viewer, fw::TStream& stream)
{
    // The failed attempt before this one has moved the stream.
    stream.SetPosition(0);
    TQXRawByteString bytes(std::size_t(std::max<std::int64_t>(stream.Size(), 0)), '\0');
    // Cut to the number of bytes really read, so that no zero bytes are left at the end.
    bytes.resize(std::size_t(stream.Read(bytes.data(), std::int64_t(bytes.size()))));
    // An even length with a zero second byte marks UTF-16 with the low byte first: "{\\" is then
    // 7B 00 5C 00, whereas as 8-bit text it is 7B 5C.
    if (bytes.size() % 2 == 0 && bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
        bytes = QXU_UnicodeToAnsi(0, QXU_RawUnicodeToWideString(bytes));
    fw::TMemoryStream rtf;
    rtf.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    rtf.SetPosition(0);
    // Removes whatever the failed attempt may have left in the viewer.
    viewer.Clear();
    return viewer.LoadRTFFromStream(rtf);
}

/// Loads the value into the scratch viewer. A field type of one format reads the value as that format: an
/// HTML fragment has no mark by which it could be told from text, nor an RTF fragment its header.
bool LoadDocument(TCustomFolian& viewer, fw::TStream& stream, const DocumentFormats& formats, TQXLoadFormat& loaded)
{
    stream.SetPosition(0);
    if (formats.FieldType == qxrftHTML) {
        viewer.Clear();
        loaded = qxlfHTML;
        return viewer.LoadHTMLFromStream(stream, {}, 0);
    }
    bool unicode = false;
    if (viewer.LoadFromStreamEx(stream, formats.Unicode, formats.Formats, unicode, loaded, {}, -1))
        return true;
    // Only the RTF field type gets a second try; for the others a failed load is final.
    if (formats.FieldType != qxrftRTF)
        return false;
    loaded = qxlfRTF;
    return LoadRTFFragment(viewer, stream);
}

} // namespace

// Text in the item's own style goes straight into it and adds no item; another style needs an item
// of its own. Line breaks and tabs are not looked for here, that is the work of
// `InsertMultilineText`.
void InsertSingleLineTextEx(TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text, int styleNo)
{
    if (text.empty())
        return;
    if (qxData->GetItem(itemNo)->StyleNo == styleNo)
        InsertIntoItemText(qxData, itemNo, offs, text);
    else
        InsertNewTextItem(qxData, itemNo, offs, text, styleNo);
}

void InsertSingleLineText(TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text, fw::TAlphaColor color,
    fw::TAlphaColor backColor)
{
    if (text.empty())
        return;
    const int styleNo = qxData->GetActualStyle(qxData->GetItem(itemNo));
    TFontInfos& styles = *qxData->GetQXStyle()->TextStyles();
    const TFontInfo& own = *styles.Items(styleNo);
    // Zero stands for "no colour asked for", and the text keeps the one it has.
    if (color == 0)
        color = own.Color;
    if (backColor == 0)
        backColor = own.BackColor;
    // With nothing to change the text joins the item, which avoids a split and a style lookup.
    if (color == own.Color && backColor == own.BackColor) {
        InsertIntoItemText(qxData, itemNo, offs, text);
        return;
    }
    int newStyle = StyleMemo().Find(styles, styleNo, color, backColor);
    if (newStyle < 0) {
        // The new style is a copy of the item's style with just the colours changed. It goes to
        // the end of the sheet, so the indexes already used in the document stay valid.
        TFontInfo* added = styles.Add();
        added->Assign(styles.Items(styleNo));
        added->Color = color;
        added->BackColor = backColor;
        added->Standard = false;
        newStyle = styles.Count() - 1;
        StyleMemo().Remember(styles, styleNo, color, backColor, newStyle);
    }
    InsertNewTextItem(qxData, itemNo, offs, text, newStyle);
}

void InsertMultilineText(TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text)
{
    // A leading byte order mark is not part of the value and would otherwise end up as a character
    // in the report.
    if (!text.empty() && text.front() == u'\uFEFF')
        text.remove_prefix(1);
    if (text.empty())
        return;
    // The text around the field is kept in two parts: the head stays in this item, and the tail
    // must end up after the last inserted line.
    const TQXUnicodeString itemText = qxData->GetItemTextW(itemNo);
    const auto cut = std::min(std::size_t(std::max(offs - 1, 0)), itemText.size());
    const TQXUnicodeString head = itemText.substr(0, cut);
    const TQXUnicodeString tail = itemText.substr(cut);

    std::vector<TQXUnicodeString> lines = SplitLines(text);
    // `SplitLines` drops the empty line after a final break. For CR LF it is put back, so "a\r\n"
    // gives "a" and an empty line, and the text after the field starts a new paragraph.
    if (text.size() > 1 && text.ends_with(u"\r\n"))
        lines.emplace_back();
    if (lines.empty())
        lines.emplace_back();
    ReplaceTabs(lines, qxData->GetQXStyle()->SpacesInTab());

    // One line without tabs needs no new items.
    if (lines.size() == 1 && lines[0].find(Tab) == TQXUnicodeString::npos) {
        qxData->SetItemTextW(itemNo, head + lines[0] + tail);
        offs += int(lines[0].size());
        return;
    }
    TQXUnicodeString firstLine = std::move(lines[0]);
    TQXUnicodeString rest;
    // The item can hold the first line only up to its tab; the rest, tab included, becomes items
    // of its own. With "ab" before the field, "cd" after it and the value "x\ty", the item becomes
    // "abx", followed by a tab and "ycd".
    if (const auto tab = firstLine.find(Tab); tab != TQXUnicodeString::npos) {
        rest = firstLine.substr(tab);
        firstLine.resize(tab);
    }
    qxData->SetItemTextW(itemNo, head + firstLine);
    TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    LineInserter inserter{
        .QXData = qxData, .StyleNo = qxData->GetActualStyle(item), .ParaNo = item->ParaNo, .Position = itemNo + 1};
    // With a single line the tail belongs to what follows its first tab; with more lines the loop
    // below adds it to the last one.
    if (lines.size() == 1)
        rest += tail;
    if (!rest.empty())
        inserter.InsertString(rest, false);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (i + 1 == lines.size())
            lines[i] += tail;
        inserter.InsertString(lines[i], true);
    }
    itemNo = inserter.Position - 1;
    // The last item ends with the tail, so the place after the value is that much before its end:
    // for "y" followed by "cd" it is 4 - 2 = 2, right after the "y".
    offs = qxData->GetOffsAfterItem(itemNo) - int(tail.size());
}

bool InsertGraphic(TCustomQXData* qxData, int& itemNo, int& offs, fw::TStream& stream, TQXReportFieldType fieldType,
    fw::UnicodeView formatStr, TQXReportCustomFieldObject* fieldObject, TQXFieldObjectData* customData,
    bool& formatValid)
{
    // Set first, so that a picture that cannot be loaded is not also reported as a bad format
    // string.
    formatValid = true;
    stream.SetPosition(0);
    fw::Owned<TQXGraphicFM> graphic = LoadGraphicFromStream(stream, fieldType);
    // Leaves before the text item is split, so a failure changes nothing in the document.
    if (!graphic)
        return false;
    TQXReportRectItemProperties props;
    // A bad format string is reported through the flag but does not keep the picture out.
    formatValid = ProcessRectItemString(formatStr, props);
    DoInsertGraphic(qxData, itemNo, offs, std::move(graphic), props, fieldObject, customData);
    return true;
}

bool InsertObject(TCustomQXData* qxData, int& itemNo, int& offs, const fw::TObject* object, fw::UnicodeView formatStr,
    bool& formatValid)
{
    formatValid = true;
    const auto* picture = dynamic_cast<const TQXGraphicFM*>(object);
    if (!picture)
        return false;
    // The document takes over the picture it is given, while the object passed in stays with its
    // owner, hence the copy.
    fw::Owned<TQXGraphicFM> copy = QXGraphicHandler().Clone(picture);
    if (!copy)
        return false;
    TQXReportRectItemProperties props;
    formatValid = ProcessRectItemString(formatStr, props);
    DoInsertGraphic(qxData, itemNo, offs, std::move(copy), props, nullptr, nullptr);
    return true;
}

bool InsertDocument(TCustomQXData* qxData, TCustomFolian& scratchViewer, int& itemNo, int& offs, fw::TStream& stream,
    TQXReportFieldType fieldType, fw::UnicodeView formatStr, bool& formatValid)
{
    formatValid = true;
    // An empty value is not an error: nothing is inserted.
    if (stream.Size() == 0)
        return true;
    TQXReportFontProperties fontProps;
    // A blank format string counts as valid and asks for no font properties.
    if (!fw::Trim(formatStr).empty())
        formatValid = ProcessDocFormatString(formatStr, fontProps);
    const DocumentFormats* formats = FindDocumentFormats(fieldType);
    if (!formats)
        return false;
    // A native value with nothing to restyle goes in directly, without the detour through the
    // scratch viewer.
    if (fieldType == qxrftQXF && fontProps.IsEmpty())
        return InsertQXF(qxData, itemNo, offs, stream);

    // The viewer is used again for each value. Its content goes first, so that the earlier value's
    // styles become unused and can be deleted; otherwise they would be saved along with this one.
    scratchViewer.Clear();
    scratchViewer.DeleteUnusedStyles(true, true, true);
    TQXLoadFormat loaded = qxlfOther;
    if (!LoadDocument(scratchViewer, stream, *formats, loaded))
        return false;
    switch (loaded) {
    // Plain text goes in as lines in the style of the field's own text, so the font properties
    // play no part.
    case qxlfText: {
        const TQXUnicodeString text = GetAllText(&scratchViewer);
        InsertMultilineText(qxData, itemNo, offs, text);
        return true;
    }
    case qxlfHTML:
    case qxlfRTF:
    case qxlfQXF:
    case qxlfDocX:
    case qxlfMarkdown: {
        // Detection found the native format and nothing is to be restyled, so the original stream
        // is used; `InsertQXF` rewinds it.
        if (loaded == qxlfQXF && fontProps.IsEmpty())
            return InsertQXF(qxData, itemNo, offs, stream);
        if (!fontProps.IsEmpty()) {
            // The properties come from the text style at the field, so this must happen before the
            // insertion splits or replaces that item.
            const int styleNo = qxData->GetActualStyle(qxData->GetItem(itemNo));
            ApplyTextProps(TextStyle(qxData, styleNo), *scratchViewer.Style(), fontProps);
        }
        // Other formats, and restyled documents, are converted to the native format in memory, so
        // that a single routine handles joining them to the text around the field.
        fw::TMemoryStream native;
        scratchViewer.SaveQXFToStream(native, false);
        return InsertQXF(qxData, itemNo, offs, native);
    }
    default:
        return true;
    }
}

} // namespace tabulon
