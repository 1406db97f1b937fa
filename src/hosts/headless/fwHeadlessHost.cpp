/*
 * Keeps windows, timers, clipboard and drags as plain data in memory. Windows gather invalid areas
 * and paint them into a kept bitmap when Render or Update asks; timers wait in a map until Advance
 * moves the clock past them. Host and windows point at each other without owning, so each side
 * unhooks itself when destroyed. Calls posted by other threads are served in ProcessMessages and
 * Run, and only by a host made on the main thread. Deferred deletions are carried out between
 * handlers, through DeleteDeferred.
 */
#include "hosts/headless/fwHeadlessHost.h"

#include "framework/controls/fwMenu.h"
#include "framework/core/fwException.h"
#include "framework/core/fwThread.h"
#include "framework/drawing/fwCanvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace fw {

// THeadlessWindow

THeadlessWindow::THeadlessWindow(THeadlessHost& host, TForm& form) : FHost(&host), FForm(form)
{
    FHost->FWindows.push_back(this);
}

THeadlessWindow::~THeadlessWindow()
{
    // FHost is null when the host went first, and its list with it.
    if (FHost)
        std::erase(FHost->FWindows, this);
}

void THeadlessWindow::Show()
{
    FShown = true;
    // The whole form becomes invalid, so the next Update repaints it even if a surface was kept
    // from before.
    FInvalid = FInvalid.Union(FForm.LocalRect());
}

float THeadlessWindow::Scale() const
{
    return FHost ? FHost->WindowScale : 1;
}

void THeadlessWindow::NativeControlChanged(TControl& control, TNativeChange change)
{
    // The weak reference lets the record outlive the control.
    FNativeEvents.push_back({Weak<TControl>(&control), change});
}

namespace {

int DevicePixels(float length, float scale)
{
    // A length of 100.4 at scale 1.5 gives 151 pixels; an empty form still gets a bitmap of one
    // pixel.
    return std::max(1, static_cast<int>(std::lround(length * scale)));
}

} // namespace

std::unique_ptr<TBitmap> THeadlessWindow::FittingSurface() const
{
    const float scale = Scale();
    const int width = DevicePixels(FForm.Width(), scale);
    const int height = DevicePixels(FForm.Height(), scale);
    // Null tells the caller to go on with the surface it has. A new bitmap has nothing painted on
    // it, so both callers then paint the whole form.
    if (FSurface && FSurface->Width() == width && FSurface->Height() == height)
        return nullptr;
    return std::make_unique<TBitmap>(width, height);
}

void THeadlessWindow::PaintArea(TBitmap& surface, const TRectF& area)
{
    const float scale = Scale();
    // Widened to whole device pixels, so that the clip's edges are not blended into what stays.
    const TRectF device{std::floor(area.Left * scale), std::floor(area.Top * scale), std::ceil(area.Right * scale),
        std::ceil(area.Bottom * scale)};
    TCanvas& canvas = surface.Canvas();
    if (!canvas.BeginScene())
        return;
    auto state = canvas.SaveState();
    // The clip is in device pixels, so it has to be set before the matrix brings in form units.
    canvas.IntersectClipRect(device);
    canvas.Clear(claNull);
    canvas.MultiplyMatrix(TMatrix::Scaling(scale, scale));
    // The form is told the widened area in its own units. At scale 1.5, an area from 10.3 to 20.3
    // becomes pixels 15 to 31, which is 10 to 20.67 here.
    FForm.HandlePaint(canvas,
        TRectF{device.Left / scale, device.Top / scale, device.Right / scale, device.Bottom / scale}.Intersect(
            FForm.LocalRect()));
    canvas.RestoreState(state);
    canvas.EndScene();
}

TBitmap THeadlessWindow::Render()
{
    if (auto fresh = FittingSurface())
        FSurface = std::move(fresh);
    // Cleared before painting, so that what the form invalidates while it paints is kept for the
    // next Update.
    FInvalid = {};
    PaintArea(*FSurface, FForm.LocalRect());
    return *FSurface;
}

const TBitmap& THeadlessWindow::Update()
{
    TRectF area = std::exchange(FInvalid, TRectF{});
    if (auto fresh = FittingSurface()) {
        FSurface = std::move(fresh);
        area = FForm.LocalRect();
    }
    area = area.Intersect(FForm.LocalRect());
    if (!area.IsEmpty())
        PaintArea(*FSurface, area);
    return *FSurface;
}

// THeadlessHost

