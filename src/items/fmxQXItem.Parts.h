#pragma once

// The pieces of an item that is printed over several pages. Printing lays an item out once and then cuts it
// into parts, one for each page it reaches; painting a page is told which part to draw. A part belongs to the
// multi-part draw line that made it (pictures and controls: printing's image parts; tables: their own).

#include "items/fmxQXItem.h"

namespace folian {

class TQXDrawLineInfo;

/// One page's part of an item printed in parts.
class TQXMultiDrawItemPart : public TQXPaintItemPart {
    FW_CLASS(TQXMultiDrawItemPart, TQXPaintItemPart)

public:
    /// `owner` is the multi-part draw line that holds the part and outlives it.
    explicit TQXMultiDrawItemPart(TQXDrawLineInfo* owner) : FOwner(owner) { }

    TQXDrawLineInfo* Owner() const { return FOwner; }

    float Height = 0; ///< Of the part on its page, device pixels.

    /// The height of the part's picture when it is printed through a bitmap, screen pixels; 0.
    virtual int GetImageHeight() { return 0; }
    /// What a soft page break at the start of this part records in the viewer's break list; -1 for nothing.
    virtual int GetSoftPageBreakInfo() { return -1; }
    /// Whether the break before this part is kept by the item itself (a row cut inside its cells); false.
    virtual bool IsComplexSoftPageBreak(TQXDrawLineInfo* /*dli*/) { return false; }
    /// Gives the item shown in the viewer the description of that break; nothing.
    virtual void AssignSoftPageBreaksToItem(TQXDrawLineInfo* /*dli*/, TCustomQXItemInfo* /*item*/) { }

private:
    TQXDrawLineInfo* FOwner = nullptr;
};

} // namespace folian
