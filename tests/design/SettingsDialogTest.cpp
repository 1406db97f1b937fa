// The viewer settings dialog, run modally in the headless host and clicked through as a user would.

#include "design/folian/fmxQXDesignStore.h"
#include "design/folian/fmxQXDsgn.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/controls/fwExtCtrls.h"
#include "framework/controls/fwListView.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPageControl.h"
#include "framework/core/fwException.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace folian::testing {
namespace {

/// A store that keeps what is written, and can be told to fail.
class TRecordingRegistry : public IQXDesignRegistry {
public:
    // Refuses reading, so a viewer in these tests finds no stored defaults and its settings come
    // from the test itself.
    bool OpenKeyReadOnly(std::u16string_view) override { return false; }
    bool OpenKey(std::u16string_view key) override
    {
        // The key is noted before the answer, so Opened also shows an attempt that CanOpen then
        // refuses. An empty Opened means that nobody asked.
        Opened = key;
        return CanOpen;
    }
    void CloseKey() override { ++Closes; }
    std::optional<int> ReadInteger(std::u16string_view) override { return std::nullopt; }
    std::optional<bool> ReadBool(std::u16string_view) override { return std::nullopt; }
    void WriteInteger(std::u16string_view name, int value) override
    {
        // Comes before the value is stored: a name whose write fails never appears in Written.
        Fail(name);
        Written[std::u16string(name)] = value;
    }
    void WriteBool(std::u16string_view name, bool value) override
    {
        Fail(name);
        // Booleans are kept as 1 and 0 so that one map can hold both kinds of value.
        Written[std::u16string(name)] = value ? 1 : 0;
    }

    bool CanOpen = true;
    std::u16string FailAt;
    std::u16string Opened;
    int Closes = 0;
    std::map<std::u16string, int> Written;

private:
    void Fail(std::u16string_view name) const
    {
        if (name == FailAt)
            throw fw::EWriteError("Disk full");
    }
};

// Drives the real dialog against a viewer in design mode. A test sets the starting mode, passes
// Run a function that plays the user, and then looks at the viewer, the recorded writes and the
// messages.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest()
    {
        Viewer->SetDesigning(true);
        QXSetDesignRegistry(&Registry);
        // Answers each message box with OK at once and keeps its text, so a reported error becomes
        // an entry in Messages instead of a box that waits.
        Host.OnMessageDialog = [this](fw::UnicodeView message, fw::TMsgDlgType, fw::TMsgDlgButtons, fw::TMsgDlgBtn) {
            Messages.emplace_back(message);
            return fw::mrOk;
        };
    }
    // The registry pointer is global. The destructor body runs before the members are destroyed,
    // so the pointer is cleared while Registry still exists.
    ~SettingsDialogTest() override { QXSetDesignRegistry(nullptr); }

    /// Puts the viewer in a mode: 0 fixed styles, 1 styles added on demand, 2 with templates.
    void SetMode(int mode)
    {
        // The mode numbers are the same as the indexes of the dialog's radio buttons. Modes 1 and
        // 2 differ only in UseStyleTemplates.
        const bool fixed = mode == 0;
        Viewer->SetQXFTextStylesReadMode(fixed ? qxf_sInsertMap : qxf_sInsertMerge);
        Viewer->SetQXFParaStylesReadMode(fixed ? qxf_sInsertMap : qxf_sInsertMerge);
        // Works on a copy and writes the whole set back, so options other than the two style ones
        // keep their state.
        TQXFOptions options = Viewer->QXFOptions();
        if (fixed)
            options -= TQXFOptions{qxfoSaveTextStyles, qxfoSaveParaStyles};
        else
            options += TQXFOptions{qxfoSaveTextStyles, qxfoSaveParaStyles};
        Viewer->SetQXFOptions(options);
        Viewer->GetRTFReadProperties()->SetTextStyleMode(fixed ? qxrsUseClosest : qxrsAddIfNeeded);
        Viewer->GetRTFReadProperties()->SetParaStyleMode(fixed ? qxrsUseClosest : qxrsAddIfNeeded);
        Viewer->SetUseStyleTemplates(mode == 2);
    }

