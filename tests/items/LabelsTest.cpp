// Label items: construction, measuring, painting, the formatting cache, extra properties and the record.

#include "items/fmxQXItem.Label.h"

#include "FormattedFixture.h"
#include "document/QxfFixture.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "support/DocBuilder.h"

#include <cmath>

#include <gtest/gtest.h>

namespace folian {
namespace {

/// A formatted root document that measures on a bitmap of its own.
class MeasuringDocument : public testing::TestFormattedDocument {
    FW_CLASS(MeasuringDocument, testing::TestFormattedDocument)

public:
    // Owned by the document, so each test has its own pixels, and PaintLabel can draw on the same
    // bitmap that labels are measured on.
    fw::TBitmap Bitmap{160, 40};
    fw::TCanvas* GetCanvas() override { return &Bitmap.Canvas(); }
};

// The constructor arguments must reach the label, and the fields not named there must have their
// defaults: baseline alignment, no spacing, typo metric on. The last check shows that the factory
// makes the same class from the style number alone.
TEST(Labels, ConstructionInTwoPhases)
{
    auto doc = fw::Make<MeasuringDocument>();
    // Set before the label is made, since the label's CanUseCustomPPI is expected to be true for
    // this document.
    doc->Flags += qxflCanUseCustomPPI;
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 2, u"Total");
    EXPECT_EQ(label->StyleNo, qxikLabel);
    EXPECT_EQ(label->GetTextStyleNo(), 2);
    EXPECT_EQ(label->GetAssociatedTextStyleNo(), 2);
    EXPECT_EQ(label->Text(), u"Total");
    EXPECT_EQ(label->VAlign, qxvaBaseline);
    EXPECT_EQ(label->Spacing, 0);
    EXPECT_EQ(label->ParentQXData(), doc.get());
    EXPECT_TRUE(label->CanUseCustomPPI());
    EXPECT_TRUE(label->UseTypoMetric());
    EXPECT_EQ(CreateFolianItem(qxikLabel, nullptr)->ClassType(), TQXLabelItemInfo::StaticClass());
}

// Asking for a size measures the label if it is out of date and marks it as updated; a change of
// text clears the mark, so the next question measures again. The steps build on each other, as
// narrow and the label's state are carried along.
TEST(Labels, MeasuresOnceUntilChanged)
{
    auto doc = fw::Make<MeasuringDocument>();
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"ab");
    float narrow = label->GetWidth(doc->Style.get(), 96, 1);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(label->GetHeight(doc->Style.get(), 96, 1), label->GetDescend(doc->Style.get(), 96, 1));
    EXPECT_TRUE(label->Updated());
    label->SetText(u"abababab");
    EXPECT_FALSE(label->Updated());
    float wide = label->GetWidth(doc->Style.get(), 96, 1);
    EXPECT_GT(wide, narrow * 2);

    // A minimum width wider than the text is the width; borders count on both sides.
    label->SetMinWidth(150);
    EXPECT_EQ(label->GetWidth(doc->Style.get(), 96, 1), 150);
    // These are plain fields, so writing them does not mark the label as changed the way SetText
    // does; Changed is called for that. The width becomes 150 + 2 * (2 + 1) = 156.
    label->BorderWidth = 2;
    label->Spacing = 1;
    label->Changed();
    EXPECT_EQ(label->GetWidth(doc->Style.get(), 96, 1), 156);

    // Outside a formatted document nothing is measured and the old sizes stay.
    auto outside = fw::Make<TQXLabelItemInfo>(nullptr, 0, u"ab");
    // Without a document there is no canvas to measure on, so the width stays 0 and the label
    // stays out of date.
    EXPECT_EQ(outside->GetWidth(nullptr, 96, 1), 0);
    EXPECT_FALSE(outside->Updated());

    // Nor after its document is gone: the label keeps its sizes and names no document.
    auto gone = fw::Make<MeasuringDocument>();
    auto orphan = fw::Make<TQXLabelItemInfo>(gone.get(), 0, u"ab");
    // Taken while the document still lives, because this is the value the label must go on giving
    // afterwards.
    float measured = orphan->GetWidth(nullptr, 96, 1);
    gone.reset();
    EXPECT_EQ(orphan->ParentQXData(), nullptr);
    // Even when it is marked as changed, the label cannot measure again and so answers with the
    // width it kept.
    orphan->Changed();
    EXPECT_EQ(orphan->GetWidth(nullptr, 96, 1), measured);
    EXPECT_EQ(orphan->GetQXStyle(), nullptr);
}

