#include "chat/fmxQXChat.Model.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace folian {

// --- TQXChatPropertyGroup

void TQXChatPropertyGroup::Assign(const fw::TPersistent* source)
{
    if (!source || source->ClassType() != ClassType()) {
        TPersistent::Assign(source);
        return;
    }
    for (const fw::TPropInfo* prop : fw::detail::PublishedOf(ClassType())->List) {
        switch (prop->Kind()) {
        case fw::pkInteger:
        case fw::pkBoolean:
        case fw::pkEnumeration:
            prop->SetOrdinal(*this, prop->GetOrdinal(*source));
            break;
        case fw::pkSet:
            prop->SetSet(*this, prop->GetSet(*source));
            break;
        case fw::pkFloat:
            prop->SetFloat(*this, prop->GetFloat(*source));
            break;
        case fw::pkString:
            prop->SetString(*this, prop->GetString(*source));
            break;
        case fw::pkAnsiString:
            prop->SetAnsiString(*this, prop->GetAnsiString(*source));
            break;
        case fw::pkObject:
            // Fonts and pictures: the setters copy.
            prop->SetObject(*this, prop->GetObject(*source));
            break;
        case fw::pkVariant:
            prop->SetVariant(*this, prop->GetVariant(*source));
            break;
        case fw::pkCollection:
        case fw::pkComponent:
        case fw::pkStringList:
            break;
        }
    }
}

// --- TQXChatUITexts

TQXChatUITexts::TQXChatUITexts(fw::TPersistent* owner) : TQXChatPropertyGroup(owner)
{
    for (int id = qxctidB; id <= qxctidDeletedMessage; ++id)
        FTexts[id] = GetInitialText(TQXChatUITextId(id));
}

void TQXChatUITexts::Publish(fw::Properties<TQXChatUITexts>& table)
{
    using T = TQXChatUITexts;
    table.Add("B", &T::TextAt<qxctidB>, &T::SetTextAt<qxctidB>).Stored(&T::StoreTextAt<qxctidB>);
    table.Add("KB", &T::TextAt<qxctidKB>, &T::SetTextAt<qxctidKB>).Stored(&T::StoreTextAt<qxctidKB>);
    table.Add("MB", &T::TextAt<qxctidMB>, &T::SetTextAt<qxctidMB>).Stored(&T::StoreTextAt<qxctidMB>);
    table.Add("GB", &T::TextAt<qxctidGB>, &T::SetTextAt<qxctidGB>).Stored(&T::StoreTextAt<qxctidGB>);
    table.Add("Edited", &T::TextAt<qxctidEdited>, &T::SetTextAt<qxctidEdited>).Stored(&T::StoreTextAt<qxctidEdited>);
    table.Add("DeletedMessage", &T::TextAt<qxctidDeletedMessage>, &T::SetTextAt<qxctidDeletedMessage>)
        .Stored(&T::StoreTextAt<qxctidDeletedMessage>);
}

fw::UnicodeString TQXChatUITexts::GetInitialText(TQXChatUITextId id)
{
    switch (id) {
    case qxctidB:
        return u"B";
    case qxctidKB:
        return u"KB";
    case qxctidMB:
        return u"MB";
    case qxctidGB:
        return u"GB";
    case qxctidEdited:
        return u"edited";
    case qxctidDeletedMessage:
        return u"Deleted message";
    }
    return {};
}

// --- TQXChatFonts

namespace {

struct ChatFontDefault {
    float Size;
    fw::TFontStyles Style;
    fw::TAlphaColor Color;
};

// In the order of TQXChatFontId.
const ChatFontDefault chatFontDefaults[] = {
    {10, {}, 0xFF000000},
    {10, {fw::fsBold}, 0xFF000000},
    {10, {fw::fsItalic}, 0xFF000000},
    {10, {fw::fsBold}, 0xFFFFFFFF},
    {9, {}, 0xFF808080},
    {10, {fw::fsBold}, 0xFF000000},
    {9, {}, 0xFF808080},
    {10, {fw::fsItalic}, 0xFF808080},
};

} // namespace

TQXChatFonts::~TQXChatFonts() = default;

void TQXChatFonts::Init()
{
    TQXChatPropertyGroup::Init();
    for (size_t i = 0; i < FFonts.size(); ++i) {
        const ChatFontDefault& def = chatFontDefaults[i];
        FFonts[i] = fw::Make<TQXFont>(u"Segoe UI", def.Size, def.Style, def.Color);
    }
}

void TQXChatFonts::Publish(fw::Properties<TQXChatFonts>& table)
{
    using T = TQXChatFonts;
    table.Add("MessageFont", &T::FontAt<qxcfMessage>, &T::SetFontAt<qxcfMessage>);
    table.Add("UserNameFont", &T::FontAt<qxcfUserName>, &T::SetFontAt<qxcfUserName>);
    table.Add("QuoteFont", &T::FontAt<qxcfQuote>, &T::SetFontAt<qxcfQuote>);
    table.Add("DateFont", &T::FontAt<qxcfDate>, &T::SetFontAt<qxcfDate>);
    table.Add("TimeFont", &T::FontAt<qxcfTime>, &T::SetFontAt<qxcfTime>);
    table.Add("FileNameFont", &T::FontAt<qxcfFileName>, &T::SetFontAt<qxcfFileName>);
    table.Add("FileInfoFont", &T::FontAt<qxcfFileInfo>, &T::SetFontAt<qxcfFileInfo>);
    table.Add("DeletedMessageFont", &T::FontAt<qxcfDeletedMessage>, &T::SetFontAt<qxcfDeletedMessage>);
}

