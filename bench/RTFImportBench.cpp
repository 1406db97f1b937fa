// Measures reading RTF into a document: 50,000 paragraphs of formatted runs in a few paragraph formats,
// with hyperlinks, so that style matching and text joining dominate. Prints the times and the styles made.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace folian;

namespace {

constexpr int ParagraphCount = 50000;

/// A root document with its own style sheet, root properties and events.
class BenchDocument : public TCustomQXData {
    FW_CLASS(BenchDocument, TCustomQXData)

public:
    // The bodies of these assignments run after every member exists, so Events can take the raw
    // Style pointer. RootEvents was handed the address of Events before its fields were filled in.
    BenchDocument()
        : Style(fw::Make<TQXStyle>(nullptr))
        , RootProperties(fw::Make<TQXDataRootProperties>(nullptr))
        , RootEvents(fw::Make<TQXDataRootEventsEx>(this, &Events))
    {
        Events.QXData = this;
        Events.Style = Style.get();
        RootProperties->OwnerStyle = Style.get();
    }

    // Declaration order matters: members are built top to bottom and destroyed in reverse.
    // RootEvents, which is given the address of Events, goes before Events, and Style, whose raw
    // pointer is stored in Events and RootProperties, goes last.
    fw::Owned<TQXStyle> Style;
    TQXViewerEvents Events;
    fw::Owned<TQXDataRootProperties> RootProperties;
    fw::Owned<TQXDataRootEventsEx> RootEvents;
    TQXFlags Flags{qxflRoot};

    TQXFlags GetFlags() const override { return Flags; }
    void SetFlags(TQXFlags value) override { Flags = value; }
    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
    TQXDataRootEvents* GetRootEvents() override { return RootEvents.get(); }
};

template <class F> double Milliseconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Paragraph formats cycle with i % 3: centred with 120 twips (6 pt) above, indented by 720 twips
// (half an inch), then default. Each starts with \pard, which resets paragraph properties, so no
// format leaks into the next paragraph.
std::string MakeDocument()
{
    std::string rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}})";
    rtf += R"({\colortbl;\red255\green0\blue0;})";
    for (int i = 0; i < ParagraphCount; ++i) {
        rtf += i % 3 == 0 ? R"(\pard\qc\sb120 )" : i % 3 == 1 ? R"(\pard\li720 )" : R"(\pard )";
        rtf += R"(Plain text {\b bold {\i italic {\cf1 red}}} and more plain text)";
        rtf += R"( {\f1\fs28 other} plain again, {\field{\*\fldinst HYPERLINK "https://example.com/page"})";
        rtf += R"({\fldrslt {\ul link}}} after\par)";
        // RTF readers ignore a bare line break; the \par before it ends the paragraph.
        rtf += '\n';
    }
    rtf += "}";
    return rtf;
}

} // namespace

int main()
{
    const std::string rtf = MakeDocument();
    for (int pass = 0; pass < 3; ++pass) {
        // A fresh document for each pass keeps the item and style counts from adding up across
        // passes.
        auto doc = fw::Make<BenchDocument>();
        auto props = fw::Make<TQXRTFReaderProperties>(doc.get());
        bool ok = false;
        const double ms = Milliseconds([&] {
            fw::TMemoryStream stream;
            stream.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
            // Writing leaves the position at the end, so the stream is rewound before the import
            // reads it.
            stream.SetPosition(0);
            ok = props->ReadFromStream(stream, doc.get(), false, qxlfRTF);
        });
        // Bytes / 1e3 / ms equals MB/s: 10,000,000 bytes in 50 ms give 10,000 / 50 = 200.
        std::printf("import %.1f MB: %.1f ms (%.0f MB/s), %d items, %d text styles, %d paragraph styles, %s\n",
            rtf.size() / 1e6, ms, rtf.size() / 1e3 / ms, doc->GetItemCount(), doc->Style->TextStyles()->Count(),
            doc->Style->ParaStyles()->Count(), ok ? "ok" : "failed");
    }
    // A linked picture whose location is one long run of backslashes: the run is folded in one pass.
    const std::string link
        = R"({\rtf1{\field{\*\fldinst INCLUDEPICTURE ")" + std::string(800000 * 2, '\\') + R"("}{\fldrslt x}}})";
    auto doc = fw::Make<BenchDocument>();
    auto props = fw::Make<TQXRTFReaderProperties>(doc.get());
    const double ms = Milliseconds([&] {
        fw::TMemoryStream stream;
        stream.WriteBuffer(link.data(), std::int64_t(link.size()));
        stream.SetPosition(0);
        props->ReadFromStream(stream, doc.get(), false, qxlfRTF);
    });
    // The source holds 1,600,000 backslash characters; RTF escapes a literal backslash as a pair,
    // which gives 800,000.
    std::printf("a picture link of 800,000 backslashes: %.1f ms\n", ms);
    return 0;
}
