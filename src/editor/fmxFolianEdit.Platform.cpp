// The editor in the framework's services: text actions, the virtual keyboard, spell checking, touch, the
// framework style, and the registration of the member that data binding observes.

#include "editor/fmxFolianEdit.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/data/fwObservers.h"
#include "viewer/fmxFolianQXData.h"
#include "viewer/fmxQXFMXSelHandles.h"

namespace folian {

namespace {

/// Data binding reads and writes an editor through its whole document.
const struct TQXEditDocumentObservable {
    // Registration happens during static initialization and is undone at program exit, both with
    // the same class object, so no caller has to set up data binding for the editor.
    TQXEditDocumentObservable() { fw::RegisterObservableMember(TFolianEdit::StaticClass(), "Document", "FMX"); }
    ~TQXEditDocumentObservable() { fw::UnregisterObservableMember(TFolianEdit::StaticClass()); }
} QXEditDocumentObservable;

/// Passes a binding's start and stop to the editor; shared with the observer, so it holds the editor weakly.
class TQXEditObserverToggle : public fw::IObserverToggleHandler {
public:
    explicit TQXEditObserverToggle(TCustomFolianEdit& editor) : FEditor(&editor) { }
    void Toggle(fw::TObserver& observer, bool value) override
    {
        // The observer can outlive the editor because it shares ownership of this handler. The
        // weak reference then reads as null and the toggle is dropped.
        if (FEditor)
            FEditor->ObserverToggle(observer, value);
    }

private:
    fw::Weak<TCustomFolianEdit> FEditor;
};

} // namespace

// ---- Text actions ----

void TCustomFolianEdit::CopyToClipboard()
{
    CopyDef();
}

// Collapses the selection to the caret by giving both ends the caret's item and offset: a caret at
// item 3, offset 5 becomes the empty range (3, 5) to (3, 5). The data is that of the editor
// `GetTopLevelEditor` returns, while the repaint is asked of this one.
void TCustomFolianEdit::ResetSelection()
{
    TCustomFolianEdit* top = GetTopLevelEditor();
    TQXEditQXData* data = top->EditData();
    if (!data)
        return;
    const int itemNo = data->GetCurItemNo();
    // A negative number means there is no current item; the bounds are left as they are, but the
    // repaint still follows.
    if (itemNo >= 0) {
        const int offs = data->GetOffsetInCurItem();
        data->SetSelectionBounds(itemNo, offs, itemNo, offs);
    }
    RepaintControl(false);
}

void TCustomFolianEdit::ScrollToShowCaret()
{
    if (TQXEditQXData* data = EditData())
        data->ScrollToShowCaret();
}

// ---- Settings kept with the root editor ----

TQXVAlign TCustomFolianEdit::GetDefaultPictureVAlign()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    // Without root properties the getter answers with the published default; the setter then drops
    // its value silently.
    return props ? props->DefaultPictureVAlign : qxvaBaseline;
}

void TCustomFolianEdit::SetDefaultPictureVAlign(TQXVAlign value)
{
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->DefaultPictureVAlign = value;
}

int TCustomFolianEdit::GetKeyboardType()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props ? props->KeyboardType : 0;
}

void TCustomFolianEdit::SetKeyboardType(int value)
{
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->KeyboardType = value;
}

bool TCustomFolianEdit::GetCheckSpelling()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props && props->CheckSpelling;
}

// ---- Spell checking ----

void TCustomFolianEdit::SetCheckSpelling(bool value)
{
    // Setting the value it already has returns here, so the service is not looked up again.
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!props || props->CheckSpelling == value)
        return;
    // At design time only the flag is stored; no service is requested or released.
    if (ComponentState().Has(fw::csDesigning))
        props->CheckSpelling = value;
    else
        ProcessCheckSpelling(value);
}

// Turns checking on or off at run time. The flag ends up telling whether a service is really in
// use, so it can stay false after a request for true.
void TCustomFolianEdit::ProcessCheckSpelling(bool value)
{
    TQXEditRootProperties* props = GetRootEditProperties();
    TQXEditQXData* data = EditData();
    TQXDataRootEvents* events = data ? data->GetRootEvents() : nullptr;
    if (!props || !events)
        return;
    if (value) {
        // Where the system offers no spelling service, one that the host gave the root events stays in use.
        if (fw::TPlatformServices* services = fw::TPlatformServices::Current())
            if (auto service = services->GetPlatformService<fw::IFMXSpellCheckerService>())
                ChangeSpellingCheck([&] { events->SpellService = std::move(service); });
        // For example, with no platform service and none from the host, `SpellService` is null and
        // `CheckSpelling` becomes false although `value` was true.
        props->CheckSpelling = events->SpellService != nullptr;
        return;
    }
    // Live spelling ends first: its worker may be asking the service. The worker is the one of the viewer
    // that owns the whole document, also when this is the editor of a table cell.
    auto* root = dynamic_cast<TFolianQXData*>(data->GetAbsoluteRootData());
    (root ? root->Viewer() : *this).ClearLiveSpellingResults();
    events->SpellService.reset();
    props->CheckSpelling = false;
}

bool TCustomFolianEdit::IsCurrentWordWrong()
{
    TQXUnicodeString word;
    int styleNo = 0;
    return GetCurrentMisspelling(false, word, styleNo);
}

