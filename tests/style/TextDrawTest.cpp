#include "style/fmxQXStyle.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/controls/fwControl.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace folian;

namespace {

/// The framework interface, noting what text output it was asked for.
class TRecordingGraphicInterface : public TQXFMXGraphicInterface {
    FW_CLASS(TRecordingGraphicInterface, TQXFMXGraphicInterface)

public:
    struct Output {
        bool WithDX = false;
        bool Underlined = false; ///< The canvas font drew an underline itself.
        float X = 0, Y = 0, Width = 0, ExtraSpace = 0;
        fw::TMatrix Transform;
    };
    static inline std::vector<Output> Outputs;
    static inline bool NoMetrics = false;

    void TextOut(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str, int length,
        bool forMetafile, fw::TTextLayout* textDrawInfo) override
    {
        Note(qxCanvas, false, x, y, width, 0);
        TQXFMXGraphicInterface::TextOut(qxCanvas, x, y, width, height, str, length, forMetafile, textDrawInfo);
    }
    void TextOutWithDX(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str,
        int length, int spaceCount, float extraSpaceWidth, bool forMetafile, const TCustomQXGlyphDXData* data) override
    {
        Note(qxCanvas, true, x, y, width, extraSpaceWidth);
        TQXFMXGraphicInterface::TextOutWithDX(
            qxCanvas, x, y, width, height, str, length, spaceCount, extraSpaceWidth, forMetafile, data);
    }
    std::uint32_t GetOutlineTextMetrics(TQXFMXCanvas* qxCanvas, std::uint32_t bufferSize, TQXFMXOutlineTextmetric* potm,
        const fw::TTextLayout* textDrawInfo) override
    {
        if (NoMetrics)
            return 0;
        return TQXFMXGraphicInterface::GetOutlineTextMetrics(qxCanvas, bufferSize, potm, textDrawInfo);
    }

private:
    void Note(TQXFMXCanvas* qxCanvas, bool withDX, float x, float y, float width, float extra)
    {
        fw::TMatrix m;
        GetWorldTransform(qxCanvas, m);
        Outputs.push_back({withDX, GetFont(qxCanvas)->Style().Has(fw::fsUnderline), x, y, width, extra, m});
    }
};

/// A control whose theme gives green text.
class TThemedControl : public fw::TControl, public IQXFMXTextColor {
    FW_CLASS(TThemedControl, fw::TControl)

public:
    using TControl::TControl;
    std::uint32_t GetTextColorFromFMXStyle() override { return 0xFF00C000; }
};

constexpr fw::TAlphaColor white = 0xFFFFFFFF;
constexpr fw::TAlphaColor black = 0xFF000000;
constexpr fw::TAlphaColor red = 0xFFFF0000;
constexpr fw::TAlphaColor blue = 0xFF0000FF;

/// A sheet that measures and draws through the recording interface, and an episode on a white bitmap.
class TextDrawTest : public ::testing::Test {
protected:
    TextDrawTest() : Bitmap(420, 60)
    {
        QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(fw::ClassOf<TRecordingGraphicInterface>());
        Sheet = fw::Make<TQXStyle>(nullptr);
        QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(nullptr);
        TRecordingGraphicInterface::Outputs.clear();
        TRecordingGraphicInterface::NoMetrics = false;
        Bitmap.Clear(white);
        QX = GI().InitDrawing(&Bitmap.Canvas(), false);
    }
    ~TextDrawTest() override { GI().DoneDrawing(std::move(QX), false); }

    TQXGraphicInterface& GI() { return Sheet->GetGraphicInterface(); }
    TFontInfo& Style(int i) { return *Sheet->TextStyles()->Items(i); }
    fw::TFont& Font() { return *GI().GetFont(QX.get()); }

