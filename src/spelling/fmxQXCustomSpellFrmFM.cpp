/*
 * Builds the frame that the spelling dialogs share and ties each button to the modal result it
 * closes with. CreateControls lays out the button column and the main area on top of the inherited
 * controls, and hooks FormCreate to the form's OnCreate event. The results are assigned only when
 * that event runs.
 */
#include "spelling/fmxQXCustomSpellFrmFM.h"

namespace folian {

namespace {

constexpr float ButtonWidth = 153;
constexpr float ButtonHeight = 22;
constexpr float LabelHeight = 17;

} // namespace

void TfrmQXCustomSpell::CreateControls()
{
    Inherited::CreateControls();
    SetName(u"frmQXCustomSpell");
    SetCaption(u"Spelling");
    SetClientSize(484, 480);
    SetBorderStyle(fw::bsSingle);
    SetBorderIcons({fw::biSystemMenu});
    FormPosition = fw::poMainFormCenter;

    // The width is the sum of a button and its side margins: 5 + 153 + 10 = 168. Changing
    // ButtonWidth or the margins in AddColumnButton means changing this number too.
    ltButtons = Place<fw::TLayout>(this, fw::alRight, {});
    ltButtons->SetWidth(168);
    ltButtons->TabOrder = 1;
    btnIgnore = AddColumnButton(u"&Ignore", fw::alTop, 10, 2);
    btnIgnoreAll = AddColumnButton(u"I&gnore All", fw::alTop, 2, 2);
    btnChange = AddColumnButton(u"&Change", fw::alTop, 10, 2);
    btnChangeAll = AddColumnButton(u"C&hange All", fw::alTop, 2, 2);
    btnAdd = AddColumnButton(u"&Add", fw::alTop, 2, 2);
    btnCancel = AddColumnButton(u"Cancel", fw::alBottom, 10, 10);
    btnCancel->Cancel = true;

    ltMain = Place<fw::TLayout>(this, fw::alClient, {});
    lblTxt = Place<fw::TLabel>(ltMain, fw::alTop, {10, 10, 5, 2});
    lblTxt->SetHeight(LabelHeight);
    lblTxt->SetText(u"Not in dictionary:");
    lblCmb = Place<fw::TLabel>(ltMain, fw::alTop, {10, 10, 5, 2});
    lblCmb->SetHeight(LabelHeight);
    lblCmb->SetText(u"Change &to:");

    // SetModalResults has no other caller here, so a handler put in place of this one leaves the
    // buttons without their results.
    OnCreate = fw::TNotifyEvent(this, &TfrmQXCustomSpell::FormCreate);
}

fw::TButton* TfrmQXCustomSpell::AddColumnButton(
    fw::UnicodeView caption, fw::TAlignLayout align, float marginTop, float marginBottom)
{
    auto* button = Place<fw::TButton>(ltButtons, align, {5, marginTop, 10, marginBottom});
    button->SetSize({ButtonWidth, ButtonHeight});
    button->SetText(caption);
    return button;
}

void TfrmQXCustomSpell::FormCreate(fw::TObject*)
{
    SetModalResults();
}

void TfrmQXCustomSpell::SetModalResults()
{
    // DoSpellFormAction compares these results as plain numbers, so a changed constant must be
    // changed there as well.
    btnIgnore->ModalResult = qxmrIgnore;
    btnIgnoreAll->ModalResult = qxmrIgnoreAll;
    btnChange->ModalResult = qxmrChange;
    btnChangeAll->ModalResult = qxmrChangeAll;
    btnAdd->ModalResult = qxmrAdd;
    btnCancel->ModalResult = qxmrCancel;
}

} // namespace folian
