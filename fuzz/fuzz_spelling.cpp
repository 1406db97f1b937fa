// Words from any document: UTF-16 text (unpaired surrogates, zeros, characters that no 8-bit dictionary
// holds, words of thousands of units) through the spelling paths. The first byte chooses one of four small
// dictionaries, one in each of hunspell's encodings, and whether an apostrophe may stand inside a word; the
// rest is the text, two bytes a unit. The text goes through the sentence check and the word checks of the
// Linux checker (and so through the conversions to and from the dictionary's encoding), through live
// spelling in a viewer with a stand-in checker, and through the dialog run's walk in an editor, with a hook
// that rewrites words. Every range a check answers must lie inside the text, and every mark inside its item.

#include "FuzzEntry.h"

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXThread.h"
#include "spelling/fmxQXWordEnum.h"
#include "spelling/linux/fmxQXSpellCheckerHunSpell.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace folian;
namespace fs = std::filesystem;

struct Dictionary {
    const char* Code;
    const char* Encoding;
    const char* Words; ///< one a line, in the encoding
};

constexpr std::array<Dictionary, 4> dictionaries = {{
    {"xx_UT", "UTF-8", "na\xC3\xAFve\nworld\ndon't\n"},
    {"xx_LA", "ISO8859-15", "\xA4uro\nworld\n"},
    {"xx_KO", "KOI8-R", "\xCD\xC9\xD2\nworld\n"},
    {"xx_CP", "microsoft-cp1251", "\xEC\xE8\xF0\nworld\n"},
}};

/// The dictionaries in a folder of this process, removed at exit, and a checker over them.
struct Dictionaries {
    fs::path Folder = fs::temp_directory_path() / ("folian-fuzz-spelling-" + std::to_string(getpid()));
    fw::Owned<TQXHunSpellCheckerHelper> Checker;

