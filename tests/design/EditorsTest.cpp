// The editors of the rich-text family and of report languages, driven as a designer drives them.

#include "support/DesignHost.h"

#include "design/folian/fmxFolianDesign.h"
#include "design/folian/fmxQXDsgn.h"
#include "design/folian/fmxQXDsgnPropEditors.h"
#include "design/tabulon/fmxQXReportReg.h"
#include "document/fmxQXDocParams.h"
#include "framework/controls/fwStdCtrls.h"
#include "graphics/fmxQXBack.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "printing/fmxQXPP.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportLocalize.h"
#include "report/generator/fmxQXReportStartup.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace folian {
namespace {

using testing::TTestDesigner;

// Drives property and component editors through a test designer and checks both what they show and
// what they change. The fixture registers the two design packages and adds one style sheet; a test
// then asks the designer for the editor of an object's property, or runs a component's verb.
// Results are read from the edited object and from the designer's records: its count of
// modifications and the collection editors it was asked to open. The unit name hooks and the
// configuration folder are state outside the designer, so the destructor resets them. A derived
// fixture adds a headless host that answers the dialogs.
class Editors : public ::testing::Test {
protected:
    Editors()
    {
        // The plug-in installs the designer's settings file of this configuration folder, not the user's.
        ::setenv("XDG_CONFIG_HOME", ConfigFolder.c_str(), 1);
        tabulon::QXReportStartup();
        FolianDesignRegister(Designer);
        tabulon::TabulonDesignRegister(Designer);
        Sheet = Designer.Add<TQXStyle>(u"QXStyle1");
    }
    ~Editors() override
    {
        // Single tests set these global hooks and do not reset them, so they are cleared here,
        // which also covers a test that stops at a failed assertion.
        QXGetUnitNameFunc = nullptr;
        QXGetQXUnitNameFunc = nullptr;
        // The packages are unloaded in the reverse of the order in which they were registered.
        tabulon::TabulonDesignUnload(Designer);
        FolianDesignUnload(Designer);
        std::filesystem::remove_all(ConfigFolder);
    }

    // The check for null does not stop the test, and the null is still returned. Tests that expect
    // no editor therefore ask the designer directly.
    fw::Owned<fw::TPropertyEditor> Editor(fw::TPersistent& obj, std::string_view prop)
    {
        auto editor = Designer.Editor(obj, prop);
        EXPECT_NE(editor, nullptr) << prop;
        return editor;
    }
    std::string EditorClass(fw::TPersistent& obj, std::string_view prop)
    {
        return std::string(Editor(obj, prop)->ClassName());
    }
    TQXStyleTemplate& AddTemplate(fw::UnicodeView name, TQXStyleTemplate* parent = nullptr)
    {
        TQXStyleTemplate& t = *Sheet->StyleTemplates()->Add();
        t.SetName(name);
        if (parent)
            t.SetParentId(parent->GetId());
        // The result is dropped on purpose: the call is made for its effect on the template, whose
        // Id() the tests read afterwards.
        t.GetId();
        return t;
    }

