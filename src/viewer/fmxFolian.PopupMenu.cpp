// The popup menu that the viewer shows when the host gives it none.

#include "viewer/fmxFolian.h"

namespace folian {

void TCustomFolian::CreateInternalPopupMenu()
{
    FInternalPopupMenu = fw::Make<fw::TPopupMenu>();
    const auto add
        = [this](std::string styleName, fw::UnicodeView caption, void (TCustomFolian::*onClick)(fw::TObject*)) {
              auto item = fw::Make<fw::TMenuItem>(fw::Translate(caption));
              item->StyleName = std::move(styleName);
              item->OnClick = fw::TNotifyEvent(this, onClick);
              FInternalPopupMenu->AddItem(std::move(item));
          };
    add("copy", fw::SEditCopy, &TCustomFolian::Menu_Copy);
    add("selectall", fw::SEditSelectAll, &TCustomFolian::Menu_SelectAll);
}

void TCustomFolian::DoBeforeShowInternalContextMenu()
{
    for (int i = 0; i < FInternalPopupMenu->ItemsCount(); ++i) {
        fw::TMenuItem& item = *FInternalPopupMenu->Items(i);
        if (item.OnClick)
            item.Enabled = IsMenuItemEnabled(item);
    }
}

bool TCustomFolian::IsMenuItemEnabled(fw::TMenuItem& item)
{
    return item.StyleName != "copy" || SelectionExists();
}

fw::TPopupMenu* TCustomFolian::GetPreparedInternalPopupMenu()
{
    // The menu reaches its form through its popup component, so it needs no place on the form.
    if (FInternalPopupMenu)
        DoBeforeShowInternalContextMenu();
    return FInternalPopupMenu.get();
}

void TCustomFolian::Menu_Copy(fw::TObject* /*sender*/)
{
    CopyDef();
}

void TCustomFolian::Menu_SelectAll(fw::TObject* /*sender*/)
{
    SelectAll();
    FullInvalidate();
}

} // namespace folian
