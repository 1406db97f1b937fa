// Markdown inserted at an editor's caret: one undo step that takes it all away again.

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <string_view>

namespace folian::testing {
namespace {

class MarkdownInsertion : public EditorTest {
protected:
    bool Insert(std::string_view markdown)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(markdown.data(), static_cast<std::int64_t>(markdown.size()));
        stream.SetPosition(0);
        return Editor->InsertMarkdownFromStreamEd(stream);
    }
    TQXUnicodeString Texts()
    {
        TQXUnicodeString out;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            out += (Data().GetItem(i)->GetSameAsPrev() || i == 0 ? u"" : u"|") + Data().GetItem(i)->ItemText;
        return out;
    }
};

TEST_F(MarkdownInsertion, IsOneUndoStep)
{
    Load({u"ab"});
    Data().SetSelectionBounds(0, 2, 0, 2);
    ASSERT_TRUE(Insert("*x*\n\n# y"));
    Editor->Format();
    EXPECT_EQ(Texts(), u"ax|yb"); // the rest of the line follows the last inserted paragraph
    Editor->Undo();
    Editor->Format();
    EXPECT_EQ(Texts(), u"ab");
}

} // namespace
} // namespace folian::testing
