/*
 * Exercises the INI classes on real files and on text in memory: writing and reading back,
 * tolerant parsing, number conversion, editing in place, and the moments at which changes reach
 * the disk. Tests that need files run in a fixture that gives them a directory of their own; the
 * others fill a `TMemIniFile` through `SetText`, a stream or single writes. Fallbacks such as `?`
 * and `-` tell a missing key from one that is stored empty.
 */
#include "framework/core/fwIniFile.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace fw;

namespace {

// Gives a test its own directory under the temporary one. The process id keeps parallel runs
// apart, and the test name keeps the tests of one run apart.
class IniFiles : public testing::Test {
protected:
    void SetUp() override
    {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        Dir = std::filesystem::temp_directory_path() / ("fwini-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // Reads a file back as raw bytes, so that a test can check what was written without the INI
    // parser in between. The bytes go into a string of their own, since the stream ends with the
    // call.
    RawByteString FileText(const std::filesystem::path& name)
    {
        TMemoryStream stream;
        stream.LoadFromFile(name);
        return RawByteString(stream.View());
    }

    std::filesystem::path Dir;
};

// Turns a string list into a vector, so that one expectation can compare the whole list, its order
// and its length.
std::vector<UnicodeString> Lines(const TStrings& strings)
{
    std::vector<UnicodeString> lines;
    for (int i = 0; i < strings.Count(); ++i)
        lines.push_back(strings[i]);
    return lines;
}

} // namespace

TEST_F(IniFiles, RoundTripThroughAFile)
{
    auto name = Dir / "sheet.ini";
    {
        TMemIniFile ini(name);
        ini.WriteString(u"Style", u"Name", u"Überschrift 1");
        ini.WriteInteger(u"Style", u"SelColor", -16746241);
        ini.WriteBool(u"Style", u"UseSound", false);
        ini.WriteFloat(u"Style", u"Zoom", 0.1);
        ini.WriteString(u"Other", u"Empty", u"");
        ini.WriteString(u"style", u"NAME", u"Heading 1"); // same section and key in another case
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
        EXPECT_FALSE(ini.Modified());
    }
    // Overwriting through `style`/`NAME` kept the place and the spelling of the first write. A
    // blank line stands between sections but not after the last, and 0.1 appears in its short
    // form.
    EXPECT_EQ(FileText(name), "[Style]\nName=Heading 1\nSelColor=-16746241\nUseSound=0\nZoom=0.1\n\n[Other]\nEmpty=\n");

    // A second object loads the file, so the values below have passed through the disk rather than
    // through the writer's memory.
    TMemIniFile ini(name);
    EXPECT_EQ(ini.ReadString(u"STYLE", u"name", u"?"), u"Heading 1");
    EXPECT_EQ(ini.ReadInteger(u"Style", u"SelColor", 0), -16746241);
    EXPECT_FALSE(ini.ReadBool(u"Style", u"UseSound", true));
    EXPECT_EQ(ini.ReadFloat(u"Style", u"Zoom", 0), 0.1);
    EXPECT_EQ(ini.ReadString(u"Other", u"Empty", u"?"), u""); // present, though empty
    EXPECT_EQ(ini.ReadString(u"Other", u"Missing", u"?"), u"?");
    EXPECT_EQ(ini.ReadString(u"Missing", u"Name", u"?"), u"?");
    EXPECT_TRUE(ini.ValueExists(u"other", u"empty"));
    EXPECT_FALSE(ini.ValueExists(u"Other", u"Missing"));
    EXPECT_FALSE(ini.Modified());

    // Non-ASCII text survives as UTF-8, in section names and keys too.
    ini.WriteString(u"Größe", u"Straße", u"Łódź");
    TMemoryStream image;
    ini.SaveToStream(image);
    image.SetPosition(0);
    TMemIniFile copy;
    copy.LoadFromStream(image);
    EXPECT_EQ(copy.ReadString(u"größe", u"STRAßE", u""), u"Łódź");
}

TEST(IniFile, DamagedTextLoadsAsFarAsItMakesSense)
{
    TMemIniFile ini;
    // The text mixes `\r\n`, `\n` and a bare `\r` as line ends. A key before the first header, a
    // line without `=` and a line with an empty key are dropped. A header without its closing
    // bracket does not change the section, so `Late` still lands in `Other`; `[main]` then reopens
    // `Main`, and `Joined` is added there. Only the first `=` splits a line, which is why
    // `Formula` keeps `a=b`.
    ini.SetText(u"orphan=before any section\r\n"
                u"[Main]\r\n"
                u"no equals sign here\n"
                u"=no key\n"
                u"  Key  =  spaced value  \n"
                u"key=second value is ignored\n"
                u";Comment=not a key\n"
                u"Formula=a=b\r"
                u"[ Other ]\n"
                u"[unterminated\n"
                u"Late=1\n"
                u"[main]\n"
                u"Joined=yes\n"
                u"\x01\x02=\xFFFF");
    struct Case {
        const char16_t* Section;
        const char16_t* Key;
        const char16_t* Expected;
    };
    const Case cases[] = {
        {u"Main", u"Key", u"spaced value"},
        {u"Main", u"orphan", u"-"},
        {u"Main", u"no equals sign here", u"-"},
        {u"Main", u"", u"-"},
        {u"Main", u";Comment", u"-"},
        {u"Main", u"Formula", u"a=b"},
        {u"Main", u"Joined", u"yes"},
        {u"Other", u"Late", u"1"},
        {u"unterminated", u"Late", u"-"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, u"-"), c.Expected)
            << "[" << testing::PrintToString(c.Section) << "] " << testing::PrintToString(c.Key);

    TStringList sections;
    ini.ReadSections(sections);
    // The broken header made no section, and `[main]` made no second one beside `Main`.
    EXPECT_EQ(Lines(sections), std::vector<UnicodeString>({u"Main", u"Other"}));

    // Bytes that are not UTF-8 are replaced, not trusted.
    TByteViewStream bad("\xEF\xBB\xBF[A]\nk=\xC3\x28\xFF\n");
    // The byte order mark is skipped, or `[A]` would not be recognised as a header. `C3` announces
    // a two-byte sequence that `28` cannot continue, so `C3` is replaced and `28` stays as `(`;
    // `FF` gives the second replacement.
    ini.LoadFromStream(bad);
    EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"\uFFFD(\uFFFD");
}

TEST(IniFile, NumbersAndBooleans)
{
    struct Case {
        const char16_t* Text;
        int Integer; ///< ReadInteger with the fallback 42
        // Since the fallback is true, a true in this column may be the stored value or the
        // fallback; only the false of `0` and `FALSE` proves that the text was understood.
        bool Bool; ///< ReadBool with the fallback true
        double Float; ///< ReadFloat with the fallback -1
    };
    // Integers are plain decimal text within the range of int: `2.5e1` is 25 as a float but falls
    // back as an integer, and so does 99999999999, which only a double can hold here. Blanks
    // around a number are accepted, a decimal comma and a second sign are not.
    const Case cases[] = {
        {u"12", 12, true, 12}, {u"-16746241", -16746241, true, -16746241}, {u"+5", 5, true, 5}, {u" 7 ", 7, true, 7},
        {u"0", 0, false, 0}, {u"2.5e1", 42, true, 25}, {u"1,5", 42, true, -1}, {u"99999999999", 42, true, 99999999999},
        {u"0x10", 42, true, -1}, {u"FALSE", 42, false, -1}, {u"true", 42, true, -1}, {u"No", 42, true, -1},
        {u"", 42, true, -1}, {u"+-1", 42, true, -1},
        {u"١٢", 42, true, -1}, // digits of another script are not numbers in a file
    };
    TMemIniFile ini;
    for (auto& c : cases) {
        ini.WriteString(u"N", u"v", c.Text);
        SCOPED_TRACE(testing::PrintToString(UnicodeString(c.Text)));
        EXPECT_EQ(ini.ReadInteger(u"N", u"v", 42), c.Integer);
        EXPECT_EQ(ini.ReadBool(u"N", u"v", true), c.Bool);
        EXPECT_EQ(ini.ReadFloat(u"N", u"v", -1), c.Float);
    }
    for (double value : {0.1, -2.5e-300, 1e21, 123456789.125}) {
        ini.WriteFloat(u"N", u"f", value);
        // The comparison is exact, so `WriteFloat` has to write enough digits to get the very same
        // double back, for tiny and huge values too.
        EXPECT_EQ(ini.ReadFloat(u"N", u"f", 0), value);
    }
    ini.WriteBool(u"N", u"b", true);
    EXPECT_EQ(ini.ReadString(u"N", u"b", u""), u"1");
}

TEST(IniFile, SectionsAndKeysAreEditedInPlace)
{
    TMemIniFile ini;
    ini.SetText(u"[A]\na=1\nb=2\nc=3\n[B]\nx=1\n[C]\n");
    EXPECT_TRUE(ini.SectionExists(u"c")); // a section without keys still exists
    ini.DeleteKey(u"A", u"B");
    // Removing a key or, below, a section that is not there changes nothing and raises nothing.
    ini.DeleteKey(u"A", u"missing");
    // An existing key keeps its spelling and its place: the result is `c=three`, still ahead of
    // the newly added `d`.
    ini.WriteString(u"A", u"C", u"three");
    ini.WriteString(u"A", u"d", u"4");
    ini.EraseSection(u"b");
    ini.EraseSection(u"missing");
    EXPECT_FALSE(ini.SectionExists(u"B"));
    // `x` belonged to the erased section, and the section that followed it must not inherit the
    // key.
    EXPECT_EQ(ini.ReadString(u"C", u"x", u"-"), u"-");

    TStringList lines;
    ini.ReadSection(u"a", lines);
    EXPECT_EQ(Lines(lines), std::vector<UnicodeString>({u"a", u"c", u"d"}));
    ini.ReadSectionValues(u"A", lines);
    EXPECT_EQ(Lines(lines), std::vector<UnicodeString>({u"a=1", u"c=three", u"d=4"}));
    // The list still holds three lines here; a missing section has to empty it rather than leave
    // the old content.
    ini.ReadSection(u"missing", lines);
    EXPECT_EQ(lines.Count(), 0);

    ini.GetStrings(lines);
    EXPECT_EQ(Lines(lines), std::vector<UnicodeString>({u"[A]", u"a=1", u"c=three", u"d=4", u"", u"[C]"}));
    lines.Add(u"[D]");
    lines.Add(u"e=5");
    TMemIniFile other;
    other.SetStrings(lines);
    EXPECT_EQ(other.ReadString(u"d", u"E", u""), u"5");
    // No blank line was added before `[D]` in the list, yet the text has one: the separator comes
    // from the writer, not from the lines that were loaded.
    EXPECT_EQ(other.Text(), ini.Text() + u"\n[D]\ne=5\n");
}

TEST(IniFile, LineBreaksInValuesCannotAddLines)
{
    TMemIniFile ini;
    // Each break character turns into one space, so `\n` leaves one and `\r\n` leaves two. Without
    // this the value would start a section of its own when the text is loaded again.
    ini.WriteString(u"Style", u"Name", u"evil\n[Injected]\r\nUnits=5");
    ini.WriteString(u"Sec\ntion", u"Key\r", u"v");
    TMemIniFile reloaded;
    reloaded.SetText(ini.Text());
    EXPECT_FALSE(reloaded.SectionExists(u"Injected"));
    EXPECT_EQ(reloaded.ReadString(u"Style", u"Name", u""), u"evil [Injected]  Units=5");
    // The object that was written to must already give the replaced text, or a value would change
    // merely by being saved and loaded.
    EXPECT_EQ(reloaded.ReadString(u"Style", u"Name", u""), ini.ReadString(u"Style", u"Name", u""));
    EXPECT_EQ(reloaded.ReadString(u"Sec tion", u"Key", u""), u"v");
}

TEST_F(IniFiles, IniFileOnDiskWritesWhenDestroyedAndReportsFailures)
{
    auto name = Dir / "app.ini";
    {
        // Nothing calls `UpdateFile` here: the destructor at the end of the block writes the
        // pending change, which the next read then finds on disk.
        TIniFile ini(name);
        EXPECT_FALSE(ini.SectionExists(u"Main")); // a missing file is an empty INI file
        ini.WriteInteger(u"Main", u"Count", 3);
    }
    EXPECT_EQ(TIniFile(name).ReadInteger(u"Main", u"Count", 0), 3);

    {
        // The file is removed while the object is alive, so a needless write at destruction would
        // show by bringing it back.
        TIniFile unchanged(name);
        std::filesystem::remove(name);
    }
    EXPECT_FALSE(std::filesystem::exists(name)); // nothing changed, nothing written

    // On Linux `/dev/full` can be opened but refuses each write for lack of space, so the failure
    // comes from writing and not from opening.
    TIniFile full("/dev/full");
    full.WriteString(u"Main", u"Key", u"value");
    EXPECT_THROW(full.UpdateFile(), EWriteError);
    EXPECT_THROW(TMemIniFile ini(Dir), EFileError);
    {
        // Construction succeeds because a missing file counts as empty, even where its directory
        // is missing too; only the attempt to create the file fails. The change is still pending
        // when the block ends, and an exception leaving the destructor would terminate the
        // program.
        TIniFile nowhere(Dir / "no" / "such" / "dir.ini");
        nowhere.WriteString(u"A", u"b", u"c");
        EXPECT_THROW(nowhere.UpdateFile(), EFileError);
    } // and the destructor stays quiet
}
