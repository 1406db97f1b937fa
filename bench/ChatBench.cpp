// A chat of two users on a viewer of 800 by 600 on the headless host: one message in five with a web
// address, one in ten quoting an earlier one, one in twenty with two files or a picture, a new day every
// 50. Prints the time of adding them all and painting the end, for 10,000 and 100,000 messages; with
// 10,000, the time of single changes with the paint that follows them, and of searching all texts.
//
// folian-bench-chat FOLDER also runs random operations on texts from outside: the paragraphs of the files
// below FOLDER, read as UTF-8, meet the address finder, the excerpts and the layout. It prints how often
// the document and the messages disagreed afterwards (never, when all is well).

#include "chat/fmxQXChat.h"
#include "formatting/fmxCQXFData.h"
#include "framework/core/fwDateTime.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "BenchDocument.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace folian;

namespace {

struct ChatBench {
    fw::THeadlessHost& Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolian* Viewer = nullptr;
    fw::Owned<TQXChat> Chat = fw::Make<TQXChat>(nullptr);
    TQXChatUser* Users[2] = {};

    explicit ChatBench(fw::THeadlessHost& host) : Host(host)
    {
        Form->SetBounds(0, 0, 800, 600);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetStyle(Style.get());
        Form->Show();
        Chat->SetChatFolian(Viewer);
        Chat->AddStyles();
        for (int i = 0; i < 2; ++i) {
            Users[i] = Chat->Users()->Add();
            Users[i]->Name = i ? u"Bob" : u"Ann";
            Users[i]->IsRightSide = i == 1;
        }
        Viewer->Format();
    }

    static TQXUnicodeString Text(int i)
    {
        TQXUnicodeString s
            = u"Message " + fw::Utf8ToUnicode(std::to_string(i)) + u" of the conversation, with a few words";
        if (i % 5 == 0)
            s += u" and www.example.com/page" + fw::Utf8ToUnicode(std::to_string(i));
        return s;
    }

    TQXChatMessageExtra* Extra(int i)
    {
        if (i % 20 == 0) {
            if (i % 40 == 0) {
                fw::TBitmap bitmap(320, 200);
                bitmap.Clear(0xFF4080C0);
                return fw::Make<TQXChatMessageExtraImage>(
                    fw::Make<TQXRasterGraphicFM>(bitmap).release(), false, u"picture")
                    .release();
            }
            auto files = fw::Make<TQXChatMessageExtraFiles>();
            files->AddFile(u"report.pdf", u"", 120000);
            files->AddFile(u"data.zip", u"", 4000000);
            files->AssignDefaultFileTypes();
            return files.release();
        }
        if (i % 10 == 5 && i > 10)
            return fw::Make<TQXChatMessageExtraQuote>(Chat->Messages()->Items(i - 7), u"", nullptr).release();
        return nullptr;
    }

    void Fill(int count)
    {
        const fw::TDateTime start = fw::EncodeDate(2020, 1, 1);
        for (int i = 0; i < count; ++i)
            Chat->AddMessage(Users[i % 3 == 0 ? 1 : 0], Text(i), start + i / 50 + (i % 50) / 100.0, Extra(i));
    }

    void Paint() { (void)Host.Render(*Form); }
};

/// The paragraphs (runs of lines between empty ones) of every file below `folder`.
std::vector<TQXUnicodeString> Paragraphs(const std::filesystem::path& folder)
{
    std::vector<TQXUnicodeString> paragraphs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\n\n", start);
            if (end == std::string::npos)
                end = bytes.size();
            if (end > start)
                paragraphs.push_back(fw::Utf8ToUnicode(bytes.substr(start, end - start)));
            start = end + 2;
        }
    }
    return paragraphs;
}

/// Messages whose paragraph does not lead back to them, and marks of no message with a paragraph.
int Disagreements(TQXChat& chat)
{
    TCustomQXFormattedData& data = *chat.ChatFolian()->QXData();
    int marked = 0, withParagraph = 0, wrong = 0;
    for (int i = 0; i < data.GetItemCount(); ++i)
        if (data.IsParaStart(i) && chat.GetMessage(i))
            ++marked;
    for (int i = 0; i < chat.Messages()->Count(); ++i)
        if (const int itemNo = chat.GetMessageItemNo(i); itemNo >= 0) {
            ++withParagraph;
            wrong += chat.GetMessage(itemNo) != chat.Messages()->Items(i);
        }
    return wrong + std::abs(marked - withParagraph);
}

