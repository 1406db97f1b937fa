// Control items: capabilities and sizes, a width taken from the document, hiding, and the native-format
// record with the streamed control, the host's control, or a class that makes no control.

#include "RecordFixture.h"

#include "document/QxfFixture.h"
#include "formatting/fmxDLines.h"
#include "framework/controls/fwStdCtrls.h"
#include "graphics/fmxQXGrInFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.List.h"
#include "support/DocBuilder.h"

#include "framework/core/fwException.h"

#include <vector>

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::MakeTestDocument;
using testing::QXFRecord;
using testing::ReadRecord;
using testing::SaveRecord;

// Shared setup for the control tests. The classes are registered because a record names its
// control's class and the reader has to find that class by name.
class ControlItem : public ::testing::Test {
protected:
    // Runs anew for each test, so a class may be registered repeatedly within one run. The host
    // member already exists when this body starts.
    ControlItem()
    {
        fw::RegisterClass<fw::TButton>();
        fw::RegisterClass<fw::TImageList>(); // a registered class that is no control
    }

    // The default size of 70 × 20 is what the expected widths and heights below are built on.
    static fw::Owned<fw::TControl> Button(float width = 70, float height = 20)
    {
        auto button = fw::Make<fw::TButton>();
        button->SetText(u"Press");
        button->SetBounds(0, 0, width, height);
        return button;
    }

    // Lives as long as the fixture, so a host is present throughout each test, including while its
    // items are destroyed.
    fw::THeadlessHost host;
};

/// A button whose stream cannot be written.
class TUnwritableButton : public fw::TButton {
    FW_CLASS(TUnwritableButton, fw::TButton)

public:
    static void Publish(fw::Properties<TUnwritableButton>& table)
    {
        // Publishing the property makes the writer call its getter, and that is where saving
        // fails.
        table.Add("Broken", &TUnwritableButton::Broken, &TUnwritableButton::SetBroken);
    }
    int Broken() const { throw fw::Exception("cannot be written"); }
    void SetBroken(int /*value*/) { }
};

/// A document that records the control actions it is told of.
class ActionsDocument : public testing::TestDocument {
    // Keeps the actions in the order they arrive and ignores the item and its number, so a test
    // can compare the whole sequence.
    FW_CLASS(ActionsDocument, testing::TestDocument)

public:
    std::vector<TQXControlAction> Actions;
    void ControlAction(
        TCustomQXData* /*qxData*/, TQXControlAction action, int /*itemNo*/, TCustomQXItemInfo* /*item*/) override
    {
        Actions.push_back(action);
    }
};

/// A button that says when it is deleted.
class TProbeButton : public fw::TButton {
    // Deleted points to a flag of the test, which must outlive the button. While it is null the
    // destructor reports nothing.
    FW_CLASS(TProbeButton, fw::TButton)

public:
    bool* Deleted = nullptr;
    ~TProbeButton() override
    {
        if (Deleted)
            *Deleted = true;
    }
};

