#pragma once

// A test document written as HTML with either writer, and the page as a string.

#include "formats/html/fmxQXHtmlSaving.h"

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStream.h"

#include <string>

namespace folian::testing {

struct HtmlPage {
    std::string Text;
    bool Ok = false;
};

inline HtmlPage SaveHtml(TCustomQXData& doc, TQXHTMLSavingData& data, bool simplified = false,
    TQXHTMLSavingPart part = qxhtmlspComplete, fw::TAlphaColor color = 0)
{
    fw::TMemoryStream stream;
    HtmlPage page;
    if (simplified)
        data.HTMLSavingType = qxhtmlstSimplified;
    page.Ok = simplified ? doc.SaveHTMLToStream(stream, color, nullptr, data, part)
                         : doc.SaveHTMLToStreamEx(stream, color, nullptr, data, part);
    page.Text.assign(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    return page;
}

inline HtmlPage SaveHtml(TCustomQXData& doc, bool simplified = false)
{
    TQXHTMLSavingData data;
    data.UseCheckpointNames = true;
    data.CheckpointsPrefix = u"cp";
    data.ImagesPrefix = u"img";
    return SaveHtml(doc, data, simplified);
}

inline int CountOf(const std::string& s, const std::string& what)
{
    int n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

} // namespace folian::testing
