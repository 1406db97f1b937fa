/*
 * Writes a form with nested controls to a memory stream, reads it into a second form and compares
 * the two. Components are owned by the form, which is how FindComponent reaches them by name,
 * while Parent is a separate link that the stream must restore too.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwScrollBox.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

namespace fw::testing {
namespace {

TEST(StreamingTest, AFormWithControlsComesBackFromAComponentStream)
{
    // The classes are registered before reading, since the reader has to create the controls from
    // what the stream says of them.
    RegisterClass<TForm>();
    RegisterClass<TButton>();
    RegisterClass<TCheckBox>();
    RegisterClass<TCustomScrollBox>();
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetName(u"Form1");
    auto* button = MakeComponent<TButton>(*form);
    button->SetName(u"OK");
    button->SetParent(form.get());
    button->SetBounds(10, 20, 80, 24);
    button->SetText(u"Fine");
    button->SetAlign(alBottom);
    auto* box = MakeComponent<TCustomScrollBox>(*form);
    box->SetName(u"Box");
    box->SetParent(form.get());
    box->SetAutoHide(true);
    auto* check = MakeComponent<TCheckBox>(*form);
    check->SetName(u"Check");
    check->SetParent(box);
    check->SetIsChecked(true);
    check->SetPosition({5, 300});

    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(*form);

    // Writing leaves the position at the end, so without this the reader would find nothing.
    stream.SetPosition(0);
    auto copy = Make<TForm>();
    TReader(stream).ReadRootComponent(*copy);
    auto* okCopy = dynamic_cast<TButton*>(copy->FindComponent(u"OK"));
    auto* boxCopy = dynamic_cast<TCustomScrollBox*>(copy->FindComponent(u"Box"));
    auto* checkCopy = dynamic_cast<TCheckBox*>(copy->FindComponent(u"Check"));
    // A cast gives null for a missing name or another class, so this must stop the test before the
    // pointers are used.
    ASSERT_TRUE(okCopy && boxCopy && checkCopy);
    EXPECT_EQ(okCopy->Parent(), copy.get());
    EXPECT_EQ(okCopy->Text(), u"Fine");
    EXPECT_EQ(okCopy->Align(), alBottom);
    // Compared with the original's present bounds rather than with the numbers set above, as
    // aligning to the bottom may have changed them.
    EXPECT_EQ(okCopy->BoundsRect(), button->BoundsRect());
    EXPECT_EQ(checkCopy->Parent(), boxCopy->Content()) << "scrolled controls go back into the content";
    EXPECT_TRUE(checkCopy->IsChecked());
    EXPECT_EQ(checkCopy->Position(), (TPointF{5, 300}));
    EXPECT_EQ(boxCopy->ContentBounds().Bottom, checkCopy->BoundsRect().Bottom);
    EXPECT_TRUE(boxCopy->AutoHide());
}

} // namespace
} // namespace fw::testing
