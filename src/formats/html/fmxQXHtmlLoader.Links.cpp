// What connects a page with its surroundings: hyperlink targets, ids and anchor names as checkpoints, the
// title, author and description, the body's margins and background for the viewer, and clipboard HTML.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <charconv>
#include <limits>

namespace folian {

namespace {

/// Undoes percent escapes; "+" stands for a blank only in the query, so paths and addresses keep it.
TQXUnicodeString DecodeLinkTarget(fw::UnicodeView target)
{
    // The split comes before any decoding, so an escaped question mark (%3F) in the path does not
    // start a query. Without a query `find` gives npos and the whole target is the path.
    const std::size_t query = target.find(u'?');
    TQXUnicodeString path(target.substr(0, query));
    TQXUnicodeString protectedPath;
    protectedPath.reserve(path.size());
    for (const char16_t c : path)
        if (c == u'+')
            protectedPath += u"%2B";
        else
            protectedPath += c;
    // The %2B put in above decodes back to a plus, so in "a+b?c+d" the path stays "a+b" while the
    // query becomes "?c d".
    TQXUnicodeString result = QX_DecodeURL(protectedPath, false);
    if (query != fw::UnicodeView::npos)
        result += QX_DecodeURL(target.substr(query), false);
    return result;
}

/// The decimal number after the first occurrence of `key`; -1 when the key or the digits are missing.
std::int64_t ReadHeaderInt(fw::ByteView text, fw::ByteView key)
{
    const std::size_t at = text.find(key);
    if (at == fw::ByteView::npos)
        return -1;
    // The digits must follow the key directly, since from_chars skips no blanks. Leading zeros are
    // fine: "0000000105" reads as 105.
    const char* first = text.data() + at + key.size();
    const char* last = text.data() + text.size();
    std::int64_t value = -1;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // A number too large for 64 bits must not look like a missing key, or the caller would go on
    // to its second choice. The largest value fails the caller's range check instead.
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<std::int64_t>::max();
    // A negative number counts as missing, so "StartHTML:-1" makes the caller fall back on the
    // fragment's offsets.
    if (ec != std::errc() || ptr == first || value < 0)
        return -1;
    return value;
}

// The folder of the page that the clipboard text was copied from, against which relative addresses
// can be resolved; empty when the header names no source.
TQXUnicodeString ReadSourceFolder(fw::ByteView text)
{
    constexpr fw::ByteView key = "SourceURL:";
    const std::size_t at = text.find(key);
    if (at == fw::ByteView::npos)
        return {};
    fw::ByteView value = text.substr(at + key.size());
    value = value.substr(0, value.find_first_of("\r\n"));
    TQXUnicodeString source = fw::Utf8ToUnicode(value);
    if (source.starts_with(u"file://"))
        source.erase(0, 7);
    if (source.find(u':') != TQXUnicodeString::npos && source.starts_with(u"/"))
        source.erase(0, 1);
    return QXExtractPathW(source);
}

} // namespace

// Hyperlinks

TQXUnicodeString TQXHTMLLoader::HyperlinkTarget(const TQXUnicodeString& href) const
{
    // An empty address stays empty whatever the options say, rather than being completed with the
    // base path.
    if (href.empty())
        return {};
    TQXUnicodeString target = href;
    // Decoding comes before the base path is applied, so only the page's own text is decoded and a
    // percent sign in the base path is left alone. With the option set the escapes stay as
    // written.
    if (!FQXData->GetOptions().Has(qxoPercentEncodedURL))
        target = DecodeLinkTarget(target);
    if (FProperties->BasePathLinks())
        target = QXGetFullPath(target, FReader->BasePath());
    return target;
}

void TQXHTMLLoader::ReadHyperlink(const TQXUnicodeString& target, int& styleNo, TQXTag& tag, TQXUnicodeString& text)
{
    // With root events the outcome is left to them, and the target is not stored in `tag` here.
    // Without them the target becomes the tag, and `styleNo` and `text` keep what the caller put
    // in.
    if (TQXDataRootEvents* events = FCurrentQXData->GetRootEvents())
        AskHost([&] { events->ReadHyperlink(FCurrentQXData, target, {}, qxlfHTML, styleNo, tag, text); });
    else
        tag = target;
}

TQXUnicodeString TQXHTMLLoader::GetHint() const
{
    // The search runs from the innermost open element outwards, so the nearest title wins. It ends
    // at the link, whose own title is still read: a title on a block around the link is not used
    // as the link's hint.
    TQXTagInfoStack& context = FReader->Context();
    for (int i = context.Count() - 1; i >= 0; --i) {
        const TQXTagInfo& tag = context.Item(i);
        TQXUnicodeString title = tag.Attribute(u"title");
        if (!title.empty())
            return title;
        if (tag.TagName() == u"a")
            break;
    }
    return {};
}

// Checkpoints

void TQXHTMLLoader::ConvertIDToCheckpoint(TQXTagInfo* tagInfo)
{
    // One name is held at a time, so a later id replaces one that has not been used yet.
    if (tagInfo && FProperties->IDAsCheckpoints() && !tagInfo->ID().empty())
        FCheckpointName = tagInfo->ID();
}

void TQXHTMLLoader::TagAHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (!CanAdd())
        return;
    // The id goes first so that the name can override it: an anchor with id "x" and name "y"
    // leaves "y".
    ConvertIDToCheckpoint(tagInfo);
    TQXUnicodeString name = tagInfo->Attribute(u"name");
    if (!name.empty())
        FCheckpointName = std::move(name);
}

// Document properties