// Two labels with the same text and style differ only in their metric settings, so the difference
// in height is what the removal took off. If plain were 15 high and tight 12, YOffs would be -3.
TEST(Labels, RemovingInternalLeadingLowersTheLabel)
{
    auto doc = fw::Make<MeasuringDocument>();
    auto plain = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"Ag");
    auto tight = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"Ag");
    tight->SetUseTypoMetric(false);
    tight->SetRemoveInternalLeading(true);
    // Height and YOffs are read directly below, and reading a field does not measure, so both
    // labels are updated first.
    plain->UpdateMe();
    tight->UpdateMe();
    EXPECT_LE(tight->Height, plain->Height);
    EXPECT_EQ(tight->Height - plain->Height, tight->YOffs); // drawn that much higher
    EXPECT_EQ(plain->YOffs, 0);
}

// Sizes loaded from the cache are useful only with the resolution they were measured at, because
// GetWidthEx scales by it.
TEST(Labels, FormattingCacheRestoresTheResolution)
{
    auto doc = fw::Make<MeasuringDocument>();
    // The zoom is set before measuring so that it can affect the resolution the label stores.
    doc->RootProperties->ZoomPercent = 200;
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"ab");
    label->UpdateMe();
    fw::TMemoryStream stream;
    label->SaveFormattingToStream(stream, nullptr);
    // The whole record is 25 bytes: a leading 4, five values of 4 bytes and one single byte.
    EXPECT_EQ(stream.Size(), 4 + 5 * 4 + 1);

    // LoadFormattingFromStream expects the leading four bytes to be consumed already, so the
    // stream is placed behind them.
    stream.SetPosition(4);
    auto cached = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"ab");
    cached->LoadFormattingFromStream(stream);
    EXPECT_TRUE(cached->Updated());
    EXPECT_EQ(cached->Width, label->Width);
    EXPECT_EQ(cached->LastUsedDPI(), label->LastUsedDPI());
    TQXScreenAndDevice sad{96, 96, 384, 384, 96};
    // The label has no border, so its device width is just the scaled width. With a last used
    // resolution of 192, for example, a width of 30 would become 30 * 384 / 192 = 60; a resolution
    // of 0 would give no finite result.
    float onDevice = cached->GetWidthEx(doc->Style.get(), &sad, 96, 1);
    EXPECT_TRUE(std::isfinite(onDevice));
    EXPECT_FLOAT_EQ(onDevice, label->Width * 384 / label->LastUsedDPI());
}

TEST(Labels, SizesTheDrawLine)
{
    auto doc = fw::Make<MeasuringDocument>();
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"abc");
    label->BorderWidth = 1;
    TQXDrawLineInfo dli(0, 0, 0, 0, 0, true);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&doc->Bitmap.Canvas(), true);
    // Starts at -1 so that the check for 0 proves the call has written it.
    float hShift = -1;
    float desc = 0;
    label->OnDocWidthChange(600, &dli, *canvas, doc.get(), nullptr, hShift, desc, {});
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_EQ(hShift, 0);
    // Width and Height leave the border out. A border of 1 adds 2 to each, one per side, but only
    // 1 to the descent, as just the bottom edge lies below the baseline.
    EXPECT_EQ(dli.Width, label->Width + 2);
    EXPECT_EQ(dli.Height, label->Height + 2);
    EXPECT_EQ(desc, label->Descend + 1);
}

