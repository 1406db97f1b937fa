#pragma once

// The preview of a print component's pages (a `TQXPrint` or a report helper). When the control's canvas is
// of another kind than the printer's, a page is rendered once into an image of its size on screen, kept
// until the page, that size or the component's formatting (`FormattingID`) changes; a repaint then only
// copies the image. A page image larger than `MaxPageImagePixels` is not kept: the page is drawn directly,
// and only its visible part reaches the screen.

#include "framework/core/fwObject.h"
#include "printing/fmxQXCustomPreview.h"

#include <cstdint>

namespace folian {

class TCustomQXPrint;
class TQXRasterGraphicFM;

class TQXPrintPreview : public TCustomQXPrintPreview {
    FW_CLASS(TQXPrintPreview, TCustomQXPrintPreview)

public:
    explicit TQXPrintPreview(fw::TComponent* owner = nullptr);
    ~TQXPrintPreview() override;
    static void Publish(fw::Properties<TQXPrintPreview>& table);

    /// The most pixels a kept page image may have (64 MB of pixels).
    static constexpr std::int64_t MaxPageImagePixels = 4096LL * 4096;

    /// The print component shown; not owned. Assigning it fits the zoom, unless the control is loading.
    TCustomQXPrint* QXPrint() const { return FQXPrint.Get(); }
    void SetQXPrint(TCustomQXPrint* value);

    /// Renders page `pageNo` into the kept image for the printable part `r` unless the kept one is current.
    /// No image results without a print component or for an empty size.
    bool UpdateImage(int pageNo, const fw::TRectF& r);
    /// The kept page image, or null.
    const TQXRasterGraphicFM* PageImage() const { return FPageImage.get(); }

    void Notification(fw::TComponent* component, fw::TOperation operation) override;

protected:
    void DrawMargins(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int pageNo) override;
    bool GetContentDarkMode() override;
    bool CanDrawContents() override;
    void DrawContents(TQXFMXCanvas* qxCanvas, const fw::TRectF& r) override;
    float GetPreview100PercentWidth() override;
    float GetPreview100PercentHeight() override;
    fw::TRectF GetPhysMargins() override;
    int GetPageCount() override;

private:
    fw::Weak<TCustomQXPrint> FQXPrint;
    int FStoredPageNo = 0;
    fw::TRectF FStoredRect; ///< The size of the kept image; left and top 0.
    int FStoredDocID = -1; ///< The component's `FormattingID` when the image was made; -1 without one.
    fw::Owned<TQXRasterGraphicFM> FPageImage;
};

} // namespace folian
