/*
 * Puts single items such as tabs, fields, labels, markers, pictures and text boxes into small
 * documents, saves them as RTF and checks what comes out. Many tests go through Fragment, which
 * cuts the item's own output from the whole text; the others save by hand, some of them to read
 * the result back through TQXRTFReaderProperties. Short output is compared whole, while longer
 * output is searched for telling parts. Calls to the long form of SaveRTFToStream get a new
 * TQXRTFSavingData, so nothing collected in one save reaches the next.
 */
#include "formats/rtf/fmxQXRTFWrite.h"

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxQXSidenote.h"
#include "document/fmxQXSubData.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXTOCItem.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace folian {
namespace {

using testing::MakeTestDocument;

/// The fragment that an item writes inside a document being saved: what stands between the paragraph's
/// formatting and the end of the document.
std::string Fragment(const std::function<fw::Owned<TCustomQXItemInfo>(TCustomQXData*)>& make)
{
    auto doc = MakeTestDocument();
    // With the options emptied, the expected strings show the writer's plain behaviour; for
    // example, a PNG picture then comes out as a bitmap.
    doc->RootProperties->RTFOptions = {};
    testing::DocBuilder(*doc).Para().Text(u"x").Item(make(doc.get()));
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // The paragraph's text x serves as the marker: the space ends the last control word before it,
    // and adding 2 steps over both characters. The first such pair in the output has to be this
    // one, so nothing written earlier may contain a space followed by x.
    auto from = rtf.find(" x") + 2;
    // An item that ends its own paragraph (a break) leaves the document without a final "\par".
    const std::size_t tail = rtf.ends_with("\\par}") ? 5 : 1;
    // The tail is either the five characters of "\par}" or just the closing brace. For a tab the
    // text ends in " x\tab \par}", and what remains is "\tab " with its space.
    return rtf.substr(from, rtf.size() - tail - from);
}

TEST(RTFWriterItems, Fragments)
{
    // Outside a group the control word needs its closing space, or following letters would be read
    // as part of it. In the hidden form below the brace ends the word, so no space is written.
    EXPECT_EQ(Fragment([](TCustomQXData* d) { return fw::Make<TQXTabItemInfo>(d); }), "\\tab ");
    EXPECT_EQ(Fragment([](TCustomQXData* d) {
        auto tab = fw::Make<TQXTabItemInfo>(d);
        tab->Hidden = true;
        return tab;
    }),
        "{\\v\\tab}");
    EXPECT_EQ(Fragment([](TCustomQXData* d) {
        // The switches in the expected field code carry doubled backslashes, because a literal
        // backslash inside RTF text has to be escaped. Upper Roman gives the ROMAN switch and the
        // start value 3 gives \r 3.
        auto seq = fw::Make<TQXSeqItemInfo>(d, u"Table", qxseqUpperRoman, 0, 3, true);
        seq->SetText(u"III");
        return seq;
    }),
        "{\\field{\\*\\fldinst {SEQ Table \\\\* ROMAN \\\\r 3 \\\\* MERGEFORMAT }}{\\fldrslt {III}}}");
    // Default numbering adds no number format switch, whereas upper Roman in the next check puts
    // ROMAN ahead of MERGEFORMAT.
    EXPECT_EQ(Fragment([](TCustomQXData* d) { return fw::Make<TQXPageNumberItemInfo>(d, qxpntDefault, 0); }),
        "{\\field\\fldedit{\\*\\fldinst {PAGE  \\\\* MERGEFORMAT }}{\\fldrslt {1}}}");
    EXPECT_EQ(Fragment([](TCustomQXData* d) { return fw::Make<TQXPageCountItemInfo>(d, qxpntUpperRoman, 0); }),
        "{\\field\\fldedit{\\*\\fldinst {NUMPAGES  \\\\* ROMAN \\\\* MERGEFORMAT }}{\\fldrslt {?}}}");
    // Text after "{\v" and after the border colour is not taken into the control word.
    EXPECT_EQ(Fragment([](TCustomQXData* d) {
        auto label = fw::Make<TQXLabelItemInfo>(d, 0, u"abc");
        label->Hidden = true;
        // One pixel is 15 twips at 96 pixels per inch (1440 / 96), hence \brdrw15. The 5 in
        // \brdrcf5 is an index into the colour table, so it depends on the colours that were
        // collected before this one.
        label->BorderWidth = 1;
        label->BorderColor = 0xFFFF0000;
        return label;
    }),
        "{\\v {\\chbrdr\\brdrs\\brdrw15\\brsp0\\brdrcf5 abc}}");
}

TEST(RTFWriterItems, BreakIsABorderedParagraph)
{
    std::string rtf = Fragment([](TCustomQXData* d) { return fw::Make<TQXBreakItemInfo>(d, 1, qxbsLine, 0); });
    // The line is drawn as the bottom border of an empty paragraph. RTF counts font sizes in half
    // points, so \fs6 keeps that paragraph 3 points small, and the \pard after it stops the border
    // from passing to the next paragraph.
    EXPECT_NE(rtf.find("\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf0\\par\\pard"), std::string::npos) << rtf;
}

TEST(RTFWriterItems, ABreakEndsItsOwnParagraphAndNoOther)
{
    // Read back, a break is one bordered empty paragraph: no empty paragraph follows it, at the end either.
    for (bool textAfter : {true, false}) {
        auto doc = MakeTestDocument();
        testing::DocBuilder b(*doc);
        b.Para().Text(u"ab").Para().Item(fw::Make<TQXBreakItemInfo>(doc.get(), 1, qxbsLine, 0));
        if (textAfter)
            b.Para().Text(u"cd");
        fw::TMemoryStream stream;
        TQXRTFSavingData data;
        ASSERT_TRUE(doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr));
        auto copy = MakeTestDocument();
        auto settings = fw::Make<TQXRTFReaderProperties>(copy.get());
        // Saving leaves the position at the end of the stream, so it has to go back to the start
        // before reading.
        stream.SetPosition(0);
        ASSERT_TRUE(settings->ReadFromStream(stream, copy.get(), false, qxlfRTF));
        std::vector<std::u16string> paragraphs;
        for (int i = 0; i < copy->GetItemCount(); ++i) {
            // The first item starts a paragraph, which gives back() an entry to work on. A break
            // adds no text, so its paragraph shows up as an empty string, and a surplus paragraph
            // would show up as one more.
            if (copy->IsParaStart(i))
                paragraphs.emplace_back();
            paragraphs.back() += copy->GetItemText(i);
        }
        const std::vector<std::u16string> expected
            = textAfter ? std::vector<std::u16string>{u"ab", u"", u"cd"} : std::vector<std::u16string>{u"ab", u""};
        EXPECT_EQ(paragraphs, expected) << stream.View();
    }
}

} // namespace
} // namespace folian