    // Initialised before the constructor's body runs, which needs the path for the environment
    // variable. The process id keeps test programs that run at the same time apart.
    std::filesystem::path ConfigFolder
        = std::filesystem::temp_directory_path() / ("folian-design-config-" + std::to_string(::getpid()));
    TTestDesigner Designer;
    // Set in the constructor from what the designer returns; the fixture never deletes it.
    TQXStyle* Sheet = nullptr;
};

// --- The style sheet's verbs

TEST_F(Editors, StyleSheetVerbsConvertAndOpenCollections)
{
    Sheet->SetUnits(qxstuTwips);
    // 1440 twips are one inch, and so are 914400 EMU, the value expected after the conversion.
    Sheet->ParaStyles()->Items(0)->LeftIndent = 1440;
    auto editor = Designer.MakeComponentEditor(*Sheet, Designer);
    ASSERT_EQ(editor->ClassName(), "TQXStyleComponentEditor");
    std::vector<fw::UnicodeString> verbs = Designer.Verbs(*Sheet);
    ASSERT_EQ(verbs.size(), 14u);
    EXPECT_EQ(verbs[4], u"Convert Lengths to EMU");
    EXPECT_EQ(verbs[5], u"Convert Lengths to Pixels");
    EXPECT_EQ(verbs[0], u"Edit Text Styles");
    EXPECT_EQ(verbs[12], u"Load StyleTemplates...");
    EXPECT_EQ(verbs[13], u"-");
    // An index just past the last verb gives an empty caption, not an error.
    EXPECT_EQ(editor->GetVerb(14), u"");

    // Reads the last entry of the list, so it may be called only after at least one collection
    // editor has been opened.
    auto opened = [&] { return Designer.CollectionEditors.back().PropName; };
    editor->ExecuteVerb(4);
    EXPECT_EQ(Sheet->Units(), qxstuEMU);
    EXPECT_EQ(Sheet->ParaStyles()->Items(0)->LeftIndent, 914400);
    EXPECT_EQ(Designer.ModifiedCount, 1);
    EXPECT_TRUE(Designer.CollectionEditors.empty());
    // The captions at 4 and 5 depend on the current unit: with the sheet now in EMU, the place
    // that offered EMU offers pixels.
    EXPECT_EQ(editor->GetVerb(4), u"Convert Lengths to Pixels");

    // After every verb a double-click opens the text styles.
    const std::pair<int, std::string_view> verbCases[]
        = {{0, "TextStyles"}, {1, "ParaStyles"}, {2, "ListStyles"}, {10, "StyleTemplates"}, {5, ""}, {3, ""}};
    // The sheet enters the loop in EMU. Verbs paired with an empty name must open nothing; one of
    // them is the conversion that brings the sheet back to twips.
    for (auto [verb, collection] : verbCases) {
        // Counted anew for each verb, because the double-click at the end of each round adds an
        // entry of its own.
        std::size_t before = Designer.CollectionEditors.size();
        editor->ExecuteVerb(verb);
        if (collection.empty())
            EXPECT_EQ(Designer.CollectionEditors.size(), before) << verb;
        else
            EXPECT_EQ(opened(), collection) << verb;
        // Running a verb must leave this index at 0, or the double-click that follows would open
        // something other than the text styles.
        EXPECT_EQ(static_cast<TQXStyleComponentEditor&>(*editor).VerbIndex, 0) << verb;
        editor->Edit();
        EXPECT_EQ(opened(), "TextStyles") << "double-click after verb " << verb;
    }
    EXPECT_EQ(Sheet->Units(), qxstuTwips); // verb 5 from pixels
}

// --- The style sheet's files and the viewer's settings, through the host's dialogs

class EditorsWithDialogs : public Editors {
protected:
    EditorsWithDialogs()
    {
        std::filesystem::create_directories(Folder);
        // Each request is recorded before it is answered, so a test can inspect cancelled dialogs
        // too. An empty Answer stands for Cancel.
        Host.OnFileDialog = [this](fw::TFileDialogRequest& request) -> std::optional<std::filesystem::path> {
            Requests.push_back(request);
            if (Answer.empty())
                return std::nullopt;
            return Answer;
        };
        // Every message box is answered with Yes, so a verb that asks a question goes on without a
        // user.
        Host.OnMessageDialog
            = [](fw::UnicodeView, fw::TMsgDlgType, fw::TMsgDlgButtons, fw::TMsgDlgBtn) { return fw::mrYes; };
    }
    ~EditorsWithDialogs() override { std::filesystem::remove_all(Folder); }

    // Each call makes a fresh component editor that lives only for this verb, so nothing is
    // carried over from one verb to the next except through the sheet and the designer.
    void Verb(int index) { Designer.MakeComponentEditor(*Sheet, Designer)->ExecuteVerb(index); }