    void Apply(int styleNo, float pixelsPerInch = 96, bool toFormatCanvas = false,
        const TQXScreenAndDevice* psad = nullptr, TQXBiDiMode defBiDiMode = qxbdUnspecified)
    {
        Sheet->ApplyStyle(
            *QX, styleNo, defBiDiMode, false, false, nullptr, false, toFormatCanvas, false, psad, pixelsPerInch);
    }
    /// Applies the style and its colours, then draws `s` in the box (left, top, width, 30) with nothing
    /// to justify.
    void DrawPiece(int styleNo, const std::u16string& s, float left, float top, float width, float spaceAtLeft = 0,
        TQXTextDrawStates drawState = {})
    {
        Apply(styleNo);
        Sheet->ApplyStyleColor(*QX, styleNo, drawState, false, qxcmColor, false, nullptr);
        float textWidth = GI().TextWidth(QX.get(), s, false, false);
        Sheet->DrawStyleText(s, *QX, 0, 0, styleNo, nullptr, spaceAtLeft, left, top, width, 30, 0, textWidth, 0,
            drawState, false, false, false, qxcmColor, false, qxbdUnspecified, QX.get(), -1, -1, nullptr, nullptr);
    }
    /// The colours of the pixels of row y from x1 to x2 (excluded).
    std::vector<fw::TAlphaColor> Row(int y, int x1, int x2) const
    {
        std::vector<fw::TAlphaColor> result;
        for (int x = x1; x < x2; ++x)
            result.push_back(Bitmap.Pixel(x, y));
        return result;
    }
    /// The rows between y1 and y2 in which some pixel from x1 to x2 is mostly of the one channel of the
    /// colour (red, green or blue); anti-aliased marks have no pixel of the exact colour.
    std::vector<int> RowsTinted(fw::TAlphaColor color, int x1, int x2, int y1, int y2) const
    {
        auto channel = [](fw::TAlphaColor c, int shift) { return int(c >> shift & 0xFF); };
        int shift = channel(color, 16) ? 16 : channel(color, 8) ? 8 : 0;
        std::vector<int> rows;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                fw::TAlphaColor p = Bitmap.Pixel(x, y);
                int strong = channel(p, shift), others = 0;
                for (int s : {0, 8, 16})
                    if (s != shift)
                        others = std::max(others, channel(p, s));
                if (strong > 150 && others < 120) {
                    rows.push_back(y);
                    break;
                }
            }
        return rows;
    }
    /// The rows between y1 and y2 in which some pixel from x1 to x2 has the colour.
    std::vector<int> RowsWith(fw::TAlphaColor color, int x1, int x2, int y1, int y2) const
    {
        std::vector<int> rows;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (Bitmap.Pixel(x, y) == color) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    fw::TBitmap Bitmap;
    fw::Owned<TQXStyle> Sheet;
    fw::Owned<TQXFMXCanvas> QX;
};

} // namespace

