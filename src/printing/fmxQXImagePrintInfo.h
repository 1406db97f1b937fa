#pragma once

// Printing records of pictures and controls that may be cut into horizontal slices, one for each page. An
// item prints in parts only when it prints through a bitmap and has a minimum height on a page
// (`MinHeightOnPage` above 0): every part shows at least that many pixels of the content, and each part is
// framed like the whole item.

#include "printing/fmxPtQXData.h"

namespace folian {

class TQXRectItemInfo;

/// The slice of an item's content that one page shows, in screen pixels of the content.
class TQXImagePrintPart : public TQXMultiDrawItemPart {
    FW_CLASS(TQXImagePrintPart, TQXMultiDrawItemPart)

public:
    using TQXMultiDrawItemPart::TQXMultiDrawItemPart;

    std::int32_t ImgTop = 0;
    std::int32_t ImgHeight = 0;

    int GetImageHeight() override { return ImgHeight; }
    int GetSoftPageBreakInfo() override { return ImgTop; }
};

class TQXMultiImagePrintInfo : public TQXMultiDrawItemInfo {
    FW_CLASS(TQXMultiImagePrintInfo, TQXMultiDrawItemInfo)

public:
    /// `item` lies in `qxData`, and both outlive the record. The creating item sets `Width` and `Height`.
    TQXMultiImagePrintInfo(TQXRectItemInfo* item, TCustomQXData* qxData) : FItem(item), FQXData(qxData) { }

    TQXRectItemInfo* Item() const { return FItem; }
    TQXImagePrintPart* ImagePart(int index) const { return static_cast<TQXImagePrintPart*>(Part(index)); }

    /// The size stays the device size that the item gave.
    void SetSize(float /*width*/, float /*height*/) override { }

    bool InitSplit(const TQXScreenAndDevice& sad, bool ignorePageBreaks, float minLineWidth) override;
    bool CanSplitFirst(float y, const TQXScreenAndDevice& sad, bool firstOnPage, bool pageHasFootnotes,
        bool footnotesChangeHeight, bool ignorePageBreaks, float minLineWidth) override;
    /// `EFolianError` "Internal printing error" when there is no part yet.
    bool SplitAt(float y, const TQXScreenAndDevice& sad, bool firstOnPage,
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& maxHeight, bool footnotesChangeHeight,
        bool ignorePageBreaks, float minLineWidth) override;

private:
    /// The border on one side and the content height, in screen pixels.
    float BorderPixels(const TQXScreenAndDevice& sad, float minLineWidth) const;
    int ContentHeight(const TQXScreenAndDevice& sad) const;

    TQXRectItemInfo* FItem = nullptr;
    TCustomQXData* FQXData = nullptr;
};

} // namespace folian
