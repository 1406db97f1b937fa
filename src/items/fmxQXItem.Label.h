#pragma once

// The label item (kind -200), a short text in a text style of its own measured and drawn as one
// unbreakable object, and the sequence item (kind -202), a label that shows the number of a named sequence,
// with the list that counts the sequence items of a document tree.
//
//   fmxQXItem.Label.cpp          the label: construction, setters, capabilities, extra properties
//   fmxQXItem.Label.Layout.cpp   measuring, sizes for formatting, painting, the formatting cache
//   fmxQXItem.Label.Qxf.cpp      the four property lines and the label's record
//   fmxQXItem.Label.Seq.cpp      the sequence item and `TQXSeqList`
//
// Members that write HTML, RTF, DOCX, Markdown or plain text, print, or take part in undo come with those
// subsystems.

#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemRefList.h"

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwObject.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace folian {

class TQXSeqList;

/// What measuring a label gives, in pixels (device pixels when measured for printing).
struct TQXLabelMetrics {
    float Width = 0;
    float Height = 0;
    float YOffs = 0;
    float Descend = 0;
    float DrawOffsY = 0; ///< Changed only for fonts with typographic metrics.
};

// --- Numbered extra properties, as `SetExtraIntPropertyEx` and its kin take them

constexpr int LabelPropProtect = 200;
constexpr int LabelPropRemoveInternalLeading = 201;
constexpr int LabelPropCursor = 202;
constexpr int LabelPropMinWidth = 203;
constexpr int LabelPropAlignment = 204;
constexpr int LabelPropRemoveSpaceBelow = 205;
constexpr int LabelPropUseTypoMetric = 206;

/// The label's text, which a sequence item does not let be set.
constexpr int LabelStrPropText = 200;

/// Those of a sequence item, beyond the label's: they change its numbering or the number it shows.
constexpr int SeqPropStartFrom = 300;
constexpr int SeqPropReset = 301;
constexpr int SeqPropNumberType = 302;

constexpr int SeqStrPropName = 300;
constexpr int SeqStrPropFormat = 301;

// --- The label item

/// A short text shown in the label's own text style. Every setter that changes what is measured calls
/// `Changed`, and the next use measures again.
class TQXLabelItemInfo : public TQXRectItemInfo {
    FW_CLASS(TQXLabelItemInfo, TQXRectItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    TQXAnsiString GetAdditionalOOXMLRunProperties(
        TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData) override;
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;
    explicit TQXLabelItemInfo(TCustomQXData* qxData);
    TQXLabelItemInfo(TCustomQXData* qxData, int textStyleNo, const TQXUnicodeString& text);

    // Measured size of the text, in pixels at `FLastUsedDPI`, without the border.
    float Width = 0;
    float Height = 0;
    float Descend = 0;
    float YOffs = 0; ///< Vertical offset of the text inside the label.
    float DrawOffsY = 0; ///< Handed to the draw item when typographic metrics are used.
    bool ProtectTextStyleNo = false; ///< Style conversions leave the text style alone.
    fw::TCursor Cursor = 0; ///< Over the label; 0 for the document's own.

    const TQXUnicodeString& Text() const { return FText; }
    virtual void SetText(const TQXUnicodeString& value);
    virtual int GetTextStyleNo() const { return FTextStyleNo; }
    virtual void SetTextStyleNo(int value);
    /// The document that holds the item; not owned, and null once that document is gone.
    TCustomQXData* ParentQXData() const { return FParentQXData.Get(); }
    virtual void SetParentQXData(TCustomQXData* value);
    /// The style sheet of the holding document.
    TQXStyle* GetQXStyle() const;
    /// Marks the measurements stale.
    void Changed() { FUpdated = false; }

    /// In style units; 0 for none.
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value);
    TQXAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQXAlignment value) { FAlignment = value; }
    bool RemoveInternalLeading() const { return FRemoveInternalLeading; }
    void SetRemoveInternalLeading(bool value);
    bool RemoveSpaceBelow() const { return FRemoveSpaceBelow; }
    void SetRemoveSpaceBelow(bool value);
    bool UseTypoMetric() const { return FUseTypoMetric; }
    void SetUseTypoMetric(bool value);
    bool CanUseCustomPPI() const { return FCanUseCustomPPI; }
    /// The measurements are valid.
    bool Updated() const { return FUpdated; }
    float LastUsedDPI() const { return FLastUsedDPI; }

    /// The text printed on page `pageNo` of `pageCount`, and the text that reserves the printed width.
    virtual TQXUnicodeString GetTextForPrinting(TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount);
    virtual TQXUnicodeString GetTextForPrintMeasuring(TCustomQXData* qxData);

    int GetAssociatedTextStyleNo() const override { return GetTextStyleNo(); }
    void SetAssociatedTextStyleNo(int value) override { SetTextStyleNo(value); }
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    void Inserted(TCustomQXData* qxData, int itemNo) override;
    void AfterLoading(TQXLoadFormat format) override;
    void Assign(const fw::TPersistent* source) override;
    bool ApplyStyleConversion(
        TCustomQXData* qxData, int itemNo, int userData, TQXEStyleConversionType convType, bool recursive) override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;
    /// Sets the label's cursor on the document when it has one.
    bool MouseMove(fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData) override;
    /// Follows the hyperlink of a label in a hyperlink style.
    void Execute(TCustomQXData* qxData) override;

    // Measuring and painting (fmxQXItem.Label.Layout.cpp)
    /// The text style the label is measured and drawn in: the paragraph default resolved and adjusted to
    /// the paragraph's style template (which the document may store in the item).
    int GetTextStyleForDrawing(TCustomQXData* qxData);
    /// Measures `text` into `m`; false (and `m` unchanged) without a style sheet, outside a formatted
    /// document or without a canvas. `defCanvas` null: the document's formatting canvas.
    bool DoUpdateMe(TQXLabelMetrics& m, bool canUseCustomPPI, bool compareMinWidth, TCustomQXData* qxData,
        const TQXUnicodeString& text, TQXFMXCanvas* defCanvas, const TQXScreenAndDevice* psad);
    /// Measures again when the measurements are stale.
    void UpdateMe();
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetDescend(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetDescendEx(
        TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    /// Draws `text` in `r`: highlight or text background, the text (aligned, or spread over a rectangle of
    /// another width) and the hidden-text mark, clipped to `r` widened by the spacings.
    virtual void DoPaint(const fw::TRectF& r, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TQXColorMode colorMode, bool darkMode, const TQXUnicodeString& text, TCustomQXData* qxData, bool forMetafile,
        float spacingX, float spacingY, const TQXScreenAndDevice* psad);
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    void SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* dli) override;
    void LoadFormattingFromStream(fw::TStream& stream) override;

    // Printing (printing/fmxQXItem.Label.Printing.cpp)
    /// Draws the text of `GetTextForPrinting` for the displayed number of page `pageNo` in the draw item's
    /// box; neither the background colour nor the border (page drawing draws them).
    void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile) override;
    /// The width of the text printed on page `pageNo` of `pageCount`, with the border, in device pixels.
    float GetFinalPrintingWidth(TQXFMXCanvas& canvas, TQXDrawLineInfo* dli, TCustomQXFormattedData* qxData, int pageNo,
        int pageCount, const TQXScreenAndDevice* sad) override;

    /// Markdown (formats/markdown/fmxQXItem.Markdown.cpp): the label text, escaped by the writer.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// Plain text (formats/text/fmxQXItem.PlainText.cpp): the label text.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

    // HTML (formats/html/fmxQXItem.Html.cpp)
    /// The label text in the label's text style; with CSS inside a span of the label's box and a float
    /// for a label aligned left or right.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    /// A label declares no size: 0 x 0, not resized.
    void GetImageSizeForHTML(
        TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height) override;
    /// The box's CSS, with the minimum width and the alignment in it, as an inline block.
    TQXAnsiString GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize, bool noVAlign,
        TQXHTMLSavingData& savingData) override;

    // The native format (fmxQXItem.Label.Qxf.cpp)
    /// The four property lines: text style, minimum width, alignment, "protect" or "no-protect".
    void SaveQXFPropertyLines(fw::TStream& stream, TCustomQXData* qxData);
    /// Property line `index` (0 to 3); `assStyleNameUsed` is set when the text style came by name.
    bool LoadPropertiesFromQXF(
        fw::ByteView s, int index, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed);
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    bool SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value) override;
    bool GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const override;
    TQXReformatType GetExtraIntPropertyReformat(int prop) const override;
    TQXReformatType GetExtraStrPropertyReformat(int prop) const override;
    /// The id (200 to 206) of a custom native-format name of the label, or -1.
    static int GetIntPropertyIdentifier(fw::ByteView name);

