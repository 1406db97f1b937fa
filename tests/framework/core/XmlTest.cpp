/*
 * Parses small documents with fw::TXmlDocument and checks names, text, node lifetime, refusals and
 * size bounds. The namespace cases take their table of known URIs from a local helper, while the
 * size cases hand their own options to Parse or Load. Tests start from the document element and
 * walk its nodes, which stay usable after the document object is gone. An empty node answers
 * queries with empty results, and refused input raises fw::EXmlError.
 */
#include "framework/core/fwXml.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Each entry pairs the prefix to report with its URI; the empty prefix makes urn:rels names come
// out bare.
constexpr std::array<fw::TXmlNamespace, 2> Known = {{
    {"w", "urn:main"},
    {"", "urn:rels"},
}};

fw::TXmlDocument Parse(std::string_view xml)
{
    fw::TXmlParseOptions options;
    options.Namespaces = Known;
    return fw::TXmlDocument::Parse(xml, options);
}

} // namespace

TEST(Xml, KnownNamespacesAreNamedByTheirOwnPrefixWhateverTheDocumentBinds)
{
    const fw::TXmlDocument doc = Parse(R"(<ns0:document xmlns:ns0="urn:main" xmlns:x="urn:other">)"
                                       R"(<ns0:p ns0:val="1" x:val="2" plain="a&amp;&#x42;&lt;"/><x:p/>)"
                                       R"(<Relationships xmlns="urn:rels"/></ns0:document>)");
    const fw::TXmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.Name(), "w:document");
    EXPECT_EQ(root.LocalName(), "document");
    EXPECT_EQ(root.NamespaceURI(), "urn:main");
    const fw::TXmlNode p = root.FindChild("w:p", "urn:main");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.AttributeUtf8("w:val"), "1");
    EXPECT_EQ(p.AttributeUtf8("x:val"), "2");
    EXPECT_EQ(p.Attribute("plain"), u"a&B<");
    // Each reference is expanded once: &amp;#38; yields & and then the literal #38;, while &#38;
    // yields &. A second pass would turn the value into &&x.
    const fw::TXmlDocument escaped = Parse(R"(<r v="&amp;#38;&#38;x"><![CDATA[a<b]]>&amp;c</r>)");
    EXPECT_EQ(escaped.DocumentElement().AttributeUtf8("v"), "&#38;&x");
    EXPECT_EQ(escaped.DocumentElement().Text(), u"a<b&c");
    EXPECT_FALSE(p.HasAttribute("ns0:val"));
    // Unknown namespaces keep the prefix as written; a known default namespace with no prefix gives none.
    EXPECT_TRUE(root.FindChild("x:p"));
    EXPECT_FALSE(root.FindChild("x:p", "urn:main"));
    EXPECT_TRUE(root.FindChild("Relationships"));
    EXPECT_EQ(root.LookupNamespaceURI("x"), "urn:other");
    // Lookup goes by the bindings written in the document, inherited here from the root, so ns0 is
    // found although names report w.
    EXPECT_EQ(p.LookupNamespaceURI("ns0"), "urn:main");
    EXPECT_EQ(p.LookupNamespaceURI("wps"), "");
}

TEST(Xml, NodesWalkTextAndOutliveTheirDocument)
{
    fw::TXmlNode t;
    {
        const fw::TXmlDocument doc = Parse("<r><!-- c --><t> a &amp; \xC3\xA9 </t><?pi x?><u>b<v>c</v></u></r>");
        const fw::TXmlNode root = doc.DocumentElement();
        // The leading comment is a child node but no element, so Elements passes over it.
        EXPECT_FALSE(root.FirstChild().IsElement());
        std::string names;
        for (const fw::TXmlNode& child : root.Elements())
            names += std::string(child.Name()) + ";";
        EXPECT_EQ(names, "t;u;");
        t = root.FirstElementChild();
        EXPECT_EQ(root.FindChild("u").Text(), u"bc");
        EXPECT_EQ(root.FindChild("u").FirstChild().Parent(), root.FindChild("u"));
    }
    EXPECT_EQ(t.Text(), u" a & \u00E9 ");
    EXPECT_EQ(t.Parent().Name(), "r");
    EXPECT_TRUE(t.NextElementSibling());

    const fw::TXmlNode none;
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.Text(), u"");
    EXPECT_FALSE(none.FindChild("t"));
    EXPECT_FALSE(none.FirstChild());
    EXPECT_EQ(none.Elements().begin(), none.Elements().end());
}

TEST(Xml, RefusesWhatIsNotPlainWellFormedXml)
{
    std::string deep;
    // One level past the limit, with every tag closed, so depth alone is what gets refused.
    for (int i = 0; i < fw::MaxNestingDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < fw::MaxNestingDepth + 1; ++i)
        deep += "</a>";
    const char* refused[] = {
        "<a><b></a>",
        "",
        "<a/><b/>",
        R"(<!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>)",
        R"(<!DOCTYPE a SYSTEM "file:///etc/passwd"><a/>)",
        R"(<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]><a>&lol2;</a>)",
        "<a>&undeclared;</a>",
        deep.c_str(),
    };
    for (const char* xml : refused)
        EXPECT_THROW(Parse(xml), fw::EXmlError) << xml;

    fw::TXmlParseOptions small;
    small.MaxSize = 8;
    EXPECT_THROW(fw::TXmlDocument::Parse("<abcdefgh/>", small), fw::EXmlError);
    // Exactly MaxSize, 8 bytes, is accepted; the 11 bytes above are not.
    EXPECT_NO_THROW(fw::TXmlDocument::Parse("<abcde/>", small));
}

TEST(Xml, LoadsTheRestOfAStreamWithinTheBound)
{
    fw::TMemoryStream memory;
    memory.WriteBuffer("skip<r>text</r>", 15);
    memory.Seek(4, fw::soBeginning);
    const fw::TXmlDocument doc = fw::TXmlDocument::Load(memory);
    EXPECT_EQ(memory.Position(), memory.Size());
    memory.Clear();
    EXPECT_EQ(doc.DocumentElement().Text(), u"text");

    fw::TXmlParseOptions small;
    small.MaxSize = 8;
    fw::TByteViewStream view(std::string_view("        <abcde/>"));
    EXPECT_THROW(fw::TXmlDocument::Load(view, small), fw::EXmlError);
    // From the start 16 bytes remain, 8 blanks and 8 of markup. After the seek 8 remain, so the
    // bound covers what is left to read, not the whole stream.
    view.Seek(8, fw::soBeginning);
    EXPECT_EQ(fw::TXmlDocument::Load(view, small).DocumentElement().Name(), "abcde");
}
