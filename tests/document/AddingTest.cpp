// Appending items and text: paragraph adjustment, pending checkpoints, and splitting text into paragraphs,
// lines, tabs and page breaks.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::Describe;
using testing::MakeTestDocument;

// Describe ends its answer with a line counting the checkpoints. Adding it here keeps the expected
// lists to the items; tests with checkpoints pass their own tail.
std::vector<std::string> Lines(std::initializer_list<std::string> items, const std::string& tail = "checkpoints 0")
{
    std::vector<std::string> lines(items);
    lines.push_back(tail);
    return lines;
}

/// A stand-in for a list marker: a non-text item of the marker's kind.
class MarkerLike : public TCustomQXItemInfo {
    FW_CLASS(MarkerLike, TCustomQXItemInfo)

public:
    // The style number is what marks an item as a list marker for the document; the class is
    // otherwise plain.
    explicit MarkerLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikListMarker; }
};

/// An item whose host notification fails.
class FailingItem : public TCustomQXItemInfo {
    FW_CLASS(FailingItem, TCustomQXItemInfo)

public:
    explicit FailingItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -100; }
    // Throws while the item is being taken in, which lets a test see what the document keeps of an
    // addition that did not finish.
    void Inserting(TCustomQXData*, TQXUnicodeString&, bool) override { throw std::runtime_error("refused"); }
};

TEST(Adding, ItemsStartParagraphsLinesOrContinue)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"first", 0, -1, {}, true); // an empty document: starts paragraph 0
    doc->AddNLW(u"same line", 1, -1, {}, true);
    doc->AddBreak(0, qxbsLine, 0, {});
    doc->AddNLW(u"after break", 0, -1, {}, true); // a break is full-width: a new paragraph
    // With the mode off, a paragraph number of 0 or more starts a new line inside the current
    // paragraph instead of a new paragraph.
    doc->SetAddParagraphMode(false);
    doc->AddNLW(u"x", 0, 2, {}, false); // with the add mode off: a line of the same paragraph
    doc->AddBreak(0, qxbsLine, 0, {}); // a full-width item is never a line of another item's paragraph
    doc->AddNLW(u"y", 0, -1, {}, false); // nor continued; with the add mode off a line follows it
    doc->SetAddParagraphMode(true);
    // Text style -1 is stored as 2147483647, the paragraph's default style. The next call adds the
    // same text in style 0, and there the tab is dropped: "ab".
    doc->AddNLW(u"a\tb", -1, 3, {}, true); // the paragraph default keeps its tab
    doc->AddNLW(u"a\tb", 0, -1, {}, true);
    // A line begins with P for a new paragraph, L for a new line in the same one and a minus sign
    // for an item that continues the line. The paragraph number follows, then class, style number
    // and text, and where present the checkpoint and tag.
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXTextItemInfo 0 \"first\"",
            "-0 TQXTextItemInfo 1 \"same line\"",
            "P0 TQXBreakItemInfo -1 \"\"",
            "P0 TQXTextItemInfo 0 \"after break\"",
            "L2 TQXTextItemInfo 0 \"x\"",
            "P0 TQXBreakItemInfo -1 \"\"",
            "L0 TQXTextItemInfo 0 \"y\"",
            "P3 TQXTextItemInfo 2147483647 \"a\tb\"",
            "-3 TQXTextItemInfo 0 \"ab\"",
        }));
}

TEST(Adding, AfterAListMarkerAnEmptyItemKeepsItsLine)
{
    auto doc = MakeTestDocument();
    doc->AddItem({}, fw::Make<MarkerLike>(doc.get()));
    // The text opens paragraph 3 and would leave the marker alone in its own. An empty text item
    // in style 0 is therefore put behind the marker first, which makes three items from two calls.
    doc->AddNLW(u"text", 1, 3, {}, true);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 MarkerLike -11 \"\"",
            "-0 TQXTextItemInfo 0 \"\"",
            "P3 TQXTextItemInfo 1 \"text\"",
        }));
}

