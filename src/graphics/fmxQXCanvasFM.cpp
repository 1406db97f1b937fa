#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXCanvasFM.MeasureKey.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwFontCoverage.h"
#include "graphics/fmxQXGrIn.Internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

namespace folian {

namespace {

/// The rectangles of the range, merged; how the wrapper reads every region of a layout.
std::vector<fw::TRectF> MergedRegion(const fw::TTextLayout& layout, int pos, int length)
{
    std::vector<fw::TRectF> rects = layout.RegionForRange(pos, length);
    AdjustRegion(rects);
    return rects;
}

bool IsSymbolCode(char16_t c)
{
    return c >= 0xF020 && c <= 0xF0FF;
}

/// The text as the glyphs of a symbol font show it, where the font's face cannot show its private-use
/// codes (the machine lacks the font): each such unit becomes the character of the font's glyph there.
/// Only a character of one UTF-16 unit takes a unit's place, so that offsets into the text still hold.
fw::UnicodeView ShownSymbolText(fw::UnicodeView s, const fw::TFont& font, fw::UnicodeString& buffer)
{
    if (std::none_of(s.begin(), s.end(), IsSymbolCode))
        return s;
    TQXKnownSymbolFont symbolFont{};
    if (!QX_GetKnownSymbolFont(font.Family(), symbolFont))
        return s;
    buffer.assign(s);
    for (char16_t& c : buffer) {
        if (!IsSymbolCode(c) || fw::FaceHasGlyph(font, c))
            continue;
        const int code = c - 0xF000;
        const char32_t shown = QX_KnownSymbolFontToUnicode(code, symbolFont);
        const bool mapped = shown != U'?' || code == '?';
        if (mapped && shown < 0x10000 && !(shown >= 0xE000 && shown <= 0xF8FF))
            c = char16_t(shown);
    }
    return buffer;
}

} // namespace

void AdjustRegion(std::vector<fw::TRectF>& rects)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        std::size_t j = i + 1;
        while (j < rects.size()) {
            if (QXEqualCoords(rects[j].Right, rects[i].Left))
                rects[i].Left = rects[j].Left;
            else if (QXEqualCoords(rects[i].Right, rects[j].Left))
                rects[i].Right = rects[j].Right;
            else {
                ++j;
                continue;
            }
            rects.erase(rects.begin() + std::ptrdiff_t(j));
        }
    }
}

void ChooseTrueTypeFont(fw::TCanvas& canvas)
{
    // Asked for every line measured: the length rules out nearly every family before the comparison.
    constexpr fw::UnicodeView courier = u"Courier";
    const fw::UnicodeString& family = canvas.Font().Family();
    if (family.size() == courier.size() && fw::SameText(family, courier))
        canvas.Font().SetFamily(u"Courier New");
}

TQXFMXCanvas::TQXFMXCanvas(fw::TCanvas* canvas, fw::TAlphaColor fontColor) : FCanvas(canvas), FFontColor(fontColor) { }

TQXFMXCanvas::~TQXFMXCanvas() = default;

TQXCanvasMeasureKey TQXCanvasMeasureKey::Of(const TQXFMXCanvas* canvas)
{
    if (!canvas)
        return {};
    const fw::TCanvas* c = canvas->Canvas();
    return {canvas->ClassType(), c ? c->Scale() : 0, c && c->IsVector()};
}

TQXFillTextFlags TQXFMXCanvas::GetFillTextFlags() const
{
    TQXFillTextFlags flags;
    if (FTextAlignOptions.Has(qxtaoRTLReading))
        flags.Include(qxfftRightToLeft);
    return flags;
}

// Text layouts and metrics

std::unique_ptr<fw::TTextLayout> TQXFMXCanvas::DoCreateTextLayout()
{
    return std::make_unique<fw::TTextLayout>();
}

namespace {

/// Gives `layout` the text of `s` in the canvas's font, the colour and the direction that
/// `CreateTextLayout` gives a new one, at (left, top).
void SetUpTextLayout(fw::TTextLayout& layout, fw::TCanvas& canvas, bool rightToLeft, fw::TAlphaColor color,
    fw::UnicodeView s, float left, float top)
{
    layout.SetTopLeft({left, top});
    layout.SetMaxSize({65535, 65535});
    ChooseTrueTypeFont(canvas);
    fw::UnicodeString symbolText;
    layout.SetText(ShownSymbolText(s, canvas.Font(), symbolText));
    layout.SetFont(canvas.Font());
    layout.SetColor(color);
    layout.SetHorizontalAlign(rightToLeft ? fw::taTrailing : fw::taLeading);
    layout.SetRightToLeft(rightToLeft);
}

} // namespace

