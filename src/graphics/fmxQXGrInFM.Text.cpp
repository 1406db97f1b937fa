// Text measuring and output of the graphic interface on the framework canvas. Every answer comes from a
// single-line layout that the wrapper builds: the canvas font and text colour, right-to-left when the text
// alignment reads right to left. Positions come from the layout's table of cluster edges, so a run is
// shaped once however many of its characters, prefixes or carets are asked for.

#include "graphics/fmxQXGrInFM.h"

#include "foundation/fmxQXUniFM.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.Internal.h"

#include <algorithm>

namespace folian {

namespace {

fw::UnicodeView TextOf(const char16_t* str, int length)
{
    return length > 0 ? fw::UnicodeView(str, std::size_t(length)) : fw::UnicodeView();
}

/// Calls `word(first, count)` for every word of the run: a word ends before a space or before a unit whose
/// glyph does not touch the glyph of the unit before it (reordered or widened text splits there). Spaces
/// belong to no word.
template <class F>
void ForEachWord(const char16_t* str, int length, const std::vector<float>& pxl, const std::vector<float>& pxr, F word)
{
    int start = -1;
    for (int i = 0; i < length; ++i) {
        if (str[i] == u' ') {
            if (start >= 0)
                word(start, i - start);
            start = -1;
            continue;
        }
        if (start >= 0) {
            const std::size_t p = std::size_t(i - 1);
            const std::size_t q = std::size_t(i);
            const bool adjacent = QXEqualCoords(pxr[p], pxl[q]) || QXEqualCoords(pxl[p], pxr[q]);
            if (!adjacent) {
                word(start, i - start);
                start = i;
            }
        } else
            start = i;
    }
    if (start >= 0)
        word(start, length - start);
}

float SmallestLeft(const std::vector<float>& pxl, int first, int count)
{
    return *std::min_element(pxl.begin() + first, pxl.begin() + first + count);
}

/// Sets the text colour as the fill for as long as it lives, and puts the fill's colour and kind back.
class TTextFill {
public:
    TTextFill(TQXFMXGraphicInterface& gi, TQXFMXCanvas* qxCanvas)
        : FFill(qxCanvas->Canvas()->Fill()), FColor(FFill.Color), FKind(FFill.Kind)
    {
        gi.SetBrush(qxCanvas, qxCanvas->FontColor(), 255);
    }
    ~TTextFill()
    {
        FFill.Color = FColor;
        FFill.Kind = FKind;
    }
    TTextFill(const TTextFill&) = delete;
    TTextFill& operator=(const TTextFill&) = delete;

private:
    fw::TBrush& FFill;
    fw::TAlphaColor FColor;
    fw::TBrushKind FKind;
};

} // namespace

TQXTextDrawInfo TQXFMXGraphicInterface::TextInit(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool /*biDi*/,
    bool /*ignoreSpecialChars*/, float x, float y)
{
    if (length <= 0)
        return nullptr;
    return qxCanvas->CreateTextLayout(TextOf(str, length), x, y, true);
}

void TQXFMXGraphicInterface::TextDone(TQXFMXCanvas* /*qxCanvas*/, TQXTextDrawInfo& textDrawInfo)
{
    textDrawInfo.reset();
}

std::optional<float> TQXFMXGraphicInterface::TextPieceWidth(TQXFMXCanvas* qxCanvas, const TQXTextDrawInfo& whole,
    int start, int bound, const char16_t* str, int length, bool ignoreSpecialChars)
{
    if (!whole || length > bound)
        return std::nullopt;
    if (length <= 0)
        return 0.f;
    std::optional<float> width = qxCanvas->GetTextPieceWidth(*whole, start, TextOf(str, bound), length);
    if (width && !ignoreSpecialChars) {
        TQXStringAdjRecord rec;
        *width += GetTextWidthAdjustingDeltaEx(qxCanvas, str, length, rec);
    }
    return width;
}

fw::TSizeF TQXFMXGraphicInterface::TextSizeBasic(
    TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool /*biDi*/, TQXTextDrawInfo& textDrawInfo)
{
    if (length <= 0)
        return {0, 0};
    if (!textDrawInfo)
        return qxCanvas->GetTextSize(TextOf(str, length), nullptr);
    if (int(textDrawInfo->Text().size()) < length)
        textDrawInfo = qxCanvas->CreateTextLayout(TextOf(str, length), 0, 0, true);
    return qxCanvas->GetTextStartSize(textDrawInfo, length);
}

void TQXFMXGraphicInterface::TextOut(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height,
    const char16_t* str, int length, bool /*forMetafile*/, fw::TTextLayout* textDrawInfo)
{
    if (!QXIsZeroCoord(width) && !QXIsZeroCoord(height))
        FillRect(qxCanvas, fw::TRectF::FromSize({x, y}, {width, height}));
    TTextFill fill(*this, qxCanvas);
    fw::TTextLayout& layout = textDrawInfo ? *textDrawInfo : qxCanvas->DrawingTextLayout(TextOf(str, length), 0, 0);
    layout.SetTopLeft(layout.TopLeft() + fw::TPointF{x, y});
    layout.Draw(*qxCanvas->Canvas());
}

bool TQXFMXGraphicInterface::TextOutJustified(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height,
    const char16_t* str, int length, bool /*forMetafile*/, float extraSpaceWidth)
{
    if (!QXIsZeroCoord(width) && !QXIsZeroCoord(height))
        FillRect(qxCanvas, fw::TRectF::FromSize({x, y}, {width, height}));
    TTextFill fill(*this, qxCanvas);
    auto layout = qxCanvas->CreateTextLayout(TextOf(str, length), 0, 0, true);
    layout->SetTopLeft(layout->TopLeft() + fw::TPointF{x, y});
    return qxCanvas->DrawJustifiedText(*layout, extraSpaceWidth);
}

void TQXFMXGraphicInterface::DrawWord(TQXFMXCanvas* qxCanvas, float x, float y, const char16_t* str, int length)
{
    TextOut(qxCanvas, x, y, 0, 0, str, length, false, nullptr);
}

void TQXFMXGraphicInterface::TextOutWithDX(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height,
    const char16_t* str, int length, int spaceCount, float extraSpaceWidth, bool forMetafile,
    const TCustomQXGlyphDXData* data)
{
    // Without glyph data there are no positions to widen at: the text is drawn as it stands.
    if (QXIsZeroCoord(extraSpaceWidth) || spaceCount <= 0 || !data) {
        TextOut(qxCanvas, x, y, width, height, str, length, forMetafile, nullptr);
        return;
    }
    if (qxCanvas->SupportsJustifiedText()) {
        TextOutJustified(qxCanvas, x, y, width, height, str, length, forMetafile, extraSpaceWidth / float(spaceCount));
        return;
    }
    if (!QXIsZeroCoord(width) && !QXIsZeroCoord(height))
        FillRect(qxCanvas, fw::TRectF::FromSize({x, y}, {width, height}));
    if (int(data->PXL.size()) < length || int(data->PXR.size()) < length)
        return;
    ForEachWord(str, length, data->PXL, data->PXR, [&](int first, int count) {
        DrawWord(qxCanvas, x + SmallestLeft(data->PXL, first, count), y, str + first, count);
    });
}

namespace {

/// Fills the three arrays from the layout's box of each character; the later units of a character get
/// advance 0 and both edges at its right.
void MeasureCharacters(const fw::TTextLayout& layout, const char16_t* str, int length, TCustomQXGlyphDXData& data)
{
    const std::size_t n = std::size_t(length);
    data.PDX.assign(n, 0);
    data.PXL.assign(n, 0);
    data.PXR.assign(n, 0);
    const std::vector<bool> starts = grin::CharStarts(str, length);
    for (std::size_t i = 0; i < n;) {
        std::size_t next = i + 1;
        while (next < n && !starts[next])
            ++next;
        const fw::TRectF r = layout.CharBounds(int(i));
        data.PDX[i] = r.Width();
        data.PXL[i] = r.Left;
        data.PXR[i] = r.Right;
        for (std::size_t k = i + 1; k < next; ++k) {
            data.PXL[k] = r.Right;
            data.PXR[k] = r.Right;
        }
        i = next;
    }
}

} // namespace

std::unique_ptr<TCustomQXGlyphDXData> TQXFMXGraphicInterface::GetGlyphDX(TQXFMXCanvas* qxCanvas, const char16_t* str,
    int length, int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, bool needDX, bool needCoords,
    int /*leftNoExpIndex*/, int /*rightNoExpIndex*/)
{
    auto data = std::make_unique<TCustomQXGlyphDXData>();
    if (length <= 0)
        return data;
    MeasureCharacters(*qxCanvas->CreateTextLayout(TextOf(str, length), 0, 0, true), str, length, *data);
    if (spaceCount <= 0)
        return data;
    ExpandSpacesInCoords(str, length, data->PXL.data(), data->PXR.data(), nullptr, spaceCount, extraSpaceWidth);
    if (!qxCanvas->SupportsJustifiedText())
        MeasureWordsAlone(qxCanvas, str, length, biDi, ignoreSpecialChars, needDX, needCoords, *data);
    return data;
}

void TQXFMXGraphicInterface::MeasureWordsAlone(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi,
    bool ignoreSpecialChars, bool needDX, bool needCoords, TCustomQXGlyphDXData& data)
{
    // A word in the line has its kerning against the blanks around it; a word drawn alone has none.
    const std::vector<float> widenedLeft = data.PXL;
    const std::vector<float> widenedRight = data.PXR;
    ForEachWord(str, length, widenedLeft, widenedRight, [&](int first, int count) {
        const float shift = SmallestLeft(widenedLeft, first, count);
        auto word
            = GetGlyphDX(qxCanvas, str + first, count, 0, 0, biDi, ignoreSpecialChars, needDX, needCoords, -1, -1);
        for (int k = 0; k < count; ++k) {
            const std::size_t at = std::size_t(first) + std::size_t(k);
            data.PDX[at] = word->PDX[std::size_t(k)];
            data.PXL[at] = word->PXL[std::size_t(k)] + shift;
            data.PXR[at] = word->PXR[std::size_t(k)] + shift;
        }
    });
}

bool TQXFMXGraphicInterface::GetCaretPositions(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
    float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, float* pcp, int leftNoExpIndex, int rightNoExpIndex)
{
    if (length <= 0) {
        pcp[0] = 0;
        return true;
    }
    auto data = GetGlyphDX(qxCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, false, true,
        leftNoExpIndex, rightNoExpIndex);
    const std::vector<float>& xl = data->PXL;
    const std::vector<float>& xr = data->PXR;
    AdjustCoordArrayBiDi(str, length, data->PXL.data(), data->PXR.data());
    std::vector<std::uint16_t> classes(std::size_t(length), 0);
    GetStringCharBiDiClasses(TextOf(str, length), classes);
    const std::vector<bool> starts = grin::CharStarts(str, length);

    int previous = -1;
    for (int i = 0; i < length;) {
        int next = i + 1;
        while (next < length && !starts[std::size_t(next)])
            ++next;
        const std::size_t at = std::size_t(i);
        bool leftToRight = classes[at] == qxbdLeftToRight;
        if (classes[at] == qxbdUnspecified) {
            if (next < length)
                leftToRight = xl[std::size_t(next)] > xl[at];
            else if (previous < 0)
                leftToRight = !qxCanvas->TextAlignOptions().Has(qxtaoRTLReading);
            else
                leftToRight = xl[at] > xl[std::size_t(previous)];
        }
        if (leftToRight) {
            pcp[i + 1] = xr[at];
            if (i == 0)
                pcp[0] = xl[at];
        } else {
            pcp[i + 1] = xl[at];
            if (i == 0)
                pcp[0] = xr[at];
        }
        for (int k = i + 1; k < next; ++k)
            pcp[k + 1] = pcp[k];
        previous = i;
        i = next;
    }
    return true;
}

void TQXFMXGraphicInterface::GetTextExtentExPoint(TQXFMXCanvas* qxCanvas, const char16_t* str, int length,
    float maxExtent, bool /*biDi*/, bool /*ignoreSpecialChars*/, float* /*pCoords*/, int& fit, fw::TSizeF& size)
{
    if (length <= 0) {
        fit = 0;
        size = {0, 0};
        return;
    }
    const auto layout = qxCanvas->CreateTextLayout(TextOf(str, length), 0, 0, true);
    const fw::TRectF box = layout->TextRect();
    size = {box.Right, box.Bottom};
    if (layout->HasRightToLeft()) {
        // Reordered text has no single reading edge to count from: the hit test's caret serves.
        fit = std::max(layout->PositionAtPoint({maxExtent, (box.Top + box.Bottom) / 2}), 0);
        return;
    }
    // Whole characters only: the nearest caret would count one that the extent cuts in its right half.
    const std::vector<bool> starts = grin::CharStarts(str, length);
    fit = 0;
    for (int next = 1; next <= length; ++next) {
        if (next < length && !starts[std::size_t(next)])
            continue;
        if (!QXLessOrEqualCoords(layout->CaretX(next), maxExtent))
            break;
        fit = next;
    }
}

std::uint32_t TQXFMXGraphicInterface::GetOutlineTextMetrics(TQXFMXCanvas* qxCanvas, std::uint32_t /*bufferSize*/,
    TQXFMXOutlineTextmetric* potm, const fw::TTextLayout* textDrawInfo)
{
    if (potm)
        qxCanvas->GetOutlineTextMetrics(*potm, textDrawInfo);
    return std::uint32_t(sizeof(TQXFMXOutlineTextmetric));
}

bool TQXFMXGraphicInterface::GetTextMetrics(
    TQXFMXCanvas* qxCanvas, TQXFMXTextMetric& tm, const fw::TTextLayout* textDrawInfo)
{
    qxCanvas->GetTextMetrics(tm, textDrawInfo);
    return true;
}

void TQXFMXGraphicInterface::SetTextAlign(TQXFMXCanvas* qxCanvas, TQXTextAlignOptions options)
{
    qxCanvas->SetTextAlignOptions(options);
}

TQXTextAlignOptions TQXFMXGraphicInterface::GetTextAlign(TQXFMXCanvas* qxCanvas)
{
    return qxCanvas->TextAlignOptions();
}

float TQXFMXGraphicInterface::GetTextCharacterExtra(TQXFMXCanvas* /*qxCanvas*/)
{
    return 0;
}

void TQXFMXGraphicInterface::SetTextCharacterExtra(TQXFMXCanvas* /*qxCanvas*/, float /*value*/) { }

int TQXFMXGraphicInterface::GetExpandableCharCount(
    TQXFMXCanvas* /*qxCanvas*/, const char16_t* /*str*/, int /*length*/, bool /*biDi*/, bool /*ignoreSpecialChars*/)
{
    return 0;
}

void TQXFMXGraphicInterface::GetOutermostNonExpandableCharacters(TQXFMXCanvas* /*qxCanvas*/, const char16_t* /*str*/,
    int /*length*/, bool /*biDi*/, bool /*ignoreSpecialChars*/, bool /*lineStart*/, bool /*lineEnd*/, int& leftIndex,
    int& rightIndex)
{
    leftIndex = -1;
    rightIndex = -1;
}

bool TQXFMXGraphicInterface::DoesTextOutSupportSpacing(int /*spacing*/, bool /*value*/)
{
    return false;
}

bool TQXFMXGraphicInterface::PreferMaxFit(
    TQXFMXCanvas* /*qxCanvas*/, bool /*biDi*/, bool /*formattingCanvas*/, int /*length*/, int /*availableWidth*/)
{
    return false;
}

// Fonts

fw::TFont* TQXFMXGraphicInterface::GetFont(TQXFMXCanvas* qxCanvas)
{
    return &qxCanvas->Canvas()->Font();
}

void TQXFMXGraphicInterface::SetFontColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color)
{
    qxCanvas->SetFontColor(color);
}

fw::TAlphaColor TQXFMXGraphicInterface::GetFontColor(TQXFMXCanvas* qxCanvas)
{
    return qxCanvas->FontColor();
}

void TQXFMXGraphicInterface::SetFontPixelsPerInch(TQXFMXCanvas* /*qxCanvas*/, float /*value*/) { }

void TQXFMXGraphicInterface::SetFontPixelsPerInch2(fw::TCanvas* /*canvas*/, float /*value*/) { }

float TQXFMXGraphicInterface::GetFontPixelsPerInch(TQXFMXCanvas* /*qxCanvas*/)
{
    return 96;
}

std::uint64_t TQXFMXGraphicInterface::GetFontHandle(TQXFMXCanvas* /*qxCanvas*/)
{
    return 0;
}

std::uint64_t TQXFMXGraphicInterface::SetFontHandle(TQXFMXCanvas* /*qxCanvas*/, std::uint64_t /*handle*/)
{
    return 0;
}

} // namespace folian
