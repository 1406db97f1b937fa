/*
 * Puts one platform checker behind a component and passes word, language and list requests on to
 * it, with a harmless answer when there is no checker. Attached viewers are kept in a collection
 * whose items install the live-spelling handler and take it off again. Language changes and dialog
 * actions go through that collection to clear marks in the viewers. A dialog run is handed to a
 * word enumerator that lives only for that run. The component can also offer itself to the
 * framework's spell-checker service, and its destructor withdraws it from there before the viewers
 * and the checker go.
 */
#include "spelling/fmxQXSpellChecker.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwProperties.h"
#include "spelling/fmxQXSpellCheckerServiceFM.h"
#include "spelling/fmxQXSpellCheckerWin.h"
#include "spelling/ios/fmxQXSpellCheckeriOSFM.h"
#include "spelling/linux/fmxQXSpellCheckerHunSpell.h"
#include "spelling/macos/fmxQXSpellCheckerMacFM.h"
#include "viewer/fmxFolian.h"

namespace folian {

namespace {

// The component joins the streaming class group at start-up, so that forms that hold one can be read.
const bool registered = [] {
    fw::RegisterClass<TQXSpellChecker>();
    return true;
}();

// The choice is made at run time, once for each component. A null result is a normal outcome,
// which is why the forwarding methods below test FHelper before they use it.
fw::Owned<TQXSpellCheckerHelper> MakePlatformChecker()
{
    switch (fw::Platform()) {
    case fw::pfWindows:
        return fw::Make<TQXWinSpellCheckerHelper>();
    case fw::pfLinux:
        return fw::Make<TQXHunSpellCheckerHelper>();
    case fw::pfMacOS:
        return fw::Make<TQXMacSpellCheckerHelper>();
    case fw::pfIOS:
        return fw::Make<TQXiOSSpellCheckerHelper>();
    case fw::pfAndroid:
        return nullptr;
    }
    return nullptr;
}

/// Fills `strings` inside its update bracket, which ends also when filling fails.
template <class Fill> void UpdateStrings(fw::TStrings* strings, Fill fill)
{
    // The guard is made only after BeginUpdate has returned, so each EndUpdate has its matching
    // BeginUpdate.
    strings->BeginUpdate();
    fw::ScopeGuard end([strings] { strings->EndUpdate(); });
    strings->Clear();
    fill();
}

} // namespace

// A null list still empties the strings. The form is reused from word to word, so without this the
// suggestions for the previous word would stay on show.
void AssignFormSuggestions(const TQXStringList* list, fw::TStrings* strings)
{
    UpdateStrings(strings, [&] {
        if (list)
            for (int i = 0; i < list->Count(); ++i)
                strings->Add(QXU_UnicodeToUIString(list->Get(i)));
    });
}

// ---- Attached viewers ----

TQXSpellFolianCollectionItem::~TQXSpellFolianCollectionItem()
{
    // The pointer is null in an item that was made without AddFolian, and then there is nothing to
    // detach.
    if (!FFolian)
        return;
    // A viewer that is going away needs its handler no more.
    if (FEventAssigned && !FFolian->ComponentState().Has(fw::csDestroying))
        if (IQXLiveSpell* live = GetLiveSpellInterface())
            live->SetSpellingCheckEvent({});
    // AddFolian asked for the notification in the name of the collection's owner, so it is
    // withdrawn for that same component.
    if (auto* collection = dynamic_cast<TQXSpellFolianCollection*>(Collection()))
        FFolian->RemoveFreeNotification(collection->FOwner);
}

IQXLiveSpell* TQXSpellFolianCollectionItem::GetLiveSpellInterface() const
{
    // The cast gives null for a control that does not implement the interface. Such a control can
    // still be attached, and the calls below then simply pass it by.
    return dynamic_cast<IQXLiveSpell*>(FFolian);
}

void TQXSpellFolianCollectionItem::ClearResults()
{
    if (IQXLiveSpell* live = GetLiveSpellInterface())
        live->ClearLiveSpellingResults();
}

void TQXSpellFolianCollectionItem::Start()
{
    if (IQXLiveSpell* live = GetLiveSpellInterface())
        live->StartLiveSpelling();
}

void TQXSpellFolianCollectionItem::ValidateWord(const TQXUnicodeString& aWord)
{
    if (IQXLiveSpell* live = GetLiveSpellInterface())
        live->LiveSpellingValidateWord(aWord);
}

TQXSpellFolianCollection::TQXSpellFolianCollection(TQXSpellChecker* owner)
    : TCollection(fw::ClassOf<TQXSpellFolianCollectionItem>(), owner), FOwner(owner)
{
}

int TQXSpellFolianCollection::IndexOfFolian(TCustomQXControl* control) const
{
    for (int i = 0; i < Count(); ++i)
        if (fw::ItemAs<TQXSpellFolianCollectionItem>(*this, i)->FFolian == control)
            return i;
    return -1;
}

void TQXSpellFolianCollection::AddFolian(TCustomQXControl* control)
{
    // A repeated registration stops here, so a viewer has one item at most and one DeleteFolian is
    // enough to detach it.
    if (!control || IndexOfFolian(control) >= 0)
        return;
    auto* item = static_cast<TQXSpellFolianCollectionItem*>(Add());
    item->FFolian = control;
    // The viewer is not owned. This request is what lets TQXSpellChecker::Notification drop the
    // item when the viewer is freed, before FFolian would dangle.
    control->FreeNotification(FOwner);
    // A handler that is already assigned is left alone. FEventAssigned then stays false, so the
    // item's destructor does not remove a handler it did not install.
    if (IQXLiveSpell* live = item->GetLiveSpellInterface(); live && !live->IsLiveSpellingCheckEventAssigned()) {
        item->FEventAssigned = true;
        live->SetSpellingCheckEvent(TQXSpellingCheckEvent(FOwner, &TQXSpellChecker::DoLiveSpellingCheck));
    }
}

void TQXSpellFolianCollection::DeleteFolian(TCustomQXControl* control)
{
    // Deleting the item runs its destructor, which does the actual detaching. A control that is
    // not attached gives -1 and nothing happens.
    if (const int index = IndexOfFolian(control); index >= 0)
        Delete(index);
}

void TQXSpellFolianCollection::ValidateWord(const TQXUnicodeString& aWord)
{
    for (int i = 0; i < Count(); ++i)
        fw::ItemAs<TQXSpellFolianCollectionItem>(*this, i)->ValidateWord(aWord);
}

void TQXSpellFolianCollection::ClearLiveSpellingResults()
{
    for (int i = 0; i < Count(); ++i)
        fw::ItemAs<TQXSpellFolianCollectionItem>(*this, i)->ClearResults();
}

void TQXSpellFolianCollection::StartLiveSpelling()
{
    for (int i = 0; i < Count(); ++i)
        fw::ItemAs<TQXSpellFolianCollectionItem>(*this, i)->Start();
}

// ---- The component ----

TQXSpellChecker::TQXSpellChecker(fw::TComponent* owner) : TComponent(owner), FHelper(MakePlatformChecker()) { }

TQXSpellChecker::~TQXSpellChecker()
{
    // The service bridge and the viewers' live-spelling threads call the checker: the bridge lets go of the
    // component and the viewers are detached, each waiting for the checks under way, before it goes.
    UnregisterAsService();
    // The order is spelled out because members are destroyed in reverse order of declaration,
    // which would free FHelper before FFolians while viewers could still ask it about words.
    FFolians.reset();
    FHelper.reset();
}

void TQXSpellChecker::Publish(fw::Properties<TQXSpellChecker>& table)
{
    // Reading a form goes through SetLanguage, so a stored language also switches the checker. An
    // empty one is not written.
    table.Add("Language", &TQXSpellChecker::Language, &TQXSpellChecker::SetLanguage)
        .Stored(&TQXSpellChecker::StoreLanguage);
    table.Add("SpellFormStyle", &TQXSpellChecker::SpellFormStyle).Default(qxsfsClassic);
}

TQXUnicodeString TQXSpellChecker::CurrentLanguage() const
{
    return FHelper ? FHelper->GetLanguage() : TQXUnicodeString();
}

fw::TStrings* TQXSpellChecker::GetAvailableLanguages() const
{
    return FHelper ? FHelper->GetAvailableLanguages() : nullptr;
}

void TQXSpellChecker::SetLanguage(const TQXUnicodeString& aLanguage)
{
    // The value is kept even without a checker or when the checker does not accept it, so Language
    // tells what was asked for and CurrentLanguage what is in use.
    FLanguage = aLanguage;
    if (!FHelper)
        return;
    FHelper->SetLanguage(aLanguage);
    // The marks were made under the previous language and may be wrong under the new one.
    if (FFolians)
        FFolians->ClearLiveSpellingResults();
}

bool TQXSpellChecker::SupportsLanguage(const TQXUnicodeString& language) const
{
    return FHelper && FHelper->SupportsLanguage(language);
}

bool TQXSpellChecker::IsWordValid(const TQXUnicodeString& aWord) const
{
    return !FHelper || FHelper->IsWordValid(aWord);
}

fw::Owned<TQXStringList> TQXSpellChecker::Suggest(const TQXUnicodeString& aWord) const
{
    return FHelper ? FHelper->Suggest(aWord) : nullptr;
}

fw::Owned<TQXStringList> TQXSpellChecker::SuggestEx(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) const
{
    return FHelper ? FHelper->SuggestEx(aLanguage, aWord) : nullptr;
}

void TQXSpellChecker::AddToDictionary(const TQXUnicodeString& aWord)
{
    if (FHelper)
        FHelper->AddToDictionary(aWord);
}

void TQXSpellChecker::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    if (FHelper)
        FHelper->AddToIgnoreList(aWord);
}

