// A save to a device that is always full must report the failure in every format that writes a file:
// a false answer where the call answers, an exception where it has no answer. The same saves to a real
// file succeed.

#include "FuzzViewer.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXNote.h"
#include "foundation/fmxQXZip.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace folian;
using fuzz::Window;
namespace fs = std::filesystem;

// Linux lets this device be opened for writing but fails each write with ENOSPC. A writer that
// buffers may therefore meet the error only when it flushes or closes.
const fs::path fullDisk = "/dev/full";

/// Text in two styles, a list, a table with a merged cell and a note: enough that every writer
/// has more to write than its first bytes.
constexpr std::string_view document
    = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\pard Plain {\b\cf1 bold} text)"
      R"({\footnote\pard\chftn note}\par{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}item\par)"
      R"(\trowd\clmgf\cellx1440\clmrg\cellx2880\cellx4320\pard\intbl a\cell\cell c\cell\row\pard end\par})";

/// True when `save` ran to its end; a framework error (what a failed write raises) makes it false.
template <class F> bool Completes(F&& save)
{
    // Only framework exceptions count as a failed save. Anything else passes through and fails the
    // EXPECT_NO_THROW around the case.
    try {
        save();
        return true;
    } catch (const fw::Exception&) {
        return false;
    }
}

bool SaveQXF(Window& window, const fs::path& file, bool binary)
{
    // The changed options stay in the viewer afterwards. Each call sets or clears the binary flag
    // itself, so neither native case depends on what ran before it.
    TQXFOptions options = window.Viewer->QXFOptions();
    if (binary)
        options.Include(qxfoSaveBinary);
    else
        options.Exclude(qxfoSaveBinary);
    window.Viewer->SetQXFOptions(options);
    return window.Viewer->SaveQXF(file.u16string(), false);
}

// Takes the first item in document order whose dynamic type is T or derives from it, or null if
// there is none.
template <class T> T* FirstItem(TFolian& viewer)
{
    for (int i = 0; i < viewer.QXData()->GetItemCount(); ++i)
        if (auto* item = dynamic_cast<T*>(viewer.GetItem(i)))
            return item;
    return nullptr;
}

TQXTableItemInfo* FirstTable(TFolian& viewer)
{
    return FirstItem<TQXTableItemInfo>(viewer);
}

// Dereferences the found note unchecked; SetUp has asserted that the document holds one.
TQXSubData& FirstNote(TFolian& viewer)
{
    return *FirstItem<TCustomQXNoteItemInfo>(viewer)->Document();
}

/// The body with a header, which RTF writes by a way of its own.
bool SaveRTFWithHeader(Window& window, const fs::path& file)
{
    TFolian* header = window.Form->AddChild(fw::Make<TFolian>());
    header->SetStyle(window.Style.get());
    header->AddNL(u"header text", 0, 0);
    TQXDataRootProperties& props = *window.Viewer->RootProperties();
    props.SetHeader(header->QXData(), qxhftNormal);
    props.RTFOptions.Include(qxrtfSaveHeaderFooter);
    // The answer is kept until the option and the header are taken back, because the cases of one
    // test share the window: later saves must again write the body alone, whether this one
    // succeeded or not.
    const bool saved = window.Viewer->SaveRTF(file.u16string(), false);
    props.RTFOptions.Exclude(qxrtfSaveHeaderFooter);
    props.SetHeader(nullptr, qxhftNormal);
    return saved;
}

fw::Owned<TQXGraphicFM> Picture()
{
    return QXGraphicHandler().CreateBitmap(40, 30, false, 0xFF2060A0);
}

// One way to write a file. Save answers true for success and false for failure and must not let an
// exception out. It is a plain function pointer, so its lambdas capture nothing and reach the
// document through the window.
struct FullDiskCase {
    const char* Format;
    bool (*Save)(Window& window, const fs::path& file);
};