TEST_F(ControlItem, CapabilitiesAndSizes)
{
    auto empty = CreateFolianItem(qxikControl, nullptr);
    ASSERT_TRUE(dynamic_cast<TQXControlItemInfo*>(empty.get()));
    EXPECT_FALSE(empty->GetBoolValue(qxbpValid));

    auto doc = MakeTestDocument();
    TQXStyle* style = doc->GetQXStyle();
    // The item takes over the button, so the test must not free it.
    auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaBaseline);
    EXPECT_TRUE(item->GetBoolValue(qxbpValid));
    EXPECT_TRUE(item->GetBoolValue(qxbpImmediateControlOwner));
    EXPECT_FALSE(item->GetBoolValue(qxbpResizable));
    EXPECT_FALSE(item->GetBoolValueEx(qxbpXORFocus, style));
    EXPECT_TRUE(item->OwnsControl(item->Control()));
    EXPECT_EQ(item->GetImageWidth(style, 96), 70);
    // 70 + 2 × 1 = 72, and in the same way 20 + 2 = 22 for the height.
    EXPECT_FLOAT_EQ(item->GetWidth(style, 96, 1), 72); // spacing 1 on each side
    EXPECT_FLOAT_EQ(item->GetHeightEx(style, nullptr, 96, 1), 22);
    EXPECT_FLOAT_EQ(item->GetMinWidth(nullptr, nullptr, doc.get()), 72);

    item->SetExtraIntProperty(qxepResizable, 1);
    EXPECT_TRUE(item->GetBoolValue(qxbpResizable));
    // 200 is the width in percent. 150 can't be used for layout, yet merely setting it turns
    // resizing off and drops the minimum width from 72 to 22, so the control's own 70 no longer
    // counts.
    item->SetExtraIntPropertyEx(200, 150); // out of range: no layout, but no resizing and a small minimum
    EXPECT_FALSE(item->GetBoolValue(qxbpResizable));
    EXPECT_FALSE(item->GetBoolValueEx(qxbpActualPrintSize, style));
    EXPECT_FLOAT_EQ(item->GetMinWidth(nullptr, nullptr, doc.get()), 22);
}

TEST_F(ControlItem, PercentOfTheDocumentWidth)
{
    auto doc = MakeTestDocument();
    auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaBaseline);
    item->BorderWidth = 2; // three pixels on each side with the spacing
    EXPECT_TRUE(item->SetExtraCustomProperty("percentwidth", u"50"));
    fw::TBitmap bitmap(10, 10);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    // Starts with no size, so the width and height checked below must come from the call.
    auto dli = fw::Make<TQXDrawLineInfo>(0, 0, 0, 0, 0, true);
    float hShift = 0;
    float desc = 0;
    // Half of 600 is 300 for the item. The control gets what is left after the margins, 300 - 2 ×
    // 3 = 294, and the height is 20 + 6 = 26.
    item->OnDocWidthChange(600, dli.get(), *canvas, doc.get(), nullptr, hShift, desc, {});
    EXPECT_FLOAT_EQ(dli->Width, 300);
    EXPECT_FLOAT_EQ(item->Control()->Width(), 294);
    EXPECT_FLOAT_EQ(dli->Height, 26);
    // At half of 400 the control would shrink to 194 if printing were allowed to resize it. Only
    // the line entry takes the new width.
    item->OnDocWidthChange(400, dli.get(), *canvas, doc.get(), nullptr, hShift, desc, {qxdwcsPrinting});
    EXPECT_FLOAT_EQ(dli->Width, 200);
    EXPECT_FLOAT_EQ(item->Control()->Width(), 294); // printing leaves the control alone
    gi.DoneDrawing(std::move(canvas), true);
}