void TQXChatFonts::SetFont(TQXChatFontId id, const TQXFont* value)
{
    FFonts[id]->Assign(value);
}

void TQXChatFonts::SetFontName(fw::UnicodeView fontName)
{
    for (auto& font : FFonts)
        font->Name = fontName;
}

void TQXChatFonts::SetDefautlFontName()
{
    SetFontName(QXDefaultLoadProperties->DefaultFontName());
}

// --- TQXChatMessageStatusLine

void TQXChatMessageStatusLine::Publish(fw::Properties<TQXChatMessageStatusLine>& table)
{
    using T = TQXChatMessageStatusLine;
    table.Add("NewImageIndex", &T::NewImageIndex).Default(-1);
    table.Add("SentImageIndex", &T::SentImageIndex).Default(-1);
    table.Add("ReadImageIndex", &T::ReadImageIndex).Default(-1);
    table.Add("FailedImageIndex", &T::FailedImageIndex).Default(-1);
    // Images is not published: image lists are no components, so a stream cannot name one.
    table.Add("ImagesWidth", &T::ImagesWidth).Default(16);
    table.Add("ImagesHeight", &T::ImagesHeight).Default(16);
    table.Add("MinStatusLineHeight", &T::MinStatusLineHeight).Default(16);
    table.Add("StatusLineContent", &T::StatusLineContent).Default({qxsliTime, qxsliState, qxsliEdited});
    table.Add("StatusLineLocation", &T::StatusLineLocation).Default(qxsllBelowInside);
}

int TQXChatMessageStatusLine::GetImageIndexForState(TQXChatMessageState state) const
{
    switch (state) {
    case qxcmsNew:
        return NewImageIndex;
    case qxcmsSent:
        return SentImageIndex;
    case qxcmsRead:
        return ReadImageIndex;
    case qxcmsFailed:
        return FailedImageIndex;
    case qxcmsDefault:
    case qxcmsDeleted:
        break;
    }
    return -1;
}

void TQXChatMessageStatusLine::Assign(const fw::TPersistent* source)
{
    TQXChatPropertyGroup::Assign(source);
    if (auto* line = dynamic_cast<const TQXChatMessageStatusLine*>(source))
        FImages = line->FImages;
}

// --- TQXChatDateProperties

void TQXChatDateProperties::Publish(fw::Properties<TQXChatDateProperties>& table)
{
    using T = TQXChatDateProperties;
    table.Add("DateFormatOld", &T::DateFormatOld).Stored(&T::StoreDateFormatOld);
    table.Add("DateFormatNew", &T::DateFormatNew).Stored(&T::StoreDateFormatNew);
    table.Add("PaddingVertical", &T::PaddingVertical).Default(6);
    table.Add("PaddingHorizontal", &T::PaddingHorizontal).Default(15);
    table.Add("MarginAbove", &T::MarginAbove).Default(5);
    table.Add("MarginBelow", &T::MarginBelow).Default(3);
    table.Add("BackColor", &T::BackColor).Default(0xFF808080);
}

// --- TQXChatFileIconsProperties

TQXChatFileIconsProperties::~TQXChatFileIconsProperties() = default;

void TQXChatFileIconsProperties::Init()
{
    TQXChatPropertyGroup::Init();
    for (auto& picture : FPictures)
        picture = fw::Make<TQXPictureFM>();
}

void TQXChatFileIconsProperties::Publish(fw::Properties<TQXChatFileIconsProperties>& table)
{
    using T = TQXChatFileIconsProperties;
    table.Add("PictureDownload", &T::PictureAt<qxcftDownload>, &T::SetPictureAt<qxcftDownload>);
    table.Add("PictureDocument", &T::PictureAt<qxcftDocument>, &T::SetPictureAt<qxcftDocument>);
    table.Add("PictureImage", &T::PictureAt<qxcftImage>, &T::SetPictureAt<qxcftImage>);
    table.Add("PictureAudio", &T::PictureAt<qxcftAudio>, &T::SetPictureAt<qxcftAudio>);
    table.Add("PictureVideo", &T::PictureAt<qxcftVideo>, &T::SetPictureAt<qxcftVideo>);
    table.Add("PictureArchive", &T::PictureAt<qxcftArchive>, &T::SetPictureAt<qxcftArchive>);
    table.Add("IconSize", &T::IconSize).Default(50);
    table.Add("IconColor", &T::IconColor).Default(0xFFFFFFFF);
    table.Add("IconPadding", &T::IconPadding).Default(10);
    table.Add("ScalePictures", &T::ScalePictures).Default(false);
}