    fw::THeadlessHost Host;
    // The prefix differs from that of the configuration folder, so the two folders of one process
    // never meet.
    std::filesystem::path Folder
        = std::filesystem::temp_directory_path() / ("folian-design-" + std::to_string(::getpid()));
    std::filesystem::path Answer;
    std::vector<fw::TFileDialogRequest> Requests;
};

TEST_F(EditorsWithDialogs, StylesRoundTripThroughAnIniFile)
{
    Sheet->ParaStyles()->Items(0)->LeftIndent = 17;
    Answer = Folder / "styles"; // the dialog adds the extension
    // Verb 7 saves the styles and verb 8 loads them. Saving leaves the form unmodified, and
    // loading counts as one modification.
    Verb(7);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].Save);
    EXPECT_EQ(Requests[0].Filter, u"INI files (*.ini)|*.ini|All files (*.*)|*.*");
    EXPECT_EQ(Designer.ModifiedCount, 0);
    std::ifstream saved(Folder / "styles.ini");
    std::string first;
    std::getline(saved, first);
    EXPECT_EQ(first, "[Style]");

    // Overwritten with another value, so that the 17 found after loading can have come only from
    // the file.
    Sheet->ParaStyles()->Items(0)->LeftIndent = 3;
    Answer = Folder / "styles.ini";
    Verb(8);
    EXPECT_FALSE(Requests.back().Save);
    // The save and load dialogs spell their filters with different capitals, and both spellings
    // are checked exactly.
    EXPECT_EQ(Requests.back().Filter, u"INI Files (*.ini)|*.ini|All Files (*.*)|*.*");
    EXPECT_EQ(Sheet->ParaStyles()->Items(0)->LeftIndent, 17);
    EXPECT_EQ(Designer.ModifiedCount, 1);

    // Cancelled: nothing happens.
    Answer.clear();
    Verb(8);
    EXPECT_EQ(Designer.ModifiedCount, 1);
}

TEST_F(EditorsWithDialogs, StyleTemplatesRoundTripAndFailuresAreReported)
{
    AddTemplate(u"Quote");
    Answer = Folder / "mine";
    // Verb 11 saves the templates and verb 12 loads them; here too the extension is added to the
    // name the dialog returned.
    Verb(11);
    EXPECT_EQ(Requests.back().Filter, u"Folian Styles (*.qxst)|*.qxst|All Files (*.*)|*.*");
    ASSERT_TRUE(std::filesystem::exists(Folder / "mine.qxst"));

    Sheet->StyleTemplates()->Clear();
    Answer = Folder / "mine.qxst";
    Verb(12);
    ASSERT_EQ(Sheet->StyleTemplates()->Count(), 1);
    EXPECT_EQ(Sheet->StyleTemplates()->Items(0)->Name(), u"Quote");
    EXPECT_EQ(Designer.ModifiedCount, 1);

    // The file claims two billion items and holds none. Loading it has to raise, and the template
    // already in the sheet has to survive.
    std::ofstream(Folder / "broken.qxst") << "[Styles]\nSTItemCount=2000000000\n";
    Answer = Folder / "broken.qxst";
    EXPECT_THROW(Verb(12), fw::EFileError);
    EXPECT_EQ(Sheet->StyleTemplates()->Count(), 1);
    // A folder that bears the file's name makes the save fail. Neither failure may mark the form
    // as modified, so the count stays at the 1 from the load that worked.
    std::filesystem::create_directories(Folder / "taken.qxst");
    Answer = Folder / "taken.qxst";
    EXPECT_THROW(Verb(11), fw::EFileError);
    EXPECT_EQ(Designer.ModifiedCount, 1);
}

TEST_F(EditorsWithDialogs, SettingsOpenTheDialogAndOnlyOkChangesTheForm)
{
    auto* viewer = Designer.Add<TFolian>(u"Viewer1");
    EXPECT_EQ(Designer.Verbs(*viewer), std::vector<fw::UnicodeString>{u"Settings..."});
    bool pressOk = false;
    TCustomFolian* shown = nullptr;
    // Called while the dialog is open. When it returns without a click on OK, the dialog ends
    // without a modification; the reference cast raises if some other form is shown.
    Host.OnModal = [&](fw::TForm& form) {
        auto& dialog = dynamic_cast<TfrmQXDesign&>(form);
        shown = dialog.Folian();
        if (pressOk) {
            fw::THeadlessDriver user(Host, form);
            user.Click(dialog.btnOk->AbsoluteRect().Center());
        }
    };
    Designer.ExecuteVerb(*viewer, 0);
    // The dialog works on the viewer itself, not on a copy.
    EXPECT_EQ(shown, viewer);
    EXPECT_EQ(Designer.ModifiedCount, 0);
    pressOk = true;
    Designer.ExecuteVerb(*viewer, 0);
    EXPECT_EQ(Designer.ModifiedCount, 1);
    // The viewer has one verb, so index 1 is out of range and does nothing, even though an opened
    // dialog would now be confirmed.
    Designer.ExecuteVerb(*viewer, 1);
    EXPECT_EQ(Designer.ModifiedCount, 1);
}