TEST_F(ControlItem, HidingAndPlacing)
{
    auto doc = MakeTestDocument();
    auto area = fw::Make<fw::TButton>();
    auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaBaseline);
    fw::TControl* control = item->Control();
    TQXUnicodeString text;
    // The control stays hidden until it has a place. AdjustInserted below shows it at the item's
    // position plus the spacing: 10 + 1 and 5 + 1.
    item->Inserting(doc.get(), text, true);
    EXPECT_FALSE(control->Visible());
    item->AdjustInserted(10, 5, true, doc.get(), nullptr);
    EXPECT_TRUE(control->Visible());
    EXPECT_FLOAT_EQ(control->Position().X, 11);
    EXPECT_FLOAT_EQ(control->Position().Y, 6);
    // A page-layout host is handed the control of an item that enters its document.
    struct Host final : IQXPaginexInterface {
        fw::TControl* Control = nullptr;
        int ItemNo = -1;
        void ControlInserted(fw::TControl* c, TCustomQXData* /*qxData*/, int itemNo) override
        {
            Control = c;
            ItemNo = itemNo;
        }
    } layoutHost;
    // Without a host in the document this call must pass quietly; the same call is repeated once a
    // host is set.
    item->Inserted(doc.get(), 3);
    EXPECT_EQ(layoutHost.Control, nullptr);
    doc->Host = &layoutHost;
    item->Inserted(doc.get(), 3);
    EXPECT_EQ(layoutHost.Control, control);
    EXPECT_EQ(layoutHost.ItemNo, 3);
    // The host is a local object that is destroyed before the document, so the link has to be
    // cleared.
    doc->Host = nullptr;
    // Hiding also detaches the control from its parent. The state flag for it must not be left set
    // afterwards.
    item->Hiding(doc.get());
    EXPECT_FALSE(control->Visible());
    EXPECT_EQ(control->Parent(), nullptr);
    EXPECT_FALSE(doc->State.Has(qxstControlHiding));
    // A control marked invisible stays hidden even when its item is placed.
    item->SetExtraIntProperty(qxepVisible, 0);
    item->AdjustInserted(10, 5, true, doc.get(), nullptr);
    EXPECT_FALSE(control->Visible());

    // A shared control is left to its owner.
    auto owned = Button();
    auto shared = fw::Make<TQXControlItemInfo>(doc.get());
    shared->SetSharedControl(owned.get());
    int value = 0;
    shared->GetExtraIntProperty(qxepShared, value);
    EXPECT_EQ(value, 1);
    // Covers both orders of destruction. Here the item goes first and must leave the control
    // alive; below the control goes first and the item must not keep a stale pointer.
    shared.reset();
    EXPECT_EQ(owned->Width(), 70);
    auto gone = fw::Make<TQXControlItemInfo>(doc.get());
    gone->SetSharedControl(owned.get());
    owned.reset();
    EXPECT_EQ(gone->Control(), nullptr); // the link reads null
}

TEST_F(ControlItem, AnOwnedControlOutlivesTheHandlerThatFreesItsItem)
{
    bool deleted = false;
    auto probe = fw::Make<TProbeButton>();
    probe->Deleted = &deleted;
    auto item = fw::Make<TQXControlItemInfo>(nullptr, std::move(probe), qxvaBaseline);
    {
        // While a handler runs, the control may be the one whose event is being handled, so its
        // deletion waits until the scope ends. Freeing the item inside the block must therefore
        // leave the flag false.
        fw::HandlerScope clickHandler;
        item.reset();
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);

    // Outside handlers the control goes with its item.
    deleted = false;
    // The first probe was moved into its item, so a new one is needed.
    probe = fw::Make<TProbeButton>();
    probe->Deleted = &deleted;
    item = fw::Make<TQXControlItemInfo>(nullptr, std::move(probe), qxvaBaseline);
    item.reset();
    EXPECT_TRUE(deleted);
}

TEST_F(ControlItem, RecordsCarryTheControl)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto doc = MakeTestDocument();
        // Replaces the whole option set, so no default option affects the record.
        doc->RootProperties->QXFOptions = {qxfoSaveControlsBody};
        if (binary)
            doc->RootProperties->QXFOptions += qxfoSaveBinary;
        auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaMiddle);
        // The values set from here on are chosen to differ from a new item's, so a property
        // missing from the record shows after reading.
        item->SetExtraIntProperty(qxepResizable, 1);
        item->SetExtraIntProperty(qxepVisible, 0);
        item->SetExtraIntProperty(qxepMinHeightOnPage, 12);
        item->SetExtraIntPropertyEx(200, 40);
        item->SetExtraIntPropertyEx(201, 0);
        item->Spacing = 4;
        QXFRecord record = SaveRecord(*item, doc.get(), u"ok");
        // The read type tells how the control is stored: 0 as text, 2 as binary, and 1, in a later
        // test, for a record without the control's body.
        EXPECT_EQ(record.ReadType, binary ? 2 : 0);
        EXPECT_EQ(record.Tail, "1");
        EXPECT_EQ(record.Lines[1], "TButton");
        // Besides the property lines there are three more: the name, the class and the streamed
        // control.
        EXPECT_EQ(record.LineCount, item->GetQXFExtraPropertyCount() + 3);

        auto reread = fw::Make<TQXControlItemInfo>(doc.get());
        TQXUnicodeString name;
        ASSERT_TRUE(ReadRecord(*reread, doc.get(), record, name));
        EXPECT_EQ(name, u"ok");
        auto* button = dynamic_cast<fw::TButton*>(reread->Control());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Text(), u"Press");
        // The hidden state reaches the recreated control as well as the item's property.
        EXPECT_FALSE(button->Visible());
        EXPECT_EQ(reread->VAlign, qxvaMiddle);
        EXPECT_EQ(reread->PercentWidth, 40);
        EXPECT_EQ(reread->Spacing, 4);
        for (auto [prop, expected] : {std::pair{qxepResizable, 1}, {qxepVisible, 0}, {qxepMinHeightOnPage, 12}}) {
            // Starts at -1, which no pair expects, so an unanswered property fails the comparison.
            int value = -1;
            reread->GetExtraIntProperty(prop, value);
            EXPECT_EQ(value, expected) << prop;
        }
        int scalable = -1;
        reread->GetExtraIntPropertyEx(201, scalable);
        EXPECT_EQ(scalable, 0);
        // Reading must not leave formatting switched off in the document.
        EXPECT_FALSE(doc->State.Has(qxstSkipFormatting));
    }
}

