/*
 * Exercises component ownership, naming, notifications and state flags. Listeners share one log
 * through a pointer, so the order of its lines shows who was told what, and when each component
 * was disposed of. Other tests use sample components that refer to each other without owning each
 * other, and check that a reference is cleared when its target is destroyed. The last ones read
 * state flags from inside callbacks, because those flags are set only while the work is going on.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

/// Logs what it hears and when it goes.
class TListener : public fw::TComponent {
    FW_CLASS(TListener, fw::TComponent)

public:
    TListener(fw::TComponent* owner, std::vector<std::string>* log) : TComponent(owner), FLog(log) { }
    void Notification(fw::TComponent* component, fw::TOperation operation) override
    {
        // The line is logged before the inherited call, so it comes ahead of whatever that call
        // sets off.
        FLog->push_back(fw::UnicodeToUtf8(Name()) + " hears " + std::string(fw::EnumName(operation)) + " "
            + fw::UnicodeToUtf8(component->Name()));
        TComponent::Notification(component, operation);
    }

protected:
    void Dispose() override
    {
        // Logging before the inherited Dispose puts an owner's line ahead of those of the
        // components it frees, as in "Form goes", "B goes".
        FLog->push_back(fw::UnicodeToUtf8(Name()) + " goes");
        TComponent::Dispose();
    }

private:
    // Not owned; the log has to be declared before the listeners so that it is still there when
    // they log their end.
    std::vector<std::string>* FLog;
};

TListener* Listener(fw::TComponent& owner, std::u16string_view name, std::vector<std::string>& log)
{
    auto c = fw::Make<TListener>(&owner, &log);
    // The name is set before insertion because the insert notification already logs it.
    c->SetName(name);
    return static_cast<TListener*>(owner.InsertComponent(std::move(c)));
}

} // namespace

TEST(Component, OwnerFreesWhatItOwnsAndTellsTheTree)
{
    std::vector<std::string> log;
    {
        auto form = fw::Make<TListener>(nullptr, &log);
        form->SetName(u"Form");
        // A new component is part of the tree by the time the news goes out, so it hears its own
        // insertion: A's is heard by Form and A, B's by Form, A and B.
        auto* a = Listener(*form, u"A", log);
        Listener(*form, u"B", log);
        EXPECT_EQ(form->ComponentCount(), 2);
        EXPECT_EQ(a->Owner(), form.get());
        // Lookup ignores case, so "b" finds B, the second component. An empty name finds nothing.
        EXPECT_EQ(form->FindComponent(u"b"), form->Components(1));
        EXPECT_EQ(form->FindComponent(u""), nullptr);
        EXPECT_EQ(log,
            (std::vector<std::string>{"Form hears opInsert A", "A hears opInsert A", "Form hears opInsert B",
                "A hears opInsert B", "B hears opInsert B"}));
        log.clear();
        // Removing tells the owner's tree; the removed component is the caller's from then on.
        fw::Owned<fw::TComponent> removed = form->RemoveComponent(a);
        EXPECT_EQ(removed->Owner(), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"Form hears opRemove A", "A hears opRemove A", "B hears opRemove A"}));
        // The form no longer owns A, so removing it a second time is an error.
        EXPECT_THROW(form->RemoveComponent(a), fw::EComponentError);
        log.clear();
    }
    // The removed component went first (declared later), then the form and what it still owned.
    EXPECT_EQ(log, (std::vector<std::string>{"A goes", "Form goes", "B goes"}));
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings)
{
    auto form = fw::Make<TSample>(nullptr);
    auto* a = fw::MakeComponent<TSample>(*form);
    auto* b = fw::MakeComponent<TSample>(*form);
    a->SetName(u"Sheet_1");
    EXPECT_THROW(b->SetName(u"SHEET_1"), fw::EComponentError);
    // In turn: a leading digit, a space, a dot, a letter outside ASCII and a hyphen. A refused
    // name leaves the old one in place, which is still empty here.
    for (const char16_t* bad : {u"1abc", u"a b", u"a.b", u"\u00e9", u"a-b"})
        EXPECT_THROW(b->SetName(bad), fw::EComponentError) << fw::UnicodeToUtf8(bad);
    EXPECT_EQ(b->Name(), u"");
    b->SetName(u"_b2");
    a->SetName(u"");
    b->SetName(u""); // several may be unnamed
    a->SetName(u"sheet_1"); // a rename to itself in other case
    auto loose = fw::Make<TSample>(nullptr);
    loose->SetName(u"Sheet_1");
    // With no owner the name was free to use; the clash with "sheet_1" shows only on insertion,
    // where siblings are compared without regard to case.
    EXPECT_THROW(form->InsertComponent(std::move(loose)), fw::EComponentError);
    EXPECT_THROW(form->InsertComponent(nullptr), fw::EComponentError);
}

TEST(Component, FreeNotificationsAreMutual)
{
    auto form = fw::Make<TSample>(nullptr);
    auto* viewer = fw::MakeComponent<TSample>(*form);
    auto sheet = fw::Make<TSample>(nullptr); // elsewhere, not owned by the form
    // Each points at the other and neither owns the other, so whichever goes first must be
    // forgotten by the one that stays.
    viewer->SetBuddy(sheet.get());
    sheet->SetBuddy(viewer);
    sheet.reset();
    EXPECT_EQ(viewer->Buddy(), nullptr);
    // The other way round: the viewer goes first, and the sheet must not keep it.
    auto other = fw::Make<TSample>(nullptr);
    other->SetBuddy(viewer);
    viewer->SetBuddy(other.get());
    // Frees the viewer along with its owner. The viewer pointer dangles from here on, so only the
    // other side can be asked.
    form.reset();
    EXPECT_EQ(other->Buddy(), nullptr);
}

TEST(Component, StatesWhileWritingAndDesigning)
{
    struct TWatched : TSample {
        using TSample::TSample;
        bool WritingSeen = false;
        void DefineProperties(fw::TFiler& filer) override
        {
            // The writer calls this in the middle of writing, the only moment at which the flag
            // can be observed; it is gone again once WriteRootComponent returns.
            WritingSeen = ComponentState().Has(fw::csWriting);
            TSample::DefineProperties(filer);
        }
    };
    TWatched watched(nullptr);
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteRootComponent(watched);
    EXPECT_TRUE(watched.WritingSeen);
    EXPECT_FALSE(watched.ComponentState().Has(fw::csWriting));

    auto form = fw::Make<TSample>(nullptr);
    auto* child = fw::MakeComponent<TSample>(*form);
    // The designing flag is passed down to components already owned, and one inserted later takes
    // it over from its owner.
    form->SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Has(fw::csDesigning));
    auto* later = fw::MakeComponent<TSample>(*form);
    EXPECT_TRUE(later->ComponentState().Has(fw::csDesigning));
    form->SetDesigning(false);
    EXPECT_FALSE(child->ComponentState().Has(fw::csDesigning));
}

TEST(Component, DestroyingStateWhileGoing)
{
    struct TDying : fw::TComponent {
        using TComponent::TComponent;
        bool* Seen = nullptr;
        void Notification(fw::TComponent* component, fw::TOperation operation) override
        {
            // Seen stays null in the component being destroyed, so only the watcher records
            // anything.
            if (operation == fw::opRemove && Seen)
                *Seen = component->ComponentState().Has(fw::csDestroying);
            TComponent::Notification(component, operation);
        }
    };
    bool seen = false;
    auto watcher = fw::Make<TDying>(nullptr);
    watcher->Seen = &seen;
    auto doomed = fw::Make<TDying>(nullptr);
    // Neither component owns the other, so this registration is what brings the watcher the
    // opRemove. It arrives while the sender can still be read, with csDestroying already set.
    doomed->FreeNotification(watcher.get());
    doomed.reset();
    EXPECT_TRUE(seen);
}
