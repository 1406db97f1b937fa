// folian-sample OUT.png: draws shapes, gradients, dashes, pictures and text in several scripts with
// the drawing layer and saves the result as PNG.

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <cmath>
#include <cstdio>
#include <exception>

using namespace fw;

namespace {

void Caption(TCanvas& canvas, float x, float y, UnicodeView text)
{
    TTextLayout layout(TFont(u"Liberation Sans", 13, {fsBold}), text);
    layout.SetTopLeft({x, y});
    layout.SetColor(0xFF404040);
    layout.Draw(canvas);
}

void Shapes(TCanvas& c, float top)
{
    Caption(c, 20, top, u"Shapes");
    c.Fill() = {bkSolid, 0xFF4F81BD};
    c.Stroke() = {bkSolid, 0xFF1F3F6F, 2};
    c.FillRect({20, top + 25, 110, 95});
    c.DrawRect({20, top + 25, 110, 95});
    c.Fill().Color = 0xFFC0504D;
    c.FillRect({130, top + 25, 220, 95}, 14, 14, AllCorners);
    c.DrawRect({130, top + 25, 220, 95}, 14, 14, AllCorners);
    c.Fill().Color = 0xFF9BBB59;
    c.FillEllipse({240, top + 25, 340, 95});
    c.DrawEllipse({240, top + 25, 340, 95});
    c.Fill().Color = 0xFF8064A2;
    c.FillArc({400, top + 60}, {35, 35}, -60, 300);
    c.DrawArc({400, top + 60}, {35, 35}, -60, 300);
    TPolygon star;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::acos(-1.0) / 2 + i * std::acos(-1.0) / 5;
        const float r = i % 2 ? 15.0f : 36.0f;
        star.push_back({float(490 + r * std::cos(a)), float(top + 62 + r * std::sin(a))});
    }
    c.Fill().Color = 0xFFF79646;
    c.FillPolygon(star);
    c.DrawPolygon(star);
    TPathData wave;
    wave.MoveTo({550, top + 90});
    wave.CurveTo({580, top + 10}, {620, top + 110}, {650, top + 30});
    wave.LineTo({650, top + 90});
    wave.ClosePath();
    c.Fill().Color = 0x804BACC6;
    c.FillPath(wave);
    c.DrawPath(wave);
}

void Gradients(TCanvas& c, float top)
{
    Caption(c, 680, top, u"Gradients");
    c.Fill().Kind = bkGradient;
    c.Fill().Gradient = {};
    c.Fill().Gradient.Points = {{0xFF1F497D, 0}, {0xFF4BACC6, 0.5f}, {0xFFFFFFFF, 1}};
    c.Fill().Gradient.StopPosition = {1, 0};
    c.FillRect({680, top + 25, 840, 95}, 6, 6, AllCorners);
    c.Fill().Gradient.Style = gsRadial;
    c.Fill().Gradient.SetColors(0xFFFFF2A0, 0xFFC0504D);
    c.Fill().Gradient.StartPosition = {0.5f, 0.5f};
    c.Fill().Gradient.StopPosition = {1, 1};
    c.FillEllipse({860, top + 20, 980, 100});
    c.Fill().Kind = bkSolid;
}

