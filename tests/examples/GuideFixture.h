#pragma once

// What the tests of the guide's samples share: an editor on a form of the headless host, and the plain
// text of a viewer.

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStream.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

// The samples of the guide's "Loading and saving".
bool CopyThroughRTF(folian::TCustomFolian& from, folian::TCustomFolian& to);
bool SaveBoth(folian::TCustomFolian& viewer, const std::string& stem);
bool LoadNative(folian::TCustomFolian& viewer, const std::string& fileName);
void TrustDocumentFiles(folian::TCustomFolian& viewer, bool trusted);

class GuideTest : public ::testing::Test {
protected:
    GuideTest()
    {
        Form->SetBounds(0, 0, 600, 400);
        Editor = Form->AddChild(fw::Make<folian::TFolianEdit>());
        Editor->SetAlign(fw::alClient);
        Editor->SetStyle(Style.get());
        Form->Show();
    }

    static std::string Text(folian::TCustomFolian& viewer)
    {
        fw::TMemoryStream stream;
        EXPECT_TRUE(viewer.SaveTextToStream(u"", stream, 0, false, true, fw::CP_UTF8));
        std::string text(std::size_t(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.Read(text.data(), stream.Size());
        return text;
    }

    /// A folder of this run's own, so that runs side by side do not meet.
    std::filesystem::path Folder = std::filesystem::temp_directory_path()
        / ("folian-guide-" + std::to_string(::getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fw::THeadlessHost Host;
    fw::Owned<folian::TQXStyle> Style = fw::Make<folian::TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    folian::TFolianEdit* Editor = nullptr;
};
