/*
 * Checks that a viewer's SVG paths are kept in an object of its document: found or made on
 * request, saved and loaded with the document, and copied by assignment. The first test covers
 * lookup without side effects; the second follows one path item through a QXF stream into another
 * viewer and then into a free-standing collection.
 */
#include "viewer/fmxQXSVGPathDocObject.h"

#include "ViewerFixture.h"

#include "foundation/fmxQXClasses.h"

using namespace folian;
using namespace folian::testing;

namespace {

using SVGPathDocObjectTest = ViewerTest;

TEST_F(SVGPathDocObjectTest, TheObjectIsFoundOrMadeOnlyWhenAskedTo)
{
    EXPECT_EQ(GetSVGCollectionFromDocObject(Viewer), nullptr);
    EXPECT_EQ(GetSVGPathDocObject(Viewer, false), nullptr);
    EXPECT_EQ(Viewer->DocObjectsIfMade(), nullptr) << "looking makes nothing";
    // Without a viewer the answer is null even when making is asked for.
    EXPECT_EQ(GetSVGPathDocObject(nullptr, true), nullptr);

    TQXSVGPathsDocObject* made = GetSVGPathDocObject(Viewer, true);
    ASSERT_NE(made, nullptr);
    // Asking again returns the existing object, which is why the count below stays 1.
    EXPECT_EQ(GetSVGPathDocObject(Viewer, true), made);
    EXPECT_EQ(GetSVGCollectionFromDocObject(Viewer), made->Paths());
    EXPECT_EQ(Viewer->DocObjects()->Count(), 1);
}

TEST_F(SVGPathDocObjectTest, PathsTravelWithTheDocumentAndAreCopiedByAssignment)
{
    Viewer->SetStyle(Style.get());
    // One option writes the document objects and the other reads them; the second viewer below
    // takes over the same set.
    Viewer->SetQXFOptions(Viewer->QXFOptions() + TQXFOptions{qxfoSaveDocObjects, qxfoLoadDocObjects});
    Viewer->AddNL(u"icon", 0, 0);
    TQXSVGPathCollectionItem* item = GetSVGPathDocObject(Viewer, true)->Paths()->Add();
    item->Name = u"doc";
    item->Path = u"M0 0 L10 0 L10 10 Z";
    item->ViewBox()->SetRight(10);
    item->ViewBox()->SetBottom(10);

    TQXMemoryStream stream;
    ASSERT_TRUE(Viewer->SaveQXFToStream(stream, false));
    stream.SetPosition(0);
    auto* other = Form->AddChild(fw::Make<TFolian>());
    other->SetStyle(Style.get());
    other->SetQXFOptions(Viewer->QXFOptions());
    // Makes sure the loaded object cannot have been there before the load.
    ASSERT_EQ(other->DocObjectsIfMade(), nullptr);
    ASSERT_TRUE(other->LoadQXFFromStream(stream));
    ASSERT_NE(other->DocObjectsIfMade(), nullptr) << "a viewer that had no objects yet takes the stored ones";
    TQXSVGPathCollection* paths = GetSVGCollectionFromDocObject(other);
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(paths->Count(), 1);
    EXPECT_EQ(paths->Items(0)->Path, u"M0 0 L10 0 L10 10 Z");
    EXPECT_EQ(paths->Items(0)->ViewBox()->Right(), 10);
    // Find answers with the index of the path of that name, here the first.
    EXPECT_EQ(paths->Find(u"doc"), 0);

    auto copy = fw::Make<TQXDocObjectCollection>(nullptr);
    copy->Assign(Viewer->DocObjects());
    auto* copied = dynamic_cast<TQXSVGPathsDocObject*>(copy->Items(0));
    ASSERT_NE(copied, nullptr);
    // The copy has a collection of its own, so changing it leaves the viewer's paths alone.
    EXPECT_NE(copied->Paths(), item->Collection());
    EXPECT_EQ(copied->Paths()->Items(0)->Name, u"doc");
}

} // namespace
