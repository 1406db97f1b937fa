/*
 * Tests saving and loading of pictures and controls in three forms: hexadecimal text, bare bytes,
 * and blocks that start with a four-byte size. Pictures are compared with the PNG they came from;
 * controls are read back by class name, into a given object, or as whatever class the stream
 * names. The control tests share a fixture that registers the classes and supplies a parent.
 * Unusable data makes the loaders here answer false or null, but a picture block whose size does
 * not fit its stream throws.
 */
#include "graphics/fmxQXFMisc.Objects.h"

#include "PictureFixtures.h"

#include "foundation/fmxQXFMisc.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

using namespace folian;
using namespace std::string_literals;

namespace {

// Encodes the bitmap and loads it again instead of wrapping it, so the picture gets its kind from
// real PNG data.
fw::Owned<TQXRasterGraphicFM> SmallPng()
{
    return test::PictureFrom(test::Encoded(test::TwoColourBitmap(), "png"));
}

std::string SavedBinary(const TQXGraphicFM* picture)
{
    fw::TMemoryStream stream;
    QXFSavePictureBinary(stream, picture);
    return std::string(stream.View());
}

TEST(QxfPictures, AnAbsentPictureIsAnEmptyBlock)
{
    // A block always carries its size, here 0, while the forms without a size are just empty. The
    // s suffix keeps the zero bytes, at the first of which a plain literal would end.
    EXPECT_EQ(SavedBinary(nullptr), "\0\0\0\0"s);
    EXPECT_EQ(QXFSavePicture(nullptr, true), "");
    EXPECT_EQ(QXFSavePictureBinaryWithoutSize(nullptr, true), "");
}

TEST(QxfPictures, ComeBackFromTextAndFromBlocks)
{
    auto png = SmallPng();
    std::string bytes = test::Written(*png, true);
    EXPECT_EQ(QXFSavePictureBinaryWithoutSize(png.get(), true), bytes);
    // The text form is the binary form in hexadecimal, with nothing added.
    EXPECT_EQ(QXFSavePicture(png.get(), true), QXEncodeString(bytes));

    auto fromText = QXFLoadPictureEx(QXFSavePicture(png.get(), true));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->GraphicType, qxgtPNG);
    EXPECT_TRUE(fromText->Equals(png.get()));

    auto into = fw::Make<TQXRasterGraphicFM>();
    EXPECT_TRUE(QXFLoadPicture(QXFSavePicture(png.get(), true), *into));
    EXPECT_EQ(into->GraphicType, qxgtPNG); // the kind comes from the data
    EXPECT_EQ(into->Width(), 8);
    // G is not a hex digit, and "ABC" below has an odd number of digits, so neither can be turned
    // into bytes.
    EXPECT_FALSE(QXFLoadPicture("0G", *into));
    EXPECT_FALSE(QXFLoadPictureEx("ABC"));

    // A block is followed by the rest of the stream, which must stay where it is.
    fw::TMemoryStream stream;
    QXFSavePictureBinary(stream, png.get());
    QXFWrite(stream, "next");
    stream.SetPosition(0);
    // The size counts the picture's bytes only, not its own four.
    EXPECT_EQ(stream.ReadInt32(), std::int32_t(bytes.size()));
    stream.SetPosition(0);
    auto fromBlock = QXFLoadPictureBinary2Ex(stream);
    ASSERT_TRUE(fromBlock);
    EXPECT_TRUE(fromBlock->Equals(png.get()));
    // The loader stopped right behind the block, so whatever the caller stored next can be read
    // from here.
    EXPECT_EQ(stream.ReadBytes(4), "next");

    stream.SetPosition(0);
    auto again = fw::Make<TQXRasterGraphicFM>();
    QXFLoadPictureBinary2(stream, *again);
    EXPECT_TRUE(again->Equals(png.get()));

    EXPECT_FALSE(QXFLoadPictureBinaryEx("not a picture"));
}

