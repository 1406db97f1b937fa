#pragma once

// Reading a package built in code with a reader of its own, for tests that look at what the reader
// gathered: styles, lists, theme colours, document properties and the events it raised.

#include "DocxPackage.h"

#include "formats/docx/fmxQXDocXReader.h"

#include <string>
#include <vector>

namespace folian::testing {

struct DocxReading {
    DocxReading()
    {
        Reader->OnNewUnicodeText = [](fw::TObject*, fw::UnicodeView, TQXRTFPosition) {};
        Reader->OnStyleSheet = [this](fw::TObject*) { Events.emplace_back("stylesheet"); };
        Reader->OnEndParsing = [this](fw::TObject*) { Events.emplace_back("end"); };
    }

    /// Reads the package; the reader's error code.
    TQXDocXErrorCode Read(const DocxPackage& package)
    {
        const auto stream = package.Zip();
        Reader->ReadFromStream(*stream);
        return Reader->ErrorCode();
    }

    /// The style of that id; fails the test when there is none.
    TQXOOXMLStyleSheetEntry& Style(fw::UnicodeView id)
    {
        const int index = Reader->OOXMLStyleSheet().GetEntry(id);
        EXPECT_GE(index, 0) << "no style " << fw::UnicodeToUtf8(id);
        return *Reader->OOXMLStyleSheet().GetOOXMLEntry(index < 0 ? 0 : index);
    }

    fw::Owned<TQXDocXReader> Reader = fw::Make<TQXDocXReader>(nullptr);
    std::vector<std::string> Events;
};

} // namespace folian::testing