// --- Code pages

TEST_F(Editors, CodePagesShowAndTakeTheirIdentifiers)
{
    auto editor = Editor(*Sheet, "DefCodePage");
    EXPECT_EQ(editor->ClassName(), "TQXCodePageProperty");
    std::vector<fw::UnicodeString> values = editor->GetValues();
    ASSERT_EQ(values.size(), 16u);
    editor->SetValue(values[3]);
    EXPECT_EQ(editor->GetValue(), values[3]);
    EXPECT_NE(Sheet->DefCodePage(), 0u);
    // A number may also be typed in; it is stored and shown as it stands, while text that is
    // neither a number nor a listed entry raises.
    editor->SetValue(u"12345");
    EXPECT_EQ(Sheet->DefCodePage(), 12345u);
    EXPECT_EQ(editor->GetValue(), u"12345");
    EXPECT_THROW(editor->SetValue(u"no page"), fw::EConvertError);
    EXPECT_TRUE(editor->GetAttributes().Has(fw::paMultiSelect));
}

// --- Lengths

TEST_F(Editors, StyleLengthsShowTheUnitOfTheirSheetThroughOwners)
{
    Sheet->SetUnits(qxstuTwips);
    TParaInfo* para = Sheet->ParaStyles()->Items(0);
    para->LeftIndent = 360;
    TQXTabInfo* tab = para->Tabs()->Add();
    TQXListInfo* list = Sheet->ListStyles()->Add();
    TQXListLevel* level = list->Levels()->Add();
    TQXStyleTemplate& styleTemplate = AddTemplate(u"Heading");

    struct Case {
        fw::TPersistent* Object;
        std::string_view Prop;
        std::u16string_view Unit;
    };
    // The objects lie at different depths below the sheet, from the sheet itself to the border
    // offsets inside a paragraph's background. Each must find the sheet's twips through its
    // owners.
    const Case cases[] = {
        {para, "LeftIndent", u"tw"},
        {tab, "Position", u"tw"},
        {level, "LeftIndent", u"tw"},
        {para->Border(), "Width", u"tw"},
        {para->Background()->BorderOffsets(), "Left", u"tw"},
        {styleTemplate.ParaStyle(), "LeftIndent", u"tw"},
        {Sheet, "DefTabWidth", u"tw"},
    };
    for (const auto& c : cases) {
        auto editor = Editor(*c.Object, c.Prop);
        ASSERT_EQ(editor->ClassName(), "TQXStyleLengthProperty") << c.Prop;
        EXPECT_EQ(static_cast<TQXStyleLengthProperty&>(*editor).CommonUnitName(), c.Unit) << c.Prop;
    }

    // Drawn as value, blank, unit, 1 pixel in; without a unit the designer draws.
    auto indent = Editor(*para, "LeftIndent");
    // The rectangle starts at 10, 20, so text set in by one pixel begins at 11, 21.
    fw::TPropertyValueDrawing drawing = indent->ValueDrawing({10, 20, 110, 36});
    EXPECT_TRUE(drawing.Custom);
    EXPECT_EQ(drawing.Text, u"360 tw");
    EXPECT_EQ(drawing.Origin.X, 11);
    EXPECT_EQ(drawing.Origin.Y, 21);

    // A template without a sheet has no unit.
    auto loose = fw::Make<TQXStyleTemplateCollection>(nullptr);
    // The collection was made without an owner, so the search through the owners ends without a
    // sheet.
    auto* orphan = loose->Add();
    EXPECT_FALSE(Editor(*orphan->ParaStyle(), "LeftIndent")->ValueDrawing({}).Custom);

    // The hook answers first.
    QXGetUnitNameFunc = [](fw::TPersistent*, std::string_view prop) {
        // An empty answer means the hook has no opinion, and the editor falls back to the sheet's
        // unit, as LeftIndent shows below.
        return prop == "Position" ? fw::UnicodeString(u"mine") : fw::UnicodeString();
    };
    EXPECT_EQ(static_cast<TQXStyleLengthProperty&>(*Editor(*tab, "Position")).CommonUnitName(), u"mine");
    EXPECT_EQ(static_cast<TQXStyleLengthProperty&>(*Editor(*para, "LeftIndent")).CommonUnitName(), u"tw");
}

