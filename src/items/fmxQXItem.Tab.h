#pragma once

// A tab character kept as an item of its own.
//
//   fmxQXItem.Tab.cpp            text style, size, drawing with leader and arrow, native format, cache block

#include "items/fmxQXItem.Rect.h"

namespace folian {

class TQXGraphicInterface;

/// A tab (kind -12). Its width is set by formatting from the paragraph's next tab stop, which also gives
/// it the stop's leader and alignment.
class TQXTabItemInfo : public TQXSimpleRectItemInfo {
    FW_CLASS(TQXTabItemInfo, TQXSimpleRectItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    /// Non-breaking spaces or the leader, for the sheet's spaces per tab (formats/html/fmxQXItem.Html.cpp).
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    explicit TQXTabItemInfo(TCustomQXData* qxData);

    TQXUnicodeString Leader; ///< Drawn across the tab; empty for none. Set by formatting.
    TQXTabAlign Align = qxtaLeft; ///< Of the tab stop reached. Set by formatting.

    int GetAssociatedTextStyleNo() const override { return FTextStyleNo; }
    void SetAssociatedTextStyleNo(int value) override { FTextStyleNo = value; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;

    /// The text style used for sizing and drawing: the paragraph default resolved, adjusted to the
    /// paragraph's style template (the document stores an adjusted number in the item).
    int GetTextStyleForDrawing(TCustomQXData* qxData);

    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    /// Background, underline or overline, hidden mark, leader and, with special characters, the arrow.
    void DrawTab(TQXFMXCanvas& canvas, float x, float y, TQXDrawLineInfo* dli, TCustomQXData* qxData,
        TQXTextDrawStates textDrawState, bool canUseCustomPPI, bool rtl, bool specialChars, bool printing,
        bool supportsMetafile, TQXColorMode colorMode, bool darkMode, const TQXScreenAndDevice* psad);

    /// Markdown (formats/markdown/fmxQXItem.Markdown.cpp): the leader, or a blank, repeated to the
    /// tab's width in spaces (4 when unset); escaped by the writer.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// Plain text (formats/text/fmxQXItem.PlainText.cpp): a TAB character.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;
    /// One header line, followed by the extra-property lines of hint, protection and hiding when set.
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// The text style, by number or by quoted name.
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    /// An empty tail keeps the text style.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;

    /// -1, the alignment byte, the leader's length and its UTF-16 code units (little-endian).
    void SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* dli) override;
    /// The same after the -1, which the caller consumed.
    void LoadFormattingFromStream(fw::TStream& stream) override;

protected:
    int FTextStyleNo = 0; ///< `QXDefaultTextStyleNo`: the paragraph's default text style.
};

/// Draws `s` repeated to fill the width less one repetition at each end, starting one repetition in;
/// nothing when the width leaves no room.
void DrawStringWithWidth(const TQXUnicodeString& s, TQXFMXCanvas& canvas, float x, float y, float width, float height,
    TQXGraphicInterface& graphicInterface, bool supportsMetafile);

} // namespace folian
