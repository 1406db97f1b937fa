// Measures Markdown: a document of headings, paragraphs with emphasis, links and code spans, nested lists
// and quotes, fenced code and pipe tables, written here at 1 and 10 MB, loaded, saved as text and saved
// as Markdown; then inputs built to be slow, 30,000 repetitions each, loaded.
//
//   folian-bench-markdown                 prints the figures
//   folian-bench-markdown --write FILE    writes the 10 MB document to FILE and stops (for a peer)
//   folian-bench-markdown --convert FILE  prints the time to load FILE and save it as text

#include "BenchDocument.h"
#include "BenchTiming.h"
#include "document/fmxCQXData.h"
#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStream.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace folian;
using folian::bench::BenchDocument;
using folian::bench::FastestMs;
using folian::bench::Milliseconds;

namespace {

/// About `bytes` of Markdown, the same on every run.
std::string MakeDocument(std::size_t bytes)
{
    std::string out;
    // The size is tested only before a block, so the last block runs past `bytes`; the extra room
    // is there to take it without another allocation.
    out.reserve(bytes + 4096);
    unsigned seed = 12345;
    auto next = [&](unsigned range) {
        // The fixed seed and wrapping unsigned arithmetic repeat the same sequence in each call.
        // The high bits are used because the low ones of such a generator have short periods.
        // `range` must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    static const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "theta", "kappa",
        "lambda", "sigma", "omega", "river", "stone", "field", "light", "window"};
    auto sentence = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s += ' ';
            const char* word = words[next(16)];
            // Four of the twelve outcomes add markup, so about one word in three is emphasised,
            // strong, code or a link with a title.
            switch (next(12)) {
            case 0:
                s += std::string("*") + word + "*";
                break;
            case 1:
                s += std::string("**") + word + "**";
                break;
            case 2:
                s += std::string("`") + word + "()`";
                break;
            case 3:
                s += std::string("[") + word + "](http://example.com/" + word + " \"" + word + "\")";
                break;
            default:
                s += word;
            }
        }
        return s + ".";
    };
    // The block number goes into the heading and the function name, so that no two blocks are
    // alike.
    for (int block = 0; out.size() < bytes; ++block) {
        out += "## Section " + std::to_string(block) + "\n\n";
        for (int p = 0; p < 3; ++p)
            out += sentence(14) + "\n" + sentence(12) + "\n\n";
        // The indents make the nesting: two spaces put the inner bullet inside the first item,
        // four put the numbered items inside the inner bullet, and the last bullet returns to the
        // outer list.
        out += "- " + sentence(6) + "\n  - " + sentence(5) + "\n    1. " + sentence(4) + "\n    2. " + sentence(4)
            + "\n- " + sentence(6) + "\n\n";
        out += "> " + sentence(10) + "\n> > " + sentence(8) + "\n\n";
        out += "```cpp\nint f" + std::to_string(block) + "() { return " + std::to_string(next(1000)) + "; }\n```\n\n";
        // The second row makes this a table: it centres the second column and aligns the third to
        // the right.
        out += "| name | kind | count |\n|---|:-:|--:|\n";
        for (int r = 0; r < 3; ++r)
            out += std::string("| ") + words[next(16)] + " | *" + words[next(16)] + "* | " + std::to_string(next(100))
                + " |\n";
        out += "\n";
    }
    return out;
}

struct Figures {
    double LoadMs = 0;
    double TextMs = 0;
    double MarkdownMs = 0;
    int Items = 0;
};

// Loads the text and then saves the loaded document in both forms. The document lives outside the
// timed lambdas, so that loading is not counted in the saves.
Figures Measure(const std::string& markdown)
{
    Figures f;
    fw::Owned<BenchDocument> doc;
    f.LoadMs = FastestMs([&] {
        // If the lambda runs again, the assignment replaces the document of the try before, so
        // each load starts from an empty one.
        doc = fw::Make<BenchDocument>();
        fw::TByteViewStream stream(markdown);
        doc->LoadMarkdownFromStream(stream, {});
    });
    f.Items = doc->GetItemCount();
    f.TextMs = FastestMs([&] {
        // A new stream for each try, so that output never piles up behind that of an earlier one.
        TQXMemoryStream text;
        doc->SaveTextToStreamW({}, text, 80, false, false, false, true, true);
    });
    f.MarkdownMs = FastestMs([&] {
        TQXMemoryStream saved;
        doc->SaveMarkdownToStream(saved, {}, false, 65001);
    });
    return f;
}

