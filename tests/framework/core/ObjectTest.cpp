/*
 * Checks the life cycle and the class information of `fw::TObject`: the phases of creation and
 * destruction, weak references, ancestry, creation through class references, the name registry and
 * deferred deletion. Small hierarchies declared with `FW_CLASS` serve as subjects. The shapes
 * write their phases to the shared `Log`, which life-cycle tests clear first. The registry is
 * shared as well, so the test that registers classes takes them out again.
 */
#include "framework/core/fwObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Log;

class TShape : public fw::TObject {
    FW_CLASS(TShape, fw::TObject)

public:
    TShape() { Log.push_back("TShape()"); }
    ~TShape() override { Log.push_back("~TShape"); }
    virtual std::string Kind() const { return "shape"; }

protected:
    // A virtual call from the constructor or destructor of `TShape` would give "shape" even for a
    // circle. "circle" in the log therefore proves that `Init` and `Dispose` run while the whole
    // object exists.
    void Init() override { Log.push_back("Init " + Kind()); }
    void Dispose() override { Log.push_back("Dispose " + Kind()); }
};

class TCircle : public TShape {
    FW_CLASS(TCircle, TShape)

public:
    std::string Kind() const override { return "circle"; }
};

class TOther : public fw::TObject {
    FW_CLASS(TOther, fw::TObject)
};

} // namespace

TEST(Object, MakeRunsInitAfterConstructionAndDisposeBeforeDestruction)
{
    Log.clear();
    {
        fw::Owned<TShape> shape = fw::Make<TCircle>();
        EXPECT_EQ(shape->ClassName(), "TCircle");
    }
    // The virtual members reach the most derived class in both phases.
    EXPECT_EQ(Log, (std::vector<std::string>{"TShape()", "Init circle", "Dispose circle", "~TShape"}));
}