std::unique_ptr<fw::TTextLayout> TQXFMXCanvas::CreateTextLayout(
    fw::UnicodeView s, float left, float top, bool adjustCoord)
{
    auto layout = DoCreateTextLayout();
    SetUpTextLayout(*layout, *FCanvas, FTextAlignOptions.Has(qxtaoRTLReading), FFontColor, s, left, top);
    if (adjustCoord)
        layout->SetTopLeft({left + GetTextXShift(*layout), top});
    return layout;
}

std::optional<float> TQXFMXCanvas::GetTextPieceWidth(
    const fw::TTextLayout& whole, int start, fw::UnicodeView s, int length)
{
    ChooseTrueTypeFont(*FCanvas);
    if (FTextAlignOptions.Has(qxtaoRTLReading) != whole.RightToLeft() || !(FCanvas->Font() == whole.Font()))
        return std::nullopt;
    // A line that measures pieces holds no symbol codes, which would go to Pango: the piece shows as it
    // stands.
    const fw::UnicodeString& text = whole.Text();
    if (start < 0 || std::size_t(start) > text.size() || s.size() > text.size() - std::size_t(start)
        || std::memcmp(text.data() + start, s.data(), s.size() * sizeof(char16_t)) != 0)
        return std::nullopt;
    return whole.PieceWidth(start, int(s.size()), length);
}

namespace {

/// Layouts of texts drawn again lately, by font, direction and text, each with the shift that places its
/// glyphs. A text is kept from its second drawing on, so that text drawn once (a document scrolled through)
/// costs no more than without keeping: it is laid out in one scratch layout, used again for the next such
/// text. Kept layouts are in two generations: when the young one is full the old one is dropped, and a
/// layout found in the old one moves to the young one. A key is hashed once for all its look-ups. Each
/// thread keeps its own, as it has a text engine of its own.
class TDrawnLayouts {
public:
    struct TEntry {
        std::unique_ptr<fw::TTextLayout> Layout;
        float XShift = 0;
    };

    /// A key with its hash, for the look-ups that must not hash it again.
    struct TKey {
        std::u16string_view Text;
        std::size_t Hash = 0;
    };

    /// Made after the text engine (resolving `font` makes it), so that the layouts, which hold the engine's
    /// fonts, go before it when the process ends.
    static TDrawnLayouts& Get(const fw::TFont& font)
    {
        [[maybe_unused]] thread_local const bool engineMade = (font.Metrics(), true);
        thread_local TDrawnLayouts layouts;
        return layouts;
    }

    /// The key of a text in a font: the family's length and the family, size, style and direction, then the
    /// text, so that no two fonts and texts share one. Valid until the next call.
    static TKey Key(const fw::TFont& font, bool rightToLeft, fw::UnicodeView text)
    {
        thread_local std::u16string key;
        const fw::UnicodeString& family = font.Family();
        std::uint32_t size = 0;
        static_assert(sizeof(size) == sizeof(float));
        const float fontSize = font.Size();
        std::memcpy(&size, &fontSize, sizeof(size));
        key.clear();
        key += char16_t(std::min<std::size_t>(family.size(), 0xFFFF));
        key += std::u16string_view(family).substr(0, 0xFFFF);
        key += char16_t(size >> 16);
        key += char16_t(size & 0xFFFF);
        key += char16_t(font.Style().ToBits() | (rightToLeft ? 0x100 : 0));
        key += text;
        return {key, std::hash<std::u16string_view>{}(key)};
    }

    TEntry* Find(const TKey& key)
    {
        if (auto young = FYoung.find(key); young != FYoung.end())
            return &young->second;
        if (FOld.empty())
            return nullptr;
        auto old = FOld.find(key);
        if (old == FOld.end())
            return nullptr;
        TEntry entry = std::move(old->second);
        FOld.erase(old);
        return &Keep(key, std::move(entry));
    }

    /// Whether the key was drawn lately; notes it as drawn.
    bool Seen(const TKey& key)
    {
        std::size_t& seen = FSeen[key.Hash % FSeen.size()];
        return std::exchange(seen, key.Hash) == key.Hash;
    }

    TEntry& Keep(const TKey& key, TEntry entry)
    {
        if (FYoung.size() >= GenerationSize)
            FOld = std::exchange(FYoung, {});
        return FYoung.insert_or_assign(std::u16string(key.Text), std::move(entry)).first->second;
    }

    /// The entry for a text that is not kept, valid until the next call.
    TEntry& Scratch() { return FScratch; }

private:
    /// More than the pieces of text that one screen shows.
    static constexpr std::size_t GenerationSize = 512;

