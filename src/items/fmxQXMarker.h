#pragma once

// List markers: the item in front of a list paragraph (kind -11) and the marker list of a document, which
// numbers them.
//
//   fmxQXMarker.cpp              the item: life, levels, capabilities, extra properties, style bookkeeping
//   fmxQXMarker.Counting.cpp     the marker list: order, counters, display strings, lock, its stream
//   fmxQXMarker.Layout.cpp       measuring and positioning at the start of the paragraph, drawing
//   fmxQXMarker.Qxf.cpp          the native-format record
//
// A marker stores only which list style and level it belongs to and how its numbering starts; everything
// it looks like comes from that level of the list style. Its `Counter` and `DisplayString` are computed by
// the marker list it is in and are valid only while it is in a list that has been recounted.

#include "graphics/fmxQXCanvasFM.MeasureKey.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemRefList.h"

#include "framework/drawing/fwGeometry.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace fw {
class TStream;
} // namespace fw

namespace folian {

class TQXGraphicInterface;
class TQXListLevel;
class TQXJustifyDrawLineInfo;
class TQXMarkerList;

/// The highest list level whose number a display string can show; deeper levels count as this one.
inline constexpr int QXMaxMarkerLevel = 255;

/// What measuring a marker gives (device pixels).
struct TQXMarkerSize {
    float Width = 0;
    float Height = 0;
    float Descent = 0;
    float Overhang = 0; ///< Equal to `Shift` (not changed in minimal-width mode).
    float DrawOffsY = 0; ///< Vertical text offset.
    float Shift = 0; ///< Of the marker's box against the marker position.
    float MarkerOffset = 0; ///< Of the content inside the box.
};

/// A list marker (kind -11).
class TQXMarkerItemInfo : public TQXSimpleRectItemInfo {
    FW_CLASS(TQXMarkerItemInfo, TQXSimpleRectItemInfo)

public:
    /// Counter 1, outside any marker list, starting a paragraph.
    explicit TQXMarkerItemInfo(TCustomQXData* qxData);
    TQXMarkerItemInfo(TCustomQXData* qxData, int listNo, int level, int startFrom, bool reset);

    // The two flags come first: they fill the bytes that the non-text item leaves free at its end, and a
    // document of long lists holds one marker for each paragraph.
    bool Reset = false; ///< Numbering restarts here at `StartFrom`.
    bool NoHTMLImageSize = false; ///< Picture markers go to HTML without width and height.
    int ListNo = 0; ///< The list style's index in the sheet; negative for no list.
    int Level = 0; ///< 0 for the outermost.
    int Counter = 1; ///< Computed by the marker list.
    int StartFrom = 0;
    TQXUnicodeString DisplayString; ///< Computed by the marker list.

    // --- Levels (fmxQXMarker.cpp)
    /// The level record, or null: no list, a negative level, unchecked style references, no levels. A level
    /// beyond the list's last is the last.
    TQXListLevel* GetLevelInfo(const TQXStyle* style) const;
    /// Level `levelIndex` (limited to the list's last and to `QXMaxMarkerLevel`) of this marker's list; null
    /// for a list that is not in the sheet, a list without levels or a negative index.
    TQXListLevel* GetLevelInfoEx(const TQXStyle* style, int levelIndex) const;
    /// The index in `list`, -1 when not in it or for no list. Cached while the list does not change.
    int GetIndexInList(const TQXMarkerList* list) const;
    /// Computes `DisplayString` for the marker at `index` of `list`.
    void CalcDisplayString(const TQXStyle* style, const TQXMarkerList& list, int index);

    // --- Capabilities, extra properties, copying, style bookkeeping (fmxQXMarker.cpp)
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// `qxepNoHTMLImageSize` (any non-zero value sets it); the rest goes to the non-text item.
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    /// From a marker: `ListNo`, `Level`, `StartFrom`, `Reset` and `NoHTMLImageSize` (not the counter nor the
    /// display string); then the non-text item's copy.
    void Assign(const fw::TPersistent* source) override;
    /// Also marks the list style.
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data) override;
    /// Also renumbers the list style.
    void UpdateStyles(TQXDeleteUnusedStylesData& data) override;

