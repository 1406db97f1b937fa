/*
 * Writes a form with a style sheet, a viewer and sometimes an editor to a component stream, and
 * checks which settings go into it and come back. The fixture builds the form; a test changes
 * settings, then either searches the written bytes for property names or reads them into a second
 * form and compares. Components are found again by name, so the names set on the first form are
 * what ties the two together.
 */
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXDocProp.h"
#include "viewer/fmxQXSmartPopup.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

class PublishedTest : public ::testing::Test {
protected:
    // The classes are registered before a stream is read, since the reader has to make components
    // from what the stream names. A test that puts other classes on the form registers them
    // itself, as the editor test does.
    PublishedTest()
    {
        fw::RegisterClass<fw::TForm>();
        fw::RegisterClass<TFolian>();
        fw::RegisterClass<TQXStyle>();
        Form->SetName(u"Form1");
        // The sheet is on the form but not yet attached to the viewer, so a test that needs the
        // reference calls SetStyle itself.
        Sheet = fw::MakeComponent<TQXStyle>(*Form);
        Sheet->SetName(u"Sheet");
        Viewer = fw::MakeComponent<TFolian>(*Form);
        Viewer->SetName(u"Viewer");
        Viewer->SetParent(Form.get());
    }

    /// The form as a component stream, as bytes.
    std::string Written()
    {
        // The string is built from a pointer range, so zero bytes inside the binary stream do not
        // cut it short.
        fw::TMemoryStream stream;
        fw::TWriter(stream).WriteRootComponent(*Form);
        const auto* data = reinterpret_cast<const char*>(stream.Memory());
        return std::string(data, data + stream.Size());
    }

    /// A new form read from what this one writes; its viewer is `copy`.
    fw::Owned<fw::TForm> ReadBack(TFolian*& copy)
    {
        fw::TMemoryStream stream;
        fw::TWriter(stream).WriteRootComponent(*Form);
        // Writing leaves the position at the end of the data; without going back to the start the
        // reader would find nothing.
        stream.SetPosition(0);
        auto form = fw::Make<fw::TForm>();
        fw::TReader(stream).ReadRootComponent(*form);
        // The cast gives null when no component has this name or it is of another class, so
        // callers assert on `copy` first. `copy` belongs to the returned form and may be used only
        // while the caller keeps that form.
        copy = dynamic_cast<TFolian*>(form->FindComponent(u"Viewer"));
        return form;
    }

    // Members are built in the order they are declared and destroyed in reverse, so the host
    // stands before the form is made and outlives it.
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TQXStyle* Sheet = nullptr;
    TFolian* Viewer = nullptr;
};

TEST_F(PublishedTest, AViewerWithChangedSettingsComesBackWithTheSameValues)
{
    Viewer->SetStyle(Sheet);
    Viewer->SetColor(0xFF102030);
    Viewer->LeftMargin = 12;
    // Zero has to survive the trip as a value of its own, not be taken for "not set".
    Viewer->BottomMargin = 0;
    Viewer->MaxTextWidth = 400;
    Viewer->WordWrap = false;
    Viewer->VAlign = tlCenter;
    Viewer->CPEventKind = cpeWhenVisible;
    Viewer->SetQXCursor(fw::crIBeam);
    Viewer->SetBiDiMode(qxbdRightToLeft);
    // Takes one flag out and puts another in, so the copy must both lose and gain an option
    // against the defaults.
    Viewer->SetOptions(Viewer->Options() - TQXOptions{qxoScrollToEnd} + TQXOptions{qxoSingleClick});
    Viewer->SetQXFOptions({qxfoSaveBinary});
    Viewer->SetQXFTextStylesReadMode(qxf_sIgnore);
    Viewer->SetTabNavigation(qxtnCtrlTab);
    Viewer->SetDelimiters(u" .,");
    Viewer->SetZoomPercent(150);
    Viewer->SetUseStyleTemplates(true);
    Viewer->SetAnimationMode(qxaniOnFormat);
    Viewer->DocParameters()->Title = u"Minutes";
    Viewer->DocParameters()->FacingPages = true;
    Viewer->Document()->SetFieldFormat(qxdbRTF);
    Viewer->Document()->SetIsStored(false);

    TFolian* copy = nullptr;
    auto form = ReadBack(copy);
    ASSERT_NE(copy, nullptr);
    // Compared with the sheet of the new form, not with `Sheet`: a copy still pointing at the
    // first form's sheet would fail here.
    EXPECT_EQ(copy->Style(), form->FindComponent(u"Sheet")) << "the reference resolves on the new form";
    EXPECT_EQ(copy->Color(), 0xFF102030u);
    EXPECT_EQ(copy->LeftMargin, 12);
    EXPECT_EQ(copy->BottomMargin, 0);
    // Never set above, so the 5 shows that a neighbour of the changed margins keeps its default.
    EXPECT_EQ(copy->RightMargin, 5);
    EXPECT_EQ(copy->MaxTextWidth, 400);
    EXPECT_FALSE(copy->WordWrap);
    EXPECT_EQ(copy->VAlign, tlCenter);
    EXPECT_EQ(copy->CPEventKind, cpeWhenVisible);
    EXPECT_EQ(copy->QXCursor(), fw::crIBeam);
    EXPECT_EQ(copy->BiDiMode(), qxbdRightToLeft);
    EXPECT_EQ(copy->Options(), Viewer->Options());
    // SingleClick answers from the qxoSingleClick flag set through Options, not from a value
    // stored beside it.
    EXPECT_TRUE(copy->SingleClick());
    EXPECT_EQ(copy->QXFOptions(), TQXFOptions{qxfoSaveBinary});
    EXPECT_EQ(copy->QXFTextStylesReadMode(), qxf_sIgnore);
    // Only the text styles' mode was changed; the mode for paragraph styles must stay at its
    // default.
    EXPECT_EQ(copy->QXFParaStylesReadMode(), qxf_sInsertMerge);
    EXPECT_EQ(copy->TabNavigation(), qxtnCtrlTab);
    EXPECT_EQ(copy->Delimiters(), u" .,");
    EXPECT_FLOAT_EQ(copy->ZoomPercent(), 150);
    EXPECT_TRUE(copy->UseStyleTemplates());
    EXPECT_EQ(copy->AnimationMode(), qxaniOnFormat);
    ASSERT_TRUE(copy->DocParametersAssigned());
    EXPECT_EQ(copy->DocParameters()->Title, u"Minutes");
    EXPECT_TRUE(copy->DocParameters()->FacingPages);
    EXPECT_EQ(copy->Document()->FieldFormat(), qxdbRTF);
    EXPECT_FALSE(copy->Document()->IsStored());
}