/// The lengths of the runs of the colour in row y.
static std::vector<int> Runs(const fw::TBitmap& bitmap, int y, fw::TAlphaColor color)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x <= bitmap.Width(); ++x) {
        if (x < bitmap.Width() && bitmap.Pixel(x, y) == color)
            ++run;
        else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

TEST_F(TextDrawTest, ApplySetsTheFontForTheOutput)
{
    TFontInfo& s = Style(0);
    struct Case {
        const char* What;
        float PixelsPerInch;
        bool ToFormatCanvas;
        std::optional<TQXScreenAndDevice> SaD;
        float Size;
    };
    const Case cases[] = {
        {"screen", 96, false, {}, 13.3333f},
        {"printer resolution", 192, false, {}, 26.6667f},
        {"screen and device", 96, false, TQXScreenAndDevice{96, 96, 300, 300, 96}, 41.6667f},
        // The formatting canvas has 100 units for each screen unit, the scale its measurements are drawn at.
        {"formatting canvas", 96, true, {}, 1333.33f},
    };
    for (const Case& c : cases) {
        Sheet->ApplyStyle(*QX, 0, qxbdUnspecified, false, false, nullptr, false, c.ToFormatCanvas, false,
            c.SaD ? &*c.SaD : nullptr, c.PixelsPerInch);
        EXPECT_NEAR(Font().Size(), c.Size, 0.01) << c.What;
        EXPECT_EQ(Font().Family(), u"Arial") << c.What;
    }

    // A damaged size is put right in the style itself.
    for (float bad : {0.0f, -3.0f, std::nanf("")}) {
        s.SizeDouble = bad;
        Apply(0);
        EXPECT_EQ(s.SizeDouble, 20);
        EXPECT_NEAR(Font().Size(), 13.3333, 0.01);
    }

    s.Style = {fw::fsBold, fw::fsItalic};
    Apply(0);
    EXPECT_EQ(Font().Style(), (fw::TFontStyles{fw::fsBold, fw::fsItalic}));

    // Vertical text takes the "@" form of a name once.
    for (auto [name, expected] : {std::pair<std::u16string, std::u16string>{u"Arial", u"@Arial"}, {u"@Foo", u"@Foo"}}) {
        s.FontName = name;
        s.Apply(*QX, qxbdUnspecified, false, false, nullptr, false, false, true, nullptr, *Sheet, 96);
        EXPECT_EQ(Font().Family(), expected);
    }
}

TEST_F(TextDrawTest, ApplyScriptsAndDirection)
{
    TFontInfo& s = Style(0);
    s.SubSuperScriptType = qxsssSuperScript;
    s.Apply(*QX, qxbdUnspecified, false, false, nullptr, true, false, false, nullptr, *Sheet, 96);
    EXPECT_NEAR(Font().Size(), 13.3333, 0.01);
    Apply(0);
    EXPECT_NEAR(Font().Size(), 8.8889, 0.01);
    TQXExtraFontInfo extra{5.5f};
    s.Apply(*QX, qxbdUnspecified, false, false, &extra, false, false, false, nullptr, *Sheet, 96);
    EXPECT_FLOAT_EQ(Font().Size(), 5.5);
    EXPECT_GT(s.GetScriptHeight(*QX, GI()), 0);
    s.SubSuperScriptType = qxsssNormal;
    EXPECT_EQ(s.GetScriptHeight(*QX, GI()), 0);

    struct Case {
        TQXBiDiMode Style, Paragraph;
        bool RightToLeft;
    };
    for (Case c : {Case{qxbdRightToLeft, qxbdUnspecified, true}, {qxbdUnspecified, qxbdRightToLeft, true},
             {qxbdLeftToRight, qxbdRightToLeft, false}, {qxbdUnspecified, qxbdUnspecified, false}}) {
        s.BiDiMode = c.Style;
        Apply(0, 96, false, nullptr, c.Paragraph);
        EXPECT_EQ(GI().GetTextAlign(QX.get()),
            c.RightToLeft ? TQXTextAlignOptions{qxtaoRTLReading} : TQXTextAlignOptions{qxtaoLeft});
    }
}

TEST_F(TextDrawTest, ColoursByStateAndMode)
{
    constexpr fw::TAlphaColor darkBlue = 0xFF000080, yellow = 0xFFFFFF00, darkRed = 0xFF800000;
    auto themed = fw::Make<TThemedControl>(nullptr);
    Sheet->SetHoverColor(0xFF00FFFF);
    Sheet->SetSelColor(0xFF0000AA);
    Sheet->SetSelTextColor(0xFFEEEEEE);
    Sheet->SetInactiveSelColor(0xFF777777);
    Sheet->SetInactiveSelTextColor(0xFF111111);
    struct Case {
        const char* What;
        fw::TAlphaColor Color, Back, HoverColor;
        TQXTextDrawStates State;
        bool Printing;
        TQXColorMode Mode;
        fw::TAlphaColor Text, Brush;
        bool Dark = false;
    };
    const Case cases[] = {
        {"normal", red, blue, 0, {}, false, qxcmColor, red, blue},
        {"selected, focused", red, blue, 0, {qxtsSelected, qxtsControlFocused}, false, qxcmColor, 0xFFEEEEEE,
            0xFF0000AA},
        {"selected, not focused", red, 0, 0, {qxtsSelected}, false, qxcmColor, 0xFF111111, 0xFF777777},
        {"hover, the sheet's colour", red, blue, 0, {qxtsHover}, false, qxcmColor, 0xFF00FFFF, 0},
        {"hover, the style's colour", red, blue, 0xFF00FF00, {qxtsHover}, false, qxcmColor, 0xFF00FF00, 0},
        {"printer colours", 0xFFA9A9A9, 0xFFD3D3D3, 0, {}, true, qxcmPrinterColor, 0xFF808080, 0xFFC0C0C0},
        {"grey", red, 0, 0, {}, true, qxcmGrayScale, QX_GetGray(red), 0},
        {"black and white, dark text", darkBlue, 0, 0, {}, true, qxcmBlackAndWhite, black, 0},
        {"black and white, white text", white, 0, 0, {}, true, qxcmBlackAndWhite, white, 0},
        {"black and white, yellow on dark red", yellow, darkRed, 0, {}, true, qxcmBlackAndWhite, white, black},
        {"black and white, dark on light", darkBlue, yellow, 0, {}, true, qxcmBlackAndWhite, black, white},
        {"black on white", red, blue, 0, {}, true, qxcmBlackOnWhite, black, 0},
        {"theme: black is the theme's, no background", black, blue, 0, {}, true, qxcmFMXThemeColor, 0xFF00C000, 0},
        {"dark mode", black, white, 0, {}, false, qxcmColor, QX_InvertLuminance(black), QX_InvertLuminance(white),
            true},
    };
    for (const Case& c : cases) {
        TFontInfo& s = Style(0);
        s.Color = c.Color;
        s.BackColor = c.Back;
        s.HoverColor = c.HoverColor;
        s.ApplyColor(*QX, *Sheet, c.State, c.Printing, c.Mode, c.Dark, themed.get());
        EXPECT_EQ(GI().GetFontColor(QX.get()), c.Text) << c.What;
        EXPECT_EQ(GI().GetBrushColor(QX.get()), c.Brush) << c.What;
    }

    // A selection without a text colour keeps the style's; a disabled control greys text, hovered too.
    Sheet->SetSelTextColor(0);
    Style(0).Color = red;
    Style(0).ApplyTextColor(*QX, *Sheet, {qxtsSelected, qxtsControlFocused}, false, qxcmColor, false, nullptr);
    EXPECT_EQ(GI().GetFontColor(QX.get()), red);
    Sheet->SetDisabledFontColor(0xFF999999);
    for (TQXTextDrawStates state : {TQXTextDrawStates{qxtstControlDisabled}, {qxtstControlDisabled, qxtsHover}}) {
        Style(0).ApplyTextColor(*QX, *Sheet, state, false, qxcmColor, false, nullptr);
        EXPECT_EQ(GI().GetFontColor(QX.get()), 0xFF999999u);
    }

    // Hover underlining is added to the font; the next Apply takes it away again.
    Style(4).HoverEffects = {qxheUnderline};
    Style(4).Style = {};
    Apply(4);
    Style(4).ApplyTextColor(*QX, *Sheet, {qxtsHover}, false, qxcmColor, false, nullptr);
    EXPECT_TRUE(Font().Style().Has(fw::fsUnderline));
    Apply(4);
    EXPECT_FALSE(Font().Style().Has(fw::fsUnderline));
}

TEST_F(TextDrawTest, EachUnderlineKindHasItsPattern)
{
    struct Case {
        TQXUnderlineType Kind;
        int Rows; ///< Inked rows.
        std::vector<int> Runs; ///< The first runs of the first inked row.
    };
    const Case cases[] = {
        {qxutNormal, 1, {180}},
        {qxutThick, 2, {180}},
        {qxutDouble, 2, {180}}, // two rows with a gap
        {qxutDotted, 1, {2, 2, 2}},
        {qxutThickDotted, 2, {2, 2, 2}},
        {qxutDashed, 1, {9, 9, 9}},
        {qxutThickDashed, 2, {9, 9, 9}},
        {qxutLongDashed, 1, {18, 18, 18}},
        {qxutThickLongDashed, 2, {18, 18, 18}},
        {qxutDashDotted, 1, {8, 2, 8, 2}},
        {qxutThickDashDotted, 2, {8, 2, 8, 2}},
        {qxutDashDotDotted, 1, {6, 2, 2, 6}},
        {qxutThickDashDotDotted, 2, {6, 2, 2, 6}},
    };
    for (const Case& c : cases) {
        Bitmap.Clear(white);
        QXDrawUnderline(*QX, c.Kind, blue, 10, 190, 20.3f, 1, GI());
        std::vector<int> rows = RowsWith(blue, 0, 420, 0, 60);
        ASSERT_EQ(int(rows.size()), c.Rows) << int(c.Kind);
        std::vector<int> runs = Runs(Bitmap, rows[0], blue);
        runs.resize(std::min(runs.size(), c.Runs.size()));
        EXPECT_EQ(runs, c.Runs) << int(c.Kind);
        EXPECT_EQ(Bitmap.Pixel(10, rows[0]), blue);
        EXPECT_EQ(Bitmap.Pixel(9, rows[0]), white);
    }

    // The two lines of a double underline never touch, wherever between pixels it falls; a base width of 0
    // counts as 1, and an empty span draws nothing.
    for (float y = 20; y < 21; y += 0.1f) {
        Bitmap.Clear(white);
        QXDrawUnderline(*QX, qxutDouble, blue, 10, 190, y, 0, GI());
        std::vector<int> rows = RowsWith(blue, 0, 420, 0, 60);
        ASSERT_EQ(rows.size(), 2u) << y;
        EXPECT_GE(rows[1] - rows[0], 2) << y;
    }
    Bitmap.Clear(white);
    QXDrawUnderline(*QX, qxutThick, blue, 50, 50, 20, 1, GI());
    EXPECT_TRUE(RowsWith(blue, 0, 420, 0, 60).empty());
    QXDrawUnderline(*QX, qxutThickDashed, blue, 10, 190, 20.3f, 1.5f, GI());
    EXPECT_EQ(RowsWith(blue, 0, 420, 0, 60).size(), 3u);

    TQXLineStyle lineStyle = qxlsHidden;
    float period = -1;
    ConvertUnderlineToQXLine(TQXUnderlineType(40), lineStyle, period);
    EXPECT_EQ(lineStyle, qxlsHidden);
    EXPECT_EQ(period, -1);
    ConvertUnderlineToQXLine(qxutThickLongDashed, lineStyle, period);
    EXPECT_EQ(lineStyle, qxlsDashed);
    EXPECT_EQ(period, 24);
}

TEST_F(TextDrawTest, UnderlinesAreDrawnByHandAcrossTheBox)
{
    TFontInfo& s = Style(0);
    s.Style = {fw::fsUnderline};
    s.UnderlineColor = red;
    DrawPiece(0, u"Text", 10, 10, 150, 40);
    // The font drew no underline of its own, and it is underlined again afterwards.
    ASSERT_FALSE(TRecordingGraphicInterface::Outputs.empty());
    EXPECT_FALSE(TRecordingGraphicInterface::Outputs.back().Underlined);
    EXPECT_TRUE(Font().Style().Has(fw::fsUnderline));
    std::vector<int> rows = RowsWith(red, 10, 160, 0, 60);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Bitmap.Pixel(12, rows[0]), red); // under the space at the left
    EXPECT_EQ(Bitmap.Pixel(158, rows[0]), red);
    EXPECT_EQ(Bitmap.Pixel(162, rows[0]), white);

    // Selected: in the text colour. Hovered: the hover underline colour.
    Sheet->SetSelColor(0);
    Sheet->SetSelTextColor(blue);
    Bitmap.Clear(white);
    DrawPiece(0, u"Text", 10, 10, 150, 0, {qxtsSelected, qxtsControlFocused});
    EXPECT_TRUE(RowsWith(red, 10, 160, 0, 60).empty());
    EXPECT_EQ(Bitmap.Pixel(150, rows[0]), blue);
    s.HoverUnderlineColor = 0xFF00FF00;
    Bitmap.Clear(white);
    DrawPiece(0, u"Text", 10, 10, 150, 0, {qxtsHover});
    EXPECT_EQ(Bitmap.Pixel(150, rows[0]), 0xFF00FF00u);
    s.HoverUnderlineColor = 0;
    Bitmap.Clear(white);
    DrawPiece(0, u"Text", 10, 10, 150, 0, {qxtsHover});
    EXPECT_EQ(Bitmap.Pixel(150, rows[0]), red);

    // Hidden text: the hidden mark in the text colour, never the underline kind or colour.
    s.Options = {qxteoHidden};
    s.UnderlineType = qxutThick;
    s.Color = blue;
    Bitmap.Clear(white);
    DrawPiece(0, u"Text", 10, 10, 150);
    EXPECT_TRUE(RowsWith(red, 10, 160, 0, 60).empty());
    std::vector<int> hidden = RowsTinted(blue, 120, 160, 0, 60);
    ASSERT_FALSE(hidden.empty());
    EXPECT_LE(hidden.size(), 2u);

    // Hidden text whose font is not underlined leaves the font so.
    s.Style = {};
    DrawPiece(0, u"Text", 10, 10, 150);
    EXPECT_FALSE(Font().Style().Has(fw::fsUnderline));
}