void TQXSpellChecker::AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo)
{
    if (FHelper)
        FHelper->AddToAutoreplaceList(aWordFrom, aWordTo);
}

bool TQXSpellChecker::GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) const
{
    // Clearing first means that the caller's old text does not survive when there is no checker
    // and the call below is skipped.
    aWordTo.clear();
    return FHelper && FHelper->GetAutoCorrection(aWordFrom, aWordTo);
}

TQXSpellFormActions TQXSpellChecker::SupportsFeatures() const
{
    return FHelper ? FHelper->SupportsFeatures() : TQXSpellFormActions();
}

TQXTextReplacements TQXSpellChecker::CheckSentence(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) const
{
    return FHelper ? FHelper->CheckSentence(aLanguage, aSentence) : TQXTextReplacements();
}

fw::Owned<TQXStringList> TQXSpellChecker::GuessCompletions(const TQXUnicodeString& aWordStart) const
{
    return FHelper ? FHelper->GuessCompletions(aWordStart) : nullptr;
}

TQXUnicodeString TQXSpellChecker::GetLanguageNameFromCode(const TQXUnicodeString& language) const
{
    return FHelper ? FHelper->GetLanguageNameFromCode(language) : language;
}

bool TQXSpellChecker::IsAvailable() const
{
    // A checker that reports an empty language counts as not ready: live spelling then marks
    // nothing and RegisterAsService refuses.
    return FHelper && !FHelper->GetLanguage().empty();
}

