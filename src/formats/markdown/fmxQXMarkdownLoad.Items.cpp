// The loader's styles and items: paragraphs and text, lists, quotes, breaks, pictures and tables.

#include "formats/markdown/fmxQXMarkdownLoad.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "foundation/fmxQXDocumentFiles.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Placing.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

namespace folian {

namespace {

// Upper bound passed to the file reader for a local picture: 256 MiB, or 268435456 bytes.
constexpr std::int64_t MaxPictureFileSize = std::int64_t{256} * 1024 * 1024;

bool IsFullWidth(const TCustomQXItemInfo* item)
{
    return item && item->GetBoolValue(qxbpFullWidth);
}

// Reduces the formatting in force to a set of flags. Nesting depth is dropped: an emphasis counter
// of 1 and one of 3 both give the same single flag. Null `info` gives the empty set.
TQXMarkdownTextStyles GetMarkdownTextStyles(PQXMDTextInfo info)
{
    TQXMarkdownTextStyles styles;
    if (!info)
        return styles;
    if (info->IsHypertext)
        styles.Include(qxmdtsLink);
    if (info->IsCode)
        styles.Include(qxmdtsCode);
    if (info->EmphasisCounter > 0)
        styles.Include(qxmdtsEmphasis);
    if (info->StrongCounter > 0)
        styles.Include(qxmdtsStrongEmphasis);
    return styles;
}

// Lays the application's defaults for one kind of text over `style`. An empty font name, a size of
// 0 and a colour of 0 mean "not set" and keep what is there, but the font style set is replaced
// outright, so bold or italic must be added after this call.
void ApplyDefaultFontProperties(TCustomQXFontInfo& style, TQXFormattingType type)
{
    if (!QXDefaultLoadProperties)
        return;
    const TQXFormattingDefaultItem look = QXDefaultLoadProperties->DefaultProperties(type);
    if (!look.FontName.empty())
        style.FontName = look.FontName;
    if (look.FontSizeDouble > 0)
        style.SizeDouble = static_cast<float>(look.FontSizeDouble);
    if (look.Color != 0)
        style.Color = look.Color;
    style.Style = look.Style;
}

TQXUnicodeString MonospacedFontName()
{
    return QXDefaultLoadProperties ? QXDefaultLoadProperties->DefaultMonoSpacedFontName()
                                   : TQXUnicodeString(u"Courier New");
}

// Turns `%XX` into bytes and only then reads the whole as UTF-8, so a character written as several
// escapes comes out whole: `%C3%A9` gives one letter.
TQXUnicodeString PercentDecode(const TQXUnicodeString& s)
{
    if (s.find(u'%') == TQXUnicodeString::npos)
        return s;
    const std::string utf8 = fw::UnicodeToUtf8(s);
    auto hex = [](char c) { return fw::HexDigitValue(static_cast<unsigned char>(c)); };
    std::string bytes;
    // An escape needs two hex digits after the percent sign; `%2` at the end or `%zz` is copied as
    // it stands. In `a%20b` the digits 2 and 0 give 2 * 16 + 0 = 32, a space, and `i` skips both.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (utf8[i] == '%' && i + 2 < utf8.size() && hex(utf8[i + 1]) >= 0 && hex(utf8[i + 2]) >= 0) {
            bytes += static_cast<char>(hex(utf8[i + 1]) * 16 + hex(utf8[i + 2]));
            i += 2;
        } else
            bytes += utf8[i];
    return fw::Utf8ToUnicode(bytes);
}

// Tells a URL scheme from a plain path by what stands before the first colon.
bool HasScheme(const TQXUnicodeString& s)
{
    const std::size_t colon = s.find(u':');
    // A scheme needs at least two characters here, so the drive letter of `C:/a.png`, with its
    // colon at index 1, does not count as one.
    if (colon == TQXUnicodeString::npos || colon < 2)
        return false;
    // A digit is refused as the first character only: `h2:` passes and `2h:` does not. A slash or
    // a blank before the colon also means there is no scheme.
    for (std::size_t i = 0; i < colon; ++i)
        if (!((s[i] >= u'a' && s[i] <= u'z') || (s[i] >= u'A' && s[i] <= u'Z')
                || (i > 0 && s[i] >= u'0' && s[i] <= u'9') || s[i] == u'+' || s[i] == u'.' || s[i] == u'-'))
            return false;
    return true;
}

// Joins a relative target to the base with exactly one slash added when the base lacks it: `/docs`
// and `img/a.png` give `/docs/img/a.png`. Rooted paths, `#` anchors inside the document and
// targets with a scheme come back unchanged.
TQXUnicodeString MakeAbsolute(const TQXUnicodeString& base, const TQXUnicodeString& target)
{
    if (base.empty() || target.empty() || target[0] == u'/' || target[0] == u'#' || HasScheme(target))
        return target;
    TQXUnicodeString result = base;
    if (result.back() != u'/')
        result += u'/';
    return result + target;
}

} // namespace

