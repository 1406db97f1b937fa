// The viewer's smart popup: its settings, and showing and hiding the button of the absolute root document.

#include "viewer/fmxFolian.h"

#include "viewer/fmxQXSmartPopup.h"

namespace folian {

TQXSmartPopupProperties* TCustomFolian::SmartPopupProperties()
{
    if (!FSmartPopupProperties)
        FSmartPopupProperties = fw::Make<TQXSmartPopupProperties>(this);
    return FSmartPopupProperties.get();
}

void TCustomFolian::SetSmartPopupProperties(const TQXSmartPopupProperties* value)
{
    if (value) {
        SmartPopupProperties()->Assign(value);
        return;
    }
    if (!FSmartPopupProperties)
        return;
    // A button that paints with the settings goes before them.
    if (TQXSmartPopupButton* button = FSmartPopupProperties->Button()) {
        if (auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
            root && root->SmartPopupButton() == button)
            root->FreeSmartPopupButton();
        else
            button->SetSmartPopupProperties(nullptr);
    }
    FSmartPopupProperties.reset();
}

void TCustomFolian::ShowSmartPopup()
{
    auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
    if (!root)
        return;
    TQXSmartPopupButton* button = root->SmartPopupButton();
    if (!button) {
        // In a page-layout host the button stands on the host's control, with the host's settings.
        IQXPaginexInterface* host = root->GetPaginexInterface();
        fw::TControl* parent = host ? host->GetControl() : nullptr;
        if (!parent)
            parent = GetAbsRootFolian();
        if (!parent)
            return;
        button = root->CreateSmartPopupButton(*this, *parent);
        TQXSmartPopupProperties* hostSettings = host ? host->GetSmartPopupProperties() : nullptr;
        button->SetSmartPopupProperties(hostSettings ? hostSettings : SmartPopupProperties());
    }
    SetSmartPopupTarget();
    if (TQXSmartPopupButton* shown = root->SmartPopupButton()) {
        shown->SetVisible(true);
        shown->BringToFront();
    }
}

void TCustomFolian::HideSmartPopup()
{
    if (auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData()))
        root->FreeSmartPopupButton();
}

bool TCustomFolian::SmartPopupVisible()
{
    auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
    return root && root->SmartPopupButton();
}

void TCustomFolian::SetSmartPopupVisible(bool value)
{
    if (value && !ComponentState().Has(fw::csDesigning))
        ShowSmartPopup();
    else
        HideSmartPopup();
}

void TCustomFolian::ClickSmartPopupOnShortCut(std::uint16_t key, fw::TShiftState shift)
{
    auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
    TQXSmartPopupButton* button = root ? root->SmartPopupButton() : nullptr;
    // The shortcut of the settings that the button shows, which need not be this viewer's.
    const TQXSmartPopupProperties* props = button ? button->SmartPopupProperties() : nullptr;
    if (!props)
        return;
    const fw::TKeyAndShift wanted = fw::ShortCutToKey(props->ShortCut);
    const fw::TShiftState modifiers = shift * fw::TShiftState{fw::ssShift, fw::ssCtrl, fw::ssAlt, fw::ssCommand};
    if (wanted.Key == key && wanted.Shift == modifiers)
        button->Click();
}

} // namespace folian