TEST(Adding, PendingCheckpointGoesToTheNextItem)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"a", 0, 0, {}, true);
    // Nothing is attached yet: the request waits until the next item is added, here "b".
    doc->AddNamedCheckpoint(u"one");
    doc->AddNLW(u"b", 0, 0, {}, true);
    doc->AddNamedCheckpoint(u"two");
    doc->AddNamedCheckpoint(u"ignored"); // one is pending already
    doc->AddNLW(u"c", 0, -1, {}, true);
    // A copied item's own record becomes the pending request.
    auto copy = fw::Make<TQXTextItemInfo>(doc.get());
    // The item holds its checkpoint as a plain pointer and takes over ownership, hence the release
    // from the owning handle.
    copy->Checkpoint = fw::Make<TQXCPInfo>().release();
    copy->Checkpoint->Name = u"copied";
    doc->AddItem(u"d", std::move(copy));
    EXPECT_EQ(Describe(*doc),
        Lines(
            {
                "P0 TQXTextItemInfo 0 \"a\"",
                "P0 TQXTextItemInfo 0 \"b\" cp=one",
                "-0 TQXTextItemInfo 0 \"c\" cp=two",
                "P0 TQXTextItemInfo 0 \"d\" cp=copied",
            },
            "checkpoints 3"));
    // The chain lists name and item index in document order, so it also shows that the records are
    // linked to each other and not just reachable from their items.
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"one@1", "two@2", "copied@3"}));
    EXPECT_EQ(doc->GetItemCheckpoint(3)->ItemNo, 3);
}

TEST(Adding, SectionsBetweenNamedCheckpointsOfAddedItems)
{
    auto doc = MakeTestDocument();
    for (const char16_t* text : {u"0", u"1", u"2", u"3", u"4", u"5", u"6"}) {
        // The request has to be made before the text it is meant for, so "start" lands on item 2,
        // the unnamed one on item 3 and "end" on item 5.
        if (text[0] == u'2')
            doc->AddNamedCheckpoint(u"start");
        else if (text[0] == u'3')
            doc->AddCheckpointTag(u"unnamed"); // does not end the section
        else if (text[0] == u'5')
            doc->AddNamedCheckpoint(u"end");
        doc->AddNL(text, 0, 0);
    }
    // Removes from the item with the given checkpoint up to, but not including, the next one with
    // a named checkpoint: items 2, 3 and 4. Their two checkpoints go with them, so of three only
    // "end" is left.
    doc->DeleteSection(u"start");
    EXPECT_EQ(Describe(*doc),
        Lines({"P0 TQXTextItemInfo 0 \"0\"", "P0 TQXTextItemInfo 0 \"1\"", "P0 TQXTextItemInfo 0 \"5\" cp=end",
                  "P0 TQXTextItemInfo 0 \"6\""},
            "checkpoints 1"));
}

TEST(Adding, AnItemThatFailsToEnterLeavesItsCheckpointPending)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"a", 0, 0, {}, true);
    doc->AddNamedCheckpoint(u"kept");
    // The exception reaches the caller, and the document must look as if the call had not been
    // made: no item, and the checkpoint still waiting for "b".
    EXPECT_THROW(doc->AddItem({}, fw::Make<FailingItem>(doc.get())), std::runtime_error);
    doc->AddNLW(u"b", 0, 0, {}, true);
    EXPECT_EQ(
        Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"a\"", "P0 TQXTextItemInfo 0 \"b\" cp=kept"}, "checkpoints 1"));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"kept@1"}));
}

struct TextCase {
    // Some texts are written in two pieces because a hex escape takes in as many hex digits as
    // follow it: without the split, \x2028 before c would be read as \x2028c.
    const char16_t* text;
    int firstParaNo;
    bool singleParagraph;
    // Without the closing checkpoint line, which the loop adds.
    std::vector<std::string> expected;
};