// Both tests walk this table, so an entry added here is tried on the full device and on a real
// file.
const FullDiskCase fullDiskCases[] = {
    {"native text", [](Window& w, const fs::path& file) { return SaveQXF(w, file, false); }},
    {"native binary", [](Window& w, const fs::path& file) { return SaveQXF(w, file, true); }},
    {"RTF", [](Window& w, const fs::path& file) { return w.Viewer->SaveRTF(file.u16string(), false); }},
    {"RTF with headers and footers", SaveRTFWithHeader},
    {"a note's document, native",
        [](Window& w, const fs::path& file) { return FirstNote(*w.Viewer).SaveQXF(file.u16string()); }},
    {"a note's document, RTF",
        [](Window& w, const fs::path& file) { return FirstNote(*w.Viewer).SaveRTF(file.u16string()); }},
    {"8-bit text", [](Window& w, const fs::path& file) { return w.Viewer->SaveText(file.u16string(), 80, 1252); }},
    {"UTF-16 text", [](Window& w, const fs::path& file) { return w.Viewer->SaveTextW(file.u16string(), 80); }},
    {"style sheet INI",
        [](Window& w, const fs::path& file) { return Completes([&] { w.Style->SaveINI(file, u"Style"); }); }},
    {"style templates",
        [](Window& w, const fs::path& file) { return w.Style->StyleTemplates()->SaveToQXST(file, qxstuTwips); }},
    {"CSS", [](Window& w, const fs::path& file) { return w.Style->SaveCSS(file, {}, qxhtmleUTF8); }},
    {"component stream of the sheet",
        [](Window& w, const fs::path& file) {
            // The stream is opened inside the call, so a failure to open counts like a failure to
            // write. It is also destroyed there, which closes the file before the caller looks at
            // its size.
            return Completes([&] {
                fw::TFileStream stream(file, fw::fmCreate);
                fw::TWriter(stream).WriteRootComponent(*w.Style);
            });
        }},
    {"component stream of a table",
        [](Window& w, const fs::path& file) {
            return Completes([&] {
                fw::TFileStream stream(file, fw::fmCreate);
                FirstTable(*w.Viewer)->SaveToStream(stream);
            });
        }},
    {"picture",
        [](Window&, const fs::path& file) {
            return Completes([&] { TQXGraphicHandler::SaveToFile(*Picture(), file); });
        }},
    {"background picture of a table",
        [](Window& w, const fs::path& file) {
            TQXTableItemInfo& table = *FirstTable(*w.Viewer);
            table.SetBackgroundImage(Picture().get());
            // Holds the answer while the background is removed again, leaving the shared table as
            // it was loaded.
            const bool saved = Completes([&] { table.SaveBackgroundImageToFile(file.u16string()); });
            table.SetBackgroundImage(nullptr);
            return saved;
        }},
    {"ZIP package",
        [](Window&, const fs::path& file) {
            TQXZipPacker packer;
            const TQXRawByteString content(5000, 'z');
            packer.CreateZipFile(file.u16string());
            packer.Add("a.txt", content.data(), static_cast<std::uint32_t>(content.size()));
            // The results of the earlier steps are not looked at here: the answer of Close alone
            // decides the case.
            return packer.Close();
        }},
};

// Each test gets a window of its own with the document freshly loaded; the cases within a test
// share it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::TByteViewStream stream(document);
        ASSERT_TRUE(View.Viewer->LoadRTFFromStream(stream));
        View.FormatAndPaint();
        // A fatal failure in SetUp keeps the test body from running, so the cases may dereference
        // the first table and note without checks.
        ASSERT_NE(FirstTable(*View.Viewer), nullptr);
        ASSERT_NE(FirstItem<TCustomQXNoteItemInfo>(*View.Viewer), nullptr);
    }

    Window View;
};

TEST_F(FullDisk, EverySaveAnswersFalse)
{
    // Without the device, a save would fail for another reason or create an ordinary file in its
    // place.
    ASSERT_TRUE(fs::exists(fullDisk));
    for (const FullDiskCase& c : fullDiskCases) {
        SCOPED_TRACE(c.Format);
        // Starts as the wrong answer: if Save throws, the assignment never happens and the check
        // below fails as well.
        bool saved = true;
        EXPECT_NO_THROW(saved = c.Save(View, fullDisk));
        EXPECT_FALSE(saved);
        // What failed to write there takes nothing away: the device stays.
        ASSERT_TRUE(fs::exists(fullDisk));
    }
}

TEST_F(FullDisk, TheSameSavesToAFileSucceed)
{
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const fs::path file = fs::temp_directory_path() / ("folian-full-disk-" + std::to_string(::getpid()));
    for (const FullDiskCase& c : fullDiskCases) {
        SCOPED_TRACE(c.Format);
        bool saved = false;
        EXPECT_NO_THROW(saved = c.Save(View, file));
        EXPECT_TRUE(saved);
        // Catches a save that answers true but leaves the file empty.
        EXPECT_GT(fs::file_size(file), 0u);
        // Removed after each case, so that the size measured next cannot come from an earlier
        // format's file.
        fs::remove(file);
    }
}

} // namespace