TEST_F(Editors, ViewersWithSheetsInDifferentUnitsShowNoUnit)
{
    auto* other = Designer.Add<TQXStyle>(u"QXStyle2");
    auto* a = Designer.Add<TFolian>(u"Viewer1");
    auto* b = Designer.Add<TFolian>(u"Viewer2");
    a->SetStyle(Sheet);
    b->SetStyle(other);
    fw::TPersistent* both[] = {a, b};
    fw::TPersistent* first[] = {a};
    // Finds the unit of one sub-property for a whole selection. The word returned when the
    // sub-property is not found keeps that case apart from an empty unit, which is a valid result.
    auto common = [&](std::span<fw::TPersistent* const> selection) {
        auto editor = Designer.Editor(selection, "BackgroundProperties");
        for (auto& part : editor->GetProperties())
            if (part->GetName() == u"HorizontalOffset")
                return static_cast<TQXStyleLengthProperty&>(*part).CommonUnitName();
        return fw::UnicodeString(u"missing");
    };
    EXPECT_EQ(common(first), u"px");
    EXPECT_EQ(common(both), u"px");
    // The selected viewers now disagree, pixels against EMU, so there is no common unit to show.
    other->SetUnits(qxstuEMU);
    EXPECT_EQ(common(both), u"");
}

TEST_F(Editors, PercentagesShowTheirOwnUnits)
{
    TParaInfo* para = Sheet->ParaStyles()->Items(0);
    auto* viewer = Designer.Add<TFolian>(u"Viewer1");
    viewer->SetStyle(Sheet);
    TQXBackgroundProperties* back = viewer->BackgroundProperties();
    // A negative width is a percentage in thousandths: -50000 / -1000 is 50 %. The offset carries
    // no such sign and needs its kind set instead, so 25000 / 1000 is 25 %. The vertical offset
    // keeps its kind and stays a length in pixels.
    back->SetImageWidth(-50000);
    back->SetHorizontalOffsetKind(qxdslkPercent);
    back->SetHorizontalOffset(25000);
    back->SetVerticalOffset(4);

    struct Case {
        fw::TPersistent* Object;
        std::string_view Prop;
        std::string_view Editor;
        std::u16string_view Drawn;
    };
    const Case cases[] = {
        {back, "ImageWidth", "TQXDualLengthProperty", u"-50000 / -1000 %"},
        {back, "HorizontalOffset", "TQXDualSignedLengthProperty", u"25000 / 1000 %"},
        {back, "VerticalOffset", "TQXDualSignedLengthProperty", u"4 px"},
        {para, "LineSpacing", "TQXLineSpacingValueProperty", u"100 %"},
    };
    for (const auto& c : cases) {
        auto editor = Editor(*c.Object, c.Prop);
        EXPECT_EQ(editor->ClassName(), c.Editor);
        EXPECT_EQ(editor->ValueDrawing({}).Text, c.Drawn) << c.Prop;
    }
    // With an exact line height the same property holds a length, so its unit changes from percent
    // to that of the sheet.
    para->LineSpacingType = qxlsLineHeightExact;
    para->LineSpacing = 12;
    EXPECT_EQ(Editor(*para, "LineSpacing")->ValueDrawing({}).Text, u"12 px");
}

TEST_F(Editors, UserLengthsShowTheSuffixOfTheirUnits)
{
    auto* print = Designer.Add<TQXPrint>(u"QXPrint1");
    print->SetUnits(qxuMillimeters);
    auto params = fw::Make<TQXDocParameters>(nullptr);
    params->Units = qxuInches;
    params->LeftMargin = 1.5;

    auto margin = Editor(print->Margins(), "Left");
    EXPECT_EQ(margin->ClassName(), "TQXLengthProperty");
    // This suffix brings its own leading blank. The editor adds none, which is why the inch value
    // below is drawn without a gap.
    EXPECT_EQ(static_cast<TQXLengthProperty&>(*margin).CommonUnitName(), u" mm");
    auto left = Editor(*params, "LeftMargin");
    fw::TPropertyValueDrawing drawing = left->ValueDrawing({0, 0, 50, 16});
    EXPECT_EQ(drawing.Text, u"1.5'");
    EXPECT_EQ(drawing.Origin.X, 1);

    // The editor made before the hook was set gives the new name, so the name is asked for on each
    // call and not stored.
    QXGetQXUnitNameFunc = [](fw::TPersistent*, std::string_view) { return fw::UnicodeString(u" ells"); };
    EXPECT_EQ(static_cast<TQXLengthProperty&>(*margin).CommonUnitName(), u" ells");
}

