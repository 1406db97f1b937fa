// The package walk: which part is read from where, what fails the read, and the bounds on what a package
// may inflate to.

#include "DocxReading.h"

#include "document/fmxCQXData.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStrUtils.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::Body;
using testing::DocxPackage;
using testing::DocxReading;
using testing::Relationships;
using testing::Styles;

/// A styles part whose one paragraph style has that id.
std::string StylesWith(std::string_view id)
{
    // The raw literals break off inside the attribute values, so the id is spliced in twice:
    // StylesWith("A") gives a style whose w:styleId and w:name are both "A". The id goes in
    // unescaped, so it must hold no quotes or markup.
    return Styles(R"(<w:style w:type="paragraph" w:styleId=")" + std::string(id) + R"("><w:name w:val=")"
        + std::string(id) + R"("/></w:style>)");
}

// Gives the archive as a byte string, so that a test can cut it short before feeding it to a
// reader.
std::string Zipped(const DocxPackage& package)
{
    const auto stream = package.Zip();
    // The length is passed along because archive bytes may hold zeros, where a string built from
    // the pointer alone would stop.
    return std::string(reinterpret_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
}

/// Content controls nested `depth` deep around one paragraph.
std::string Nested(int depth)
{
    // Each level adds two elements, so a depth of 150 puts 300 of them around the paragraph. All
    // closing pairs are alike, so they can be appended in the same order as the opening ones.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w:sdt><w:sdtContent>";
        close += "</w:sdtContent></w:sdt>";
    }
    return open + "<w:p/>" + close;
}

// Runs a table of main documents through fresh readers, then a package known as Strict by its
// relationship alone, then a series of bad inputs through one reader that is kept.
TEST(DocxPackage, WhatIsNotAReadableMainDocumentFailsTheRead)
{
    struct Case {
        const char* Name;
        // Held as a string and not a literal because Body and Nested build their text at run time.
        std::string Document;
        TQXDocXErrorCode Expected;
    };
    const Case cases[] = {
        {"plain", Body(""), qxdocxreOK},
        {"other prefix",
            R"(<ns0:document xmlns:ns0="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
            R"(<ns0:body/></ns0:document>)",
            qxdocxreOK},
        {"no body", testing::Part("w:document", "<w:p/>"), qxdocxreDocument},
        {"other root", testing::Part("w:hdr", "<w:body/>"), qxdocxreDocument},
        {"not well-formed", Body("<w:p>"), qxdocxreDocument},
        {"doctype", R"(<!DOCTYPE d [<!ENTITY e "x">]>)" + Body("<w:p/>"), qxdocxreDocument},
        // Nesting is told from other damage; below the bound it reads.
        {"nested too deeply", Body(Nested(150)), qxdocxreTooDeep},
        {"nested deeply", Body(Nested(100)), qxdocxreOK},
        // The Strict vocabulary is told from damage, by its namespace or by the conformance it declares.
        {"strict namespace",
            R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main"><w:body><w:p/></w:body>)"
            R"(</w:document>)",
            qxdocxreStrict},
        {"strict conformance",
            R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
            R"( w:conformance="strict"><w:body/></w:document>)",
            qxdocxreStrict},
    };
    for (const Case& c : cases) {
        // A new reading for each case, so that no events or error code carry over from the case
        // before.
        DocxReading reading;
        EXPECT_EQ(reading.Read(DocxPackage::Minimal(c.Document)), c.Expected) << c.Name;
        // Both sides are booleans: the last event must be "end" exactly when the read succeeds, so
        // a failed read must not report its end. The test for empty comes first because back() on
        // an empty vector is undefined.
        EXPECT_EQ(!reading.Events.empty() && reading.Events.back() == "end", c.Expected == qxdocxreOK) << c.Name;
    }

    {
        // A package whose main document is named only by a Strict relationship.
        DocxReading reading;
        DocxPackage strict;
        strict.Set("_rels/.rels",
            Relationships(
                {{"r1", "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument", "word/main.xml"}}));
        // The part itself shows neither the Strict namespace nor a conformance attribute, so the
        // expected code can come only from the type of the relationship that names it.
        strict.Set("word/main.xml", "<w:document/>");
        EXPECT_EQ(reading.Read(strict), qxdocxreStrict);
        EXPECT_EQ(fw::UnicodeToUtf8(DocXErrorText(qxdocxreStrict)),
            "the DOCX package is written in the Strict vocabulary, which is not read");
    }

    // This reader serves the rest of the test. Its error code has to change from qxdocxreDocument
    // to qxdocxreUnpack and then to qxdocxreFileOpenError, which shows that each read replaces the
    // code left by the one before.
    DocxReading reading;
    DocxPackage other;
    // The package gets a styles part but no main document, so the read fails after there was
    // already something to read.
    other.Set("word/styles.xml", StylesWith("A"));
    EXPECT_EQ(reading.Read(other), qxdocxreDocument);
    // What was read before the body stays.
    EXPECT_EQ(reading.Reader->OOXMLStyleSheet().Count(), 1);

    // Three ways of not being an archive: no bytes at all, a zip signature followed by plain text,
    // and a real archive cut to 40 bytes. A zip keeps its directory at the end, so the cut one has
    // lost it.
    for (std::string bytes : {std::string(), std::string("PK\3\4 not a package"), Zipped(other).substr(0, 40)}) {
        fw::TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        // Rewound so that the reader starts at the first byte and not behind what was just
        // written.
        stream.SetPosition(0);
        EXPECT_FALSE(reading.Reader->ReadFromStream(stream));
        EXPECT_EQ(reading.Reader->ErrorCode(), qxdocxreUnpack);
    }
    // A file that cannot be opened has its own code, told apart from one that opens but does not
    // unpack.
    EXPECT_FALSE(reading.Reader->ReadFromFile("/nonexistent/a.docx"));
    EXPECT_EQ(reading.Reader->ErrorCode(), qxdocxreFileOpenError);
}