int TQXSpellChecker::GetLanguageIndex() const
{
    fw::TStrings* languages = GetAvailableLanguages();
    return languages ? languages->IndexOf(CurrentLanguage()) : -1;
}

void TQXSpellChecker::SetLanguageIndex(int index)
{
    // An index outside the list is ignored. With three languages 0 to 2 are accepted, while 3, or
    // the -1 that GetLanguageIndex can return, leaves the language as it was.
    if (fw::TStrings* languages = GetAvailableLanguages(); languages && index >= 0 && index < languages->Count())
        SetLanguage(languages->Get(index));
}

void TQXSpellChecker::FillLanguageNames(fw::TStrings* strings) const
{
    UpdateStrings(strings, [&] {
        // Names are added in the order of the codes, so a position in strings can be passed to
        // SetLanguageIndex as long as strings keeps the order of insertion.
        if (fw::TStrings* languages = GetAvailableLanguages())
            for (int i = 0; i < languages->Count(); ++i)
                strings->Add(QXU_UnicodeToUIString(GetLanguageNameFromCode(languages->Get(i))));
    });
}

void TQXSpellChecker::Execute(TCustomFolianEdit* editor, TQXEnumScope scope)
{
    // Reset before the early return, so that a call that does nothing does not report the dialog
    // of an earlier run.
    FDialogShown = false;
    if (!FHelper || !editor)
        return;
    // The enumerator frees the dialog form with it, also when the walk fails.
    auto enumerator = fw::Make<TQXSpellWordEnumerator>(this);
    // Declared after the enumerator, the guard is destroyed first and can still read it, also when
    // Run throws.
    fw::ScopeGuard shown([&] { FDialogShown = enumerator->DialogShown(); });
    enumerator->Run(editor, scope);
}