    struct THash {
        using is_transparent = void;
        std::size_t operator()(const TKey& key) const { return key.Hash; }
        std::size_t operator()(const std::u16string& text) const { return std::hash<std::u16string>{}(text); }
    };
    struct TEqual {
        using is_transparent = void;
        bool operator()(const TKey& a, const std::u16string& b) const { return a.Text == b; }
        bool operator()(const std::u16string& a, const TKey& b) const { return a == b.Text; }
        bool operator()(const std::u16string& a, const std::u16string& b) const { return a == b; }
    };
    using TMap = std::unordered_map<std::u16string, TEntry, THash, TEqual>;

    TMap FYoung;
    TMap FOld;
    std::array<std::size_t, 4096> FSeen{}; ///< Hashes of keys drawn lately, by their remainder.
    TEntry FScratch;
};

} // namespace

fw::TTextLayout& TQXFMXCanvas::DrawingTextLayout(fw::UnicodeView s, float left, float top)
{
    ChooseTrueTypeFont(*FCanvas);
    const bool rightToLeft = FTextAlignOptions.Has(qxtaoRTLReading);
    TDrawnLayouts& layouts = TDrawnLayouts::Get(FCanvas->Font());
    const TDrawnLayouts::TKey key = TDrawnLayouts::Key(FCanvas->Font(), rightToLeft, s);
    TDrawnLayouts::TEntry* entry = layouts.Find(key);
    if (!entry) {
        if (layouts.Seen(key)) {
            TDrawnLayouts::TEntry made;
            made.Layout = CreateTextLayout(s, 0, 0, false);
            made.XShift = GetTextXShift(*made.Layout);
            entry = &layouts.Keep(key, std::move(made));
        } else {
            entry = &layouts.Scratch();
            if (!entry->Layout)
                entry->Layout = DoCreateTextLayout();
            SetUpTextLayout(*entry->Layout, *FCanvas, rightToLeft, FFontColor, s, 0, 0);
            entry->XShift = GetTextXShift(*entry->Layout);
        }
    }
    fw::TTextLayout& layout = *entry->Layout;
    layout.SetTopLeft({left + entry->XShift, top});
    layout.SetColor(FFontColor);
    return layout;
}

float TQXFMXCanvas::GetTextXShift(const fw::TTextLayout& textLayout) const
{
    // A line assembled from words runs left to right from its left edge.
    if (textLayout.IsAssembled())
        return 0;
    const auto rects = MergedRegion(textLayout, 0, int(textLayout.Text().size()));
    if (rects.size() != 1)
        return 0;
    return textLayout.TextRect().Left - rects[0].Left;
}

fw::TSizeF TQXFMXCanvas::GetTextSize(fw::UnicodeView s, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    if (!textLayout) {
        temporary = CreateTextLayout(s, 0, 0, true);
        textLayout = temporary.get();
    }
    const fw::TRectF box = textLayout->TextRect();
    const auto rects = MergedRegion(*textLayout, 0, int(s.size()));
    return {rects.size() == 1 ? rects[0].Width() : box.Width(), box.Height()};
}

fw::TSizeF TQXFMXCanvas::GetTextStartSize(std::unique_ptr<fw::TTextLayout>& textLayout, int length)
{
    // A prefix of a line assembled from words is one box.
    if (textLayout->IsAssembled() && length > 0 && !textLayout->Text().empty())
        return {textLayout->RangeWidth(0, length), textLayout->TextRect().Height()};
    for (;;) {
        const fw::TRectF box = textLayout->TextRect();
        const auto rects = MergedRegion(*textLayout, 0, length);
        if (rects.size() == 1)
            return {rects[0].Width(), box.Height()};
        const int textLength = int(textLayout->Text().size());
        if (rects.size() > 1 && length < textLength) {
            // The prefix is split by reordering: measure it as a line of its own.
            const fw::UnicodeString prefix = textLayout->Text().substr(0, std::size_t(length));
            const fw::TPointF at = textLayout->TopLeft();
            textLayout = CreateTextLayout(prefix, at.X, at.Y, false);
            continue;
        }
        return {box.Width(), box.Height()};
    }
}

float TQXFMXCanvas::GetTextRangeWidth(const fw::TTextLayout& textLayout, int pos, int length) const
{
    if (length == 0)
        return 0;
    float width = 0;
    for (const fw::TRectF& r : textLayout.RegionForRange(pos, length))
        width += r.Width();
    return width;
}

namespace {

/// Heights of the line "Wg".
thread_local grin::TPerFontCache<float> GSampleLineHeights;

} // namespace

TQXFMXCanvas::TQXMetricsSource TQXFMXCanvas::MetricsSource(const fw::TTextLayout* given)
{
    if (given)
        return {given->Font(), given->RightToLeft(), given->TextRect().Height()};
    ChooseTrueTypeFont(*FCanvas); // as making the line would
    const fw::TFont& font = FCanvas->Font();
    const bool rightToLeft = FTextAlignOptions.Has(qxtaoRTLReading);
    const float* height = GSampleLineHeights.Find(font, rightToLeft);
    if (!height)
        height = &GSampleLineHeights.Store(font, rightToLeft, CreateTextLayout(u"Wg", 0, 0, true)->TextRect().Height());
    return {font, rightToLeft, *height};
}