// Each package holds one or more styles parts with different style ids, so the id that turns up in
// the style sheet tells which part the reader chose.
TEST(DocxPackage, PartsAreFoundThroughRelationshipsOrByTheirDefaultNames)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Parts;
        const char16_t* Found; ///< The style that must be read.
    };
    const std::string officeDocument = "officeDocument";
    // A relative target starts from the folder of the part that owns the relationships:
    // "custom/s.xml" named by word/main.xml is word/custom/s.xml. From doc/main.xml,
    // "../../shared/s.xml" climbs one level more than there is, stops at the root and gives
    // shared/s.xml. A leading slash starts at the root. Where a relationship names the styles, a
    // part under the default name must not be read as well.
    const Case cases[] = {
        {"default names", {{"word/document.xml", Body("")}, {"word/styles.xml", StylesWith("Default")}}, u"Default"},
        {"letter case", {{"Word/Document.XML", Body("")}, {"WORD/STYLES.xml", StylesWith("Case")}}, u"Case"},
        {"another main part",
            {{"_rels/.rels", Relationships({{"r1", officeDocument, "/word/main.xml"}})}, {"word/main.xml", Body("")},
                {"word/_rels/main.xml.rels", Relationships({{"r1", "styles", "custom/s.xml"}})},
                {"word/custom/s.xml", StylesWith("Relative")}, {"word/styles.xml", StylesWith("Default")}},
            u"Relative"},
        {"absolute and upward targets",
            {{"_rels/.rels", Relationships({{"r1", officeDocument, "doc/main.xml"}})}, {"doc/main.xml", Body("")},
                {"doc/_rels/main.xml.rels", Relationships({{"r1", "styles", "../../shared/s.xml"}})},
                {"shared/s.xml", StylesWith("Up")}},
            u"Up"},
        {"absolute target",
            {{"_rels/.rels", Relationships({{"r1", officeDocument, "doc/main.xml"}})}, {"doc/main.xml", Body("")},
                {"doc/_rels/main.xml.rels", Relationships({{"r1", "styles", "/word/styles.xml"}})},
                {"word/styles.xml", StylesWith("Absolute")}},
            u"Absolute"},
        {"first of two",
            {{"word/document.xml", Body("")},
                {"word/_rels/document.xml.rels",
                    Relationships({{"r1", "styles", "first.xml"}, {"r2", "styles", "second.xml"}})},
                {"word/first.xml", StylesWith("First")}, {"word/second.xml", StylesWith("Second")}},
            u"First"},
    };
    for (const Case& c : cases) {
        DocxPackage package;
        for (const auto& [name, content] : c.Parts)
            package.Set(name, content);
        DocxReading reading;
        EXPECT_EQ(reading.Read(package), qxdocxreOK) << c.Name;
        // A count of one shows that the other styles part in a package was not merged in: in
        // "first of two", second.xml would add a second style.
        EXPECT_EQ(reading.Reader->OOXMLStyleSheet().Count(), 1) << c.Name;
        // The entry is looked up by style id, and an index of 0 or more counts as found.
        EXPECT_GE(reading.Reader->OOXMLStyleSheet().GetEntry(c.Found), 0) << c.Name;
    }
}