TEST_F(TextDrawTest, OverlineWithoutMetrics)
{
    TFontInfo& s = Style(0);
    s.StyleEx = {qxfsOverline};
    s.Color = blue;
    TRecordingGraphicInterface::NoMetrics = true;
    DrawPiece(0, u"Text", 10, 20, 150);
    // The default width for the font size, centred on the top of the box (moved down by the half
    // device pixel that every underline is).
    std::vector<int> rows = RowsWith(blue, 100, 160, 0, 60);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 20);
    EXPECT_EQ(Bitmap.Pixel(12, 20), blue);

    // Without metrics an underline sits at the bottom of the box.
    s.StyleEx = {};
    s.Style = {fw::fsUnderline};
    Bitmap.Clear(white);
    DrawPiece(0, u"Text", 10, 20, 150);
    rows = RowsWith(blue, 100, 160, 0, 60);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 50);
}

TEST_F(TextDrawTest, SpecialCharacterMarks)
{
    Sheet->SetSpecialCharactersColor(red);
    DrawPiece(0, u"a b\u00A0c", 10, 10, 150, 0, {qxtsSpecialCharacters});
    EXPECT_FALSE(RowsTinted(red, 10, 160, 0, 60).empty());
    EXPECT_EQ(GI().GetFontColor(QX.get()), black); // put back

    // Not without the draw state, nor when the sheet shows neither kind.
    Bitmap.Clear(white);
    DrawPiece(0, u"a b\u00A0c", 10, 10, 150);
    EXPECT_TRUE(RowsTinted(red, 10, 160, 0, 60).empty());
    TQXSpecialCharacters saved = QXVisibleSpecialCharacters;
    QXVisibleSpecialCharacters = {qxscTab};
    DrawPiece(0, u"a b\u00A0c", 10, 10, 150, 0, {qxtsSpecialCharacters});
    EXPECT_TRUE(RowsTinted(red, 10, 160, 0, 60).empty());
    QXVisibleSpecialCharacters = saved;

    // Selected text keeps the selection's text colour for the marks.
    Sheet->SetSelColor(0);
    Sheet->SetSelTextColor(blue);
    DrawPiece(0, u"a b\u00A0c", 10, 10, 150, 0, {qxtsSpecialCharacters, qxtsSelected, qxtsControlFocused});
    EXPECT_TRUE(RowsTinted(red, 10, 160, 0, 60).empty());
    EXPECT_FALSE(RowsTinted(blue, 10, 160, 0, 60).empty());
}

