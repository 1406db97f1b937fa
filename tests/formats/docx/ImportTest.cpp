// DOCX read into a document through the importer shared with RTF.

#include "DocxRecorder.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStream.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian::test {
namespace {

class DocxDocument : public testing::TestDocument {
    FW_CLASS(DocxDocument, testing::TestDocument)

public:
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(this);
    TQXRTFReaderProperties* GetRTFProperties() override { return Props.get(); }
};

fw::Owned<DocxDocument> Load(const std::string& body, bool& loaded)
{
    auto doc = fw::Make<DocxDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    const std::string package = ZipParts({{"word/document.xml", DocumentPart(body)}});
    fw::TByteViewStream stream(package);
    loaded = doc->LoadDocXFromStream(stream);
    return doc;
}

TEST(DocxImport, LinkValuesArriveIntact)
{
    bool loaded = false;
    auto doc = Load(R"(<w:p><w:hyperlink w:anchor="a&quot; \o b" w:tooltip="say &quot;hi&quot; \l x">)"
                    R"(<w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>)",
        loaded);
    ASSERT_TRUE(loaded);
    ASSERT_GE(doc->GetItemCount(), 1);
    EXPECT_EQ(doc->GetItem(0)->ItemText, u"link");
    EXPECT_EQ(doc->GetItem(0)->Tag, u"#a\" \\o b");
    EXPECT_EQ(doc->GetItem(0)->Hint, u"say \"hi\" \\l x");
}

TEST(DocxImport, DamagedPackagesFailCleanly)
{
    auto doc = fw::Make<DocxDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    fw::TByteViewStream notZip(std::string_view("not a package"));
    EXPECT_FALSE(doc->LoadDocXFromStream(notZip));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreUnpack);
    const std::string noBody = ZipParts({{"word/styles.xml", "<x/>"}});
    fw::TByteViewStream missing(noBody);
    EXPECT_FALSE(doc->LoadDocXFromStream(missing));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreDocument);
}

} // namespace
} // namespace folian::test