// --- Style templates

TEST_F(Editors, TemplateNamesAreAFixedListOf80)
{
    TQXStyleTemplate& t = AddTemplate(u"Mine");
    auto editor = Editor(t, "Name");
    std::vector<fw::UnicodeString> names = editor->GetValues();
    ASSERT_EQ(names.size(), 80u);
    // The headings follow each other without a gap: heading n stands at index n + 1.
    EXPECT_EQ(names[2], u"heading 1");
    EXPECT_EQ(names[10], u"heading 9");
    EXPECT_EQ(names[12], u"List Bullet 2");
    EXPECT_EQ(names.back(), u"line number");
    EXPECT_EQ(editor->GetAttributes(), fw::TPropertyAttributes{fw::paValueList});
    // The list only offers names; any other text is accepted as well.
    editor->SetValue(u"Anything at all");
    EXPECT_EQ(t.Name(), u"Anything at all");
}

TEST_F(Editors, TemplateIdsShowNamesAndTakeTheShownForm)
{
    TQXStyleTemplate& base = AddTemplate(u"Base");
    TQXStyleTemplate& child = AddTemplate(u"Child", &base);
    TQXStyleTemplate& grandchild = AddTemplate(u"Grandchild", &child);
    TQXStyleTemplate& other = AddTemplate(u"Other");

    auto parent = Editor(child, "ParentId");
    ASSERT_EQ(parent->ClassName(), "TQXStyleTemplateIdProperty");
    EXPECT_EQ(parent->GetValue(), u"Base (id=" + fw::IntToStr(base.Id()) + u")");
    // Neither the template nor its descendants can be chosen.
    EXPECT_EQ(parent->GetValues(),
        (std::vector<fw::UnicodeString>{u"(none)", u"Base (id=" + fw::IntToStr(base.Id()) + u")",
            u"Other (id=" + fw::IntToStr(other.Id()) + u")"}));

    auto next = Editor(grandchild, "NextId");
    // The number in the brackets decides and the words before it are ignored, so "whatever
    // (x=...)" still finds the base template. A bare number is stored even if no template has it,
    // and the fixed words and empty text store -1.
    struct Case {
        std::u16string Typed;
        int Stored;
    };
    const Case cases[] = {
        {u"Other (id=" + fw::IntToStr(other.Id()) + u")", other.Id()},
        {u"whatever (x=" + fw::IntToStr(base.Id()) + u")", base.Id()},
        {u"12", 12},
        {u"(none)", -1},
        {u"(unknown)", -1},
        {u"", -1},
    };
    for (const auto& c : cases) {
        next->SetValue(c.Typed);
        EXPECT_EQ(grandchild.NextId(), c.Stored) << fw::UnicodeToUtf8(c.Typed);
    }
    next->SetValue(u"12");
    EXPECT_EQ(next->GetValue(), u"(unknown)");
    next->SetValue(u"-5");
    EXPECT_EQ(next->GetValue(), u"(none)");
    // No number at all, brackets without digits, and a missing closing bracket are each refused.
    for (const char16_t* bad : {u"abc", u"x (id=)", u"Base (id=3"})
        EXPECT_THROW(next->SetValue(bad), fw::EConvertError) << fw::UnicodeToUtf8(bad);

    // A style finds the templates of its sheet; a template's own style has no sheet to ask.
    TParaInfo* para = Sheet->ParaStyles()->Items(0);
    auto styleId = Editor(*para, "StyleTemplateId");
    styleId->SetValue(u"Base (id=" + fw::IntToStr(base.Id()) + u")");
    EXPECT_EQ(para->StyleTemplateId, base.Id());
    // Four templates and "(none)": a paragraph style is not itself a template, so nothing is left
    // out of the list.
    EXPECT_EQ(styleId->GetValues().size(), 5u);
    EXPECT_THROW(Editor(*base.TextStyle(), "StyleTemplateId")->GetValues(), fw::EInvalidCast);

    fw::TPersistent* two[] = {&child, &other};
    // The choices leave out the edited template and its descendants, which differ from one
    // template to the next, so a selection of two gets no editor.
    EXPECT_EQ(Designer.Editor(two, "ParentId"), nullptr); // one template at a time
}

