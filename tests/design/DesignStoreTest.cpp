// The designer's settings file: where it lies, what other readers make of it, and what a newly named viewer
// reads from it.

#include "design/folian/fmxQXDesignStore.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwException.h"
#include "viewer/fmxFolian.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace folian::testing {
namespace {

// Exercises the designer's settings store against real files in a temporary folder. A test writes
// the file's text itself or lets a TQXDesignIniStore write it, then opens the key and compares the
// values read, with GLib's key file parser as an independent reader. For the viewer tests the
// store is installed as the design registry, and a TFolian in design mode picks up its settings
// when it is named. That registry is global, so the fixture clears it before deleting the folder.
class DesignStoreTest : public ::testing::Test {
protected:
    DesignStoreTest() { std::filesystem::create_directories(Root); }
    ~DesignStoreTest() override
    {
        QXSetDesignRegistry(nullptr);
        std::filesystem::remove_all(Root);
    }

    std::filesystem::path File() const { return Root / "Folian" / "designer.ini"; }
    void WriteFile(const std::string& text) const
    {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
    std::string FileText() const
    {
        std::ifstream in(File());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// A viewer named for the first time in the designer, with the store installed.
    fw::Owned<TFolian> NewlyNamedViewer(TQXDesignIniStore& store) const
    {
        // The registry and design mode are both set before SetName, the step under test. The
        // registry is cleared again before returning, so that nothing global points at the
        // caller's store afterwards.
        QXSetDesignRegistry(&store);
        auto viewer = fw::Make<TFolian>();
        viewer->SetDesigning(true);
        viewer->SetName(u"Folian1");
        QXSetDesignRegistry(nullptr);
        return viewer;
    }

    std::filesystem::path Root
        = std::filesystem::temp_directory_path() / ("folian-store-" + std::to_string(::getpid()));
};

/// Sets an environment variable for the life of the object, restoring it afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : FName(name)
    {
        if (const char* old = std::getenv(name))
            FOld = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist before is removed again, not left behind as an empty
        // string.
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST_F(DesignStoreTest, LiesWhereTheXdgRulePutsIt)
{
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/etc/user-config");
        EXPECT_EQ(TQXDesignIniStore::DefaultFileName(), "/etc/user-config/Folian/designer.ini");
    }
    // By the XDG rule an empty or relative path counts as not set, and the folder falls back to
    // .config under HOME.
    for (const char* ignored : {"", "relative/config"}) {
        ScopedEnv config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(TQXDesignIniStore::DefaultFileName(), "/home/someone/.config/Folian/designer.ini") << ignored;
    }
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(TQXDesignIniStore::DefaultFileName().empty());

    ScopedEnv here("XDG_CONFIG_HOME", Root.c_str());
    QXInstallDesignStore();
    auto* installed = dynamic_cast<TQXDesignIniStore*>(QXDesignRegistry());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->FileName(), File());
    QXInstallDesignStore();
    EXPECT_EQ(QXDesignRegistry(), installed) << "installed once";
    QXUninstallDesignStore();
    EXPECT_EQ(QXDesignRegistry(), nullptr);
}

TEST_F(DesignStoreTest, WritesWhatGLibsKeyFileReaderReadsBack)
{
    TQXDesignIniStore store(File());
    EXPECT_FALSE(store.OpenKeyReadOnly(QXDesignRegistryKey)) << "reading creates nothing";
    EXPECT_FALSE(std::filesystem::exists(File().parent_path()));
    ASSERT_TRUE(store.OpenKey(QXDesignRegistryKey));
    EXPECT_TRUE(std::filesystem::is_regular_file(File())) << "folder and file made when opened";
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(File().parent_path()).permissions() & perms::all, perms::owner_all)
        << "the user's alone";
    store.WriteInteger(u"Styles", 2);
    // Every third option is on, starting with the first: qxf01 and qxf04 are true, qxf02 and qxf03
    // false. The reads below rely on this pattern.
    for (std::size_t i = 0; i < QXDesignQXFOptions.size(); ++i)
        store.WriteBool(QXDesignQXFValueName(i), i % 3 == 0);
    store.CloseKey();
    EXPECT_THROW(store.WriteInteger(u"Styles", 1), fw::EInvalidOperation);

    GKeyFile* keys = g_key_file_new();
    GError* error = nullptr;
    ASSERT_TRUE(g_key_file_load_from_file(keys, File().c_str(), G_KEY_FILE_NONE, &error))
        << (error ? error->message : "");
    const char* group = "Software\\TFolian";
    EXPECT_EQ(g_key_file_get_integer(keys, group, "Styles", &error), 2);
    // A failed read also returns a plain number, so the error has to be checked; GLib also wants
    // it null again before the next call.
    ASSERT_EQ(error, nullptr);
    for (std::size_t i = 0; i < QXDesignQXFOptions.size(); ++i) {
        // Names count from one with two digits: index 8 gives qxf09 and index 9 gives qxf10.
        const std::string name = "qxf" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        EXPECT_EQ(g_key_file_get_boolean(keys, group, name.c_str(), &error) != FALSE, i % 3 == 0) << name;
        ASSERT_EQ(error, nullptr) << name;
    }
    g_key_file_free(keys);

