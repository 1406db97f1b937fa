#pragma once

// Style sheets for the seeds of the targets that load sheets: a new one, and one with something of every
// kind (a changed setting, a text and a paragraph style, a tab, lists with a numbered, a picture and a
// Unicode level, and templates with a parent). ShowSheet takes a sheet that loaded the whole way out.

#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian::fuzz {

inline fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

inline fw::Owned<TQXStyle> RichSheet(bool withPicture)
{
    auto sheet = NewSheet();
    sheet->SetSelColor(0xFF336699);
    sheet->SetUseSound(false);
    sheet->SetDefTabWidth(60);

    TFontInfo& text = *sheet->TextStyles()->Items(0);
    text.SetSize(10.5);
    text.Color = 0x80FF0000;
    text.StyleName = u"Body \u00E4\u4E2D";
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    para.Tabs()->Add()->SetPosition(720);
    para.SetSpaceBefore(10);

    TQXListInfo& list = *sheet->ListStyles()->Add();
    list.StyleName = u"Bullets \u2022";
    TQXListLevel& numbered = *list.Levels()->Add();
    numbered.ListType = qxlstDecimal;
    numbered.FormatString = u"%0:s.";
    numbered.LeftIndent = 24;
    numbered.Font()->Name = u"Georgia";
    numbered.Font()->Style = {fw::fsBold};
    if (withPicture) {
        TQXListLevel& picture = *list.Levels()->Add();
        picture.ListType = qxlstPicture;
        fw::TBitmap bitmap(2, 2);
        bitmap.Clear(0xFF00AA00);
        picture.Picture()->Assign(bitmap);
    }
    TQXListLevel& unicode = *list.Levels()->Add();
    unicode.ListType = qxlstUnicodeBullet;
    unicode.FormatStringW = u"\u2713";
    unicode.Options = {qxloContinuous};
    list.GetListID();

    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& normal = *templates.Add();
    normal.SetName(u"Normal");
    normal.ValidParaProperties = {qxpiSpaceAfter};
    normal.ParaStyle()->SetSpaceAfter(8);
    TQXStyleTemplate& heading = *templates.Add();
    heading.SetName(u"heading 1");
    heading.SetParentId(normal.GetId());
    heading.SetNextId(normal.GetId());
    heading.ValidTextProperties = {qxfiSize, qxfiBold};
    heading.TextStyle()->SetSize(16);
    heading.TextStyle()->Style = {fw::fsBold};
    para.StyleTemplateId = normal.GetId();
    return sheet;
}

/// A text and a paragraph style added to `sheet` for each of its first templates, computed from the template.
inline void AddStylesOfTemplates(TQXStyle& sheet)
{
    TQXStyleTemplateCollection& templates = *sheet.StyleTemplates();
    for (int i = 0; i < std::min(templates.Count(), MaxShown); ++i) {
        TQXStyleTemplate* styleTemplate = templates.Items(i);
        TParaInfo& para = *sheet.ParaStyles()->Add();
        para.StyleTemplateId = styleTemplate->GetId();
        ApplyToParaStyle(styleTemplate, para);
        TFontInfo& text = *sheet.TextStyles()->Add();
        text.StyleTemplateId = styleTemplate->GetId();
        const bool ofParagraph = styleTemplate->Kind() != qxstkText;
        text.ParaStyleTemplateId = ofParagraph ? styleTemplate->GetId() : -1;
        ApplyToTextStyle(styleTemplate, text, ofParagraph ? styleTemplate : nullptr);
    }
}

/// A sheet that loaded, shown the whole way out: a document over it that uses each of its first text and
/// paragraph styles and each first level of its first lists is formatted, painted, printed and saved, and the
/// saved RTF must load again. A sheet left without a text or a paragraph style has nothing to show.
inline void ShowSheet(TQXStyle& sheet)
{
    const int texts = std::min(sheet.TextStyles()->Count(), MaxShown);
    const int paras = std::min(sheet.ParaStyles()->Count(), MaxShown);
    if (texts == 0 || paras == 0)
        return;
    fw::RawByteString rtf;
    {
        Window window;
        TFolian& viewer = *window.Viewer;
        viewer.SetStyle(&sheet);
        for (int i = 0; i < std::max(texts, paras); ++i)
            viewer.AddNL(u"Styled text\tafter a tab", i % texts, i % paras);
        for (int list = 0; list < std::min(sheet.ListStyles()->Count(), MaxShown); ++list)
            for (int level = 0; level < std::min(sheet.ListStyles()->Items(list)->Levels()->Count(), MaxShown);
                 ++level) {
                viewer.SetListMarkerInfo(-1, list, level, 1, level % paras, false);
                viewer.Add(u"item", level % texts);
            }
        window.FormatAndPaint();
        rtf = PrintAndSave(viewer);
    }
    ReadRTFBack(rtf);
}

} // namespace folian::fuzz