TEST_F(PublishedTest, DefaultsAndViewsAreNotWritten)
{
    Viewer->DocParameters(); // made, but all its values are defaults
    // Differs from 100 by only 0.0005, which still counts as the default zoom; 101 further down is
    // far enough away to be written.
    Viewer->SetZoomPercent(100.0005f);
    const std::string stream = Written();
    for (const char* name :
        {"ZoomPercent", "Delimiters", "DocParameters", "LeftMargin", "WordWrap", "Options", "QXFOptions", "RTFOptions",
            "TabNavigation", "AllowSelection", "SingleClick", "BackgroundStyle", "IsStored", "Color", "Style"})
        EXPECT_EQ(stream.find(name), std::string::npos) << name;

    Viewer->SetZoomPercent(101);
    EXPECT_NE(Written().find("ZoomPercent"), std::string::npos);

    TFolian* copy = nullptr;
    auto form = ReadBack(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->ZoomPercent(), 101);
    EXPECT_EQ(copy->Delimiters(), QXDefaultDelimiters);
    // The fixture's sheet was never attached in this test, so there is no reference to resolve.
    EXPECT_EQ(copy->Style(), nullptr);
}

// An editor's defaults differ from a viewer's, so each kind has to leave out its own. The menu
// reference lies one level down, in the smart popup's properties, and must still resolve on the
// new form.
TEST_F(PublishedTest, AnEditorKeepsItsOwnDefaultsAndItsSmartPopupMenuReference)
{
    fw::RegisterClass<TFolianEdit>();
    fw::RegisterClass<fw::TPopupMenu>();
    auto* editor = fw::MakeComponent<TFolianEdit>(*Form);
    editor->SetName(u"Editor");
    editor->SetParent(Form.get());
    std::string stream = Written();
    // The search starts at the editor's name, so settings written ahead of it in the stream do not
    // count.
    const std::size_t editorAt = stream.find("Editor");
    ASSERT_NE(editorAt, std::string::npos);
    for (const char* name : {"TabNavigation", "Cursor", "LiveSpellingMode", "UndoLimit", "ReadOnly", "EditorOptions",
             "AcceptPasteFormats", "KeyboardType", "DefaultPictureVAlign", "SmartPopupProperties", "CPEventKind"})
        EXPECT_EQ(stream.find(name, editorAt), std::string::npos) << name;

    auto* menu = fw::MakeComponent<fw::TPopupMenu>(*Form);
    menu->SetName(u"Choices");
    // The menu is a component of the same form, named above so that the stream can refer to it.
    editor->SmartPopupProperties()->Menu = menu;
    editor->SmartPopupProperties()->ButtonType = qxsptShowDialog;
    editor->SetReadOnly(true);
    editor->SetUndoLimit(20);
    editor->SetEditorOptions({qxoWantTabs});
    editor->SetQXCursor(fw::crArrow);
    editor->SetDefaultPictureVAlign(qxvaMiddle);

    fw::TMemoryStream data;
    fw::TWriter(data).WriteRootComponent(*Form);
    data.SetPosition(0);
    // Read by hand because ReadBack looks for the viewer, while this test needs the editor.
    auto form = fw::Make<fw::TForm>();
    fw::TReader(data).ReadRootComponent(*form);
    auto* copy = dynamic_cast<TFolianEdit*>(form->FindComponent(u"Editor"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SmartPopupProperties()->Menu.Get(), form->FindComponent(u"Choices"));
    EXPECT_EQ(copy->SmartPopupProperties()->ButtonType, qxsptShowDialog);
    EXPECT_TRUE(copy->ReadOnly());
    EXPECT_EQ(copy->GetUndoLimit(), 20);
    EXPECT_EQ(copy->EditorOptions(), TQXEditorOptions{qxoWantTabs});
    EXPECT_EQ(copy->QXCursor(), fw::crArrow);
    EXPECT_EQ(copy->GetDefaultPictureVAlign(), qxvaMiddle);
    // Not set in this test and not in the stream, so the value comes from the editor's own
    // defaults.
    EXPECT_EQ(copy->TabNavigation(), qxtnNone);
}

} // namespace
} // namespace folian::testing