void TQXChatFileIconsProperties::SetPicture(TQXChatFileType fileType, TQXPictureFM* value)
{
    FPictures[fileType]->Assign(value);
}

TQXGraphicFM* TQXChatFileIconsProperties::GetFileGraphic(TQXChatFileType fileType) const
{
    return FPictures[fileType]->Graphic();
}

namespace {

using Extensions = std::initializer_list<std::u16string_view>;

struct FileCategory {
    TQXChatFileType Type;
    Extensions Names;
};

// Searched in this order; the first list that holds the extension decides.
const FileCategory fileCategories[] = {
    {qxcftImage, {u"jpg", u"jpeg", u"png", u"gif", u"bmp", u"tiff", u"tif", u"webp", u"svg", u"heic", u"ico", u"avif"}},
    {qxcftAudio, {u"mp3", u"wav", u"ogg", u"flac", u"aac", u"m4a", u"wma", u"aiff", u"alac", u"opus", u"mid", u"amr"}},
    {qxcftVideo,
        {u"mp4", u"avi", u"mkv", u"mov", u"wmv", u"webm", u"flv", u"mpeg", u"mpg", u"m4v", u"3gp", u"ts", u"vob",
            u"ogv"}},
    {qxcftArchive,
        {u"zip", u"rar", u"7z", u"tar", u"gz", u"bz2", u"xz", u"cab", u"iso", u"dmg", u"lz", u"lzma", u"zst"}},
};

} // namespace

TQXChatFileType TQXChatFileIconsProperties::GetFileCategory(fw::UnicodeView fileName)
{
    const size_t dot = fileName.rfind(u'.');
    if (dot == fw::UnicodeView::npos)
        return qxcftDocument;
    const TQXUnicodeString extension = QXLowerCaseW(fileName.substr(dot + 1));
    for (const FileCategory& category : fileCategories)
        if (std::ranges::find(category.Names, std::u16string_view(extension)) != category.Names.end())
            return category.Type;
    return qxcftDocument;
}

// --- TQXChatCalloutProperties

void TQXChatCalloutProperties::Publish(fw::Properties<TQXChatCalloutProperties>& table)
{
    using T = TQXChatCalloutProperties;
    table.Add("CornerRadiusSmall", &T::CornerRadiusSmall).Default(5);
    table.Add("CornerRadiusLarge", &T::CornerRadiusLarge).Default(10);
    table.Add("Padding", &T::Padding).Default(10);
    table.Add("Margin", &T::Margin).Default(3);
    table.Add("MinOppositeMargin", &T::MinOppositeMargin).Default(50);
    table.Add("Spacing", &T::Spacing).Default(2);
    table.Add("MaxWidth", &T::MaxWidth).Default(440);
    table.Add("MinWidth", &T::MinWidth).Default(100);
    table.Add("ArrowWidth", &T::ArrowWidth).Default(10);
    table.Add("ArrowHeight", &T::ArrowHeight).Default(10);
    table.Add("ShadowOpacity", &T::ShadowOpacity).Default(35000);
    table.Add("CalloutType", &T::CalloutType).Default(qxctCurved);
}

// --- TQXChatQuoteProperties, TQXChatUserPictureProperties

void TQXChatQuoteProperties::Publish(fw::Properties<TQXChatQuoteProperties>& table)
{
    using T = TQXChatQuoteProperties;
    table.Add("Padding", &T::Padding).Default(10);
    table.Add("CornerRadius", &T::CornerRadius).Default(5);
    table.Add("MaxAutoQuoteLength", &T::MaxAutoQuoteLength).Default(25);
    table.Add("CompactQuotes", &T::CompactQuotes).Default(false);
}

void TQXChatUserPictureProperties::Publish(fw::Properties<TQXChatUserPictureProperties>& table)
{
    using T = TQXChatUserPictureProperties;
    table.Add("Position", &T::Position).Default(qxcuppBottom);
    table.Add("Size", &T::Size).Default(34);
}

// --- File sizes

TQXUnicodeString QXChatFormatFileSize(std::int64_t size, const TQXChatUITexts& texts)
{
    if (size < 0)
        return {};
    if (size < 1024)
        return fw::Format(u"%d %s", size, texts.Text(qxctidB));
    struct Unit {
        std::int64_t Limit;
        double Divisor;
        TQXChatUITextId Text;
    };
    static constexpr Unit units[]
        = {{1048576, 1024.0, qxctidKB}, {1073741824, 1048576.0, qxctidMB}, {INT64_MAX, 1073741824.0, qxctidGB}};
    const Unit* unit = std::ranges::find_if(units, [size](const Unit& u) { return size < u.Limit; });
    if (unit == std::end(units))
        unit = &units[2];
    TQXUnicodeString number = fw::Format(u"%.2f", double(size) / unit->Divisor);
    std::ranges::replace(number, u'.', QXFormatSettings().DecimalSeparator);
    return number + u' ' + texts.Text(unit->Text);
}

} // namespace folian
