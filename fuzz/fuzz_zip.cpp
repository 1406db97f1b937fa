// ZIP packages: the central directory is read and every entry extracted; what was extracted is packed
// again, and that package must open with the same entries.

#include "FuzzEntry.h"

#include "foundation/fmxQXZip.h"
#include "framework/core/fwStream.h"

#include <cstdlib>

namespace {

void Run(fw::ByteView data)
{
    fw::TByteViewStream stream(data);
    folian::TQXZipUnpacker unpacker;
    if (!unpacker.OpenZipStream(stream))
        return;
    fw::TMemoryStream repacked;
    folian::TQXZipPacker packer;
    packer.CreateZipInStream(repacked);
    int packed = 0;
    for (int i = 0; i < unpacker.FileCount(); ++i) {
        const fw::RawByteString name = unpacker.GetFileNames(i);
        unpacker.FileExists(name);
        if (auto entry = unpacker.ExtractFileByIndex(i)) {
            const fw::ByteView content = entry->View();
            if (!packer.Add(name, content.data(), static_cast<std::uint32_t>(content.size())))
                std::abort();
            ++packed;
        }
    }
    unpacker.Close();
    if (!packer.Close())
        std::abort();
    fw::TByteViewStream again(repacked.View());
    folian::TQXZipUnpacker reader;
    if (!reader.OpenZipStream(again) || reader.FileCount() != packed)
        std::abort();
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