void Dashes(TCanvas& c, float top)
{
    Caption(c, 20, top, u"Strokes and dashes");
    const TStrokeDash dashes[] = {sdSolid, sdDash, sdDot, sdDashDot, sdDashDotDot};
    const char16_t* names[] = {u"solid", u"dash", u"dot", u"dash-dot", u"dash-dot-dot"};
    for (int i = 0; i < 5; ++i) {
        const float y = top + 35 + i * 18.0f;
        c.Stroke() = {bkSolid, 0xFF202020, 2};
        c.Stroke().SetDash(dashes[i]);
        c.DrawLine({110, y}, {420, y});
        TTextLayout label(TFont(u"Liberation Sans", 11), names[i]);
        label.SetTopLeft({20, y - label.Baseline() + 4});
        label.Draw(c);
    }
    c.Stroke() = {bkSolid, 0xFFC0504D, 9};
    c.Stroke().Cap = scRound;
    c.Stroke().Join = sjRound;
    c.DrawPolyline({{450, top + 110}, {490, top + 40}, {530, top + 110}, {570, top + 40}});
    c.Stroke().Cap = scFlat;
    c.Stroke().Join = sjMiter;
    c.Stroke().Thickness = 3;
    c.Stroke().SetCustomDash({4, 1, 0.5f, 1});
    c.DrawRect({600, top + 35, 660, top + 110});
    c.Stroke().SetDash(sdSolid);
}

void Pictures(TCanvas& c, float top)
{
    Caption(c, 680, top, u"A bitmap at three opacities");
    TBitmap checker(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            checker.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFF1F497D : 0xFFF79646);
    }
    const float opacities[] = {1, 0.6f, 0.3f};
    for (int i = 0; i < 3; ++i)
        c.DrawBitmap(
            checker, {0, 0, 16, 16}, TRectF::FromSize({680 + i * 100.0f, top + 30}, {80, 80}), opacities[i], true);
}

void Texts(TCanvas& c, float top)
{
    Caption(c, 20, top, u"Text: measured boxes behind the first line");
    struct TLine {
        const char16_t* Text;
        const char16_t* Family;
        bool RightToLeft;
        TFontStyles Style;
    };
    const TLine lines[] = {
        {u"Kerning and ligatures: AVATAR Type, T A, office \u201Cffi\u201D fjord.", u"Liberation Serif", false, {}},
        {u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u2014 \u05E2\u05D1\u05E8\u05D9\u05EA "
         u"\u05DE\u05D9\u05DE\u05D9\u05DF \u05DC\u05E9\u05DE\u05D0\u05DC",
            u"Liberation Sans", true, {}},
        {u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
         u"\u0628\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
            u"DejaVu Sans", true, {}},
        {u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E \u2014 "
         u"\u0939\u093F\u0928\u094D\u0926\u0940 \u092E\u0947\u0902",
            u"Liberation Sans", false, {}},
        {u"Mixed: Hello \u05E9\u05DC\u05D5\u05DD 123 world, \u0645\u0631\u062D\u0628\u0627 2024!", u"Liberation Sans",
            false, {}},
        {u"Underlined, struck out and italic \u00E9\u0301 \u0391\u03B8\u03AE\u03BD\u03B1 "
         u"\u041C\u043E\u0441\u043A\u0432\u0430",
            u"Liberation Sans", false, {fsUnderline, fsStrikeOut, fsItalic}},
    };
    float y = top + 28;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        TTextLayout layout(TFont(lines[i].Family, 22, lines[i].Style), lines[i].Text);
        layout.SetRightToLeft(lines[i].RightToLeft);
        layout.SetTopLeft({20, y});
        layout.SetMaxSize({960, 40});
        if (i == 0) {
            c.Fill() = {bkSolid, 0x30FFC000};
            for (int k = 0; k < int(layout.Text().size()); ++k) {
                if (k % 2 == 0)
                    c.FillRect(layout.CharBounds(k));
            }
        }
        layout.SetColor(i % 2 ? 0xFF1F3F6F : 0xFF202020);
        layout.Draw(c);
        y += layout.Height() + 8;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: folian-sample OUT.png\n");
        return 2;
    }
    try {
        TBitmap bitmap(1000, 500);
        TCanvas& canvas = bitmap.Canvas();
        canvas.BeginScene();
        canvas.Clear(claWhite);
        Shapes(canvas, 15);
        Gradients(canvas, 15);
        Dashes(canvas, 130);
        Pictures(canvas, 130);
        Texts(canvas, 265);
        canvas.EndScene();
        bitmap.SaveToFile(argv[1], "png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folian-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