protected:
    /// Points the label at its document and, after the constructor with a text style, sets style and text
    /// through their setters.
    void Init() override;

    float FLastUsedDPI = 0; ///< The document resolution of the measurements.
    int FMinWidth = 0; ///< In style units; 0 for none.
    TQXAlignment FAlignment = qxaLeft; ///< Of the text inside a wider label: left, right or centre.
    bool FCanUseCustomPPI = false;
    /// A label can outlive the document it names (taken out of it, or made for it and never inserted).
    fw::Weak<TCustomQXData> FParentQXData;
    int FTextStyleNo = 0;
    TQXUnicodeString FText;
    bool FRemoveInternalLeading = false;
    bool FRemoveSpaceBelow = false;
    bool FUseTypoMetric = true;
    bool FUpdated = false;

private:
    bool FSetTextAndStyleOnInit = false;
};

// --- The sequence item (fmxQXItem.Label.Seq.cpp)

/// A numbered field: the current number of the sequence `SeqName`, counted by the document's `TQXSeqList`.
class TQXSeqItemInfo : public TQXLabelItemInfo {
    FW_CLASS(TQXSeqItemInfo, TQXLabelItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    explicit TQXSeqItemInfo(TCustomQXData* qxData);
    TQXSeqItemInfo(TCustomQXData* qxData, const TQXUnicodeString& seqName, TQXSeqType numberType, int textStyleNo,
        int startFrom, bool reset);

    int Counter = 0; ///< Set by the list.
    int StartFrom = 0; ///< The number to restart with.
    bool Reset = false; ///< This item restarts its sequence at `StartFrom`.
    TQXUnicodeString SeqName; ///< Compared without regard to letter case.
    TQXUnicodeString FormatString; ///< Applied to the number text; empty for the number alone.

    virtual TQXSeqType GetNumberType() const { return FNumberType; }
    virtual void SetNumberType(TQXSeqType value) { FNumberType = value; }
    /// `counter` in the item's numbering type.
    TQXUnicodeString Number2Str(int counter) const;
    /// The number text of `counter` passed through `FormatString`.
    TQXUnicodeString GetDisplayString(TQXSeqList* list, int counter) const;
    /// Takes the display string of `Counter` as the label text.
    virtual void CalcDisplayString(TQXSeqList* list);
    /// The index in `list`, checked and renewed; -1 without a list.
    int GetIndexInList(const TQXSeqList* list) const;

    void Assign(const fw::TPersistent* source) override;
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    /// The text (200) can be read but not set.
    bool SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value) override;
    bool GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const override;
    TQXReformatType GetExtraIntPropertyReformat(int prop) const override;
    TQXReformatType GetExtraStrPropertyReformat(int prop) const override;

protected:
    friend class TQXSeqList;

