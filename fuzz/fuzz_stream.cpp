// Component streams: a style sheet is read from the bytes, then written again, and what was written must
// read back. Its CSS is written too, and a document over it is formatted, painted, printed and saved. The
// same bytes are read into a print component, whose stream must read back as well, and which then lays out
// and draws the pages of a document that a table cuts.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzSheets.h"
#include "FuzzViewer.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "printing/fmxQXPP.h"

#include <cstdlib>

namespace {

using namespace folian;

fw::RawByteString Streamed(TQXStyle& sheet)
{
    fw::TMemoryStream stream;
    fw::TWriter(stream).WriteRootComponent(sheet);
    return fw::RawByteString(stream.View());
}

void Run(fw::ByteView data)
{
    auto sheet = fuzz::NewSheet();
    fuzz::Tolerate([&] {
        fw::TByteViewStream stream(data);
        fw::TReader(stream).ReadRootComponent(*sheet);
    });
    fw::RawByteString written = Streamed(*sheet);
    fw::TByteViewStream again(written);
    fw::TReader(again).ReadRootComponent(*fuzz::NewSheet());
    fw::TMemoryStream css;
    sheet->SaveCSSToStream(css, {}, qxhtmleUTF8, " ");
    fuzz::ShowSheet(*sheet);

    // The print component lets go of the document before either goes.
    fuzz::Window window;
    auto print = fw::Make<TQXPrint>(nullptr);
    fuzz::Tolerate([&] {
        fw::TByteViewStream stream(data);
        fw::TReader(stream).ReadRootComponent(*print);
    });
    fw::TMemoryStream printWritten;
    fw::TWriter(printWritten).WriteRootComponent(*print);
    fw::TByteViewStream printAgain(printWritten.View());
    fw::TReader(printAgain).ReadRootComponent(*fw::Make<TQXPrint>(nullptr));
    const fw::RawByteString rtf = fuzz::TableOverPagesRTF();
    fw::TByteViewStream document(rtf);
    if (!window.Viewer->LoadRTFFromStream(document))
        std::abort();
    window.Viewer->Format();
    fuzz::Tolerate([&] { fuzz::DrawPages(*print, *window.Viewer); });
}

std::vector<fw::RawByteString> Seeds()
{
    fw::TMemoryStream print;
    fw::TWriter(print).WriteRootComponent(*fw::Make<TQXPrint>(nullptr));
    return {Streamed(*fuzz::NewSheet()), Streamed(*fuzz::RichSheet(false)), Streamed(*fuzz::RichSheet(true)),
        fw::RawByteString(print.View())};
}

const fuzz::Entry entry("stream", Run, Seeds);

} // namespace
