#pragma once

// An editor on a form of the headless host, with a style sheet that the test assigns (`Load` does).

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace folian::testing {

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        Form->SetBounds(0, 0, 500, 500);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetName(u"Editor1");
        Form->Show();
    }

    /// Assigns the style sheet and formats one paragraph of style 0 for each text.
    void Load(std::initializer_list<const char16_t*> paragraphs)
    {
        Editor->SetStyle(Style.get());
        for (const char16_t* text : paragraphs)
            Editor->AddNL(text, 0, 0);
        Editor->Format();
    }

    TQXEditQXData& Data() const { return *Editor->EditData(); }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolianEdit* Editor = nullptr;
};

} // namespace folian::testing