TEST(Adding, TextSplitsIntoParagraphsAndLines)
{
    // The pairs \r\n and \n\r count as one break, as does a single \r, and a break at the end
    // leaves an empty last item. Breaks start paragraphs, or lines when a single paragraph is
    // asked for. A vertical tab and U+2028 give a line even without that flag, and U+2029 gives a
    // paragraph even with it. Empty text adds nothing when it would only continue a line, but adds
    // an empty item when it starts a paragraph.
    const TextCase cases[] = {
        {u"a\r\n\r\nb", 1, false,
            {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"\"", "P2 TQXTextItemInfo 0 \"b\""}},
        {u"a\n\rb\rc", 1, false,
            {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"b\"", "P2 TQXTextItemInfo 0 \"c\""}},
        {u"a\r\nb", 1, true, {"P1 TQXTextItemInfo 0 \"a\"", "L2 TQXTextItemInfo 0 \"b\""}},
        {u"a\vb\x2028"
         u"c",
            1, false, {"P1 TQXTextItemInfo 0 \"a\"", "L2 TQXTextItemInfo 0 \"b\"", "L2 TQXTextItemInfo 0 \"c\""}},
        {u"a\x2029"
         u"b",
            1, true, {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"b\""}},
        {u"a\r\n", 1, false, {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"\""}}, {u"", -1, false, {}},
        {u"", 0, false, {"P0 TQXTextItemInfo 0 \"\""}},
        {u"\xFEFF"
         u"ab",
            1, false, {"P1 TQXTextItemInfo 0 \"ab\""}},
        {u"\xFFFE\x6100\x6200", 1, false, {"P1 TQXTextItemInfo 0 \"ab\""}},
        {u"x", -1, false, {}}, // continues the line of an item added before (see below)
    };
    for (const auto& c : cases) {
        auto doc = MakeTestDocument();
        TQXUnicodeString text = c.text;
        // Continuing needs an item to continue, so this case first adds one and compares with its
        // own list; the empty one in the table is not used.
        if (text == u"x") {
            doc->AddNLW(u"w", 0, 0, {}, true);
            doc->AddTextNLW(text, 0, -1, 2, false);
            EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"w\"", "-0 TQXTextItemInfo 0 \"x\""}));
            continue;
        }
        // The first piece gets the case's paragraph number and later ones get 2, hence P1 followed
        // by P2 or L2. A leading byte order mark is dropped, and the swapped mark FFFE also has
        // the bytes of the rest exchanged: 6100 becomes 0061, "a".
        doc->AddTextNLW(text, 0, c.firstParaNo, 2, c.singleParagraph);
        std::vector<std::string> expected = c.expected;
        expected.push_back("checkpoints 0");
        EXPECT_EQ(Describe(*doc), expected) << std::string(text.begin(), text.end());
        // The add mode has to be on after the call, also when the text was split into lines.
        EXPECT_TRUE(doc->GetAddParagraphMode());
    }
}

TEST(Adding, TextKeepsNulAsQuestionMark)
{
    auto doc = MakeTestDocument();
    // The length is passed because the text would otherwise end at the NUL, after "a".
    doc->AddTextNLW(TQXUnicodeString(u"a\0b", 3), 0, 0, 0);
    EXPECT_EQ(doc->GetItemTextW(0), u"a?b");
}

TEST(Adding, TabsBecomeTabItemsWhenTheSheetHasNoSpacesForThem)
{
    auto doc = MakeTestDocument();
    doc->AddTextNLW(u"a\tb", 3, 0, 0);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXTextItemInfo 3 \"a\"",
            "-0 TQXTabItemInfo -12 \"\"",
            "-0 TQXTextItemInfo 3 \"b\"",
        }));
    // The tab item's own style number only tells its kind, -12. The text style it was added with
    // is kept separately.
    EXPECT_EQ(doc->GetItem(1)->GetAssociatedTextStyleNo(), 3);

    auto spaced = MakeTestDocument();
    // With a number of spaces set, the tab is replaced inside the text: two spaces, and one item
    // instead of three.
    spaced->Style->SetSpacesInTab(2);
    spaced->AddTextNLW(u"a\tb", 0, 0, 0);
    EXPECT_EQ(Describe(*spaced), Lines({"P0 TQXTextItemInfo 0 \"a  b\""}));
}

