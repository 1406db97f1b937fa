/*
 * Tests the change notifications of an integer rectangle and the streaming of collections whose
 * items differ in class. A builder wraps a collection: writing it sends out one entry per item
 * with its class, and reading it fills entries that BuildCollection then turns into the target's
 * items. Classes are looked up by name, so they are registered by a static object before any test
 * runs. Items whose class does not fit the target must be refused.
 */
#include "foundation/fmxQXClasses.h"

#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

struct DocObject : fw::TCollectionItem {
    FW_CLASS(DocObject, fw::TCollectionItem)
public:
    using fw::TCollectionItem::TCollectionItem;
    int Number = 0;
    static void Publish(fw::Properties<DocObject>& table) { table.Add("Number", &DocObject::Number).Default(0); }
    // A source of this class or a derived one is copied. Anything else, including null, for which
    // dynamic_cast yields null, goes to the base class.
    void Assign(const fw::TPersistent* source) override
    {
        if (auto* other = dynamic_cast<const DocObject*>(source)) {
            Number = other->Number;
            return;
        }
        fw::TCollectionItem::Assign(source);
    }
};

// The inherited Assign copies only Number, so Data surviving a round trip shows that the builder
// does not rely on Assign alone.
struct PathObject : DocObject {
    FW_CLASS(PathObject, DocObject)
public:
    using DocObject::DocObject;
    fw::UnicodeString Data;
    static void Publish(fw::Properties<PathObject>& table) { table.Add("Data", &PathObject::Data); }
};

/// A collection item that is not a document object.
struct Intruder : fw::TCollectionItem {
    FW_CLASS(Intruder, fw::TCollectionItem)
public:
    using fw::TCollectionItem::TCollectionItem;
};

struct Classes {
    Classes()
    {
        fw::RegisterClass<DocObject>();
        fw::RegisterClass<PathObject>();
        // Registered on purpose: its refusal then depends on its base class and not on an unknown
        // name.
        fw::RegisterClass<Intruder>();
    }
};
// Constructed during static initialisation, before main starts the tests.
const Classes registered;

/// The collection value of the builder over `source`.
std::string WriteBuilder(fw::TCollection& source)
{
    TQXMemoryStream stream;
    TQXCollectionBuilder builder(nullptr, source);
    TQXWriter writer(stream);
    writer.WriteCollection(builder);
    // The bytes are copied into a string because the stream ends with this function.
    return std::string(stream.View());
}

void ReadBuilder(const std::string& bytes, fw::TCollection& target)
{
    fw::TByteViewStream stream(bytes);
    TQXCollectionBuilder builder(nullptr, target);
    fw::TReader reader(stream);
    reader.ReadCollection(builder);
    // Reading only fills the builder's entries. The target receives its items here, so this call
    // has to come after ReadCollection.
    builder.BuildCollection();
}

} // namespace

TEST(QXIntegerRect, ChangesAndUpdates)
{
    TQXIntegerRect rect;
    EXPECT_EQ(rect.GetRect(), (TQXIntRect{0, 0, 1000, 1000}));
    int changes = 0;
    rect.OnChange = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, &rect);
        ++changes;
    };
    rect.SetLeft(5);
    // Setting the value already held does not notify.
    rect.SetLeft(5);
    EXPECT_EQ(changes, 1);
    rect.BeginUpdate();
    rect.SetTop(7);
    rect.SetBottom(9);
    rect.EndUpdate();
    // EndUpdate sends no late notification for the two changes made inside the block.
    EXPECT_EQ(changes, 1);
    rect.SetValues(1, 2, 3, 4);
    rect.SetAll(8);
    TQXIntegerRect other;
    other.SetRect({10, 20, 30, 40});
    rect.Assign(&other);
    // Setting all sides at once and assigning are silent too, so the count is still the one from
    // SetLeft.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rect.GetRect(), (TQXIntRect{10, 20, 30, 40}));
    EXPECT_THROW(rect.Assign(nullptr), fw::EConvertError);

    EXPECT_EQ(fw::GetPropText(rect, "Right"), u"30");
    fw::SetPropValue(rect, "Bottom", std::int64_t{44});
    EXPECT_EQ(rect.Bottom(), 44);
    // Writing through the published property notifies like a direct setter, which brings the count
    // to 2.
    EXPECT_EQ(changes, 2);
}

TEST(QXCollectionBuilder, StreamsItemsOfMixedClasses)
{
    fw::TCollection source(fw::ClassOf<DocObject>());
    static_cast<DocObject*>(source.Add())->Number = 1;
    // The collection is declared for DocObject but accepts a derived class, which is what makes
    // its items mixed.
    auto* path = static_cast<PathObject*>(source.Add(fw::ClassOf<PathObject>()));
    path->Number = 2;
    path->Data = u"M 0 0 L 10 10";
    auto bytes = WriteBuilder(source);
    EXPECT_EQ(source.Count(), 2); // writing lends the items and leaves them in place

    fw::TCollection target(fw::ClassOf<DocObject>());
    // This old item has to disappear: a count of 2 after reading, not 3, shows that building
    // replaces the contents.
    target.Add();
    ReadBuilder(bytes, target);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0)->ClassName(), "DocObject");
    EXPECT_EQ(fw::ItemAs<DocObject>(target, 0)->Number, 1);
    auto* back = fw::ItemAs<PathObject>(target, 1);
    EXPECT_EQ(back->Number, 2);
    EXPECT_EQ(back->Data, u"M 0 0 L 10 10");

    // Building from entries that were lent keeps the items.
    TQXCollectionBuilder builder(nullptr, target);
    builder.BuildCollection();
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(fw::ItemAs<PathObject>(target, 1)->Data, u"M 0 0 L 10 10");
}

TEST(QXCollectionBuilder, RefusesClassesOutsideTheTargetItems)
{
    // This collection accepts any collection item, so it can produce a stream that a DocObject
    // collection must reject.
    fw::TCollection foreign(fw::ClassOf<fw::TCollectionItem>());
    foreign.Add(fw::ClassOf<Intruder>());
    auto bytes = WriteBuilder(foreign);

    fw::TCollection target(fw::ClassOf<DocObject>());
    EXPECT_THROW(ReadBuilder(bytes, target), fw::Exception);
    EXPECT_EQ(target.Count(), 0);

    TQXCollectionBuilder builder(nullptr, target);
    auto* entry = static_cast<TQXCollectionBuilderItem*>(builder.Add());
    // The names fail for different reasons: a registered item outside DocObject's family, a name
    // that is not registered, and a class that is not a collection item.
    for (auto name : {u"Intruder", u"NoSuchClass", u"TQXIntegerRect"}) {
        try {
            entry->SetItemClassName(name);
            ADD_FAILURE() << "accepted";
        } catch (const EFolianError& e) {
            EXPECT_EQ(e.Message(), u"Unknown collection item class in DocObjects: " + std::u16string(name));
        }
        // A refused name must leave the entry without an item, so the same entry can be tried
        // again.
        EXPECT_EQ(entry->Item(), nullptr);
    }
    entry->SetItemClassName(u"PathObject");
    ASSERT_NE(entry->Item(), nullptr);
    DocObject model(nullptr);
    model.Number = 12;
    entry->SetItem(&model);
    EXPECT_EQ(static_cast<DocObject*>(entry->Item())->Number, 12);
}