THeadlessHost::THeadlessHost(THeadlessFontLoading fontLoading)
{
    // Read before SetHost replaces it; the destructor puts this host back.
    FPrevious = CurrentHost();
    SetHost(this);
    // The call queue, its wake-up hook and the platform are the process's: the main thread's host has them.
    if (FOnMainThread) {
        SetWakeMainThread([this] { Wake(); });
        SetPlatform(pfLinux);
    }
    // A windowing system reads its font configuration when the application starts; so does this host,
    // so that the first document formatted does not wait for it.
    if (fontLoading == hflAtStart)
        MeasuringCanvas();
}

THeadlessHost::~THeadlessHost()
{
    // Windows belong to whoever called CreateWindow and may outlive the host; from here on their
    // scale is 1.
    for (THeadlessWindow* window : FWindows)
        window->FHost = nullptr;
    // A host installed later on this thread stays in place.
    if (CurrentHost() == this)
        SetHost(FPrevious);
    if (FOnMainThread) {
        // The hook captured this host, so it must not stay behind. The platform returns to Linux
        // whatever PoseAs had set.
        SetWakeMainThread({});
        SetPlatform(pfLinux);
    }
}

void THeadlessHost::PoseAs(TOSPlatform platform)
{
    if (!FOnMainThread)
        throw Exception("Only the main thread's host poses as another platform: the platform is the process's");
    SetPlatform(platform);
}

std::unique_ptr<THostWindow> THeadlessHost::CreateWindow(TForm& form)
{
    return std::make_unique<THeadlessWindow>(*this, form);
}

THeadlessWindow* THeadlessHost::WindowOf(const TForm& form) const
{
    auto it = std::ranges::find_if(FWindows, [&](THeadlessWindow* w) { return &w->Form() == &form; });
    return it == FWindows.end() ? nullptr : *it;
}

TBitmap THeadlessHost::Render(TForm& form)
{
    // Has to come before WindowOf, which finds only windows that have entered themselves in
    // FWindows.
    form.Window();
    THeadlessWindow* window = WindowOf(form);
    return window ? window->Render() : TBitmap();
}

// Time

std::uint64_t THeadlessHost::StartTimer(int intervalMs, std::function<void()> tick)
{
    // An interval of 0 would leave Due where it is, and Advance would fire the same timer without
    // end.
    int interval = std::max(1, intervalMs);
    // Ids rise from 1, so the map's order is the order of starting.
    std::uint64_t id = FNextTimer++;
    FTimers[id] = Timer{interval, FNow + static_cast<std::uint64_t>(interval),
        std::make_shared<std::function<void()>>(std::move(tick))};
    return id;
}

void THeadlessHost::StopTimer(std::uint64_t id)
{
    // An unknown id does nothing. A tick may stop its own timer, as Advance no longer uses the
    // entry by then.
    FTimers.erase(id);
}

void THeadlessHost::Advance(int milliseconds)
{
    std::uint64_t end = FNow + static_cast<std::uint64_t>(std::max(0, milliseconds));
    for (;;) {
        // The earliest due timer; among equals the one started first.
        auto next = FTimers.end();
        // The search starts afresh after each tick, since a tick may change the map. From 0,
        // timers of 30 and 50 ms under Advance(100) fire at 30, 50, 60, 90 and 100.
        for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
            if (it->second.Due <= end && (next == FTimers.end() || it->second.Due < next->second.Due))
                next = it;
        if (next == FTimers.end())
            break;
        FNow = std::max(FNow, next->second.Due);
        // Set before the tick runs: afterwards the entry may be gone.
        next->second.Due = FNow + static_cast<std::uint64_t>(next->second.Interval);
        // The tick may stop or start timers, its own included: it runs from its own reference.
        std::shared_ptr<std::function<void()>> tick = next->second.Tick;
        {
            // The scope closes before DeleteDeferred, so what the tick left for deletion goes only
            // after it has returned.
            HandlerScope scope;
            (*tick)();
        }
        DeleteDeferred();
    }
    FNow = end;
    ProcessMessages();
}

void THeadlessHost::Run()
{
    if (!FOnMainThread)
        throw Exception("A headless host on a thread of its own has no event loop: the calls that threads post for "
                        "the main thread are served by the main thread's host");
    // Only a Terminate made while the loop runs ends it.
    FTerminated = false;
    while (!FTerminated) {
        // The loop does not move the clock, so timers stay still unless a served call uses
        // Advance.
        CheckSynchronize(20);
        DeleteDeferred();
    }
}