TEST(Adding, FormFeedGivesThePageBreakToTheNextLine)
{
    auto doc = MakeTestDocument();
    doc->AddTextNLW(u"a\fb", 0, 0, 0);
    EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"a\"", "P0 TQXTextItemInfo 0 \"b\""}));
    // The break belongs to the item that begins the new page, not to the one before the form feed.
    EXPECT_FALSE(doc->GetPageBreaksBeforeItems(0));
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(1));

    // A tab right after the form feed starts the new page's line and takes the break; the text continues.
    auto tabbed = MakeTestDocument();
    tabbed->AddTextNLW(u"a\f\tb", 0, 0, 0);
    EXPECT_EQ(Describe(*tabbed),
        Lines({
            "P0 TQXTextItemInfo 0 \"a\"",
            "P0 TQXTabItemInfo -12 \"\"",
            "-0 TQXTextItemInfo 0 \"b\"",
        }));
    EXPECT_TRUE(tabbed->GetPageBreaksBeforeItems(1));
}

TEST(Adding, TabsAndBreaksOfTheirOwn)
{
    auto doc = MakeTestDocument();
    doc->AddTab(2, 1);
    // Paragraph -1 continues the line of the first tab, as it does for text.
    doc->AddTab(QXDefaultTextStyleNo, -1);
    doc->AddBreakEx(3, qxbsDashed, 0xFF00FF00);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P1 TQXTabItemInfo -12 \"\"",
            "-1 TQXTabItemInfo -12 \"\"",
            "P0 TQXBreakItemInfo -1 \"\"",
        }));
    int width = 0;
    // The variables start with values other than the expected ones, so the checks below can hold
    // only if GetBreakInfo has written them.
    TQXBreakStyle style = qxbsLine;
    fw::TAlphaColor color = 0;
    TQXTag tag;
    doc->GetBreakInfo(2, width, style, color, tag);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(style, qxbsDashed);
    EXPECT_EQ(color, 0xFF00FF00u);
    // Width 0 is one screen pixel in the sheet's units.
    doc->AddBreakTag(u"t");
    doc->GetBreakInfo(3, width, style, color, tag);
    EXPECT_EQ(width, doc->Style->StandardPixelsToUnits(1));
    EXPECT_EQ(tag, u"t");
}

TEST(Adding, EightBitTextUsesTheStyleCodePage)
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->Charset = 204; // Cyrillic: code page 1251
    doc->AddNLA("\xE0", 1, 0);
    // The same byte in style 0, whose character set was not changed, gives U+00E0, where style 1
    // gave the Cyrillic U+0430.
    doc->AddNLA("\xE0", 0, 0);
    // An explicit code page overrules the style's: style 0 is used here, yet the bytes are read as
    // 1251.
    doc->AddTextBlockNLA("\xE0\r\n\xE0", 0, 0, {}, 1251);
    EXPECT_EQ(doc->GetItemTextW(0), u"\x0430");
    EXPECT_EQ(doc->GetItemTextW(1), u"\x00E0");
    // Describe shows the Cyrillic letter as a question mark, so the letter itself is checked
    // through GetItemTextW, on the item after it.
    EXPECT_EQ(Describe(*doc)[2], "P0 TQXTextItemInfo 0 \"?\"");
    EXPECT_EQ(doc->GetItemTextW(3), u"\x0430");
    // The second line of a text block is a line break in the same paragraph, not a new paragraph.
    EXPECT_TRUE(doc->GetItem(3)->GetBR());
}

// Makes a raster picture of the given size in pixels. The caller receives ownership and passes it
// on to the document with the item.
fw::Owned<TQXGraphicFM> Picture(int width, int height)
{
    return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
}