/// The label painted into the document's bitmap over a draw line of its size at (4, 4).
fw::TBitmap& PaintLabel(MeasuringDocument& doc, TQXLabelItemInfo& label, TQXItemDrawStates state)
{
    // The draw line below takes its size from the label, so the label must be measured first.
    label.UpdateMe();
    // Calls for the same document share one bitmap, and ink from an earlier call would spoil the
    // next pixel check.
    doc.Bitmap.Clear(fw::claWhite);
    // Emptied so that the line added next is the one at index 0, which Paint receives.
    doc.DrawItems.Clear();
    doc.DrawItems.Add(fw::Make<TQXDrawLineInfo>(4, 4, label.Width, label.Height, 0, true));
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&doc.Bitmap.Canvas(), true);
    label.Paint(4, 4, *canvas, state, doc.DrawItems[0], &doc, false, false);
    // The canvas is closed before the caller reads any pixels. The returned reference is to the
    // document's own bitmap: it goes with the document, and the next call paints over it.
    gi.DoneDrawing(std::move(canvas), true);
    return doc.Bitmap;
}

// With qxfhAlways the highlight shows unless the label is selected. With qxfhCurrent it needs the
// label to be current and the control focused, both at once. With qxfhNever even that pair gives
// none.
TEST(Labels, FieldHighlightBehindTheLabel)
{
    const fw::TAlphaColor highlight = 0xFF00FF00;
    struct Case {
        TQXFieldHighlightType Type;
        TQXItemDrawStates State;
        bool Highlighted;
    };
    const Case cases[] = {
        {qxfhAlways, {}, true},
        {qxfhAlways, {qxidsSelected}, false},
        {qxfhCurrent, {qxidsCurrent, qxidsControlFocused}, true},
        {qxfhCurrent, {qxidsCurrent}, false},
        {qxfhNever, {qxidsCurrent, qxidsControlFocused}, false},
    };
    for (const Case& c : cases) {
        auto doc = fw::Make<MeasuringDocument>();
        doc->Style->SetFieldHighlightColor(highlight);
        doc->Style->SetFieldHighlightType(c.Type);
        auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"i");
        // The label covers x from 4 to 43, so the pixel at 40 is inside it but clear of the letter
        // at the left. The pixel at (2, 2) lies outside and must stay white.
        label->SetMinWidth(40); // room without ink at the right end
        fw::TBitmap& bitmap = PaintLabel(*doc, *label, c.State);
        EXPECT_EQ(bitmap.Pixel(40, 8) == highlight, c.Highlighted) << c.Type << " " << c.State.Has(qxidsSelected);
        EXPECT_EQ(bitmap.Pixel(2, 2), fw::claWhite);
    }
}

TEST(Labels, AlignmentInsideAWiderLabel)
{
    // Gives the first and last column with any ink. Columns are scanned from left to right, so the
    // last hit is the rightmost. An unpainted bitmap gives -1 for both, which the checks for right
    // and centre reject.
    auto inkedColumns = [](const fw::TBitmap& bitmap) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < bitmap.Width(); ++x)
            for (int y = 0; y < bitmap.Height(); ++y)
                if (bitmap.Pixel(x, y) != fw::claWhite) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::pair(first, last);
    };
    auto doc = fw::Make<MeasuringDocument>();
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"I");
    label->SetMinWidth(100);
    // The columns are worked out before the next call repaints the shared bitmap. The label spans
    // x from 4 to 104: a narrow letter sits near 4, near 104 or around 54 according to the
    // alignment.
    auto [leftFirst, leftLast] = inkedColumns(PaintLabel(*doc, *label, {}));
    label->SetAlignment(qxaRight);
    auto [rightFirst, rightLast] = inkedColumns(PaintLabel(*doc, *label, {}));
    label->SetAlignment(qxaCenter);
    auto [centreFirst, centreLast] = inkedColumns(PaintLabel(*doc, *label, {}));
    EXPECT_LT(leftLast, 20);
    EXPECT_GT(rightFirst, 90);
    EXPECT_GT(centreFirst, 40);
    EXPECT_LT(centreLast, 70);
}

// Protection works through one answer: while it is on, the label denies qxbpSwitchToAssStyleNo and
// a style conversion reports no change and leaves style 3 alone. Turning it off reverses the
// answer at once.
TEST(Labels, ProtectedStyleSurvivesConversions)
{
    auto doc = fw::Make<MeasuringDocument>();
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 3, u"x");
    label->ProtectTextStyleNo = true;
    EXPECT_FALSE(label->GetBoolValue(qxbpSwitchToAssStyleNo));
    EXPECT_FALSE(label->ApplyStyleConversion(doc.get(), 0, 0, qxscTextStyle, false));
    EXPECT_EQ(label->GetTextStyleNo(), 3);
    label->ProtectTextStyleNo = false;
    EXPECT_TRUE(label->GetBoolValue(qxbpSwitchToAssStyleNo));
    EXPECT_TRUE(label->GetBoolValue(qxbpAlwaysInText));
}