TEST_F(TextDrawTest, JustifiedTextAndTheFormattingCanvas)
{
    const std::u16string s = u"a b c";
    Apply(0);
    float textWidth = GI().TextWidth(QX.get(), s, false, false);
    auto draw = [&](TQXFMXCanvas* refCanvas) {
        TRecordingGraphicInterface::Outputs.clear();
        Style(0).Draw(s, *QX, 0, 0, 10, 10, textWidth + 20, 30, 0, textWidth, 2, *Sheet, {}, false, false, false,
            qxcmColor, false, qxbdUnspecified, refCanvas, GI(), -1, -1, nullptr, nullptr);
        EXPECT_FALSE(TRecordingGraphicInterface::Outputs.empty());
        return TRecordingGraphicInterface::Outputs.front(); // the words may follow
    };
    TRecordingGraphicInterface::Output plain = draw(QX.get());
    EXPECT_TRUE(plain.WithDX);
    EXPECT_FLOAT_EQ(plain.ExtraSpace, 20);
    EXPECT_FLOAT_EQ(plain.X, 10);

    // Measured on a separate formatting canvas: drawn at its scale, still justified.
    fw::TBitmap other(10, 10);
    auto ref = GI().InitDrawing(&other.Canvas(), false);
    Sheet->ApplyStyle(*QX, 0, qxbdUnspecified, false, false, nullptr, false, true, false, nullptr, 96);
    TRecordingGraphicInterface::Output scaled = draw(ref.get());
    EXPECT_TRUE(scaled.WithDX);
    EXPECT_FLOAT_EQ(scaled.X, 1000);
    EXPECT_FLOAT_EQ(scaled.ExtraSpace, 2000);
    EXPECT_FLOAT_EQ(scaled.Transform.m11, 0.01f);
    fw::TMatrix after;
    GI().GetWorldTransform(QX.get(), after);
    EXPECT_FLOAT_EQ(after.m11, 1);
    GI().DoneDrawing(std::move(ref), false);
}

TEST_F(TextDrawTest, ASelectionOverText)
{
    Style(0).Color = black;
    DrawPiece(0, u"Selected", 10, 10, 150);
    Sheet->SetSelColor(blue);
    const float textWidth = GI().TextWidth(QX.get(), u"Selected", false, false);
    auto select = [&] {
        Sheet->DrawSelectedStyleText(u"Selected", *QX, 0, 0, 0, nullptr, 0, 10, 10, 150, 30, 0, textWidth, 0,
            {qxtsControlFocused}, false, false, false, qxcmColor, false, qxbdUnspecified, QX.get(), 1, 3, -1, -1,
            nullptr, false);
    };
    // Translucent: the selection colour over the first three letters, the text showing through.
    Sheet->SetSelOpacity(50000);
    select();
    const fw::TAlphaColor over = Bitmap.Pixel(11, 12);
    EXPECT_NE(over, blue);
    EXPECT_NE(over, white);
    EXPECT_EQ(fw::TAlphaColor(over & 0xFF), 0xFFu); // blue over white
    EXPECT_EQ(Bitmap.Pixel(150, 12), white);
}
