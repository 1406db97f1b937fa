#pragma once

// The XML access of the DOCX reader: parsed parts and their nodes, found by the qualified names that the
// packages conventionally use. Elements and attributes of the namespaces below are named by these
// prefixes whatever a part binds, so "w:p" is a paragraph in every valid part; names of other namespaces
// keep the prefix as written.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwXml.h"

#include <cstddef>
#include <string_view>

namespace folian {

using TQXXMLNode = fw::TXmlNode;
using TQXXMLDocumentRef = fw::TXmlDocument;

// Namespaces

inline constexpr std::string_view QXOOXML_NS_W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view QXOOXML_NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view QXOOXML_NS_A = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view QXOOXML_NS_WP
    = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view QXOOXML_NS_PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr std::string_view QXOOXML_NS_V = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view QXOOXML_NS_O = "urn:schemas-microsoft-com:office:office";
inline constexpr std::string_view QXOOXML_NS_M = "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr std::string_view QXOOXML_NS_MC = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view QXOOXML_NS_WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
inline constexpr std::string_view QXOOXML_NS_WP14
    = "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
inline constexpr std::string_view QXOOXML_NS_ASVG = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";
inline constexpr std::string_view QXOOXML_NS_CP
    = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view QXOOXML_NS_DC = "http://purl.org/dc/elements/1.1/";
/// The relationship parts' own namespace; its names have no prefix ("Relationship").
inline constexpr std::string_view QXOOXML_NS_PACKAGE_RELS
    = "http://schemas.openxmlformats.org/package/2006/relationships";

/// The largest part that is parsed, in bytes (after inflation): room for the main part of a document of
/// some 300,000 paragraphs (100,000 take about 154 MB), within the whole package's bound.
inline constexpr std::size_t QXOOXMLMaxPartSize = std::size_t{512} << 20;

// Access routines (fmxQXXmlDoc.cpp)

/// The first child element of that qualified name, within the namespace unless `namespaceURI` is empty;
/// empty when there is none or the node is empty.
TQXXMLNode FindChildNode(const TQXXMLNode& node, std::string_view name, std::string_view namespaceURI);
/// The attribute's value; empty when it is missing.
TQXUnicodeString GetAttribute(const TQXXMLNode& node, std::string_view name);
/// The attribute as an integer (decimal, or hexadecimal after "$"); `fallback` when missing or not one.
int GetAttributeInt(const TQXXMLNode& node, std::string_view name, int fallback);
/// The text of the node and its descendants.
TQXUnicodeString GetNodeText(const TQXXMLNode& node);
/// The qualified name of an element; empty for other nodes.
inline std::string_view GetNodeName(const TQXXMLNode& node)
{
    return node.Name();
}
/// The first child of any kind.
inline TQXXMLNode GetFirstChildNode(const TQXXMLNode& node)
{
    return node.FirstChild();
}
inline bool IsElementNode(const TQXXMLNode& node)
{
    return node.IsElement();
}
/// Parses the rest of the stream as one part, with the namespaces above and within `QXOOXMLMaxPartSize`.
/// Raises `fw::EXmlError` for input that is not well-formed, declares a DOCTYPE or nests too deeply.
void LoadXMLFromStream(TQXXMLDocumentRef& document, fw::TStream& stream);

} // namespace folian
