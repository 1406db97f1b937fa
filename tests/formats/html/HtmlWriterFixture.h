#pragma once

// A test document written as HTML with either writer, and the page as a string.

#include "formats/html/fmxQXHtmlSaving.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.Label.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStream.h"

#include <memory>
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

/// A root document with a sequence list, as a viewer's root has, so that it holds notes.
class NotesDocument : public TestDocument {
    FW_CLASS(NotesDocument, TestDocument)

public:
    std::unique_ptr<TQXSeqList> Seq;
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seq && allowCreate)
            Seq = std::make_unique<TQXSeqList>();
        return Seq.get();
    }
    void DestroySeqList() override { Seq.reset(); }
};

inline int CountOf(const std::string& s, const std::string& what)
{
    int n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

} // namespace folian::testing
