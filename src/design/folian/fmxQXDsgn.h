#pragma once

// The settings dialog that the viewer's component editor opens ("Settings..."): it sets, in one step, how a
// viewer or editor treats styles (a fixed set, styles added on demand, or style templates) and which optional
// content its native format saves and loads, and shows which properties the chosen mode changes. OK writes
// the choices into the component and, where a "&Default" box asks, into the designer's store
// (`QXDesignRegistry`), which a viewer first named in the designer reads. Cancel changes nothing.

#include "framework/controls/fwForm.h"
#include "framework/core/fwObject.h"

#include <array>

namespace fw {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TListView;
class TPageControl;
class TRadioGroup;
class TTabSheet;
} // namespace fw

namespace folian {

class TCustomFolian;

class TfrmQXDesign : public fw::TForm {
    FW_CLASS(TfrmQXDesign, fw::TForm)

public:
    explicit TfrmQXDesign(fw::TComponent* owner = nullptr);

    /// The component that the dialog sets; given before the dialog shows. The dialog does not own it, and
    /// does nothing on OK when it is gone.
    void SetFolian(TCustomFolian* component);
    TCustomFolian* Folian() const { return FFolian.Get(); }

    fw::TButton* btnOk = nullptr;
    fw::TButton* btnCancel = nullptr;
    fw::TPageControl* pc = nullptr;
    fw::TTabSheet* tsStyles = nullptr;
    fw::TTabSheet* TabSheet2 = nullptr;
    fw::TRadioGroup* rg = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TListView* lv = nullptr;
    fw::TCheckBox* cbStylesDefault = nullptr;
    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TLabel* Label3 = nullptr;
    fw::TLabel* Label4 = nullptr;
    fw::TLabel* Label5 = nullptr;
    fw::TLabel* Label6 = nullptr;
    fw::TCheckBox* cbQXFSaveBackground = nullptr;
    fw::TCheckBox* cbQXFLoadBackground = nullptr;
    fw::TCheckBox* cbQXFSaveLayout = nullptr;
    fw::TCheckBox* cbQXFLoadLayout = nullptr;
    fw::TCheckBox* cbQXFSaveDocProperties = nullptr;
    fw::TCheckBox* cbQXFLoadDocProperties = nullptr;
    fw::TCheckBox* cbQXFSaveDocObjects = nullptr;
    fw::TCheckBox* cbQXFLoadDocObjects = nullptr;
    fw::TGroupBox* GroupBox2 = nullptr;
    fw::TCheckBox* cbQXFBinary = nullptr;
    fw::TCheckBox* cbQXFSavePictures = nullptr;
    fw::TCheckBox* cbQXFSaveControls = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TComboBox* cmbSTSaveMode = nullptr;
    fw::TCheckBox* cbQXFDefault = nullptr;
    fw::TGroupBox* GroupBox3 = nullptr;
    fw::TCheckBox* cbQXFIgnoreUnknownPictures = nullptr;
    fw::TCheckBox* cbQXFIgnoreUnknownControls = nullptr;
    fw::TCheckBox* cbQXFIgnoreUnknownCtrlProps = nullptr;
    fw::TCheckBox* cbQXFInvStyles = nullptr;
    fw::TCheckBox* cbQXFInvImageIndices = nullptr;

protected:
    void CreateControls() override;

private:
    /// Fills the form from the component, on the first activation only.
    void FormActivate(fw::TObject* sender);
    /// Shows what the chosen mode sets.
    void rgClick(fw::TObject* sender);
    /// Writes the choices into the component and, when asked, into the designer's store.
    void btnOkClick(fw::TObject* sender);
    /// Sets the group of style properties that a mode stands for.
    static void ApplyMode(TCustomFolian& qx, int mode);
    /// Whether each of `QXDesignQXFOptions` is chosen, in its order.
    std::array<bool, 17> ChosenOptions() const;
    /// Writes "Styles" (unless `stylesMode` is -1) and "qxf01" to "qxf17" (when `qxfOptions`) into the
    /// designer's store; a failed write is shown to the user.
    static void StoreDefaults(int stylesMode, bool qxfOptions, const std::array<bool, 17>& chosen);

    fw::Weak<TCustomFolian> FFolian;
    bool FInitialized = false; ///< filled on the first activation
};

/// Opens the settings dialog modally for a viewer or editor on a form being designed; true when it closed
/// with OK (the component may then have changed, and the designer should hear that the form changed).
bool QXEditViewerSettings(TCustomFolian& component);

} // namespace folian
