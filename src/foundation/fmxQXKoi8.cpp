/*
 * Recodes text in place through 256-entry byte tables, so its length never changes.
 */
#include "foundation/fmxQXKoi8.h"

namespace folian {

namespace {
#include "foundation/fmxQXKoi8Tables.inc"

void Convert(TQXRawByteString& text, const unsigned char (&table)[256])
{
    // The unsigned cast keeps bytes from 80 up from indexing below the table.
    for (char& c : text)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

} // namespace

void ConvertWinToKoi8(TQXRawByteString& text)
{
    Convert(text, WinToKoi8);
}

void ConvertKoi8ToWin(TQXRawByteString& text)
{
    Convert(text, Koi8ToWin);
}

} // namespace folian