#include "document/fmxQXNote.h"

namespace folian {
namespace {

TEST(RTFWriterItems, ATableAtTheEndIsFollowedByNoEmptyParagraph)
{
    auto read = [](std::string_view rtf) {
        auto doc = MakeTestDocument();
        auto settings = fw::Make<TQXRTFReaderProperties>(doc.get());
        fw::TByteViewStream stream(rtf);
        // An ASSERT macro returns without a value and would not compile in a lambda that returns
        // the document, so this one is an EXPECT.
        EXPECT_TRUE(settings->ReadFromStream(stream, doc.get(), false, qxlfRTF));
        return doc;
    };
    auto doc = read("{\\rtf1 a\\par\\trowd\\cellx1000\\pard\\intbl A\\cell\\row\\pard}");
    // Proves first that the reader itself makes just the text and the table from this input. A
    // third item after the second reading then has to come from what the writer added.
    ASSERT_EQ(doc->GetItemCount(), 2);
    fw::TMemoryStream saved;
    TQXRTFSavingData data;
    ASSERT_TRUE(doc->SaveRTFToStream(saved, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(read(saved.View())->GetItemCount(), 2) << saved.View();
}

TEST(RTFWriterItems, FootnoteWritesItsDocumentNested)
{
    auto doc = MakeTestDocument();
    auto note = fw::Make<TQXFootnoteItemInfo>(doc.get());
    // The brace in the note's text shows that escaping also works inside the nested document. The
    // note is filled before it is moved into the builder, since the pointer is empty afterwards.
    note->Document()->AddNL(u"a}note", 0, 0);
    testing::DocBuilder(*doc).Para().Text(u"x").Item(std::move(note));
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    ASSERT_TRUE(doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr));
    std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    auto at = rtf.find("\\chftn{\\footnote{}");
    ASSERT_NE(at, std::string::npos) << rtf;
    // The search starts at the note's opening, so a match in the main text before it would not
    // count.
    EXPECT_NE(rtf.find("a\\}note}", at), std::string::npos) << rtf;
}

} // namespace
} // namespace folian

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"

namespace folian {
namespace {

TEST(RTFWriterItems, PictureMarkerWritesItsPicture)
{
    std::string rtf = Fragment([](TCustomQXData* d) {
        // Fragment makes the document itself, so the list style that the marker refers to can only
        // be added inside this callback, before the item is saved.
        TQXListLevel* level = d->GetQXStyle()->ListStyles()->Add()->Levels()->Add();
        level->ListType = qxlstPicture;
        auto graphic = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(2, 2));
        graphic->GraphicType = qxgtPNG;
        auto picture = fw::Make<TQXPictureFM>();
        picture->SetGraphic(graphic.get());
        level->SetPicture(picture.get());
        return fw::Make<TQXMarkerItemInfo>(d, 0, 0, 1, false);
    });
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test. Two pixels at 15 twips give the goal size 30, and a row of two pixels at four
    // bytes each gives the 8 width bytes below.
    EXPECT_EQ(rtf.rfind("{\\pict\\picwgoal30\\pichgoal30", 0), 0u) << rtf;
    // Without the PNG option the picture is written as a bitmap over white.
    EXPECT_NE(rtf.find("\\dibitmap0\\wbmwidthbytes8\\picw2\\pich2 "), std::string::npos) << rtf;
}

TEST(RTFWriterItems, ImageListMarkerWritesTheImageOfItsCounter)
{
    // The list is held outside the callback because the level only receives a pointer to it and
    // the save runs after the callback has returned.
    auto images = fw::Make<fw::TImageList>();
    images->Add(fw::TBitmap(8, 8));
    images->Add(fw::TBitmap(8, 8));
    auto rtfFor = [&](int imageIndex) {
        return Fragment([&](TCustomQXData* d) {
            TQXListLevel* level = d->GetQXStyle()->ListStyles()->Add()->Levels()->Add();
            level->ListType = qxlstImageListCounter;
            level->ImageList = images.get();
            level->ImageIndex = imageIndex;
            return fw::Make<TQXMarkerItemInfo>(d, 0, 0, 1, false);
        });
    };
    // The two images have the indexes 0 and 1. With ImageIndex 1, counter 1 picks image 1, the
    // last one; the counter adds nothing for the first number.
    EXPECT_NE(rtfFor(1).find("{\\pict\\picwgoal"), std::string::npos) << rtfFor(1);
    // Counter 1 from image 2 is past the list's end.
    EXPECT_EQ(rtfFor(2).find("\\pict"), std::string::npos) << rtfFor(2);
}

TEST(RTFWriterItems, TableOfContentsIsAFieldOverItsLevels)
{
    // The number 5 becomes the end of the level range, "1-5".
    EXPECT_EQ(Fragment([](TCustomQXData* d) { return fw::Make<TQXTOCItemInfo>(d, 5); }),
        "{\\field\\flddirty{\\*\\fldinst { TOC \\\\o \\\"1-5\\\" \\\\h \\\\z \\\\u }}"
        "{\\fldrslt {[Update fields to build a table of contents]}}}");
}

TEST(RTFWriterItems, BulletWritesItsListImageAtFifteenTwipsAPixel)
{
    auto images = fw::Make<fw::TImageList>();
    fw::TBitmap bitmap(16, 16);
    images->Add(bitmap);
    const std::string rtf = Fragment([&](TCustomQXData* d) {
        auto bullet = fw::Make<TQXBulletItemInfo>(d, 0, images.get(), qxvaBaseline, 0, 0);
        bullet->BorderWidth = 1;
        bullet->BorderColor = 0xFFFF0000;
        return bullet;
    });
    EXPECT_EQ(rtf.rfind("{\\chbrdr\\brdrs", 0), 0u) << rtf;
    // The image is 16 pixels wide and high, and 16 x 15 is 240. The group for the border comes
    // first, so the picture is searched for further in.
    EXPECT_NE(rtf.find("{\\pict\\picwgoal240\\pichgoal240\\dibitmap0"), std::string::npos) << rtf;
    // An index outside the list writes no picture.
    const std::string none = Fragment(
        [&](TCustomQXData* d) { return fw::Make<TQXBulletItemInfo>(d, 3, images.get(), qxvaBaseline, 0, 0); });
    EXPECT_EQ(none.find("\\pict"), std::string::npos) << none;
}

TEST(RTFWriterItems, TextBoxIsAShapeWithItsDocument)
{
    const std::string rtf = Fragment([](TCustomQXData* d) {
        auto box = fw::Make<TQXTextBoxItemInfo>(d);
        box->Document()->AddNL(u"inside", 0, 0);
        // This is blue with full alpha. RTF stores colours with blue in the high byte and without
        // alpha, so the value becomes 0xFF0000, which is 16711680.
        box->BoxProperties()->Background()->Color = 0xFF0000FF;
        return box;
    });
    EXPECT_EQ(rtf.rfind("{\\shp{\\*\\shpinst\\shpleft", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("{\\sp{\\sn shapeType}{\\sv 202}}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\sp{\\sn fillColor}{\\sv 16711680}}"), std::string::npos)
        << rtf; // blue, red and blue swapped
    EXPECT_NE(rtf.find("{\\sp{\\sn fFitShapeToText}{\\sv 1}}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\shptxt"), std::string::npos);
    EXPECT_NE(rtf.find("inside"), std::string::npos);
    // The box's text ends with its own \par, then the text and the instruction groups close. The
    // result group, meant for readers that do not know shapes, stays empty.
    EXPECT_NE(rtf.find("\\par}}{\\shprslt}}"), std::string::npos);
    EXPECT_EQ(rtf.find("bkmkstart"), std::string::npos); // only sidenotes are numbered
}

/// A control that writes its own RTF.
class RtfControl : public fw::TControl, public IQXControlExport {
    FW_CLASS(RtfControl, fw::TControl)

public:
    bool ExportText(TCustomQXData*, int, const TQXUnicodeString&, TQXTextSavingData&, TQXUnicodeString&) override
    {
        return false;
    }
    void ExportRTF(fw::TStream& stream, TCustomQXData*, int, int, TQXRTFSavingData&, TQXRTFDocType, bool) override
    {
        // The text is a mark to search for. Its \* tells a reader to skip the group if it does not
        // know the word.
        stream.WriteBytes("{\\*\\own}");
    }
};

TEST(RTFWriterItems, ControlWritesTheHostsRtfElseItsOwn)
{
    auto doc = MakeTestDocument();
    auto control = fw::Make<RtfControl>();
    auto item = fw::Make<TQXControlItemInfo>(doc.get(), std::move(control), qxvaBaseline);
    // The item is moved into the document next, so this plain pointer is what still reaches it for
    // the change of Hidden; it holds as long as the document does.
    TQXControlItemInfo* ctl = item.get();
    testing::DocBuilder(*doc).Para().Text(u"x").Item(std::move(item));
    auto save = [&] {
        fw::TMemoryStream stream;
        TQXRTFSavingData data;
        doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    };
    // No handler is set yet, so the control's own export is used. The second save has a handler
    // that returns text, and then the control's export must not appear at all.
    EXPECT_NE(save().find("{\\*\\own}"), std::string::npos);
    doc->Events.OnSaveComponentToFile
        = [](fw::TObject*, const TQXUnicodeString&, fw::TPersistent*, TQXSaveFormat format, TQXUnicodeString& result) {
              if (format == qxsfRTF)
                  result = u"host";
          };
    // Hiding the item also checks the space after \v, without which the host's text would run into
    // the control word.
    ctl->Hidden = true;
    const std::string rtf = save();
    EXPECT_NE(rtf.find("{\\v host}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\own"), std::string::npos);
}

TEST(RTFWriterItems, SubDocumentSavesAsACompleteDocument)
{
    auto doc = MakeTestDocument();
    auto box = fw::Make<TQXTextBoxItemInfo>(doc.get());
    box->Document()->AddNL(u"boxed", 0, 0);
    fw::TMemoryStream stream;
    // The box is never put into the outer document. Its inner document is saved alone, so this
    // call has to write the RTF header and the closing brace, which the nested form inside a shape
    // does not have.
    ASSERT_TRUE(box->Document()->SaveRTFToStream(stream, u"/tmp/"));
    const std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("boxed"), std::string::npos);
    EXPECT_EQ(rtf.back(), '}');
}

} // namespace
} // namespace folian
