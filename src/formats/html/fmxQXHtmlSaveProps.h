#pragma once

// The HTML export settings of a viewer. They are published, so that they are set in the designer and
// stored with the form; each export copies them into its saving context (fmxQXHtmlSaving.h) and reads
// them only then.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/streaming/fwPersistent.h"
#include "framework/streaming/fwProperties.h"

namespace folian {

class TQXHTMLSaveProperties : public fw::TPersistent {
    FW_CLASS(TQXHTMLSaveProperties, fw::TPersistent)

public:
    /// `preferInlineImages` makes [`qxhtmlsioInlineImages`] the default of `ImageOptions`.
    explicit TQXHTMLSaveProperties(bool preferInlineImages = false);
    static void Publish(fw::Properties<TQXHTMLSaveProperties>& table);

    // Every setter stores a value that differs from the current one and then calls `Changed`.

    TQXHTMLEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TQXHTMLEncoding value);
    /// Written into the page in place of the computed charset name when not empty.
    const TQXUnicodeString& EncodingStr() const { return FEncodingStr; }
    void SetEncodingStr(const TQXUnicodeString& value);
    TQXHTMLVersion HTMLVersion() const { return FHTMLVersion; }
    void SetHTMLVersion(TQXHTMLVersion value);
    TQXHTMLSavingType HTMLSavingType() const { return FHTMLSavingType; }
    void SetHTMLSavingType(TQXHTMLSavingType value);
    TQXHTMLSaveImageOptions ImageOptions() const { return FImageOptions; }
    void SetImageOptions(TQXHTMLSaveImageOptions value);
    TQXCSSSavingType CSSSavingType() const { return FCSSSavingType; }
    void SetCSSSavingType(TQXCSSSavingType value);
    TQXHTMLCSSSaveOptions CSSOptions() const { return FCSSOptions; }
    void SetCSSOptions(TQXHTMLCSSSaveOptions value);
    TQXHTMLListMarkerSavingType ListMarkerSavingType() const { return FListMarkerSavingType; }
    void SetListMarkerSavingType(TQXHTMLListMarkerSavingType value);
    /// Text style 0 is the page default.
    bool Default0Style() const { return FDefault0Style; }
    void SetDefault0Style(bool value);
    /// The normal (or first-page) header and footer are written around the document.
    bool SaveHeaderAndFooter() const { return FSaveHeaderAndFooter; }
    void SetSaveHeaderAndFooter(bool value);
    /// Named checkpoints are anchored by their names.
    bool UseCheckpointNames() const { return FUseCheckpointNames; }
    void SetUseCheckpointNames(bool value);
    /// The start of the names of picture files written beside the page.
    const TQXUnicodeString& ImagesPrefix() const { return FImagesPrefix; }
    void SetImagesPrefix(const TQXUnicodeString& value);
    /// The start of the anchor names of unnamed checkpoints.
    const TQXUnicodeString& CheckpointsPrefix() const { return FCheckpointsPrefix; }
    void SetCheckpointsPrefix(const TQXUnicodeString& value);
    /// CSS written into the style block of the head as it stands.
    const TQXUnicodeString& ExtraStyles() const { return FExtraStyles; }
    void SetExtraStyles(const TQXUnicodeString& value);
    /// A style sheet file linked from the head; the style sheet's own CSS is then left out.
    const TQXUnicodeString& ExternalCSSFileName() const { return FExternalCSSFileName; }
    void SetExternalCSSFileName(const TQXUnicodeString& value);

    bool PreferInlineImages() const { return FPreferInlineImages; }

    /// From other settings: every property and the inline-picture preference; anything else goes to the
    /// base (fw::EConvertError).
    void Assign(const fw::TPersistent* source) override;

protected:
    /// Called after a setter changed a value; nothing here.
    virtual void Changed() { }

private:
    TQXHTMLSaveImageOptions DefaultImageOptions() const;
    bool StoreImageOptions() const { return FImageOptions != DefaultImageOptions(); }
    bool StoreEncodingStr() const { return !FEncodingStr.empty(); }
    bool StoreImagesPrefix() const { return FImagesPrefix != u"img"; }
    bool StoreCheckpointsPrefix() const { return FCheckpointsPrefix != u"cp"; }
    bool StoreExtraStyles() const { return !FExtraStyles.empty(); }
    bool StoreExternalCSSFileName() const { return !FExternalCSSFileName.empty(); }

    bool FPreferInlineImages = false;
    TQXHTMLEncoding FEncoding = qxhtmleUTF8;
    TQXUnicodeString FEncodingStr;
    TQXHTMLVersion FHTMLVersion = qxhtmlvHTML;
    TQXHTMLSavingType FHTMLSavingType = qxhtmlstNormal;
    TQXHTMLSaveImageOptions FImageOptions;
    TQXCSSSavingType FCSSSavingType = qxcssstStyleSheet;
    TQXHTMLCSSSaveOptions FCSSOptions;
    TQXHTMLListMarkerSavingType FListMarkerSavingType = qxhtmlmstNormal;
    bool FDefault0Style = false;
    bool FSaveHeaderAndFooter = false;
    bool FUseCheckpointNames = true;
    TQXUnicodeString FImagesPrefix = u"img";
    TQXUnicodeString FCheckpointsPrefix = u"cp";
    TQXUnicodeString FExtraStyles;
    TQXUnicodeString FExternalCSSFileName;
};

} // namespace folian
