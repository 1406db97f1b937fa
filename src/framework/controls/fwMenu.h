#pragma once

// Popup menus. A menu owns its items; `Popup` blocks until the user chose an item or closed the menu, and
// then runs the chosen item's click.

#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwProperties.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class TControl;
class TImageList;
class TPopupMenu;

// The framework's edit-menu captions, in English; pass them through `Translate`.
inline constexpr UnicodeView SEditUndo = u"Undo";
inline constexpr UnicodeView SEditCut = u"Cut";
inline constexpr UnicodeView SEditCopy = u"Copy";
inline constexpr UnicodeView SEditPaste = u"Paste";
inline constexpr UnicodeView SEditDelete = u"Delete";
inline constexpr UnicodeView SEditSelectAll = u"Select All";
inline constexpr UnicodeView SMenuSeparator = u"-";

/// The application's translation of a framework text; the text itself until a translator is set.
UnicodeString Translate(UnicodeView text);
/// Sets the translator (empty removes it).
void SetTranslator(std::function<UnicodeString(UnicodeView)> translator);

class TMenuItem : public TComponent {
    FW_CLASS(TMenuItem, TComponent)

public:
    explicit TMenuItem(TComponent* owner = nullptr) : TComponent(owner) { }
    static void Publish(Properties<TMenuItem>& table);
    explicit TMenuItem(UnicodeView text) : TComponent(nullptr), Text(text) { }

    /// The caption; "-" makes a separator.
    UnicodeString Text;
    /// The key by which code recognises the item ("copy", "paste", ...).
    std::string StyleName;
    bool Bold = false;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    /// Index of the item's image in the menu's image list; -1 for none.
    int ImageIndex = -1;
    TNotifyEvent OnClick;

    bool IsSeparator() const { return Text == u"-"; }
    TPopupMenu* Menu() const { return FMenu; }
    /// Runs OnClick, as choosing the item does.
    virtual void Click();

private:
    friend class TPopupMenu;
    TPopupMenu* FMenu = nullptr;
};

class TPopupMenu : public TComponent {
    FW_CLASS(TPopupMenu, TComponent)

public:
    explicit TPopupMenu(TComponent* owner = nullptr) : TComponent(owner) { }

    int ItemsCount() const { return static_cast<int>(FItems.size()); }
    /// Raises EListError for a bad index.
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    /// Adds an item at the end, or before the item at `index` (0 to ItemsCount); answers the item.
    TMenuItem* AddItem(Owned<TMenuItem> item);
    TMenuItem* InsertItem(int index, Owned<TMenuItem> item);
    /// Takes an item out; null when it is not in this menu.
    Owned<TMenuItem> ExtractItem(TMenuItem* item);
    /// Frees an item (deferred while a handler runs).
    void DeleteItem(TMenuItem* item);
    void Clear();

    /// The images of the items; the list must outlive the menu or be unset first.
    TImageList* Images = nullptr;
    /// The control for which the menu was shown last.
    TControl* PopupComponent() const { return FPopupComponent.Get(); }
    void SetPopupComponent(TControl* control);
    /// Raised before the menu shows.
    TNotifyEvent OnPopup;
    /// Shows the menu at a screen point and blocks until it closes; runs the chosen item's click.
    void Popup(float screenX, float screenY);
    /// The menu is being shown.
    bool IsPopping() const { return FPopping; }

protected:
    void Dispose() override;

private:
    std::vector<Owned<TMenuItem>> FItems;
    Weak<TControl> FPopupComponent;
    bool FPopping = false;
};

} // namespace fw