TEST(QxfPictures, ABlockSizeBeyondItsStreamFailsBeforeReading)
{
    std::string gif = test::TinyGif();
    // The GIF has 43 bytes, so the sizes tried are -1, 44 and 2,147,483,647. The smallest excess
    // and the largest must both be refused before memory is set aside or data is read.
    for (std::int32_t size : {-1, std::int32_t(gif.size()) + 1, 0x7FFFFFFF}) {
        fw::TMemoryStream stream;
        stream.WriteInt32(size);
        stream.WriteBytes(gif);
        stream.SetPosition(0);
        EXPECT_THROW(QXFLoadPictureBinary2Ex(stream), fw::EReadError) << size;
        // The first loader has already moved past the size, so the second needs the stream at its
        // start again.
        stream.SetPosition(0);
        auto picture = fw::Make<TQXRasterGraphicFM>();
        EXPECT_THROW(QXFLoadPictureBinary2(stream, *picture), fw::EReadError) << size;
    }
}

// Registers the classes that the reader must create by name, before each test. The host is
// declared ahead of the parent, so it is built first and destroyed last, and the parent lives
// entirely within its lifetime.
class QxfControls : public ::testing::Test {
protected:
    QxfControls()
    {
        fw::RegisterClass<fw::TButton>();
        fw::RegisterClass<fw::TLabel>();
        fw::RegisterClass<fw::TCheckBox>();
    }

    /// A button with a child label.
    fw::Owned<fw::TButton> MakeButton()
    {
        auto button = fw::Make<fw::TButton>();
        button->SetText(u"Press");
        button->SetBounds(0, 0, 70, 20);
        auto label = fw::Make<fw::TLabel>();
        label->SetText(u"inside");
        button->AddChild(std::move(label));
        return button;
    }

    fw::THeadlessHost host;
    fw::Owned<fw::TButton> parent = fw::Make<fw::TButton>();
};

TEST_F(QxfControls, ComeBackWithTheirPropertiesAndChildren)
{
    auto button = MakeButton();
    TQXRawByteString text = QXFSaveControl(*button);
    fw::TMemoryStream block;
    QXFSaveControlBinary(block, *button);
    // Behind its four-byte size the block holds the same bytes that the text spells out in
    // hexadecimal.
    EXPECT_EQ(block.View().substr(4), QXDecodeString(text));
    fw::TByteViewStream blockStream(block.View());
    EXPECT_EQ(blockStream.ReadInt32(), std::int32_t(block.Size() - 4));

    for (bool binary : {false, true}) {
        fw::Owned<fw::TComponent> control;
        bool ok = binary ? QXFLoadControlBinary(block.View().substr(4), control, "TButton", parent.get(), {}, false)
                         : QXFLoadControl(text, control, "tbutton", parent.get(), {}, false);
        ASSERT_TRUE(ok) << binary;
        auto* copy = dynamic_cast<fw::TButton*>(control.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Text(), u"Press");
        EXPECT_EQ(copy->Width(), 70);
        EXPECT_EQ(copy->Parent(), parent.get());
        ASSERT_EQ(copy->ChildrenCount(), 1);
        EXPECT_EQ(dynamic_cast<fw::TLabel*>(copy->Child(0))->Text(), u"inside");
    }
}

TEST_F(QxfControls, ReadIntoAGivenControlOrOneTheStreamNames)
{
    TQXRawByteString text = QXFSaveControl(*MakeButton());

    fw::Owned<fw::TComponent> given = fw::Make<fw::TButton>();
    fw::TComponent* same = given.get();
    ASSERT_TRUE(QXFLoadControl(text, given, "", nullptr, {}, false));
    // A control that is passed in gets filled in place and is not replaced, so pointers to it stay
    // valid.
    EXPECT_EQ(given.get(), same);
    EXPECT_EQ(static_cast<fw::TButton*>(same)->Text(), u"Press");

    fw::Owned<fw::TComponent> named;
    // With neither a control nor a class name, the class comes from the stream.
    ASSERT_TRUE(QXFLoadControl(text, named, "", nullptr, {}, false));
    EXPECT_TRUE(dynamic_cast<fw::TButton*>(named.get()));
}