// An unprefixed element takes the default namespace, but an unprefixed attribute belongs to none.
// That is why the styles part binds the same namespace twice: once as the default for its elements
// and once as "s:" for their attributes.
TEST(DocxPackage, PartsThatBindOtherPrefixesToTheNamespacesRead)
{
    // The document under "ns0:"; the styles with unprefixed elements and their attributes under "s:".
    constexpr std::string_view main = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    DocxPackage package;
    package.Set("word/document.xml",
        "<ns0:document xmlns:ns0=\"" + std::string(main) + "\"><ns0:body><ns0:p><ns0:r><ns0:t>a</ns0:t></ns0:r></ns0:p>"
            + "</ns0:body></ns0:document>");
    package.Set("word/styles.xml",
        "<styles xmlns=\"" + std::string(main) + "\" xmlns:s=\"" + std::string(main)
            + "\"><style s:type=\"paragraph\" s:styleId=\"P\"><rPr><b s:val=\"0\"/><i/></rPr></style></styles>");
    DocxReading reading;
    std::string text;
    // The pieces are appended, so the result does not depend on how the reader splits the text.
    // The string is captured by reference and has to outlive the read.
    reading.Reader->OnNewUnicodeText
        = [&text](fw::TObject*, fw::UnicodeView piece, TQXRTFPosition) { text += fw::UnicodeToUtf8(piece); };
    // Asserted, since the checks below look up a style that exists only if the read went through.
    ASSERT_EQ(reading.Read(package), qxdocxreOK);
    EXPECT_EQ(text, "a");
    const TQXOOXMLStyleSheetEntry& style = reading.Style(u"P");
    EXPECT_EQ(style.StyleType, rtf_sst_Par);
    // Being set and being on are separate. The b element with val 0 makes bold a valid property
    // that is off, while i without a value is valid and on.
    EXPECT_TRUE(style.FValidCharProperties.Has(rtpB));
    EXPECT_TRUE(style.FValidCharProperties.Has(rtpI));
    EXPECT_FALSE(style.CharProps().Style().Has(fw::fsBold));
    EXPECT_TRUE(style.CharProps().Style().Has(fw::fsItalic));
}

