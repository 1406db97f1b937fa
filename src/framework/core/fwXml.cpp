/*
 * Turns XML bytes into a tree of small nodes from libxml2's SAX2 events and answers read-only
 * queries on it. A parse goes from `TXmlDocument::Load` or `Parse` to `Builder::Run`, whose
 * callbacks gather text, link each node under the innermost open element and intern names. Nodes,
 * names and strings live in the document's arena, so a view returned by a handle holds as long as
 * some handle or document still shares that arena. The query methods walk the parent, child and
 * sibling links and check a node's kind before they read fields whose meaning depends on it.
 */
#include "framework/core/fwXml.h"

#include "framework/core/fwStrUtils.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

namespace xml_detail {

/// Memory that is handed out in order and given back all at once. Only trivially destructible things
/// live here, so nothing is ever destroyed one by one.
class Arena {
public:
    // Bumps an offset within the newest block; what is left of an earlier block is not used again.
    // `alignment` must be a power of two because the rounding is done with a mask: with 13 bytes
    // used and an alignment of 8, (13 + 7) & ~7 gives 16.
    void* Allocate(std::size_t size, std::size_t alignment)
    {
        std::size_t offset = (FUsed + alignment - 1) & ~(alignment - 1);
        // A request larger than the next block size gets a block of exactly its own size, so a
        // single text of 3 MiB still lies in one piece.
        if (FBlocks.empty() || offset + size > FCapacity) {
            // A new block is aligned for anything that lives here.
            FCapacity = std::max(size, FNextBlock);
            // Block sizes double from 16 KiB and reach the cap of 1 MiB after six steps, so small
            // documents stay small and large ones need few allocations.
            FNextBlock = std::min(FNextBlock * 2, MaxBlock);
            // The vector may move its pointers when it grows, but the bytes themselves stay put,
            // so addresses handed out earlier remain valid.
            FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(FCapacity));
            offset = 0;
        }
        FUsed = offset + size;
        return FBlocks.back().get() + offset;
    }

    // A block's bytes start uninitialised, so the object is constructed in place; its default
    // member initialisers supply the nulls and zeros that the tree code relies on.
    template <typename T> T* New()
    {
        static_assert(std::is_trivially_destructible_v<T>);
        return ::new (Allocate(sizeof(T), alignof(T))) T();
    }

    template <typename T> T* NewArray(std::size_t count)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        T* first = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        for (std::size_t i = 0; i < count; ++i)
            ::new (first + i) T();
        return first;
    }

    // The copy has no terminating zero, its length travels in the view. Empty input takes no
    // memory and gives a view with a null pointer.
    std::string_view Copy(std::string_view text)
    {
        if (text.empty())
            return {};
        char* stored = static_cast<char*>(Allocate(text.size(), 1));
        std::memcpy(stored, text.data(), text.size());
        return {stored, text.size()};
    }

private:
    static constexpr std::size_t MaxBlock = std::size_t{1} << 20;
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::size_t FCapacity = 0;
    std::size_t FUsed = 0;
    std::size_t FNextBlock = std::size_t{16} << 10;
};

/// An element's or attribute's name, shared by all that bear it.
struct NodeName {
    std::string_view Qualified; ///< With the caller's prefix for a known namespace.
    // A tail of `Qualified`, not a copy of its own.
    std::string_view Local;
    // Empty when the name belongs to no namespace.
    std::string_view URI;
};

struct Attr {
    const NodeName* Name = nullptr;
    // Already decoded, ampersands included.
    std::string_view Value;
};

/// A prefix that an element binds.
struct Binding {
    // As the document writes it, not the caller's prefix; empty for the default namespace.
    std::string_view Prefix;
    std::string_view URI;
};

enum NodeKind : std::uint8_t { nkElement, nkText, nkOther };

/// Elements keep their name, attributes and bindings; text nodes their text; comments and processing
/// instructions nothing but their place. Kept small: a part has a node for every element.
struct Node {
    // Null for the document element, which is where walks up the tree end.
    Node* Parent = nullptr;
    Node* FirstChild = nullptr;
    // Children are linked forwards only; while building, `Open::LastChild` spares a walk to the
    // end of the list.
    Node* Next = nullptr;
    /// The element's name, or the text node's characters.
    union {
        // `Kind` tells which member may be read. This one is the initial one, so a fresh node
        // holds a null name.
        const NodeName* Name = nullptr;
        const char* Characters;
    };
    const Attr* Attributes = nullptr;
    // Only the bindings declared on this very element; inherited ones are found through `Parent`.
    const Binding* Bindings = nullptr;
    /// The element's attributes, or the text node's length in bytes.
    std::uint32_t Count = 0;
    // Sixteen bits, which is why `StartElement` refuses an element with more than 65535 bindings.
    std::uint16_t BindingCount = 0;
    NodeKind Kind = nkOther;