    ASSERT_TRUE(store.OpenKeyReadOnly(QXDesignRegistryKey));
    EXPECT_EQ(store.ReadInteger(u"Styles"), 2);
    EXPECT_EQ(store.ReadBool(u"qxf01"), true);
    EXPECT_EQ(store.ReadBool(u"qxf02"), false);
    EXPECT_THROW(store.WriteBool(u"qxf01", false), fw::EInvalidOperation) << "opened for reading";
}

TEST_F(DesignStoreTest, ValuesOfOtherKindsReadAsMissing)
{
    // Blanks around a number and a plus sign are accepted, while a word, trailing letters, an
    // empty value and a number too large for an int read as missing.
    WriteFile("[Other]\nStyles=1\n[software\\tfolian]\nA=12\nB= -3 \nC=+4\nD=true\nE=1x\nF=\nG=99999999999\n");
    TQXDesignIniStore store(File());
    ASSERT_TRUE(store.OpenKeyReadOnly(QXDesignRegistryKey)) << "keys are found without regard to case";
    struct Case {
        std::u16string_view Name;
        std::optional<int> Value;
    };
    for (const Case& c :
        {Case{u"A", 12}, Case{u"B", -3}, Case{u"C", 4}, Case{u"D", std::nullopt}, Case{u"E", std::nullopt},
            Case{u"F", std::nullopt}, Case{u"G", std::nullopt}, Case{u"Missing", std::nullopt}})
        EXPECT_EQ(store.ReadInteger(c.Name), c.Value) << std::string(c.Name.begin(), c.Name.end());
    EXPECT_EQ(store.ReadBool(u"A"), true);
    EXPECT_EQ(store.ReadBool(u"D"), std::nullopt);
    EXPECT_EQ(store.ReadInteger(u"Styles"), std::nullopt) << "another key's value";
}

TEST_F(DesignStoreTest, NewlyNamedViewerTakesWhatTheFileHolds)
{
    // "Styles" outside 0 to 2 only switches templates off; a foreign "qxf03" ends the options.
    WriteFile("[Software\\TFolian]\nStyles=5\nqxf01=1\nqxf02=0\nqxf03=yes\nqxf04=1\n");
    TQXDesignIniStore store(File());
    // This viewer is never named, so it keeps the defaults that the other one is compared with.
    auto plain = fw::Make<TFolian>();
    plain->SetUseStyleTemplates(true);
    auto viewer = fw::Make<TFolian>();
    // Set to true first, so that finding it false below proves the file switched it off.
    viewer->SetUseStyleTemplates(true);
    QXSetDesignRegistry(&store);
    viewer->SetDesigning(true);
    viewer->SetName(u"Folian1");
    QXSetDesignRegistry(nullptr);
    EXPECT_FALSE(viewer->UseStyleTemplates());
    EXPECT_EQ(viewer->QXFTextStylesReadMode(), plain->QXFTextStylesReadMode());
    EXPECT_EQ(viewer->GetRTFReadProperties()->TextStyleMode(), plain->GetRTFReadProperties()->TextStyleMode());
    EXPECT_TRUE(viewer->QXFOptions().Has(qxfoSaveBack));
    EXPECT_FALSE(viewer->QXFOptions().Has(qxfoSaveLayout));
    EXPECT_EQ(viewer->QXFOptions().Has(qxfoSavePicturesBody), plain->QXFOptions().Has(qxfoSavePicturesBody));

    WriteFile("[Software\\TFolian]\nStyles=0\n");
    EXPECT_EQ(NewlyNamedViewer(store)->QXFTextStylesReadMode(), qxf_sInsertMap);
    // The length is given because the first text contains a null character, which would otherwise
    // cut it to three bytes. The second has a header without its closing bracket and a line
    // without an equals sign.
    for (const std::string& bytes : {std::string("\xFF\xFE[\0\n=", 6), std::string("[Software\\TFolian\nStyles")}) {
        WriteFile(bytes);
        EXPECT_NO_THROW(NewlyNamedViewer(store));
    }
}

TEST_F(DesignStoreTest, FolderThatCannotBeMadeSkipsWritingAndAFailedWriteRaises)
{
    // A plain file already holds the folder's name, so the folder cannot be created; OpenKey
    // answers false instead of raising. The file is removed below to let WriteFile make the
    // folder.
    std::ofstream(Root / "Folian") << "a file where the folder should be";
    TQXDesignIniStore blocked(File());
    EXPECT_FALSE(blocked.OpenKey(QXDesignRegistryKey));
    std::filesystem::remove(Root / "Folian");

    WriteFile("[Software\\TFolian]\nStyles=1\n");
    TQXDesignIniStore store(File());
    ASSERT_TRUE(store.OpenKey(QXDesignRegistryKey));
    // The file gives way to a folder after it was opened: writing it fails, and says so.
    std::filesystem::remove(File());
    std::filesystem::create_directory(File());
    // The exception comes from WriteInteger itself, so the value goes to disk at once and not only
    // when the key is closed.
    EXPECT_THROW(store.WriteInteger(u"Styles", 2), fw::Exception);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".new")) << "no file left beside it";
    EXPECT_FALSE(store.OpenKey(QXDesignRegistryKey)) << "a folder is no settings file";
}

} // namespace
} // namespace folian::testing