// Styles

int TQXMarkdownLoader::GetParaStyle(bool isCode, int headingLevel, TQXMarkdownAlignment alignment)
{
    if (FProperties->OnGetParaStyle) {
        // The answer starts at 0, itself a valid index, so a handler that leaves it alone selects
        // paragraph style 0. To get the calculated style it has to set a value out of range, such
        // as -1.
        int paraNo = 0;
        FProperties->OnGetParaStyle(FFolian, isCode, FIsHeaderRow && FTable, headingLevel, ListLevel(),
            BlockQuoteLevel(), static_cast<TQXMDAlignment>(alignment), paraNo);
        // The handler is host code and may close the editor, so this check comes before the loader
        // touches the style or its own properties again.
        LeaveIfClosed();
        if (paraNo >= 0 && paraNo < FQXStyle->ParaStyles()->Count())
            return paraNo;
    }
    return CalculateParaStyle(isCode, headingLevel, alignment);
}

// Finds or creates the paragraph style for the present block. A plain paragraph outside lists and
// quotes takes the default style without a search; other combinations are built once and then
// remembered by key.
int TQXMarkdownLoader::CalculateParaStyle(bool isCode, int headingLevel, TQXMarkdownAlignment alignment)
{
    const bool inQuote = FCurrentBlockQuoteLevel >= 0;
    if (!isCode && headingLevel <= 0 && FCurrentListLevel < 0 && !inQuote && alignment == qxmdaDefault
        && TotalIndent() == 0)
        return FDefaultParaNo;
    // The key has to hold everything the style is built from. Depth of nesting enters through the
    // total indent, so for quotes and lists a yes or no is enough. A new input to the code below
    // must be added here too, or blocks that differ in it would share one style.
    const auto key = std::make_tuple(
        isCode, headingLevel, static_cast<int>(alignment), TotalIndent(), inQuote ? 1 : 0, FCurrentListLevel >= 0);
    if (auto found = FParaStyleMemo.find(key); found != FParaStyleMemo.end())
        return found->second;
    // A scratch style outside any collection: it is filled in, compared with the existing styles
    // and released on return.
    auto wanted = DefQXParaInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    wanted->Assign(FQXStyle->ParaStyles()->Items(FDefaultParaNo));
    wanted->Standard = false;
    wanted->OutlineLevel = headingLevel;
    // The indent goes on the side where lines begin, which is the right one for a right-to-left
    // default paragraph.
    const bool rtl = FQXData->GetParaBiDiMode(FDefaultParaNo) == qxbdRightToLeft;
    (rtl ? wanted->RightIndent : wanted->LeftIndent) = TotalIndent();
    const TQXMarkdownDefaultItemProperties& look = *FProperties->DefaultItemProperties();
    if (inQuote && look.BlockQuoteBackColor() != 0)
        wanted->Background()->Color = look.BlockQuoteBackColor();
    // Set after the quote colour, so a code block inside a quote shows the code colour. A colour
    // of 0 leaves the background as it was.
    if (isCode && look.CodeBlockBackColor() != 0)
        wanted->Background()->Color = look.CodeBlockBackColor();
    if (FUseStyleTemplates)
        ApplyParaStyleTemplates(*wanted, isCode, headingLevel, rtl);
    // Comes after the templates so that an alignment given in the Markdown text wins over theirs;
    // the default alignment keeps whatever the style has by now.
    switch (alignment) {
    case qxmdaLeft:
        wanted->Alignment = qxaLeft;
        break;
    case qxmdaRight:
        wanted->Alignment = qxaRight;
        break;
    case qxmdaCenter:
        wanted->Alignment = qxaCenter;
        break;
    default:
        break;
    }
    const int result = FindOrAddParaStyle(*wanted);
    FParaStyleMemo.emplace(key, result);
    return result;
}

// Same scheme as for paragraphs: the host's handler first, with 0 as its preset answer, then the
// calculated style if the index is out of range.
int TQXMarkdownLoader::GetTextStyle(bool isCode, int headingLevel, int paraNo, PQXMDTextInfo info)
{
    const TQXMarkdownTextStyles styles = GetMarkdownTextStyles(info);
    const bool header = FTable && FIsHeaderRow;
    if (FProperties->OnGetTextStyle) {
        int styleNo = 0;
        FProperties->OnGetTextStyle(
            FFolian, isCode, header, headingLevel, ListLevel(), BlockQuoteLevel(), styles, paraNo, styleNo);
        LeaveIfClosed();
        if (styleNo >= 0 && styleNo < FQXStyle->TextStyles()->Count())
            return styleNo;
    }
    return CalculateTextStyle(isCode, header, headingLevel, paraNo, styles);
}