TEST(Labels, HyperlinkStyleJumps)
{
    auto doc = fw::Make<MeasuringDocument>();
    doc->Style->TextStyles()->Items(4)->Jump = true;
    // Jump numbers count from here, so JumpID 1 is reported as 10 + 1 = 11.
    doc->FFirstJumpNo = 10;
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"x");
    label->JumpID = 1;
    // Style 0 is no hyperlink, so executing the label records nothing even though it has a JumpID.
    label->Execute(doc.get());
    EXPECT_TRUE(doc->Jumps.empty());
    label->SetTextStyleNo(4);
    EXPECT_TRUE(label->GetBoolValueEx(qxbpJump, doc->Style.get()));
    label->Execute(doc.get());
    EXPECT_EQ(doc->Jumps, std::vector<int>{11});
}

// Each property is written by name as text and read back by its number, which ties the two ways of
// access together. Properties that change the size ask for a normal reformat, alignment only for a
// repaint, and protection and cursor for nothing.
TEST(Labels, ExtraPropertiesByIdAndName)
{
    struct Case {
        const char* Name;
        int Id;
        int Value;
        TQXReformatType Reformat;
    };
    // The typo metric is tried with 0 because it is on by default; writing 1 would prove nothing.
    const Case cases[] = {{"protect", 200, 1, qxrfNone}, {"removeinternalleading", 201, 1, qxrfNormal},
        {"cursor", 202, -21, qxrfNone}, {"minwidth", 203, 40, qxrfNormal}, {"alignment", 204, qxaCenter, qxrfRepaint},
        {"removespacebelow", 205, 1, qxrfNormal}, {"usetypometric", 206, 0, qxrfNormal}};
    for (const Case& c : cases) {
        EXPECT_EQ(TQXLabelItemInfo::GetIntPropertyIdentifier(c.Name), c.Id);
        auto label = fw::Make<TQXLabelItemInfo>(nullptr);
        EXPECT_TRUE(label->SetExtraCustomProperty(c.Name, fw::IntToStr(c.Value))) << c.Name;
        // A starting value that the getter has to overwrite.
        int value = 7;
        EXPECT_TRUE(label->GetExtraIntPropertyEx(c.Id, value));
        EXPECT_EQ(value, c.Value) << c.Name;
        EXPECT_EQ(label->GetExtraIntPropertyReformat(c.Id), c.Reformat) << c.Name;
    }
    // Names are matched by case: "protect" is known and "Protect" is not, neither for lookup nor
    // for setting.
    EXPECT_EQ(TQXLabelItemInfo::GetIntPropertyIdentifier("Protect"), -1);
    auto label = fw::Make<TQXLabelItemInfo>(nullptr);
    EXPECT_FALSE(label->SetExtraCustomProperty("Protect", u"1"));
    // Text and integer properties are numbered separately: 200 is the label's text here and its
    // protection in the table above.
    EXPECT_TRUE(label->SetExtraStrPropertyEx(200, u"new"));
    EXPECT_EQ(label->Text(), u"new");
    EXPECT_EQ(label->GetExtraStrPropertyReformat(200), qxrfNormal);
    // The call succeeds because the property exists; the value 99 is replaced by left alignment.
    EXPECT_TRUE(label->SetExtraIntPropertyEx(204, 99)); // names no alignment
    EXPECT_EQ(label->Alignment(), qxaLeft);
}

