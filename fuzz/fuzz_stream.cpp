// Component streams: a style sheet is read from the bytes, then written again, and what was written must
// read back. Its CSS is written too. The same bytes are read into a print component, whose stream must read
// back as well.

#include "FuzzEntry.h"
#include "FuzzSheets.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "printing/fmxQXPP.h"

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

    auto print = fw::Make<TQXPrint>(nullptr);
    fuzz::Tolerate([&] {
        fw::TByteViewStream stream(data);
        fw::TReader(stream).ReadRootComponent(*print);
    });
    fw::TMemoryStream printWritten;
    fw::TWriter(printWritten).WriteRootComponent(*print);
    fw::TByteViewStream printAgain(printWritten.View());
    fw::TReader(printAgain).ReadRootComponent(*fw::Make<TQXPrint>(nullptr));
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
