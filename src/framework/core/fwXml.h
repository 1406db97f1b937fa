#pragma once

// A small read-only XML tree for the parts of office packages. A document is parsed from memory in one
// go and then only read: nodes are cheap handles that keep their document alive, so a node may outlive
// the `TXmlDocument` it came from. Nothing external is ever loaded: no network, no DTD, no entity is
// expanded, and a document that declares a DOCTYPE is refused, as is one nested deeper than
// `MaxNestingDepth` or larger than the caller's bound.
//
// Names. A parser may be given a table of namespaces with the prefixes by which the caller knows them;
// every element and attribute of such a namespace is then named with that prefix, whatever prefix the
// document bound to it ("ns0:p" reads as "w:p"). Names of other namespaces keep the prefix as written,
// names without a namespace have none. Names and values are UTF-8 inside; `Text` and `Attribute` give
// UTF-16.

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwString.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace fw {

/// Input that is not well-formed XML, that declares a DOCTYPE, or that exceeds a bound.
class EXmlError : public Exception {
    using Exception::Exception;
};

/// Input whose elements nest deeper than `MaxNestingDepth`.
class EXmlTooDeep : public EXmlError {
    using EXmlError::EXmlError;
};

/// A namespace that the caller names by a prefix of its own.
struct TXmlNamespace {
    std::string_view Prefix;
    std::string_view URI;
};

/// What a parse accepts.
struct TXmlParseOptions {
    /// Namespaces whose elements and attributes are named by the given prefix; the table must outlive the
    /// parse only.
    std::span<const TXmlNamespace> Namespaces;
    /// The largest input in bytes.
    std::size_t MaxSize = std::size_t{256} << 20;
};

namespace xml_detail {
struct Document;
}

/// A node of a parsed document, or no node (an empty handle). Reading an empty handle gives empty results.
class TXmlNode {
public:
    TXmlNode() = default;

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    bool IsElement() const;
    bool IsText() const;

    /// The qualified name of an element or attribute as described above; empty for other nodes.
    std::string_view Name() const;
    /// The name after the prefix.
    std::string_view LocalName() const;
    /// The namespace of the element; empty when it has none.
    std::string_view NamespaceURI() const;
    /// The URI that `prefix` (as the document writes it) is bound to at this element; empty when unbound.
    std::string_view LookupNamespaceURI(std::string_view prefix) const;

    /// The text of the node and of all its descendants.
    UnicodeString Text() const;
    RawByteString TextUtf8() const;

    /// The value of the attribute of that qualified name; empty when the element has none.
    UnicodeString Attribute(std::string_view name) const;
    /// Without conversion; empty when absent.
    std::string_view AttributeUtf8(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;

    /// Children of any kind, in document order.
    TXmlNode FirstChild() const;
    TXmlNode NextSibling() const;
    /// Only elements.
    TXmlNode FirstElementChild() const;
    TXmlNode NextElementSibling() const;
    /// The first child element of that qualified name and, unless `namespaceURI` is empty, that namespace.
    TXmlNode FindChild(std::string_view name, std::string_view namespaceURI = {}) const;
    /// The element that holds this node; empty for the document element.
    TXmlNode Parent() const;

    /// The child elements, for a range-for.
    class ElementRange;
    ElementRange Elements() const;

    friend bool operator==(const TXmlNode& a, const TXmlNode& b) { return a.FNode == b.FNode; }

private:
    friend class TXmlDocument;
    TXmlNode(std::shared_ptr<xml_detail::Document> doc, void* node) : FDoc(std::move(doc)), FNode(node) { }

    std::shared_ptr<xml_detail::Document> FDoc;
    void* FNode = nullptr;
};

class TXmlNode::ElementRange {
public:
    class Iterator {
    public:
        const TXmlNode& operator*() const { return FNode; }
        Iterator& operator++()
        {
            FNode = FNode.NextElementSibling();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.FNode == b.FNode; }

    private:
        friend class ElementRange;
        explicit Iterator(TXmlNode node) : FNode(std::move(node)) { }
        TXmlNode FNode;
    };

    Iterator begin() const { return Iterator(FFirst); }
    Iterator end() const { return Iterator(TXmlNode()); }

private:
    friend class TXmlNode;
    explicit ElementRange(TXmlNode first) : FFirst(std::move(first)) { }
    TXmlNode FFirst;
};

inline TXmlNode::ElementRange TXmlNode::Elements() const
{
    return ElementRange(FirstElementChild());
}

/// A parsed document; copies share it. An empty document has no element.
class TXmlDocument {
public:
    TXmlDocument() = default;

    /// Parses the bytes (UTF-8 unless they declare or mark another encoding). Raises `EXmlError`.
    static TXmlDocument Parse(ByteView data, const TXmlParseOptions& options = {});
    /// Parses what remains of the stream; the stream's size counts against the bound before it is read.
    static TXmlDocument Load(TStream& stream, const TXmlParseOptions& options = {});

    bool IsNull() const { return FDoc == nullptr; }
    explicit operator bool() const { return FDoc != nullptr; }
    /// The root element; empty for an empty document.
    TXmlNode DocumentElement() const;

private:
    std::shared_ptr<xml_detail::Document> FDoc;
};

} // namespace fw