    /// Runs the dialog for the viewer with `user` inside its loop; answers whether it closed with OK.
    bool Run(const std::function<void(TfrmQXDesign&, fw::THeadlessDriver&)>& user)
    {
        // Called by the host in place of a waiting modal loop. If `user` returns without closing
        // the form, the host closes it and Run answers false.
        Host.OnModal = [&](fw::TForm& form) {
            // The cast to a reference throws when some other form is shown, so a wrong dialog
            // cannot pass unnoticed.
            auto& dialog = dynamic_cast<TfrmQXDesign&>(form);
            fw::THeadlessDriver driver(Host, form);
            user(dialog, driver);
        };
        return QXEditViewerSettings(*Viewer);
    }

    // The driver clicks at absolute positions, so a control's own rectangle would not do.
    static fw::TPointF Centre(const fw::TControl& control) { return control.AbsoluteRect().Center(); }
    // Controls on the second page must be brought to the front before they can be clicked; setting
    // a box with SetIsChecked needs no visible page. A failed ASSERT here leaves this helper only,
    // not the calling test.
    static void ShowQXFPage(TfrmQXDesign& dialog, fw::THeadlessDriver& user)
    {
        user.Click(dialog.pc->LocalToAbsolute(dialog.pc->TabRect(1).Center()));
        ASSERT_EQ(dialog.pc->ActivePage(), dialog.TabSheet2);
    }

    // Members are built in this order and destroyed in reverse, so the viewer is gone before the
    // registry and the host that it was used with.
    fw::THeadlessHost Host;
    TRecordingRegistry Registry;
    fw::Owned<TFolian> Viewer = fw::Make<TFolian>();
    std::vector<fw::UnicodeString> Messages;
};

TEST_F(SettingsDialogTest, OpensWithTheCaptionsAndTheComponentsValues)
{
    SetMode(1);
    // One option is added and another taken away so that the boxes must show the viewer's values
    // and not one common state. The names-only option has no box: it appears as index 1 of the
    // combo box.
    Viewer->SetQXFOptions(Viewer->QXFOptions() + TQXFOptions{qxfoSaveBack, qxfoSaveStyleTemplatesOnlyNames});
    Viewer->SetQXFOptions(Viewer->QXFOptions() - TQXFOptions{qxfoLoadDocObjects});
    const bool ok = Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver&) {
        EXPECT_EQ(dialog.Caption(), u"Folian Settings");
        EXPECT_EQ(dialog.ClientWidth(), 466);
        EXPECT_EQ(dialog.ClientHeight(), 483);
        EXPECT_EQ(dialog.BorderStyle(), fw::bsSingle);
        EXPECT_EQ(dialog.pc->ActivePage(), dialog.tsStyles);
        EXPECT_EQ(dialog.tsStyles->Caption(), u"Styles");
        EXPECT_EQ(dialog.TabSheet2->Caption(), u" QXF ");
        EXPECT_EQ(dialog.Label6->Text(), u"DocProperties  and DocParameters:");
        EXPECT_EQ(dialog.cbStylesDefault->Text(), u"&Default");
        EXPECT_EQ(dialog.rg->Items()[2], u"Allow adding styles dynamically + style templates");
        EXPECT_EQ(
            dialog.cmbSTSaveMode->Items(), (std::vector<fw::UnicodeString>{u"save completely", u"save only names"}));
        EXPECT_TRUE(dialog.btnOk->Default());
        EXPECT_TRUE(dialog.btnCancel->Cancel);
        EXPECT_EQ(dialog.cbQXFIgnoreUnknownCtrlProps->Name(), u"cbQXFIgnoreUnknownCtrlProps");

        EXPECT_EQ(dialog.rg->ItemIndex(), 1);
        EXPECT_TRUE(dialog.rg->Buttons(1)->IsFocused());
        // Enabled because a mode was recognised; with no mode chosen the box is disabled, as the
        // next test shows.
        EXPECT_TRUE(dialog.cbStylesDefault->Enabled());
        EXPECT_TRUE(dialog.cbQXFSaveBackground->IsChecked());
        EXPECT_FALSE(dialog.cbQXFLoadDocObjects->IsChecked());
        EXPECT_EQ(dialog.cmbSTSaveMode->ItemIndex(), 1);

        const fw::TListView& list = *dialog.lv;
        ASSERT_EQ(list.Columns().size(), 3u);
        EXPECT_EQ(list.Columns()[1].Caption, u"Old Value");
        EXPECT_EQ(list.Columns()[0].Width, 180);
        // Property, old value, new value. The chosen mode is the one the viewer is already in, so
        // the last two columns agree.
        const std::vector<std::array<fw::UnicodeString, 3>> rows{
            {u"QXFTextStylesReadMode", u"qxf_sInsertMerge", u"qxf_sInsertMerge"},
            {u"QXFParaStylesReadMode", u"qxf_sInsertMerge", u"qxf_sInsertMerge"},
            {u"QXFOptions", u"+[qxfoSaveTextStyles]", u"+[qxfoSaveTextStyles]"},
            {u"QXFOptions", u"+[qxfoSaveParaStyles]", u"+[qxfoSaveParaStyles]"},
            {u"RTFReadProperties.TextStyleMode", u"qxrsAddIfNeeded", u"qxrsAddIfNeeded"},
            {u"RTFReadProperties.ParaStyleMode", u"qxrsAddIfNeeded", u"qxrsAddIfNeeded"},
            {u"UseStyleTemplates", u"False", u"False"},
        };
        // The row count is checked first, since the loop reads each of the seven rows by index.
        ASSERT_EQ(list.Items().size(), rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(list.Cell(static_cast<int>(row), column), rows[row][static_cast<std::size_t>(column)])
                    << row << "," << column;
        EXPECT_TRUE(list.GridLines && list.RowSelect && !list.ColumnClick);
    });
    EXPECT_FALSE(ok) << "closed by the host";
}