TEST(Labels, CopyingTakesTheLabelsProperties)
{
    // The values are chosen to differ from those of a new label, so a property that Assign left
    // out would show up in the copy. Neither label needs a document for this.
    auto source = fw::Make<TQXLabelItemInfo>(nullptr, 3, u"src");
    source->ProtectTextStyleNo = true;
    source->SetMinWidth(20);
    source->SetAlignment(qxaRight);
    source->Cursor = 5;
    source->SetRemoveInternalLeading(true);
    source->SetRemoveSpaceBelow(true);
    source->SetUseTypoMetric(false);
    source->BorderWidth = 2;
    auto copy = fw::Make<TQXLabelItemInfo>(nullptr);
    copy->Assign(source.get());
    EXPECT_EQ(copy->GetTextStyleNo(), 3);
    EXPECT_EQ(copy->Text(), u"src");
    EXPECT_TRUE(copy->ProtectTextStyleNo);
    EXPECT_EQ(copy->MinWidth(), 20);
    EXPECT_EQ(copy->Alignment(), qxaRight);
    EXPECT_EQ(copy->Cursor, 5);
    EXPECT_TRUE(copy->RemoveInternalLeading());
    EXPECT_TRUE(copy->RemoveSpaceBelow());
    EXPECT_FALSE(copy->UseTypoMetric());
    EXPECT_EQ(copy->BorderWidth, 2);
}

// The same label goes through the text form and the binary form. The tab in its text must come
// back as part of the text and not split it.
TEST(Labels, RecordRoundTrip)
{
    for (bool binary : {false, true}) {
        auto doc = testing::MakeTestDocument();
        auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 3, u"Sum\ttotal");
        label->SetMinWidth(40);
        label->SetAlignment(qxaCenter);
        label->ProtectTextStyleNo = true;
        label->SetRemoveInternalLeading(true);
        label->SetUseTypoMetric(false);
        label->VAlign = qxvaMiddle;
        label->BorderWidth = 2;
        // Ownership moves to the document here, so the label variable must not be used afterwards;
        // the checks compare with literal values instead.
        testing::DocBuilder(*doc).Para().Item(std::move(label), u"name");
        testing::SetBinary(*doc, binary);
        std::string bytes = testing::SaveBytes(*doc, true);
        if (!binary) { // six fixed lines before the four extra-property lines
            EXPECT_NE(bytes.find("-200 10 "), std::string::npos) << bytes;
        }

        auto loaded = testing::MakeTestDocument();
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes));
        EXPECT_EQ(testing::Describe(*loaded), testing::Describe(*doc));
        auto* read = dynamic_cast<TQXLabelItemInfo*>(loaded->GetItem(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Text(), u"Sum\ttotal");
        EXPECT_EQ(read->GetTextStyleNo(), 3);
        EXPECT_EQ(read->MinWidth(), 40);
        EXPECT_EQ(read->Alignment(), qxaCenter);
        EXPECT_TRUE(read->ProtectTextStyleNo);
        EXPECT_TRUE(read->RemoveInternalLeading());
        // The one switch left at its default, which must not be turned on by its neighbours in the
        // record.
        EXPECT_FALSE(read->RemoveSpaceBelow());
        EXPECT_FALSE(read->UseTypoMetric());
        EXPECT_EQ(read->VAlign, qxvaMiddle);
        EXPECT_EQ(read->BorderWidth, 2);
        // The label must belong to the document it was loaded into, not to the one it was saved
        // from.
        EXPECT_EQ(read->ParentQXData(), loaded.get());
    }
}

TEST(Labels, UnknownAlignmentFromAFileGivesTheDefault)
{
    auto doc = testing::MakeTestDocument();
    auto label = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"x");
    // Right alignment is not the default, so the left alignment found after loading can only come
    // from the bad value.
    label->SetAlignment(qxaRight);
    testing::DocBuilder(*doc).Para().Item(std::move(label));
    std::string bytes = testing::SaveBytes(*doc, true);
    // In the text form alignment is a line of its own, 1 for right, just before the protection
    // line. Searching for both together avoids hitting another line that holds 1.
    auto at = bytes.find("\r\n1\r\nno-protect");
    ASSERT_NE(at, std::string::npos) << bytes;
    // The five characters replaced are the line break, the digit and the next line break, so the
    // protection line stays whole. Loading must still succeed, as an unknown alignment is no
    // reason to refuse the document.
    bytes.replace(at, 5, "\r\n250\r\n");
    auto loaded = testing::MakeTestDocument();
    ASSERT_TRUE(testing::LoadBytes(*loaded, bytes));
    auto* read = dynamic_cast<TQXLabelItemInfo*>(loaded->GetItem(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Alignment(), qxaLeft);
}

} // namespace
} // namespace folian