namespace {

/// The parameters of the document's root, made on first use.
TQXDocParameters* DocParameters(TCustomQXData& qxData)
{
    // The parameters belong to the outermost document, so a load into a table cell still reaches
    // those of the whole document. Callers must expect null.
    TQXDataRootProperties* root = qxData.GetAbsoluteRootData()->GetRootProperties();
    return root ? root->GetDocParameters() : nullptr;
}

} // namespace

void TQXHTMLLoader::DoOnReaderTitle(TQXHTMLReader* /*sender*/, const TQXUnicodeString& text)
{
    if (TQXDocParameters* params = DocParameters(*FQXData))
        params->Title = text;
}

void TQXHTMLLoader::TagMetaHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    TQXDocParameters* params = DocParameters(*FQXData);
    if (!params)
        return;
    // The attribute's value is compared in lower case, so "Author" and "AUTHOR" match as well.
    // When a page repeats an entry, the last one stays.
    const TQXUnicodeString name = fw::LowerCase(tagInfo->Attribute(u"name"));
    if (name == u"description")
        params->Comments = tagInfo->Attribute(u"content");
    else if (name == u"author")
        params->Author = tagInfo->Attribute(u"content");
}

// The body

void TQXHTMLLoader::TagBodyHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    // Runs before the checks below, so the templates are made even when HTML is inserted or the
    // background is not read.
    CreateStyleTemplates(tagInfo);
    if (Inserting() || !FProperties->ReadBackground())
        return;
    // Gives null both when there is no control and when it is of another kind; margins and
    // background are then left out.
    auto* viewer = dynamic_cast<TCustomFolian*>(FFolian);
    if (!viewer)
        return;
    const TQXHTMLStylesInfo& style = CurrentStyle();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    // Margin and padding of the body become one viewer margin. Percentages do not convert and
    // count as 0.
    const TQXHTMLBox box = GetMarginsPlusPadding(style, fontSize, *FQXStyle);
    viewer->LeftMargin = FQXStyle->GetAsStandardPixels(box.Left);
    viewer->TopMargin = FQXStyle->GetAsStandardPixels(box.Top);
    viewer->RightMargin = FQXStyle->GetAsStandardPixels(box.Right);
    viewer->BottomMargin = FQXStyle->GetAsStandardPixels(box.Bottom);
    const fw::TAlphaColor color = style.GetActualNonMainColor(qxhtmlceBackground);
    // A resolved colour of 0 means that the body sets none, and the viewer is then given opaque
    // white.
    viewer->SetColor(color != 0 ? color : 0xFFFFFFFF);
    if (style.BackgroundImageUrl.empty())
        return;
    // A picture that cannot be loaded ends the handler here, with the margins and the colour
    // already applied.
    fw::Owned<TQXGraphicFM> picture = LoadPicture(FQXData, style.BackgroundImageUrl, 0, 0, false);
    if (!picture)
        return;
    viewer->BackgroundProperties()->SetVisible(true);
    auto holder = fw::Make<TQXPictureFM>();
    holder->SetGraphic(picture.get());
    viewer->SetBackgroundPicture(holder.get());
    AssignBackgroundProperties(style, *viewer->BackgroundProperties(), fontSize, *FQXStyle, true);
}

// Clipboard HTML

void TQXHTMLLoader::CommentStartFragmentHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    // Opens the content for a load that began at StartHTML, where everything before the marker is
    // read but not inserted.
    FCanAddContent = true;
}

void TQXHTMLLoader::CommentEndFragmentHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    FCanAddContent = false;
}

bool TQXHTMLLoader::InsertFromClipboardStringEd(fw::ByteView clipboardText, TCustomQXData* qxData, int& index)
{
    // Saved because `index` is about to be overwritten and is needed again once the header has
    // proved usable.
    const int insertPoint = index;
    index = -1; // nothing inserted, whatever fails below
    if (!clipboardText.starts_with("Version:"))
        return false;
    std::int64_t start = ReadHeaderInt(clipboardText, "StartHTML:");
    // The fragment's own start offset leaves its marker comment out, so the content counts from the start;
    // the end marker is honoured whichever end offset is given.
    const bool startsAtFragment = start < 0;
    if (startsAtFragment)
        start = ReadHeaderInt(clipboardText, "StartFragment:");
    if (start < 0)
        return false;
    // Offsets count bytes from the start of the clipboard text, header included, which is why they
    // are applied to `clipboardText` directly.
    std::int64_t end = ReadHeaderInt(clipboardText, "EndHTML:");
    if (end < 0)
        end = ReadHeaderInt(clipboardText, "EndFragment:");
    const auto size = static_cast<std::int64_t>(clipboardText.size());
    // Together with the test of `start` this keeps the range inside the text: a text of 500 bytes
    // with an end of 600 is refused. An end equal to the start passes and gives an empty stream.
    if (end < 0 || end > size || end < start)
        return false;
    // The loader's fields are set only from here on, so a refused header leaves them as they were.
    FBasePath = ReadSourceFolder(clipboardText);
    fw::TMemoryStream stream;
    stream.WriteBuffer(clipboardText.data() + start, end - start);
    // Writing leaves the position at the end of the stream, where the load would find nothing to
    // read.
    stream.SetPosition(0);
    FQXData = qxData;
    FInsertPoint = insertPoint;
    index = insertPoint;
    FEditFlag = true;
    FInsertFlag = true;
    // A load from the fragment's own offset never meets the start marker, so it must begin with
    // content allowed; a load from StartHTML waits for CommentStartFragmentHandler.
    FCanAddContent = startsAtFragment;
    FFragmentMarkers = true;
    return RunLoad(stream, true, fw::CP_UTF8, &index);
}

} // namespace folian
