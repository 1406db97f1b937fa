#pragma once

// A reader with a handler that writes down what the reader reports, one line per event, so that a test
// states a document and the events it must give.

#include "formats/rtf/fmxQXRTF.h"

#include "framework/core/fwStream.h"

#include <functional>
#include <string>
#include <vector>

namespace folian::test {

/// Text as UTF-8, for readable expectations.
std::string Utf8(fw::UnicodeView text);

class RecordingReader {
public:
    /// `unicode` binds the Unicode text event; without it the reader falls back to single bytes.
    explicit RecordingReader(bool unicode = true);

    /// Reads the RTF; the reader's error code.
    TQXRTFErrorCode Read(fw::ByteView rtf);
    /// The text of all text events, one string.
    std::string Text() const;

    fw::Owned<TQXRTFReader> Reader = fw::Make<TQXRTFReader>(nullptr);
    /// "text:<position>:<text>" for text (decoded with the current code page), and a word for each other
    /// event: "table:<kind>:<root>", "hf:<kind>:<starting>", "note:<what>", "bookmark:<name>",
    /// "stylesheet", "end".
    std::vector<std::string> Events;
    /// Called at each text event, to look at the properties in force.
    std::function<void()> AtText;
};

} // namespace folian::test