TEST_F(ControlItem, TheHostIsToldOfTheEndOfSavingAlsoWhenItFails)
{
    for (bool broken : {false, true}) {
        auto doc = fw::Make<ActionsDocument>();
        doc->RootProperties->QXFOptions = {qxfoSaveControlsBody};
        // The broken button throws from its published getter in the middle of saving.
        fw::Owned<fw::TControl> control = broken ? fw::Make<TUnwritableButton>() : Button();
        auto item = fw::Make<TQXControlItemInfo>(doc.get(), std::move(control), qxvaBaseline);
        fw::TMemoryStream stream;
        if (broken)
            EXPECT_ANY_THROW(item->SaveQXF(stream, doc.get(), 0, 0, u"c", nullptr, false, nullptr));
        else
            item->SaveQXF(stream, doc.get(), 0, 0, u"c", nullptr, false, nullptr);
        // Both runs must give exactly this pair. The closing action is due even when the exception
        // leaves SaveQXF, otherwise a host that prepared for saving would never be told to undo
        // it.
        EXPECT_EQ(doc->Actions, (std::vector<TQXControlAction>{qxcaBeforeQXFSave, qxcaAfterQXFSave}));
    }
}

TEST_F(ControlItem, UnknownOrBrokenControls)
{
    // Ignore accepts an unknown class as a valid item without a control, but the warning is still
    // raised. It doesn't help a known class whose stream can't be read: that read fails, and
    // without the warning.
    struct Case {
        const char* ClassName;
        bool Corrupt;
        bool Ignore;
        bool Valid;
        bool Warned;
    };
    const Case cases[] = {
        {"TNoSuchControl", false, false, false, true}, {"TNoSuchControl", false, true, true, true},
        {"TImageList", false, false, false, true}, // registered, but no control
        {"TButton", true, true, false, false}, // a known class whose stream fails, in either form
    };
    for (bool binary : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.ClassName) + (binary ? " binary" : " text"));
            auto doc = MakeTestDocument();
            doc->RootProperties->QXFOptions = {qxfoSaveControlsBody};
            if (binary)
                doc->RootProperties->QXFOptions += qxfoSaveBinary;
            if (c.Ignore)
                doc->RootProperties->QXFOptions += qxfoIgnoreUnknownCtrls;
            auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaBaseline);
            // Starts from a correct record and replaces single lines, so a failure can only come
            // from the replaced part.
            QXFRecord record = SaveRecord(*item, doc.get(), u"c");
            record.Lines[1] = c.ClassName;
            // The last line is the streamed control. The length 3 is given explicitly, so the raw
            // bytes are taken by count and not as a terminated string.
            if (c.Corrupt)
                record.Lines.back() = binary ? std::string("\x01\x02\x03", 3) : "010203";
            auto reread = fw::Make<TQXControlItemInfo>(doc.get());
            TQXUnicodeString name;
            EXPECT_EQ(ReadRecord(*reread, doc.get(), record, name), c.Valid);
            EXPECT_EQ(doc->RootProperties->QXFWarnings.Has(qxfwUnknownCtrls), c.Warned);
            // Holds for the accepted case too: a valid read doesn't guarantee a control, so
            // callers have to check for null.
            EXPECT_EQ(reread->Control(), nullptr);
        }
}

