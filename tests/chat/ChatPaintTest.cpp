// What the chat paints: balloons and their corners, quote boxes, date backgrounds, the highlight, and
// nothing in other documents that share the style sheet.

#include "chat/ChatFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace folian::testing {
namespace {

/// Pixels of the bitmap in the rectangle that differ from white.
int Marked(const fw::TBitmap& bitmap, int left, int top, int right, int bottom)
{
    int marked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            marked += (bitmap.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return marked;
}

TEST_F(ChatTest, AConversationLooksRight)
{
    TQXChatMessage* hello = Chat->AddMessage(Ann, u"Hello! Did you read www.example.com today?", At(5, 9));
    Chat->AddMessage(Ann, u"It is long.", At(5, 9));
    Chat->AddMessage(Bob, u"Yes", At(5, 10), fw::Make<TQXChatMessageExtraQuote>(hello, u"", nullptr).release());
    Chat->Quote()->CompactQuotes = true;
    Chat->AddMessage(Bob, u"And this", At(5, 10),
        fw::Make<TQXChatMessageExtraQuote>(hello, u"read www.example.com", nullptr).release());
    TQXChatMessage* edited = Chat->AddMessage(Ann, u"Typo", At(6, 11));
    Chat->ChangeMessageText(edited, u"Fixed", -1);
    Viewer->Format();
    const fw::TBitmap plain = Render("conversation");
    Chat->SetHighlightedMessage(edited);
    const fw::TBitmap lifted = Render("conversation-highlighted");
    // The highlight moves one balloon only.
    int changedRows = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            if (plain.Pixel(x, y) != lifted.Pixel(x, y)) {
                ++changedRows;
                break;
            }
    EXPECT_GT(changedRows, 10);
    float left = 0, top = 0;
    Viewer->GetItemClientCoords(Chat->GetMessageTextItemNo(3), left, top); // in a coloured balloon
    EXPECT_GT(Marked(plain, int(left) - 5, int(top), int(left), int(top) + 10), 20) << "no balloon behind the message";
    ExpectConsistent();
}

TEST_F(ChatTest, OtherDocumentsOfTheStyleSheetGetNoBalloons)
{
    Chat->AddMessage(Ann, u"in the chat", At(5));
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 300, 200);
    auto* other = form->AddChild(fw::Make<TFolian>());
    other->SetAlign(fw::alClient);
    other->SetStyle(Style.get());
    other->SetShowScrollBars(false);
    form->Show();
    // The same paragraph style as the chat's first message, and the same mark.
    other->AddNLW(u"elsewhere", 0, Data().GetItemPara(Chat->GetMessageItemNo(0)), QXChatMark(*Msg(0)));
    other->Format();
    const fw::TBitmap bitmap = Host.Render(*form);
    // Only the text is drawn, no balloon around it: the left half of the line holds no fill.
    int y = 0;
    float l = 0, t = 0;
    other->GetItemClientCoords(0, l, t);
    y = int(t) - 8;
    EXPECT_EQ(Marked(bitmap, 0, std::max(y, 0), 300, std::max(y, 0) + 4), 0);
}

TEST_F(ChatTest, PicturesKeepSaneSizes)
{
    // A narrow viewer still leaves a width of at least 1; pictures of huge or no size neither overflow
    // nor divide by zero.
    Form->SetBounds(0, 0, 60, 300);
    Viewer->Format();
    EXPECT_GE(Chat->GetMaxContentWidth(Ann), 1);
    fw::TBitmap huge(16000, 2);
    TQXChatMessage* wide = Chat->AddMessage(Ann, u"", At(5),
        fw::Make<TQXChatMessageExtraImage>(fw::Make<TQXRasterGraphicFM>(huge).release(), false, u"").release());
    ASSERT_NE(wide, nullptr);
    auto noPicture = fw::Make<TQXChatMessageExtraImage>(nullptr, false, u"");
    EXPECT_EQ(Chat->AddMessage(Ann, u"", At(5), noPicture.get()), nullptr); // refused, and left to its owner
    Form->SetBounds(0, 0, 600, 300);
    Viewer->Format();
    ExpectConsistent();
}

TEST_F(ChatTest, ExcerptsCutBeforeASurrogatePair)
{
    Chat->Quote()->MaxAutoQuoteLength = 6; // three characters and the dots
    TQXChatMessage* msg = Chat->AddMessage(Ann, u"ab\U0001F600cdefgh", At(5));
    EXPECT_EQ(Chat->GetAutoQuote(msg), u"ab...");
    // A deleted quoting message shows no quote part: changing its source leaves it alone.
    TQXChatMessage* quoting
        = Chat->AddMessage(Bob, u"q", At(5), fw::Make<TQXChatMessageExtraQuote>(msg, u"", nullptr).release());
    Chat->MarkMessageAsDeleted(quoting);
    const std::u16string before = Describe();
    EXPECT_TRUE(Chat->ChangeMessageText(msg, u"changed", -1));
    EXPECT_EQ(Describe().substr(Describe().find(u"|Bob")), before.substr(before.find(u"|Bob")));
    ExpectConsistent();
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

TEST_F(ChatTest, AQuoteBoxMixesTheQuotedUsersColours)
{
    TQXChatUser* cy = Chat->Users()->Add();
    cy->Name = u"Cy"; // black name on a white balloon
    TQXChatMessage* source = Chat->AddMessage(cy, u"quoted words", At(5));
    Chat->AddMessage(Ann, u"reply", At(5), fw::Make<TQXChatMessageExtraQuote>(source, u"", nullptr).release());
    Viewer->Format();
    int quote = -1;
    ASSERT_TRUE(Chat->GetMessageQuotePartFirstItemNo(Chat->GetMessageItemNo(1), quote));
    float left = 0, top = 0;
    Viewer->GetItemClientCoords(quote + 2, left, top);
    const fw::TBitmap bitmap = Render();
    // 10 % of black and 90 % of white, inside the box's padding.
    EXPECT_EQ(bitmap.Pixel(int(left) + 8, int(top) - 4), 0xFFE5E5E5u);
}

// A short message's balloon is widened to the least width away from its user's side; the user's picture
// stands beside the arrow at the balloon's bottom, and the status line's time inside its bottom corner.
TEST_F(ChatTest, ShortBalloonsGrowAwayFromTheirSideWithThePictureAndTimeInPlace)
{
    Chat->Callout()->MinWidth = 300;
    Chat->MessageStatusLine()->StatusLineContent = {qxsliTime};
    Ann->FillColor = 0xFFFFD0D0;
    Ann->MessageInfoColor = 0xFF0000FF;
    fw::TBitmap face(40, 40);
    face.Clear(0xFF00C000);
    const fw::Owned<TQXGraphicFM> picture = fw::Make<TQXRasterGraphicFM>(face);
    Ann->Picture()->SetGraphic(picture.get());
    Bob->ShowPicture = false;
    Chat->AddMessage(Ann, u"a", At(5));
    Chat->AddMessage(Bob, u"b", At(5));
    Viewer->Format();
    const fw::TBitmap bitmap = Render();
    struct Box {
        int Left = -1, Right = -1, Bottom = -1;
    };
    // The balloon of the fill colour around the text of the message: its extent on the text's row, and where
    // it ends below the text.
    const auto balloon = [&](int msg, std::uint32_t fill) {
        float left = 0, top = 0;
        Viewer->GetItemClientCoords(Chat->GetMessageTextItemNo(msg), left, top);
        const int y = int(top) + 4;
        Box box;
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) == fill) {
                box.Left = box.Left < 0 ? x : box.Left;
                box.Right = x + 1;
            }
        const int x = (box.Left + box.Right) / 2;
        for (int yy = y; yy < bitmap.Height() && bitmap.Pixel(x, yy) == fill; ++yy)
            box.Bottom = yy + 1;
        return std::pair(box, left);
    };
    const auto [ann, annText] = balloon(0, Ann->FillColor);
    const auto [bob, bobText] = balloon(1, Bob->FillColor);
    ASSERT_GE(ann.Left, 0);
    ASSERT_GE(bob.Left, 0);
    EXPECT_NEAR(ann.Right - ann.Left, 300, 3);
    EXPECT_NEAR(bob.Right - bob.Left, 300, 3);
    EXPECT_LT(ann.Left, annText) << "a left-side balloon grows to the right";
    EXPECT_GT(ann.Right, annText + 200);
    EXPECT_LT(bob.Left, bobText - 200) << "a right-side balloon grows to the left";
    // The 34-pixel picture ends 10 pixels (the arrow's width) left of the balloon, level with its bottom.
    EXPECT_EQ(bitmap.Pixel(ann.Left - 10 - 17, ann.Bottom - 17), 0xFF00C000u);
    EXPECT_NE(bitmap.Pixel(ann.Left - 10 - 17, ann.Bottom - 40), 0xFF00C000u);
    // The time, in the user's information colour, in the right half of the balloon's bottom.
    int blue = 0, blueLeft = 0;
    for (int y = ann.Bottom - 30; y < ann.Bottom; ++y)
        for (int x = ann.Left; x < ann.Right; ++x) {
            const std::uint32_t p = bitmap.Pixel(x, y);
            const bool isBlue = (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120;
            blue += isBlue;
            blueLeft += isBlue && x < (ann.Left + ann.Right) / 2;
        }
    EXPECT_GT(blue, 10);
    EXPECT_EQ(blueLeft, 0);
}

// With themes, black text is drawn in the viewer's text colour: a user's black name follows it, and text in
// the user-name style outside the name and quote parts stays plain black.
TEST_F(ChatTest, NamesFollowTheThemeAndOtherNameTextIsPlainBlack)
{
    TQXChatUser* cy = Chat->Users()->Add();
    cy->Name = u"Cy"; // black name
    Chat->AddMessage(cy, u"hello", At(5));
    Viewer->AddNLW(u"WWWW", Chat->UserNameStyleNo(), -1);
    TQXDataRootProperties& root = *Data().GetRootProperties();
    root.UseThemes = true;
    root.TextColor = 0xFF00C000;
    Viewer->Format();
    const fw::TBitmap bitmap = Render();
    // Pixels of the item's first 16 by 10 that are mostly green, and that are dark.
    const auto inked = [&](int itemNo) {
        float left = 0, top = 0;
        Viewer->GetItemClientCoords(itemNo, left, top);
        std::pair<int, int> counts;
        for (int y = int(top); y < int(top) + 10; ++y)
            for (int x = int(left); x < int(left) + 16; ++x) {
                const std::uint32_t p = bitmap.Pixel(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                counts.first += g > r + 60 && g > b + 60;
                counts.second += r < 80 && g < 80 && b < 80;
            }
        return counts;
    };
    const int items = Data().GetItemCount();
    int name = -1;
    for (int i = 0; i < items; ++i)
        if (Chat->GetMessagePartName(i) == u"name")
            name = i;
    ASSERT_GE(name, 0);
    EXPECT_GT(inked(name).first, 0) << "a black name is drawn in the theme's text colour";
    const auto [green, dark] = inked(items - 1);
    EXPECT_EQ(green, 0);
    EXPECT_GT(dark, 0);
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

/// Finds the dark balloon around the point on a white page and reads its left corners, top and bottom:
/// "large" rounding leaves the pixel one in from the corner blank, "small" fills the pixel two in, and
/// "arrow" sticks out to the left.
std::string LeftCorners(const fw::TBitmap& bitmap, int x, int y)
{
    // More than half covered by the balloon, whose red is far below the page's.
    const auto isFill = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < bitmap.Width() && py < bitmap.Height()
            && ((bitmap.Pixel(px, py) >> 16) & 0xFF) < 0x90;
    };
    int left = x;
    while (isFill(left - 1, y))
        --left;
    int top = y, bottom = y;
    while (isFill(left + 8, top - 1))
        --top;
    while (isFill(left + 8, bottom + 1))
        ++bottom;
    const auto rounding = [&](int cornerY, int inward) {
        const bool large = !isFill(left + 1, cornerY + inward);
        EXPECT_EQ(large, !isFill(left + 2, cornerY + 2 * inward)) << "neither corner radius";
        return large ? "large" : "small";
    };
    bool arrow = false;
    for (int py = bottom - 10; py <= bottom; ++py)
        for (int px = left - 10; px < left - 1; ++px)
            arrow = arrow || isFill(px, py);
    return std::string(rounding(top, 1)) + "/" + (arrow ? "arrow" : rounding(bottom, -1));
}

TEST_F(ChatTest, ARunOfMessagesRoundsItsOuterCorners)
{
    Ann->FillColor = 0xFF2050A0;
    Chat->Callout()->ShadowOpacity = 0;
    for (const char16_t* text : {u"first of the run", u"second", u"third"})
        Chat->AddMessage(Ann, text, At(5));
    const auto corners = [&](const char* name) {
        Viewer->Format();
        const fw::TBitmap bitmap = Render(name);
        std::vector<std::string> result;
        for (int i = 0; i < 3; ++i) {
            float left = 0, top = 0;
            Viewer->GetItemClientCoords(Chat->GetMessageTextItemNo(i), left, top);
            result.push_back(LeftCorners(bitmap, int(left) - 2, int(top) + 2));
        }
        return result;
    };
    // The run is rounded large at its top and bottom, small where its balloons meet; the last carries
    // the arrow.
    EXPECT_EQ(corners("run-inside"), (std::vector<std::string>{"large/small", "small/small", "small/arrow"}));
    // With the status line below the balloons every corner is large.
    Chat->MessageStatusLine()->StatusLineLocation = qxsllBelowOutside;
    Chat->UpdateParaStyles();
    EXPECT_EQ(corners("run-outside"), (std::vector<std::string>{"large/large", "large/large", "large/arrow"}));
}

} // namespace
} // namespace folian::testing
