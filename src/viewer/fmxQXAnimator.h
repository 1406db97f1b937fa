#pragma once

// Animated pictures. A picture item that holds several frames has an animator: which frame is shown, when
// the next one is due, how a frame is drawn. The animators of one root document are listed by its root
// data; one timer of the viewer serves them all, its interval being the shortest time until any animator
// is due. A registry of animator kinds decides, for a picture item, whether and by which class it is
// animated. One kind is built in: a picture that is a grid of equally sized frames.
//
// Ownership. The item owns its animator; the list only refers to it. An animator leaves its list when it
// is freed, in O(1): it knows its slot. An animator never draws outside painting: a new frame repaints
// the item, whose painting then draws the frame.

#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"

#include <climits>
#include <memory>
#include <vector>

namespace folian {

class TCustomQXData;
class TCustomQXFormattedData;
class TCustomQXItemInfo;
class TQXAnimatorList;
class TQXFMXCanvas;
class TQXGraphicItemInfo;
class TQXRasterGraphicFM;
class TQXStyle;

/// The largest number of animators in one list; a picture beyond it is drawn without animation.
inline int QXMaxAnimations = 100000;

class TQXAnimator : public fw::TObject {
    FW_CLASS(TQXAnimator, fw::TObject)

public:
    using ConstructorArgs = fw::ConstructorArgs<TCustomQXFormattedData*, TQXGraphicItemInfo*>;

    /// Bound to `item` of `qxData` by `Init` (through `Update`).
    TQXAnimator(TCustomQXFormattedData* qxData, TQXGraphicItemInfo* item) : FInitData(qxData), FInitItem(item) { }

    fw::TRectF FQXQXDataRect; ///< The item in document coordinates, at the last visibility test.
    fw::TRectF FQXClientRect; ///< The same in the viewer's client coordinates.
    fw::TRectF FPGXClientRect; ///< As a page-layout host adjusted it.
    float FZoomPercent = 100; ///< Given by a page-layout host.
    TQXAnimatorList* List = nullptr; ///< The list the animator is in, or null.
    int FrameIndex = 0; ///< The frame shown now, from 0.
    TQXGraphicItemInfo* Item = nullptr; ///< Owns the animator.
    int Interval = 0; ///< Milliseconds until the next frame is due.
    bool Moved = false; ///< The client rectangle changed at the last visibility test.
    TCustomQXFormattedData* QXData() const { return FQXData.Get(); }

    virtual int GetFrameCount() = 0;
    /// The frame after the current one, back to 0 after the last.
    virtual int CalcNextFrameIndex();
    virtual void ResetBackground() { }
    /// Rebinds the animator; a null document keeps the one it has.
    virtual void Update(TCustomQXFormattedData* qxData, TQXGraphicItemInfo* item);
    /// Back to the first frame, with its interval.
    virtual void Reset() = 0;
    /// Advances the frame and sets the interval until the next.
    virtual void ChangeFrame() = 0;
    /// Draws the current frame with its top left at (x, y).
    virtual void Draw(float x, float y, TQXFMXCanvas& canvas, bool animation, bool forExport) = 0;
    /// The size of the exported frame, in pixels.
    virtual void GetExportImageSize(int& width, int& height);
    /// Draws the exported frame at (0, 0).
    virtual void DrawForExport(TQXFMXCanvas& canvas) = 0;
    virtual bool ExportIgnoresScale() { return false; }
    virtual bool SpecialDocXSaving() { return false; }
    virtual bool SpecialHTMLSaving() { return false; }
    virtual bool IsResizable() { return true; }

    /// Whether the item is in the viewport; records its rectangles and whether it moved.
    bool IsVisible();
    /// Repaints the item, which then draws the current frame.
    void DrawFrame();
    /// What lies under the item, for kinds that paint over it: the item's own background colour (and no
    /// bitmap), or the document's background under its draw item, as a colour or in `bitmap`.
    void MakeBackground(fw::Owned<TQXRasterGraphicFM>& bitmap, fw::TAlphaColor& color);

protected:
    void Init() override;
    void Dispose() override;

private:
    friend class TQXAnimatorList;
    fw::Weak<TCustomQXFormattedData> FQXData;
    TCustomQXFormattedData* FInitData = nullptr;
    TQXGraphicItemInfo* FInitItem = nullptr;
    int FSlot = -1; ///< Index in the list.
};

using TQXAnimatorClass = fw::ClassRef<TQXAnimator>;

/// The animators of a root document, in the order they came. It owns none of them.
class TQXAnimatorList {
public:
    TQXAnimatorList() = default;
    TQXAnimatorList(const TQXAnimatorList&) = delete;
    TQXAnimatorList& operator=(const TQXAnimatorList&) = delete;
    ~TQXAnimatorList() { Clear(); }

