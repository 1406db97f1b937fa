#pragma once

// The table-of-contents item: marks where a word processor builds a table of contents. It shows "{TOC}"
// and is written to other formats as a field over the outline levels 1 to `MaxLevel`.
//
//   fmxQXTOCItem.cpp             the item: copying, extra properties, native format
//
// Members that write DOCX come with that subsystem; the RTF field is in formats/rtf/fmxQXItem.Rtf.cpp.

#include "items/fmxQXItem.Label.h"

namespace folian {

/// A table of contents (kind -210).
class TQXTOCItemInfo : public TQXLabelItemInfo {
    FW_CLASS(TQXTOCItemInfo, TQXLabelItemInfo)

public:
    explicit TQXTOCItemInfo(TCustomQXData* qxData);
    TQXTOCItemInfo(TCustomQXData* qxData, int maxLevel);

    int MaxLevel = 3; ///< The deepest outline level included.

    /// The label's lines and "maxlevel" unless `MaxLevel` is 3.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    /// From another table of contents `MaxLevel`, then the label's copy.
    void Assign(const fw::TPersistent* source) override;
    /// Property 600 is `MaxLevel`; changing it needs no reformatting.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    TQXReformatType GetExtraIntPropertyReformat(int prop) const override;
    /// "maxlevel" with a decimal value; EConvertError for a value that is not one.
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;
    /// A TOC field over the outline levels 1 to `MaxLevel`, whose result asks to update the fields.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
};

} // namespace folian