TEST(Adding, PicturesBulletsAndHotspots)
{
    // Declared before the document, so it is destroyed after it: bullets and hotspots refer to the
    // list by plain pointer and do not own it.
    auto imageList = fw::Make<fw::TImageList>();
    fw::TImageList* images = imageList.get();
    auto doc = MakeTestDocument();
    doc->AddNL(u"a", 0, 0);
    // After the paragraph number and the alignment come the tag and the wanted width and height.
    // The Ex forms leave the sizes out, and the Tag forms add just the tag.
    doc->AddPicture(u"pic", Picture(8, 6), -1, qxvaMiddle, u"t", 30, 20);
    doc->AddPictureEx(u"own", Picture(4, 4), 1, qxvaAbsTop);
    doc->AddPictureExTag(u"tagged", Picture(4, 4), -1, qxvaBaseline, u"u");
    doc->AddHotPicture(u"hot", Picture(4, 4), 2, qxvaBaseline, {}, 5, 0);
    doc->AddHotPictureTag(u"hot2", Picture(4, 4), -1, qxvaBaseline, u"v");
    doc->AddBullet(u"b", 3, images, -1, qxvaMiddle, u"w", 12, 10);
    doc->AddBulletEx(u"b2", 1, images, 0);
    doc->AddBulletExTag(u"b3", 1, images, -1, u"x");
    // The first number is the normal image and the second the hot one; the number after the list
    // is the paragraph. Items 9 and on are therefore P3 and its continuations.
    doc->AddHotspot(u"h", 1, 2, images, 3, qxvaAbsMiddle, u"y", 20, 18);
    doc->AddHotspotEx(u"h2", 4, 5, images, -1);
    doc->AddHotspotExTag(u"h3", 4, 5, images, -1, u"z");
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXTextItemInfo 0 \"a\"",
            "-0 TQXGraphicItemInfo -3 \"pic\" tag=t",
            "P1 TQXGraphicItemInfo -3 \"own\"",
            "-1 TQXGraphicItemInfo -3 \"tagged\" tag=u",
            "P2 TQXHotGraphicItemInfo -10 \"hot\"",
            "-2 TQXHotGraphicItemInfo -10 \"hot2\" tag=v",
            "-2 TQXBulletItemInfo -6 \"b\" tag=w",
            "P0 TQXBulletItemInfo -6 \"b2\"",
            "-0 TQXBulletItemInfo -6 \"b3\" tag=x",
            "P3 TQXHotspotItemInfo -4 \"h\" tag=y",
            "-3 TQXHotspotItemInfo -4 \"h2\"",
            "-3 TQXHotspotItemInfo -4 \"h3\" tag=z",
        }));

    // Sizes and alignments as asked; 0 keeps the picture's own size, and the Ex forms of bullets are 16 × 16.
    using Picture = std::tuple<int, int, TQXVAlign>;
    // The class of each item was compared above, which is what the unchecked cast relies on. Item
    // 4 is a hot picture read as a picture, in the same way as items 9 and 10 are hotspots read as
    // bullets.
    auto picture = [&](int itemNo) {
        auto* item = static_cast<TQXGraphicItemInfo*>(doc->GetItem(itemNo));
        return Picture(item->ImageWidth, item->ImageHeight, item->VAlign);
    };
    EXPECT_EQ(picture(1), Picture(30, 20, qxvaMiddle));
    EXPECT_EQ(picture(2), Picture(0, 0, qxvaAbsTop));
    // Width and height are independent: 5 was asked for the width, and 0 leaves the height to the
    // picture.
    EXPECT_EQ(picture(4), Picture(5, 0, qxvaBaseline));
    // The asked width of 30 is a display size; the stored picture keeps its 8 pixels.
    EXPECT_EQ(static_cast<TQXGraphicItemInfo*>(doc->GetItem(1))->GetImage()->Width(), 8);
    auto bullet = [&](int itemNo) {
        auto* item = static_cast<TQXBulletItemInfo*>(doc->GetItem(itemNo));
        return std::tuple(item->ImageIndex, item->ImageList(), item->ImageWidth, item->ImageHeight, item->VAlign);
    };
    EXPECT_EQ(bullet(6), std::tuple(3, images, 12, 10, qxvaMiddle));
    EXPECT_EQ(bullet(7), std::tuple(1, images, 16, 16, qxvaBaseline));
    EXPECT_EQ(bullet(9), std::tuple(1, images, 20, 18, qxvaAbsMiddle));
    EXPECT_EQ(bullet(10), std::tuple(4, images, 16, 16, qxvaBaseline));
    EXPECT_EQ(static_cast<TQXHotspotItemInfo*>(doc->GetItem(9))->HotImageIndex, 2);
}

