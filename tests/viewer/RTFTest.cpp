// The viewer's RTF: import settings made on first use, loading that adds to the document, and saving with
// headers and footers on the viewer's style sheet.

#include "ViewerFixture.h"

#include "formats/rtf/fmxQXHFSavingData.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <string>

namespace folian::testing {
namespace {

// Takes the whole content whatever the stream's position, so it can be called straight after
// writing.
std::string Text(fw::TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

// Saves the whole document; the false stands for "not only the selection", as the header test
// shows with true. A failed save is reported but does not end the test, and the text is then
// whatever was written.
std::string Saved(TCustomFolian& viewer)
{
    fw::TMemoryStream out;
    EXPECT_TRUE(viewer.SaveRTFToStream(out, false));
    return Text(out);
}

// Goes back to the start before loading, because the load reads from where the stream stands. It
// expects success, so tests of failing input call LoadRTFFromStream themselves.
void Load(TCustomFolian& viewer, const std::string& rtf)
{
    fw::TMemoryStream in;
    in.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
    in.SetPosition(0);
    EXPECT_TRUE(viewer.LoadRTFFromStream(in));
}

TEST_F(ViewerTest, RTFLoadsIntoTheDocumentAndSavesBack)
{
    Viewer->SetStyle(Style.get());
    TQXRTFReaderProperties* settings = Viewer->RTFReadProperties();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Viewer->QXData()->GetRTFProperties(), settings); // the documents read with the viewer's settings
    // Two paragraphs give items 0 and 1, and the second load adds "third" as item 2 instead of
    // replacing them. Hence the count of 3 below.
    Load(*Viewer, "{\\rtf1\\ansi first\\par second}");
    Load(*Viewer, "{\\rtf1\\ansi third}");
    ASSERT_EQ(Viewer->QXData()->GetItemCount(), 3);
    EXPECT_EQ(Viewer->QXData()->GetItemText(2), u"third");
    const std::string rtf = Saved(*Viewer);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the RTF signature.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    for (const char* text : {"first", "second", "third"})
        EXPECT_NE(rtf.find(text), std::string::npos) << text;

    // Damaged RTF answers false and keeps its error code.
    fw::TMemoryStream bad;
    // The group opened by the first brace is never closed.
    bad.WriteBuffer("{\\rtf1 abc", 9);
    bad.SetPosition(0);
    EXPECT_FALSE(Viewer->LoadRTFFromStream(bad));
    EXPECT_EQ(settings->RTFErrorCode, rtf_ec_UnmatchedBrace);

    // Settings assigned are copied; none frees them, and the next use makes new ones.
    auto other = fw::Make<TQXRTFReaderProperties>(nullptr);
    other->SetIgnorePictures(true);
    Viewer->SetRTFReadProperties(other.get());
    // The value is read through the viewer's own settings object, which took it over from `other`.
    EXPECT_TRUE(Viewer->RTFReadProperties()->IgnorePictures());
    Viewer->SetRTFReadProperties(nullptr);
    EXPECT_FALSE(Viewer->RTFReadProperties()->IgnorePictures());
}

// An exception from the host's handler must not leave the load: it becomes a false result with an
// error code, and the viewer can load again afterwards.
TEST_F(ViewerTest, ARaisingStyleTemplatesHandlerFailsTheLoadAndTheNextLoadWorks)
{
    Viewer->SetStyle(Style.get());
    Viewer->RootProperties()->UseStyleTemplates = true;
    int calls = 0;
    Viewer->Events.OnStyleTemplatesChange = [&](fw::TObject*) {
        // Counted before the throw, so the failed call is included in the total.
        ++calls;
        throw fw::Exception("handler failed");
    };
    // The style sheet group brings a paragraph style, which with templates in use leads to the
    // handler being called.
    const std::string rtf = "{\\rtf1{\\stylesheet{\\s0\\fs24 Normal;}}\\pard\\s0 text}";
    fw::TMemoryStream in;
    in.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
    in.SetPosition(0);
    EXPECT_FALSE(Viewer->LoadRTFFromStream(in));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Viewer->RTFReadProperties()->RTFErrorCode, rtf_ec_Exception);