    bool Active = false; ///< The viewer's timer runs for the list.
    int LastMinInterval = INT_MAX; ///< The timer's interval.
    int MinInterval = INT_MAX; ///< The shortest time until an animator is due.

    int Count() const { return static_cast<int>(FItems.size()) - FHoles; }
    bool IsEmpty() const { return Count() == 0; }
    /// Appends the animator, reset; beyond `QXMaxAnimations` it is refused and `animator` cleared (its
    /// owner frees it).
    void Add(TQXAnimator*& animator);
    /// Detaches every animator without freeing it; empties the list and clears `Active`.
    void Clear();
    /// Frees every animator (its item forgets it); empties the list and clears `Active`.
    void FreeAnimators();
    /// Every animator back to its first frame.
    void Reset();
    void ResetBackground();
    /// One tick of the timer, whose interval was `MinInterval`.
    void TimerEvent();

private:
    friend class TQXAnimator;
    void Remove(TQXAnimator& animator);
    void Compact();
    template <class F> void ForEach(F f)
    {
        for (TQXAnimator* animator : FItems)
            if (animator)
                f(*animator);
    }

    std::vector<TQXAnimator*> FItems; ///< Null where an animator left.
    int FHoles = 0;
};

/// A kind of animator: which pictures it animates, and with which class.
class TQXAnimatorInfo {
public:
    virtual ~TQXAnimatorInfo() = default;
    virtual bool IsAnimatable(TQXGraphicItemInfo& item, TCustomQXFormattedData& qxData) = 0;
    virtual TQXAnimatorClass GetAnimatorClass() = 0;
};

/// The registered animator kinds, in registration order.
class TQXAnimatorsManager {
public:
    void RegisterAnimatorInfo(TQXAnimatorInfo* info);
    void UnregisterAnimatorInfo(TQXAnimatorInfo* info);
    /// Creates, replaces or frees `animator` of `item` by the first kind that animates it.
    void UpdateAnimatorForItem(TCustomQXItemInfo* item, TCustomQXFormattedData* qxData, TQXAnimatorHolder& animator);

private:
    std::vector<TQXAnimatorInfo*> FInfos;
};

/// The manager, made on first request.
TQXAnimatorsManager& QXAnimatorsManager();
/// The manager, or null when none was made.
TQXAnimatorsManager* QXAnimatorsManagerAsIs();

/// A picture that is a grid of frames of the item's size, shown row by row.
class TQXImageGridAnimator : public TQXAnimator {
    FW_CLASS(TQXImageGridAnimator, TQXAnimator)

public:
    using TQXAnimator::TQXAnimator;
    ~TQXImageGridAnimator() override;

    /// Columns × rows of frames of the item's size in the picture; 0 without a size.
    static int FrameCountOf(TQXGraphicItemInfo& item, TCustomQXData& qxData);

    int GetFrameCount() override;
    void Reset() override;
    void ChangeFrame() override;
    void Draw(float x, float y, TQXFMXCanvas& canvas, bool animation, bool forExport) override;
    void DrawForExport(TQXFMXCanvas& canvas) override;
    bool ExportIgnoresScale() override { return true; }
    bool SpecialDocXSaving() override { return true; }
    bool SpecialHTMLSaving() override { return true; }
    /// A grid cannot be resized by the user.
    bool IsResizable() override { return false; }

private:
    /// The item's interval in milliseconds, at most INT_MAX.
    int FrameInterval() const;

    fw::Owned<TQXRasterGraphicFM> FFrame; ///< The current frame, made on first draw.
};

class TQXImageGridAnimatorInfo : public TQXAnimatorInfo {
public:
    bool IsAnimatable(TQXGraphicItemInfo& item, TCustomQXFormattedData& qxData) override;
    TQXAnimatorClass GetAnimatorClass() override;
};

} // namespace folian
