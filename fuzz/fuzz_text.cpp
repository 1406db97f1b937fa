// Plain text from file to pixels: the first byte chooses the reading (the format detection restricted to
// text, 8-bit text in a code page, or UTF-16), the code page, and whether the text is one paragraph; the rest
// is the text. What loads is formatted, painted, printed and saved as 8-bit and as UTF-16 text, as RTF and
// the rest of the way out; the UTF-16 text and the RTF must load again.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "framework/core/fwStream.h"

#include <array>
#include <cstdlib>

namespace {

using namespace folian;

enum Reading : unsigned char { Detected, EightBit, Utf16 };

constexpr std::array<TQXCodePage, 6> codePages = {0, 1251, 437, 932, 65001, 1255};
constexpr std::array<TQXYesNoAuto, 3> unicodeAnswers = {qxynaAuto, qxynaYes, qxynaNo};

/// What the first byte chooses.
struct Choice {
    Reading How = Detected;
    TQXCodePage CodePage = 0;
    TQXYesNoAuto Unicode = qxynaAuto;
    bool SingleParagraph = false;
};

Choice Choose(std::uint8_t selector)
{
    return {Reading(selector % 3), codePages[(selector / 3) % codePages.size()],
        unicodeAnswers[(selector / 18) % unicodeAnswers.size()], (selector & 0x80) != 0};
}

bool Load(TFolian& viewer, const Choice& choice, fw::ByteView text)
{
    fw::TByteViewStream stream(text);
    switch (choice.How) {
    case Detected: {
        bool unicode = false;
        TQXLoadFormat loaded = qxlfText;
        return viewer.LoadFromStreamEx(stream, choice.Unicode, {qxlfText}, unicode, loaded, {}, choice.CodePage);
    }
    case EightBit:
        return viewer.LoadTextFromStream(stream, 0, 0, choice.SingleParagraph, choice.CodePage);
    case Utf16:
        return viewer.LoadTextFromStreamW(stream, 0, 0, choice.SingleParagraph);
    }
    return false;
}

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    const Choice choice = Choose(static_cast<std::uint8_t>(data[0]));
    fuzz::Window window;
    // Text that is refused answers false and keeps what was read: that is shown and saved as well.
    Load(*window.Viewer, choice, data.substr(1));
    window.FormatAndPaint();
    fuzz::ReadRTFBack(fuzz::PrintAndSave(*window.Viewer));
    fw::TMemoryStream eightBit;
    fw::TMemoryStream utf16;
    if (!window.Viewer->SaveTextToStream({}, eightBit, 80, false, false, choice.CodePage)
        || !window.Viewer->SaveTextToStreamW({}, utf16, 80, false, false, false))
        std::abort();
    fuzz::Window again;
    utf16.SetPosition(0);
    if (!again.Viewer->LoadTextFromStreamW(utf16, 0, 0, false))
        std::abort();
    again.FormatAndPaint();
}

std::vector<fw::RawByteString> Seeds()
{
    const auto input = [](Reading how, int codePage, int unicode, bool single, fw::ByteView text) {
        const int selector = how + 3 * codePage + 18 * unicode + (single ? 0x80 : 0);
        return fw::RawByteString(1, static_cast<char>(selector)) + fw::RawByteString(text);
    };
    return {
        input(Detected, 0, 0, false, "First line\r\nsecond\tline\n\nthird \xE4\xF6\fnext page\r\n"),
        input(Detected, 0, 0, false, "\xEF\xBB\xBFUTF-8 \xC3\xA9\xE4\xB8\xAD with a mark\r\n"),
        input(Detected, 0, 1, false, std::string_view("\xFF\xFEH\0i\0\r\0\n\0\x3A\x04", 12)),
        input(EightBit, 1, 0, true, "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0"),
        input(EightBit, 3, 0, false, "\x93\xFA\x96\x7B\x8C\xEA\r\nkana \xB1\xB2"),
        input(Utf16, 0, 0, false, std::string_view("a\0\xD8\0\x3D\xD8\x00\xDE\r\0\n\0\x0C\0b\0", 16)),
    };
}

const fuzz::Entry entry("text", Run, Seeds);

} // namespace
