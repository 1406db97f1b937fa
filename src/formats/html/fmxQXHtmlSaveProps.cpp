#include "formats/html/fmxQXHtmlSaveProps.h"

namespace folian {

TQXHTMLSaveProperties::TQXHTMLSaveProperties(bool preferInlineImages)
    : FPreferInlineImages(preferInlineImages), FImageOptions(DefaultImageOptions())
{
}

void TQXHTMLSaveProperties::Publish(fw::Properties<TQXHTMLSaveProperties>& table)
{
    using C = TQXHTMLSaveProperties;
    table.Add("Encoding", &C::Encoding, &C::SetEncoding).Default(qxhtmleUTF8);
    table.Add("EncodingStr", &C::EncodingStr, &C::SetEncodingStr).Stored(&C::StoreEncodingStr);
    table.Add("HTMLVersion", &C::HTMLVersion, &C::SetHTMLVersion).Default(qxhtmlvHTML);
    table.Add("HTMLSavingType", &C::HTMLSavingType, &C::SetHTMLSavingType).Default(qxhtmlstNormal);
    table.Add("ImageOptions", &C::ImageOptions, &C::SetImageOptions).Stored(&C::StoreImageOptions);
    table.Add("CSSSavingType", &C::CSSSavingType, &C::SetCSSSavingType).Default(qxcssstStyleSheet);
    table.Add("CSSOptions", &C::CSSOptions, &C::SetCSSOptions).Default(TQXHTMLCSSSaveOptions{});
    table.Add("ListMarkerSavingType", &C::ListMarkerSavingType, &C::SetListMarkerSavingType).Default(qxhtmlmstNormal);
    table.Add("Default0Style", &C::Default0Style, &C::SetDefault0Style).Default(false);
    table.Add("SaveHeaderAndFooter", &C::SaveHeaderAndFooter, &C::SetSaveHeaderAndFooter).Default(false);
    table.Add("UseCheckpointNames", &C::UseCheckpointNames, &C::SetUseCheckpointNames).Default(true);
    table.Add("ImagesPrefix", &C::ImagesPrefix, &C::SetImagesPrefix).Stored(&C::StoreImagesPrefix);
    table.Add("CheckpointsPrefix", &C::CheckpointsPrefix, &C::SetCheckpointsPrefix).Stored(&C::StoreCheckpointsPrefix);
    table.Add("ExtraStyles", &C::ExtraStyles, &C::SetExtraStyles).Stored(&C::StoreExtraStyles);
    table.Add("ExternalCSSFileName", &C::ExternalCSSFileName, &C::SetExternalCSSFileName)
        .Stored(&C::StoreExternalCSSFileName);
}

TQXHTMLSaveImageOptions TQXHTMLSaveProperties::DefaultImageOptions() const
{
    return FPreferInlineImages ? TQXHTMLSaveImageOptions{qxhtmlsioInlineImages} : TQXHTMLSaveImageOptions{};
}

#define FOLIAN_HTML_SETTER(Name, Type)                                                                                 \
    void TQXHTMLSaveProperties::Set##Name(Type value)                                                                  \
    {                                                                                                                  \
        if (F##Name == value)                                                                                          \
            return;                                                                                                    \
        F##Name = value;                                                                                               \
        Changed();                                                                                                     \
    }
FOLIAN_HTML_SETTER(Encoding, TQXHTMLEncoding)
FOLIAN_HTML_SETTER(EncodingStr, const TQXUnicodeString&)
FOLIAN_HTML_SETTER(HTMLVersion, TQXHTMLVersion)
FOLIAN_HTML_SETTER(HTMLSavingType, TQXHTMLSavingType)
FOLIAN_HTML_SETTER(ImageOptions, TQXHTMLSaveImageOptions)
FOLIAN_HTML_SETTER(CSSSavingType, TQXCSSSavingType)
FOLIAN_HTML_SETTER(CSSOptions, TQXHTMLCSSSaveOptions)
FOLIAN_HTML_SETTER(ListMarkerSavingType, TQXHTMLListMarkerSavingType)
FOLIAN_HTML_SETTER(Default0Style, bool)
FOLIAN_HTML_SETTER(SaveHeaderAndFooter, bool)
FOLIAN_HTML_SETTER(UseCheckpointNames, bool)
FOLIAN_HTML_SETTER(ImagesPrefix, const TQXUnicodeString&)
FOLIAN_HTML_SETTER(CheckpointsPrefix, const TQXUnicodeString&)
FOLIAN_HTML_SETTER(ExtraStyles, const TQXUnicodeString&)
FOLIAN_HTML_SETTER(ExternalCSSFileName, const TQXUnicodeString&)
#undef FOLIAN_HTML_SETTER

void TQXHTMLSaveProperties::Assign(const fw::TPersistent* source)
{
    const auto* other = dynamic_cast<const TQXHTMLSaveProperties*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    FPreferInlineImages = other->FPreferInlineImages;
    FEncoding = other->FEncoding;
    FEncodingStr = other->FEncodingStr;
    FHTMLVersion = other->FHTMLVersion;
    FHTMLSavingType = other->FHTMLSavingType;
    FImageOptions = other->FImageOptions;
    FCSSSavingType = other->FCSSSavingType;
    FCSSOptions = other->FCSSOptions;
    FListMarkerSavingType = other->FListMarkerSavingType;
    FDefault0Style = other->FDefault0Style;
    FSaveHeaderAndFooter = other->FSaveHeaderAndFooter;
    FUseCheckpointNames = other->FUseCheckpointNames;
    FImagesPrefix = other->FImagesPrefix;
    FCheckpointsPrefix = other->FCheckpointsPrefix;
    FExtraStyles = other->FExtraStyles;
    FExternalCSSFileName = other->FExternalCSSFileName;
}

} // namespace folian
