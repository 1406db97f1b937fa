#pragma once

// A DOCX reader with handlers that write down what it reports, one word per event, so that a test states
// the body of a document and the events it must give.

#include "formats/docx/fmxQXDocXReader.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace folian::test {

/// The namespace declarations that the fragments of the tests use.
extern const char* const DocxNamespaces;

/// A package of the named parts, zipped.
std::string ZipParts(const std::map<std::string, std::string>& parts);
/// "word/document.xml" around the body.
std::string DocumentPart(const std::string& body);

class DocxRecorder {
public:
    DocxRecorder();

    /// Reads a package holding the document of that body and the other parts; the reader's error code.
    TQXDocXErrorCode ReadBody(const std::string& body, std::map<std::string, std::string> parts = {});
    /// The events, joined by blanks.
    std::string Joined() const;

    fw::Owned<TQXDocXReader> Reader = fw::Make<TQXDocXReader>(nullptr);
    /// "P:text", "L:text", "C:text" for text at a new paragraph, a new line or going on (a link's code
    /// after it in brackets), and a word for each other event: "page", "bm:name", "pic:WxH", "hr:width",
    /// "box{" and "}box", "note:N", "mark:text", "table:kind", "field:code|result|first", "pagenum",
    /// "seq:name", "marker".
    std::vector<std::string> Events;
    /// How `OnField` answers a field's first offer.
    TQXRTFFieldResultMode FieldAnswer = rtf_frm_Insert;
    /// Called at each text event and table event, to look at the properties in force.
    std::function<void()> AtText;
    std::function<void(TQXRTFTableEventKind)> AtTable;
    std::vector<TQXRTFTextBox> Boxes;
    /// What the pictures said of themselves.
    struct Picture {
        int WidthTw = 0;
        TQXUnicodeString AltText;
        TQXRTFPictureAlign AlignH = rtf_pa_Inline;
        TQXGraphicType Kind = qxgtOther;
    };
    std::vector<Picture> Pictures;
};

} // namespace folian::test
