#pragma once

// A document owned by an item: the text of a footnote, an endnote, a sidenote or a text box. The owning
// item formats, prints and saves it; no viewer shows it on its own.
//
// It answers every parent and root question with the main document's absolute root, so that the style
// sheet, root properties and events, options and page-layout host are the main document's. It keeps its
// own items, checkpoints, flags, sequence list and marker list: note numbers and list numbers inside it
// count apart from the main text, and fields inside it enter no print-field list.
//
// Members that write RTF come with that format.

#include "document/fmxCQXData.h"

#include "framework/core/fwObject.h"

#include <memory>

namespace folian {

class TCustomQXItemInfo;

class TQXSubData : public TCustomQXData {
    FW_CLASS(TQXSubData, TCustomQXData)

public:
    /// `owner` holds the document (not owned); `mainQXData` is the document the owner belongs to.
    TQXSubData(TCustomQXItemInfo* owner, TCustomQXData* mainQXData);
    ~TQXSubData() override;

    /// The document that the owning item belongs to; the owner keeps it pointed at the absolute root of the
    /// document that holds it. Reads null once that document is gone.
    fw::Weak<TCustomQXData> MainQXData;

    TCustomQXItemInfo* Owner() const { return FOwner; }

    TQXFlags GetFlags() const override { return FFlags; }
    void SetFlags(TQXFlags value) override { FFlags = value; }
    /// All four: the absolute root of `MainQXData`; null without one.
    TCustomQXData* GetParentData() override { return MainRoot(); }
    TCustomQXData* GetRootData() override { return MainRoot(); }
    TCustomQXData* GetAbsoluteParentData() override { return MainRoot(); }
    TCustomQXData* GetAbsoluteRootData() override { return MainRoot(); }
    TCustomQXItemInfo* GetOwnerItem() override { return FOwner; }
    /// The owner's colour for nested documents.
    fw::TAlphaColor GetColor() override;

    /// The own lists, made on demand when `allowCreate`; a new marker list continues no earlier one.
    TQXSeqList* GetSeqList(bool allowCreate) override;
    TQXMarkerList* GetMarkers(bool allowCreate) override;
    void DestroySeqList() override;
    void DestroyMarkers() override;
    /// Fields inside a sub-document are never entered in a print-field list.
    TQXPrintFieldList* GetPrintFieldList(bool /*allowCreate*/) override { return nullptr; }
    void DestroyPrintFieldList() override { }

    // The native format: always the whole document, colour 0, no background and no layout.
    using TCustomQXData::AppendQXFFromStream;
    using TCustomQXData::LoadQXF;
    using TCustomQXData::LoadQXFFromStream;
    using TCustomQXData::SaveQXF;
    using TCustomQXData::SaveQXFToStream;
    bool SaveQXFToStream(fw::TStream& stream, bool root);
    /// Not as root.
    bool SaveQXF(const TQXUnicodeString& fileName);
    /// Replaces the items with those of the stream; no style replacement, templates or template names. A
    /// failed read keeps what was read.
    bool LoadQXFFromStream(fw::TStream& stream);
    bool LoadQXF(const TQXUnicodeString& fileName);
    bool AppendQXFFromStream(fw::TStream& stream, int paraNo);

    // RTF (formats/rtf/fmxQXSubData.Rtf.cpp): a complete document, the whole of it, colour 0, no
    // background, no headers or footers.
    using TCustomQXData::SaveRTF;
    using TCustomQXData::SaveRTFToStream;
    /// `basePath` is the folder of the target, for the host's item saving hook.
    bool SaveRTFToStream(fw::TStream& stream, const TQXUnicodeString& basePath);
    bool SaveRTF(const TQXUnicodeString& fileName);

    /// Frees the items and with them the own lists.
    void Clear() override;

private:
    TCustomQXData* MainRoot();

    TQXFlags FFlags{qxflTrim, qxflMouseXYAlwaysCorrect, qxflCanUseCustomPPI};
    TCustomQXItemInfo* FOwner = nullptr;
    std::unique_ptr<TQXSeqList> FSeqList;
    std::unique_ptr<TQXMarkerList> FMarkers;
};

} // namespace folian
