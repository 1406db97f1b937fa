#pragma once

// Word painters: marks drawn over a run of characters of a text item, on top of its text. The live spell
// checker marks misspelt words with a dotted underline; an application highlights runs with a filled
// rectangle. An item keeps its painters in one list, which exists only while it holds painters.
//
//   fmxQXWordPainters.cpp        the painters, their list and their drawing

#include "items/fmxQXItemTypes.h"

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwList.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace folian {

class TQXFMXCanvas;
class TQXDrawLineInfo;
class TCustomQXData;

/// A mark over `Length` characters of an item's text from offset `StartOffs` (counted from 1, like the
/// offsets of draw items).
class TQXWordPainter : public fw::TObject {
    FW_CLASS(TQXWordPainter, fw::TObject)

public:
    TQXWordPainter(int startOffs, int length) : StartOffs(startOffs), Length(length) { }

    int StartOffs = 0;
    int Length = 0;

    /// Paints the mark for the part of the run that `ditem` shows; `r` is that part's rectangle on the
    /// canvas, `index` the number of the part when the run is split into several rectangles.
    virtual void Draw(
        TQXFMXCanvas& canvas, TQXDrawLineInfo* ditem, TCustomQXData* qxData, const fw::TRectF& r, int index)
        = 0;
    /// The outputs on which it is drawn: the screen only in the base.
    virtual TQXWordPainterVisibilities GetVisibility() const { return {qxwpvNormal}; }
};

/// The painters of one item; frees them with itself.
class TQXWordPainterList : public fw::TObject {
    FW_CLASS(TQXWordPainterList, fw::TObject)

public:
    int Count() const { return FItems.Count(); }
    bool IsEmpty() const { return FItems.IsEmpty(); }
    /// EListError for a bad index.
    TQXWordPainter* Get(int index) const { return FItems[index]; }
    /// Puts the painter at the index and frees the one that was there.
    void Put(int index, fw::Owned<TQXWordPainter> painter) { FItems.Put(index, std::move(painter)); }
    int Add(fw::Owned<TQXWordPainter> painter) { return FItems.Add(std::move(painter)); }
    void Delete(int index) { FItems.Delete(index); }
    void Clear() { FItems.Clear(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    fw::TObjectList<TQXWordPainter> FItems;
};

/// The mark of a misspelt word: a dotted line along the bottom of the word in the live-spelling colour.
class TQXWordMisspellPainter : public TQXWordPainter {
    FW_CLASS(TQXWordMisspellPainter, TQXWordPainter)

public:
    using TQXWordPainter::TQXWordPainter;

    void Draw(
        TQXFMXCanvas& canvas, TQXDrawLineInfo* ditem, TCustomQXData* qxData, const fw::TRectF& r, int index) override;
};

/// A highlight: the run's rectangle filled with a colour at an opacity.
class TQXWordRectPainter : public TQXWordPainter {
    FW_CLASS(TQXWordRectPainter, TQXWordPainter)

public:
    TQXWordRectPainter(
        int startOffs, int length, fw::TAlphaColor color, TQXOpacity opacity, TQXWordPainterVisibilities visibility)
        : TQXWordPainter(startOffs, length), FOpacity(opacity), FColor(color), FVisibility(visibility)
    {
    }

    static void Publish(fw::Properties<TQXWordRectPainter>& table);

    TQXOpacity Opacity() const { return FOpacity; }
    void SetOpacity(TQXOpacity value) { FOpacity = value; }
    fw::TAlphaColor Color() const { return FColor; }
    void SetColor(fw::TAlphaColor value) { FColor = value; }
    TQXWordPainterVisibilities Visibility() const { return FVisibility; }
    void SetVisibility(TQXWordPainterVisibilities value) { FVisibility = value; }

    void Draw(
        TQXFMXCanvas& canvas, TQXDrawLineInfo* ditem, TCustomQXData* qxData, const fw::TRectF& r, int index) override;
    TQXWordPainterVisibilities GetVisibility() const override { return FVisibility; }

private:
    TQXOpacity FOpacity = 100000; ///< 0 (transparent) to 100000 (opaque).
    fw::TAlphaColor FColor = 0;
    TQXWordPainterVisibilities FVisibility{qxwpvNormal};
};

} // namespace folian
