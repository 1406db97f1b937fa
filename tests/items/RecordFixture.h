#pragma once

// One item's native-format record, written by the item and read back into another item the way the
// reader does: the header tail, then each body line, a binary block taken whole when the item asks for it.

#include "items/fmxQXItem.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace folian::testing {

struct QXFRecord {
    std::string Header;
    std::vector<std::string> Lines; ///< The body; a binary block is one entry holding its bytes.
    int LineCount = 0;
    int ReadType = 0;
    std::string Tail; ///< The header after the tag field.
};

/// The record that `item.SaveQXF` writes. The header's fields are split at blanks; the tag is "0".
inline QXFRecord SaveRecord(TCustomQXItemInfo& item, TCustomQXData* qxData, const TQXUnicodeString& name)
{
    fw::TMemoryStream stream;
    item.SaveQXF(stream, qxData, 0, 0, name, nullptr, false, nullptr);
    std::string bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    QXFRecord record;
    std::size_t at = bytes.find("\r\n");
    record.Header = bytes.substr(0, at);
    at += 2;
    std::vector<std::string> fields;
    for (std::size_t from = 0, blank = 0; from <= record.Header.size(); from = blank + 1) {
        blank = record.Header.find(' ', from);
        if (blank == std::string::npos)
            blank = record.Header.size();
        fields.push_back(record.Header.substr(from, blank - from));
        if (fields.size() == 6) {
            record.Tail = blank < record.Header.size() ? record.Header.substr(blank + 1) : std::string();
            break;
        }
    }
    record.LineCount = std::stoi(fields.at(1));
    record.ReadType = std::stoi(fields.at(4));
    for (int i = 0; i < record.LineCount; ++i) {
        if (record.ReadType == 2 && i == record.LineCount - 1) {
            std::uint32_t size = 0;
            std::memcpy(&size, bytes.data() + at, 4);
            record.Lines.push_back(bytes.substr(at + 4, size));
            at += 4 + size;
            continue;
        }
        std::size_t end = bytes.find("\r\n", at);
        record.Lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(at, bytes.size()) << "the record holds what its header announces";
    return record;
}

/// Reads the record into `item`; false when the tail or a line fails.
inline bool ReadRecord(TCustomQXItemInfo& item, TCustomQXData* qxData, const QXFRecord& record, TQXUnicodeString& name)
{
    const char* p = record.Tail.c_str();
    bool assStyleNameUsed = false;
    if (!item.ReadQXFHeaderTail(p, qxData, true, assStyleNameUsed))
        return false;
    int readType = record.ReadType;
    TQXFReadMode mode = rmText;
    TQXFReadState state = rstData;
    for (int i = 0; i < record.LineCount; ++i)
        if (!item.ReadQXFLine(record.Lines[i], qxData, readType, i, record.LineCount, name, mode, state, true, true,
                assStyleNameUsed, 96))
            return false;
    return true;
}

} // namespace folian::testing
