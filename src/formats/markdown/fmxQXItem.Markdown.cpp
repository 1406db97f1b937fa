// The Markdown of items that are not text.

#include "formats/markdown/fmxQXMarkdownSave.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Gives the Markdown form of items that are not text: breaks, tabs, labels, pictures, bullets and
// controls. Each method fills `s` and uses `shouldEncode` to tell the writer whether `s` is plain
// text still to be encoded, as for tabs and labels, or finished Markdown, as for breaks and
// pictures. This base version yields nothing, so an item kind without its own override leaves no
// trace in the output. Paths, options and picture numbering come from the shared saving context.
void TCustomQXItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    s.clear();
    shouldEncode = false;
}

void TQXBreakItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    shouldEncode = false;
    // A thematic break needs a line of its own, so single-line output gets nothing. Markdown wants
    // at least three asterisks: a width of 80 gives 80 of them, while compact mode and widths
    // below 3, including the 0 or less that means unwrapped, give three. The test also keeps
    // negative widths away from the cast to size_t.
    if (savingData.SingleLine)
        s.clear();
    else if (savingData.Options.Has(qxmdsoCompact) || savingData.LineWidth < 3)
        s = u"***";
    else
        s = TQXUnicodeString(std::size_t(savingData.LineWidth), u'*');
}

void TQXTabItemInfo::AsMarkdown(TCustomQXData* qxData, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    int spaces = style ? style->SpacesInTab() : 0;
    // Covers both a missing style sheet and a count of 0 or less.
    if (spaces <= 0)
        spaces = 4;
    // An empty leader becomes one space, so `length` is at least 1 and the division below is
    // valid.
    const TQXUnicodeString filler = Leader.empty() ? TQXUnicodeString(u" ") : Leader;
    const int length = static_cast<int>(filler.size());
    s.clear();
    // Rounds up to whole leaders: 4 spaces with a 3-character leader give (4 + 3 - 1) / 3 = 2
    // repeats, six characters.
    for (int i = (spaces + length - 1) / length; i > 0; --i)
        s += filler;
    // A leader may consist of characters that Markdown would read as markup, such as asterisks.
    shouldEncode = true;
}

void TQXLabelItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    s = Text();
    shouldEncode = true;
}

namespace {

/// Empties the output of a picture reference, which is final text; the document's style sheet, or null
/// when there is none to write with.
TQXStyle* StartPictureReference(TCustomQXData* qxData, TQXUnicodeString& s, bool& shouldEncode)
{
    // Both outputs are set before the style sheet is looked up, so a caller that stops on null
    // still returns a defined, empty result.
    shouldEncode = false;
    s.clear();
    return qxData ? qxData->GetQXStyle() : nullptr;
}

} // namespace

void TQXGraphicItemInfo::AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    TQXStyle* style = StartPictureReference(qxData, s, shouldEncode);
    if (!style)
        return;
    TQXUnicodeString path;
    // With this option an item that knows its file name is written as a reference to that file,
    // and no picture is saved.
    if (!ImageFileName.empty() && savingData.Options.Has(qxmdsoUseItemImageFileNames))
        path = QXExtractRelativePathW(savingData.Path, ImageFileName);
    else {
        bool wasActive = false;
        TQXGraphicFM* graphic = GraphicHolder().GetGraphicTemporary(wasActive);
        // Hands the borrowed graphic back on every way out, exceptions included. It is declared
        // before `frame`, so `frame` is destroyed first, while the graphic is still borrowed.
        fw::ScopeGuard giveBack([&] { GraphicHolder().FinalizeGetGraphicTemporary(wasActive); });
        // When there is no separate frame, the graphic itself is saved below.
        fw::Owned<TQXRasterGraphicFM> frame = GetAnimationFrame(graphic, *style);
        path = qxData->DoSavePicture(qxsfMarkdown, qxData, itemNo, savingData.imgSavePrefix, savingData.Path,
            savingData.imgSaveNo, savingData.Options.Has(qxmdsoOverrideImages),
            savingData.Options.Has(qxmdsoInlineImages), fw::TAlphaColor(0xFFFFFFFF), frame ? frame.get() : graphic,
            false);
        TQXMarkdownSavingData::ChangeSpaces(path);
    }
    s = TQXMarkdownSavingData::GetImageStr(QXGetHTMLPath(path), Alt, Hint);
}

void TQXBulletItemInfo::AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    TQXStyle* style = StartPictureReference(qxData, s, shouldEncode);
    if (!style)
        return;
    int width = 0, height = 0;
    DoGetImageSize(width, height, style, static_cast<float>(style->UnitsPixelsPerInch()), nullptr);
    s = savingData.GetSharedImgStr(ImageList(), ImageIndex, nullptr, *qxData, itemNo, Alt, Hint, width, height);
    TQXMarkdownSavingData::ChangeSpaces(s);
}

void TQXControlItemInfo::AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    s.clear();
    shouldEncode = false;
    if (qxData)
        if (TQXDataRootEvents* events = qxData->GetRootEvents()) {
            // The host is asked first. A non-empty answer is final and goes out unencoded; an
            // empty one leaves the control to its own exporter, if it has one.
            s = events->SaveComponentToFile(savingData.Path, Control(), qxData, itemNo, qxsfMarkdown);
            if (!s.empty())
                return;
        }
    if (auto* exporter = dynamic_cast<IQXControlExport*>(Control()))
        if (!exporter->ExportMarkdown(qxData, itemNo, text, savingData, s, shouldEncode)) {
            // A failed export may have left partial text or a changed flag behind, so both are
            // reset.
            s.clear();
            shouldEncode = false;
        }
}

} // namespace folian
