// The component editors of the style sheet and of the viewers.

#include "design/folian/fmxQXDsgnPropEditors.h"

#include "design/folian/fmxQXDsgn.h"
#include "framework/controls/fwDialogs.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <filesystem>
#include <optional>

#include <array>

namespace folian {

namespace {

// These numbers are positions in `StyleVerbs`. Indices 3, 6, 9 and 13 are the "-" entries, so a
// verb inserted in the table shifts every constant after it.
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

// Entries 4 and 5 are empty because their captions depend on the sheet's current units; `GetVerb`
// builds them on each call.
constexpr std::array<std::u16string_view, StyleVerbCount> StyleVerbs
    = {u"Edit Text Styles", u"Edit Paragraph Styles", u"Edit List Styles", u"-", {}, {}, u"-", u"Save...", u"Load...",
        u"-", u"Edit Style Templates", u"Save StyleTemplates...", u"Load StyleTemplates...", u"-"};

/// The unit that verb 4 (step 1) or 5 (step 2) converts to.
TQXStyleUnits TargetUnits(TQXStyleUnits units, int step)
{
    // The step wraps round the list of units. With three units numbered 0 to 2, unit 2 gives 0 for
    // step 1 and 1 for step 2, so the two verbs offer just the units that the sheet is not in.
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
    // Reached only for a value that is none of the three units above.
    return u"Internal error: unknown units";
}

/// The collection property that `Edit` opens after the verb; empty for none.
std::string_view CollectionOfVerb(int verb)
{
    // The names are compared with those of the property editors in `EditProperty`, so they must be
    // spelled like the sheet's properties.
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
    // Looked up at each call rather than kept, so that code running after a dialog works on the
    // component as it is then.
    return fw::CheckedCast<TQXStyle>(Component());
}

fw::UnicodeString TQXStyleComponentEditor::GetVerb(int index) const
{
    // Tested first, since the table holds no text for these two. The steps are the ones
    // `ExecuteVerb` uses, which keeps the caption and the conversion in line.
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
    // The four file verbs do all their work in their own method and return, so they do not reach
    // the property walk below.
    switch (index) {
    case VerbSave:
        SaveStyles();
        return;
    case VerbLoad:
        LoadStyles();
        return;
    case VerbSaveStyleTemplates:
        SaveStyleTemplates();
        return;
    case VerbLoadStyleTemplates:
        LoadStyleTemplates();
        return;
    case VerbConvertNext:
    case VerbConvertAfterNext:
        // The target is computed from the units before the conversion, the same ones the caption
        // was made from.
        Sheet().ConvertToDifferentUnits(TargetUnits(Sheet().Units(), index == VerbConvertNext ? 1 : 2));
        Designer().Modified();
        break;
    default:
        break;
    }
    // `EditProperty` takes no verb, so the choice is passed to it through this member, which has
    // to be set before `Edit` starts.
    VerbIndex = index;
    Edit();
    // A verb that names no collection opens nothing; the next double-click opens the text styles again.
    VerbIndex = 0;
}

void TQXStyleComponentEditor::EditProperty(fw::TPropertyEditor& editor, bool& continueWalk)
{
    std::string_view wanted = CollectionOfVerb(VerbIndex);
    // Returning without touching `continueWalk` lets the walk go on to the next property.
    if (wanted.empty() || !fw::SameText(fw::UnicodeView(editor.GetName()), fw::Utf8ToUnicode(wanted)))
        return;
    editor.Edit();
    // Ends the walk once the wanted collection has been opened.
    continueWalk = false;
    VerbIndex = 0;
}

// --- The style sheet's files

namespace {

// Used for both loading and saving, so a file written by one verb is found again by the other.
constexpr std::u16string_view StyleSection = u"Style";
constexpr std::u16string_view TemplateFilter = u"Folian Styles (*.qxst)|*.qxst|All Files (*.*)|*.*";

/// A file dialog owned by the component, set up as the verb wants it; the file chosen, or nothing.
template <class Dialog>
std::optional<std::filesystem::path> ChooseFile(
    fw::TComponent& owner, std::u16string_view ext, std::u16string_view filter, fw::TOpenOptions options)
{
    auto dialog = fw::Make<Dialog>(&owner);
    dialog->DefaultExt = ext;
    dialog->Filter = filter;
    dialog->Options = options;
    // Cancelling is an ordinary outcome, reported as an empty result and not as an exception.
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->FileName;
}

[[noreturn]] void RaiseTemplateFileError(std::string_view action, const std::filesystem::path& file)
{
    throw fw::EFileError("Cannot " + std::string(action) + " the style templates of " + file.string());
}

} // namespace

void TQXStyleComponentEditor::LoadStyles()
{
    auto file = ChooseFile<fw::TOpenDialog>(
        Sheet(), u".ini", u"INI Files (*.ini)|*.ini|All Files (*.*)|*.*", {fw::ofFileMustExist});
    // The component is tested again because the dialog was open in between and the component may
    // have gone meanwhile.
    if (!file || !Component())
        return;
    Sheet().LoadINI(*file, StyleSection);
    // Comes after the load, so the designer is not told of a change when `LoadINI` throws.
    Designer().Modified();
}

void TQXStyleComponentEditor::SaveStyles()
{
    auto file = ChooseFile<fw::TSaveDialog>(
        Sheet(), u".ini", u"INI files (*.ini)|*.ini|All files (*.*)|*.*", {fw::ofOverwritePrompt, fw::ofPathMustExist});
    // Saving leaves the sheet as it is, so the designer is not notified.
    if (file && Component())
        Sheet().SaveINI(*file, StyleSection);
}

void TQXStyleComponentEditor::LoadStyleTemplates()
{
    auto file = ChooseFile<fw::TOpenDialog>(Sheet(), u".qxst", TemplateFilter, {fw::ofFileMustExist});
    if (!file || !Component())
        return;
    // The sheet is fetched after the test above; its units go along with the file, as they do in
    // `SaveStyleTemplates`.
    TQXStyle& sheet = Sheet();
    // The collection's own result is the only word on a failure; it is reported rather than dropped.
    if (!sheet.StyleTemplates()->LoadFromQXST(*file, sheet.Units(), nullptr))
        RaiseTemplateFileError("read", *file);
    // Reached only after a successful load, since the failure branch throws.
    Designer().Modified();
}

void TQXStyleComponentEditor::SaveStyleTemplates()
{
    auto file
        = ChooseFile<fw::TSaveDialog>(Sheet(), u".qxst", TemplateFilter, {fw::ofOverwritePrompt, fw::ofPathMustExist});
    if (!file || !Component())
        return;
    TQXStyle& sheet = Sheet();
    if (!sheet.StyleTemplates()->SaveToQXST(*file, sheet.Units()))
        RaiseTemplateFileError("write", *file);
}

// --- The viewers

fw::UnicodeString TFolianComponentEditor::GetVerb(int index) const
{
    // One verb; other indices give an empty text, and `ExecuteVerb` ignores them.
    return index == 0 ? u"Settings..." : fw::UnicodeString();
}

void TFolianComponentEditor::ExecuteVerb(int index)
{
    if (index != 0 || !Component())
        return;
    // Cancel makes the call return false, and the form is then not marked as changed.
    if (QXEditViewerSettings(fw::CheckedCast<TCustomFolian>(Component())))
        Designer().Modified();
}

} // namespace folian