TEST(Object, WeakReadsNullOnceTheObjectIsGone)
{
    fw::Weak<TShape> weak;
    fw::Weak<fw::TObject> copy;
    {
        auto circle = fw::Make<TCircle>();
        weak = circle.get();
        // A weak reference to a base class can be taken from one to a derived class. It follows
        // the object itself, so both read null once the circle is gone.
        copy = weak;
        EXPECT_EQ(weak.Get(), circle.get());
        EXPECT_EQ(copy.Get(), circle.get());
    }
    EXPECT_FALSE(weak);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(Object, ClassInfoKnowsItsAncestors)
{
    auto circle = fw::Make<TCircle>();
    EXPECT_TRUE(circle->InheritsFrom(TShape::StaticClass()));
    EXPECT_TRUE(circle->InheritsFrom(fw::TObject::StaticClass()));
    // Sharing `TObject` as an ancestor does not make one class inherit from the other.
    EXPECT_FALSE(circle->InheritsFrom(TOther::StaticClass()));
    EXPECT_EQ(TCircle::StaticClass()->Parent, TShape::StaticClass());
}

namespace {

/// A hierarchy made by reference with an owner argument, as components are.
class TPart : public fw::TObject {
    FW_CLASS(TPart, fw::TObject)

public:
    using ConstructorArgs = fw::ConstructorArgs<TPart*>;
    // The `ConstructorArgs` alias above names the arguments that `ClassRef<TPart>::Create` takes
    // and hands to this constructor; derived classes inherit the constructor and so can be made in
    // the same way.
    explicit TPart(TPart* owner) : Owner(owner) { }
    TPart* Owner = nullptr;
    bool Initialised = false;

protected:
    // Shows that creation through a class reference runs the second phase too, and not just the
    // constructor.
    void Init() override { Initialised = true; }
};

class TWheel : public TPart {
    FW_CLASS(TWheel, TPart)

public:
    using TPart::TPart;
};

class TAbstractPart : public TPart {
    FW_CLASS(TAbstractPart, TPart)

public:
    using TPart::TPart;
    // The pure virtual member leaves the class with class information but no way to make an
    // instance.
    virtual void Spin() = 0;
};

} // namespace

TEST(Object, ClassRegistryFindsCaselessAndChecksTheCast)
{
    fw::RegisterClass<TWheel>();
    fw::RegisterClass<TCircle>();
    fw::RegisterClass<TWheel>(); // again: nothing happens
    EXPECT_EQ(fw::FindClass("twheel"), TWheel::StaticClass());
    EXPECT_EQ(fw::FindClass("TWHEEL", TPart::StaticClass()), TWheel::StaticClass());
    // The second argument limits the search: the name is registered, but `TWheel` does not descend
    // from `TShape`.
    EXPECT_EQ(fw::FindClass("TWheel", TShape::StaticClass()), nullptr);
    EXPECT_EQ(fw::FindClass("TNothing"), nullptr);

    fw::ClassRef<TPart> ref = fw::FindClassRef<TPart>("TWheel");
    EXPECT_EQ(ref.Name(), "TWheel");
    EXPECT_EQ(ref.Parent().Info(), TPart::StaticClass());
    // A registered class outside the hierarchy raises, whereas an unknown name, as in the next
    // line, gives an empty reference. Callers have to handle both outcomes.
    EXPECT_THROW(fw::FindClassRef<TPart>("TCircle"), fw::EInvalidCast);
    EXPECT_FALSE(fw::FindClassRef<TPart>("TNothing"));

    // A class of the same name but another identity cannot take the place of the first.
    static const fw::TClassInfo impostor{"TWHEEL", fw::TObject::StaticClass()};
    // Names are compared without regard to case, so `TWHEEL` collides with the registered
    // `TWheel`.
    EXPECT_THROW(fw::RegisterClass(&impostor), fw::Exception);
    fw::UnregisterClass(TWheel::StaticClass());
    fw::UnregisterClass(TCircle::StaticClass());
    EXPECT_EQ(fw::FindClass("TWheel"), nullptr);
}

TEST(Object, ClassRefCreatesWithTheHierarchysArguments)
{
    TPart owner(nullptr);
    fw::ClassRef<TPart> ref = fw::ClassOf<TWheel>();
    // The reference is typed by the base but creates the class it holds, a `TWheel`.
    fw::Owned<TPart> wheel = ref.Create(&owner);
    EXPECT_EQ(wheel->ClassType(), TWheel::StaticClass());
    EXPECT_EQ(wheel->Owner, &owner);
    EXPECT_TRUE(wheel->Initialised);

    // The cast succeeds, since the class does descend from `TPart`; it is `Create` that raises for
    // a class that cannot be instantiated, and for an empty reference in the next line.
    EXPECT_THROW(fw::ClassRef<TPart>::Cast(TAbstractPart::StaticClass()).Create(&owner), fw::Exception);
    EXPECT_THROW(fw::ClassRef<TPart>().Create(&owner), fw::Exception);
    // A TObject reference to a class that needs an owner cannot make one without it.
    EXPECT_THROW(fw::ClassRef<fw::TObject>(fw::ClassOf<TWheel>()).Create(), fw::Exception);
}

TEST(Object, DeleteLaterDisposesNowAndDeletesAfterTheHandler)
{
    Log.clear();
    fw::Weak<TShape> weak;
    {
        fw::HandlerScope outer;
        {
            fw::HandlerScope inner;
            auto circle = fw::Make<TCircle>();
            weak = circle.get();
            // Ownership passes to the deferral. `Dispose` runs at once, while the destructor waits
            // until the outermost `HandlerScope` ends, so a handler of the object that is still
            // running does not lose its memory.
            fw::DeleteLater(std::move(circle));
            EXPECT_EQ(Log.back(), "Dispose circle");
            EXPECT_FALSE(weak); // gone for everyone else at once
        }
        EXPECT_EQ(Log.back(), "Dispose circle"); // still in memory inside the outer handler
    }
    EXPECT_EQ(Log.back(), "~TShape");
    // The later deletion must not dispose of the object a second time.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Dispose circle"), 1);

    // Outside any handler the event loop deletes the object when it is idle.
    fw::DeleteLater(fw::Make<TShape>());
    EXPECT_EQ(Log.back(), "Dispose shape");
    // Takes the place of the idle event loop, which does not run in this test.
    fw::DeleteDeferred();
    EXPECT_EQ(Log.back(), "~TShape");
}

namespace {

struct TPublishing : fw::TObject {
    FW_CLASS(TPublishing, fw::TObject)

public:
    static void Publish(fw::Properties<TPublishing>&) { }
};

// Ordinary name lookup finds the inherited `Publish` in this class as well, so the class
// information has to tell an inherited member from one declared here.
struct TInheritsPublish : TPublishing {
    FW_CLASS(TInheritsPublish, TPublishing)
};

} // namespace

// Stands in for the streaming layer's definition.
template <> const void* fw::BuildPublished<TPublishing>(const fw::TClassInfo& info)
{
    // Returning the address of the argument gives the test a value it can recognise: it proves
    // that `MakePublished` leads to this specialisation and passes the class information on.
    return &info;
}

TEST(Object, OnlyAClassWithItsOwnPublishGetsATableMaker)
{
    EXPECT_EQ(TPublishing::StaticClass()->MakePublished(*TPublishing::StaticClass()), TPublishing::StaticClass());
    // Null means that the class adds no table of its own, whether its base publishes or, as with
    // `TShape`, nobody does.
    EXPECT_EQ(TInheritsPublish::StaticClass()->MakePublished, nullptr);
    EXPECT_EQ(TShape::StaticClass()->MakePublished, nullptr);
}