TEST_F(Editors, LargeSetsAreEditedMemberByMember)
{
    TQXStyleTemplate& a = AddTemplate(u"A");
    TQXStyleTemplate& b = AddTemplate(u"B");
    a.ValidParaProperties = {qxpiFirstIndent, qxpiSpaceBefore};
    b.ValidParaProperties = {};
    a.ValidTextProperties = {qxfiFontName};
    fw::TPersistent* both[] = {&a, &b};

    auto para = Designer.Editor(both, "ValidParaPropertiesEditor");
    ASSERT_NE(para, nullptr);
    EXPECT_EQ(para->ClassName(), "TQXValidParaPropertiesEditProperty");
    // For a selection the text shown is the set of the first object; the second one's set is
    // empty.
    EXPECT_EQ(para->GetValue(), u"[qxpiFirstIndent,qxpiSpaceBefore]");
    EXPECT_TRUE(para->GetAttributes().Has(fw::paReadOnly));
    std::vector<fw::Owned<fw::TPropertyEditor>> members = para->GetProperties();
    ASSERT_EQ(members.size(), 44u);
    EXPECT_EQ(members[0]->GetName(), u"qxpiFirstIndent");
    EXPECT_EQ(members[0]->GetValue(), u"True");
    // Only the first template has this member, so the selection disagrees about it although the
    // value shown is True.
    EXPECT_FALSE(members[0]->AllEqual());
    EXPECT_TRUE(members[1]->GetIsDefault());
    EXPECT_EQ(members[1]->GetValues(), (std::vector<fw::UnicodeString>{u"False", u"True"}));

    // Both get the first template's set with the member changed.
    members[1]->SetValue(u"tRUE");
    TQXParaInfoProperties expected{qxpiFirstIndent, qxpiLeftIndent, qxpiSpaceBefore};
    EXPECT_EQ(a.ValidParaProperties, expected);
    EXPECT_EQ(b.ValidParaProperties, expected);
    EXPECT_TRUE(members[0]->AllEqual());
    members[0]->SetValue(u"no");
    EXPECT_EQ(b.ValidParaProperties, (TQXParaInfoProperties{qxpiLeftIndent, qxpiSpaceBefore}));
    // Two changes were made to two templates at once, and each counts once for the designer, not
    // once per template.
    EXPECT_EQ(Designer.ModifiedCount, 2);

    auto text = Editor(a, "ValidTextPropertiesEditor");
    EXPECT_EQ(text->GetValue(), u"[qxfiFontName]");
    EXPECT_EQ(text->GetProperties().size(), 38u);
}

TEST_F(Editors, TheTemplateCollectionOpensItsEditor)
{
    auto editor = Editor(*Sheet, "StyleTemplates");
    EXPECT_EQ(editor->ClassName(), "TQXStyleTemplateCollectionProperty");
    // The collection can be expanded in place and also has an editor window, so both ways are
    // checked.
    EXPECT_TRUE(editor->GetAttributes().Has(fw::paSubProperties));
    EXPECT_FALSE(editor->GetProperties().empty());
    editor->Edit();
    ASSERT_EQ(Designer.CollectionEditors.size(), 1u);
    EXPECT_EQ(Designer.CollectionEditors[0].Collection, Sheet->StyleTemplates());
}

// --- Report languages

TEST_F(Editors, ReportLanguagesInRegistrationOrder)
{
    auto* generator = Designer.Add<tabulon::TQXReportGenerator>(u"Generator1");
    auto editor = Editor(*generator, "Language");
    EXPECT_EQ(editor->ClassName(), "TQXALanguageProperty");
    std::vector<fw::UnicodeString> languages = editor->GetValues();
    ASSERT_EQ(languages.size(), 34u);
    // The editor's list keeps the order of the language table, so its first entry has to be the
    // table's first English name.
    EXPECT_EQ(languages[0], tabulon::ZTA_Languages()[0].LanguageNameEnglish);
    editor->SetValue(languages[5]);
    EXPECT_EQ(generator->Language(), languages[5]);
}

} // namespace
} // namespace folian