// Finds or creates the text style for a piece of text. It needs the paragraph style to be settled
// already, because with style templates the result also depends on the paragraph's template.
int TQXMarkdownLoader::CalculateTextStyle(
    bool isCode, bool header, int headingLevel, int paraNo, TQXMarkdownTextStyles styles)
{
    if (!isCode && !header && headingLevel <= 0 && styles.IsEmpty())
        return FDefaultStyleNo;
    // Packs the four flags into one number, the first in the list ending as the highest bit:
    // emphasis with link runs 1, 2, 4, 9, and strong emphasis alone gives 4.
    unsigned bits = 0;
    for (auto s : {qxmdtsEmphasis, qxmdtsStrongEmphasis, qxmdtsCode, qxmdtsLink})
        bits = bits * 2 + (styles.Has(s) ? 1u : 0u);
    // The template, not the paragraph style number, goes into the key, so paragraphs that differ
    // only in indent or alignment share one text style. Without templates it is -1 for all.
    const int paraTemplateId = FUseStyleTemplates && paraNo >= 0 && paraNo < FQXStyle->ParaStyles()->Count()
        ? FQXStyle->ParaStyles()->Items(paraNo)->StyleTemplateId
        : -1;
    const auto key = std::make_tuple(isCode, header, headingLevel, paraTemplateId, bits);
    if (auto found = FTextStyleMemo.find(key); found != FTextStyleMemo.end())
        return found->second;
    auto wanted = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    wanted->Assign(FQXStyle->TextStyles()->Items(FDefaultStyleNo));
    wanted->Standard = false;
    if (FUseStyleTemplates)
        ApplyTextStyleTemplates(*wanted, isCode, header, headingLevel, paraNo, styles);
    else
        ApplyTextNoStyleTemplates(*wanted, isCode, header, headingLevel, styles);
    const int result = FindOrAddTextStyle(*wanted);
    FTextStyleMemo.emplace(key, result);
    return result;
}

// Builds the look directly, in order of rising priority: heading, then link, then code font, then
// bold and italic.
void TQXMarkdownLoader::ApplyTextNoStyleTemplates(
    TFontInfo& wanted, bool isCode, bool header, int headingLevel, TQXMarkdownTextStyles styles)
{
    // A code block takes the monospaced font and nothing else; heading, link and emphasis flags
    // are ignored in it.
    if (isCode) {
        wanted.FontName = MonospacedFontName();
        return;
    }
    // Relies on the six heading values of the enumeration being consecutive: level 3 gives `qxftH1
    // + 2`. A level outside 1 to 6 keeps the base font.
    if (headingLevel >= 1 && headingLevel <= 6)
        ApplyDefaultFontProperties(wanted, static_cast<TQXFormattingType>(qxftH1 + headingLevel - 1));
    if (styles.Has(qxmdtsLink)) {
        ApplyDefaultFontProperties(wanted, qxftHyperlink);
        wanted.Jump = true;
    }
    if (styles.Has(qxmdtsCode))
        wanted.FontName = MonospacedFontName();
    // Bold and italic are added last because the heading and link defaults above overwrite the
    // whole font style set.
    if (header || styles.Has(qxmdtsStrongEmphasis))
        wanted.Style.Include(fw::fsBold);
    if (styles.Has(qxmdtsEmphasis))
        wanted.Style.Include(fw::fsItalic);
}

// Only a new paragraph gets a style of its own. Other pieces take the style of the item they
// follow, the last one of the cell or the one before the insertion point, so that one paragraph
// never mixes two styles; with nothing before them they take style 0.
int TQXMarkdownLoader::ReturnParaStyle(TQXMDPosition position, bool isCode, int headingLevel)
{
    if (position == qxmdpNewPara)
        return GetParaStyle(isCode, headingLevel, FCurrentAlignment);
    if (FCurrentQXData != FQXData) {
        const int count = FCurrentQXData->GetItemCount();
        return count > 0 ? FCurrentQXData->GetItem(count - 1)->ParaNo : 0;
    }
    return FInsertPoint > 0 ? FQXData->GetItem(FInsertPoint - 1)->ParaNo : 0;
}

// Lists and quotes

