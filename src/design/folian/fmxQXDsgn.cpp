/*
 * Runs a modal settings dialog over one component: it reads the component's state into controls,
 * lets the user choose, and writes the choices back on OK. `QXEditViewerSettings` hands over the
 * component before showing the form; `CreateControls` builds the controls from fixed data, and the
 * first `FormActivate` fills them. Clicks on the radio group only refresh a preview column, so the
 * component stays as it was until `btnOkClick`. That handler applies the style mode first, then
 * the content options, then stores defaults. Tables indexed in parallel tie list rows and option
 * flags to their controls, so their orders must agree.
 */
#include "design/folian/fmxQXDsgn.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwExtCtrls.h"
#include "framework/controls/fwListView.h"
#include "framework/controls/fwPageControl.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXDesignRegistry.h"

#include <array>

namespace folian {

namespace {

/// The modes of the radio group, by their index.
constexpr int smPredefined = 0;
// `smDynamic` and `smTemplates` differ in one property alone, `UseStyleTemplates`; `CurrentMode`,
// `NewValues` and `ApplyMode` all follow that split. The numbers are also what `StoreDefaults`
// writes as "Styles", so renumbering would change the meaning of stored values.
constexpr int smDynamic = 1;
constexpr int smTemplates = 2;

/// The properties of the list view's rows, in their order.
constexpr std::array<std::u16string_view, 7> ModeRowNames{u"QXFTextStylesReadMode", u"QXFParaStylesReadMode",
    u"QXFOptions", u"QXFOptions", u"RTFReadProperties.TextStyleMode", u"RTFReadProperties.ParaStyleMode",
    u"UseStyleTemplates"};

/// The check box of each of `QXDesignQXFOptions`, in its order; null for the template save mode, which the
/// drop-down list stands for.
using TOptionBox = fw::TCheckBox* TfrmQXDesign::*;
// Entry i belongs to `QXDesignQXFOptions[i]`, and the same i picks the value name in the store. A
// box moved here without its option would load and save a different flag. The null entry is at
// index 14, so code that goes through the table must test for it before using the member pointer.
constexpr std::array<TOptionBox, 17> OptionBoxes{&TfrmQXDesign::cbQXFSaveBackground, &TfrmQXDesign::cbQXFSaveLayout,
    &TfrmQXDesign::cbQXFBinary, &TfrmQXDesign::cbQXFSavePictures, &TfrmQXDesign::cbQXFSaveControls,
    &TfrmQXDesign::cbQXFLoadBackground, &TfrmQXDesign::cbQXFLoadLayout, &TfrmQXDesign::cbQXFIgnoreUnknownPictures,
    &TfrmQXDesign::cbQXFIgnoreUnknownControls, &TfrmQXDesign::cbQXFInvStyles, &TfrmQXDesign::cbQXFInvImageIndices,
    &TfrmQXDesign::cbQXFSaveDocProperties, &TfrmQXDesign::cbQXFLoadDocProperties,
    &TfrmQXDesign::cbQXFIgnoreUnknownCtrlProps, nullptr, &TfrmQXDesign::cbQXFSaveDocObjects,
    &TfrmQXDesign::cbQXFLoadDocObjects};

/// The template save mode's entry that sets `qxfoSaveStyleTemplatesOnlyNames`.
constexpr int OnlyNamesEntry = 1;

template <class E> TQXUnicodeString NameOf(E value)
{
    return fw::Utf8ToUnicode(fw::EnumName(value));
}

// Shows one flag of an option set as it will change: `(true, u"qxfoSaveTextStyles")` gives
// "+[qxfoSaveTextStyles]", and false gives the same with a leading "-".
TQXUnicodeString OptionText(bool on, std::u16string_view option)
{
    return TQXUnicodeString(on ? u"+[" : u"-[") + TQXUnicodeString(option) + u"]";
}

TQXUnicodeString BoolText(bool value)
{
    return value ? u"True" : u"False";
}

/// The mode the component is in, or -1 when it matches none.
int CurrentMode(TCustomFolian& qx)
{
    // The test is made on the whole group of seven settings, so a component that was changed by
    // hand in just one of them is not reported as being in a mode.
    const TQXFOptions options = qx.QXFOptions();
    const TQXRTFReaderProperties& rtf = *qx.GetRTFReadProperties();
    if (qx.QXFTextStylesReadMode() == qxf_sInsertMap && qx.QXFParaStylesReadMode() == qxf_sInsertMap
        && !options.Has(qxfoSaveTextStyles) && !options.Has(qxfoSaveParaStyles) && rtf.TextStyleMode() == qxrsUseClosest
        && rtf.ParaStyleMode() == qxrsUseClosest && !qx.UseStyleTemplates())
        return smPredefined;
    // `UseStyleTemplates` is left out of this condition because both remaining modes share the
    // other six settings; it then decides between them.
    if (qx.QXFTextStylesReadMode() == qxf_sInsertMerge && qx.QXFParaStylesReadMode() == qxf_sInsertMerge
        && options.Has(qxfoSaveTextStyles) && options.Has(qxfoSaveParaStyles) && rtf.TextStyleMode() == qxrsAddIfNeeded
        && rtf.ParaStyleMode() == qxrsAddIfNeeded)
        return qx.UseStyleTemplates() ? smTemplates : smDynamic;
    // Reached for a mixture, such as `qxf_sInsertMap` for text styles with `qxf_sInsertMerge` for
    // paragraph styles. The dialog then opens with no mode selected.
    return -1;
}

/// The values of the rows as the component has them.
std::array<TQXUnicodeString, 7> OldValues(TCustomFolian& qx)
{
    const TQXFOptions options = qx.QXFOptions();
    const TQXRTFReaderProperties& rtf = *qx.GetRTFReadProperties();
    // The order is that of `ModeRowNames`. `QXFOptions` takes two rows because two of its flags
    // belong to a mode, and each is shown by itself.
    return {NameOf(qx.QXFTextStylesReadMode()), NameOf(qx.QXFParaStylesReadMode()),
        OptionText(options.Has(qxfoSaveTextStyles), u"qxfoSaveTextStyles"),
        OptionText(options.Has(qxfoSaveParaStyles), u"qxfoSaveParaStyles"), NameOf(rtf.TextStyleMode()),
        NameOf(rtf.ParaStyleMode()), BoolText(qx.UseStyleTemplates())};
}

/// The values of the rows that a mode sets.
std::array<TQXUnicodeString, 7> NewValues(int mode)
{
    // These texts have to agree with what `ApplyMode` sets, as nothing else links the preview to
    // the effect. Mode 1, for example, gives the merge mode twice, two "+[...]" texts, the
    // add-if-needed mode twice and "False"; mode 2 differs only in the last, "True".
    const bool fixed = mode == smPredefined;
    const TQXUnicodeString readMode = NameOf(fixed ? qxf_sInsertMap : qxf_sInsertMerge);
    const TQXUnicodeString rtfMode = NameOf(fixed ? qxrsUseClosest : qxrsAddIfNeeded);
    return {readMode, readMode, OptionText(!fixed, u"qxfoSaveTextStyles"), OptionText(!fixed, u"qxfoSaveParaStyles"),
        rtfMode, rtfMode, BoolText(mode == smTemplates)};
}

/// Places a named control with a caption in its parent.
template <class T>
T* AddCaptioned(fw::TControl& parent, fw::UnicodeView name, fw::UnicodeView caption, fw::TRectF bounds)
{
    // The parent takes the new control, and the caller gets a plain pointer to keep in the form's
    // field. Bounds are given as left, top, right and bottom, so {8, 116, 440, 136} makes a
    // control 432 wide and 20 high.
    auto* control = parent.AddChild(fw::Make<T>());
    control->SetName(name);
    control->SetText(caption);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return control;
}

// The step is one more than the height, which leaves a gap of 1 between rows: tops at 22, 43, 64
// and so on.
constexpr float RowStep = 21;
constexpr float RowHeight = 20;

} // namespace

TfrmQXDesign::TfrmQXDesign(fw::TComponent* owner) : fw::TForm(owner) { }

// Has to be called before the form is first activated, because the controls are filled from the
// component only once.
void TfrmQXDesign::SetFolian(TCustomFolian* component)
{
    FFolian = component;
}

void TfrmQXDesign::CreateControls()
{
    // Nothing here reads the component; captions, names and positions are fixed, and the
    // component's values arrive in `FormActivate`.
    SetName(u"frmQXDesign");
    SetCaption(u"Folian Settings");
    SetBorderStyle(fw::bsSingle);
    SetBorderIcons({fw::biSystemMenu});
    FormPosition = fw::poScreenCenter;
    SetClientSize(466, 483);

    pc = AddChild(fw::Make<fw::TPageControl>());
    pc->SetName(u"pc");
    pc->SetBounds(8, 8, 450, 438);
    tsStyles = pc->AddPage(u"Styles");
    tsStyles->SetName(u"tsStyles");
    TabSheet2 = pc->AddPage(u" QXF ");
    TabSheet2->SetName(u"TabSheet2");
    // The Styles page must be in front when the form opens, since `FormActivate` puts the focus on
    // its radio group.
    pc->SetActivePage(tsStyles);

    btnOk = AddChild(fw::Make<fw::TButton>());
    btnOk->SetName(u"btnOk");
    btnOk->SetText(u"OK");
    btnOk->SetBounds(292, 452, 80, 25);
    btnOk->SetDefault(true);
    btnOk->ModalResult = fw::mrOk;
    btnOk->OnClick = fw::TNotifyEvent(this, &TfrmQXDesign::btnOkClick);
    btnCancel = AddChild(fw::Make<fw::TButton>());
    btnCancel->SetName(u"btnCancel");
    btnCancel->SetText(u"Cancel");
    btnCancel->SetBounds(378, 452, 80, 25);
    btnCancel->Cancel = true;
    // Cancel has a modal result but no click handler, so closing this way writes neither the
    // component nor the store.
    btnCancel->ModalResult = fw::mrCancel;

    // Styles
    rg = tsStyles->AddChild(fw::Make<fw::TRadioGroup>());
    rg->SetName(u"rg");
    rg->SetText(u"Mode");
    // The items stand in the order of the `sm` constants, because the item index is used directly
    // as the mode.
    rg->SetBounds(8, 8, 432, 100);
    rg->SetItems({u"Use a predefined set of styles", u"Allow adding styles dynamically",
        u"Allow adding styles dynamically + style templates"});
    rg->OnClick = fw::TNotifyEvent(this, &TfrmQXDesign::rgClick);
    Label1
        = AddCaptioned<fw::TLabel>(*tsStyles, u"Label1", u"These settings will change properties:", {8, 116, 440, 136});
    lv = tsStyles->AddChild(fw::Make<fw::TListView>());
    lv->SetName(u"lv");
    lv->SetBounds(8, 138, 432, 164);
    lv->RowSelect = true;
    lv->GridLines = true;
    lv->ColumnClick = false;
    // The colours of a tooltip.
    lv->Color = 0xFFFFFFE1;
    lv->FontColor = 0xFF000000;
    // Small enough for the values to fit their columns.
    lv->Font.SetSize(10.5f);
    cbStylesDefault = AddCaptioned<fw::TCheckBox>(*tsStyles, u"cbStylesDefault", u"&Default", {8, 314, 208, 334});

    // QXF
    GroupBox1 = AddCaptioned<fw::TGroupBox>(*TabSheet2, u"GroupBox1", u"Optional QXF content", {8, 8, 440, 118});
    // Each row carries pointers to the form's members, so the loop below can create the controls
    // and still fill the named fields that the rest of the class uses.
    struct ContentRow {
        fw::TLabel* TfrmQXDesign::*Label;
        fw::UnicodeView LabelName;
        fw::UnicodeView Caption;
        fw::TCheckBox* TfrmQXDesign::*Save;
        fw::UnicodeView SaveName;
        fw::TCheckBox* TfrmQXDesign::*Load;
        fw::UnicodeView LoadName;
    };
    // This order is only the order on screen. It may differ from that of `OptionBoxes`, since each
    // row names its own fields.
    const std::array<ContentRow, 4> rows{{
        {&TfrmQXDesign::Label4, u"Label4", u"Background (color, image):", &TfrmQXDesign::cbQXFSaveBackground,
            u"cbQXFSaveBackground", &TfrmQXDesign::cbQXFLoadBackground, u"cbQXFLoadBackground"},
        {&TfrmQXDesign::Label5, u"Label5", u"Layout (margins, min/max text width, etc):",
            &TfrmQXDesign::cbQXFSaveLayout, u"cbQXFSaveLayout", &TfrmQXDesign::cbQXFLoadLayout, u"cbQXFLoadLayout"},
        {&TfrmQXDesign::Label6, u"Label6", u"DocProperties  and DocParameters:", &TfrmQXDesign::cbQXFSaveDocProperties,
            u"cbQXFSaveDocProperties", &TfrmQXDesign::cbQXFLoadDocProperties, u"cbQXFLoadDocProperties"},
        {&TfrmQXDesign::Label3, u"Label3", u"DocObjects", &TfrmQXDesign::cbQXFSaveDocObjects, u"cbQXFSaveDocObjects",
            &TfrmQXDesign::cbQXFLoadDocObjects, u"cbQXFLoadDocObjects"},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ContentRow& row = rows[i];
        // The four rows start at 22, 43, 64 and 85, and the last ends at 105 in a box 110 high. A
        // fifth would end at 126, so the box and those below it would have to move.
        const float y = 22 + RowStep * static_cast<float>(i);
        this->*row.Label
            = AddCaptioned<fw::TLabel>(*GroupBox1, row.LabelName, row.Caption, {10, y, 280, y + RowHeight});
        this->*row.Save = AddCaptioned<fw::TCheckBox>(*GroupBox1, row.SaveName, u"Save", {290, y, 350, y + RowHeight});
        this->*row.Load = AddCaptioned<fw::TCheckBox>(*GroupBox1, row.LoadName, u"Load", {356, y, 422, y + RowHeight});
    }

    GroupBox2 = AddCaptioned<fw::TGroupBox>(*TabSheet2, u"GroupBox2", u"QXF saving", {8, 124, 440, 238});
    cbQXFBinary = AddCaptioned<fw::TCheckBox>(
        *GroupBox2, u"cbQXFBinary", u"Binary mode (faster, smaller file size)", {10, 22, 422, 22 + RowHeight});
    cbQXFSavePictures = AddCaptioned<fw::TCheckBox>(*GroupBox2, u"cbQXFSavePictures",
        u"Save images (if unchecked, use OnQXFPictureNeeded to load)", {10, 43, 422, 43 + RowHeight});
    cbQXFSaveControls = AddCaptioned<fw::TCheckBox>(*GroupBox2, u"cbQXFSaveControls",
        u"Save controls (if unchecked, use OnQXFControlNeeded to load)", {10, 64, 422, 64 + RowHeight});
    Label2 = AddCaptioned<fw::TLabel>(
        *GroupBox2, u"Label2", u"Save style templates (if they are saved):", {10, 86, 262, 110});
    // Made by hand rather than through `AddCaptioned`, since its text comes from the items and not
    // from a caption.
    cmbSTSaveMode = GroupBox2->AddChild(fw::Make<fw::TComboBox>());
    cmbSTSaveMode->SetName(u"cmbSTSaveMode");
    cmbSTSaveMode->SetBounds(266, 86, 156, 24);
    // "save only names" must stay at index `OnlyNamesEntry`; both the filling and the reading of
    // the options compare with that index.
    cmbSTSaveMode->SetItems({u"save completely", u"save only names"});
    cmbSTSaveMode->SetItemIndex(0);

    GroupBox3 = AddCaptioned<fw::TGroupBox>(*TabSheet2, u"GroupBox3", u"On errors in QXF", {8, 244, 440, 374});
    struct ErrorRow {
        fw::TCheckBox* TfrmQXDesign::*Box;
        fw::UnicodeView Name;
        fw::UnicodeView Caption;
    };
    const std::array<ErrorRow, 5> errors{{
        {&TfrmQXDesign::cbQXFIgnoreUnknownPictures, u"cbQXFIgnoreUnknownPictures", u"Ignore unknown picture formats"},
        {&TfrmQXDesign::cbQXFIgnoreUnknownControls, u"cbQXFIgnoreUnknownControls", u"Ignore unknown control types"},
        {&TfrmQXDesign::cbQXFIgnoreUnknownCtrlProps, u"cbQXFIgnoreUnknownCtrlProps",
            u"Ignore unknown properties of controls"},
        {&TfrmQXDesign::cbQXFInvStyles, u"cbQXFInvStyles",
            u"Convert invalid style indices to 0 (otherwise - report load error)"},
        {&TfrmQXDesign::cbQXFInvImageIndices, u"cbQXFInvImageIndices",
            u"Convert invalid imagelist indices to 0 (otherwise - report load error)"},
    }};
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // The five rows run from 22 to a last top of 106, ending at 126 in a box 130 high.
        const float y = 22 + RowStep * static_cast<float>(i);
        this->*errors[i].Box
            = AddCaptioned<fw::TCheckBox>(*GroupBox3, errors[i].Name, errors[i].Caption, {10, y, 422, y + RowHeight});
    }
    cbQXFDefault = AddCaptioned<fw::TCheckBox>(*TabSheet2, u"cbQXFDefault", u"&Default", {8, 382, 208, 402});

    // The values are read on activation, as the component is handed over separately from the
    // building of the controls.
    OnActivate = fw::TNotifyEvent(this, &TfrmQXDesign::FormActivate);
}

void TfrmQXDesign::FormActivate(fw::TObject*)
{
    // A later activation, for instance after another window had the focus, must not add the
    // columns and rows again or overwrite what the user has chosen meanwhile.
    if (FInitialized)
        return;
    TCustomFolian* qx = FFolian.Get();
    // Leaves `FInitialized` false, so the form can still be filled on a later activation once it
    // has a component.
    if (!qx)
        return;
    // The widths add up to 420 of the list's 432.
    lv->AddColumn(u"Property", 180);
    lv->AddColumn(u"Old Value", 120);
    lv->AddColumn(u"New Value", 120);
    // Taken once, so the Old Value column keeps showing the state from before the dialog while New
    // Value follows the clicks. The third cell starts empty.
    const std::array<TQXUnicodeString, 7> old = OldValues(*qx);
    for (std::size_t i = 0; i < old.size(); ++i)
        lv->AddItem({TQXUnicodeString(ModeRowNames[i]), {old[i], TQXUnicodeString()}});

    // May be -1, which stands for no selected item; the style settings are then left alone on OK
    // unless the user picks a mode.
    rg->SetItemIndex(CurrentMode(*qx));

    const TQXFOptions options = qx->QXFOptions();
    for (std::size_t i = 0; i < OptionBoxes.size(); ++i) {
        // The option without a check box sets the drop-down list instead: entry 1 when the flag is
        // on, entry 0 when it is off.
        const bool on = options.Has(QXDesignQXFOptions[i]);
        if (OptionBoxes[i])
            (this->*OptionBoxes[i])->SetIsChecked(on);
        else
            cmbSTSaveMode->SetItemIndex(on ? OnlyNamesEntry : 0);
    }

    rg->SetFocus();
    // With no mode there is nothing to store as a default for styles, so the box waits until
    // `rgClick` enables it.
    cbStylesDefault->SetEnabled(rg->ItemIndex() >= 0);
    FInitialized = true;
}

void TfrmQXDesign::rgClick(fw::TObject*)
{
    // Without the index test, -1 would reach `NewValues`, which treats whatever is not
    // `smPredefined` as dynamic and would show values that OK does not apply.
    if (!Showing() || rg->ItemIndex() < 0)
        return;
    // Value i goes to row i in column 2, the New Value column, so the rows must still be in the
    // order in which `FormActivate` added them.
    const std::array<TQXUnicodeString, 7> values = NewValues(rg->ItemIndex());
    // The rows are there once the form was filled.
    for (std::size_t i = 0; i < values.size() && i < lv->Items().size(); ++i)
        lv->SetCell(static_cast<int>(i), 2, values[i]);
    btnOk->SetEnabled(true);
    cbStylesDefault->SetEnabled(true);
}

void TfrmQXDesign::btnOkClick(fw::TObject*)
{
    // The reference is weak, so the component may have been destroyed while the dialog was open;
    // then neither it nor the store is written.
    TCustomFolian* qx = FFolian.Get();
    if (!qx)
        return;
    const int mode = rg->ItemIndex();
    // With no mode chosen, a mixed set of style properties survives OK unchanged.
    if (mode >= 0)
        ApplyMode(*qx, mode);
    const std::array<bool, 17> chosen = ChosenOptions();
    // Read only after `ApplyMode`, which changes `qxfoSaveTextStyles` and `qxfoSaveParaStyles` in
    // this same set. A copy taken before it would put the old flags back.
    TQXFOptions options = qx->QXFOptions();
    // Only the seventeen listed flags are set or cleared; other members of the set keep their
    // state.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i])
            options.Include(QXDesignQXFOptions[i]);
        else
            options.Exclude(QXDesignQXFOptions[i]);
    }
    qx->SetQXFOptions(options);
    // The Styles box is enabled only once a mode is chosen; without one there is no mode to store.
    StoreDefaults(cbStylesDefault->IsChecked() && mode >= 0 ? mode : -1, cbQXFDefault->IsChecked(), chosen);
}

