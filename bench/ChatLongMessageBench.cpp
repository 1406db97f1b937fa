// One chat message of many lines, quoted by a second one, on a viewer of 800 by 600 on the headless host.
// Prints, for messages of 1,000, 4,000 and 16,000 lines, the time of adding both messages and formatting
// them, and of painting the top of the document, the fastest of three runs. Both grow with the lines, and
// four times the lines should take about four times as long.

#include "chat/fmxQXChat.h"
#include "framework/core/fwDateTime.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace folian;

namespace {

struct LongMessage {
    fw::THeadlessHost& Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolian* Viewer = nullptr;
    fw::Owned<TQXChat> Chat = fw::Make<TQXChat>(nullptr);
    TQXChatUser* Ann = nullptr;

    explicit LongMessage(fw::THeadlessHost& host) : Host(host)
    {
        Form->SetBounds(0, 0, 800, 600);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetStyle(Style.get());
        Form->Show();
        Chat->SetChatFolian(Viewer);
        Chat->AddStyles();
        Ann = Chat->Users()->Add();
        Ann->Name = u"Ann";
        Viewer->Format();
    }

    void Add(const TQXUnicodeString& text)
    {
        TQXChatMessage* first = Chat->AddMessage(Ann, text, fw::EncodeDate(2025, 3, 5));
        Chat->AddMessage(Ann, u"a reply", fw::EncodeDate(2025, 3, 5),
            fw::Make<TQXChatMessageExtraQuote>(first, u"", nullptr).release());
        Viewer->Format();
    }

    void Paint() { (void)Host.Render(*Form); }
};

TQXUnicodeString Lines(int count)
{
    TQXUnicodeString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u'\n';
        text += u"line " + fw::Utf8ToUnicode(std::to_string(i)) + u" of a long message";
    }
    return text;
}

double Ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    fw::THeadlessHost host;
    for (const int lines : {1000, 4000, 16000}) {
        const TQXUnicodeString text = Lines(lines);
        double add = 1e300;
        double paint = 1e300;
        for (int run = 0; run < 3; ++run) {
            LongMessage b(host);
            auto start = std::chrono::steady_clock::now();
            b.Add(text);
            add = std::min(add, Ms(start));
            start = std::chrono::steady_clock::now();
            b.Paint();
            paint = std::min(paint, Ms(start));
        }
        std::printf(
            "chat: a message of %d lines: adding and formatting %.0f ms, painting %.0f ms\n", lines, add, paint);
    }
    return 0;
}
