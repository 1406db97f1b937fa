// Start-up of the editors' unit and what it registers: component editors, property editors and
// property categories, in that order.

#include "design/folian/fmxQXDsgnPropEditors.h"

#include "document/fmxQXDocParams.h"
#include "editor/fmxFolianEdit.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <initializer_list>

namespace folian {

// Keeps the imported category names and the two unit hooks, and fills the designer's registry from
// tables. Start-up copies the designer's names into these strings, and `RegisterCategories` reads
// them through pointers, so start-up has to run before registration. Shutdown empties them again
// once every counted start-up is balanced. Adding an editor or a category entry mostly means
// adding a table row.
std::string sLocalizableCategoryName;
std::string sInputCategoryName;
std::string sVisualCategoryName;
std::string sLegacyCategoryName;
std::string sHelpCategoryName;
std::string sDragNDropCategoryName;

// Both begin empty, and neither start-up nor shutdown touches them, so a hook stays set until its
// setter resets it. The length editors test them before each call.
TQXGetUnitNameFunc QXGetUnitNameFunc;
TQXGetUnitNameFunc QXGetQXUnitNameFunc;

namespace {

// Start-ups not yet balanced by a shutdown; it never drops below 0.
int StartCount = 0;

// Pairs a string of this namespace with the designer's text for it. Holding a pointer lets
// start-up fill and shutdown clear the strings with the same table.
struct TCategoryName {
    std::string* Variable;
    std::string_view Designer;
};

// The unqualified names on the left are the strings above, the `fw::` ones their sources. An
// imported name without a row here would stay empty after start-up, and its category would be
// registered under an empty name.
const TCategoryName CategoryNames[] = {
    {&sLocalizableCategoryName, fw::sLocalizableCategoryName},
    {&sInputCategoryName, fw::sInputCategoryName},
    {&sVisualCategoryName, fw::sVisualCategoryName},
    {&sLegacyCategoryName, fw::sLegacyCategoryName},
    {&sHelpCategoryName, fw::sHelpCategoryName},
    {&sDragNDropCategoryName, fw::sDragNDropCategoryName},
};

// Converts each class reference to the common `fw::TPersistent` type, so that rows for unrelated
// classes fit one column.
template <class C> fw::ClassRef<fw::TPersistent> Of()
{
    return fw::ClassOf<C>();
}

void RegisterComponentEditors(fw::TDesignRegistry& registry)
{
    registry.RegisterComponentEditor(fw::ClassOf<TQXStyle>(), fw::ClassOf<TQXStyleComponentEditor>());
    registry.RegisterComponentEditor(fw::ClassOf<TCustomFolian>(), fw::ClassOf<TFolianComponentEditor>());
}

// The arguments of one `RegisterPropertyEditor` call. Type and property names are plain text, so
// the compiler does not notice when a property or type is renamed and its row is not.
struct TPropertyEditorRow {
    std::string_view TypeName;
    fw::ClassRef<fw::TPersistent> ComponentClass; ///< Null for every class.
    std::string_view PropName; ///< Empty for every property of the type.
    fw::ClassRef<fw::TPropertyEditor> Editor;
};

void RegisterPropertyEditors(fw::TDesignRegistry& registry)
{
    // Rows are narrowed where the type alone says too little: the two "string" rows name both
    // class and property, so they do not claim other strings of a template. `TQXLineSpacingValue`
    // is tied to `TCustomQXParaInfo`, the class whose spacing type its editor reads. The classes
    // given for `TQXLength` are ones for which `TQXLengthProperty::GetUnitName` can find units,
    // directly or through an owner.
    const TPropertyEditorRow rows[] = {
        {"TFontName", Of<TCustomQXFontInfo>(), "", fw::ClassOf<fw::TFontNameProperty>()},
        {"TFontName", Of<TQXMarkerFont>(), "", fw::ClassOf<fw::TFontNameProperty>()},
        {"TQXCodePage", nullptr, "", fw::ClassOf<TQXCodePageProperty>()},
        {"TQXStyleLength", nullptr, "", fw::ClassOf<TQXStyleLengthProperty>()},
        {"TQXDualLength", nullptr, "", fw::ClassOf<TQXDualLengthProperty>()},
        {"TQXDualSignedLength", nullptr, "", fw::ClassOf<TQXDualSignedLengthProperty>()},
        {"TQXLineSpacingValue", Of<TCustomQXParaInfo>(), "", fw::ClassOf<TQXLineSpacingValueProperty>()},
        {"TQXLength", Of<TQXDocParameters>(), "", fw::ClassOf<TQXLengthProperty>()},
        {"TQXLength", Of<TQXUnitsRect>(), "", fw::ClassOf<TQXLengthProperty>()},
        {"TQXLength", Of<TQXPrint>(), "", fw::ClassOf<TQXLengthProperty>()},
        {"TQXStyleTemplateName", nullptr, "", fw::ClassOf<TQXStyleTemplateNameProperty>()},
        {"string", Of<TQXStyleTemplate>(), "ValidParaPropertiesEditor",
            fw::ClassOf<TQXValidParaPropertiesEditProperty>()},
        {"string", Of<TQXStyleTemplate>(), "ValidTextPropertiesEditor",
            fw::ClassOf<TQXValidTextPropertiesEditProperty>()},
        {"TQXStyleTemplateCollection", nullptr, "", fw::ClassOf<TQXStyleTemplateCollectionProperty>()},
        {"TQXStyleTemplateId", Of<TQXStyleTemplate>(), "ParentId", fw::ClassOf<TQXStyleTemplateIdProperty>()},
        {"TQXStyleTemplateId", Of<TQXStyleTemplate>(), "NextId", fw::ClassOf<TQXStyleTemplateIdProperty>()},
        {"TQXStyleTemplateId", Of<TCustomQXInfo>(), "StyleTemplateId", fw::ClassOf<TQXStyleTemplateIdProperty>()},
    };
    for (const auto& row : rows)
        registry.RegisterPropertyEditor(row.TypeName, row.ComponentClass, row.PropName, row.Editor);
}

// One category, one class and the properties to list there. A row sets either `Imported` or
// `Literal`. `PropNames` does not own its strings' array, which lives as long as the `rows` array
// that it initialises; a copied row must not outlive that array.
struct TCategoryRow {
    const std::string* Imported; ///< One of the designer's names; null for `Literal`.
    std::string_view Literal;
    fw::ClassRef<fw::TPersistent> ComponentClass;
    std::initializer_list<std::string_view> PropNames;