    Dictionaries()
    {
        fs::create_directories(Folder);
        for (const Dictionary& d : dictionaries) {
            std::ofstream(Folder / (std::string(d.Code) + ".aff"), std::ios::binary)
                << "SET " << d.Encoding << "\nTRY abcdefghijklmnopqrstuvwxyz\n";
            const std::string_view words = d.Words;
            std::ofstream(Folder / (std::string(d.Code) + ".dic"), std::ios::binary) << std::ranges::count(
                words, '\n') << "\n" << words;
        }
        Checker = fw::Make<TQXHunSpellCheckerHelper>(Folder.string() + "/");
    }
    ~Dictionaries()
    {
        Checker.reset();
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    Dictionaries(const Dictionaries&) = delete;
    Dictionaries& operator=(const Dictionaries&) = delete;
};

TQXHunSpellCheckerHelper& Checker()
{
    static Dictionaries folder;
    return *folder.Checker;
}

TQXUnicodeString Utf16(fw::ByteView bytes)
{
    TQXUnicodeString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(
            static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

void CheckWords(const Dictionary& dictionary, const TQXUnicodeString& text)
{
    TQXHunSpellCheckerHelper& checker = Checker();
    const TQXUnicodeString code(dictionary.Code, dictionary.Code + std::char_traits<char>::length(dictionary.Code));
    checker.SetLanguage(code);
    for (const fw::TTextReplacement& r : checker.CheckSentence(code, text))
        if (r.Range.Pos < 0 || r.Range.Length <= 0
            || static_cast<std::size_t>(r.Range.Pos) + static_cast<std::size_t>(r.Range.Length) > text.size())
            std::abort();
    // A word of a sentence rarely is the whole text: ask about a short piece of it as one word as well.
    const TQXUnicodeString word = text.substr(0, 24);
    checker.IsWordValid(text);
    checker.IsWordValid(word);
    checker.Suggest(word);
}

/// Every misspelling mark lies inside its item's text.
void CheckMarks(TCustomQXData& data)
{
    for (int i = 0; i < data.GetItemCount(); ++i) {
        const TCustomQXItemInfo& item = *data.GetItem(i);
        if (!item.WordPaintList)
            continue;
        const int length = data.GetItemTextLength(i);
        for (const TQXWordPainter* mark : *item.WordPaintList)
            if (mark->StartOffs < 1 || mark->Length < 1 || mark->StartOffs + mark->Length > length + 1)
                std::abort();
    }
}

void LiveSpelling(fw::TForm& form, TQXStyle& style, const TQXUnicodeString& text)
{
    TFolian* viewer = form.AddChild(fw::Make<TFolian>());
    viewer->SetStyle(&style);
    viewer->SetSpellingCheckEvent(
        [](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) { misspelled = word.size() % 2 == 1; });
    viewer->AddTextNL(text, 0, 0, 0, false);
    viewer->Format();
    viewer->StartLiveSpelling();
    while (viewer->WordEnumThread() && viewer->WordEnumThread()->WorkingStatus() != qxtwsPaused
        && viewer->WordEnumThread()->WorkingStatus() != qxtwsFinished)
        fw::CheckSynchronize(1);
    CheckMarks(*viewer->QXData());
}

/// Rewrites every third word: longer, shorter or gone, in turn.
class Rewriter : public TQXWordEnumerator {
protected:
    bool ProcessWord() override
    {
        switch (FCount++ % 9) {
        case 2:
            FWord += FWord;
            FWordChanged = true;
            break;
        case 5:
            FWord.resize(FWord.size() / 2);
            FWordChanged = true;
            break;
        case 8:
            FWord.clear();
            FWordChanged = true;
            break;
        default:
            break;
        }
        return FCount < 2000;
    }

private:
    int FCount = 0;
};

void Walk(fw::TForm& form, TQXStyle& style, const TQXUnicodeString& text)
{
    TFolianEdit* editor = form.AddChild(fw::Make<TFolianEdit>());
    editor->SetBounds(0, 0, 400, 300);
    editor->SetStyle(&style);
    editor->AddTextNL(text, 0, 0, 0, false);
    editor->Format();
    Rewriter rewriter;
    rewriter.Run(editor, qxesFromStart);
    CheckMarks(*editor->QXData());
}

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    const auto selector = static_cast<unsigned char>(data[0]);
    const Dictionary& dictionary = dictionaries[selector % dictionaries.size()];
    FolianApostropheInWord = (selector & 0x80) == 0;
    const TQXUnicodeString text = Utf16(data.substr(1));
    fuzz::Tolerate([&] { CheckWords(dictionary, text); });
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    fuzz::Tolerate([&] { LiveSpelling(*form, *style, text); });
    fuzz::Tolerate([&] { Walk(*form, *style, text); });
    FolianApostropheInWord = true;
}

std::vector<fw::RawByteString> Seeds()
{
    const auto input = [](int selector, std::u16string_view text) {
        fw::RawByteString bytes(1, static_cast<char>(selector));
        for (char16_t ch : text) {
            bytes += static_cast<char>(ch & 0xFF);
            bytes += static_cast<char>(ch >> 8);
        }
        return bytes;
    };
    return {
        input(0, u"I has a speling eror, don't 'tis salt&pepper naïve world"),
        input(1,
            std::u16string(u"\u20ACuro wrld \u0416") + char16_t(0xD800) + u" lone, " + char16_t(0xDC00) + u" and"
                + u'\0' + u"zero"),
        input(2, u"\u043C\u0438\u0440 world \u043C\u0438\u0440\u0430 \U0001F600 emoji"),
        input(3, u"\u043C\u0438\u0440, \u00FF\u0100 bye"),
        input(0x80, u"dogs' don't a\u2019b it\u0092s"),
        input(0, std::u16string(3000, u'a') + u" tail\r\nnext line\tafter"),
    };
}

const fuzz::Entry entry("spelling", Run, Seeds);

} // namespace
