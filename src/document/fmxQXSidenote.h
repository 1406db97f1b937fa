#pragma once

// Sidenotes (kind -206) and text boxes (kind -207): notes whose text is shown in a floating box beside or
// over the page text. A sidenote shows its number in the text flow like a footnote; a text box has no
// number and leaves a zero-width placeholder with a small anchor mark. Both own a note document and a pair
// of box objects (size and looks, position); the page-producing parts lay the boxes out and draw them.
//
//   fmxQXSidenote.cpp           construction, queries, copying, units, extra properties, walking, and the
//                               factory's classes of every kind that owns a note document
//   fmxQXSidenote.TextBox.cpp   the text box: placeholder size, anchor mark, styles
//
// The RTF shape and the DOCX drawing of a box come with those writers.

#include "document/fmxQXNote.h"
#include "items/fmxQXFloatingBox.h"
#include "items/fmxQXFloatingPos.h"

namespace folian {

/// The sequence names of sidenotes and text boxes.
inline constexpr char16_t QXSidenoteSeqName[] = u"@Sidenote@";
inline constexpr char16_t QXTextBoxSeqName[] = u"@TextBox@";

/// A note shown in a floating box, numbered in the style sheet's `SidenoteNumbering`.
class TQXSidenoteItemInfo : public TCustomQXNoteItemInfo {
    FW_CLASS(TQXSidenoteItemInfo, TCustomQXNoteItemInfo)

public:
    explicit TQXSidenoteItemInfo(TCustomQXData* qxData);
    ~TQXSidenoteItemInfo() override;

    /// Size, border, background and padding of the box; never null.
    TQXBoxProperties* BoxProperties() const { return FBoxProperties.get(); }
    /// Assigns `value` into the owned object.
    void SetBoxProperties(const TQXBoxProperties* value);
    /// Anchors, placement and layer of the box; never null.
    TQXBoxPosition* BoxPosition() const { return FBoxPosition.get(); }
    void SetBoxPosition(const TQXBoxPosition* value);

    TQXNoteType GetNoteType() const override { return qxntSidenote; }
    TQXSeqType GetNumberType() const override;
    /// "_sidenote%d" with the note's index in its list.
    TQXUnicodeString GetHTMLAnchorName() override;
    /// The box's height follows something other than its content.
    bool IsFixedHeight() const override;
    /// The box background when it has one, else the note's colour.
    fw::TAlphaColor GetSubDocColor() override;
    /// 1 when the box lies below the text, else 0.
    int RTF_GetBelowText() const;
    /// A blank and the box text in brackets; empty with `TextOnly` (formats/text/fmxQXNote.PlainText.cpp).
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

    /// From another sidenote or text box also the box objects.
    void Assign(const fw::TPersistent* source) override;
    /// The label's lengths, the box objects' and, with `recursive`, the box document's items.
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;

    // Extra properties: the box properties, then the position, then the note's.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    TQXReformatType GetExtraIntPropertyReformat(int prop) const override;

    /// A shape with the box's position, size, fill, line and text; in the main text and in headers and
    /// footers only. A sidenote writes its number first, inside a bookmark that its references name.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;

protected:
    /// The box objects with their defaults; kind -206 and sequence "@Sidenote@".
    void Init() override;

private:
    fw::Owned<TQXBoxProperties> FBoxProperties;
    fw::Owned<TQXBoxPosition> FBoxPosition;
};

/// A floating box without a number (kind -207). Its text style is always 0; in the text it is a
/// zero-width placeholder with an anchor mark.
class TQXTextBoxItemInfo : public TQXSidenoteItemInfo {
    FW_CLASS(TQXTextBoxItemInfo, TQXSidenoteItemInfo)

public:
    using TQXSidenoteItemInfo::TQXSidenoteItemInfo;

    TQXNoteType GetNoteType() const override { return qxntTextBox; }
    /// "?".
    TQXUnicodeString GetNoteText() override { return u"?"; }
    /// The text style given when the box is made is not used.
    void ApplyCreationValues(int textStyleNo, int startFrom, bool reset) override;
    /// None, so that deleting unused styles marks and renumbers the paragraph style and the box document's
    /// styles only.
    int GetAssociatedTextStyleNo() const override { return -1; }
    void SetAssociatedTextStyleNo(int /*value*/) override { }
    /// Nothing changes.
    bool ApplyStyleConversion(TCustomQXData* /*qxData*/, int /*itemNo*/, int /*userData*/,
        TQXEStyleConversionType /*convType*/, bool /*recursive*/) override
    {
        return false;
    }
    /// True for `qxbpDocXOnlyBeforeAfter` and `qxbpPlaceholder`.
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    /// The box text in brackets, without the blank of a sidenote; empty with `TextOnly`.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

    /// Width 0 and the height of a floating item's placeholder line.
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    /// The anchor mark: a line down the placeholder with a small filled square on its top left.
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;

protected:
    /// Kind -207 and sequence "@TextBox@".
    void Init() override;
};

/// Draws the anchor mark of a text box whose placeholder at (x, y) is `height` high: a line down from a
/// little above the placeholder, and a small filled square left of the line's top. The colour is the
/// sheet's special-character colour, else its floating-line colour, else grey; the current-item colour
/// for the current item; shown through the document's colour mode.
void QXPaintTextBoxAnchor(
    float x, float y, float height, TQXFMXCanvas& canvas, TQXItemDrawStates state, TCustomQXData& qxData);

/// The first sidenote or text box of `qxData`'s sequence list, and the next one after `sidenote`; null at
/// the end.
TQXSidenoteItemInfo* QXGetFirstSidenoteInRootQXData(TCustomQXData* qxData, bool allowHidden);
TQXSidenoteItemInfo* QXGetNextSidenoteInRootQXData(
    TCustomQXData* qxData, TQXSidenoteItemInfo* sidenote, bool allowHidden);

} // namespace folian
