// folian-bench-shape-words PAGE.html: the floor under opening a page of prose, which is shaping each of
// its distinct words once. Collects the words of the page's text by font (plain, bold, italic, both, from
// b, strong, i and em elements), then shapes every distinct word with HarfBuzz in the page's font, each in
// a call of its own and then all of a font's words in calls of about 4 KB, the fastest of three tries each.
// Prints the counts and the two times, one "name value" a line.

#include "framework/drawing/fwTextEngine.h"

#include <hb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t BatchBytes = 4096;
constexpr int Tries = 3;

/// The distinct words of the page's text, by font: 0 plain, 1 bold, 2 italic, 3 bold italic.
std::array<std::vector<std::string>, 4> DistinctWords(const std::string& page)
{
    std::array<std::unordered_set<std::string>, 4> seen;
    std::array<std::vector<std::string>, 4> words;
    int bold = 0;
    int italic = 0;
    std::string word;
    auto endWord = [&] {
        const int font = (bold > 0 ? 1 : 0) + (italic > 0 ? 2 : 0);
        if (!word.empty() && seen[std::size_t(font)].insert(word).second)
            words[std::size_t(font)].push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < page.size(); ++i) {
        const char c = page[i];
        if (c == '<') {
            endWord();
            const std::size_t close = page.find('>', i);
            const std::string tag = page.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
            const bool end = !tag.empty() && tag[0] == '/';
            const std::string name = tag.substr(end ? 1 : 0, tag.find_first_of(" \t\n/", end ? 1 : 0) - (end ? 1 : 0));
            int* depth = name == "b" || name == "strong" ? &bold : name == "i" || name == "em" ? &italic : nullptr;
            if (depth)
                *depth = std::max(0, *depth + (end ? -1 : 1));
            i = close == std::string::npos ? page.size() : close;
        } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return words;
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

/// Shapes the text left to right in the font, as the text engine does; the number of glyphs.
unsigned Shape(hb_font_t* font, hb_buffer_t* buffer, const std::string& text)
{
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), 0, int(text.size()));
    hb_shape(font, buffer, nullptr, 0);
    return hb_buffer_get_length(buffer);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: folian-bench-shape-words PAGE.html\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "folian-bench-shape-words: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto words = DistinctWords(page);

    // The bench pages' font at the editor's 12 points.
    std::array<hb_font_t*, 4> fonts{};
    std::array<fw::TFont, 4> faces;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        fw::TFontStyles style;
        if (f & 1)
            style.Include(fw::fsBold);
        if (f & 2)
            style.Include(fw::fsItalic);
        faces[f] = fw::TFont(u"Liberation Serif", 16, style);
        fonts[f] = pango_font_get_hb_font(faces[f].Face().Primary);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const auto& list : words) {
        count += list.size();
        for (const auto& w : list)
            bytes += w.size() + 2;
    }

    unsigned sink = 0;
    double alone = 1e300;
    double batched = 1e300;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        auto start = std::chrono::steady_clock::now();
        std::string text;
        for (std::size_t f = 0; f < fonts.size(); ++f) {
            for (const auto& w : words[f]) {
                text.assign(1, ' ').append(w).append(1, ' ');
                sink += Shape(fonts[f], buffer, text);
            }
        }
        alone = std::min(alone, Milliseconds(start));

        start = std::chrono::steady_clock::now();
        for (std::size_t f = 0; f < fonts.size(); ++f) {
            text.clear();
            for (const auto& w : words[f]) {
                text.append(1, ' ').append(w);
                if (text.size() >= BatchBytes) {
                    sink += Shape(fonts[f], buffer, text.append(1, ' '));
                    text.clear();
                }
            }
            if (!text.empty())
                sink += Shape(fonts[f], buffer, text.append(1, ' '));
        }
        batched = std::min(batched, Milliseconds(start));
    }
    hb_buffer_destroy(buffer);

    std::printf("distinct_words %zu\n", count);
    std::printf("bytes %zu\n", bytes);
    std::printf("alone_ms %.2f\n", alone);
    std::printf("batched_ms %.2f\n", batched);
    return sink == 0 && count > 0 ? 1 : 0;
}