    // For text nodes only: in an element the union holds a name and `Count` is the number of
    // attributes.
    std::string_view Text() const { return {Characters, Count}; }
};

// `Root` points into `Memory`, so the tree lives and dies as a whole; handles share ownership of
// the document, not of single nodes.
struct Document {
    Arena Memory;
    Node* Root = nullptr;
};

} // namespace xml_detail

namespace {

using xml_detail::Attr;
using xml_detail::Binding;
using xml_detail::Node;
using xml_detail::NodeName;

const char* AsChars(const xmlChar* s)
{
    return reinterpret_cast<const char*>(s);
}

// libxml2 passes null for an absent prefix or namespace; here that becomes an empty view.
std::string_view View(const xmlChar* s)
{
    return s ? std::string_view(AsChars(s)) : std::string_view();
}

const Node* AsNode(const void* node)
{
    return static_cast<const Node*>(node);
}

// Global set-up of libxml2 must be finished before parsers run in several threads; `call_once`
// makes concurrent first parses wait for it.
void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

/// Builds the nodes from the parser's events. The parser is C: nothing may be thrown through it, so a
/// failure stops the parse and is raised once the parser has returned.
class Builder {
public:
    // The document and the namespace table are only referred to, so both must outlive `Run`.
    Builder(xml_detail::Document& doc, std::span<const TXmlNamespace> namespaces) : FDoc(doc), FNamespaces(namespaces)
    {
    }

    /// Parses `data` into the document; raises `EXmlError` or what a handler ran into.
    void Run(ByteView data);

private:
    // One entry for each element whose end tag is still to come, the innermost last.
    struct Open {
        Node* Element = nullptr;
        // Null until the first child arrives, which then becomes the element's `FirstChild`.
        Node* LastChild = nullptr;
    };
    // Compared by address: the parser's dictionary gives equal strings the same pointer, so no
    // characters are read. The prefix is part of the key, so one name written with two prefixes
    // gets two `NodeName` objects.
    struct NameKey {
        const xmlChar* Local;
        const xmlChar* Prefix;
        const xmlChar* URI;
        friend bool operator==(const NameKey&, const NameKey&) = default;
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const noexcept
        {
            const std::hash<const void*> hash;
            return (hash(key.Local) * 31 + hash(key.Prefix)) * 31 + hash(key.URI);
        }
    };

    // `context` is the `userData` that `Run` sets to the builder.
    static Builder& Of(void* context) { return *static_cast<Builder*>(context); }

