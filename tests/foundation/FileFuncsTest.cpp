/*
 * Checks path splitting, relative and full paths, the recognition and opening of URLs, and basic
 * file operations. The path and URL tests work on plain strings, mostly from tables of cases. The
 * opener and file tests touch the real system: they create directories under the test temp
 * directory, and the opener test also changes PATH for a while.
 */
#include "foundation/fmxQXFileFuncs.h"

#include "framework/core/fwPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace folian;

TEST(QXPaths, Parts)
{
    EXPECT_EQ(QXExtractFilePathW(u"/home/u/a.txt"), u"/home/u/");
    EXPECT_EQ(QXExtractFilePathW(u"C:\\dir\\a.txt"), u"C:\\dir\\");
    EXPECT_EQ(QXExtractFileNameW(u"/home/u/a.txt"), u"a.txt");
    EXPECT_EQ(QXExtractFileNameW(u"a.txt"), u"a.txt");
    EXPECT_EQ(QXExtractFileDriveW(u"C:\\dir"), u"C:");
    // For a network path the server and share together count as the drive.
    EXPECT_EQ(QXExtractFileDriveW(u"\\\\server\\share\\dir\\x"), u"\\\\server\\share");
    EXPECT_EQ(QXExtractFileDriveW(u"/home/u"), u"");

    EXPECT_EQ(QXExtractFileExtW(u"/home/u/a.tar.gz"), u".gz");
    // A dot in a directory name does not start an extension: the search stops at a slash, a
    // backslash or a colon.
    EXPECT_EQ(QXExtractFileExtW(u"/home/a.b/readme"), u"");
    EXPECT_EQ(QXExtractFileExtW(u"C:\\a.b\\readme"), u"");
    EXPECT_EQ(QXExtractFileExtW(u"C:readme"), u"");
    EXPECT_EQ(QXExtractFileExtW(u"readme."), u".");

    // The query is cut off before the last slash is looked for, so the "/" in "?x=/y" does not
    // count.
    EXPECT_EQ(QXExtractPathW(u"http://h/a/b.htm?x=/y"), u"http://h/a/");
    EXPECT_EQ(QXExtractPathW(u"b.htm"), u"");

    EXPECT_EQ(QXExtractDomainW(u"http://host.org/a/b"), u"http://host.org");
    EXPECT_EQ(QXExtractDomainW(u"https://host.org?q"), u"https://host.org");
    EXPECT_EQ(QXExtractDomainW(u"ftp://host"), u"ftp://host");
    EXPECT_EQ(QXExtractDomainW(u"C:\\x"), u"C:");
    EXPECT_EQ(QXExtractDomainW(u"a/b/c"), u"");

    // Backslashes are turned only in relative paths. A path with a drive or a network server is
    // returned unchanged.
    EXPECT_EQ(QXGetHTMLPath(u"a\\b\\c"), u"a/b/c");
    EXPECT_EQ(QXGetHTMLPath(u"C:\\b"), u"C:\\b");
    EXPECT_EQ(QXGetHTMLPath(u"\\\\srv\\b"), u"\\\\srv\\b");
}

