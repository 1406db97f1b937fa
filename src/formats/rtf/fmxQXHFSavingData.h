#pragma once

// The headers and footers of a document, prepared to be written with it. One file has one font table,
// colour table, style sheet and list table, so a header or footer made with another style sheet is copied,
// for the time of the save, into a hidden viewer on the main document's style sheet; the styles that the
// copy adds to that sheet are removed again afterwards.
//
// Use: `StoreStylesCount` of the main sheet; `ProcessQXData` for the six slots; write the main document with
// `GetQXData` of each slot; then, also after a failure, `RestoreStylesCount` and free the object.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"

#include <array>

namespace fw {
class TForm;
}

namespace folian {

class TCustomFolian;
class TCustomQXData;
class TQXStyle;

class TQXHFSavingData {
public:
    /// Slots in this order: normal header, normal footer, first-page header and footer, even-page header
    /// and footer.
    static constexpr int SlotCount = 6;

    TQXHFSavingData();
    ~TQXHFSavingData();
    TQXHFSavingData(const TQXHFSavingData&) = delete;
    TQXHFSavingData& operator=(const TQXHFSavingData&) = delete;

    /// The document to write in a slot; false for a slot outside 0..5.
    bool SetQXDataByIndex(int index, TCustomQXData* qxData);
    bool GetQXDataByIndex(int index, TCustomQXData*& qxData) const;
    /// The copy viewer of a slot (null when none was needed); false outside 0..5. The object owns it.
    bool SetQXByIndex(int index, fw::Owned<TCustomFolian> qx);
    bool GetQXByIndex(int index, TCustomFolian*& qx) const;
    /// The document to write in a slot, or null.
    TCustomQXData* GetQXData(int index) const;

    /// Prepares `qxData` (may be null) for slot `index`: a copy when it uses another style sheet than
    /// `qxMain`. EFolianError when its style templates or template settings do not match the main ones.
    void ProcessQXData(int index, TCustomQXData* qxData, TCustomFolian& qxMain);
    void StoreStylesCount(const TQXStyle& style);
    /// Frees the styles appended to `style` since `StoreStylesCount`.
    void RestoreStylesCount(TQXStyle& style) const;
    /// EFolianError when `qxData` cannot be written with the main document's style templates.
    static void CheckStyleTemplates(TCustomQXData* qxData, TCustomFolian& qxMain);

    int TextStylesCount = 0;
    int ParaStylesCount = 0;
    int ListStylesCount = 0;

private:
    std::array<fw::Owned<TCustomFolian>, SlotCount> FCopies;
    std::array<TCustomQXData*, SlotCount> FDocuments{};
    fw::Owned<fw::TForm> FTmpForm; ///< Holds the copies when the main viewer has no parent.
};

/// A hidden viewer on `qxMain`'s style sheet that holds a copy of `qxData`, placed on `qxMain`'s parent or,
/// without one, on `tmpForm` (made at the first need); null when `qxData` is null or already uses that
/// style sheet. The copy is formatted when its items need a layout to be written.
fw::Owned<TCustomFolian> MakeQXCopy(TCustomQXData* qxData, TCustomFolian& qxMain, fw::Owned<fw::TForm>& tmpForm);

} // namespace folian
