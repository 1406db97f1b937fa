// ZIP packages: the central directory is read and every entry extracted; what was extracted is packed
// again, and that package must open with the same entries. The bytes are then opened as a word-processing
// package in a viewer, which is formatted, painted, printed and saved, as a damaged document file would be.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "foundation/fmxQXZip.h"
#include "framework/core/fwStream.h"

#include <cstdlib>

namespace {

void ShowAsDocument(fw::ByteView data)
{
    fw::RawByteString rtf;
    {
        folian::fuzz::Window window;
        folian::fuzz::Tolerate([&] {
            fw::TByteViewStream stream(data);
            window.Viewer->LoadDocXFromStream(stream);
            window.FormatAndPaint();
            rtf = folian::fuzz::PrintAndSave(*window.Viewer);
        });
    }
    if (!rtf.empty())
        folian::fuzz::ReadRTFBack(rtf);
}

void Run(fw::ByteView data)
{
    ShowAsDocument(data);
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

/// A document that a table cuts, as a word-processing package.
fw::RawByteString DocumentPackage()
{
    folian::fuzz::Window window;
    const fw::RawByteString rtf = folian::fuzz::TableOverPagesRTF();
    fw::TByteViewStream stream(rtf);
    fw::TMemoryStream package;
    if (!window.Viewer->LoadRTFFromStream(stream) || !window.Viewer->SaveDocXToStream(package, false))
        std::abort();
    return fw::RawByteString(package.View());
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        DocumentPackage(),
        Package({}),
        Package({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"}, {"word/document.xml", "<w:document/>"}}),
        Package({{"a.txt", fw::RawByteString(3000, 'a')}, {"dir\\B.TXT", "bb"}, {"empty", ""}}),
    };
}

const folian::fuzz::Entry entry("zip", Run, Seeds);

} // namespace
