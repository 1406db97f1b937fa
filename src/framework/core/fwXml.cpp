#include "framework/core/fwXml.h"

#include "framework/core/fwStrUtils.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

namespace xml_detail {

/// The libxml2 tree and the names given to its elements and attributes. Every element and attribute
/// carries, in its private slot, the `std::string` of its name, owned here.
struct Document {
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document()
    {
        if (Doc)
            xmlFreeDoc(Doc);
    }

    xmlDocPtr Doc = nullptr;
    std::deque<std::string> Names; ///< Stable addresses, for the private slots.
    /// The values of attributes that the parser kept in several pieces, joined.
    std::unordered_map<const void*, std::string> JoinedValues;
};

} // namespace xml_detail

namespace {

const char* AsChars(const xmlChar* s)
{
    return reinterpret_cast<const char*>(s);
}

std::string_view View(const xmlChar* s)
{
    return s ? std::string_view(AsChars(s)) : std::string_view();
}

xmlNodePtr AsNode(void* node)
{
    return static_cast<xmlNodePtr>(node);
}

void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

/// Stops the parse at a DOCTYPE, before any of its declarations is read.
void RefuseInternalSubset(
    void* ctx, const xmlChar* /*name*/, const xmlChar* /*externalID*/, const xmlChar* /*systemID*/)
{
    auto* context = static_cast<xmlParserCtxtPtr>(ctx);
    *static_cast<bool*>(context->_private) = true;
    xmlStopParser(context);
}

/// Gives every element and attribute its name and checks the depth, without recursion.
class Namer {
public:
    Namer(xml_detail::Document& doc, std::span<const TXmlNamespace> namespaces) : FDoc(doc), FNamespaces(namespaces) { }

    void Run(xmlNodePtr root)
    {
        int depth = 0;
        xmlNodePtr node = root;
        for (;;) {
            if (node->type == XML_ELEMENT_NODE) {
                NameElement(node);
                if (node->children) {
                    if (++depth >= MaxNestingDepth)
                        throw EXmlError("The XML nests too deeply");
                    node = node->children;
                    continue;
                }
            }
            while (node != root && !node->next) {
                node = node->parent;
                --depth;
            }
            if (node == root)
                return;
            node = node->next;
        }
    }

private:
    struct Key {
        const xmlChar* Name;
        const xmlNs* Ns;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept
        {
            return std::hash<const void*>()(key.Name) * 31 + std::hash<const void*>()(key.Ns);
        }
    };

    void NameElement(xmlNodePtr node)
    {
        node->_private = NameOf(node->name, node->ns);
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            attr->_private = NameOf(attr->name, attr->ns);
            if (attr->children && (attr->children->next || attr->children->type != XML_TEXT_NODE)) {
                xmlChar* joined = xmlNodeListGetString(attr->doc, attr->children, 1);
                FDoc.JoinedValues.emplace(attr, joined ? AsChars(joined) : "");
                xmlFree(joined);
            }
        }
    }

    std::string* NameOf(const xmlChar* local, const xmlNs* ns)
    {
        const Key key{local, ns};
        if (auto found = FCache.find(key); found != FCache.end())
            return found->second;
        std::string name;
        std::string_view prefix = ns ? View(ns->prefix) : std::string_view();
        if (ns && ns->href) {
            const std::string_view uri = View(ns->href);
            for (const TXmlNamespace& known : FNamespaces)
                if (known.URI == uri) {
                    prefix = known.Prefix;
                    break;
                }
        }
        if (!prefix.empty()) {
            name.append(prefix);
            name.push_back(':');
        }
        name.append(View(local));
        std::string* stored = &FDoc.Names.emplace_back(std::move(name));
        FCache.emplace(key, stored);
        return stored;
    }

    xml_detail::Document& FDoc;
    std::span<const TXmlNamespace> FNamespaces;
    std::unordered_map<Key, std::string*, KeyHash> FCache;
};

xmlAttrPtr FindAttribute(void* node, std::string_view name)
{
    xmlNodePtr element = AsNode(node);
    if (!element || element->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next)
        if (attr->_private && *static_cast<const std::string*>(attr->_private) == name)
            return attr;
    return nullptr;
}

} // namespace

// Nodes

bool TXmlNode::IsElement() const
{
    return FNode && AsNode(FNode)->type == XML_ELEMENT_NODE;
}

bool TXmlNode::IsText() const
{
    return FNode && (AsNode(FNode)->type == XML_TEXT_NODE || AsNode(FNode)->type == XML_CDATA_SECTION_NODE);
}

std::string_view TXmlNode::Name() const
{
    if (!IsElement() || !AsNode(FNode)->_private)
        return {};
    return *static_cast<const std::string*>(AsNode(FNode)->_private);
}

std::string_view TXmlNode::LocalName() const
{
    return IsElement() ? View(AsNode(FNode)->name) : std::string_view();
}

std::string_view TXmlNode::NamespaceURI() const
{
    if (!IsElement() || !AsNode(FNode)->ns)
        return {};
    return View(AsNode(FNode)->ns->href);
}

std::string_view TXmlNode::LookupNamespaceURI(std::string_view prefix) const
{
    if (!IsElement())
        return {};
    for (xmlNodePtr node = AsNode(FNode); node && node->type == XML_ELEMENT_NODE; node = node->parent)
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
            if (View(ns->prefix) == prefix)
                return View(ns->href);
    return {};
}