void TQXMarkdownLoader::InitListLevel(TQXListLevel& level, char character, int startFrom)
{
    const TQXStyleLength outerIndent = FContainers.size() >= 2 ? FContainers[FContainers.size() - 2].Indent : 0;
    level.FirstIndent = 0;
    // Indents accumulate: with an enclosing indent of 48, a marker indent of 24 and a left indent
    // of 24, the marker stands at 72 and the text at 96.
    level.MarkerIndent
        = outerIndent + FQXStyle->StandardPixelsToUnits(FProperties->DefaultItemProperties()->ListMarkerIndentPix());
    level.LeftIndent = level.MarkerIndent
        + FQXStyle->StandardPixelsToUnits(FProperties->DefaultItemProperties()->ListLeftIndentPix());
    // The placeholder refers to the level's own index, so level 0 gets `%0:s.`. Bullet lists
    // replace it below.
    level.FormatString = u"%" + fw::IntToStr(level.Index()) + u":s.";
    const TCustomQXFontInfo& font = *FQXStyle->TextStyles()->Items(0);
    level.Font()->Name = font.FontName;
    // `SizeDouble` counts half points, so 24 becomes 12.
    level.Font()->Size = font.SizeDouble / 2;
    level.Font()->Color = font.Color;
    // The normal template overrides the base text style only in the properties it marks as valid.
    if (FNormalStyleTemplate) {
        const TQXFontInfoProperties valid = FNormalStyleTemplate->ValidTextProperties;
        const TCustomQXFontInfo& normal = *FNormalStyleTemplate->TextStyle();
        if (valid.Has(qxfiFontName))
            level.Font()->Name = normal.FontName;
        if (valid.Has(qxfiSize))
            level.Font()->Size = normal.SizeDouble / 2;
        if (valid.Has(qxfiColor))
            level.Font()->Color = normal.Color;
    }
    if (character == '.' || character == ')') {
        level.ListType = qxlstDecimal;
        level.StartFrom = startFrom;
    } else if (character == '*' || character == '+' || character == '-') {
        level.ListType = qxlstBullet;
        // The bullet changes with nesting depth, not with the level's index: one sign for the
        // outermost list, another for the second, a third for all deeper ones.
        level.FormatString = FCurrentListLevel == 0 ? u"\u2022" : FCurrentListLevel == 1 ? u"\u25CB" : u"\u25AA";
        if (QXDefaultLoadProperties)
            level.Font()->Name = QXDefaultLoadProperties->DefaultBulletFontName();
        level.Font()->Charset = 0;
        level.Font()->Size *= 1.2f;
    }
}

// Opens a list: pushes its container, makes sure there is a list style and picks the level of that
// style for its items. Nested lists share one list style and differ by level.
void TQXMarkdownLoader::DoOnStartList(char character, int startFrom)
{
    // Pushed before the level is set up, because `InitListLevel` looks one entry below the top.
    // Indent and level number are provisional until the end of this method.
    FContainers.push_back({TotalIndent(), -1});
    if (FCurrentListStyle < 0) {
        TQXListInfo* list = FQXStyle->ListStyles()->Add();
        list->Standard = false;
        FCurrentListStyle = FQXStyle->ListStyles()->Count() - 1;
        FCurrentQXData->AfterAddStyle(list);
    }
    ++FCurrentListLevel;
    TQXListInfo& list = *FQXStyle->ListStyles()->Items(FCurrentListStyle);
    int levelNo = -1;
    // With enforced levels the level number equals the nesting depth. A level that exists is used
    // as it is, so a later list at the same depth keeps the look of the first one.
    if (FProperties->LoadOptions().Has(qxmdloEnforceListLevels)) {
        levelNo = FCurrentListLevel;
        if (levelNo >= list.Levels()->Count()) {
            while (list.Levels()->Count() <= levelNo)
                InitListLevel(*list.Levels()->Add(), character, startFrom);
        }
    } else {
        // Otherwise the wanted level is added at the end and compared with the earlier ones. If
        // levels 0 to 2 exist and the new level 3 equals level 1, level 3 is deleted again and 1
        // is used. `added` must not be touched after the deletion.
        TQXListLevel& added = *list.Levels()->Add();
        InitListLevel(added, character, startFrom);
        levelNo = list.Levels()->Count() - 1;
        for (int i = 0; i < levelNo; ++i)
            if (list.Levels()->Items(i)->IsSimpleEqual(added, true)) {
                list.Levels()->Delete(levelNo);
                levelNo = i;
                break;
            }
    }
    const TQXListLevel& level = *list.Levels()->Items(levelNo);
    FContainers.back().Indent = level.LeftIndent;
    FContainers.back().ListLevelNo = levelNo;
    FIsFirstListItem = true;
}

// Inserts the marker as a paragraph of its own and remembers its index, so that the first content
// of the item can join it.
void TQXMarkdownLoader::DoOnStartListItem(char /*character*/, int startFrom)
{
    // A list that opens an item leaves its outer marker alone in a paragraph: it is completed first.
    CompletePendingMarker();
    const int levelNo = LastListLevelNo();
    bool reset = false;
    // Numbering is reset only at the first item, and only if the list starts elsewhere than its
    // level: on a level that starts at 1, a list that starts at 5 gets a marker reset to 5.
    if (FIsFirstListItem && levelNo >= 0) {
        const TQXListLevel& level = *FQXStyle->ListStyles()->Items(FCurrentListStyle)->Levels()->Items(levelNo);
        reset = startFrom != level.StartFrom;
    }
    auto marker = QXCreateMarkerItem(FCurrentQXData, FCurrentListStyle, levelNo, reset ? startFrom : 1, reset);
    marker->ParaNo = GetParaStyle(false, 0, FCurrentAlignment);
    marker->BeforeLoading(qxlfMarkdown);
    TQXUnicodeString text;
    InsertItem(text, std::move(marker), qxmdpNewPara);
    // `InsertItem` has moved the insertion point past the marker, hence the -1; in a cell items
    // are appended, so the marker is the last one.
    FLastMarkerItemIndex = FCurrentQXData == FQXData ? FInsertPoint - 1 : FCurrentQXData->GetItemCount() - 1;
    FIsFirstListItem = false;
}