    // The imported string is read at the call, not when the row is built. The result is a view
    // into that global, valid until the string is changed or cleared; before start-up it is empty.
    std::string_view Category() const { return Imported ? std::string_view(*Imported) : Literal; }
};

void RegisterCategories(fw::TDesignRegistry& registry)
{
    // A property may stand in several categories: "OnURLNeeded" of `TCustomFolian` is listed under
    // "Hypertext", the legacy category and "Import/Export". A category may also be spread over
    // several rows for one class, as the input category is for `TCustomFolian`. Property names are
    // unchecked text here too, so renaming a property means searching this table.
    const TCategoryRow rows[] = {
        {&sLocalizableCategoryName, {}, Of<TFontInfo>(), {"StyleName", "Charset", "FontName", "Size", "Unicode"}},
        {&sInputCategoryName, {}, Of<TFontInfo>(), {"NextStyleNo", "Protection"}},
        {&sVisualCategoryName, {}, Of<TFontInfo>(),
            {"Charset", "FontName", "Size", "SizeDouble", "Style", "StyleEx", "VShift", "CharScale", "CharSpacing",
                "UnderlineType", "SubSuperScriptType"}},
        {nullptr, "Style Name", Of<TFontInfo>(), {"StyleName"}},
        {nullptr, "Hypertext", Of<TFontInfo>(),
            {"Jump", "JumpCursor", "HoverColor", "HoverBackColor", "HoverEffects", "HoverUnderlineColor"}},
        {nullptr, "Style Name", Of<TFontInfo>(), {"StyleName"}},
        {&sLegacyCategoryName, {}, Of<TQXStyle>(), {"Unicode"}},
        {&sLocalizableCategoryName, {}, Of<TParaInfo>(),
            {"StyleName", "FirstIndent", "LeftIndent", "RightIndent", "Alignment", "SpaceAfter", "SpaceBefore",
                "Tabs"}},
        {&sVisualCategoryName, {}, Of<TParaInfo>(),
            {"FirstIndent", "LeftIndent", "RightIndent", "Alignment", "LastLineAlignment", "SpaceAfter", "SpaceBefore",
                "Border", "Background", "LineSpacing", "LineSpacingType", "Tabs"}},
        {nullptr, "Style Name", Of<TParaInfo>(), {"StyleName"}},
        {&sInputCategoryName, {}, Of<TParaInfo>(), {"NextParaNo"}},
        {nullptr, "Style Name", Of<TQXListInfo>(), {"StyleName"}},
        {&sVisualCategoryName, {}, Of<TQXListInfo>(), {"OneLevelPreview"}},
        {&sVisualCategoryName, {}, Of<TQXListLevel>(),
            {"ImageIndex", "ImageList", "Picture", "FirstIndent", "FormatString", "FormatStringW", "LeftIndent",
                "ListType", "MarkerAlignment", "MarkerIndent"}},
        {&sLocalizableCategoryName, {}, Of<TQXStyle>(), {"DefCodePage"}},
        {nullptr, "Hypertext", Of<TQXStyle>(), {"JumpCursor", "HoverColor"}},
        {nullptr, "Checkpoints", Of<TQXStyle>(), {"CheckpointColor", "CheckpointEvColor"}},
        {&sVisualCategoryName, {}, Of<TQXStyle>(),
            {"SelectionStyle", "SelectionMode", "FontQuality", "GridReadOnlyStyle", "GridStyle", "LineWrapMode",
                "SelOpacity", "TextBackgroundKind", "TextEngine"}},
        {&sLegacyCategoryName, {}, Of<TQXStyle>(), {"DefaultUnicodeStyles", "DefUnicodeStyle"}},
        {&sLocalizableCategoryName, {}, Of<TCustomFolian>(), {"Delimiters"}},
        {&sInputCategoryName, {}, Of<TCustomFolian>(),
            {"OnQXDblClick", "OnQXMouseDown", "OnQXMouseUp", "OnQXRightClick", "WheelStep"}},
        {nullptr, "QXF", Of<TCustomFolian>(),
            {"QXFOptions", "QXFTextStylesReadMode", "QXFParaStylesReadMode", "OnQXFControlNeeded",
                "OnQXFImageListNeeded", "OnQXFPictureNeeded"}},
        {&sVisualCategoryName, {}, Of<TCustomFolian>(),
            {"BackgroundStyle", "BackgroundProperties", "LeftMargin", "RightMargin", "TopMargin", "BottomMargin",
                "MinTextWidth", "MaxTextWidth", "Tracking", "VScrollVisible", "HScrollVisible", "DoInPaletteMode",
                "UseXPThemes", "AnimationMode", "MaxLength", "WordWrap", "VAlign", "OnGetItemCursor",
                "DocumentPixelsPerInch", "UseVCLThemes", "UseFMXThemes", "DarkMode"}},
        {nullptr, "Checkpoints", Of<TCustomFolian>(), {"CPEventKind", "OnCheckpointVisible"}},
        {nullptr, "Hypertext", Of<TCustomFolian>(),
            {"FirstJumpNo", "OnJump", "OnQXMouseMove", "OnURLNeeded", "OnReadHyperlink", "OnWriteHyperlink"}},
        {&sLegacyCategoryName, {}, Of<TCustomFolian>(), {"AllowSelection", "SingleClick", "OnURLNeeded"}},
        {nullptr, "Import/Export", Of<TCustomFolian>(),
            {"RTFOptions", "RTFReadProperties", "HTMLReadProperties", "HTMLSaveProperties", "MarkdownProperties",
                "OnSaveComponentToFile", "OnURLNeeded", "DocParameters", "OnReadHyperlink", "OnWriteHyperlink",
                "OnHTMLSaveImage", "OnSaveImage2", "OnImportPicture", "OnSaveRTFExtra", "OnSaveHTMLExtra", "OnProgress",
                "OnSaveItemToFile"}},
        {&sInputCategoryName, {}, Of<TCustomFolian>(), {"OnCopy", "OnSelect", "OnVScrolled", "OnHScrolled"}},
        {&sHelpCategoryName, {}, Of<TCustomFolian>(), {"OnItemHint"}},
        {&sInputCategoryName, {}, Of<TCustomFolianEdit>(),
            {"AcceptDragDropFormats", "AcceptPasteFormats", "DefaultPictureVAlign", "EditorOptions", "UndoLimit",
                "OnCaretGetOut", "OnCaretMove", "OnChange", "OnChanging", "OnStyleConversion", "OnParaStyleConversion",
                "OnCheckStickingItems", "OnCurTextStyleChanged", "OnCurParaStyleChanged", "OnDropFiles", "OnItemResize",
                "OnItemTextEdit", "OnOleDragEnter", "OnOleDragLeave", "OnOleDragOver", "OnOleDrop", "OnPaste"}},
        {&sVisualCategoryName, {}, Of<TCustomFolianEdit>(),
            {"CustomCaretInterval", "OnDrawCustomCaret", "OnMeasureCustomCaret", "DefaultPictureVAlign"}},
        {&sDragNDropCategoryName, {}, Of<TCustomFolianEdit>(),
            {"AcceptDragDropFormats", "OnDropFiles", "OnOleDragEnter", "OnOleDragLeave", "OnOleDragOver", "OnOleDrop"}},
    };
    // `std::span` is built from pointer and size, without copying the names; the array behind it
    // lasts until this function returns.
    for (const auto& row : rows)
        registry.RegisterPropertiesInCategory(
            row.Category(), row.ComponentClass, std::span(row.PropNames.begin(), row.PropNames.size()));
}

} // namespace

void QXDsgnPropEditorsStartup()
{
    // The old count is compared: the first call sees 0 and goes on to import, the second sees 1
    // and returns, leaving the count at 2.
    if (StartCount++ > 0)
        return;
    for (const auto& name : CategoryNames)
        *name.Variable = name.Designer;
}

void QXDsgnPropEditorsShutdown()
{
    // A shutdown without a start-up changes nothing. Letting the count reach -1 would make the
    // next start-up end at 0, and the shutdown belonging to it would then return here without
    // clearing the names.
    if (StartCount == 0)
        return;
    --StartCount;
    // After two start-ups, the first shutdown lowers the count to 1 and keeps the names for the
    // remaining user; the second reaches 0 and clears them.
    if (StartCount > 0)
        return;
    // The strings are emptied, not destroyed, so the pointers in the table stay valid and a later
    // start-up can fill them again.
    for (const auto& name : CategoryNames)
        name.Variable->clear();
}

// Neither checks `StartCount` nor remembers earlier calls: each call passes every table to the
// registry again.
void QXDsgnPropEditorsRegister(fw::TDesignRegistry& registry)
{
    RegisterComponentEditors(registry);
    RegisterPropertyEditors(registry);
    // The one step that depends on start-up. Without it, rows with an imported name would pass an
    // empty category, while literal ones such as "Hypertext" would be unaffected.
    RegisterCategories(registry);
}

} // namespace folian
