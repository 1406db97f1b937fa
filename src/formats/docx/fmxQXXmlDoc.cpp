/*
 * Parses one XML part into a document whose names use a fixed set of prefixes, and reads its nodes
 * through thin calls on the framework's node type.
 */
#include "formats/docx/fmxQXXmlDoc.h"

#include "foundation/fmxQXStrFuncs.h"

#include <array>

namespace folian {

namespace {

// The prefixes here are the ones callers must use in names, whatever the part itself declares; the
// empty one leaves relationship names bare.
constexpr std::array<fw::TXmlNamespace, 15> OOXMLNamespaces = {{
    {"w", QXOOXML_NS_W},
    {"r", QXOOXML_NS_R},
    {"a", QXOOXML_NS_A},
    {"wp", QXOOXML_NS_WP},
    {"pic", QXOOXML_NS_PIC},
    {"v", QXOOXML_NS_V},
    {"o", QXOOXML_NS_O},
    {"m", QXOOXML_NS_M},
    {"mc", QXOOXML_NS_MC},
    {"wps", QXOOXML_NS_WPS},
    {"wp14", QXOOXML_NS_WP14},
    {"asvg", QXOOXML_NS_ASVG},
    {"cp", QXOOXML_NS_CP},
    {"dc", QXOOXML_NS_DC},
    {"", QXOOXML_NS_PACKAGE_RELS},
}};

} // namespace

TQXXMLNode FindChildNode(const TQXXMLNode& node, std::string_view name, std::string_view namespaceURI)
{
    return node.FindChild(name, namespaceURI);
}

TQXUnicodeString GetAttribute(const TQXXMLNode& node, std::string_view name)
{
    return node.Attribute(name);
}

int GetAttributeInt(const TQXXMLNode& node, std::string_view name, int fallback)
{
    return QXStrToIntDefA(node.AttributeUtf8(name), fallback);
}

TQXUnicodeString GetNodeText(const TQXXMLNode& node)
{
    return node.Text();
}

void LoadXMLFromStream(TQXXMLDocumentRef& document, fw::TStream& stream)
{
    fw::TXmlParseOptions options;
    options.Namespaces = OOXMLNamespaces;
    options.MaxSize = QXOOXMLMaxPartSize;
    // The assignment happens only after a successful parse, so a failed load leaves the previous
    // document in place.
    document = fw::TXmlDocument::Load(stream, options);
}

} // namespace folian
