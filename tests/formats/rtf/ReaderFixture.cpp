/*
 * Binds handlers to an RTF reader and turns its events into strings that a test can compare. Read
 * empties the log and runs the reader over the bytes; the handlers add lines while it runs, and
 * Text then joins the text parts. The handlers keep `this`, so the object must stay where it was
 * built.
 */
#include "ReaderFixture.h"

#include "foundation/fmxQXUni.h"

namespace folian::test {

std::string Utf8(fw::UnicodeView text)
{
    // 65001 is the Windows number of the UTF-8 code page.
    return QXU_UnicodeToAnsi(65001, text);
}

namespace {

const char* PositionName(TQXRTFPosition position)
{
    switch (position) {
    case rtf_ts_ContinuePara:
        return "cont";
    case rtf_ts_NewLine:
        return "line";
    case rtf_ts_NewPara:
        return "para";
    }
    return "?";
}

} // namespace

RecordingReader::RecordingReader(bool unicode)
{
    TQXRTFReader& reader = *Reader;
    reader.OnNewText = [this](fw::TObject*, fw::ByteView text, TQXRTFPosition position) {
        // AtText runs before the event is logged, while the reader still holds the properties of
        // this text.
        if (AtText)
            AtText();
        // The bytes are decoded inside the event because the code page is the one in force now and
        // may change later in the document.
        TQXUnicodeString decoded = Reader->AnsiToUnicode(text, Reader->GetCurrentCodePage());
        Events.push_back(std::string("text:") + PositionName(position) + ":" + Utf8(decoded));
    };
    if (unicode)
        reader.OnNewUnicodeText = [this](fw::TObject*, fw::UnicodeView text, TQXRTFPosition position) {
            if (AtText)
                AtText();
            Events.push_back(std::string("text:") + PositionName(position) + ":" + Utf8(text));
        };
    reader.OnTable = [this](fw::TObject*, TQXRTFTableEventKind kind, bool root, bool&) {
        Events.push_back("table:" + std::to_string(int(kind)) + ":" + std::to_string(int(root)));
    };
    reader.OnHeaderFooter = [this](fw::TObject*, TQXRTFHeaderFooterType kind, bool starting, bool&) {
        Events.push_back("hf:" + std::to_string(int(kind)) + ":" + std::to_string(int(starting)));
    };
    reader.OnNote = [this](fw::TObject*, TQXRTFNoteEventType what, TQXRTFPosition) {
        Events.push_back("note:" + std::to_string(int(what)));
    };
    reader.OnBookmarkStart = [this](fw::TObject*, fw::UnicodeView name) { Events.push_back("bookmark:" + Utf8(name)); };
    reader.OnStyleSheet = [this](fw::TObject*) { Events.push_back("stylesheet"); };
    reader.OnEndParsing = [this](fw::TObject*) { Events.push_back("end"); };
}

TQXRTFErrorCode RecordingReader::Read(fw::ByteView rtf)
{
    Events.clear();
    fw::TByteViewStream stream(rtf);
    Reader->ReadFromStream(stream);
    return Reader->ErrorCode();
}

std::string RecordingReader::Text() const
{
    std::string text;
    // The search starts after "text:", five characters, and finds the colon behind the position
    // name. In "text:para:a:b" that is index 9, so "a:b" is kept with its own colon.
    for (const std::string& event : Events)
        if (event.starts_with("text:"))
            text += event.substr(event.find(':', 5) + 1);
    return text;
}

} // namespace folian::test