// Asks the root events for spelling suggestions for the word at the caret. The list is empty when
// there is no word, no document data or no root events.
std::vector<TQXUnicodeString> TCustomFolianEdit::GetListOfPrepositions()
{
    std::vector<TQXUnicodeString> suggestions;
    const TQXUnicodeString word = GetCurrentWord();
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    TQXEditQXData* data = EditData();
    TQXDataRootEvents* events = data ? data->GetRootEvents() : nullptr;
    if (word.empty() || !top || !events)
        return suggestions;
    // The item number comes from the top-level editor's data, so its style must be read from that
    // same data. Without a current item, style 0 is passed.
    const int itemNo = top->GetCurItemNo();
    events->GetSpellingSuggestions(word, itemNo >= 0 ? top->GetItemStyle(itemNo) : 0, suggestions);
    return suggestions;
}

// ---- Touch ----

void TCustomFolianEdit::LongTap(fw::TPointF p)
{
    TQXEditQXData* data = EditData();
    TQXDataRootProperties* props = data ? data->GetRootProperties() : nullptr;
    const bool selectionEndShown = props && props->FMXSelectionHandles && props->FMXSelectionHandles->IsVisible()
        && props->FMXSelectionHandles->IsValid(false);
    // The loupe is used only when root properties and a loupe service exist and no valid selection
    // handle is showing; otherwise the inherited long tap handles the gesture.
    if (!props || !props->LoupeService || selectionEndShown) {
        Inherited::LongTap(p);
        return;
    }
    // The hit test needs document coordinates, whereas the loupe and the caret below take client
    // coordinates, so `p` is converted separately for each.
    const fw::TPointF point = ClientToDocument(AbsoluteToLocal(p));
    TCustomQXFormattedData* found = nullptr;
    int itemNo = -1;
    int offs = 0;
    // An item that a single click selects, as a whole, gets the inherited behaviour instead of a
    // loupe for placing the caret.
    if (GetItemAt(point.X, point.Y, found, itemNo, offs, true) && found && itemNo >= 0
        && found->IsItemSelectedOnSingleClick(itemNo)) {
        Inherited::LongTap(p);
        return;
    }
    if (fw::TTextService* service = GetTextService())
        service->BeginSelectionChange();
    const fw::TPointF client = AbsoluteToLocal(p);
    SetLoupeAt(client.X, client.Y, fw::lmCircle);
    ShowLoupe();
    // Moving the caret can end in the editor's destruction, so no member may be touched afterwards
    // until this reference has been tested.
    fw::Weak<TCustomFolianEdit> self(this);
    MoveCaretTo(client.X, client.Y);
    if (!self)
        return;
    if (TCustomQXData* absRoot = EditData() ? EditData()->GetAbsoluteRootData() : nullptr) {
        // Both flags are changed on the absolute root data, so a tap inside a table cell updates
        // the state of the whole document and not that of the cell.
        absRoot->State.Include(qxstCaretFollowsMouse);
        absRoot->State.Exclude(qxstStartingDragDrop);
    }
}

void TCustomFolianEdit::SelectWordOnGesture(float x, float y)
{
    // Held weakly because the service may be gone by the time the inherited selection returns.
    fw::Weak<fw::TTextService> service(GetTextService());
    if (service)
        service->BeginSelectionChange();
    // Declared before the inherited call, so that the begun change is ended on every way out,
    // including an exception.
    fw::ScopeGuard ended([&] {
        if (service)
            service->EndSelectionChange();
    });
    Inherited::SelectWordOnGesture(x, y);
}

// ---- The framework style ----

void TCustomFolianEdit::ApplyStyle()
{
    Inherited::ApplyStyle();
    // Without a caret object there is nothing to colour, and at design time the style's caret
    // colour is not applied.
    if (ComponentState().Has(fw::csDesigning) || !FCaret)
        return;
    TQXEditQXData* data = EditData();
    // Only the root document reads the style. A nested editor copies the root editor's default
    // caret colour, and keeps its own when the root has no caret yet.
    if (data && data->IsRoot()) {
        // A missing resource, or one that is not a colour, falls back to opaque black: alpha FF
        // with red, green and blue at zero.
        const fw::TStyleResource* r = FindStyleResource("caretcolor");
        ChangeDefaultCaretColor(r && r->Kind == fw::srkColor ? r->Color : fw::TAlphaColor(0xFF000000));
    } else if (TCustomFolianEdit* root = GetRootEditor(); root && root != this && root->Caret())
        FCaret->AssignDefaultColor(root->Caret()->DefaultColor());
}

// ---- Data binding ----

void TCustomFolianEdit::ObserverAdded(int id, fw::TObserver& observer)
{
    // Other kinds of observer get no toggle handler, so their start and stop never change the
    // read-only state here.
    if (id == fw::TObserverMapping::EditLinkID)
        observer.SetOnObserverToggle(std::make_shared<TQXEditObserverToggle>(*this));
}

void TCustomFolianEdit::ObserverToggle(fw::TObserver& observer, bool value)
{
    // A binding may stop while the editor is being destroyed; the read-only state is then left
    // alone.
    if (ComponentState().Has(fw::csDestroying))
        return;
    // A stop makes the editor writable without consulting the observer. A start copies the link's
    // read-only state, and an observer that is not an edit link changes nothing.
    if (!value)
        SetReadOnly(false);
    else if (const auto* link = dynamic_cast<const fw::TEditLinkObserver*>(&observer))
        SetReadOnly(link->IsReadOnly());
}

} // namespace folian
