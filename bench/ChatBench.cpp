// A chat of two users on a viewer of 800 by 600 on the headless host: one message in five with a web
// address, one in ten quoting an earlier one, one in twenty with two files or a picture, a new day every
// 50. Prints the time of adding them all and painting the end, for 10,000 and 100,000 messages; with
// 10,000, the time of single changes with the paint that follows them, and of searching all texts.

#include "chat/fmxQXChat.h"
#include "framework/core/fwDateTime.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "BenchDocument.h"

#include <cstdio>
#include <string>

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

} // namespace

int main()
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
        step("a resize of 10 pixels", [&] {
            b.Form->SetBounds(0, 0, 790, 600);
            b.Viewer->Format();
        });
        const double find = bench::Milliseconds([&] { (void)chat.FindMessages(u"conversation", 0, 0, false); });
        std::printf("chat: FindMessages over %d messages: %.2f ms\n", count, find);
    }
    return 0;
}
