// Formatting through the editor's style conversions: the editor asks, for every text style and paragraph style
// in the selection, which style it becomes, and the window answers with a style of the sheet that differs only
// in what the command changes (added to the sheet when it has none). Lists, pictures and search.

#include "EditorWindow.h"

#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtk/gtk.h>

#include <filesystem>

using namespace folian;

namespace {

/// What a text style conversion changes.
enum TextConversion : int { tcFontStyle, tcFontName, tcFontSize };

} // namespace

// ---- Styles of the sheet ----

void EditorWindow::PrepareStyles()
{
    // Item 0 is changed in place rather than added, so the sheet must already hold one text style
    // and one paragraph style. It is also the style that CurrentTextStyle and CurrentParaStyle
    // fall back to.
    TFontInfo* normal = FStyle->TextStyles()->Items(0);
    normal->FontName = u"DejaVu Sans";
    normal->SetSize(11);
    TParaInfo* paragraph = FStyle->ParaStyles()->Items(0);
    paragraph->SetSpaceAfter(6);
    TQXListInfo* bullets = FStyle->ListStyles()->Add();
    bullets->StyleName = u"Bullets";
    TQXListLevel* bullet = bullets->Levels()->Add();
    bullet->ListType = qxlstUnicodeBullet;
    bullet->FormatStringW = u"\u2022";
    bullet->LeftIndent = 24;
    bullet->FirstIndent = 0;
    bullet->MarkerIndent = 8;
    bullet->Font()->Name = u"DejaVu Sans";
    bullet->Font()->Size = 11;
    // The list style just added is taken to be the last one, so its number is Count() - 1.
    // ToggleList applies it by this number, which holds as long as the list styles keep their
    // order.
    FBulletList = FStyle->ListStyles()->Count() - 1;
    TQXListInfo* numbers = FStyle->ListStyles()->Add();
    numbers->StyleName = u"Numbers";
    TQXListLevel* number = numbers->Levels()->Add();
    number->ListType = qxlstDecimal;
    number->FormatString = u"%0:s.";
    number->LeftIndent = 24;
    number->FirstIndent = 0;
    number->MarkerIndent = 4;
    number->Font()->Name = u"DejaVu Sans";
    number->Font()->Size = 11;
    FNumberList = FStyle->ListStyles()->Count() - 1;
}

// The editor's style number is checked against the sheet, and one outside it falls back to style
// 0. The reference points at the sheet's own style, not at a copy.
const TFontInfo& EditorWindow::CurrentTextStyle() const
{
    TFontInfos& styles = *FStyle->TextStyles();
    const int styleNo = FEditor->GetCurTextStyleNo();
    return *styles.Items(styleNo >= 0 && styleNo < styles.Count() ? styleNo : 0);
}

const TParaInfo& EditorWindow::CurrentParaStyle() const
{
    TParaInfos& styles = *FStyle->ParaStyles();
    const int styleNo = FEditor->GetCurParaStyleNo();
    return *styles.Items(styleNo >= 0 && styleNo < styles.Count() ? styleNo : 0);
}

// Runs inside ApplyStyleConversion, through OnStyleConversion, and takes the wanted value from
// fields that the command set beforehand. For a style number outside the sheet or an unknown
// conversion, newStyleNo stays as the editor passed it.
void EditorWindow::ConvertTextStyle(int styleNo, int conversion, int& newStyleNo)
{
    TFontInfos& styles = *FStyle->TextStyles();
    if (styleNo < 0 || styleNo >= styles.Count())
        return;
    // The change goes into a copy, because other text may use the same style and would change with
    // it.
    auto wanted = fw::Make<TFontInfo>(nullptr);
    wanted->Assign(styles.Items(styleNo));
    switch (conversion) {
    case tcFontStyle:
        if (FFontStyleOn)
            wanted->Style.Include(FFontStyle);
        else
            wanted->Style.Exclude(FFontStyle);
        break;
    case tcFontName:
        wanted->FontName = FFontName;
        break;
    case tcFontSize:
        wanted->SetSize(FFontSize);
        break;
    default:
        return;
    }
    newStyleNo = styles.FindSuchStyleEx(styleNo, *wanted, QXAllFontInfoProperties);
}