// `count` must not be negative, as it is converted to an unsigned size for the reservation.
std::string Repeat(std::string_view piece, int count)
{
    std::string out;
    out.reserve(piece.size() * std::size_t(count));
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

/// Inputs that a parser that rescans or recurses takes quadratic time or stack on.
std::vector<std::pair<const char*, std::string>> HostileInputs()
{
    constexpr int n = 30000;
    // All definitions come first, then one reference to each in the same order. A parser that
    // searched its definitions from the start each time would make about 450 million comparisons
    // for the 30,000 references.
    std::string definitions;
    for (int i = 0; i < n; ++i)
        definitions += "[d" + std::to_string(i) + "]: /u" + std::to_string(i) + "\n";
    for (int i = 0; i < n; ++i)
        definitions += "[d" + std::to_string(i) + "] ";
    // Runs of 1 to 250 backticks, each followed by a letter, so that within one copy no run has a
    // partner of its own length. The 120 copies used below bring the number of runs to 30,000
    // again.
    std::string backticks;
    for (int i = 1; i <= 250; ++i)
        backticks += std::string(std::size_t(i), '`') + "a";
    // The names are string literals, so the pointers stay valid after the return. The last input
    // is built from a count and a character, since a literal would end at its first zero.
    return {
        {"nested [", Repeat("[", n)},
        {"nested >", Repeat(">", n)},
        {"nested list markers", Repeat("- ", n)},
        {"unmatched *", Repeat("*a ", n)},
        {"unmatched _", Repeat("_a ", n)},
        {"unmatched [", Repeat("[a ", n)},
        {"unmatched ![", Repeat("![a ", n)},
        {"nested images", Repeat("![a ", n) + Repeat("](b)", n)},
        {"unbalanced images", Repeat("![a ", n) + "`]`" + Repeat("][]", n) + "\n\n[a]: /u"},
        {"openers and closers by 3", Repeat("***a ", n) + Repeat("a** ", n)},
        {"mismatched backtick runs", Repeat(backticks, n / 250)},
        {"long backtick run", Repeat("`", n) + "a"},
        {"unclosed <", Repeat("<a ", n)},
        {"unclosed links", Repeat("[a](b ", n)},
        {"link definitions", definitions},
        {"U+0000", std::string(std::size_t(n), '\0')},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        // The temporary stream is flushed and closed at the end of this statement. Binary mode
        // keeps the line ends as they were generated.
        std::ofstream(argv[2], std::ios::binary) << MakeDocument(std::size_t{10} << 20);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        // The parentheses around the first iterator keep this from being read as a function
        // declaration. The file is in memory before the clock starts, so reading it is not timed.
        const std::string markdown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Creating and freeing the document are inside the time here, beside the load and the
        // save.
        const double ms = FastestMs([&] {
            auto doc = fw::Make<BenchDocument>();
            fw::TByteViewStream stream(markdown);
            doc->LoadMarkdownFromStream(stream, {});
            TQXMemoryStream text;
            doc->SaveTextToStreamW({}, text, 80, false, false, false, true, true);
        });
        std::printf("convert_ms %.1f\n", ms);
        return 0;
    }
    // Both texts come from the same seed and differ only in where they stop, so the small one is
    // the beginning of the large one.
    const std::string small = MakeDocument(std::size_t{1} << 20);
    const std::string large = MakeDocument(std::size_t{10} << 20);
    const Figures one = Measure(small);
    const Figures ten = Measure(large);
    std::printf("%zu bytes, %d items: load %.1f ms, text %.1f ms, Markdown %.1f ms\n", small.size(), one.Items,
        one.LoadMs, one.TextMs, one.MarkdownMs);
    std::printf("%zu bytes, %d items: load %.1f ms, text %.1f ms, Markdown %.1f ms\n", large.size(), ten.Items,
        ten.LoadMs, ten.TextMs, ten.MarkdownMs);
    // Taken from the real sizes, as each text overshoots its target a little. Times that grow by
    // about this factor, near 10, are linear; quadratic ones would grow by about 100.
    const double grow = double(large.size()) / double(small.size());
    std::printf("%.1f times the text: load %.1f, Markdown save %.1f times the time\n", grow, ten.LoadMs / one.LoadMs,
        ten.MarkdownMs / one.MarkdownMs);
    // These are timed with `Milliseconds` and not with `FastestMs`. The figure includes freeing
    // the document, where deep nesting could cost time too.
    for (const auto& [name, input] : HostileInputs()) {
        const double ms = Milliseconds([&] {
            auto doc = fw::Make<BenchDocument>();
            fw::TByteViewStream stream(input);
            doc->LoadMarkdownFromStream(stream, {});
        });
        std::printf("%-26s %8.1f ms\n", name, ms);
    }
}