void TQXMarkdownLoader::DoOnEndListItem()
{
    CompletePendingMarker();
}

// Undoes `DoOnStartList`. The list style is kept while any container is open, so lists within one
// outer list or quote share it, and the next outermost list gets a new one.
void TQXMarkdownLoader::DoOnEndList()
{
    --FCurrentListLevel;
    FContainers.pop_back();
    if (FContainers.empty())
        FCurrentListStyle = -1;
    FIsFirstListItem = false;
}

// The container carries level number -1 because a quote has no list level; its indent adds to that
// of the containers around it.
void TQXMarkdownLoader::DoOnStartBlockQuote()
{
    FContainers.push_back({TotalIndent() + FBlockQuoteIndent, -1});
    ++FCurrentBlockQuoteLevel;
}

void TQXMarkdownLoader::DoOnEndBlockQuote()
{
    FContainers.pop_back();
    if (FContainers.empty())
        FCurrentListStyle = -1;
    --FCurrentBlockQuoteLevel;
}

// Joins content to a marker still waiting for it: the marker takes the content's paragraph style,
// and the content continues the marker's paragraph instead of starting one. Call it after
// `ReturnParaStyle`, which needs the position as it was before this change.
void TQXMarkdownLoader::CheckMarker(int paraNo, TQXMDPosition& position)
{
    if (FLastMarkerItemIndex < 0)
        return;
    if (FLastMarkerItemIndex < FCurrentQXData->GetItemCount())
        FCurrentQXData->GetItem(FLastMarkerItemIndex)->ParaNo = paraNo;
    position = qxmdpContinuePara;
    FLastMarkerItemIndex = -1;
}

// Gives a waiting marker an empty text item, for an item that ends without content or opens with
// something that needs its own paragraph. `DoOnText` clears the remembered index through
// `CheckMarker`, so a second call does nothing.
void TQXMarkdownLoader::CompletePendingMarker()
{
    if (FLastMarkerItemIndex >= 0)
        DoOnText(qxmdpContinuePara, TQXUnicodeString(), qxmdbParagraph, 0, nullptr);
}

// Text, pictures, tags and breaks

void TQXMarkdownLoader::ApplyHyperlink(TCustomQXItemInfo& item, TQXUnicodeString& text, PQXMDTextInfo info)
{
    if (!info || !info->IsHypertext)
        return;
    TQXUnicodeString target = info->Target;
    if (!FQXData->GetOptions().Has(qxoPercentEncodedURL))
        target = PercentDecode(target);
    if (FProperties->LoadOptions().Has(qxmdloBasePathLinks))
        target = MakeAbsolute(FBasePath, target);
    item.Tag = target;
    if (TQXDataRootEvents* events = FQXData->GetRootEvents(); events && events->IsOnReadHyperlinkAssigned()) {
        // The event works on a local copy of the style number, which is written back only after
        // the check that the editor is still open.
        int styleNo = item.StyleNo;
        events->ReadHyperlink(FCurrentQXData, target, TQXUnicodeString(), qxlfMarkdown, styleNo, item.Tag, text);
        LeaveIfClosed();
        item.StyleNo = styleNo;
    }
    item.Hint = info->Hint;
}

// Turns one piece of inline text into an item. The order matters: the paragraph style is found
// from the original position, `CheckMarker` may then change that position, and the text style
// depends on the paragraph style.
void TQXMarkdownLoader::DoOnText(TQXMDPosition position, const TQXUnicodeString& text, TQXMarkdownBlockType blockType,
    int headingLevel, PQXMDTextInfo info)
{
    const bool isCode = blockType == qxmdbIndentedCode || blockType == qxmdbFencedCode;
    // A level given with another kind of block is dropped, so that it cannot select a heading
    // style.
    if (blockType != qxmdbHeading)
        headingLevel = 0;
    const int paraNo = ReturnParaStyle(position, isCode, headingLevel);
    CheckMarker(paraNo, position);
    const int styleNo = GetTextStyle(isCode, headingLevel, paraNo, info);
    fw::Owned<TCustomQXItemInfo> item;
    TQXUnicodeString itemText;
    // With no spaces set for a tab, a piece that is exactly one tab becomes a tab item with an
    // empty text, which keeps the text style as its associated one. Otherwise the tab stays
    // ordinary text.
    if (FQXStyle->SpacesInTab() == 0 && text == u"\t") {
        item = QXItemFactory().TabItemClass.Create(FCurrentQXData);
        item->StyleNo = qxikTab;
        item->SetAssociatedTextStyleNo(styleNo);
    } else {
        item = QXItemFactory().TextItemClass.Create(FCurrentQXData);
        item->StyleNo = styleNo;
        itemText = text;
    }
    ApplyHyperlink(*item, itemText, info);
    item->ParaNo = paraNo;
    item->BeforeLoading(qxlfMarkdown);
    InsertItem(itemText, std::move(item), position);
}

