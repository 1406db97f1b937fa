#pragma once

// Saving documents to native-format bytes and reading them back, for the writer, reader and record tests.

#include "support/DocBuilder.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"

#include "framework/core/fwStream.h"

#include <string>

namespace folian::testing {

inline void SetBinary(TCustomQXData& doc, bool binary)
{
    TQXFOptions& options = doc.GetRootProperties()->QXFOptions;
    if (binary)
        options.Include(qxfoSaveBinary);
    else
        options.Exclude(qxfoSaveBinary);
}

/// The whole document as written by the writer; an empty string when writing failed.
inline std::string SaveBytes(
    TCustomQXData& doc, bool root = false, TQXBackgroundProperties* background = nullptr, fw::TAlphaColor color = 0)
{
    fw::TMemoryStream stream;
    if (!doc.SaveQXFToStream(stream, false, color, background, nullptr, root))
        return "<failed>";
    return std::string(stream.View());
}

inline bool LoadBytes(TCustomQXData& doc, std::string_view bytes)
{
    fw::TByteViewStream stream(bytes);
    fw::TAlphaColor color = 0;
    return doc.LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr);
}

inline bool InsertBytes(TCustomQXData& doc, std::string_view bytes, int index)
{
    fw::TByteViewStream stream(bytes);
    fw::TAlphaColor color = 0;
    return doc.InsertQXFFromStream(stream, index, color, nullptr, nullptr, false, nullptr, nullptr);
}

/// UTF-16 little-endian bytes, as the binary mode stores text.
inline std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace folian::testing