void TQXFMXCanvas::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    const TQXMetricsSource source = MetricsSource(textLayout);
    textMetric = {};
    textMetric.tmHeight = source.LineHeight;
    textMetric.tmAscent = source.Font.Metrics().Ascent;
    textMetric.tmDescent = textMetric.tmHeight - textMetric.tmAscent;
}

void TQXFMXCanvas::FillOutlineFromTextMetrics(TQXFMXOutlineTextmetric& otm, float fontSize)
{
    const TQXFMXTextMetric& tm = otm.otmTextMetrics;
    otm.otmptSubscriptSize = {0, fontSize * 2 / 3};
    otm.otmptSubscriptOffset = {0, tm.tmDescent};
    otm.otmptSuperscriptSize = otm.otmptSubscriptSize;
    otm.otmptSuperscriptOffset = {0, tm.tmHeight * 3 / 4};
    otm.otmfsSelection = 0;
    otm.otmAscent = tm.tmAscent;
    otm.otmDescent = -tm.tmDescent;
    otm.otmLineGap = 0;
}

void TQXFMXCanvas::GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout)
{
    otm = {};
    GetTextMetrics(otm.otmTextMetrics, textLayout);
    const float size = MetricsSource(textLayout).Font.Size();
    FillOutlineFromTextMetrics(otm, size);
    const float w = QXGetDefaultUnderlineWidth(size);
    otm.otmsUnderscoreSize = w;
    otm.otmsUnderscorePosition = -w / 2;
    otm.otmsStrikeoutSize = w;
    otm.otmsStrikeoutPosition = (otm.otmTextMetrics.tmAscent + w) / 2;
}

// States

void TQXFMXCanvas::SaveState()
{
    FSaveStates.push_back(FCanvas->SaveState());
}

void TQXFMXCanvas::RestoreState()
{
    if (FSaveStates.empty())
        throw EFolianError(fw::UnicodeView(u"Unmatched restore canvas state"));
    FCanvas->RestoreState(FSaveStates.back());
    FSaveStates.pop_back();
}

// Capabilities

void TQXFMXCanvas::SetPenAntiAliasing(int /*value*/) { }

bool TQXFMXCanvas::DrawJustifiedText(fw::TTextLayout& /*textLayout*/, float /*extraSpaceWidth*/)
{
    return false;
}

int TQXFMXCanvas::GetPenAntiAliasing()
{
    return 0;
}

void TQXFMXCanvas::RestorePenAntiAliasing(int /*value*/) { }

bool TQXFMXCanvas::FastImageScaling()
{
    return false;
}

bool TQXFMXCanvas::NeedsLinePatternOffset()
{
    return true;
}

bool TQXFMXCanvas::SupportsJustifiedText()
{
    return false;
}

bool TQXFMXCanvas::CanBeAssignedToBitmap()
{
    return true;
}

// Gradients

void TQXFMXCanvas::AdjustGradientFor(const fw::TRectF& r)
{
    fw::TBrush& fill = FCanvas->Fill();
    if (fill.Kind != fw::bkGradient)
        return;
    fw::TGradient& g = fill.Gradient;
    if (!QXEqualCoords(FStartGradientPoint.X, FEndGradientPoint.X)) {
        if (QXIsZeroCoord(r.Width()))
            return;
        g.StartPosition.X = (FStartGradientPoint.X - r.Left) / r.Width();
        g.StopPosition.X = (FEndGradientPoint.X - r.Left) / r.Width();
    }
    if (!QXEqualCoords(FStartGradientPoint.Y, FEndGradientPoint.Y) && !QXIsZeroCoord(r.Height())) {
        g.StartPosition.Y = (FStartGradientPoint.Y - r.Top) / r.Height();
        g.StopPosition.Y = (FEndGradientPoint.Y - r.Top) / r.Height();
    }
}

void TQXFMXCanvas::AdjustGradientFor(const fw::TPolygon& p)
{
    if (FCanvas->Fill().Kind != fw::bkGradient || p.empty())
        return;
    fw::TRectF bounds{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (const fw::TPointF& pt : p) {
        bounds.Left = std::min(bounds.Left, pt.X);
        bounds.Top = std::min(bounds.Top, pt.Y);
        bounds.Right = std::max(bounds.Right, pt.X);
        bounds.Bottom = std::max(bounds.Bottom, pt.Y);
    }
    AdjustGradientFor(bounds);
}

} // namespace folian
