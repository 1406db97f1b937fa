#pragma once

// The item that places a framework control inline in a document.
//
//   fmxQXItem.Control.cpp        sizes, placement, document events, extra properties, native format

#include "items/fmxQXItem.Rect.h"

#include "framework/controls/fwControl.h"
#include "framework/core/fwObject.h"

#include <string>
#include <string_view>

namespace folian {

/// Implemented by a control that has a text style of its own; the control item answers its associated
/// text style from it.
class IQXControlWithTextStyleNo {
public:
    static constexpr std::string_view IID = "{06DF3E92-EAF1-4409-A2BA-DAE5B211EA94}";

    virtual int GetControlTextStyleNo() = 0;
    virtual void SetControlTextStyleNo(int value) = 0;

protected:
    ~IQXControlWithTextStyleNo() = default;
};

class TQXTextSavingData;

/// Implemented by a control that writes itself into the formats of a document when the host's save hook
/// does not. The operations of each format come with its writer.
class IQXControlExport {
public:
    static constexpr std::string_view IID = "{79139F6C-1946-4254-8428-31D62E95FC33}";

    /// The control's Markdown in `s`, and whether it still needs escaping; false when it has none to give.
    virtual bool ExportMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
        TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& /*s*/, bool& /*shouldEncode*/)
    {
        return false;
    }
    /// The control's plain text in `s`; false when it has none to give.
    virtual bool ExportText(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXTextSavingData& savingData, TQXUnicodeString& s)
        = 0;
    /// Writes the control as an RTF fragment; a control that has none writes nothing.
    virtual void ExportRTF(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/, int /*level*/,
        TQXRTFSavingData& /*savingData*/, TQXRTFDocType /*docType*/, bool /*hiddenParent*/)
    {
    }

    /// Writes the control's WordprocessingML run content; a control that has none writes nothing.
    virtual void ExportDocX(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/,
        TQXDocXSavingData& /*savingData*/, bool /*hiddenParent*/)
    {
    }

protected:
    ~IQXControlExport() = default;
};

/// A control in the text (kind -5). The item owns its control unless the control is shared, in which
/// case its owner keeps it and the item only links to it (the link reads null once the control is gone).
/// The control is hidden and without parent while the item is outside a document, and shown after each
/// formatting that places it (`AdjustInserted`).
class TQXControlItemInfo : public TQXRectItemInfo {
    FW_CLASS(TQXControlItemInfo, TQXRectItemInfo)

public:
    explicit TQXControlItemInfo(TCustomQXData* qxData);
    /// With an owned control and a vertical alignment.
    TQXControlItemInfo(TCustomQXData* qxData, fw::Owned<fw::TControl> control, TQXVAlign vAlign);

    /// The control, owned or shared; null when there is none.
    fw::TControl* Control() const { return FOwnedControl ? FOwnedControl.get() : FSharedControl.Get(); }

    // Printing (printing/fmxQXItem.Printing.cpp).
    /// A record that may cut the control across pages when it has a minimum height; a floating control is
    /// placed whole.
    fw::Owned<TQXDrawLineInfo> CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
        const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth) override;
    /// The control's picture (from the print component's `OnPrintComponent`, else a screenshot) on the
    /// bitmap; false for an invisible control or when there is no picture.
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo, int part,
        TQXColorMode colorMode, bool darkMode) override;
    /// The item takes the control (and frees the previous owned one).
    void SetControl(fw::Owned<fw::TControl> control);
    /// The item links to a control that someone else owns; `FShared` becomes true.
    void SetSharedControl(fw::TControl* control);

    /// 0: the control keeps its own width; 1 to 100: the item is that percentage of the document width.
    int PercentWidth = 0;

    // --- Capabilities and styles
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    int GetAssociatedTextStyleNo() const override;
    void SetAssociatedTextStyleNo(int value) override;
    bool OwnsControl(fw::TControl* control) override;

    // --- Sizes
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    int GetImageWidth(TQXStyle* style, int pixelsPerInch) override;
    int GetImageHeight(TQXStyle* style, int pixelsPerInch) override;
    int GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    int GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;

    // --- Layout and painting
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    void AdjustInserted(float x, float y, bool adjust, TCustomQXData* qxData, TQXFMXCanvas* canvas) override;
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    void Focusing() override;

    // --- Document events
    void Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe) override;
    /// Hands the control to the document's page-layout host, when it has one.
    void Inserted(TCustomQXData* qxData, int itemNo) override;
    void Hiding(TCustomQXData* qxData) override;
    void Unhiding(TCustomQXData* qxData) override;

    // --- Extra properties: 200 `PercentWidth`, 201 `FDPIScalable`; "percentwidth", "dpiscalable"
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;
    /// Copies `PercentWidth`, `FResizable`, `FVisible` and `FDPIScalable`; not the control or `FShared`.
    void Assign(const fw::TPersistent* source) override;

    // --- Plain text (formats/text/fmxQXItem.PlainText.cpp)
    /// The host's text for the control (the save hook of the root events), else the control's own
    /// (`IQXControlExport`), else empty.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;

    // --- HTML (formats/html/fmxQXItem.Html.cpp)
    /// The host's HTML for the control (the save hook of the root events); nothing without it.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;

    // --- Markdown (formats/markdown/fmxQXItem.Markdown.cpp)
    /// The host's text for the control (the save hook of the root events), written as it stands, else the
    /// control's own (`IQXControlExport`), else empty.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;

    // --- RTF (formats/rtf/fmxQXItem.Rtf.cpp)
    /// The host's RTF for the control (the save hook of the root events), else the control's own.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;

    // --- Native format
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// The name, the class name and the streamed control (or the host's control for a record without
    /// body), then extra-property lines. A class that is not a control counts as unknown, and a control
    /// that fails to load, in text or binary form, fails the line.
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;

protected:
    /// Frees an owned control; from inside a handler, once the handler has returned.
    void Dispose() override;

    bool FResizable = false;
    bool FVisible = true; ///< An invisible control item paints and prints nothing.
    bool FShared = false; ///< The control is not owned by the item.
    bool FDPIScalable = true;

private:
    fw::Owned<fw::TControl> FOwnedControl;
    fw::Weak<fw::TControl> FSharedControl;
    std::string FReadClassName; ///< The control class named by the record being read.
};

} // namespace folian