    Viewer->Events.OnStyleTemplatesChange = [&](fw::TObject*) { ++calls; };
    // Loading RTF adds to the document, so anything the failed load left would spoil the item
    // count below.
    Viewer->Clear();
    Load(*Viewer, rtf);
    // One call from the failed load and one from this one.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Viewer->RTFReadProperties()->RTFErrorCode, rtf_ec_OK);
    ASSERT_EQ(Viewer->QXData()->GetItemCount(), 1);
    EXPECT_EQ(Viewer->QXData()->GetItemText(0), u"text");
}

// The same RTF is loaded once as single bytes and once as UTF-16, with the format left to
// detection.
TEST_F(ViewerTest, RTFIsDetectedInEightBitsAndInUTF16)
{
    Viewer->SetStyle(Style.get());
    const std::string rtf = "{\\rtf1\\ansi caf\\'e9}";
    // A zero byte after each character gives little-endian UTF-16. This works because the source
    // is pure ASCII; the accented letter is written as an escape.
    std::string wide;
    for (const char c : rtf) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    for (const bool utf16 : {false, true}) {
        const std::string& bytes = utf16 ? wide : rtf;
        fw::TMemoryStream in;
        in.WriteBuffer("xx", 2); // detection starts where the stream stands
        in.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
        in.SetPosition(2);
        // Unlike the plain RTF load, this one replaces the document: the item added here is gone
        // afterwards and the count is 1 in both rounds.
        Viewer->AddNL(u"replaced", 0, 0);
        // Both results start with the wrong answer, so the checks pass only if the call sets them.
        bool unicode = !utf16;
        TQXLoadFormat loaded = qxlfText;
        ASSERT_TRUE(Viewer->LoadFromStreamEx(in, qxynaAuto, {qxlfRTF, qxlfText}, unicode, loaded, u"", -1)) << utf16;
        EXPECT_EQ(loaded, qxlfRTF);
        EXPECT_EQ(unicode, utf16);
        ASSERT_EQ(Viewer->QXData()->GetItemCount(), 1);
        // The escape \'e9 stands for byte 0xE9, which is é in the ANSI code page.
        EXPECT_EQ(Viewer->QXData()->GetItemText(0), u"caf\u00e9");
    }
}

// The header brings styles the viewer's sheet does not have. They must reach the RTF, yet the
// viewer's own lists must have the same length after a successful save and after a failed one.
TEST_F(ViewerTest, RTFWithAHeaderOfAnotherStyleSheetLeavesTheStyleCountsAsTheyWere)
{
    Viewer->SetStyle(Style.get());
    Viewer->AddNL(u"body text", 0, 0);
    // The header is a viewer of its own whose style sheet has a style more.
    TFolian* header = Form->AddChild(fw::Make<TFolian>());
    fw::Owned<TQXStyle> headerStyle = fw::Make<TQXStyle>(nullptr);
    headerStyle->TextStyles()->Add()->SetSize(30);
    header->SetStyle(headerStyle.get());
    // Count() - 1 is the index of the style just added, so the header text uses the one style that
    // the viewer's sheet lacks.
    header->AddNL(u"header text", headerStyle->TextStyles()->Count() - 1, 0);
    Viewer->RootProperties()->SetHeader(header->QXData(), qxhftNormal);
    const int texts = Style->TextStyles()->Count();
    const int paras = Style->ParaStyles()->Count();
    const int lists = Style->ListStyles()->Count();

    // Without the option only the body is written.
    EXPECT_EQ(Saved(*Viewer).find("header text"), std::string::npos);
    Viewer->RootProperties()->RTFOptions.Include(qxrtfSaveHeaderFooter);
    const std::string rtf = Saved(*Viewer);
    EXPECT_NE(rtf.find("{\\header"), std::string::npos);
    EXPECT_NE(rtf.find("header text"), std::string::npos);
    // RTF gives font sizes in half points, so size 30 is written as \fs60.
    EXPECT_NE(rtf.find("\\fs60"), std::string::npos); // the header's style went along
    EXPECT_EQ(Style->TextStyles()->Count(), texts);
    EXPECT_EQ(Style->ParaStyles()->Count(), paras);
    EXPECT_EQ(Style->ListStyles()->Count(), lists);

    // A selection never writes headers and footers.
    fw::TMemoryStream out;
    EXPECT_TRUE(Viewer->SaveRTFToStream(out, true));
    EXPECT_EQ(Text(out).find("header text"), std::string::npos);

    // Templates in use in only one of them: the save fails and leaves the counts.
    header->RootProperties()->UseStyleTemplates = true;
    out.Clear();
    EXPECT_FALSE(Viewer->SaveRTFToStream(out, false));
    EXPECT_EQ(Style->TextStyles()->Count(), texts);
    // The viewer's link to the header's document is taken away before the test ends.
    Viewer->RootProperties()->SetHeader(nullptr, qxhftNormal);
}

// Body and header share one sheet here and both use templates, so saving may have to give the
// body's text another style. That style must still be in the list when the save is over.
TEST_F(ViewerTest, RTFWithHeadersKeepsTheStylesThatTemplatesGiveTheBody)
{
    Viewer->SetStyle(Style.get());
    Viewer->RootProperties()->UseStyleTemplates = true;
    TQXStyleTemplate* heading = Style->StyleTemplates()->Add();
    heading->SetName(u"Heading");
    heading->SetKind(qxstkPara);
    Viewer->AddNL(u"body text", 0, 0);
    TFolian* header = Form->AddChild(fw::Make<TFolian>());
    header->SetStyle(Style.get());
    header->RootProperties()->UseStyleTemplates = true;
    header->AddNL(u"header text", 0, 0);
    Viewer->RootProperties()->SetHeader(header->QXData(), qxhftNormal);
    Viewer->RootProperties()->RTFOptions.Include(qxrtfSaveHeaderFooter);
    // The body's paragraph takes a template after its text was made: saving settles the text's style.
    Style->ParaStyles()->Items(0)->StyleTemplateId = heading->GetId();
    const std::string rtf = Saved(*Viewer);
    EXPECT_NE(rtf.find("header text"), std::string::npos);
    // StyleNo is an index into TextStyles and must stay below Count(). If a style given to the
    // text while saving were dropped again, the item would be left with a number past the end.
    EXPECT_LT(Viewer->QXData()->GetItem(0)->StyleNo, Style->TextStyles()->Count());
    EXPECT_LT(header->QXData()->GetItem(0)->StyleNo, Style->TextStyles()->Count());
    Viewer->RootProperties()->SetHeader(nullptr, qxhftNormal);
}

TEST_F(ViewerTest, RTFListParagraphsOfAnUnfinishedRowAreListedOnce)
{
    // The row's cells are read, never ended by a row end, and their paragraphs go after the table.
    Viewer->SetStyle(Style.get());
    // The row has three list paragraphs, a, b and c. The first two share a cell, the third is in a
    // cell that is not closed, and no \row follows.
    Load(*Viewer,
        "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}\\listid10}}{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}}"
        "\\trowd\\cellx1000\\pard\\intbl\\ls1 a\\par\\ls1 b\\cell\\pard\\intbl\\ls1 c}");
    TCustomQXData& doc = *Viewer->QXData();
    int markers = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItem(i)->StyleNo == -11)
            ++markers;
    // One marker for each of the paragraphs a, b and c.
    EXPECT_EQ(markers, 3);
    TQXMarkerList* list = doc.GetMarkers(false);
    ASSERT_NE(list, nullptr);
    // Equal counts mean that no marker is in the list twice and none is missing from it.
    ASSERT_EQ(list->Count(), markers);
    // An index of zero or more shows that the marker's item really stands in the document.
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_GE(doc.GetItemNo(list->Items(i)), 0);
    // Nothing is checked after these calls; laying out and emptying a document with such markers
    // just has to go through.
    Viewer->Format();
    Viewer->Clear();
}

// The slots are numbered 0 to 5. Slot 5 is accepted although nothing was put into it, so true
// means a valid index, not a filled slot.
TEST(HFSavingData, SlotsOutsideTheSixAreRefused)
{
    TQXHFSavingData data;
    TCustomQXData* qxData = nullptr;
    EXPECT_TRUE(data.GetQXDataByIndex(5, qxData));
    EXPECT_FALSE(data.GetQXDataByIndex(6, qxData));
    EXPECT_FALSE(data.GetQXDataByIndex(-1, qxData));
    EXPECT_FALSE(data.SetQXDataByIndex(6, nullptr));
    TCustomFolian* qx = nullptr;
    EXPECT_FALSE(data.GetQXByIndex(6, qx));
}

} // namespace
} // namespace folian::testing
