#pragma once

// A viewer on a form of the headless host, with a style sheet that the test may assign.

#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace folian::testing {

class ViewerTest : public ::testing::Test {
protected:
    ViewerTest()
    {
        Form->SetBounds(0, 0, 500, 500);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetName(u"Viewer1");
        Viewer->Events.OnAfterFormatting = [this](fw::TObject*, TCustomQXData*, int, int) { ++Formats; };
        Form->Show();
    }

    /// Lines of text, each its own paragraph of style 0.
    void AddLines(int count, const char16_t* text = u"Line of text")
    {
        for (int i = 0; i < count; ++i)
            Viewer->AddNL(text, 0, 0);
    }

    fw::TBitmap Render()
    {
        fw::TBitmap bitmap = Host.Render(*Form);
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            bitmap.SaveToFile(
                std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                "png");
        return bitmap;
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    int Formats = 0;
};

} // namespace folian::testing
