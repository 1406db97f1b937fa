// What the foundation asks of the Windows and macOS hosts: opening URLs and the locales' code pages.

#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwPlatform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace folian;

namespace {

// The platform is a global setting, so the destructor restores it even when an assertion ends a
// test early. Otherwise later tests would run under the wrong platform.
class PosingTest : public ::testing::Test {
protected:
    ~PosingTest() override { fw::SetPlatform(FRealPlatform); }

private:
    // Read when the fixture is built, before the test body changes the platform. GoogleTest builds
    // a new fixture for each test.
    fw::TOSPlatform FRealPlatform = fw::Platform();
};

class FakeOpener final : public IQXURLOpener {
public:
    // The address is stored as an owned string, since the view need not outlast the call.
    void OpenURL(fw::UnicodeView url) override { Opened.emplace_back(url); }
    std::vector<TQXUnicodeString> Opened;
};

class FakeLocales final : public IQXWindowsLocaleInfo {
public:
    TQXCodePage AnsiCodePage() override { return 1250; }
    // Gives three kinds of answer: a page number, "0" for a locale without an ANSI page, and an
    // empty text that makes the caller fall back to AnsiCodePage.
    TQXUnicodeString DefaultAnsiCodePageText(std::uint32_t localeId) override
    {
        return localeId == 0x0419 ? u"1251" : localeId == 0x0439 ? u"0" : u"";
    }
};

using URLOpenerTest = PosingTest;
using LocaleCodePageTest = PosingTest;

} // namespace

TEST_F(URLOpenerTest, WindowsAndMacOSHandTheURLToTheHostsOpener)
{
    FakeOpener opener;
    QXSetURLOpener(&opener);
    for (fw::TOSPlatform platform : {fw::pfWindows, fw::pfMacOS}) {
        fw::SetPlatform(platform);
        opener.Opened.clear();
        QXOpenURL(u"www.example.org/a b;c");
        QXOpenURL(u"someone@example.org");
        QXOpenURL(u"https://example.org/$(id)");
        QXOpenURL(u"C:\\docs\\report.txt");
        const std::vector<TQXUnicodeString> expected{u"http://www.example.org/a b;c", u"mailto:someone@example.org",
            u"https://example.org/$(id)", u"C:\\docs\\report.txt"};
        EXPECT_EQ(opener.Opened, expected);
    }
    // Systems without an opener ignore the URL.
    for (fw::TOSPlatform platform : {fw::pfIOS, fw::pfAndroid}) {
        fw::SetPlatform(platform);
        QXOpenURL(u"www.example.org");
    }
    // The four are left from the macOS round, so iOS and Android added nothing.
    EXPECT_EQ(opener.Opened.size(), 4u);
    // The opener is a local object, so the global pointer to it is cleared before the test ends.
    QXSetURLOpener(nullptr);
    fw::SetPlatform(fw::pfWindows);
    QXOpenURL(u"www.example.org"); // no host opener: nothing happens
}

TEST_F(LocaleCodePageTest, WindowsAsksTheSystemsLocaleInformation)
{
    FakeLocales locales;
    QXSetWindowsLocaleInfo(&locales);
    fw::SetPlatform(fw::pfWindows);
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0419), 1251u);
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0439), 0u); // a locale with no ANSI page
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0409), 1250u); // no answer: the system's page
    // Elsewhere the built-in tables answer.
    fw::SetPlatform(fw::pfMacOS);
    // The tables say 1252 where the fake said 1250, so the result shows which source answered.
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0409), 1252u);
    QXSetWindowsLocaleInfo(nullptr);
    fw::SetPlatform(fw::pfWindows);
    // With no host information set, Windows uses the built-in tables too.
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0419), 1251u);
}
