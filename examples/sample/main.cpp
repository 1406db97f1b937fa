// folian-sample OUT.png: builds a rich-text document in code - styles, a bulleted and a numbered list, a
// table and a picture - formats it in a viewer 800 pixels wide without a display, and saves the whole
// document as PNG. Exit status: 0 when the picture is saved, 1 when it cannot be, 2 on wrong usage.

#include "../common/ProgramOptions.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

using namespace folian;

namespace {

// Both SetBounds calls in Draw use this width, so the second changes only the height and lines
// keep the breaks they had when the height was measured. Margins of 40 on either side leave 720
// for text.
constexpr float Width = 800;

/// The numbers of the sample's styles in the sheet.
struct SampleStyles {
    // Text, paragraph and list styles are counted separately, each from 0, so equal numbers in
    // different groups name different things and must not be swapped. A field left at 0 silently
    // selects the first style of its group.
    int Heading = 0, Subheading = 0, Bold = 0, Italic = 0, Accent = 0, Code = 0; // text styles
    int Title = 0, Body = 0, Cell = 0; // paragraph styles
    int Bullets = 0, Numbers = 0; // list styles
};

// The new style goes to the end of the sheet, so its number is the count less one. That number
// holds only while no earlier style is removed.
int AddText(TQXStyle& style, const char16_t* font, float size, fw::TFontStyles fontStyle, fw::TAlphaColor color)
{
    TFontInfo* text = style.TextStyles()->Add();
    text->FontName = font;
    text->SetSize(size);
    text->Style = fontStyle;
    text->Color = color;
    return style.TextStyles()->Count() - 1;
}

// Each list gets a single level, number 0, which is the one AddListEntries asks for.
int AddList(TQXStyle& style, TQXListType type, const char16_t* pattern)
{
    TQXListLevel* level = style.ListStyles()->Add()->Levels()->Add();
    level->ListType = type;
    // A bullet's pattern is the marker character itself, while a numbered list takes a format with
    // a place for the counter; the two are kept in different fields.
    if (type == qxlstUnicodeBullet)
        level->FormatStringW = pattern;
    else
        level->FormatString = pattern;
    level->LeftIndent = 28;
    level->FirstIndent = 0;
    level->MarkerIndent = 10;
    level->Font()->Name = u"Liberation Serif";
    level->Font()->Size = 12;
    return style.ListStyles()->Count() - 1;
}

SampleStyles PrepareStyles(TQXStyle& style)
{
    // Text style 0 is changed in place rather than added, because BuildDocument and Table pass 0
    // for ordinary text.
    TFontInfo* normal = style.TextStyles()->Items(0);
    normal->FontName = u"Liberation Serif";
    normal->SetSize(12);
    SampleStyles s;
    s.Heading = AddText(style, u"Liberation Sans", 22, {fw::fsBold}, 0xFF1F3F6F);
    s.Subheading = AddText(style, u"Liberation Sans", 14, {fw::fsBold}, 0xFF4F81BD);
    s.Bold = AddText(style, u"Liberation Serif", 12, {fw::fsBold}, 0xFF000000);
    s.Italic = AddText(style, u"Liberation Serif", 12, {fw::fsItalic}, 0xFF000000);
    s.Accent = AddText(style, u"Liberation Serif", 12, {fw::fsBold, fw::fsUnderline}, 0xFFC0504D);
    s.Code = AddText(style, u"Liberation Mono", 11, {}, 0xFF2F5F2F);

    TParaInfo* title = style.ParaStyles()->Add();
    title->Alignment = qxaCenter;
    title->SetSpaceAfter(10);
    // Read each number before the next Add, or it would name the later style.
    s.Title = style.ParaStyles()->Count() - 1;
    TParaInfo* body = style.ParaStyles()->Add();
    body->Alignment = qxaJustify;
    body->SetSpaceBefore(4);
    body->SetSpaceAfter(4);
    s.Body = style.ParaStyles()->Count() - 1;
    TParaInfo* cell = style.ParaStyles()->Add();
    cell->SetSpaceBefore(2);
    cell->SetSpaceAfter(2);
    s.Cell = style.ParaStyles()->Count() - 1;

    s.Bullets = AddList(style, qxlstUnicodeBullet, u"\u2022");
    s.Numbers = AddList(style, qxlstDecimal, u"%0:s.");
    return s;
}

/// A small bar chart, drawn with the canvas of the framework.
std::unique_ptr<fw::TBitmap> Chart()
{
    auto bitmap = std::make_unique<fw::TBitmap>(260, 120);
    fw::TCanvas& canvas = bitmap->Canvas();
    canvas.BeginScene();
    canvas.Clear(0xFFF7F9FC);
    const float values[] = {40, 65, 52, 90, 78};
    const fw::TAlphaColor colors[] = {0xFF4F81BD, 0xFFC0504D, 0xFF9BBB59, 0xFF8064A2, 0xFF4BACC6};
    canvas.Stroke() = {fw::bkSolid, 0xFF808080, 1};
    // The axis lies at y = 105, where the bars stand.
    canvas.DrawLine({20, 105}, {250, 105});
    for (int i = 0; i < 5; ++i) {
        canvas.Fill() = {fw::bkSolid, colors[i]};
        // Bars are 30 wide and start 44 apart, leaving gaps of 14. The last one (i = 4) spans 206
        // to 236, inside the axis that ends at 250.
        const float left = 30 + i * 44.0f;
        // y grows downwards, so a value is subtracted from the axis: 90 gives a top of 15. A value
        // above 105 would run off the top of the bitmap.
        canvas.FillRect({left, 105 - values[i], left + 30, 105}, 3, 3, fw::AllCorners);
    }
    canvas.EndScene();
    return bitmap;
}

void AddListEntries(TCustomFolian& viewer, int listNo, int paraNo, std::initializer_list<const char16_t*> entries)
{
    for (const char16_t* entry : entries) {
        // The marker comes first and opens the paragraph; the text then joins it with paragraph
        // number -1. With a real paragraph number there, the text would start a paragraph of its
        // own, apart from its marker.
        viewer.SetListMarkerInfo(-1, listNo, 0, 1, paraNo, false);
        viewer.AddNL(entry, 0, -1);
    }
}

fw::Owned<TQXTableItemInfo> Table(TCustomFolian& viewer, const SampleStyles& s)
{
    // Keep this equal to the number of rows listed. A larger number still compiles but leaves null
    // pointers, which would reach AddNL as texts.
    constexpr int rows = 7;
    const char16_t* cells[rows][3] = {
        {u"Format", u"Read", u"Written"},
        {u"QXF, the native format", u"yes", u"yes"},
        {u"RTF", u"yes", u"yes"},
        {u"DOCX", u"yes", u"yes"},
        {u"HTML and XHTML", u"yes", u"yes"},
        {u"Markdown", u"yes", u"yes"},
        {u"Plain text", u"yes", u"yes"},
    };
    auto table = QXCreateTableItem(viewer.QXData(), rows, 3);
    table->SetBestWidth(-100);
    table->SetCellPadding(4);
    table->SetBorderStyle(qxtbColor);
    table->SetCellBorderStyle(qxtbColor);
    table->SetBorderWidth(1);
    table->SetCellBorderWidth(1);
    // The spacing of -1 offsets the border width of 1, so neighbouring cells share one line
    // instead of showing two side by side.
    table->SetCellHSpacing(-1);
    table->SetCellVSpacing(-1);
    table->SetBorderHSpacing(0);
    table->SetBorderVSpacing(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) {
            TQXTableCellData* cell = table->GetCells(r, c);
            // Emptied first, so that the cell holds just the text added next.
            cell->Clear();
            cell->AddNL(cells[r][c], r == 0 ? s.Bold : 0, s.Cell);
            if (r == 0)
                cell->SetColor(0xFFDCE6F2);
        }
    return table;
}

// Content is appended in call order. A paragraph number of 0 or more starts a new paragraph in
// that style, and -1 continues the current one, which is how one sentence can mix several text
// styles.
void BuildDocument(TCustomFolian& viewer, const SampleStyles& s)
{
    viewer.Clear();
    viewer.AddNL(u"Folian", s.Heading, s.Title);
    viewer.AddNL(u"A document is a list of items: runs of ", 0, s.Body);
    viewer.AddNL(u"styled text", s.Bold, -1);
    viewer.AddNL(u" in ", 0, -1);
    viewer.AddNL(u"text styles", s.Italic, -1);
    viewer.AddNL(u", pictures, tables and list markers, each paragraph in a paragraph style. Lines break where "
                 u"the paragraph's width ends, and every word is shaped once and kept.",
        0, -1);

    viewer.AddNL(u"Lists", s.Subheading, s.Body);
    AddListEntries(viewer, s.Bullets, s.Body,
        {u"Bullets and counters are list styles of the style sheet.", u"A paragraph joins a list by its marker."});
    AddListEntries(viewer, s.Numbers, s.Body,
        {u"Open a file.", u"Edit it, with undo and redo.", u"Save it as QXF, RTF, DOCX, HTML, Markdown or text."});

    viewer.AddNL(u"A table", s.Subheading, s.Body);
    viewer.AddItem(u"", Table(viewer, s));

    viewer.AddNL(u"A picture", s.Subheading, s.Body);
    // The picture opens the paragraph, and the three texts after it pass -1 to stay on its line.
    viewer.AddPictureEx(u"chart", fw::Make<TQXRasterGraphicFM>(Chart()), s.Body, qxvaBaseline);
    viewer.AddNL(u"  Drawn in code, ", 0, -1);
    viewer.AddNL(u"kept as a picture item", s.Accent, -1);
    viewer.AddNL(u".", 0, -1);
    viewer.AddNL(u"viewer.AddPictureEx(u\"chart\", std::move(graphic), paraNo, qxvaBaseline);", s.Code, s.Body);
}

int Draw(const std::string& fileName)
{
    fw::THeadlessHost host;
    // Declared before the form, so it is destroyed after it: the viewer inside the form is given
    // only a plain pointer to the style.
    auto style = fw::Make<TQXStyle>(nullptr);
    const SampleStyles styles = PrepareStyles(*style);
    auto form = fw::Make<fw::TForm>();
    // The height of 100 is provisional, since the document's height is known only after
    // formatting.
    form->SetBounds(0, 0, Width, 100);
    auto* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetStyle(style.get());
    // Without this, a scroll bar could narrow the text while the window is still shorter than the
    // document.
    viewer->SetShowScrollBars(false);
    viewer->LeftMargin = viewer->RightMargin = 40;
    viewer->TopMargin = viewer->BottomMargin = 24;
    form->Show();
    BuildDocument(*viewer, styles);
    viewer->Format();
    // The window grows to the whole document, so that rendering the form takes in all of it; a
    // shorter document still gets a height of 100.
    form->SetBounds(0, 0, Width, std::max(100.0f, viewer->GetDocumentHeight()));
    // Formatted again for the new bounds, before the form is rendered.
    viewer->Format();
    host.Render(*form).SaveToFile(fileName, "png");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: folian-sample OUT.png\n";
    // Asked before the arguments are checked, so a request for help or version exits with 0 and
    // not as wrong usage.
    if (examples::AnswerHelpOrVersion(argc, argv, "folian-sample", usage))
        return 0;
    // An option is never taken for the name of the picture to write.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    // Draw returns nothing but 0; a failure gets here as an exception and becomes exit status 1.
    try {
        return Draw(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folian-sample: %s\n", e.what());
        return 1;
    }
}
