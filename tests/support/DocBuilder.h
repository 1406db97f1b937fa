#pragma once

// Documents for tests: a root document with its own style sheet, root properties and events, a document
// nested in it, a short way to fill either from paragraphs and items, and a comparison of two documents
// item by item.
//
//     auto doc = MakeTestDocument();
//     DocBuilder(*doc).Para().Text(u"ab").Text(u"cd", 1).Line().Text(u"ef").Para(1).Item(std::move(item));
//     EXPECT_EQ(Describe(*doc), Describe(*expected));
//
// The builder appends to the item list as it stands (no paragraph adjustment, no special lists), so that a
// test states exactly the document it means. `Para` and `Line` say how the next item starts; otherwise it
// continues the line.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <memory>
#include <string>
#include <vector>

namespace folian::testing {

/// A document whose item list tests may reach.
class TestData : public TCustomQXData {
    FW_CLASS(TestData, TCustomQXData)

public:
    using TCustomQXData::Items;
    TQXFlags Flags;
    TQXFlags GetFlags() const override { return Flags; }
    void SetFlags(TQXFlags value) override { Flags = value; }
};

/// A root document: owns a style sheet (the standard text and paragraph styles), root properties, root
/// events over `Events`, and the options.
class TestDocument : public TestData {
    FW_CLASS(TestDocument, TestData)

public:
    TestDocument();

    fw::Owned<TQXStyle> Style;
    TQXViewerEvents Events;
    fw::Owned<TQXDataRootProperties> RootProperties;
    fw::Owned<TQXDataRootEventsEx> RootEvents;
    TQXOptions Options;
    IQXPaginexInterface* Host = nullptr; ///< The page-layout host, when a test plays one.

    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
    TQXDataRootEvents* GetRootEvents() override { return RootEvents.get(); }
    TQXOptions GetOptions() override { return Options; }
    void SetOptions(TQXOptions value) override { Options = value; }
    IQXPaginexInterface* GetPaginexInterface() override { return Host; }
    /// The tree's print fields, made on demand and dropped when emptied, as a viewer's root data does.
    TQXPrintFieldList* GetPrintFieldList(bool allowCreate) override
    {
        if (!PrintFields && allowCreate)
            PrintFields = std::make_unique<TQXPrintFieldList>();
        return PrintFields.get();
    }
    void DestroyPrintFieldList() override { PrintFields.reset(); }
    std::unique_ptr<TQXPrintFieldList> PrintFields;
};

/// A document held by item `ParentItemNo` of `Parent`; every root question climbs to the parent.
class TestSubDocument : public TestData {
    FW_CLASS(TestSubDocument, TestData)

public:
    explicit TestSubDocument(TCustomQXData* parent) : Parent(parent) { }

    TCustomQXData* Parent;
    int ParentItemNo = 0;

    TQXStyle* GetQXStyle() override { return Parent->GetQXStyle(); }
    TCustomQXData* GetParentData() override { return Parent; }
    TCustomQXData* GetRootData() override { return Parent->GetRootData(); }
    TCustomQXData* GetAbsoluteParentData() override { return Parent; }
    TCustomQXData* GetAbsoluteRootData() override { return Parent->GetAbsoluteRootData(); }
    void GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location) override
    {
        parentItemNo = ParentItemNo;
        location.reset();
    }
};

fw::Owned<TestDocument> MakeTestDocument();

/// Appends items to a test document.
class DocBuilder {
public:
    explicit DocBuilder(TestData& doc) : FDoc(doc) { }

    /// The next item starts a paragraph of style `paraNo`.
    DocBuilder& Para(int paraNo = 0);
    /// The next item starts a line inside the paragraph.
    DocBuilder& Line();
    /// A text item of text style `styleNo`.
    DocBuilder& Text(const TQXUnicodeString& text, int styleNo = 0);
    /// Any item; its text is `name`.
    DocBuilder& Item(fw::Owned<TCustomQXItemInfo> item, const TQXUnicodeString& name = {});
    /// A checkpoint on the last item.
    DocBuilder& Checkpoint(const TQXUnicodeString& name, const TQXTag& tag = {});
    DocBuilder& Tag(const TQXTag& tag);

    TCustomQXItemInfo* Last() const { return FLast; }

private:
    enum Start { Continue, NewLine, NewPara };
    TestData& FDoc;
    Start FNext = NewPara;
    int FParaNo = 0;
    TCustomQXItemInfo* FLast = nullptr;
};

/// One line per item: how it starts ("P" paragraph, "L" line, "-" continues), paragraph style, class,
/// kind, text, and tag, hint and checkpoint when set; plus a last line with the checkpoint count and the
/// pending checkpoint.
std::vector<std::string> Describe(TCustomQXData& doc);

/// The chain read from the document's checkpoints, first to last, as "name@item"; checks the links both
/// ways and that every linked record belongs to an item of this document.
std::vector<std::string> CheckpointChain(TCustomQXData& doc);

} // namespace folian::testing
