#pragma once

// Packages for tests, built in code: named parts zipped in the order given.
//
//     DocxPackage package = DocxPackage::Minimal(Body(u"<w:p><w:r><w:t>a</w:t></w:r></w:p>"));
//     package.Set("word/styles.xml", Styles("<w:style .../>"));
//     TQXMemoryStream stream = package.Zip();
//
// The XML helpers wrap a fragment in its part's root element with the usual namespace declarations.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXZip.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folian::testing {

inline constexpr std::string_view DocxNamespaces
    = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
      R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
      R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
      R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")"
      R"( xmlns:v="urn:schemas-microsoft-com:vml")"
      R"( xmlns:o="urn:schemas-microsoft-com:office:office")"
      R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
      R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
      R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")"
      R"( xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing")";

inline constexpr std::string_view XmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

/// A part whose root element is `root`, with the namespaces above.
inline std::string Part(std::string_view root, std::string_view content)
{
    std::string xml(XmlDeclaration);
    xml += '<';
    xml += root;
    xml += DocxNamespaces;
    xml += '>';
    xml += content;
    xml += "</";
    xml += root;
    xml += '>';
    return xml;
}

/// "word/document.xml" with the content in "w:body".
inline std::string Body(std::string_view content)
{
    return Part("w:document", "<w:body>" + std::string(content) + "</w:body>");
}
inline std::string Styles(std::string_view content)
{
    return Part("w:styles", content);
}
inline std::string Numbering(std::string_view content)
{
    return Part("w:numbering", content);
}
inline std::string Settings(std::string_view content)
{
    return Part("w:settings", content);
}

/// A relationships part; each relationship is (Id, Type after the main namespace or a full URI, Target).
struct DocxRelation {
    std::string Id;
    std::string Type;
    std::string Target;
    bool External = false;
};
inline std::string Relationships(const std::vector<DocxRelation>& relations)
{
    std::string xml(XmlDeclaration);
    xml += R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const DocxRelation& relation : relations) {
        std::string type = relation.Type;
        if (type.find(':') == std::string::npos)
            type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type;
        xml += R"(<Relationship Id=")" + relation.Id + R"(" Type=")" + type + R"(" Target=")" + relation.Target + '"';
        if (relation.External)
            xml += R"( TargetMode="External")";
        xml += "/>";
    }
    xml += "</Relationships>";
    return xml;
}

class DocxPackage {
public:
    /// A package with only the main document part.
    static DocxPackage Minimal(std::string document)
    {
        DocxPackage package;
        package.Set("word/document.xml", std::move(document));
        return package;
    }

    /// Adds the part, or replaces one of that name.
    DocxPackage& Set(std::string name, std::string content)
    {
        for (auto& part : FParts)
            if (part.first == name) {
                part.second = std::move(content);
                return *this;
            }
        FParts.emplace_back(std::move(name), std::move(content));
        return *this;
    }

    /// The zipped package, positioned at its start.
    std::unique_ptr<TQXMemoryStream> Zip() const
    {
        auto stream = std::make_unique<TQXMemoryStream>();
        TQXZipPacker packer;
        packer.CreateZipInStream(*stream);
        for (const auto& [name, content] : FParts)
            EXPECT_TRUE(packer.Add(name, content.data(), static_cast<std::uint32_t>(content.size())));
        EXPECT_TRUE(packer.Close());
        stream->SetPosition(0);
        return stream;
    }

private:
    std::vector<std::pair<std::string, std::string>> FParts;
};

} // namespace folian::testing