TEST_F(ControlItem, RecordWithoutBodyAsksTheHost)
{
    for (bool supplied : {false, true}) {
        auto doc = MakeTestDocument();
        // Without the body option only the name is written, hence the single line and read type 1.
        doc->RootProperties->QXFOptions = {};
        TQXUnicodeString asked;
        // The event is set in one pass only. With no handler there is nobody to supply the
        // control, so the read fails and the warning is raised.
        if (supplied)
            doc->Events.OnQXFControlNeeded
                = [&](fw::TObject*, const TQXUnicodeString& name, const TQXTag&, fw::Owned<fw::TControl>& control) {
                      asked = name;
                      // The size differs from the saved button's 70 × 20, so the width 30 below
                      // proves that this control was used.
                      control = Button(30, 10);
                  };
        auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(), qxvaBaseline);
        QXFRecord record = SaveRecord(*item, doc.get(), u"host's");
        EXPECT_EQ(record.ReadType, 1);
        EXPECT_EQ(record.LineCount, 1);
        auto reread = fw::Make<TQXControlItemInfo>(doc.get());
        TQXUnicodeString name;
        EXPECT_EQ(ReadRecord(*reread, doc.get(), record, name), supplied);
        EXPECT_EQ(doc->RootProperties->QXFWarnings.Has(qxfwUnknownCtrls), !supplied);
        if (supplied) {
            EXPECT_EQ(asked, u"host's");
            ASSERT_TRUE(reread->Control());
            EXPECT_EQ(reread->Control()->Width(), 30);
        }
    }
}

TEST_F(ControlItem, DocumentsOfControlsRoundTripInTextAndBinary)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto doc = MakeTestDocument();
        testing::SetBinary(*doc, binary);
        auto item = fw::Make<TQXControlItemInfo>(doc.get(), Button(50, 16), qxvaMiddle);
        item->SetExtraIntPropertyEx(200, 25);
        item->SetExtraIntProperty(qxepResizable, 1);
        // The item moves into the document between two texts, which makes it number 1, as the
        // lookup after loading expects.
        testing::DocBuilder(*doc).Para().Text(u"see").Item(std::move(item), u"ctl").Text(u"end");
        std::string bytes = testing::SaveBytes(*doc);
        // Saving reports failure through this text, so it is ruled out before the bytes are
        // loaded.
        ASSERT_NE(bytes, "<failed>");
        auto loaded = MakeTestDocument();
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes));
        EXPECT_EQ(testing::Describe(*loaded), testing::Describe(*doc));
        // A reference cast throws if another kind of item was loaded, which fails the test.
        auto& control = dynamic_cast<TQXControlItemInfo&>(*loaded->Items()->GetObject(1));
        ASSERT_TRUE(control.Control());
        EXPECT_EQ(control.Control()->Width(), 50);
        EXPECT_EQ(control.PercentWidth, 25);
        EXPECT_EQ(control.VAlign, qxvaMiddle);
        EXPECT_FALSE(control.GetBoolValue(qxbpResizable)); // a width from the document is not resized
        // The flag itself survives the round trip. Only its effect is suspended by the width of 25
        // percent, so the stored property and the capability have to be asked separately.
        int resizable = 0;
        control.GetExtraIntProperty(qxepResizable, resizable);
        EXPECT_EQ(resizable, 1);
    }
}

} // namespace
} // namespace folian
