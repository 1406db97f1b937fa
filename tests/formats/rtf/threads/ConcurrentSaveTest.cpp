// Documents saved as RTF on several threads at once: each save is its own, with nothing shared that is
// written without a lock.

#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"

#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <thread>

namespace folian {
namespace {

// Holds a list with a Symbol bullet on its first level and a number on its second, then a plain
// paragraph. The bullet's -3913 is the signed 16-bit form of 61623, or U+F0B7.
constexpr std::string_view ListDocument
    = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
      "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}"
      "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
      "\\pard\\ls1 bullet\\par\\pard\\ls1\\ilvl1 number\\par\\pard plain}";

std::string SaveRTF(TCustomQXData& doc)
{
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    // A failed save gives an empty string, in which the searches below find nothing, so it is
    // simply not counted as good.
    if (!doc.SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr))
        return {};
    return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

TEST(ConcurrentRTFSave, TwoThreadsSaveListsAtOnce)
{
    constexpr int Saves = 40;
    std::array<fw::Owned<testing::TestDocument>, 2> docs{testing::MakeTestDocument(), testing::MakeTestDocument()};
    for (auto& doc : docs) {
        auto props = fw::Make<TQXRTFReaderProperties>(doc.get());
        fw::TMemoryStream stream;
        stream.WriteBuffer(ListDocument.data(), static_cast<std::int64_t>(ListDocument.size()));
        stream.SetPosition(0);
        ASSERT_TRUE(props->ReadFromStream(stream, doc.get(), false, qxlfRTF));
        // Without a list style the saves would never reach the list tables. Loading and these
        // checks come before any thread starts, so an early return leaves no running thread
        // behind.
        ASSERT_GT(doc->Style->ListStyles()->Count(), 0);
    }
    // Each thread writes only its own element, and both are read after the joins, so no lock is
    // needed.
    std::array<int, 2> good{};
    std::array<std::thread, 2> savers;
    for (std::size_t t = 0; t < savers.size(); ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        savers[t] = std::thread([&, t] {
            for (int i = 0; i < Saves; ++i) {
                const std::string rtf = SaveRTF(*docs[t]);
                if (rtf.find("\\listtable") != std::string::npos && rtf.find("number") != std::string::npos)
                    ++good[t];
            }
        });
    }
    for (auto& saver : savers)
        saver.join();
    EXPECT_EQ(good[0], Saves);
    EXPECT_EQ(good[1], Saves);
}

} // namespace
} // namespace folian
