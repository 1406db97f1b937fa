#include "framework/core/fwObject.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(circle->InheritsFrom(TOther::StaticClass()));
    EXPECT_EQ(TCircle::StaticClass()->Parent, TShape::StaticClass());
}