void TfrmQXDesign::ApplyMode(TCustomFolian& qx, int mode)
{
    const bool fixed = mode == smPredefined;
    qx.SetQXFTextStylesReadMode(fixed ? qxf_sInsertMap : qxf_sInsertMerge);
    qx.SetQXFParaStylesReadMode(fixed ? qxf_sInsertMap : qxf_sInsertMerge);
    // The set is copied, changed in two members and written back, so that the remaining options
    // are kept.
    TQXFOptions options = qx.QXFOptions();
    if (fixed) {
        options.Exclude(qxfoSaveTextStyles);
        options.Exclude(qxfoSaveParaStyles);
    } else {
        options.Include(qxfoSaveTextStyles);
        options.Include(qxfoSaveParaStyles);
    }
    qx.SetQXFOptions(options);
    // Unlike the option set, the reader's properties are changed in place through the reference.
    TQXRTFReaderProperties& rtf = *qx.GetRTFReadProperties();
    rtf.SetTextStyleMode(fixed ? qxrsUseClosest : qxrsAddIfNeeded);
    rtf.SetParaStyleMode(fixed ? qxrsUseClosest : qxrsAddIfNeeded);
    // Only a chosen mode sets the templates setting; without one the component keeps it, like the others.
    qx.SetUseStyleTemplates(mode == smTemplates);
}