    // --- Layout and drawing (fmxQXMarker.Layout.cpp)
    /// EFolianError "Incorrect drawing item type for a marker" unless `dli` is a justify record.
    static TQXJustifyDrawLineInfo& CheckDItemType(TQXDrawLineInfo* dli);
    /// The size found by the last formatting pass (not when printing).
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetLeftOverhang() override { return FOverhang; }
    /// The level's `ImageIndex`, plus `Counter` - 1 for an image-list counter.
    int GetImageIndex(const TQXListLevel& level) const;
    /// A width or height that is not positive becomes 16.
    static void AdjustImageListSize(int& width, int& height);
    /// The level's image size in device pixels, as the graphic interface adjusts it for the image list.
    void GetImageListSize(const TQXStyle& style, const TQXScreenAndDevice* sad, float pixelsPerInch,
        const TQXListLevel& level, int& width, int& height) const;
    /// Measures and positions the marker for its paragraph. Without a canvas, text is not measured.
    TQXMarkerSize CalcSize(
        TQXFMXCanvas* canvas, TCustomQXData& qxData, const TQXScreenAndDevice* sad, bool minWidthMode, bool rtl);
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;
    /// EFolianError unless `dli` is a justify record.
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    int GetImageWidth(TQXStyle* style, int pixelsPerInch) override;
    int GetImageHeight(TQXStyle* style, int pixelsPerInch) override;
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    /// The marker's paragraph runs right to left, by its style or, where that leaves it open, the document.
    bool ParagraphIsRightToLeft(TCustomQXData& qxData) const;
    /// Printing (printing/fmxQXItem.Printing.cpp): `DoPaint` on the device of `sad` with the draw item
    /// `dItemNo` of the printable document.
    void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile) override;
    /// `DoPaint` at (0, 0) on the bitmap, at the style sheet's units resolution.
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo, int part,
        TQXColorMode colorMode, bool darkMode) override;
    /// Draws the marker's content at (x, y) for its record `dli` on the screen or, with `printing`, on a
    /// device described by `sad`. EFolianError unless `dli` is a justify record.
    void DoPaint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXData& qxData, TQXColorMode colorMode, bool darkMode, float pixelsPerInch, bool rtl, bool printing,
        bool forMetafile, const TQXScreenAndDevice* sad);

    /// Plain text (formats/text/fmxQXItem.PlainText.cpp): empty without a level; "* " for picture markers; else the
    /// marker's string converted for export with the level's font, and a blank.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

    // --- HTML (formats/html/fmxQXItem.Html.cpp)
    /// The list tags that lead from `prev` (the previous marker written, or null) to this marker.
    void SaveHTMLSpecial(fw::TStream& stream, TQXMarkerItemInfo* prev, TQXStyle& style, TQXHTMLSavingData& savingData);
    /// Closes the levels from `oldLevel` down to `newLevel` + 1, or opens those from `oldLevel` + 1 up to
    /// `newLevel`, of this marker's list; -1 stands for outside the list.
    void HTMLOpenOrCloseTags(
        fw::TStream& stream, int oldLevel, int newLevel, TQXStyle& style, TQXHTMLSavingData& savingData);
    /// The CSS of the marker's "li"; `noIndent` tells that it needs no indent declarations.
    TQXAnsiString GetLICSS(
        TCustomQXData* qxData, int itemNo, TQXHTMLSavingData& savingData, TQXBiDiMode bidiMode, bool& noIndent);
    /// The size of a picture level's picture or an image-list level's image, never "resized"; 0 x 0 for
    /// other levels.
    void GetImageSizeForHTML(
        TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height) override;
    /// Writes the marker as text when markers are saved as text; nothing otherwise.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;

    // --- RTF (formats/rtf/fmxQXRTFWrite.Collect.cpp, formats/rtf/fmxQXRTFWrite.Lists.cpp)
    /// A marker that restarts a numbered level adds one to its list's override count.
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;
    /// The marker's text as a "\listtext" group with its font, then its list override and level.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;

    // --- Native format (fmxQXMarker.Qxf.cpp)
    /// The list (by quoted name under the style-name option, else by number), level, start and reset.
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    /// False when a field is missing; a list name that no list style bears gives list 0.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
    /// The header line and the extra-property lines; no text line.
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;

private:
    friend class TQXMarkerList;

    /// A picture or image-list marker's size in whole pixels at a resolution; 0 × 0 for other markers.
    fw::TSizeF ImageSize(TQXStyle* style, float pixelsPerInch) const;

    /// What measuring the marker's text found, with what that depended on: the graphic interface, the
    /// canvas, the face that the level's font resolved to there, and the text. No interface: nothing kept.
    struct TKeptTextMeasure {
        const TQXGraphicInterface* Interface = nullptr;
        TQXCanvasMeasureKey Canvas;
        std::uint64_t Face = 0;
        TQXUnicodeString Text;
        float Width = 0;
        float Height = 0;
        float Descent = 0;
        float DrawOffsY = 0;
    };
    /// The size and vertical figures of `text` in the font that the canvas has; measured only when one of
    /// the things that it depends on differs from the last time. A pass measures each marker twice (its
    /// least width, then its place), and every pass at a new width again.
    const TKeptTextMeasure& MeasureText(TQXFMXCanvas& canvas, TQXGraphicInterface& gi, const TQXUnicodeString& text);

    float FWidth = 0;
    float FHeight = 0;
    float FOverhang = 0;
    mutable int FCachedIndexInList = -1;
    TKeptTextMeasure FKeptText;
};

/// A new marker of the factory's marker class with these values.
fw::Owned<TQXMarkerItemInfo> QXCreateMarkerItem(
    TCustomQXData* qxData, int listNo, int level, int startFrom, bool reset);