// Gets the picture for `src` from a data URL, the host or a local file, in that order, and falls
// back to the style's picture for invalid images. The result is null if that is not set either.
// `fileName` stays empty for a data URL.
fw::Owned<TQXGraphicFM> TQXMarkdownLoader::LoadGraphic(const TQXUnicodeString& src, TQXUnicodeString& fileName)
{
    fileName.clear();
    fw::Owned<TQXGraphicFM> graphic;
    try {
        if (fw::LowerCase(src.substr(0, 5)) == u"data:")
            graphic = QXGraphicHandler().DecodeBase64Image(src);
        else {
            TQXUnicodeString path = MakeAbsolute(FBasePath, PercentDecode(src));
            path = QX_DecodeFileURL(path);
            fileName = path;
            // Only a regular file of bounded size is read: never a device, a pipe or a location elsewhere,
            // and, unless the settings trust the file, only one in its folder or below it. The settings are
            // read before the host is asked, since a host that closes the editor frees them.
            const TQXDocumentFiles files{FBasePath, FProperties->ReadAnyLocalFile()};
            bool invalid = false;
            if (TQXDataRootEvents* events = FQXData->GetRootEvents())
                graphic = events->ImportPicture(path, 0, 0, invalid);
            // The disk is tried only if the host supplied nothing and the path has no scheme, so
            // an `https:` address is left entirely to the host.
            if (!graphic && !HasScheme(path))
                if (auto bytes = files.Read(path, MaxPictureFileSize)) {
                    auto stream = fw::Make<fw::TMemoryStream>();
                    stream->WriteBuffer(bytes->data(), static_cast<std::int64_t>(bytes->size()));
                    // Writing leaves the position at the end of the stream; loading has to start
                    // from the beginning.
                    stream->SetPosition(0);
                    graphic = QXGraphicHandler().LoadFromStream(*stream);
                    if (graphic)
                        QXGraphicHandler().AfterImportGraphic(graphic.get());
                }
        }
    } catch (...) {
        // Whatever goes wrong with one picture, including in the host's event, counts as no
        // picture, and the rest of the document still loads.
        graphic.reset();
    }
    // Stands outside the `try`, whose catch-all would otherwise swallow an exception raised to
    // stop the loading.
    LeaveIfClosed();
    if (!graphic)
        if (TQXPictureFM* invalid = FQXStyle->InvalidPicture(); invalid && invalid->Graphic())
            graphic = QXGraphicHandler().Clone(invalid->Graphic());
    return graphic;
}

void TQXMarkdownLoader::DoOnImage(TQXMDPosition position, TQXMarkdownBlockType blockType, int headingLevel,
    const TQXUnicodeString& src, const TQXUnicodeString& alt, const TQXUnicodeString& title, PQXMDTextInfo info)
{
    TQXUnicodeString fileName;
    fw::Owned<TQXGraphicFM> graphic = LoadGraphic(src, fileName);
    // Returns before `CheckMarker`, so a list marker in front of the picture goes on waiting for
    // the next content.
    if (!graphic)
        return;
    const bool isCode = blockType == qxmdbIndentedCode || blockType == qxmdbFencedCode;
    const int paraNo = ReturnParaStyle(position, isCode, blockType == qxmdbHeading ? headingLevel : 0);
    CheckMarker(paraNo, position);
    const bool hyper = info && info->IsHypertext;
    fw::Owned<TCustomQXItemInfo> item
        = QXItemFactory().CreateItem(hyper ? qxikHotPicture : qxikPicture, FCurrentQXData);
    auto* picture = dynamic_cast<TQXGraphicItemInfo*>(item.get());
    if (!picture)
        return;
    picture->SetImage(std::move(graphic), FCurrentQXData);
    picture->VAlign = FProperties->DefaultItemProperties()->ImageVAlign();
    TQXUnicodeString itemText;
    ApplyHyperlink(*item, itemText, info);
    picture->Alt = alt;
    // Replaces the hint set by `ApplyHyperlink`: the picture's own title comes first, and a linked
    // picture without a title shows the link's hint.
    item->Hint = !title.empty() || !hyper ? title : info->Hint;
    if (FQXData->GetOptions().Has(qxoAssignImageFileNames)) {
        TQXUnicodeString name = fileName;
        if (TQXDataRootEvents* events = FQXData->GetRootEvents())
            name = events->GetImageFileName(name);
        LeaveIfClosed();
        picture->ImageFileName = name;
    }
    item->ParaNo = paraNo;
    item->BeforeLoading(qxlfMarkdown);
    // The hyperlink event may have put text here, which a picture item does not use.
    itemText.clear();
    InsertItem(itemText, std::move(item), position);
}