// Checks the path arithmetic by itself, with no package: targets are joined to the folder of their
// source part, and relationship part names are derived from part names.
TEST(DocxPackage, TargetsResolveFromTheirPartAndNeverAboveTheRoot)
{
    struct Case {
        std::u16string_view Source;
        std::u16string_view Target;
        std::u16string_view Part;
    };
    // For word/document.xml the folder is "word", so "../media/a.png" gives media/a.png. Four
    // steps up from there end at the root and leave etc/passwd, a name within the package. A "."
    // or empty segment drops out, a backslash separates like a slash, and an empty source stands
    // for the package itself.
    constexpr Case cases[] = {
        {u"word/document.xml", u"styles.xml", u"word/styles.xml"},
        {u"word/document.xml", u"/word/media/a.png", u"word/media/a.png"},
        {u"word/document.xml", u"../media/a.png", u"media/a.png"},
        {u"word/sub/header1.xml", u"../media/a.png", u"word/media/a.png"},
        {u"word/document.xml", u"../../../../etc/passwd", u"etc/passwd"},
        {u"word/document.xml", u"./media//a.png", u"word/media/a.png"},
        {u"word/document.xml", u"media\\a.png", u"word/media/a.png"},
        {u"", u"/docProps/core.xml", u"docProps/core.xml"},
        {u"", u"word/document.xml", u"word/document.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQXDocXReader::ResolveTarget(c.Source, c.Target), c.Part)
            << fw::UnicodeToUtf8(c.Source) << " + " << fw::UnicodeToUtf8(c.Target);

    // The name is the part's folder, then "_rels/", then the file name with ".rels" added. An
    // empty part name leaves "_rels/.rels", which holds the package's own relationships.
    EXPECT_EQ(TQXDocXReader::GetDocRelsName(u"word/document.xml"), u"word/_rels/document.xml.rels");
    EXPECT_EQ(TQXDocXReader::GetDocRelsName(u"document.xml"), u"_rels/document.xml.rels");
    EXPECT_EQ(TQXDocXReader::GetDocRelsName(u""), u"_rels/.rels");
}

TEST(DocxPackage, APartThatInflatesBeyondItsBoundIsSkipped)
{
    // Highly compressible, as a bomb is; it would parse into a style if it were inflated.
    std::string huge = R"(<w:style w:type="paragraph" w:styleId="Big"/>)";
    // The padding alone is as long as the bound, so the style in front of it takes the part over.
    // Spaces between elements are well-formed, so only the size can keep the style out.
    huge.append(QXOOXMLMaxPartSize, ' ');
    DocxReading reading;
    // The read still succeeds: an oversized styles part costs the document its styles, not its
    // body.
    EXPECT_EQ(reading.Read(DocxPackage::Minimal(Body("")).Set("word/styles.xml", Styles(huge))), qxdocxreOK);
    EXPECT_EQ(reading.Reader->OOXMLStyleSheet().Count(), 0);
}

TEST(DocxPackage, HeadersAndFootersAreReadOnlyWhenTheHandlerTakesThem)
{
    const std::string header = "header";
    const std::string footer = "footer";
    // The section names a default header, a default footer and a first-page header. The last one
    // points to gone.xml, which is never added to the package.
    DocxPackage package = DocxPackage::Minimal(Body(R"(<w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr>)"
                                                    R"(<w:headerReference w:type="default" r:id="h1"/>)"
                                                    R"(<w:footerReference w:type="default" r:id="f1"/>)"
                                                    R"(<w:headerReference w:type="first" r:id="h2"/></w:sectPr>)"));
    package.Set("word/_rels/document.xml.rels",
        Relationships({{"h1", header, "header1.xml"}, {"f1", footer, "footer1.xml"}, {"h2", header, "gone.xml"}}));
    package.Set("word/header1.xml", testing::Part("w:hdr", "<w:p><w:r><w:t>head</w:t></w:r></w:p>"));
    package.Set("word/footer1.xml", testing::Part("w:ftr", "<w:p><w:r><w:t>foot</w:t></w:r></w:p>"));

    // A footer that the handler leaves unsupported gets no closing call, and its text is not read; a
    // header whose part is missing gets no call at all.
    DocxReading reading;
    reading.Reader->OnNewUnicodeText = [&reading](fw::TObject*, fw::UnicodeView text, TQXRTFPosition) {
        reading.Events.push_back("text " + fw::UnicodeToUtf8(text));
    };
    // The handler is called on opening and on closing, and it answers through the supported
    // reference. The answer is set only on opening, since it decides whether the part is read.
    reading.Reader->OnHeaderFooter
        = [&reading](fw::TObject*, TQXRTFHeaderFooterType kind, bool starting, bool& supported) {
              reading.Events.push_back(std::string(starting ? "open " : "close ") + std::to_string(kind));
              if (starting)
                  supported = kind == rtf_hf_Header;
          };
    ASSERT_EQ(reading.Read(package), qxdocxreOK);
    // The numbers are the values of the kind: 1 for the header, 2 for the footer. The body text
    // comes first because the section properties stand at the end of the body. No handler here
    // adds "end"; it comes from DocxReading.
    EXPECT_EQ(
        reading.Events, (std::vector<std::string>{"text body", "open 1", "text head", "close 1", "open 2", "end"}));

    // With no header handler set, neither part may be read, or its text would appear among the
    // body's.
    DocxReading unhandled;
    unhandled.Reader->OnNewUnicodeText = [&unhandled](fw::TObject*, fw::UnicodeView text, TQXRTFPosition) {
        unhandled.Events.push_back("text " + fw::UnicodeToUtf8(text));
    };
    ASSERT_EQ(unhandled.Read(package), qxdocxreOK);
    EXPECT_EQ(unhandled.Events, (std::vector<std::string>{"text body", "end"}));
}

/// A root document with import settings, as a viewer's root data has.
class DocxDocument : public testing::TestDocument {
    FW_CLASS(DocxDocument, testing::TestDocument)

public:
    // The document owns the settings, and GetRTFProperties lends them out as a plain pointer that
    // is valid only as long as the document.
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(this);
    TQXRTFReaderProperties* GetRTFProperties() override { return Props.get(); }
};

// A load returns only true or false, so the reason for a failure has to be found in the settings
// of the document afterwards.
TEST(DocxPackage, TheImporterKeepsTheReadersErrorCode)
{
    auto doc = fw::Make<DocxDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    fw::TMemoryStream empty;
    EXPECT_FALSE(doc->LoadDocXFromStream(empty));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreUnpack);

    // The same document is loaded again, so the new code must take the place of the one left by
    // the empty stream.
    DocxPackage noBody;
    noBody.Set("word/document.xml", testing::Part("w:document", ""));
    const auto stream = noBody.Zip();
    EXPECT_FALSE(doc->LoadDocXFromStream(*stream));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreDocument);
}

} // namespace
} // namespace folian