TEST_F(QxfControls, ACallerThatHoldsAControlGetsOnlyControls)
{
    fw::Owned<fw::TControl> control;
    ASSERT_TRUE(QXFLoadControl(QXFSaveControl(*MakeButton()), control, "TButton", parent.get(), {}, false));
    EXPECT_EQ(control->Parent(), parent.get());
    EXPECT_EQ(static_cast<fw::TButton*>(control.get())->Text(), u"Press");

    // Registered so that the class can be found. The loads below then fail because the object is
    // no control, whether the class is named by the stream or by the caller, and the caller's
    // pointer stays null.
    fw::RegisterClass<fw::TComponent>();
    auto component = fw::Make<fw::TComponent>(nullptr);
    TQXRawByteString text = QXFSaveControl(*component);
    fw::Owned<fw::TControl> none;
    EXPECT_FALSE(QXFLoadControl(text, none, "", nullptr, {}, false));
    EXPECT_FALSE(none);
    EXPECT_FALSE(QXFLoadControlBinary(QXDecodeString(text), none, "TComponent", nullptr, {}, false));
    EXPECT_FALSE(none);
}

TEST_F(QxfControls, CanBeSavedWithoutChildren)
{
    FolianWriteControlIgnoreChildren = true;
    // The flag is global, so the guard resets it even when an ASSERT leaves the test early.
    fw::ScopeGuard restore([] { FolianWriteControlIgnoreChildren = false; });
    fw::Owned<fw::TComponent> control;
    ASSERT_TRUE(QXFLoadControl(QXFSaveControl(*MakeButton()), control, "TButton", nullptr, {}, false));
    // The same button comes back with one label in the test above; here the label was left out.
    EXPECT_EQ(static_cast<fw::TButton*>(control.get())->ChildrenCount(), 0);
}

TEST_F(QxfControls, FailuresAnswerFalse)
{
    TQXRawByteString text = QXFSaveControl(*MakeButton());
    fw::Owned<fw::TComponent> control;
    EXPECT_FALSE(QXFLoadControl(text, control, "TNoSuchControl", nullptr, {}, true));
    EXPECT_FALSE(control);
    // The name can be found this time, so the refusal comes from the type of the object.
    fw::RegisterClass<TQXRasterGraphicFM>(); // registered, but no component
    EXPECT_FALSE(QXFLoadControl(text, control, "TQXRasterGraphicFM", nullptr, {}, true));
    EXPECT_FALSE(control);

    // Text that is not hexadecimal keeps the control that was made for it.
    EXPECT_FALSE(QXFLoadControl("0G", control, "TButton", parent.get(), {}, true));
    ASSERT_TRUE(control);
    EXPECT_EQ(static_cast<fw::TButton*>(control.get())->Parent(), parent.get());

    // A truncated stream fails the read; the control goes only when asked.
    TQXRawByteString truncated = QXDecodeString(text).substr(0, 20);
    fw::Owned<fw::TComponent> button = fw::Make<fw::TButton>();
    // The last argument decides what a failed read does to the control: false keeps it, and true
    // in the second call destroys it and leaves the pointer null.
    EXPECT_FALSE(QXFLoadControlBinary(truncated, button, "", nullptr, {}, false));
    EXPECT_TRUE(button);
    EXPECT_FALSE(QXFLoadControlBinary(truncated, button, "", nullptr, {}, true));
    EXPECT_FALSE(button);
}

TEST_F(QxfControls, ErrorsInEntriesGoToTheHandler)
{
    auto check = fw::Make<fw::TCheckBox>();
    check->SetIsChecked(true);
    TQXRawByteString text = QXFSaveControl(*check);

    // Read into a button, which has no "IsChecked": the handler passes over the entry.
    int errors = 0;
    fw::TReader::TReaderErrorEvent onError = [&](fw::TReader&, fw::UnicodeView, bool& handled) {
        ++errors;
        // Marking the error as handled lets the reader skip the entry and go on, so the load still
        // succeeds.
        handled = true;
    };
    fw::Owned<fw::TComponent> button = fw::Make<fw::TButton>();
    // The empty class name and the given button make the reader put a check box's data into a
    // button.
    EXPECT_TRUE(QXFLoadControl(text, button, "", nullptr, onError, false));
    // At least one, because a button may lack further entries of a check box.
    EXPECT_GE(errors, 1);
}

} // namespace