    // Every handler that may throw runs inside this. Once a failure is recorded, events that still
    // arrive before the parser stops are dropped, so they cannot work on a half-built state.
    template <typename F> void Guarded(F&& handler)
    {
        if (FFailure)
            return;
        try {
            handler();
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    // Keeps the first failure, so that a later one cannot hide the cause. It may be called only
    // while `Run` has the parser set.
    void Fail(std::exception_ptr failure)
    {
        if (!FFailure)
            FFailure = std::move(failure);
        xmlStopParser(FParser);
    }

    static void OnStartElement(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
        int bindingCount, const xmlChar** bindings, int attributeCount, int /*defaulted*/, const xmlChar** attributes)
    {
        Builder& b = Of(context);
        b.Guarded([&] { b.StartElement(local, prefix, uri, bindingCount, bindings, attributeCount, attributes); });
    }

    static void OnEndElement(void* context, const xmlChar* /*local*/, const xmlChar* /*prefix*/, const xmlChar* /*uri*/)
    {
        Builder& b = Of(context);
        b.Guarded([&] { b.EndElement(); });
    }

    // The parser may deliver one run of text in several pieces, so they are gathered here and
    // become a node only at the next tag, comment or processing instruction. Text that arrives
    // with no element open is dropped.
    static void OnCharacters(void* context, const xmlChar* text, int length)
    {
        Builder& b = Of(context);
        b.Guarded([&] {
            if (!b.FOpen.empty())
                b.FPendingText.append(AsChars(text), static_cast<std::size_t>(length));
        });
    }

    /// Comments and processing instructions keep only their place among the children.
    static void OnOther(void* context)
    {
        Builder& b = Of(context);
        b.Guarded([&] {
            if (b.FOpen.empty())
                return;
            // The gathered text stands before the comment, so its node must be linked first. An
            // element with "x", a comment and "y" gets three children: text, other, text.
            b.FlushText();
            b.Append(b.FDoc.Memory.New<Node>());
        });
    }

    static void OnComment(void* context, const xmlChar* /*text*/) { OnOther(context); }

    static void OnProcessingInstruction(void* context, const xmlChar* /*target*/, const xmlChar* /*data*/)
    {
        OnOther(context);
    }

    /// Stops the parse at a DOCTYPE, before any of its declarations is read.
    static void OnDoctype(
        void* context, const xmlChar* /*name*/, const xmlChar* /*externalID*/, const xmlChar* /*systemID*/)
    {
        // The exception is made without being thrown, so this handler can do without `Guarded`.
        Builder& b = Of(context);
        b.Fail(std::make_exception_ptr(EXmlError("The XML declares a DOCTYPE")));
    }

    /// Errors are reported by the exception raised after the parse, not printed.
    static void OnError(void* /*context*/, xmlErrorPtr /*error*/) { }

    void StartElement(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int bindingCount,
        const xmlChar** bindings, int attributeCount, const xmlChar** attributes)
    {
        // The new element is not on the stack yet, so a document nested exactly `MaxNestingDepth`
        // deep passes and one level more raises.
        if (FOpen.size() >= static_cast<std::size_t>(MaxNestingDepth))
            throw EXmlTooDeep("The XML nests too deeply");
        // Text before this tag belongs to the parent, which is still on top of the stack; flushed
        // after the push it would land inside the new element.
        FlushText();
        xml_detail::Arena& memory = FDoc.Memory;
        Node* element = memory.New<Node>();
        element->Kind = xml_detail::nkElement;
        element->Name = NameOf(local, prefix, uri);
        // The count is stored in 16 bits, where 65536 would turn into 0.
        if (bindingCount > UINT16_MAX)
            throw EXmlError("An element of the XML declares too many namespaces");
        if (bindingCount > 0) {
            const auto count = static_cast<std::size_t>(bindingCount);
            Binding* stored = memory.NewArray<Binding>(count);
            // The parser lists prefix and URI in turn, so binding 1 is found at entries 2 and 3.
            for (std::size_t i = 0; i < count; ++i)
                stored[i] = {memory.Copy(View(bindings[2 * i])), memory.Copy(View(bindings[2 * i + 1]))};
            element->Bindings = stored;
            element->BindingCount = static_cast<std::uint16_t>(bindingCount);
        }
        if (attributeCount > 0) {
            const auto count = static_cast<std::size_t>(attributeCount);
            Attr* stored = memory.NewArray<Attr>(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Local name, prefix, namespace, and the value's start and end.
                const xmlChar** a = attributes + 5 * i;
                // An attribute written without a prefix has a null URI, since a default namespace
                // does not apply to attributes, and so keeps its bare name.
                stored[i].Name = NameOf(a[0], a[1], a[2]);
                // The value is not zero-terminated where the parser keeps it, so its length comes
                // from the two pointers.
                stored[i].Value = StoreValue(std::string_view(AsChars(a[3]), static_cast<std::size_t>(a[4] - a[3])));
            }
            element->Attributes = stored;
            element->Count = static_cast<std::uint32_t>(attributeCount);
        }
        // With nothing open this is the document element; its `Parent` stays null.
        if (FOpen.empty()) {
            FDoc.Root = element;
        } else {
            Append(element);
        }
        // Comes last, because `Append` links to the top of the stack, which until here must be the
        // parent.
        FOpen.push_back({element, nullptr});
    }

    // The flush comes before the pop, so that text in front of the end tag goes to the element
    // being closed.
    void EndElement()
    {
        FlushText();
        if (!FOpen.empty())
            FOpen.pop_back();
    }

    // Needs an open element. `FlushText` meets this because text is gathered only while one is
    // open. For children A and B, A becomes `FirstChild` and `LastChild`, then B is set as A's
    // `Next` and takes over as `LastChild`.
    void Append(Node* child)
    {
        Open& parent = FOpen.back();
        child->Parent = parent.Element;
        if (parent.LastChild)
            parent.LastChild->Next = child;
        else
            parent.Element->FirstChild = child;
        parent.LastChild = child;
    }

    /// Adjacent text, character data and references make one text node.
    void FlushText()
    {
        // Two tags in a row leave nothing to store, so no empty text node is created.
        if (FPendingText.empty())
            return;
        Node* text = FDoc.Memory.New<Node>();
        text->Kind = xml_detail::nkText;
        // `Count` has 32 bits and would cut a longer length.
        if (FPendingText.size() > UINT32_MAX)
            throw EXmlError("The XML holds a text longer than allowed");
        text->Characters = FDoc.Memory.Copy(FPendingText).data();
        text->Count = static_cast<std::uint32_t>(FPendingText.size());
        FPendingText.clear();
        Append(text);
    }

    /// Without entity substitution the parser hands on an ampersand, however written, as "&#38;" and
    /// everything else decoded.
    std::string_view StoreValue(std::string_view value)
    {
        // Without an ampersand there is nothing to decode, and the temporary string is saved.
        if (value.find('&') == std::string_view::npos)
            return FDoc.Memory.Copy(value);
        std::string decoded;
        decoded.reserve(value.size());
        constexpr std::string_view Ampersand = "&#38;";
        for (std::size_t i = 0; i < value.size();) {
            // The scan goes on behind each replacement, so a decoded ampersand is not read again:
            // "&#38;#38;" becomes "&#38;" and stays so. Near the end `compare` sees fewer
            // characters and does not match.
            if (value.compare(i, Ampersand.size(), Ampersand) == 0) {
                decoded.push_back('&');
                i += Ampersand.size();
            } else {
                decoded.push_back(value[i++]);
            }
        }
        return FDoc.Memory.Copy(decoded);
    }

    // Builds a name when its three pointers are first seen and returns the same object afterwards,
    // so repeated elements cost one hash lookup and no string work.
    const NodeName* NameOf(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri)
    {
        const NameKey key{local, prefix, uri};
        if (auto found = FNames.find(key); found != FNames.end())
            return found->second;
        std::string_view shown = View(prefix);
        const std::string_view uriText = View(uri);
        // If the table lists a URI twice, the first entry wins. An entry with an empty prefix
        // drops the document's prefix, leaving the local name alone.
        if (uri)
            for (const TXmlNamespace& known : FNamespaces)
                if (known.URI == uriText) {
                    shown = known.Prefix;
                    break;
                }
        std::string qualified;
        if (!shown.empty()) {
            qualified.append(shown);
            qualified.push_back(':');
        }
        qualified.append(View(local));
        xml_detail::Arena& memory = FDoc.Memory;
        NodeName* name = memory.New<NodeName>();
        name->Qualified = memory.Copy(qualified);
        // For "w:tbl" the first 5 - 3 = 2 bytes are skipped, which leaves "tbl".
        name->Local = name->Qualified.substr(qualified.size() - View(local).size());
        name->URI = memory.Copy(uriText);
        FNames.emplace(key, name);
        return name;
    }

    xml_detail::Document& FDoc;
    std::span<const TXmlNamespace> FNamespaces;
    // Set only around the parse, so that `Fail` can stop it.
    xmlParserCtxtPtr FParser = nullptr;
    std::vector<Open> FOpen;
    std::string FPendingText;
    /// Keyed by the parser's interned strings, which outlive the parse.
    std::unordered_map<NameKey, const NodeName*, NameKeyHash> FNames;
    std::exception_ptr FFailure;
};

void Builder::Run(ByteView data)
{
    InitLibrary();
    // The cast to int keeps the value because `Parse` refuses anything above INT_MAX.
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size()));
    if (!parser)
        throw EXmlError("No memory for the XML parser");
    // No network, no entity substitution, no DTD loading or validation.
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Takes the place of libxml2's default handlers, so the library builds no tree of its own;
    // events without a handler here are ignored.
    xmlSAXHandler handler{};
    // Without this mark libxml2 would not use the namespace-aware element handlers.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = OnStartElement;
    handler.endElementNs = OnEndElement;
    handler.characters = OnCharacters;
    // Whitespace and CDATA sections go into the same buffer as plain text, so they merge with it
    // and no whitespace is lost.
    handler.ignorableWhitespace = OnCharacters;
    handler.cdataBlock = OnCharacters;
    handler.comment = OnComment;
    handler.processingInstruction = OnProcessingInstruction;
    handler.internalSubset = OnDoctype;
    handler.serror = OnError;
    *parser->sax = handler;
    parser->userData = this;
    FParser = parser;
    xmlParseDocument(parser);
    // Copied out before the context that holds it is freed.
    const bool wellFormed = parser->wellFormed != 0;
    FParser = nullptr;
    xmlFreeParserCtxt(parser);
    // Comes before the general check, because a handler's failure names the actual reason why the
    // parse was cut short.
    if (FFailure)
        std::rethrow_exception(FFailure);
    if (!wellFormed || !FDoc.Root || !FOpen.empty())
        throw EXmlError("The XML is not well-formed");
}

// Searches the element's own attributes by qualified name, so one from a known namespace must be
// asked for with the caller's prefix. The test of the kind is essential: in a text node `Count` is
// a length in bytes and there is no attribute array.
const Attr* FindAttribute(const void* node, std::string_view name)
{
    const Node* element = AsNode(node);
    if (!element || element->Kind != xml_detail::nkElement)
        return nullptr;
    for (std::uint32_t i = 0; i < element->Count; ++i)
        if (element->Attributes[i].Name->Qualified == name)
            return &element->Attributes[i];
    return nullptr;
}

/// The text of a text node, or of an element that holds one text node and nothing else; null for any
/// other node. Most elements whose text is asked for are of the second kind.
std::optional<std::string_view> DirectText(const Node* node)
{
    if (node->Kind == xml_detail::nkText)
        return node->Text();
    // An element without children does not qualify either; the callers then take the general walk,
    // which gives an empty text.
    if (node->Kind == xml_detail::nkElement && node->FirstChild && !node->FirstChild->Next
        && node->FirstChild->Kind == xml_detail::nkText)
        return node->FirstChild->Text();
    return std::nullopt;
}

void AppendText(const Node* node, RawByteString& result)
{
    if (node->Kind == xml_detail::nkText) {
        result.append(node->Text());
        return;
    }
    // Depth-first without recursion; the depth is bounded, but the walk needs no stack at all.
    const Node* current = node->FirstChild;
    // Each round takes the current node's text, then goes down to its first child or, failing
    // that, on to the next node in document order.
    while (current) {
        if (current->Kind == xml_detail::nkText)
            result.append(current->Text());
        if (current->FirstChild) {
            current = current->FirstChild;
            continue;
        }
        // Climbs until a node with a next sibling is found. With "a", an element holding "c", and
        // "d" as children, the walk climbs from "c" to that element and goes on to "d", giving
        // "acd". Stopping at `node` keeps the siblings of the starting node out.
        while (current && current != node && !current->Next)
            current = current->Parent;
        if (!current || current == node)
            return;
        current = current->Next;
    }
}

} // namespace

