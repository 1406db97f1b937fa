#pragma once

// A chat attached to a viewer on a form of the headless host, with its styles added and two users: Ann on
// the left and Bob on the right.

#include "chat/fmxQXChat.h"
#include "formatting/fmxCQXFData.h"
#include "framework/core/fwDateTime.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace folian::testing {

class ChatTest : public ::testing::Test {
protected:
    ChatTest()
    {
        Form->SetBounds(0, 0, 600, 500);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetStyle(Style.get());
        Form->Show();
        Chat->SetChatFolian(Viewer);
        Chat->AddStyles();
        Ann = Chat->Users()->Add();
        Ann->Name = u"Ann";
        Ann->NameColor = 0xFFC00000;
        Bob = Chat->Users()->Add();
        Bob->Name = u"Bob";
        Bob->IsRightSide = true;
        Bob->FillColor = 0xFFD8F0FF;
        Viewer->Format();
    }

    /// Day `day` of March 2025 at `hour`.
    static fw::TDateTime At(int day, int hour = 10) { return fw::EncodeDate(2025, 3, day) + hour / 24.0; }
    TCustomQXFormattedData& Data() const { return *Viewer->QXData(); }
    TQXChatMessage* Msg(int index) const { return Chat->Messages()->Items(index); }

    /// Each item as "text/part" with "|" before a paragraph and "/" before a new line:
    /// "|Ann#name /Hello#text".
    std::u16string Describe()
    {
        std::u16string s;
        for (int i = 0; i < Data().GetItemCount(); ++i) {
            s += Data().IsParaStart(i) ? u"|" : Data().IsFromNewLine(i) ? u" /" : u"+";
            s += Data().GetItemTextW(i);
            const std::u16string part = Chat->GetMessagePartNameFromItem(i);
            if (!part.empty())
                s += u"#" + part;
        }
        return s;
    }

    /// Each message has exactly one paragraph whose mark leads back to it.
    void ExpectConsistent()
    {
        int marks = 0;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            if (Data().IsParaStart(i) && Chat->GetMessage(i))
                ++marks;
        int withParagraph = 0;
        for (int i = 0; i < Chat->Messages()->Count(); ++i) {
            const int itemNo = Chat->GetMessageItemNo(Msg(i));
            if (itemNo < 0)
                continue;
            ++withParagraph;
            EXPECT_EQ(Chat->GetMessage(itemNo), Msg(i)) << i;
        }
        EXPECT_EQ(marks, withParagraph);
    }

    fw::TBitmap Render(const char* name = nullptr)
    {
        fw::TBitmap bitmap = Host.Render(*Form);
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            bitmap.SaveToFile(std::string(dir) + "/"
                    + (name ? name : ::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png",
                "png");
        return bitmap;
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    fw::Owned<TQXChat> Chat = fw::Make<TQXChat>(nullptr);
    TQXChatUser* Ann = nullptr;
    TQXChatUser* Bob = nullptr;
};

} // namespace folian::testing