    /// Sets the numbering type given to the constructor through the virtual setter.
    void Init() override;

    TQXSeqType FNumberType = qxseqDecimal;
    mutable int FCachedIndexInList = -1;

private:
    std::optional<TQXSeqType> FNumberTypeOnInit;
};

/// The sequence name of items made without one.
inline constexpr char16_t QXDefaultSeqName[] = u"tfolian";

/// The sequence items of one document tree in document order, every name mixed. Holds references only;
/// the documents own the items.
class TQXSeqList : public TQXItemRefList<TQXSeqItemInfo> {
public:
    TQXSeqList() = default;
    TQXSeqList(const TQXSeqList&) = delete;
    TQXSeqList& operator=(const TQXSeqList&) = delete;

    /// EListError for a bad index.
    void Delete(int index);
    /// Deletes every item of `items` that is in the list, in one pass; the index of the first one deleted, or -1.
    int RemoveAll(const std::unordered_set<const TQXSeqItemInfo*>& items) { return DeleteRefs(items); }
    void Clear() { ClearRefs(); }

    /// Inserts `insertMe` after `afterMe` (at 0 when null); the index, which the item caches.
    int InsertAfter(TQXSeqItemInfo* insertMe, const TQXSeqItemInfo* afterMe);
    /// Counts the items from `startFrom` on: those of that item's sequence only, unless `forAllNames`.
    void RecalcCounters(int startFrom, TQXStyle* style, bool forAllNames);
    void RecalcDisplayStrings(TQXStyle* style);
};

} // namespace folian
