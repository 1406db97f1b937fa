#pragma once

// In-memory stand-ins for the system services of Windows, macOS and iOS, and a pose that makes the process
// behave as one of those platforms with them installed. They check what the real systems insist on (an
// open clipboard, a pasteboard in use) by raising std::logic_error, so that a fault shows as a failure.

#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwBitmap.h"
#include "platform/fmxQXClipboard.h"
#include "platform/ios/fmxQXClipboardFM.h"
#include "platform/macos/fmxQXClipboardMacFM.h"
#include "platform/windows/fmxQXClipboardWinFM.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace folian::testing {

/// The system clipboard of Windows: numbered formats, registered names from 0xC000 on.
class TestNumberedClipboard final : public IQXNumberedClipboard {
public:
    std::uint32_t RegisterFormat(std::string_view name) override;
    bool Open() override;
    void Close() override;
    void Empty() override;
    bool IsFormatAvailable(std::uint32_t format) override { return Blocks.contains(format); }
    std::optional<std::string> GetData(std::uint32_t format) override;
    bool SetData(std::uint32_t format, std::string block) override;
    TQXUnicodeString LastErrorText() override { return u"Access is denied."; }

    /// The number of a name registered so far, or 0.
    std::uint32_t NumberOf(std::string_view name) const;
    /// The block under a registered name or a predefined number; empty when absent.
    std::string BlockOf(std::string_view name) const;
    std::string BlockOf(std::uint32_t format) const;
    /// The names of the formats present (a predefined one as its number), in the order of their numbers.
    std::vector<std::string> FormatNames() const;

    std::map<std::uint32_t, std::string> Blocks;
    /// Opens refused before one succeeds.
    int RefusedOpens = 0;
    bool OutOfMemory = false;
    bool IsOpen = false;
    int SystemOpens = 0;

private:
    void RequireOpen() const;
    std::map<std::string, std::uint32_t, std::less<>> FNames;
};

/// The general pasteboard of macOS.
class TestPasteboard final : public IQXPasteboard {
public:
    void BeginUse() override { ++Uses; }
    void EndUse() override;
    void ClearContents() override;
    void AddType(std::string_view type) override;
    void SetData(std::string_view type, std::string bytes) override;
    std::optional<std::string> Data(std::string_view type) override;
    bool IsTypeAvailable(std::string_view type) override;
    std::vector<std::string> URLs() override;

    /// The declared types in order, with their data.
    std::vector<std::pair<std::string, std::string>> Types;
    std::vector<std::string> URLList;
    bool URLsRaise = false;
    int Uses = 0;

private:
    void RequireUse() const;
};

/// The clipboard service of iOS and the URLs of its general pasteboard.
class TestClipboardService final : public IQXClipboardService, public IQXURLPasteboard {
public:
    bool HasText() override { return PlainText.has_value(); }
    TQXUnicodeString Text() override { return PlainText.value_or(TQXUnicodeString()); }
    void SetText(fw::UnicodeView text) override { PlainText = TQXUnicodeString(text); }
    bool HasImage() override { return Picture.has_value(); }
    std::unique_ptr<fw::TBitmap> Image() override;
    void SetImage(const fw::TBitmap& image) override { Picture = image; }
    void RegisterCustomFormat(std::string_view name) override { Registered.insert(std::string(name)); }
    void UnregisterCustomFormat(std::string_view name) override;
    bool HasCustomFormat(std::string_view name) override { return Custom.contains(name); }
    bool GetCustomFormat(std::string_view name, TQXMemoryStream& stream) override;
    void SetCustomFormat(std::string_view name, const TQXMemoryStream& stream) override;
    bool HasURLs() override { return !URLs.empty(); }
    TQXUnicodeString URL() override { return URLs.empty() ? TQXUnicodeString() : URLs.front(); }

    std::optional<TQXUnicodeString> PlainText;
    std::optional<fw::TBitmap> Picture;
    std::map<std::string, std::string, std::less<>> Custom;
    std::set<std::string, std::less<>> Registered;
    std::vector<TQXUnicodeString> URLs;
};

/// Makes the process behave as a platform with the stand-ins of its services installed, and the
/// platform's own clipboard object in use; undoes all of it at the end.
class PlatformPose {
public:
    explicit PlatformPose(fw::TOSPlatform platform);
    ~PlatformPose();
    PlatformPose(const PlatformPose&) = delete;
    PlatformPose& operator=(const PlatformPose&) = delete;

    /// Takes the stand-ins of the clipboards away again: the process goes on as the platform, with no
    /// system clipboard to put anything on.
    void RemoveClipboards();

    TestNumberedClipboard Windows;
    TestPasteboard Mac;
    TestClipboardService IOS;

private:
    fw::Owned<TQXFMXClipboard> FPrevious;
};

} // namespace folian::testing
