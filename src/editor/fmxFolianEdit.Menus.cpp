// The editor's commands for menus and text actions, and the caret colour of the light and dark themes.

#include "editor/fmxFolianEdit.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/controls/fwMenu.h"
#include "viewer/fmxQXViewerMessages.h"

namespace folian {

// ---- Commands ----

void TCustomFolianEdit::SelectAll_()
{
    // Later, from the message queue: a text action may come from a menu that is still being closed.
    if (TCustomFolianEdit* root = GetRootEditor())
        QXPostMessage(root, QXWM_SELECTALL, 0, 0, false);
}

void TCustomFolianEdit::Menu_Undo(fw::TObject* /*sender*/)
{
    Undo();
}

// Takes the same route as the cut keys: CutDef deletes the selection only after the change is
// allowed and the copy has succeeded, so a refused copy leaves the text in place.
void TCustomFolianEdit::Menu_Cut(fw::TObject* /*sender*/)
{
    CutDef();
}

void TCustomFolianEdit::Menu_Delete(fw::TObject* /*sender*/)
{
    DeleteSelection();
}

void TCustomFolianEdit::Menu_Paste(fw::TObject* /*sender*/)
{
    Paste();
}

// ---- The internal popup menu ----

void TCustomFolianEdit::CreateInternalPopupMenu()
{
    FInternalPopupMenu = fw::Make<fw::TPopupMenu>();
    // The style name given here is the key by which IsMenuItemEnabled recognises an entry, so a
    // string changed in one place must be changed in the other.
    const auto add = [this](std::string styleName, fw::UnicodeView caption, fw::TNotifyEvent onClick) {
        auto item = fw::Make<fw::TMenuItem>(fw::Translate(caption));
        item->StyleName = std::move(styleName);
        item->OnClick = std::move(onClick);
        FInternalPopupMenu->AddItem(std::move(item));
    };
    // A separator is an ordinary item with an empty style name and no click handler.
    const auto separate = [&] { add({}, fw::SMenuSeparator, {}); };
    add("undo", fw::SEditUndo, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_Undo));
    separate();
    add("cut", fw::SEditCut, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_Cut));
    add("copy", fw::SEditCopy, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_Copy));
    add("paste", fw::SEditPaste, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_Paste));
    add("delete", fw::SEditDelete, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_Delete));
    separate();
    add("selectall", fw::SEditSelectAll, fw::TNotifyEvent(this, &TCustomFolianEdit::Menu_SelectAll));
}

// Decides only for the entries that depend on editing; the others, such as "copy", "selectall" and
// the separators, fall through to the inherited rule.
bool TCustomFolianEdit::IsMenuItemEnabled(fw::TMenuItem& item)
{
    if (item.StyleName == "undo")
        return UndoAction() != qxutNone;
    if (item.StyleName == "paste")
        return CanPaste();
    if (item.StyleName == "cut" || item.StyleName == "delete")
        return SelectionExists();
    return Inherited::IsMenuItemEnabled(item);
}

void TCustomFolianEdit::DoBeforeShowInternalContextMenu()
{
    Inherited::DoBeforeShowInternalContextMenu();
    UpdateSpellPopupMenu();
}

void TCustomFolianEdit::UpdateSpellPopupMenu()
{
    if (FInternalPopupMenu)
        AddSpellingMenuItems(*FInternalPopupMenu);
}

// ---- Spelling suggestions ----

void TCustomFolianEdit::AddSpellingMenuItems(fw::TPopupMenu& menu)
{
    // Entries from an earlier call go first, so showing the menu repeatedly doesn't pile up
    // suggestions; this also happens when there is no misspelling now.
    ClearSpellingMenuItems();
    TQXEditQXData* data = EditData();
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!data || !props)
        return;
    TQXUnicodeString word;
    int styleNo = 0;
    std::vector<TQXUnicodeString> suggestions;
    if (GetCurrentMisspelling(false, word, styleNo))
        if (TQXDataRootEvents* events = data->GetRootEvents())
            events->GetSpellingSuggestions(word, styleNo, suggestions);
    // The suggestions come first, in their order; the menu owns the entries, the editor hears when they go.
    int position = 0;
    // Each call advances the shared position: three suggestions land at 0, 1 and 2, and the
    // separator at 3, above the entries the menu already had.
    auto insert = [&](fw::Owned<fw::TMenuItem> item) {
        item->FreeNotification(this);
        props->AddSpellMenuItem(menu.InsertItem(position++, std::move(item)));
    };
    for (const TQXUnicodeString& suggestion : suggestions) {
        auto item = fw::Make<fw::TMenuItem>(suggestion);
        item->Bold = true;
        item->OnClick = fw::TNotifyEvent(this, &TCustomFolianEdit::SpellFixContextMenuHandler);
        insert(std::move(item));
    }
    // Without suggestions the position is still 0, and the menu gets no stray separator at its
    // top.
    if (position > 0)
        insert(fw::Make<fw::TMenuItem>(fw::SMenuSeparator));
}

void TCustomFolianEdit::ClearSpellingMenuItems()
{
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->ClearSpellMenuItems();
}

// The misspelling is looked up again at the click instead of being remembered from when the menu
// was filled; if none is found, nothing is inserted.
void TCustomFolianEdit::SpellFixContextMenuHandler(fw::TObject* sender)
{
    if (!sender || !sender->InheritsFrom(fw::TMenuItem::StaticClass()))
        return;
    // The entry may go with the menu while the word is replaced.
    const TQXUnicodeString replacement = static_cast<fw::TMenuItem*>(sender)->Text;
    TQXUnicodeString word;
    int styleNo = 0;
    if (GetCurrentMisspelling(true, word, styleNo))
        InsertTextW(replacement, false);
}

// ---- The caret colour ----

void TCustomFolianEdit::ChangeDefaultCaretColor(fw::TAlphaColor color)
{
    // Only the caret gets the inverted colour. The root properties below keep the colour as
    // passed, so UpdateCaretColor can derive either theme from it; storing the inverted one would
    // invert it twice.
    if (FCaret)
        FCaret->AssignDefaultColor(DarkMode() ? QX_InvertLuminance(color) : color);
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->DefaultCaretColor = color;
}

// Reapplies the stored colour for the current theme, then descends through the inplace editors
// until one has no inner editor. An editor without a caret of its own still passes the update on.
void TCustomFolianEdit::UpdateCaretColor()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!props)
        return;
    const fw::TAlphaColor color = props->DefaultCaretColor;
    if (FCaret)
        FCaret->AssignDefaultColor(DarkMode() ? QX_InvertLuminance(color) : color);
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        inner->UpdateCaretColor();
}

// DarkMode() must already return the new setting when this runs, because UpdateCaretColor reads it
// to choose the colour.
void TCustomFolianEdit::DoOnSetDarkMode()
{
    UpdateCaretColor();
    Inherited::DoOnSetDarkMode();
}

} // namespace folian