// Nodes

bool TXmlNode::IsElement() const
{
    return FNode && AsNode(FNode)->Kind == xml_detail::nkElement;
}

bool TXmlNode::IsText() const
{
    return FNode && AsNode(FNode)->Kind == xml_detail::nkText;
}

std::string_view TXmlNode::Name() const
{
    // The kind is checked before the name is read, since a text node keeps a character pointer in
    // the same place.
    return IsElement() ? AsNode(FNode)->Name->Qualified : std::string_view();
}

std::string_view TXmlNode::LocalName() const
{
    return IsElement() ? AsNode(FNode)->Name->Local : std::string_view();
}

std::string_view TXmlNode::NamespaceURI() const
{
    return IsElement() ? AsNode(FNode)->Name->URI : std::string_view();
}

std::string_view TXmlNode::LookupNamespaceURI(std::string_view prefix) const
{
    if (!IsElement())
        return {};
    // The innermost binding wins. One with an empty URI ends the search too, so a default
    // namespace that was undone reads as unbound and not as the outer one.
    for (const Node* node = AsNode(FNode); node; node = node->Parent)
        for (std::uint32_t i = 0; i < node->BindingCount; ++i)
            if (node->Bindings[i].Prefix == prefix)
                return node->Bindings[i].URI;
    return {};
}