/// Level `level` of list `listNo` as a marker of them would find it; null for a negative list or level.
TQXListLevel* QXGetLevelInfo(const TQXStyle* style, int listNo, int level);
/// The text that a bullet level shows: its format string as a pattern without arguments, or as it stands
/// when it is no valid pattern.
TQXUnicodeString QXBulletText(const TQXUnicodeString& formatString);

/// The markers of a document tree in document order.
///
/// The list refers to markers that their documents own; only the markers that `LoadFromStream` makes
/// (the markers of earlier pages of a printable document) belong to the list, which frees them when it is
/// emptied, loaded again or destroyed. Counters are local to the list; display strings also look for
/// parent markers in `PrevMarkerList`. The document that holds the list destroys it once it is empty, lock
/// or no lock; so callers lock and unlock through the document, which finds its list anew each time.
class TQXMarkerList : public fw::TObject, public TQXItemRefList<TQXMarkerItemInfo> {
    FW_CLASS(TQXMarkerList, fw::TObject)

public:
    TQXMarkerList();
    ~TQXMarkerList() override;

    /// Markers that precede this list's document (not owned); parents are looked for there too.
    fw::Weak<TQXMarkerList> PrevMarkerList;

    TQXMarkerItemInfo* operator[](int index) const { return Items(index); }
    int Add(TQXMarkerItemInfo* marker);
    /// EListError outside 0 to Count.
    void Insert(int index, TQXMarkerItemInfo* marker);
    /// EListError for a bad index. The marker is not freed (unless the list owns it).
    void Delete(int index);
    /// Deletes the marker when it is in the list; its former index, or -1.
    int Remove(const TQXMarkerItemInfo* marker);
    /// Deletes every marker of `markers` that is in the list, in one pass. The markers are not freed (unless
    /// the list owns them). The index of the first one deleted, or -1.
    int RemoveAll(const std::unordered_set<const TQXMarkerItemInfo*>& markers);
    /// Empties the list; frees only the markers it owns.
    void Clear();

    /// Inserts `marker` right after `afterMe` (at 0 when null, or when `afterMe` is not in the list); the
    /// index, which the marker caches.
    int InsertAfter(TQXMarkerItemInfo* marker, const TQXMarkerItemInfo* afterMe);
    /// The parent of the marker (`marker`, or entry `index` when null): the nearest earlier marker of the
    /// same list style and a lower level, here or in the earlier lists.
    bool FindParentMarker(
        int index, const TQXMarkerItemInfo* marker, const TQXMarkerList*& parentList, int& parentIndex) const;
    /// Recounts the markers from `startFrom` on (those of the list style of that marker only, unless
    /// `forAllLists`) and recomputes their display strings. Deferred while locked. The markers before
    /// `startFrom` count as they stand; what they give is kept from the last recount while no entry before
    /// its end was inserted or deleted, so a recount from the end costs what it recounts. A marker whose
    /// list or level is changed in the list is recounted from its index before anything after it is.
    void RecalcCounters(int startFrom, const TQXStyle* style, bool forAllLists);
    /// Recomputes every display string.
    void RecalcDisplayStrings(const TQXStyle* style);
    /// Pairs with `UnlockRecalc`; recounts requested in between are done once, at the last unlock.
    void LockRecalc();
    /// The last unlock recounts every list from the start when a recount was asked for. An unlock without a
    /// lock does nothing.
    void UnlockRecalc(const TQXStyle* style);
    bool IsLocked() const { return FLockCount > 0; }

    /// The first `count` markers: [size 17 × count + 8 when `includeSize`], 0, count, then per marker
    /// ListNo, Level, Reset (a byte), StartFrom and Counter; little-endian 32-bit numbers.
    void SaveToStream(fw::TStream& stream, int count, bool includeSize) const;
    /// The same records without the size, as one hexadecimal native-format line.
    void SaveTextToStream(fw::TStream& stream, int count) const;
    /// Replaces the entries with markers made from the records, which the list then owns. False for a
    /// damaged stream (the markers of the records read before stay).
    bool LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, bool includeSize);
    /// Records in hexadecimal text, without the size.
    bool LoadText(fw::ByteView text, TCustomQXData* qxData);
    /// Records as bytes, without the size.
    bool LoadBinary(fw::ByteView bytes, TCustomQXData* qxData);

private:
    struct TCounting;
    struct TKeptState;

    void Recount(int startFrom, const TQXStyle* style, bool forAllLists);
    void ReleaseOwned();
    /// The kept state no longer holds once entry `index` is inserted or deleted before its end.
    void ChangedAt(int index);

    std::unique_ptr<TKeptState> FKept;
    std::vector<fw::Owned<TQXMarkerItemInfo>> FOwned;
    int FLockCount = 0;
    bool FNeedRecalc = false;
};

} // namespace folian