namespace {

bool IsTextNode(xmlNodePtr node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

/// The text of a text node, or of an element that holds one text node and nothing else, where it lies;
/// null for any other node. Most elements whose text is asked for are of the second kind.
const xmlChar* DirectText(xmlNodePtr node)
{
    if (IsTextNode(node))
        return node->content;
    if (node->type == XML_ELEMENT_NODE && node->children && !node->children->next && IsTextNode(node->children))
        return node->children->content;
    return nullptr;
}

} // namespace

RawByteString TXmlNode::TextUtf8() const
{
    if (!FNode)
        return {};
    xmlNodePtr node = AsNode(FNode);
    if (const xmlChar* direct = DirectText(node))
        return RawByteString(View(direct));
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    RawByteString result(AsChars(content));
    xmlFree(content);
    return result;
}

UnicodeString TXmlNode::Text() const
{
    if (!FNode)
        return {};
    if (const xmlChar* direct = DirectText(AsNode(FNode)))
        return Utf8ToUnicode(View(direct));
    return Utf8ToUnicode(TextUtf8());
}

std::string_view TXmlNode::AttributeUtf8(std::string_view name) const
{
    xmlAttrPtr attr = FindAttribute(FNode, name);
    if (!attr || !attr->children)
        return {};
    if (!attr->children->next && attr->children->type == XML_TEXT_NODE)
        return View(attr->children->content);
    const auto joined = FDoc->JoinedValues.find(attr);
    return joined == FDoc->JoinedValues.end() ? std::string_view() : std::string_view(joined->second);
}

UnicodeString TXmlNode::Attribute(std::string_view name) const
{
    return Utf8ToUnicode(AttributeUtf8(name));
}

bool TXmlNode::HasAttribute(std::string_view name) const
{
    return FindAttribute(FNode, name) != nullptr;
}

TXmlNode TXmlNode::FirstChild() const
{
    if (!FNode || !AsNode(FNode)->children)
        return {};
    return TXmlNode(FDoc, AsNode(FNode)->children);
}

TXmlNode TXmlNode::NextSibling() const
{
    if (!FNode || !AsNode(FNode)->next)
        return {};
    return TXmlNode(FDoc, AsNode(FNode)->next);
}

TXmlNode TXmlNode::FirstElementChild() const
{
    if (!FNode)
        return {};
    for (xmlNodePtr child = AsNode(FNode)->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return TXmlNode(FDoc, child);
    return {};
}

TXmlNode TXmlNode::NextElementSibling() const
{
    if (!FNode)
        return {};
    for (xmlNodePtr sibling = AsNode(FNode)->next; sibling; sibling = sibling->next)
        if (sibling->type == XML_ELEMENT_NODE)
            return TXmlNode(FDoc, sibling);
    return {};
}

TXmlNode TXmlNode::FindChild(std::string_view name, std::string_view namespaceURI) const
{
    if (!IsElement())
        return {};
    for (xmlNodePtr child = AsNode(FNode)->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !child->_private)
            continue;
        if (*static_cast<const std::string*>(child->_private) != name)
            continue;
        if (namespaceURI.empty() || (child->ns && View(child->ns->href) == namespaceURI))
            return TXmlNode(FDoc, child);
    }
    return {};
}

TXmlNode TXmlNode::Parent() const
{
    if (!FNode || !AsNode(FNode)->parent || AsNode(FNode)->parent->type != XML_ELEMENT_NODE)
        return {};
    return TXmlNode(FDoc, AsNode(FNode)->parent);
}

// Documents

TXmlDocument TXmlDocument::Parse(ByteView data, const TXmlParseOptions& options)
{
    if (data.size() > options.MaxSize)
        throw EXmlError("The XML is larger than allowed");
    if (data.size() > static_cast<std::size_t>(INT_MAX))
        throw EXmlError("The XML is larger than allowed");
    InitLibrary();
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size()));
    if (!context)
        throw EXmlError("No memory for the XML parser");
    // No network, no entity substitution, no DTD loading or validation; errors are ours to report. Short
    // texts are kept inside their nodes, which saves an allocation for most of them.
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
    bool refused = false;
    context->_private = &refused;
    context->sax->internalSubset = RefuseInternalSubset;
    context->sax->externalSubset = nullptr;
    xmlParseDocument(context);
    xmlDocPtr tree = context->myDoc;
    context->myDoc = nullptr;
    const bool wellFormed = context->wellFormed != 0;
    xmlFreeParserCtxt(context);

    auto doc = std::make_shared<xml_detail::Document>();
    doc->Doc = tree;
    if (refused)
        throw EXmlError("The XML declares a DOCTYPE");
    if (!tree || !wellFormed)
        throw EXmlError("The XML is not well-formed");
    if (tree->intSubset || tree->extSubset)
        throw EXmlError("The XML declares a DOCTYPE");
    if (xmlNodePtr root = xmlDocGetRootElement(tree))
        Namer(*doc, options.Namespaces).Run(root);
    TXmlDocument result;
    result.FDoc = std::move(doc);
    return result;
}

TXmlDocument TXmlDocument::Load(TStream& stream, const TXmlParseOptions& options)
{
    const std::int64_t remaining = stream.Size() - stream.Position();
    if (remaining < 0)
        return Parse({}, options);
    if (static_cast<std::uint64_t>(remaining) > options.MaxSize)
        throw EXmlError("The XML is larger than allowed");
    // Bytes already in memory are parsed where they lie.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&stream)) {
        const ByteView rest = memory->View().substr(static_cast<std::size_t>(stream.Position()));
        TXmlDocument result = Parse(rest, options);
        stream.Seek(0, soEnd);
        return result;
    }
    std::string bytes(static_cast<std::size_t>(remaining), '\0');
    stream.ReadBuffer(bytes.data(), remaining);
    return Parse(bytes, options);
}

TXmlNode TXmlDocument::DocumentElement() const
{
    if (!FDoc || !FDoc->Doc)
        return {};
    xmlNodePtr root = xmlDocGetRootElement(FDoc->Doc);
    if (!root)
        return {};
    return TXmlNode(FDoc, root);
}

} // namespace fw
