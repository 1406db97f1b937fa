// Whether a selection may be deleted: protected text, read-only paragraphs, persistent checkpoints, wide
// empty-capable items, and the host.

#include "EditingFixture.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

struct DeleteCase {
    const char16_t* doc;
    bool allowed;
};

TEST_F(EditingTest, CanDeleteFollowsTheProtectionRules)
{
    const DeleteCase cases[] = {
        {u"a[bc]d", true},
        {u"a|bcd", true},
        {u"<1>a[b]c", false}, // modify-protected text, partly
        {u"<1>[abc]", true},
        {u"<3>[abc]", false}, // delete-protected text, whole
        {u"<3>a[b]c", true},
        {u"x[y·<3>abc·z]w", false}, // a delete-protected item between the ends
        {u"a[b\n{1}c]d", false}, // the end inside a read-only paragraph
        {u"a[b\n{1}cd]", false}, // ends at its end, but the caret's paragraph is read-only
        {u"{1}a[bc]", false},
        {u"{1}[abc]", false},
        {u"]a\n{1}bc[", true}, // a whole read-only paragraph, the caret outside it
        {u"<4>[abc]", true}, // a wide text item alone is emptied
        {u"{1}<4>[abc]", false}, // not inside a read-only paragraph
        {u"<1><4>[abc]", true},
        {u"a[b\n!c]d", false}, // would join the paragraph of a persistent checkpoint to the one before
        {u"a[b\nc]d·!e", false},
        {u"!a[b]c", true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        LoadEditText(*Editor, cases[i].doc);
        EXPECT_EQ(Data().CanDelete(false), cases[i].allowed) << "case " << i;
    }
}

TEST_F(EditingTest, FastDeletionTakesModifyProtectedEndsWhole)
{
    Editor->SetEditorOptions(Editor->EditorOptions() + qxoFastDeleteProtectedText);
    LoadEditText(*Editor, u"<1>a[b·c]d");
    EXPECT_TRUE(Data().CanDelete(false));
    int startNo = 0, startOffs = 2, endNo = 1, endOffs = 2;
    Data().AdjustSelectionBeforeDeletion(startNo, endNo, startOffs, endOffs);
    EXPECT_EQ(startOffs, 1);
    EXPECT_EQ(endOffs, 2); // the end item is not protected
}

TEST_F(EditingTest, TheHostMayRefuseADeletion)
{
    int asked = 0;
    Editor->OnDeleting = [&](fw::TObject* sender, bool& canDelete) {
        EXPECT_EQ(sender, Editor);
        ++asked;
        canDelete = false;
    };
    LoadEditText(*Editor, u"a[bc]d");
    EXPECT_FALSE(Data().CanDelete(false));
    LoadEditText(*Editor, u"<3>[abc]");
    EXPECT_FALSE(Data().CanDelete(false));
    EXPECT_EQ(asked, 1) << "what the rules refuse is not put to the host";
}

} // namespace
} // namespace folian::testing