// Lets the host turn a custom tag into an item. For a text tag it receives a prepared text item;
// for other kinds the item starts as null and the host has to create it.
void TQXMarkdownLoader::DoOnCustomHTMLTagOutput(TQXMDPosition position, TQXMarkdownBlockType blockType,
    int headingLevel, const TQXUnicodeString& tagName, const TQXUnicodeString& content,
    const std::vector<TQXUnicodeString>& attributes, TQXMarkdownCustomHTMLTagType processing, PQXMDTextInfo info)
{
    const bool isCode = blockType == qxmdbIndentedCode || blockType == qxmdbFencedCode;
    if (blockType != qxmdbHeading)
        headingLevel = 0;
    const int paraNo = ReturnParaStyle(position, isCode, headingLevel);
    CheckMarker(paraNo, position);
    // Stays -1 for kinds that are not text or like text, which tells the handler that there is no
    // text style to use.
    int styleNo = -1;
    if (processing == qxmdchtmltText || processing == qxmdchtmltTextLikeItem)
        styleNo = GetTextStyle(isCode, headingLevel, paraNo, info);
    fw::Owned<TCustomQXItemInfo> item;
    TQXUnicodeString itemText;
    if (processing == qxmdchtmltText) {
        item = QXItemFactory().TextItemClass.Create(FCurrentQXData);
        item->StyleNo = styleNo;
        ApplyHyperlink(*item, itemText, info);
    }
    auto list = fw::Make<fw::TStringList>();
    for (const auto& attribute : attributes)
        list->Add(attribute);
    FProperties->OnCustomHTMLTagOutput(FFolian, isCode, headingLevel, ListLevel(), BlockQuoteLevel(),
        GetMarkdownTextStyles(info), paraNo, styleNo, tagName, content, *list, processing, itemText, item);
    LeaveIfClosed();
    // With no item left after the handler, the tag adds nothing to the document.
    if (!item)
        return;
    item->ParaNo = paraNo;
    item->BeforeLoading(qxlfMarkdown);
    InsertItem(itemText, std::move(item), position);
}

// A waiting marker is completed first, since the break always starts a paragraph and cannot stand
// beside the marker.
void TQXMarkdownLoader::DoOnThematicBreak()
{
    CompletePendingMarker();
    auto item = fw::Make<TQXBreakItemInfo>(FCurrentQXData, FQXStyle->StandardPixelsToUnits(1), qxbsLine,
        FProperties->DefaultItemProperties()->BreakColor());
    item->BeforeLoading(qxlfMarkdown);
    TQXUnicodeString text;
    InsertItem(text, std::move(item), qxmdpNewPara);
}

// Tables

void TQXMarkdownLoader::DoOnTableStart(int rowCount, int colCount)
{
    CompletePendingMarker();
    FTable = QXCreateTableItem(FCurrentQXData, rowCount, colCount);
    FTable->ParaNo = GetParaStyle(false, 0, FCurrentAlignment);
    FTable->SetBorderStyle(qxtbColor);
    FTable->SetCellBorderStyle(qxtbColor);
    const fw::TAlphaColor borderColor = FQXStyle->TextStyles()->Items(FDefaultStyleNo)->Color;
    FTable->SetColorProperty(qxtcBorderColor, borderColor);
    FTable->SetColorProperty(qxtcCellBorderColor, borderColor);
    const TQXStyleLength pixel = FQXStyle->StandardPixelsToUnits(1);
    FTable->SetBorderWidth(pixel);
    FTable->SetCellBorderWidth(pixel);
    // Negative spacing makes neighbouring cells overlap by the width of a border, so two borders
    // meet as one line.
    FTable->SetCellHSpacing(-pixel);
    FTable->SetCellVSpacing(-pixel);
    FTable->SetBorderHSpacing(0);
    FTable->SetBorderVSpacing(0);
    FTable->SetCellPadding(FQXStyle->StandardPixelsToUnits(4));
    FTable->SetIntegerProperty(qxtipHeadingRowCount, 1);
    // Both indices are advanced before use, so -1 makes the first row and the first cell number 0.
    FTableRowIndex = FTableColIndex = -1;
}