// Alignment is the one paragraph change here, so no conversion number is needed and the 0 from
// SetAlignment is ignored.
void EditorWindow::ConvertParaStyle(int styleNo, int& newStyleNo)
{
    TParaInfos& styles = *FStyle->ParaStyles();
    if (styleNo < 0 || styleNo >= styles.Count())
        return;
    auto wanted = fw::Make<TParaInfo>(nullptr);
    wanted->Assign(styles.Items(styleNo));
    wanted->Alignment = FAlignment;
    newStyleNo = styles.FindSuchStyleEx(styleNo, *wanted, QXAllParaInfoProperties);
}

// ---- Commands ----

void EditorWindow::ToggleFontStyle(fw::TFontStyle fontStyle)
{
    // Both fields must be set before ApplyStyleConversion, which calls back into ConvertTextStyle.
    // The direction is settled once, from the style at the caret: if that is bold, bold is taken
    // from the whole selection, even where it was mixed.
    FFontStyle = fontStyle;
    FFontStyleOn = !CurrentTextStyle().Style.Has(fontStyle);
    FEditor->ApplyStyleConversion(tcFontStyle, true);
    UpdateFormatControls();
}

void EditorWindow::SetFontName(const std::u16string& name)
{
    if (name.empty())
        return;
    FFontName = name;
    FEditor->ApplyStyleConversion(tcFontName, true);
    FocusDocument();
}

void EditorWindow::SetFontSize(float size)
{
    // Written as a negated range so that NaN is refused too. Text that ParseSize cannot read comes
    // as 0 and ends here.
    if (!(size >= 1 && size <= 1638))
        return;
    FFontSize = size;
    FEditor->ApplyStyleConversion(tcFontSize, true);
    FocusDocument();
}

void EditorWindow::SetAlignment(TQXAlignment alignment)
{
    FAlignment = alignment;
    FEditor->ApplyParaStyleConversion(0, false);
    UpdateFormatControls();
}

// A negative result from GetListMarkerInfo means that the caret's item has no list marker, which
// is reported as -1.
int EditorWindow::CurrentListNo()
{
    int listNo = -1;
    int level = 0;
    int startFrom = 1;
    bool useStartFrom = false;
    if (FEditor->GetListMarkerInfo(FEditor->GetCurItemNo(), listNo, level, startFrom, useStartFrom) < 0)
        return -1;
    return listNo;
}

// Compares the list at the caret with the wanted one: the same list is removed, while no list or
// the other kind gives way to it, so bullets turn into numbers in one step.
void EditorWindow::ToggleList(bool numbered)
{
    const int listNo = numbered ? FNumberList : FBulletList;
    if (CurrentListNo() == listNo)
        FEditor->RemoveLists(false);
    else
        FEditor->ApplyListStyle(listNo, 0, 1, false, false);
    UpdateFormatControls();
}

// ---- Pictures ----

void EditorWindow::InsertPicture()
{
    const std::string path = ChoosePicture();
    if (path.empty())
        return;
    fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().LoadFromFile(path);
    if (!picture) {
        ShowError(path + ": not a picture that can be read");
        return;
    }
    // Ownership of the picture moves to the editor, and its name is the file name without folders.
    FEditor->InsertPicture(
        fw::Utf8ToUnicode(std::filesystem::path(path).filename().string()), std::move(picture), qxvaBaseline, 0, 0);
    FocusDocument();
}

// ---- Search ----

void EditorWindow::ShowFindBar()
{
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(FFindBar), TRUE);
    gtk_widget_grab_focus(FFindEntry);
}

// A miss is followed by a second search with qxseoFromStart, so a match behind the caret is still
// found. The label says "Not found" when both fail.
void EditorWindow::FindNext(bool down)
{
    const fw::UnicodeString text = fw::Utf8ToUnicode(gtk_entry_get_text(GTK_ENTRY(FFindEntry)));
    if (text.empty())
        return;
    TQXESearchOptions options{qxseoMultiItem, qxseoSmartStart};
    if (down)
        options.Include(qxseoDown);
    bool found = FEditor->SearchTextW(text, options);
    if (!found) {
        // Once more from the other end of the document.
        options.Include(qxseoFromStart);
        found = FEditor->SearchTextW(text, options);
    }
    gtk_label_set_text(GTK_LABEL(FFindStatus), found ? "" : "Not found");
    UpdateCommands();
}