/// A root document that gives its controls a parent and hears of what happens to them.
class ControlsDocument : public testing::TestDocument {
    FW_CLASS(ControlsDocument, testing::TestDocument)

public:
    // Not owned. The test keeps the control alive for longer than the document.
    fw::TControl* Area = nullptr;
    std::vector<std::tuple<TCustomQXData*, TQXControlAction, int, fw::TControl*>> Actions;
    fw::TControl* GetParentControl() override { return Area; }
    void ControlAction2(TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control) override
    {
        // Records the pointer value as it is and leaves the control alone.
        Actions.emplace_back(qxData, action, itemNo, control);
    }
};

TEST(Adding, ControlsArePlacedInTheViewersControl)
{
    fw::THeadlessHost host;
    // Made before the document, so that it is still there when the document lets go of the buttons
    // placed in it.
    auto area = fw::Make<fw::TControl>();
    auto doc = fw::Make<ControlsDocument>();
    doc->Area = area.get();
    auto button = fw::Make<fw::TButton>();
    // Taken before the move, after which the owning handle is empty.
    fw::TControl* first = button.get();
    doc->AddControl(u"c", std::move(button), 0, qxvaMiddle, u"t");
    doc->AddControlEx(u"d", fw::Make<fw::TButton>(), -1, qxvaBaseline);
    doc->AddControlExTag(u"e", fw::Make<fw::TButton>(), 1, qxvaAbsTop, u"u");
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXControlItemInfo -5 \"c\" tag=t",
            "-0 TQXControlItemInfo -5 \"d\"",
            "P1 TQXControlItemInfo -5 \"e\" tag=u",
        }));
    auto* item = static_cast<TQXControlItemInfo*>(doc->GetItem(0));
    EXPECT_EQ(item->Control(), first);
    EXPECT_EQ(item->VAlign, qxvaMiddle);
    // Adding is enough to place the control: the document asks for its parent control and puts the
    // button into it.
    EXPECT_EQ(first->Parent(), area.get());
    EXPECT_EQ(doc->FindControlItemNo(first), 0);

    // What happens to a control is told to the root with the control; other items are not its matter.
    auto nested = fw::Make<testing::TestSubDocument>(doc.get());
    // Sent to the nested document but recorded by the root, with the nested document named as the
    // source and the item replaced by its control.
    nested->ControlAction(nested.get(), qxcaMoveToUndoList, 4, item);
    // A break has no control, and the next call passes no item at all. Neither may leave a record,
    // so the list below has two entries for four events.
    doc->ControlAction(doc.get(), qxcaDestroy, 5, fw::Make<TQXBreakItemInfo>(doc.get()).get());
    doc->ControlAction(doc.get(), qxcaDestroy, 6, nullptr);
    // Deleting the item makes the document itself report the destruction, with the index the item
    // had.
    doc->DeleteItems(0, 1);
    // The button is compared by address only, so it does not matter whether it still exists.
    EXPECT_EQ(doc->Actions,
        (std::vector<std::tuple<TCustomQXData*, TQXControlAction, int, fw::TControl*>>{
            {nested.get(), qxcaMoveToUndoList, 4, first}, {doc.get(), qxcaDestroy, 0, first}}));
    // The two controls left are removed here, while the document is still a complete
    // ControlsDocument. During the destruction of its base class the overrides above would no
    // longer be called.
    doc->Clear();
}

} // namespace
} // namespace folian
