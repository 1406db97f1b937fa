// The report settings of a template: found or made only when asked, changed as undoable steps in an
// editor, and stored with the document.

#include "GeneratorFixture.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStream.h"

namespace tabulon::testing {
namespace {

using ReportDocObjectInViewer = ViewerGeneratorTest;
using ReportDocObjectInEditor = EditorGeneratorTest;

// On a document without settings the getters answer with defaults and leave the document as it
// was. The setter is the first call that makes the object.
TEST_F(ReportDocObjectInViewer, GettersMakeNothing)
{
    EXPECT_EQ(QXReportGetRootDataQuery(View), u"");
    EXPECT_FALSE(QXReportGetPageBreaksBetweenCopies(View));
    EXPECT_FALSE(QXReportGetHighlightRules(View));
    EXPECT_EQ(QXReportGetScript(View, qxrsOnEnd), nullptr);
    EXPECT_EQ(GetQXReportDocObject(View, false), nullptr);
    // Checked after all the getters, so it also shows that none of them made the container for
    // document objects.
    EXPECT_EQ(View->DocObjectsIfMade(), nullptr);

    QXReportSetHighlightRules(View, true);
    TQXReportDocObject* object = GetQXReportDocObject(View, false);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->HighlightRules);
    // Must come before the next call: FindScript only looks, while QXReportGetScript adds an empty
    // list once the settings object exists.
    EXPECT_EQ(object->FindScript(qxrsOnEnd), nullptr);
    EXPECT_NE(QXReportGetScript(View, qxrsOnEnd), nullptr) << "an existing object makes the list";
}

TEST_F(ReportDocObjectInViewer, ScriptsAreCopiedSplitAndRemoved)
{
    QXReportSetScriptAsString(View, qxrsBeforeRecord, u"set %A = 1\nset %B = 2", false);
    folian::TQXStringList* script = QXReportGetScript(View, qxrsBeforeRecord);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Count(), 2);
    // Source and target are the same list here. Code that emptied or replaced the target before
    // copying would lose the script.
    QXReportSetScript(View, qxrsBeforeRecord, script, false);
    EXPECT_EQ(QXReportGetScript(View, qxrsBeforeRecord), script) << "its own list changes nothing";
    // Setting an empty text removes the entry instead of storing an empty list. FindScript has to
    // check this first, because the getter after it makes a new list.
    QXReportSetScriptAsString(View, qxrsBeforeRecord, u"", false);
    EXPECT_EQ(GetQXReportDocObject(View, false)->FindScript(qxrsBeforeRecord), nullptr);
    EXPECT_EQ(QXReportGetScript(View, qxrsBeforeRecord)->Count(), 0) << "a new empty list";
}

TEST_F(ReportDocObjectInViewer, SettingsTravelWithTheDocument)
{
    // Saving and loading of document objects are separate options. The second control gets the
    // same set below, so it can read back what this one writes.
    View->SetQXFOptions(
        View->QXFOptions() + folian::TQXFOptions{folian::qxfoSaveDocObjects, folian::qxfoLoadDocObjects});
    Lines({u"x"});
    SetRootQuery(u"orders");
    QXReportSetPageBreaksBetweenCopies(View, true, false);
    SetScript(qxrsOnEnd, u"set %Done = 1");
    fw::TMemoryStream stream;
    ASSERT_TRUE(View->SaveQXFToStream(stream, false));

    auto* other = Form->AddChild(fw::Make<folian::TFolian>());
    other->SetStyle(Style.get());
    other->SetQXFOptions(View->QXFOptions());
    // Writing left the position behind the data, so the stream is rewound before loading.
    stream.SetPosition(0);
    ASSERT_TRUE(other->LoadQXFFromStream(stream));
    EXPECT_EQ(QXReportGetRootDataQuery(other), u"orders");
    EXPECT_TRUE(QXReportGetPageBreaksBetweenCopies(other));
    EXPECT_FALSE(QXReportGetHighlightRules(other));
    folian::TQXStringList* script = QXReportGetScript(other, qxrsOnEnd);
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->Count(), 1);
    EXPECT_EQ(script->Get(0), u"set %Done = 1");
    EXPECT_EQ(QXReportGetScript(other, qxrsOnStart)->Count(), 0);

    // Assign must copy the script lists and not share them: the pointers differ while the text is
    // the same. With a shared list, a change to one object would show in the other.
    auto copy = fw::Make<TQXReportDocObject>(nullptr);
    copy->Assign(GetQXReportDocObject(other, false));
    EXPECT_EQ(copy->DataQuery, u"orders");
    EXPECT_NE(copy->FindScript(qxrsOnEnd), script);
    EXPECT_EQ(copy->FindScript(qxrsOnEnd)->Get(0), u"set %Done = 1");
}

// Each of the four edits is an undo step of its own, even the two that set the same property, so
// undoing the second query brings back "first" and not the empty text.
TEST_F(ReportDocObjectInEditor, EditsAreUndoneAndRedone)
{
    Lines({u"x"});
    View->Format();
    QXReportSetRootDataQuery(View, u"first", true);
    QXReportSetRootDataQuery(View, u"second", true);
    QXReportSetPageBreaksBetweenCopies(View, true, true);
    QXReportSetScriptAsString(View, qxrsOnStart, u"set %A = 1", true);
    EXPECT_TRUE(View->Modified());

    View->Undo();
    // Reading the script between undo and redo may make an empty list. The redo steps that follow
    // must still bring the script line back.
    EXPECT_EQ(QXReportGetScript(View, qxrsOnStart)->Count(), 0);
    View->Undo();
    EXPECT_FALSE(QXReportGetPageBreaksBetweenCopies(View));
    View->Undo();
    EXPECT_EQ(QXReportGetRootDataQuery(View), u"first");
    View->Redo();
    EXPECT_EQ(QXReportGetRootDataQuery(View), u"second");
    // Two steps together: the first redo restores the page break setting, the second the script
    // checked below.
    View->Redo();
    View->Redo();
    ASSERT_EQ(QXReportGetScript(View, qxrsOnStart)->Count(), 1);
    EXPECT_EQ(QXReportGetScript(View, qxrsOnStart)->Get(0), u"set %A = 1");
}

// The last argument decides whether the call counts as an edit. Passed as true it respects the
// read-only state, passed as false it writes the value directly.
TEST_F(ReportDocObjectInEditor, AReadOnlyEditorRefusesEdits)
{
    Lines({u"x"});
    View->Format();
    View->SetReadOnly(true);
    QXReportSetRootDataQuery(View, u"orders", true);
    EXPECT_EQ(QXReportGetRootDataQuery(View), u"");
    QXReportSetRootDataQuery(View, u"orders", false);
    EXPECT_EQ(QXReportGetRootDataQuery(View), u"orders") << "not an edit: set without asking";
}

} // namespace
} // namespace tabulon::testing