TEST_F(SettingsDialogTest, WithoutAModeOkKeepsTheStyleSettingsAndAppliesEveryOption)
{
    SetMode(2);
    // One value that belongs to none of the three modes is enough: the other settings still fit
    // mode 2, yet no radio button may be chosen.
    Viewer->GetRTFReadProperties()->SetTextStyleMode(qxrsUseSpecified);
    // Layout is switched on so that the click below takes it off. The style names option has no
    // box, which shows whether OK keeps what the dialog cannot display.
    Viewer->SetQXFOptions(Viewer->QXFOptions() + TQXFOptions{qxfoSaveLayout, qxfoUseStyleNames});
    const bool ok = Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        EXPECT_EQ(dialog.rg->ItemIndex(), -1);
        EXPECT_FALSE(dialog.cbStylesDefault->Enabled());
        // Row 4 is RTFReadProperties.TextStyleMode; column 1 holds the old value and column 2 the
        // new one.
        EXPECT_EQ(dialog.lv->Cell(4, 1), u"qxrsUseSpecified");
        EXPECT_EQ(dialog.lv->Cell(4, 2), u"") << "no mode, no new values";
        ShowQXFPage(dialog, user);
        user.Click(Centre(*dialog.cbQXFSaveLayout));
        user.Click(Centre(*dialog.cbQXFIgnoreUnknownCtrlProps));
        user.Click(Centre(*dialog.btnOk));
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Viewer->UseStyleTemplates()) << "kept, like the other style settings";
    EXPECT_EQ(Viewer->GetRTFReadProperties()->TextStyleMode(), qxrsUseSpecified);
    // Left over from SetMode(2): without a chosen mode, OK must not touch the style properties.
    EXPECT_EQ(Viewer->QXFTextStylesReadMode(), qxf_sInsertMerge);
    EXPECT_TRUE(Viewer->QXFOptions().Has(qxfoSaveTextStyles));
    EXPECT_FALSE(Viewer->QXFOptions().Has(qxfoSaveLayout));
    EXPECT_TRUE(Viewer->QXFOptions().Has(qxfoIgnoreUnknownCtrlProperties));
    EXPECT_TRUE(Viewer->QXFOptions().Has(qxfoUseStyleNames)) << "an option without a box stays";
    EXPECT_TRUE(Registry.Opened.empty()) << "no default asked for";
}