std::array<bool, 17> TfrmQXDesign::ChosenOptions() const
{
    // Reads the controls alone, not the component, so the same array serves both the component and
    // the stored defaults.
    std::array<bool, 17> chosen{};
    for (std::size_t i = 0; i < OptionBoxes.size(); ++i)
        chosen[i]
            = OptionBoxes[i] ? (this->*OptionBoxes[i])->IsChecked() : cmbSTSaveMode->ItemIndex() == OnlyNamesEntry;
    return chosen;
}

void TfrmQXDesign::StoreDefaults(int stylesMode, bool qxfOptions, const std::array<bool, 17>& chosen)
{
    IQXDesignRegistry* registry = QXDesignRegistry();
    // `OpenKey` comes last because it may create the folder and file; with nothing to store, or no
    // registry installed, it is not called. A key that cannot be opened ends the call without a
    // message.
    if ((stylesMode < 0 && !qxfOptions) || !registry || !registry->OpenKey(QXDesignRegistryKey))
        return;
    // Set up only once the key is open, and it closes the key on the normal path as well as after
    // a failed write.
    fw::ScopeGuard close([registry] { registry->CloseKey(); });
    try {
        if (stylesMode >= 0)
            registry->WriteInteger(u"Styles", stylesMode);
        // All seventeen values are written, false ones too, so a default cleared here replaces an
        // earlier true. The two groups are independent: with only the Styles box ticked, these
        // values are left as they are.
        if (qxfOptions)
            for (std::size_t i = 0; i < chosen.size(); ++i)
                registry->WriteBool(QXDesignQXFValueName(i), chosen[i]);
    } catch (const fw::Exception& error) {
        // The component has its new settings already; only the defaults could not be stored.
        fw::MessageDialog(error.Message(), fw::mtError, {fw::mbOK}, fw::mbOK);
    }
}

bool QXEditViewerSettings(TCustomFolian& component)
{
    auto form = fw::Make<TfrmQXDesign>();
    form->SetFolian(&component);
    // True means that OK was pressed, even if the user altered nothing.
    return form->ShowModal() == fw::mrOk;
}

} // namespace folian
