// The component editors of the style sheet and of the viewers.

#include "design/folian/fmxQXDsgnPropEditors.h"

#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

#include <array>

namespace folian {

namespace {

constexpr int VerbTextStyles = 0;
constexpr int VerbParaStyles = 1;
constexpr int VerbListStyles = 2;
constexpr int VerbConvertNext = 4;
constexpr int VerbConvertAfterNext = 5;
constexpr int VerbSave = 7;
constexpr int VerbLoad = 8;
constexpr int VerbStyleTemplates = 10;
constexpr int VerbSaveStyleTemplates = 11;
constexpr int VerbLoadStyleTemplates = 12;

constexpr int StyleVerbCount = 14;

constexpr std::array<std::u16string_view, StyleVerbCount> StyleVerbs
    = {u"Edit Text Styles", u"Edit Paragraph Styles", u"Edit List Styles", u"-", {}, {}, u"-", u"Save...", u"Load...",
        u"-", u"Edit Style Templates", u"Save StyleTemplates...", u"Load StyleTemplates...", u"-"};

/// The unit that verb 4 (step 1) or 5 (step 2) converts to.
TQXStyleUnits TargetUnits(TQXStyleUnits units, int step)
{
    return static_cast<TQXStyleUnits>((static_cast<int>(units) + step) % fw::EnumCount<TQXStyleUnits>());
}

fw::UnicodeString ConversionCaption(TQXStyleUnits units)
{
    switch (units) {
    case qxstuPixels:
        return u"Convert Lengths to Pixels";
    case qxstuTwips:
        return u"Convert Lengths to Twips";
    case qxstuEMU:
        return u"Convert Lengths to EMU";
    }
    return u"Internal error: unknown units";
}

/// The collection property that `Edit` opens after the verb; empty for none.
std::string_view CollectionOfVerb(int verb)
{
    switch (verb) {
    case VerbTextStyles:
        return "TextStyles";
    case VerbParaStyles:
        return "ParaStyles";
    case VerbListStyles:
        return "ListStyles";
    case VerbStyleTemplates:
        return "StyleTemplates";
    default:
        return {};
    }
}

} // namespace

// --- The style sheet

TQXStyle& TQXStyleComponentEditor::Sheet() const
{
    return fw::CheckedCast<TQXStyle>(Component());
}

fw::UnicodeString TQXStyleComponentEditor::GetVerb(int index) const
{
    if (index == VerbConvertNext || index == VerbConvertAfterNext)
        return ConversionCaption(TargetUnits(Sheet().Units(), index == VerbConvertNext ? 1 : 2));
    if (index < 0 || index >= StyleVerbCount)
        return {};
    return fw::UnicodeString(StyleVerbs[std::size_t(index)]);
}

void TQXStyleComponentEditor::ExecuteVerb(int index)
{
    if (index < 0 || index > StyleVerbCount || !Component())
        return;
    switch (index) {
    case VerbSave:
    case VerbLoad:
    case VerbSaveStyleTemplates:
    case VerbLoadStyleTemplates:
        return;
    case VerbConvertNext:
    case VerbConvertAfterNext:
        Sheet().ConvertToDifferentUnits(TargetUnits(Sheet().Units(), index == VerbConvertNext ? 1 : 2));
        Designer().Modified();
        break;
    default:
        break;
    }
    VerbIndex = index;
    Edit();
    // A verb that names no collection opens nothing; the next double-click opens the text styles again.
    VerbIndex = 0;
}

void TQXStyleComponentEditor::EditProperty(fw::TPropertyEditor& editor, bool& continueWalk)
{
    std::string_view wanted = CollectionOfVerb(VerbIndex);
    if (wanted.empty() || !fw::SameText(fw::UnicodeView(editor.GetName()), fw::Utf8ToUnicode(wanted)))
        return;
    editor.Edit();
    continueWalk = false;
    VerbIndex = 0;
}

// --- The viewers

fw::UnicodeString TFolianComponentEditor::GetVerb(int index) const
{
    return index == 0 ? u"Settings..." : fw::UnicodeString();
}

} // namespace folian