// ProcessWord calls this before it puts the word on the checker's lists, so an OnSpellFormAction
// handler runs ahead of that change. For example, 14 becomes qxsfaChangeAll and raises the event
// but leaves the viewers' marks alone, while 13 does both. Cancel, which is 2, returns before the
// event.
void TQXSpellChecker::DoSpellFormAction(
    int modalResult, const TQXUnicodeString& aWord, const TQXUnicodeString& aReplaceTo)
{
    TQXSpellFormAction action;
    switch (modalResult) {
    case 7:
        action = qxsfaIgnore;
        break;
    case 13:
        action = qxsfaIgnoreAll;
        break;
    case 6:
        action = qxsfaChange;
        break;
    case 14:
        action = qxsfaChangeAll;
        break;
    case 1:
        action = qxsfaAdd;
        break;
    default:
        return;
    }
    if (OnSpellFormAction)
        OnSpellFormAction(this, aWord, aReplaceTo, action);
    if ((action == qxsfaIgnoreAll || action == qxsfaAdd) && FFolians)
        FFolians->ValidateWord(aWord);
}

void TQXSpellChecker::RegisterEditor(TCustomQXControl* edit)
{
    if (!FFolians)
        FFolians = fw::Make<TQXSpellFolianCollection>(this);
    FFolians->AddFolian(edit);
}

void TQXSpellChecker::UnregisterEditor(TCustomQXControl* edit)
{
    if (FFolians)
        FFolians->DeleteFolian(edit);
}

void TQXSpellChecker::StartLiveSpelling()
{
    if (FFolians)
        FFolians->StartLiveSpelling();
}

void TQXSpellChecker::DoLiveSpellingCheck(fw::TObject*, const TQXUnicodeString& aWord, int, bool& misspelled)
{
    // The result is written on every call, whatever the caller passed in. This runs on the
    // viewers' threads, so it must not read FLanguage, which SetLanguage writes on the main
    // thread.
    misspelled = IsAvailable() && !IsWordValid(aWord);
}

namespace {

/// The suite's bridge, when it is the framework's spell-checker service.
std::shared_ptr<IQXSpellCheckerService> RegisteredBridge(fw::TPlatformServices& services)
{
    // The cast gives null when no service is registered or when it is of another kind, and both
    // callers then leave it alone.
    return std::dynamic_pointer_cast<IQXSpellCheckerService>(
        services.GetPlatformService<fw::IFMXSpellCheckerService>());
}

} // namespace

bool TQXSpellChecker::RegisterAsService()
{
    // Availability is tested only at this moment. The constructor sets no language, so one
    // normally has to be set before registering.
    if (!IsAvailable())
        return false;
    fw::TPlatformServices* services = fw::TPlatformServices::Current();
    std::shared_ptr<IQXSpellCheckerService> bridge = services ? RegisteredBridge(*services) : nullptr;
    if (!bridge)
        return false;
    bridge->SetChecker(this);
    return true;
}

void TQXSpellChecker::UnregisterAsService()
{
    // The destructor calls this, and an exception that left a destructor would end the program.
    try {
        if (fw::TPlatformServices* services = fw::TPlatformServices::Current())
            if (std::shared_ptr<IQXSpellCheckerService> bridge = RegisteredBridge(*services))
                bridge->RemoveChecker(this);
    } catch (const std::exception&) {
    }
}

void TQXSpellChecker::Notification(fw::TComponent* component, fw::TOperation operation)
{
    TComponent::Notification(component, operation);
    // FFolians is null until the first RegisterEditor. Controls that were never attached can
    // arrive here too, and DeleteFolian ignores them.
    if (operation == fw::opRemove && FFolians)
        if (auto* control = dynamic_cast<TCustomQXControl*>(component))
            FFolians->DeleteFolian(control);
}

} // namespace folian
