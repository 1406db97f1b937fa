#pragma once

// Style sheets for the seeds of the targets that load sheets: a new one, and one with something of every
// kind (a changed setting, a text and a paragraph style, a tab, lists with a numbered, a picture and a
// Unicode level, and templates with a parent).

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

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

} // namespace folian::fuzz