TEST_F(SettingsDialogTest, EachModeSetsItsGroupOfProperties)
{
    // The first two members are the input, the mode to start in and the button to click; the
    // others are what the viewer must have afterwards.
    struct Case {
        int From;
        int Chosen;
        TQXFReaderStyleMode ReadMode;
        bool SaveStyles;
        TQXReaderStyleMode RTFMode;
        bool Templates;
    };
    // Going from 0 to 2 and from 2 to 0 changes all seven listed settings, while 2 to 1 changes
    // only the use of templates.
    for (const Case& c : {Case{0, 2, qxf_sInsertMerge, true, qxrsAddIfNeeded, true},
             Case{2, 0, qxf_sInsertMap, false, qxrsUseClosest, false},
             Case{2, 1, qxf_sInsertMerge, true, qxrsAddIfNeeded, false}}) {
        SetMode(c.From);
        const bool ok = Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
            user.Click(Centre(*dialog.rg->Buttons(c.Chosen)));
            // The new values follow the click at once, before OK. Row 6 is UseStyleTemplates and
            // row 0 is QXFTextStylesReadMode.
            EXPECT_EQ(dialog.lv->Cell(6, 2), c.Templates ? u"True" : u"False");
            EXPECT_EQ(dialog.lv->Cell(0, 2), c.ReadMode == qxf_sInsertMap ? u"qxf_sInsertMap" : u"qxf_sInsertMerge");
            // Return reaches OK because that is the form's default button.
            user.Press(fw::vk::Return);
        });
        ASSERT_TRUE(ok) << c.Chosen;
        EXPECT_EQ(Viewer->QXFTextStylesReadMode(), c.ReadMode) << c.Chosen;
        EXPECT_EQ(Viewer->QXFParaStylesReadMode(), c.ReadMode);
        EXPECT_EQ(Viewer->QXFOptions().Has(qxfoSaveTextStyles), c.SaveStyles);
        EXPECT_EQ(Viewer->QXFOptions().Has(qxfoSaveParaStyles), c.SaveStyles);
        EXPECT_EQ(Viewer->GetRTFReadProperties()->TextStyleMode(), c.RTFMode);
        EXPECT_EQ(Viewer->GetRTFReadProperties()->ParaStyleMode(), c.RTFMode);
        EXPECT_EQ(Viewer->UseStyleTemplates(), c.Templates);
    }
}

TEST_F(SettingsDialogTest, DefaultBoxesWriteTheirValuesOnly)
{
    SetMode(0);
    // The combo box opens its list as a popup menu, which the host passes to this handler. Picking
    // entry 1 stands for the user choosing "save only names".
    Host.OnPopupMenu = [](fw::TPopupMenu& menu, fw::TPointF) { return menu.Items(1); };
    ASSERT_TRUE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        ShowQXFPage(dialog, user);
        user.Click(Centre(*dialog.cmbSTSaveMode));
        EXPECT_EQ(dialog.cmbSTSaveMode->Text(), u"save only names");
        // Set directly instead of clicked, so the box ends up checked whatever its state was.
        dialog.cbQXFBinary->SetIsChecked(true);
        user.Click(Centre(*dialog.cbQXFDefault));
        user.Click(Centre(*dialog.btnOk));
    }));
    EXPECT_TRUE(Viewer->QXFOptions().Has(qxfoSaveStyleTemplatesOnlyNames));
    EXPECT_EQ(Registry.Opened, QXDesignRegistryKey);
    // One opening and one closing for the whole group of values.
    EXPECT_EQ(Registry.Closes, 1);
    // Ticking the default box on the QXF page writes the 17 QXF values; the style mode has its own
    // box, which was not ticked.
    ASSERT_EQ(Registry.Written.size(), 17u) << "not \"Styles\"";
    EXPECT_EQ(Registry.Written.count(u"Styles"), 0u);
    EXPECT_EQ(Registry.Written[u"qxf15"], 1);
    EXPECT_EQ(Registry.Written[u"qxf03"], 1);
    // Compared with the viewer because this test leaves the background option as it found it.
    EXPECT_EQ(Registry.Written[u"qxf01"], Viewer->QXFOptions().Has(qxfoSaveBack) ? 1 : 0);

    // Emptied so that the next comparison sees the second run's writes alone.
    Registry.Written.clear();
    ASSERT_TRUE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        user.Click(Centre(*dialog.rg->Buttons(1)));
        user.Click(Centre(*dialog.cbStylesDefault));
        user.Click(Centre(*dialog.btnOk));
    }));
    // The value is the index of the chosen mode, here button 1. Comparing the whole map also
    // proves that no QXF value was written.
    EXPECT_EQ(Registry.Written, (std::map<std::u16string, int>{{u"Styles", 1}}));

    // A store that cannot be opened skips writing without a word.
    Registry.CanOpen = false;
    Registry.Written.clear();
    // The dialog still closes with OK: storing defaults is an extra, and a store that is not
    // available does not hold up the settings.
    ASSERT_TRUE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        user.Click(Centre(*dialog.cbStylesDefault));
        user.Click(Centre(*dialog.btnOk));
    }));
    EXPECT_TRUE(Registry.Written.empty());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsDialogTest, FailedWriteIsReportedAndTheComponentKeepsItsNewSettings)
{
    SetMode(0);
    // Chosen in the middle of the sequence, so that some writes succeed before the failure.
    Registry.FailAt = u"qxf05";
    ASSERT_TRUE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        user.Click(Centre(*dialog.rg->Buttons(2)));
        user.Click(Centre(*dialog.cbStylesDefault));
        // The box is on the page that is not shown, so it is set directly.
        dialog.cbQXFDefault->SetIsChecked(true);
        user.Click(Centre(*dialog.btnOk));
    }));
    // Must hold before the first message is read.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], u"Disk full");
    EXPECT_EQ(Registry.Closes, 1) << "closed also after the failure";
    // The viewer has received its settings although storing the defaults failed, and Run answered
    // true.
    EXPECT_TRUE(Viewer->UseStyleTemplates());
    // Styles is written first, then the QXF values in order. The write of qxf05 throws before
    // anything is stored, which leaves 1 + 4 = 5 entries.
    EXPECT_EQ(Registry.Written.size(), 5u) << "Styles and qxf01 to qxf04";
}

