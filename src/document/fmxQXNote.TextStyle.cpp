// The text style of note numbers, and the layout records that a page-layout host attaches to notes.

#include "document/fmxQXNote.h"

#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

void TQXNoteFormattingData::SaveToStream(fw::TStream& stream)
{
    // A derived record calls this before writing its own fields, because the loader reads the
    // identifier first to choose the class.
    stream.WriteInt32(GetStreamingId());
}

fw::Owned<TQXNoteFormattingData> IQXPaginexInterface::CreateNoteFormattingData(std::int32_t /*streamingId*/)
{
    // A host that does not override this accepts no records: loading a note with a nonzero
    // identifier then throws EReadError.
    return nullptr;
}

int QXGetNoteTextStyleNo(TQXStyle& style, int textStyleNo, fw::UnicodeView styleTemplateName)
{
    // The changes go to a copy, since other text may use the same style.
    fw::Owned<TFontInfo> copy = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    copy->Assign(style.TextStyles()->Items(textStyleNo));
    TQXStyleTemplateCollection* templates = style.StyleTemplates();
    TQXStyleTemplate* named
        = styleTemplateName.empty() || !templates ? nullptr : templates->FindItemByName(styleTemplateName);
    if (named && named->Kind() != qxstkPara) {
        TQXStyleTemplate* paraTemplate = templates->FindItemById(copy->ParaStyleTemplateId);
        // Runs before the new template is applied, while the copy still holds the template
        // identifiers of the source style.
        UpdateModifiedTextStyleProperties(templates->FindItemById(copy->StyleTemplateId), *copy, paraTemplate);
        ApplyToTextStyle(named, *copy, paraTemplate);
    } else
        copy->SubSuperScriptType = qxsssSuperScript;
    // Replaces the whole set, so protections of the source style are not carried over. It must
    // precede the search, which looks for a style equal to the finished copy.
    copy->Protection = {qxprDoNotAutoSwitch};
    return style.FindTextStyle(*copy);
}

} // namespace folian
