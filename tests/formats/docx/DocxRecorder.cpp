/*
 * Sets up a DOCX reader whose handlers turn what it reports into short words in Events, so a test
 * can compare a document body with a string. ReadBody wraps a body fragment in a document part,
 * zips it in memory with the other parts, lets the reader run over the bytes and answers its error
 * code. The handlers run during that read and append in the order of the calls; text boxes and
 * pictures are also copied aside for closer checks. Joined then flattens the list for a single
 * comparison.
 */
#include "DocxRecorder.h"

#include "foundation/fmxQXZip.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

namespace folian::test {

const char* const DocxNamespaces
    = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
      R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
      R"(xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
      R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
      R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" )"
      R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
      R"(xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" )"
      R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")";

std::string ZipParts(const std::map<std::string, std::string>& parts)
{
    // The package is built wholly in memory. Entries are added in the map's key order, so the
    // order in the zip does not depend on how the test listed its parts.
    fw::TMemoryStream stream;
    TQXZipPacker packer;
    packer.CreateZipInStream(stream);
    for (const auto& [name, content] : parts)
        packer.Add(name, content.data(), std::uint32_t(content.size()));
    // The zip's directory goes at the end of the archive, so the packer is closed before the bytes
    // are copied out of the stream.
    packer.Close();
    return std::string(stream.View());
}

std::string DocumentPart(const std::string& body)
{
    return std::string("<w:document ") + DocxNamespaces + "><w:body>" + body + "</w:body></w:document>";
}

namespace {

// A continuation leaves the switch and shares the final return, so a position outside the three
// cases also reads as "C:".
const char* PositionName(TQXRTFPosition position)
{
    switch (position) {
    case rtf_ts_NewPara:
        return "P:";
    case rtf_ts_NewLine:
        return "L:";
    case rtf_ts_ContinuePara:
        break;
    }
    return "C:";
}

std::string Utf8(fw::UnicodeView text)
{
    return fw::UnicodeToUtf8(text);
}

} // namespace

// The handlers capture this and the reader by reference, so they stay valid only while this
// recorder stays where it was constructed.
DocxRecorder::DocxRecorder()
{
    TQXDocXReader& reader = *Reader;
    reader.OnNewUnicodeText = [this, &reader](fw::TObject*, fw::UnicodeView text, TQXRTFPosition position) {
        std::string event = PositionName(position) + Utf8(text);
        TQXUnicodeString code;
        // The link's code is asked for while its text is being reported. If either call answers
        // false, the event stays plain, as in "C:text" without brackets.
        if (reader.IsCurHypertext() && reader.GetCurHypertextFieldCode(code))
            event += "[" + Utf8(code) + "]";
        Events.push_back(event);
        // AtText runs after the push, so a callback finds the event it belongs to at the back of
        // Events.
        if (AtText)
            AtText();
    };
    reader.OnRequiredPageBreak = [this](fw::TObject*) { Events.push_back("page"); };
    reader.OnBookmarkStart = [this](fw::TObject*, fw::UnicodeView name) { Events.push_back("bm:" + Utf8(name)); };
    reader.OnNewPicture = [this](fw::TObject*, TQXRTFPicture* picture, fw::Owned<TQXGraphicFM>& graphic, TQXRTFPosition,
                              fw::UnicodeView, bool& inserted) {
        Events.push_back("pic:" + std::to_string(picture->PicWGoalTw) + "x" + std::to_string(picture->PicHGoalTw));
        Pictures.push_back(
            {picture->PicWGoalTw, picture->AltText, picture->AlignH, graphic ? graphic->GraphicType : qxgtOther});
        inserted = true;
    };
    reader.OnNewHorizontalLine = [this](fw::TObject*, fw::TAlphaColor, bool, int widthEMU) {
        Events.push_back("hr:" + std::to_string(widthEMU));
    };
    reader.OnTextBox = [this](fw::TObject*, TQXTextBoxEventType what, TQXRTFPosition, TQXRTFTextBox* box) {
        Events.push_back(what == rtf_tbe_Start ? "box{" : "}box");
        // The box is copied by value at its start event, so a test can look at it after the read;
        // the end event adds no second copy.
        if (what == rtf_tbe_Start && box)
            Boxes.push_back(*box);
    };
    reader.OnNote = [this](fw::TObject*, TQXRTFNoteEventType what, TQXRTFPosition) {
        Events.push_back("note:" + std::to_string(int(what)));
    };
    reader.OnNoteText = [this](fw::TObject*, fw::UnicodeView text) { Events.push_back("mark:" + Utf8(text)); };
    reader.OnTable = [this](fw::TObject*, TQXRTFTableEventKind kind, bool, bool&) {
        Events.push_back("table:" + std::to_string(int(kind)));
        if (AtTable)
            AtTable(kind);
    };
    reader.OnField = [this](fw::TObject*, fw::UnicodeView code, fw::UnicodeView result, TQXRTFPosition&, bool first,
                         TQXRTFFieldResultMode& mode) {
        // The code is trimmed, the result is not: a code " PAGE " with the result "3" on its first
        // offer gives "field:PAGE|3|1".
        Events.push_back("field:" + Utf8(fw::Trim(code)) + "|" + Utf8(result) + "|" + (first ? "1" : "0"));
        // Just the first offer is answered with FieldAnswer; on a later one the mode keeps the
        // value the reader passed in.
        if (first)
            mode = FieldAnswer;
    };
    reader.OnNewPageNumber
        = [this](fw::TObject*, TQXRTFPosition, TQXRTFPageNumberType) { Events.push_back("pagenum"); };
    reader.OnNewSeq = [this](fw::TObject*, TQXRTFPosition, fw::UnicodeView name, TQXRTFSeqType, bool, int) {
        Events.push_back("seq:" + Utf8(name));
    };
    reader.OnUpdateMarker = [this](fw::TObject*, TQXUpdateMarkerParts) { Events.push_back("marker"); };
}

TQXDocXErrorCode DocxRecorder::ReadBody(const std::string& body, std::map<std::string, std::string> parts)
{
    // This assignment replaces a document part that the caller put into the map. Events, Boxes and
    // Pictures are not emptied here, so a second read on the same recorder appends to the first.
    parts["word/document.xml"] = DocumentPart(body);
    const std::string package = ZipParts(parts);
    fw::TByteViewStream stream(package);
    Reader->ReadFromStream(stream);
    return Reader->ErrorCode();
}

std::string DocxRecorder::Joined() const
{
    std::string result;
    // Blanks inside an event are kept, so "P:a b" followed by "page" gives "P:a b page".
    for (const std::string& event : Events)
        result += (result.empty() ? "" : " ") + event;
    return result;
}

} // namespace folian::test