void TQXMarkdownLoader::DoOnTableRow(bool isHeader)
{
    ++FTableRowIndex;
    FTableColIndex = -1;
    FIsHeaderRow = isHeader;
}

// Directs the output that follows into the cell: `InsertItem` appends to `FCurrentQXData`, and new
// paragraphs take the column's alignment.
void TQXMarkdownLoader::DoOnTableCell(TQXMarkdownAlignment alignment)
{
    FCurrentAlignment = alignment;
    ++FTableColIndex;
    TQXTableCellData* cell = FTable->GetCells(FTableRowIndex, FTableColIndex);
    // Cleared so that the first piece of content finds no items and starts the cell's first
    // paragraph.
    cell->Clear();
    FCurrentQXData = cell;
}

void TQXMarkdownLoader::DoOnTableEnd()
{
    TQXPixel96Length width = FProperties->DefaultItemProperties()->TableCellWidthPix();
    // A width of 0 or more is converted from pixels; a negative one is passed on unchanged. Zero
    // leaves the cells' widths alone.
    TQXHTMLLength w = width >= 0 ? FQXStyle->StandardPixelsToUnits(width) : width;
    // Restored before `InsertItem` below, which would otherwise put the table into its own last
    // cell.
    FCurrentQXData = FQXData;
    FCurrentAlignment = qxmdaDefault;
    FIsHeaderRow = false;
    // `FTable` becomes null here, so later text is no longer treated as part of a table.
    fw::Owned<TCustomQXItemInfo> item(FTable.release());
    auto* table = static_cast<TQXTableItemInfo*>(item.get());
    if (w != 0)
        for (int r = 0; r < table->Rows()->Count(); ++r)
            for (int c = 0; c < table->Rows()->GetColCount(); ++c)
                if (TQXTableCellData* cell = table->GetCells(r, c))
                    cell->SetBestWidth(w);
    item->BeforeLoading(qxlfMarkdown);
    FTableRowIndex = FTableColIndex = -1;
    TQXUnicodeString text;
    InsertItem(text, std::move(item), qxmdpNewPara);
}

// Insertion

void TQXMarkdownLoader::InsertItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item, TQXMDPosition position)
{
    QXPlaceAfterPrevious(*item, position == qxmdpContinuePara, position == qxmdpNewLine);
    if (FCurrentQXData != FQXData) {
        const int count = FCurrentQXData->GetItemCount();
        // With nothing before it, or after an item that fills the whole width, the item has to
        // start a paragraph whatever `position` says.
        if (count == 0 || IsFullWidth(FCurrentQXData->GetItem(count - 1)))
            item->SetSameAsPrev(false);
        // The plain pointer is taken before ownership moves to the cell, for use by
        // `AfterLoading`.
        TCustomQXItemInfo* added = item.get();
        FCurrentQXData->InsertQXFItem(count, text, std::move(item));
        added->AfterLoading(qxlfMarkdown);
        FCurrentQXData->DoOnAddSpecialItem(count);
        return;
    }
    if (FFirstTime) {
        FFirstTime = false;
        // When loading into an edited document the first item keeps its placing here and the
        // decision is left to `InsertFirstQXFItem`.
        if (!FEditFlag && (FInsertPoint == 0 || IsFullWidth(FQXData->GetItem(FInsertPoint - 1))))
            item->SetSameAsPrev(false);
        // A weak reference, because the item may be gone when the call returns.
        const fw::Weak<TCustomQXItemInfo> first(item.get());
        int newListNo = -1;
        if (!FQXData->InsertFirstQXFItem(FInsertPoint, text, item, FEditFlag, FullReformat, newListNo)) {
            // The flag tells the caller why loading stopped; the exception ends it at once, before
            // anything else is inserted.
            FailedBecauseOfProtect = true;
            throw fw::EAbort(u"");
        }
        TCustomQXItemInfo* added = first.Get();
        // The item did not survive as an item of the document, so the insertion point stays put
        // and the next one is treated as the first.
        if (!added || FQXData->GetItemNo(added) < 0) {
            FFirstTime = true;
            return;
        }
        added->AfterLoading(qxlfMarkdown);
        // Remembers where the loaded content begins; `FInsertPoint` then moves on to the place
        // after it.
        FIndex = FInsertPoint;
        ++FInsertPoint;
        return;
    }
    if (FInsertPoint == 0 || IsFullWidth(FQXData->GetItem(FInsertPoint - 1)))
        item->SetSameAsPrev(false);
    TCustomQXItemInfo* added = item.get();
    FQXData->InsertQXFItem(FInsertPoint, text, std::move(item));
    added->AfterLoading(qxlfMarkdown);
    FQXData->DoOnAddSpecialItem(FInsertPoint);
    ++FInsertPoint;
    // Counts the items that took the ordinary path, so the first one is not included.
    ++NonFirstItemsAdded;
}

} // namespace folian
