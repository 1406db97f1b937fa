#pragma once

// Page-number and page-count fields: labels whose text is replaced by the page number or the page count
// when the document is printed. On screen they show "{p}" and "{P}". A document keeps them in its list of
// print fields, from which printing fills them in.
//
//   fmxQXFieldItems.cpp          the fields: number texts, printed texts, capabilities, native format
//
// Members that write RTF or DOCX come with those subsystems.

#include "items/fmxQXItem.Label.h"

#include "framework/core/fwEnum.h"

#include <cstdint>

namespace folian {

/// How a page number is written.
FW_ENUM(TQXPageNumberType, std::uint8_t, qxpntDefault, qxpntDecimal, qxpntDecimalDash, qxpntLowerAlpha, qxpntUpperAlpha,
    qxpntLowerRoman, qxpntUpperRoman)

/// The base of field items.
class TCustomQXFieldItemInfo : public TQXLabelItemInfo {
    FW_CLASS(TCustomQXFieldItemInfo, TQXLabelItemInfo)

public:
    using TQXLabelItemInfo::TQXLabelItemInfo;
};

/// The base of the page-number and page-count fields.
class TCustomQXPageNumberItemInfo : public TCustomQXFieldItemInfo {
    FW_CLASS(TCustomQXPageNumberItemInfo, TCustomQXFieldItemInfo)

public:
    using TCustomQXFieldItemInfo::TCustomQXFieldItemInfo;

    /// The printed text also becomes the label text, so that measuring and drawing use the real number.
    /// Not stored and not copied.
    bool AlwaysUseText = false;
    TQXPageNumberType NumberType = qxpntDefault;

    /// `number` written in `NumberType`; empty for a type outside the enumeration.
    TQXUnicodeString GetPageNumberText(int number) const;

    /// `qxbpIsPrintField`.
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    /// `qxbpHasPrintingWidth`.
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// The label's lines and "pagenumbertype" unless `NumberType` is `qxpntDefault`.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    /// From another page field only `NumberType`.
    void Assign(const fw::TPersistent* source) override;
    /// Property 600 is `NumberType`.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    TQXReformatType GetExtraIntPropertyReformat(int prop) const override;
    /// "pagenumbertype" with a decimal value; EConvertError for a value that is not one.
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;

protected:
    /// The printed text `text`, which with `AlwaysUseText` becomes the label text too.
    TQXUnicodeString UsePrintedText(TQXUnicodeString text);
};

/// The page number (kind -208).
class TQXPageNumberItemInfo : public TCustomQXPageNumberItemInfo {
    FW_CLASS(TQXPageNumberItemInfo, TCustomQXPageNumberItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    explicit TQXPageNumberItemInfo(TCustomQXData* qxData);
    TQXPageNumberItemInfo(TCustomQXData* qxData, TQXPageNumberType numberType, int textStyleNo);

    /// The number of page `pageNo` as the page is displayed.
    TQXUnicodeString GetTextForPrinting(
        TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount) override;
    /// Page 14 in `NumberType`, or the label's text with `AlwaysUseText`.
    TQXUnicodeString GetTextForPrintMeasuring(TCustomQXData* qxData) override;
};

/// The page count (kind -209).
class TQXPageCountItemInfo : public TCustomQXPageNumberItemInfo {
    FW_CLASS(TQXPageCountItemInfo, TCustomQXPageNumberItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    explicit TQXPageCountItemInfo(TCustomQXData* qxData);
    TQXPageCountItemInfo(TCustomQXData* qxData, TQXPageNumberType numberType, int textStyleNo);

    /// `pageCount` in `NumberType`.
    TQXUnicodeString GetTextForPrinting(
        TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount) override;
    /// "00", or the label's text with `AlwaysUseText`.
    TQXUnicodeString GetTextForPrintMeasuring(TCustomQXData* qxData) override;
};

} // namespace folian