TEST_F(SettingsDialogTest, CancelChangesNeitherTheViewerNorTheFile)
{
    // The process number in the name keeps test runs that happen at the same time out of each
    // other's folder.
    const std::filesystem::path root
        = std::filesystem::temp_directory_path() / ("folian-dialog-" + std::to_string(::getpid()));
    // Neither the root nor the Folian folder exists yet, so a successful write has to create both.
    TQXDesignIniStore store(root / "Folian" / "designer.ini");
    // Takes the place of the recording store for this test; the fixture's destructor resets the
    // pointer.
    QXSetDesignRegistry(&store);
    SetMode(1);
    const TQXFOptions before = Viewer->QXFOptions();
    EXPECT_FALSE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        user.Click(Centre(*dialog.rg->Buttons(2)));
        user.Click(Centre(*dialog.cbStylesDefault));
        ShowQXFPage(dialog, user);
        user.Click(Centre(*dialog.cbQXFSaveBackground));
        user.Click(Centre(*dialog.cbQXFDefault));
        // Escape acts as a click on Cancel. By now both default boxes are ticked, so a dialog that
        // wrote anything before OK would be found out.
        user.Press(fw::vk::Escape);
    }));
    EXPECT_EQ(Viewer->QXFOptions(), before);
    EXPECT_FALSE(Viewer->UseStyleTemplates());
    EXPECT_FALSE(std::filesystem::exists(root)) << "no file made";

    // OK with the QXF default writes the file, and a newly named viewer takes the options from it.
    ASSERT_TRUE(Run([&](TfrmQXDesign& dialog, fw::THeadlessDriver& user) {
        ShowQXFPage(dialog, user);
        // Deliberately the opposite of the value the viewer was created with. A new viewer would
        // start with that first value, so finding the opposite in it proves that the file was
        // read.
        dialog.cbQXFSaveBackground->SetIsChecked(!before.Has(qxfoSaveBack));
        dialog.cbQXFDefault->SetIsChecked(true);
        user.Click(Centre(*dialog.btnOk));
    }));
    auto next = fw::Make<TFolian>();
    next->SetDesigning(true);
    // Naming is the step at which a viewer takes the stored defaults, so design mode has to be on
    // before it.
    next->SetName(u"Folian2");
    EXPECT_EQ(next->QXFOptions().Has(qxfoSaveBack), !before.Has(qxfoSaveBack));
    // Goes through the options that the design store handles, so that each one is shown to survive
    // the way through the file.
    for (TQXFOption option : QXDesignQXFOptions)
        EXPECT_EQ(next->QXFOptions().Has(option), Viewer->QXFOptions().Has(option)) << int(option);
    // The folder is made by the test and removed by it, after the last check that needs the file.
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace folian::testing
