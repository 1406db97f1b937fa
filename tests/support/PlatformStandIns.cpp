/*
 * Keeps clipboard contents in plain containers that a test can fill and read directly, while the
 * interface methods enforce the order of calls. The numbered clipboard wants an open before any
 * access to its blocks, the pasteboard wants a use begun and a type declared before its data, and
 * the service wants a format registered before it is set; a breach throws std::logic_error. The
 * pose owns one of each, installs them process-wide by address and withdraws them before they are
 * destroyed.
 */
#include "support/PlatformStandIns.h"

#include <algorithm>
#include <stdexcept>

namespace folian::testing {

// ---- Windows ----

std::uint32_t TestNumberedClipboard::RegisterFormat(std::string_view name)
{
    if (name.empty())
        return 0;
    if (auto found = FNames.find(name); found != FNames.end())
        return found->second;
    // Names are not removed, so the count gives each new name a fresh number: the third one gets
    // 0xC002.
    const auto number = static_cast<std::uint32_t>(0xC000 + FNames.size());
    FNames.emplace(std::string(name), number);
    return number;
}

bool TestNumberedClipboard::Open()
{
    if (IsOpen)
        throw std::logic_error("the clipboard is opened twice");
    // A refused open leaves the clipboard closed and is not counted in SystemOpens. With
    // RefusedOpens at 2, two calls fail and the third succeeds.
    if (RefusedOpens > 0) {
        --RefusedOpens;
        return false;
    }
    IsOpen = true;
    ++SystemOpens;
    return true;
}

void TestNumberedClipboard::Close()
{
    RequireOpen();
    IsOpen = false;
}

void TestNumberedClipboard::Empty()
{
    RequireOpen();
    Blocks.clear();
}

std::optional<std::string> TestNumberedClipboard::GetData(std::uint32_t format)
{
    RequireOpen();
    auto found = Blocks.find(format);
    if (found == Blocks.end())
        return std::nullopt;
    return found->second;
}

bool TestNumberedClipboard::SetData(std::uint32_t format, std::string block)
{
    RequireOpen();
    // A failed call leaves an earlier block of the same format in place.
    if (OutOfMemory)
        return false;
    Blocks[format] = std::move(block);
    return true;
}

std::uint32_t TestNumberedClipboard::NumberOf(std::string_view name) const
{
    auto found = FNames.find(name);
    return found == FNames.end() ? 0 : found->second;
}

std::string TestNumberedClipboard::BlockOf(std::string_view name) const
{
    return BlockOf(NumberOf(name));
}

std::string TestNumberedClipboard::BlockOf(std::uint32_t format) const
{
    auto found = Blocks.find(format);
    return found == Blocks.end() ? std::string() : found->second;
}

std::vector<std::string> TestNumberedClipboard::FormatNames() const
{
    std::vector<std::string> names;
    // The map is sorted by number, which gives the order of the result. Names are keyed the other
    // way round, so each number is searched for among them.
    for (const auto& [number, block] : Blocks) {
        auto named
            = std::find_if(FNames.begin(), FNames.end(), [&](const auto& entry) { return entry.second == number; });
        names.push_back(named != FNames.end() ? named->first : std::to_string(number));
    }
    return names;
}

void TestNumberedClipboard::RequireOpen() const
{
    if (!IsOpen)
        throw std::logic_error("the clipboard is not open");
}

// ---- macOS ----

void TestPasteboard::EndUse()
{
    // The check comes before the count goes down, so an end without a begin throws instead of
    // making the count negative.
    RequireUse();
    --Uses;
}

void TestPasteboard::ClearContents()
{
    RequireUse();
    Types.clear();
    URLList.clear();
}

void TestPasteboard::AddType(std::string_view type)
{
    RequireUse();
    // Declaring a type again keeps its place and the bytes it already has.
    if (std::none_of(Types.begin(), Types.end(), [&](const auto& entry) { return entry.first == type; }))
        Types.emplace_back(std::string(type), std::string());
}

void TestPasteboard::SetData(std::string_view type, std::string bytes)
{
    RequireUse();
    auto found = std::find_if(Types.begin(), Types.end(), [&](const auto& entry) { return entry.first == type; });
    // Clearing also drops the declarations, so after ClearContents each type must be added again
    // before its data.
    if (found == Types.end())
        throw std::logic_error("data for a type that was not declared");
    found->second = std::move(bytes);
}

std::optional<std::string> TestPasteboard::Data(std::string_view type)
{
    RequireUse();
    for (const auto& [name, bytes] : Types)
        if (name == type)
            return bytes;
    return std::nullopt;
}

bool TestPasteboard::IsTypeAvailable(std::string_view type)
{
    RequireUse();
    return std::any_of(Types.begin(), Types.end(), [&](const auto& entry) { return entry.first == type; });
}

std::vector<std::string> TestPasteboard::URLs()
{
    RequireUse();
    if (URLsRaise)
        throw std::runtime_error("the pasteboard cannot read its URLs");
    return URLList;
}

void TestPasteboard::RequireUse() const
{
    if (Uses <= 0)
        throw std::logic_error("the pasteboard is used outside an open");
}

// ---- iOS ----

std::unique_ptr<fw::TBitmap> TestClipboardService::Image()
{
    // The caller gets a copy of its own; the stored picture stays for further calls.
    return Picture ? std::make_unique<fw::TBitmap>(*Picture) : nullptr;
}

void TestClipboardService::UnregisterCustomFormat(std::string_view name)
{
    // An unknown name is ignored. Data already stored under the name stays in Custom.
    if (auto found = Registered.find(name); found != Registered.end())
        Registered.erase(found);
}

bool TestClipboardService::GetCustomFormat(std::string_view name, TQXMemoryStream& stream)
{
    auto found = Custom.find(name);
    if (found == Custom.end())
        return false;
    stream.WriteBuffer(found->second.data(), static_cast<std::int64_t>(found->second.size()));
    return true;
}

void TestClipboardService::SetCustomFormat(std::string_view name, const TQXMemoryStream& stream)
{
    if (!Registered.contains(name))
        throw std::logic_error("a custom format that was not registered");
    Custom[std::string(name)] = stream.View();
}

// ---- The pose ----

PlatformPose::PlatformPose(fw::TOSPlatform platform) : FPrevious(QXSetClipboard(nullptr))
{
    QXSetNumberedClipboard(&Windows);
    QXSetPasteboard(&Mac);
    QXSetClipboardService(&IOS);
    QXSetURLPasteboard(&IOS);
    fw::SetPlatform(platform);
}

PlatformPose::~PlatformPose()
{
    // The platform goes back to Linux, not to a remembered value. The members are still alive
    // here, so the process lets go of their addresses before they are destroyed; after an earlier
    // RemoveClipboards this only sets the same nulls again.
    fw::SetPlatform(fw::pfLinux);
    RemoveClipboards();
    QXSetClipboard(std::move(FPrevious));
}

void PlatformPose::RemoveClipboards()
{
    QXSetURLPasteboard(nullptr);
    QXSetClipboardService(nullptr);
    QXSetPasteboard(nullptr);
    QXSetNumberedClipboard(nullptr);
}

} // namespace folian::testing