void CorpusRun(fw::THeadlessHost& host, const std::filesystem::path& folder)
{
    const std::vector<TQXUnicodeString> texts = Paragraphs(folder);
    if (texts.empty())
        return;
    ChatBench b(host);
    TQXChat& chat = *b.Chat;
    std::mt19937 random(20261230);
    const auto pick = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    int disagreements = 0;
    const int operations = 3000;
    const double ms = bench::Milliseconds([&] {
        for (int i = 0; i < operations; ++i) {
            const int count = chat.Messages()->Count();
            const TQXUnicodeString& text = texts[std::size_t(pick(int(texts.size())))];
            const fw::TDateTime when = fw::EncodeDate(2024, 1, 1) + i / 40;
            TQXChatUser* user = b.Users[pick(2)];
            switch (count < 20 ? 0 : pick(6)) {
            case 0:
            case 1:
                chat.AddMessage(user, text, when,
                    count > 0 && pick(4) == 0
                        ? fw::Make<TQXChatMessageExtraQuote>(chat.Messages()->Items(pick(count)), u"", nullptr)
                              .release()
                        : nullptr);
                break;
            case 2:
                chat.InsertMessage(pick(count), user, text, chat.Messages()->Items(pick(count))->DateTime);
                break;
            case 3:
                chat.ChangeMessageText(chat.Messages()->Items(pick(count)), text, -1);
                break;
            case 4:
                chat.MoveMessage(pick(count), pick(count));
                break;
            default:
                pick(2) ? chat.DeleteMessage(pick(count)) : chat.MarkMessageAsDeleted(pick(count));
            }
            disagreements += Disagreements(chat) != 0;
        }
        b.Viewer->Format();
        b.Paint();
    });
    std::printf("chat: %d operations on %zu outside paragraphs: %.0f ms, %d with disagreements\n", operations,
        texts.size(), ms, disagreements);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    fw::THeadlessHost host;
    for (int count : {10000, 100000}) {
        ChatBench b(host);
        const double ms = bench::Milliseconds([&] {
            b.Fill(count);
            b.Paint();
        });
        std::printf("chat: adding %d messages and painting the end: %.0f ms\n", count, ms);
        if (count != 10000)
            continue;
        TQXChat& chat = *b.Chat;
        const int middle = count / 2;
        const auto step = [&](const char* what, auto f) {
            const double t = bench::Milliseconds([&] {
                f();
                b.Paint();
            });
            std::printf("chat: %s: %.2f ms\n", what, t);
        };
        step("painting alone", [] {});
        step("inserting a message in the middle",
            [&] { chat.InsertMessage(middle, b.Users[0], u"inserted", chat.Messages()->Items(middle)->DateTime); });
        // Message 15 is quoted by messages 18 (15 + 10 - 7) and, in the run of tens, by more below.
        step("deleting a quoted message", [&] { chat.DeleteMessage(middle + 8); });
        step("changing the text of a quoted message",
            [&] { chat.ChangeMessageText(chat.Messages()->Items(middle + 18), u"changed", -1); });
        step("moving the last message to the front", [&] { chat.MoveMessage(chat.Messages()->Count() - 1, 0); });
        step("marking a message deleted", [&] { chat.MarkMessageAsDeleted(middle + 3); });
        // The viewer formats on its own when its width changes, as it does in a window.
        step("a resize of 10 pixels", [&] { b.Form->SetBounds(0, 0, 790, 600); });
        const double rest = bench::Milliseconds([&] { (void)b.Viewer->GetDocumentHeight(); });
        std::printf("chat: laying out the rest after the resize: %.2f ms\n", rest);
        step("a resize of 10 pixels back, in idle steps to the end", [&] {
            b.Form->SetBounds(0, 0, 800, 600);
            while (b.Viewer->QXData()->FormatLinesOfEarlierWidthStep(1500)) { }
        });
        const double find = bench::Milliseconds([&] { (void)chat.FindMessages(u"conversation", 0, 0, false); });
        std::printf("chat: FindMessages over %d messages: %.2f ms\n", count, find);
    }
    if (argc > 1)
        CorpusRun(host, argv[1]);
    return 0;
}