bool THeadlessHost::ProcessMessages()
{
    bool served = false;
    // On any other thread the result is false and only the deferred deletions are done.
    if (FOnMainThread) {
        HandlerScope scope;
        served = CheckSynchronize(0);
    }
    DeleteDeferred();
    return served;
}

// Clipboard

void THeadlessHost::SetClipboard(std::span<const TClipboardItem> items, const TBitmap* image)
{
    FClipboard.assign(items.begin(), items.end());
    // A null image also drops the one from the previous copy.
    FClipboardImage = image ? std::make_unique<TBitmap>(*image) : nullptr;
}

bool THeadlessHost::ClipboardHasFormat(std::string_view mimeType)
{
    return std::ranges::any_of(FClipboard, [&](const TClipboardItem& i) { return i.MimeType == mimeType; });
}

std::optional<std::string> THeadlessHost::ClipboardData(std::string_view mimeType)
{
    // The type must match exactly; of several items with the same type the first wins.
    auto it = std::ranges::find_if(FClipboard, [&](const TClipboardItem& i) { return i.MimeType == mimeType; });
    if (it == FClipboard.end())
        return std::nullopt;
    return it->Data;
}

std::unique_ptr<TBitmap> THeadlessHost::ClipboardImage()
{
    return FClipboardImage ? std::make_unique<TBitmap>(*FClipboardImage) : nullptr;
}

// Drag and drop

void THeadlessHost::BeginDrag(TForm& source, std::shared_ptr<const TDragObject> data, const TBitmap*)
{
    // The source of a drag still under way hears that it came to nothing before the new one takes
    // its place.
    if (FDrag)
        EndDrag(doNone);
    FDrag = std::move(data);
    FDragSource = &source;
}

void THeadlessHost::EndDrag(TDragOperation operation)
{
    // Drag and source are both cleared before the form is told, so its handler may begin a new
    // drag without losing it here. A source destroyed meanwhile is not called.
    FDrag.reset();
    if (TForm* source = FDragSource.Get()) {
        FDragSource = nullptr;
        source->HandleDragEnd(operation);
    }
}

// Menus, dialogs and the rest

TMenuItem* THeadlessHost::PopupMenu(TForm*, TPopupMenu& menu, TPointF screenPoint)
{
    if (!OnPopupMenu)
        return nullptr;
    return OnPopupMenu(menu, screenPoint);
}

void THeadlessHost::RunModal(TForm& form, const std::function<bool()>& done)
{
    // As on a desktop, the modal window takes the keyboard focus from the window that had it, and gives it
    // back when it is done.
    Weak<TForm> self(&form);
    // Any handler below may destroy either form, so both are held weakly and checked again before
    // each use.
    Weak<TForm> previous(ActiveForm());
    if (previous && previous.Get() != &form)
        previous->HandleDeactivate();
    if (self && !form.Active())
        form.HandleActivate();
    // Posted calls go first: if one of them finishes the modal form, done() is true and OnModal is
    // not called.
    ProcessMessages();
    if (self && !done() && OnModal)
        OnModal(form);
    if (self && form.Active())
        form.HandleDeactivate();
    if (previous && previous.Get() != &form)
        previous->HandleActivate();
}

TModalResult THeadlessHost::MessageDialog(
    UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    if (OnMessageDialog)
        return OnMessageDialog(message, kind, buttons, defaultButton);
    return ModalResultOf(defaultButton);
}

bool THeadlessHost::InputQuery(
    UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)
{
    if (OnInputQuery)
        return OnInputQuery(caption, prompts, values);
    return false;
}

std::optional<std::filesystem::path> THeadlessHost::FileDialog(TFileDialogRequest& request)
{
    if (OnFileDialog)
        return OnFileDialog(request);
    return std::nullopt;
}

std::vector<UnicodeString> THeadlessHost::FontFamilies()
{
    if (OnFontFamilies)
        return OnFontFamilies();
    std::vector<UnicodeString> result;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    for (int i = 0; i < count; ++i) {
        const char* name = pango_font_family_get_name(families[i]);
        glong length = 0;
        // Gives null for a name that is not valid UTF-8, which is then skipped; the length counts
        // UTF-16 units.
        gunichar2* utf16 = g_utf8_to_utf16(name, -1, nullptr, &length, nullptr);
        if (utf16)
            result.emplace_back(reinterpret_cast<const char16_t*>(utf16), static_cast<std::size_t>(length));
        g_free(utf16);
    }
    // Only the array is the caller's to free; the families and their names belong to Pango.
    g_free(static_cast<void*>(families));
    // Sorted first because std::unique removes only neighbouring duplicates.
    std::ranges::sort(result);
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace fw