RawByteString TXmlNode::TextUtf8() const
{
    if (!FNode)
        return {};
    if (const std::optional<std::string_view> direct = DirectText(AsNode(FNode)))
        return RawByteString(*direct);
    RawByteString result;
    AppendText(AsNode(FNode), result);
    return result;
}

UnicodeString TXmlNode::Text() const
{
    if (!FNode)
        return {};
    // Converts straight from the arena, without the intermediate string that `TextUtf8` would
    // build.
    if (const std::optional<std::string_view> direct = DirectText(AsNode(FNode)))
        return Utf8ToUnicode(*direct);
    return Utf8ToUnicode(TextUtf8());
}

// A missing attribute and one with an empty value look alike here; `HasAttribute` tells them
// apart.
std::string_view TXmlNode::AttributeUtf8(std::string_view name) const
{
    const Attr* attr = FindAttribute(FNode, name);
    return attr ? attr->Value : std::string_view();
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
    if (!FNode || !AsNode(FNode)->FirstChild)
        return {};
    // The new handle copies the shared pointer, so it keeps the whole document alive on its own.
    return TXmlNode(FDoc, AsNode(FNode)->FirstChild);
}

TXmlNode TXmlNode::NextSibling() const
{
    if (!FNode || !AsNode(FNode)->Next)
        return {};
    return TXmlNode(FDoc, AsNode(FNode)->Next);
}

