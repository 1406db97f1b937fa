// ZIP packages: the central directory is read and every entry extracted.

#include "FuzzEntry.h"

#include "foundation/fmxQXZip.h"
#include "framework/core/fwStream.h"

namespace {

void Run(fw::ByteView data)
{
    fw::TByteViewStream stream(data);
    folian::TQXZipUnpacker unpacker;
    if (!unpacker.OpenZipStream(stream))
        return;
    for (int i = 0; i < unpacker.FileCount(); ++i) {
        unpacker.FileExists(unpacker.GetFileNames(i));
        if (auto entry = unpacker.ExtractFileByIndex(i))
            entry->Size();
    }
    unpacker.Close();
}

fw::RawByteString Package(std::initializer_list<std::pair<fw::RawByteString, fw::RawByteString>> entries)
{
    fw::TMemoryStream stream;
    folian::TQXZipPacker packer;
    packer.CreateZipInStream(stream);
    for (const auto& [name, content] : entries)
        packer.Add(name, content.data(), static_cast<std::uint32_t>(content.size()));
    packer.Close();
    return fw::RawByteString(stream.View());
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        Package({}),
        Package({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"}, {"word/document.xml", "<w:document/>"}}),
        Package({{"a.txt", fw::RawByteString(3000, 'a')}, {"dir\\B.TXT", "bb"}, {"empty", ""}}),
    };
}

const folian::fuzz::Entry entry("zip", Run, Seeds);

} // namespace
