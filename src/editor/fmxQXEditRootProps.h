#pragma once

// Editing state that is one for a root editor and all the cell editors opened inside it: the platform's text
// service, the caret colour, the on-screen keyboard type, the spell-check switch and the spelling entries of
// the context menu, the Alt-code being typed, and the listeners of caret moves, changes and current-style
// changes. The root editor's document owns one of each; every editor of the tree reaches them through
// `GetRootEditProperties` and `GetRootEditEvents` of its data.

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/controls/fwTextInput.h"
#include "framework/core/fwObject.h"
#include "items/fmxQXItemTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {
class TControl;
class TMenuItem;
} // namespace fw

namespace folian {

class TQXEditRootProperties : public TCustomQXDataProperties {
    FW_CLASS(TQXEditRootProperties, TCustomQXDataProperties)

public:
    /// Makes the text service of `owner` when the host offers input methods.
    explicit TQXEditRootProperties(fw::TControl* owner);
    ~TQXEditRootProperties() override;

    /// The decimal code typed so far with Alt and the numeric keypad; negative while none is being typed.
    std::int64_t AltCode = 0;
    /// The caret colour of the light theme.
    fw::TAlphaColor DefaultCaretColor = 0xFF000000;
    /// Input methods; null where the host has none, and then text-service work is skipped.
    fw::Owned<fw::TTextService> TextService;
    /// The item whose text the service holds; -1 for none.
    int TextServiceItemNo = 0;
    TQXUnicodeString TextServiceLastText;
    bool TextServiceIgnoreDuplicate = false;
    /// The service holds the item's text (else an empty text).
    bool TextServiceUseTextItem = false;
    /// The platform's spell checker is in use.
    bool CheckSpelling = false;
    /// Given to pictures that the editor inserts from the clipboard or a drop.
    TQXVAlign DefaultPictureVAlign = qxvaBaseline;
    /// Reported to the on-screen keyboard; 0 is the host's default kind.
    int KeyboardType = 0;
    /// What the host's drag-over handler chose last; `fw::doNone` when it chose nothing.
    fw::TDragOperation LastUserDragOverOperation = fw::doNone;

    /// `TextServiceItemNo` := -1, and `s` is remembered as a text to ignore once.
    void SetTextServiceLastText(const TQXUnicodeString& s);

    /// The spelling entries that the editor put into a popup menu. The menu owns them; an entry that the menu
    /// frees drops out of the list by itself.
    void AddSpellMenuItem(fw::TMenuItem* item);
    /// Forgets the entry without freeing it; nothing while the entries are being cleared.
    void RemoveSpellMenuItemWithoutFreeing(fw::TMenuItem* item);
    /// Frees every entry still in its menu.
    void ClearSpellMenuItems();
    int SpellMenuItemCount() const;

private:
    bool FClearingSpellMenuItems = false;
    std::vector<fw::Weak<fw::TMenuItem>> FSpellMenuItems;
};

class TQXEditRootEvents : public TCustomQXDataEvents {
    FW_CLASS(TQXEditRootEvents, TCustomQXDataEvents)

public:
    TQXEditRootEvents() = default;
    ~TQXEditRootEvents() override;

    /// Made by the first registration in them (`RegisterEventHandler`), freed when they become empty.
    std::unique_ptr<TQXEventHandlerList> CurTextStyleChangeHandlers;
    std::unique_ptr<TQXEventHandlerList> CurParaStyleChangeHandlers;
    std::unique_ptr<TQXEventHandlerList> CaretMoveHandlers;
    std::unique_ptr<TQXEventHandlerList> ChangeHandlers;

    void ExecuteCurTextStyleChange(fw::TObject* sender);
    void ExecuteCurParaStyleChange(fw::TObject* sender);
    void ExecuteCaretMove(fw::TObject* sender);
    void ExecuteChange(fw::TObject* sender);

    /// Caret-move listeners are not told while locked; locks nest.
    void LockOnCaretMove() { ++FCaretMoveLockCounter; }
    void UnlockOnCaretMove() { --FCaretMoveLockCounter; }
    bool IsCaretMoveLocked() const { return FCaretMoveLockCounter > 0; }

private:
    int FCaretMoveLockCounter = 0;
};

} // namespace folian