TXmlNode TXmlNode::FirstElementChild() const
{
    if (!FNode)
        return {};
    // Passes over text, comments and processing instructions, so indentation between elements does
    // not show. The cast below only suits the handle's untyped pointer; nothing is modified
    // through it.
    for (const Node* child = AsNode(FNode)->FirstChild; child; child = child->Next)
        if (child->Kind == xml_detail::nkElement)
            return TXmlNode(FDoc, const_cast<Node*>(child));
    return {};
}

TXmlNode TXmlNode::NextElementSibling() const
{
    if (!FNode)
        return {};
    for (const Node* sibling = AsNode(FNode)->Next; sibling; sibling = sibling->Next)
        if (sibling->Kind == xml_detail::nkElement)
            return TXmlNode(FDoc, const_cast<Node*>(sibling));
    return {};
}

TXmlNode TXmlNode::FindChild(std::string_view name, std::string_view namespaceURI) const
{
    if (!IsElement())
        return {};
    for (const Node* child = AsNode(FNode)->FirstChild; child; child = child->Next) {
        // The kind must be tested first, because `Name` is not valid in a text node.
        if (child->Kind != xml_detail::nkElement || child->Name->Qualified != name)
            continue;
        // An empty namespace means no restriction, so it cannot be used to ask for elements that
        // are in no namespace.
        if (namespaceURI.empty() || child->Name->URI == namespaceURI)
            return TXmlNode(FDoc, const_cast<Node*>(child));
    }
    return {};
}

TXmlNode TXmlNode::Parent() const
{
    if (!FNode || !AsNode(FNode)->Parent)
        return {};
    return TXmlNode(FDoc, AsNode(FNode)->Parent);
}

// Documents

TXmlDocument TXmlDocument::Parse(ByteView data, const TXmlParseOptions& options)
{
    if (data.size() > options.MaxSize)
        throw EXmlError("The XML is larger than allowed");
    // A second bound that holds even if the caller allows more: libxml2 takes the size as an int.
    if (data.size() > static_cast<std::size_t>(INT_MAX))
        throw EXmlError("The XML is larger than allowed");
    auto doc = std::make_shared<xml_detail::Document>();
    // The builder is gone after this statement. If it raises, the document is freed with it, as no
    // handle refers to it yet.
    Builder(*doc, options.Namespaces).Run(data);
    TXmlDocument result;
    result.FDoc = std::move(doc);
    return result;
}

TXmlDocument TXmlDocument::Load(TStream& stream, const TXmlParseOptions& options)
{
    const std::int64_t remaining = stream.Size() - stream.Position();
    // A position past the end counts as empty input.
    if (remaining < 0)
        return Parse({}, options);
    if (static_cast<std::uint64_t>(remaining) > options.MaxSize)
        throw EXmlError("The XML is larger than allowed");
    // Bytes already in memory are parsed where they lie.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&stream)) {
        const ByteView rest = memory->View().substr(static_cast<std::size_t>(stream.Position()));
        TXmlDocument result = Parse(rest, options);
        // Leaves the stream at its end, as reading it would have done. If the parse raises, the
        // position stays where it was.
        stream.Seek(0, soEnd);
        return result;
    }
    // The tree copies what it keeps into its arena, so this buffer need not outlive the call.
    std::string bytes(static_cast<std::size_t>(remaining), '\0');
    stream.ReadBuffer(bytes.data(), remaining);
    return Parse(bytes, options);
}

TXmlNode TXmlDocument::DocumentElement() const
{
    if (!FDoc || !FDoc->Root)
        return {};
    return TXmlNode(FDoc, FDoc->Root);
}

} // namespace fw
