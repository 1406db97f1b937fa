// The viewer's HTML: its export settings and the saving methods, with the legacy option sets or the
// published settings; its import settings, kept by the root properties, and loading.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXFileFuncs.h"
#include "viewer/fmxFolianQXData.h"

namespace folian {

namespace {

// The callers fill this by position with braces. The five strings have the same type, so changing
// their order here would swap values without an error from the compiler.
struct LegacyPage {
    TQXUnicodeString Title, ImagesPrefix, ExtraStyles, ExternalCSS, CPPrefix;
    TQXHTMLSavingType SavingType = qxhtmlstNormal;
};

} // namespace

// Null when there are no root properties; FillFromSettings checks for that.
TQXHTMLSaveProperties* TCustomFolian::HTMLSaveProperties() const
{
    TQXDataRootProperties* root = RootProperties();
    return root ? root->GetHTMLSaveProperties() : nullptr;
}

void TCustomFolian::SetHTMLSaveProperties(const TQXHTMLSaveProperties* value)
{
    if (TQXDataRootProperties* root = RootProperties())
        root->SetHTMLSaveProperties(value);
}

// Turns the option flags into one part. Without any of the three flags the page is complete; if
// several are set, middle wins over first and first over last, so first with last gives the first
// part.
TQXHTMLSavingPart TCustomFolian::GetHTMLSavingPart(TQXSaveOptions options)
{
    if (!options.Has(qxsoFirstOnly) && !options.Has(qxsoMiddleOnly) && !options.Has(qxsoLastOnly))
        return qxhtmlspComplete;
    if (options.Has(qxsoMiddleOnly))
        return qxhtmlspMiddle;
    if (options.Has(qxsoFirstOnly))
        return qxhtmlspFirst;
    return qxhtmlspLast;
}

namespace {

// Fills the saving data from the arguments of the older methods. The published settings and the
// document parameters are not consulted, so a title comes only from the caller.
void FillLegacy(TQXHTMLSavingData& data, const TCustomFolian& viewer, const LegacyPage& page, TQXSaveOptions options)
{
    data.ImagesPrefix = page.ImagesPrefix;
    data.CheckpointsPrefix = page.CPPrefix;
    data.AssignHTMLOptions(options);
    // Set after the options, so that the type chosen by the calling method is the one that stands.
    data.HTMLSavingType = page.SavingType;
    // Image numbering starts again with each save.
    data.ImgSaveNo = 0;
    data.Title = page.Title;
    data.ExtraStyles = page.ExtraStyles;
    data.ExternalCSSFileName = page.ExternalCSS;
    data.LeftMargin = viewer.LeftMargin;
    data.TopMargin = viewer.TopMargin;
    data.RightMargin = viewer.RightMargin;
    data.BottomMargin = viewer.BottomMargin;
}

// Fills the saving data from the published settings, for the two overloads that take a part.
// Without root properties the data keeps its defaults, apart from the margins.
void FillFromSettings(TQXHTMLSavingData& data, TCustomFolian& viewer)
{
    if (TQXHTMLSaveProperties* props = viewer.HTMLSaveProperties())
        data.AssignProps(*props);
    // The parameters are fetched only if they have been assigned. They come after the settings, so
    // their title, even an empty one, replaces what was there.
    if (TQXDataRootProperties* root = viewer.RootProperties(); root && root->IsDocParametersAssigned()) {
        TQXDocParameters* params = root->GetDocParameters();
        data.Title = params->Title;
        data.Description = params->Comments;
        data.Author = params->Author;
    }
    // Margins are taken from the viewer itself in both ways of filling, so the page follows what
    // the control currently uses.
    data.LeftMargin = viewer.LeftMargin;
    data.TopMargin = viewer.TopMargin;
    data.RightMargin = viewer.RightMargin;
    data.BottomMargin = viewer.BottomMargin;
}

} // namespace

// The extended methods always save the normal type, with the caller's style sheet and checkpoint
// prefix; the short ones below save the simplified type.
bool TCustomFolian::SaveHTMLEx(const TQXUnicodeString& fileName, const TQXUnicodeString& title,
    const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& extraStyles, const TQXUnicodeString& externalCSS,
    const TQXUnicodeString& cpPrefix, TQXSaveOptions options)
{
    TQXHTMLSavingData data;
    FillLegacy(data, *this, {title, imagesPrefix, extraStyles, externalCSS, cpPrefix, qxhtmlstNormal}, options);
    return FQXData->SaveHTMLEx(fileName, GetColor(), BackgroundProperties(), data, GetHTMLSavingPart(options));
}

bool TCustomFolian::SaveHTMLToStreamEx(fw::TStream& stream, const TQXUnicodeString& path, const TQXUnicodeString& title,
    const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& extraStyles, const TQXUnicodeString& externalCSS,
    const TQXUnicodeString& cpPrefix, TQXSaveOptions options)
{
    TQXHTMLSavingData data;
    FillLegacy(data, *this, {title, imagesPrefix, extraStyles, externalCSS, cpPrefix, qxhtmlstNormal}, options);
    // A stream has no file name to derive a folder from, so the caller's path is stored
    // separately; FillLegacy does not set it.
    data.Path = path;
    return FQXData->SaveHTMLToStreamEx(stream, GetColor(), BackgroundProperties(), data, GetHTMLSavingPart(options));
}

bool TCustomFolian::SaveHTML(const TQXUnicodeString& fileName, const TQXUnicodeString& title,
    const TQXUnicodeString& imagesPrefix, TQXSaveOptions options)
{
    TQXHTMLSavingData data;
    // The short form has no arguments for extra styles or an external style sheet, so both stay
    // empty, and the checkpoint prefix is fixed.
    FillLegacy(data, *this, {title, imagesPrefix, {}, {}, u"FolianCheckpoint", qxhtmlstSimplified}, options);
    return FQXData->SaveHTML(fileName, GetColor(), BackgroundProperties(), data, GetHTMLSavingPart(options));
}

bool TCustomFolian::SaveHTMLToStream(fw::TStream& stream, const TQXUnicodeString& path, const TQXUnicodeString& title,
    const TQXUnicodeString& imagesPrefix, TQXSaveOptions options)
{
    TQXHTMLSavingData data;
    FillLegacy(data, *this, {title, imagesPrefix, {}, {}, u"FolianCheckpoint", qxhtmlstSimplified}, options);
    data.Path = path;
    return FQXData->SaveHTMLToStream(stream, GetColor(), BackgroundProperties(), data, GetHTMLSavingPart(options));
}

bool TCustomFolian::SaveHTMLToStream(fw::TStream& stream, const TQXUnicodeString& path, TQXHTMLSavingPart part)
{
    TQXHTMLSavingData data;
    FillFromSettings(data, *this);
    data.Path = path;
    // Here the settings, not the choice of method, decide between the two writers. The part is
    // given directly, so no option flags are translated.
    switch (data.HTMLSavingType) {
    case qxhtmlstNormal:
        return FQXData->SaveHTMLToStreamEx(stream, GetColor(), BackgroundProperties(), data, part);
    case qxhtmlstSimplified:
        return FQXData->SaveHTMLToStream(stream, GetColor(), BackgroundProperties(), data, part);
    }
    // Reached only for a type outside the two cases; nothing is written then.
    return false;
}

bool TCustomFolian::SaveHTML(const TQXUnicodeString& fileName, TQXHTMLSavingPart part)
{
    TQXHTMLSavingData data;
    FillFromSettings(data, *this);
    // The same choice as for a stream, but the data's path is left alone because the file name is
    // passed on.
    switch (data.HTMLSavingType) {
    case qxhtmlstNormal:
        return FQXData->SaveHTMLEx(fileName, GetColor(), BackgroundProperties(), data, part);
    case qxhtmlstSimplified:
        return FQXData->SaveHTML(fileName, GetColor(), BackgroundProperties(), data, part);
    }
    return false;
}

// The image number is passed by reference, so one counter can run through several calls.
TQXUnicodeString TCustomFolian::SavePicture(TQXSaveFormat saveFormat, const TQXUnicodeString& imagesPrefix,
    const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles, bool inlineImage, fw::TAlphaColor backColor,
    TQXGraphicFM* graphic, bool isBackground)
{
    return FQXData->SavePicture(
        saveFormat, imagesPrefix, path, imgSaveNo, overrideFiles, inlineImage, backColor, graphic, isBackground);
}

TQXHTMLReaderProperties* TCustomFolian::HTMLReadProperties()
{
    TQXDataRootProperties* props = RootProperties();
    return props ? props->GetHTMLReadProperties() : nullptr;
}

// Without root properties there is nowhere to keep the settings and the call has no effect.
void TCustomFolian::SetHTMLReadProperties(const TQXHTMLReaderProperties* value)
{
    if (TQXDataRootProperties* props = RootProperties())
        props->SetHTMLReadProperties(value);
}

bool TCustomFolian::LoadHTMLFromStream(fw::TStream& stream, const TQXUnicodeString& path, TQXCodePage codePage)
{
    // A stream has no extension to judge by, so the page is read as not being XHTML; LoadHTML
    // decides that from the file name.
    return FQXData->LoadHTMLFromStream(stream, path, false, codePage);
}

bool TCustomFolian::LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    return FQXData->LoadHTML(fileName, codePage);
}

} // namespace folian