TEST(QXPaths, RelativeAndFull)
{
    struct Case {
        std::u16string base, full, relative;
    };
    const Case cases[] = {
        {u"http://h/a/b/page.htm", u"http://h/a/c/x.htm", u"../c/x.htm"},
        {u"http://h/a/b/page.htm", u"http://h/a/b/x.htm", u"x.htm"},
        {u"http://h/a/page.htm", u"http://h/a/b/c/x.htm", u"b/c/x.htm"},
        {u"http://h/a/page.htm", u"http://other/a/x.htm", u"http://other/a/x.htm"},
        {u"http://h/a/page.htm", u"http://h/a/x.php?id=1", u"http://h/a/x.php?id=1"},
        {u"C:\\docs\\a.htm", u"C:\\docs\\img\\p.png", u"img/p.png"},
        {u"C:\\docs\\a.htm", u"D:\\img\\p.png", u"D:\\img\\p.png"},
        {u"/home/u/doc/a.htm", u"/home/u/pics/p.png", u"../pics/p.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXExtractRelativePathW(c.base, c.full), c.relative) << std::string(c.full.begin(), c.full.end());

    // A bare fragment and an empty path are not joined to the base.
    EXPECT_EQ(QXGetFullPath(u"#top", u"/home/u/"), u"#top");
    EXPECT_EQ(QXGetFullPath(u"", u"/home/u/"), u"");
    EXPECT_EQ(QXGetFullPath(u"//cdn/x.png", u"http://h/a/"), u"//cdn/x.png");
    EXPECT_EQ(QXGetFullPath(u"https://x/y", u"http://h/a/"), u"https://x/y");
    EXPECT_EQ(QXGetFullPath(u"C:\\x.png", u"/home/u/"), u"C:\\x.png");
    // A rooted path keeps only the protocol and host of a web base. Against a local base it is
    // already full.
    EXPECT_EQ(QXGetFullPath(u"/img/x.png", u"http://h/a/"), u"http://h/img/x.png");
    EXPECT_EQ(QXGetFullPath(u"/img/x.png", u"/home/u/"), u"/img/x.png");
    EXPECT_EQ(QXGetFullPath(u"img/x.png", u"/home/u/"), u"/home/u/img/x.png");
}

TEST(QXURLs, RecognisedAndFoundInText)
{
    EXPECT_FALSE(QXIsURL(u"www."));
    EXPECT_TRUE(QXIsURL(u"WWW.example"));
    EXPECT_TRUE(QXIsURL(u"mailto:a@b.c"));
    EXPECT_FALSE(QXIsURL(u"example.com"));
    // An address needs a dot after the "@"; one before it does not help.
    EXPECT_FALSE(QXIsEmail(u"a@b"));
    EXPECT_TRUE(QXIsEmail(u"a@b.c"));
    EXPECT_FALSE(QXIsEmail(u"a.b@c"));
    // The hook is a global variable, so it is cleared again below, or later tests would accept
    // "app:" too.
    QXIsCustomURL = [](fw::UnicodeView s) { return s.starts_with(u"app:"); };
    EXPECT_TRUE(QXIsURL(u"app:x"));
    QXIsCustomURL = nullptr;

    struct Case {
        std::u16string text;
        TQXURLMatchArray matches;
    };
    // Each match is a start counted from 1 and a length. In the first case "http" begins at
    // character 5 and the 14 characters leave out the final dot. A comma inside an address stays,
    // but one at its end does not.
    const Case cases[] = {
        {u"See http://x.org/a.", {{5, 14}}},
        {u"(see www.x.org)", {{6, 9}}},
        {u"http://x.org/a,b, and a@b.c!", {{1, 16}, {23, 5}}},
        {u"text only, nothing here. ! ?", {}},
        {u"\twww.a.b\r\nftp.c.d", {{2, 7}, {11, 7}}},
        {u"[{ www.a.b }]", {{4, 7}}},
    };
    for (const auto& c : cases) {
        // The stray entry shows that old contents are replaced, also when nothing is found.
        TQXURLMatchArray matches = {{9, 9}};
        QXFindAllURLs(c.text, matches);
        EXPECT_EQ(matches, c.matches) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(QXURLs, OpenerGetsOneArgumentAndNoShell)
{
    namespace fs = std::filesystem;
    auto dir = fs::path(testing::TempDir()) / "opener";
    fs::create_directories(dir);
    auto log = dir / "log";
    // The script appends, so lines left by an earlier run would upset the count of three.
    fs::remove(log);
    {
        // This fake opener logs its argument count and first argument. The inner scope closes the
        // file before anything runs it.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The fake's directory goes first in PATH so that it is found before a real opener.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    QXOpenURL(u"www.example.org/a b;touch pwned");
    QXOpenURL(u"someone@example.org");
    QXOpenURL(u"https://example.org/$(id)");

    std::string lines;
    // The opener may still be running when the calls return, so the log is polled for up to 5
    // seconds (500 times 10 ms). The lines may come in any order and are therefore searched for
    // one by one.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        lines = text.str();
        if (std::count(lines.begin(), lines.end(), '\n') == 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_NE(lines.find("1|http://www.example.org/a b;touch pwned\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1|mailto:someone@example.org\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1|https://example.org/$(id)\n"), std::string::npos) << lines;
    // Had a shell read the first address, "touch pwned" would have created this file.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(QXFiles, SizeDeleteAndRemove)
{
    namespace fs = std::filesystem;
    auto dir = fs::path(testing::TempDir()) / "files";
    fs::create_directories(dir);
    auto file = dir / "f.bin";
    std::ofstream(file) << "12345";
    EXPECT_EQ(QXGetFileSize(file.u16string()), 5);
    EXPECT_FALSE(QXRemoveDirW(dir.u16string())); // not empty
    EXPECT_FALSE(QXDeleteFileW(dir.u16string()));
    EXPECT_TRUE(QXDeleteFileW(file.u16string()));
    // A missing file has size -1, which sets it apart from an empty one.
    EXPECT_EQ(QXGetFileSize(file.u16string()), -1);
    EXPECT_TRUE(QXRemoveDirW(dir.u16string()));
    EXPECT_FALSE(QXRemoveDirW(dir.u16string()));
}
