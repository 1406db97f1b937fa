// Measures the RTF reader's event stream: 50,000 paragraphs of formatted runs, each tenth a row of a
// two-cell table, and runs inside a hyperlink whose result holds nested groups, with a handler that asks
// for the hyperlink around every run as an importer does. Prints the times.

#include "formats/rtf/fmxQXRTF.Reader.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace folian;

namespace {

constexpr int ParagraphCount = 50000;

template <class F> double Milliseconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string MakeDocument()
{
    std::string rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}})";
    rtf += R"({\colortbl;\red255\green0\blue0;})";
    for (int i = 0; i < ParagraphCount; ++i) {
        if (i % 10 == 0) {
            rtf += R"(\trowd\cellx3000\cellx6000\pard\intbl{\b cell} one\cell{\i cell} two\cell\row\pard )";
            continue;
        }
        rtf += R"(Plain text {\b bold {\i italic {\cf1 red}}} and )";
        rtf += R"({\field{\*\fldinst HYPERLINK "https://example.com/page"}{\fldrslt {\ul link {\b text {\i deep}}}}})";
        rtf += R"( after\par)";
        rtf += '\n';
    }
    rtf += "}";
    return rtf;
}

} // namespace

int main()
{
    const std::string rtf = MakeDocument();
    auto reader = fw::Make<TQXRTFReader>(nullptr);
    std::size_t runs = 0;
    std::size_t linked = 0;
    reader->OnNewText = [&](fw::TObject*, fw::ByteView, TQXRTFPosition) {
        ++runs;
        TQXUnicodeString code;
        if (reader->GetCurHypertextFieldCode(code))
            ++linked;
    };
    reader->OnTable = [](fw::TObject*, TQXRTFTableEventKind, bool, bool&) {};

    for (int pass = 0; pass < 3; ++pass) {
        bool ok = false;
        const double ms = Milliseconds([&] {
            fw::TMemoryStream stream;
            stream.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
            stream.SetPosition(0);
            runs = linked = 0;
            ok = reader->ReadFromStream(stream);
        });
        std::printf("read %.1f MB: %.1f ms (%.0f MB/s), %zu runs, %zu in links, %s\n", rtf.size() / 1e6, ms,
            rtf.size() / 1e3 / ms, runs, linked, ok ? "ok" : "failed");
    }
    return 0;
}
