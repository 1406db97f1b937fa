/*
 * Builds a style sheet component around two kinds of state: three style collections that belong to
 * the sheet itself, and a settings storage that may belong to another sheet. Init fills the
 * collections with starter styles, and documents then point at those styles by index. Each setting
 * accessor goes through GetPropertyStorage, which follows the main-sheet links to the last sheet
 * and makes its storage on first use. SetMainQXStyle refuses links that would close a loop, which
 * that walk relies on, and free notifications clear the link when the main sheet goes away.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwList.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

namespace folian {

// For a sheet, these are read once, when Init asks the virtual Get...StyleClass methods for its
// item classes. Changing them later leaves the collections of existing sheets as they are.
TQXFontInfoClass DefQXFontInfoClass = fw::ClassOf<TFontInfo>();
TQXParaInfoClass DefQXParaInfoClass = fw::ClassOf<TParaInfo>();
TQXListInfoClass DefQXListInfoClass = fw::ClassOf<TQXListInfo>();

namespace {

// The sheet class joins the streaming class group at start-up, so that component streams can make it.
const bool registered = [] {
    fw::RegisterClass<TQXStyle>();
    return true;
}();

} // namespace

// --- Published properties

template <TQXStyleColorProperty P> void TQXStyle::PublishColor(fw::Properties<TQXStyle>& table, std::string_view name)
{
    // Takes a Stored predicate instead of a literal Default, so the default colours live in one
    // place, the storage's own default table.
    table.Add(name, &TQXStyle::ColorOf<P>, &TQXStyle::SetColorOf<P>).Stored(&TQXStyle::StoreColorOf<P>);
}

// Settings with a fixed default state it here as a literal, while the indexed colours, numberings
// and booleans ask the storage's defaults through their Store... predicates. FullRedraw has
// accessors in the class but no entry here, so it is not a published property.
void TQXStyle::Publish(fw::Properties<TQXStyle>& table)
{
    table
        .Add("DefaultUnicodeStyles", &TQXStyle::BooleanOf<qxsbpDefaultUnicodeStyles>,
            &TQXStyle::SetBooleanOf<qxsbpDefaultUnicodeStyles>)
        .Stored(&TQXStyle::StoreBooleanOf<qxsbpDefaultUnicodeStyles>);
    table.Add("SpacesInTab", &TQXStyle::SpacesInTab, &TQXStyle::SetSpacesInTab).Default(0);
    table.Add("DefTabWidth", &TQXStyle::DefTabWidth, &TQXStyle::SetDefTabWidth).Type("TQXStyleLength").Default(48);
    table.Add("JumpCursor", &TQXStyle::JumpCursor, &TQXStyle::SetJumpCursor).Default(fw::crHandPoint);
    table.Add("LineSelectCursor", &TQXStyle::LineSelectCursor, &TQXStyle::SetLineSelectCursor).Default(fw::crArrow);
    table.Add("UseSound", &TQXStyle::BooleanOf<qxsbpUseSound>, &TQXStyle::SetBooleanOf<qxsbpUseSound>)
        .Stored(&TQXStyle::StoreBooleanOf<qxsbpUseSound>);
    PublishColor<qxscpBackgroundColor>(table, "Color");
    PublishColor<qxscpHoverColor>(table, "HoverColor");
    PublishColor<qxscpCurrentItemColor>(table, "CurrentItemColor");
    PublishColor<qxscpSelColor>(table, "SelColor");
    PublishColor<qxscpSelTextColor>(table, "SelTextColor");
    PublishColor<qxscpInactiveSelColor>(table, "InactiveSelColor");
    PublishColor<qxscpInactiveSelTextColor>(table, "InactiveSelTextColor");
    table.Add("SelOpacity", &TQXStyle::SelOpacity, &TQXStyle::SetSelOpacity).Default(100000);
    PublishColor<qxscpCheckpointColor>(table, "CheckpointColor");
    PublishColor<qxscpCheckpointEvColor>(table, "CheckpointEvColor");
    PublishColor<qxscpPageBreakColor>(table, "PageBreakColor");
    PublishColor<qxscpSoftPageBreakColor>(table, "SoftPageBreakColor");
    PublishColor<qxscpLiveSpellingColor>(table, "LiveSpellingColor");
    PublishColor<qxscpFloatingLineColor>(table, "FloatingLineColor");
    PublishColor<qxscpSpecialCharactersColor>(table, "SpecialCharactersColor");
    PublishColor<qxscpGridColor>(table, "GridColor");
    PublishColor<qxscpGridReadOnlyColor>(table, "GridReadOnlyColor");
    table.Add("GridStyle", &TQXStyle::GridStyle, &TQXStyle::SetGridStyle).Default(qxpsSolid);
    table.Add("GridReadOnlyStyle", &TQXStyle::GridReadOnlyStyle, &TQXStyle::SetGridReadOnlyStyle).Default(qxpsClear);
    table.Add("SelectionMode", &TQXStyle::SelectionMode, &TQXStyle::SetSelectionMode).Default(qxsmWord);
    table.Add("SelectionStyle", &TQXStyle::SelectionStyle, &TQXStyle::SetSelectionStyle).Default(qxssItems);
    table.Add("TextBackgroundKind", &TQXStyle::TextBackgroundKind, &TQXStyle::SetTextBackgroundKind)
        .Default(qxtbkItems);
    PublishColor<qxscpFieldHighlightColor>(table, "FieldHighlightColor");
    table.Add("FieldHighlightType", &TQXStyle::FieldHighlightType, &TQXStyle::SetFieldHighlightType)
        .Default(qxfhCurrent);
    PublishColor<qxscpDisabledFontColor>(table, "DisabledFontColor");
    table.Add("FootnoteNumbering", &TQXStyle::NumberingOf<qxsntpFootnote>, &TQXStyle::SetNumberingOf<qxsntpFootnote>)
        .Stored(&TQXStyle::StoreNumberingOf<qxsntpFootnote>);
    table.Add("EndnoteNumbering", &TQXStyle::NumberingOf<qxsntpEndnote>, &TQXStyle::SetNumberingOf<qxsntpEndnote>)
        .Stored(&TQXStyle::StoreNumberingOf<qxsntpEndnote>);
    table.Add("SidenoteNumbering", &TQXStyle::NumberingOf<qxsntpSidenote>, &TQXStyle::SetNumberingOf<qxsntpSidenote>)
        .Stored(&TQXStyle::StoreNumberingOf<qxsntpSidenote>);
    table
        .Add("FootnotePageReset", &TQXStyle::BooleanOf<qxsbpFootnotePageReset>,
            &TQXStyle::SetBooleanOf<qxsbpFootnotePageReset>)
        .Stored(&TQXStyle::StoreBooleanOf<qxsbpFootnotePageReset>);
    table.Add("LineWrapMode", &TQXStyle::LineWrapMode, &TQXStyle::SetLineWrapMode).Default(qxWrapNormal);
    table.Add("DefCodePage", &TQXStyle::DefCodePage, &TQXStyle::SetDefCodePage).Type("TQXCodePage").Default(0u);
    // InvalidPicture() is not const, so the table reads through PublishedInvalidPicture, a const
    // wrapper that casts the constness away.
    table.Add("InvalidPicture", &TQXStyle::PublishedInvalidPicture, &TQXStyle::SetInvalidPicture)
        .Stored(&TQXStyle::StoreInvalidPicture);
    table.Add("Units", &TQXStyle::Units, &TQXStyle::SetUnits).Default(qxstuPixels);
    table.Add("UnitsPixelsPerInch", &TQXStyle::UnitsPixelsPerInch, &TQXStyle::SetUnitsPixelsPerInch).Default(96);
    table.Add("SelectionHandleKind", &TQXStyle::SelectionHandleKind, &TQXStyle::SetSelectionHandleKind)
        .Default(qxshkWedge);
    table.Add("ParaBackAroundContent", &TQXStyle::ParaBackAroundContent, &TQXStyle::SetParaBackAroundContent)
        .Default(false);
    // Not stored while a main sheet is named, which matches SetStyleTemplates: it throws in that
    // state.
    table.Add("StyleTemplates", &TQXStyle::StyleTemplates, &TQXStyle::SetStyleTemplates)
        .Stored(&TQXStyle::StoreStyleTemplates);
    table.Add("MainQXStyle", &TQXStyle::MainQXStyle, &TQXStyle::SetMainQXStyle);
    table.Add("TextStyles", &TQXStyle::TextStyles, &TQXStyle::SetTextStyles);
    table.Add("ParaStyles", &TQXStyle::ParaStyles, &TQXStyle::SetParaStyles);
    table.Add("ListStyles", &TQXStyle::ListStyles, &TQXStyle::SetListStyles);
}

// --- Construction

void TQXStyle::Init()
{
    // Work that needs virtual calls, such as asking for the item classes, sits in Init because
    // calls made in this class's constructor would not reach a derived override.
    TComponent::Init();
    FTextStyles = fw::Make<TFontInfos>(GetTextStyleClass(), this);
    FParaStyles = fw::Make<TParaInfos>(GetParaStyleClass(), this);
    FListStyles = fw::Make<TQXListInfos>(GetListStyleClass(), this);
    // Both resets need their collections to exist already. The list collection gets no starter
    // styles.
    ResetParaStyles();
    // Also brings the settings storage to life: the jump styles read JumpCursor(), which calls
    // CreatePropertyStorage through GetPropertyStorage. An override of that method therefore runs
    // before a derived Init gets past its call to this one.
    ResetTextStyles();
}

void TQXStyle::Dispose()
{
    // Uses the bare link setter, not SetMainQXStyle(nullptr), which would copy the main sheet's
    // settings into a storage about to be freed. Withdrawing the free notification keeps the main
    // sheet from later notifying a sheet that no longer exists.
    SetMainQXStyleLink(nullptr);
    FTextStyles.reset();
    FParaStyles.reset();
    FListStyles.reset();
    // Comes after the collections, because any setting read during their teardown would make a
    // storage on demand, and this line then frees that one too.
    FPropertyStorage.reset();
    TComponent::Dispose();
}

fw::Owned<TQXStylePropertyStorage> TQXStyle::CreatePropertyStorage()
{
    return fw::Make<TQXStylePropertyStorage>(this);
}

// --- Style collections

void TQXStyle::SetTextStyles(TFontInfos* value)
{
    // A null value leaves the styles untouched. Since the contents are copied, the collection
    // object that TextStyles() hands out stays the same one.
    if (value && value != FTextStyles.get())
        FTextStyles->Assign(value);
}

void TQXStyle::SetParaStyles(TParaInfos* value)
{
    if (value && value != FParaStyles.get())
        FParaStyles->Assign(value);
}

void TQXStyle::SetListStyles(TQXListInfos* value)
{
    if (value && value != FListStyles.get())
        FListStyles->Assign(value);
}

void TQXStyle::ResetTextStyles()
{
    struct DefaultStyle {
        std::u16string_view Name;
        fw::TFontStyle Style;
        fw::TAlphaColor Color;
        bool Jump;
    };
    // The order fixes the indices that documents use: "Normal text" is added first as 0, so
    // "Heading" is 1, "Keywords" is 3 and "Jump 2" is 5. Inserting a row in the middle would shift
    // the meaning of every later index.
    static constexpr DefaultStyle defaults[] = {
        {u"Heading", fw::fsBold, 0xFF0000FF, false},
        {u"Subheading", fw::fsBold, 0xFF000080, false},
        {u"Keywords", fw::fsItalic, 0xFF800000, false},
        {u"Jump 1", fw::fsUnderline, 0xFF008000, true},
        {u"Jump 2", fw::fsUnderline, 0xFF008000, true},
    };
    // All existing styles go, custom ones included, so indices held by documents afterwards refer
    // to the starter set.
    FTextStyles->Clear();
    FTextStyles->Add()->StyleName = u"Normal text";
    for (const DefaultStyle& d : defaults) {
        TFontInfo* style = FTextStyles->Add();
        style->StyleName = d.Name;
        style->Style.Include(d.Style);
        style->Color = d.Color;
        if (d.Jump) {
            style->Jump = true;
            // Takes the cursor as it is at this moment. A later SetJumpCursor changes the storage
            // and leaves these two styles with the old one.
            style->JumpCursor = JumpCursor();
        }
    }
}

void TQXStyle::ResetParaStyles()
{
    FParaStyles->Clear();
    // Index 0 is a style with the class's own defaults, and "Centered" follows as index 1.
    FParaStyles->Add();
    TParaInfo* centered = FParaStyles->Add();
    centered->StyleName = u"Centered";
    centered->Alignment = qxaCenter;
}

int TQXStyle::AddTextStyle()
{
    FTextStyles->Add();
    // The new style is last, so on a freshly reset sheet with six styles the result is 6.
    return FTextStyles->Count() - 1;
}

void TQXStyle::DeleteTextStyle(int index)
{
    // With the starter styles, deleting index 2 moves "Keywords" from 3 to 2. Style numbers that a
    // caller has kept above the deleted index must be lowered to match.
    FTextStyles->Delete(index);
}

int TQXStyle::FindTextStyle(const TFontInfo& style)
{
    return FTextStyles->FindSuchStyleEx(0, style, QXAllFontInfoProperties);
}

int TQXStyle::FindParaStyle(const TParaInfo& style)
{
    return FParaStyles->FindSuchStyleEx(0, style, QXAllParaInfoProperties);
}

void TQXStyle::UpdateModifiedProperties()
{
    // These are the templates of the storage in use, so a sheet that names a main sheet is
    // measured against the main sheet's templates.
    TQXStyleTemplateCollection* templates = StyleTemplates();
    for (int i = 0; i < FParaStyles->Count(); ++i) {
        TParaInfo* para = FParaStyles->Items(i);
        UpdateModifiedParaStyleProperties(templates->FindItemById(para->StyleTemplateId), *para);
    }
    for (int i = 0; i < FTextStyles->Count(); ++i) {
        TFontInfo* text = FTextStyles->Items(i);
        // A text style is weighed against two templates: its own, passed first, and the paragraph
        // template named by its ParaStyleTemplateId, passed last.
        UpdateModifiedTextStyleProperties(
            templates->FindItemById(text->StyleTemplateId), *text, templates->FindItemById(text->ParaStyleTemplateId));
    }
}

// --- Templates and the main sheet

TQXStyleTemplateCollection* TQXStyle::StyleTemplates() const
{
    return GetPropertyStorage().StyleTemplates();
}

void TQXStyle::SetStyleTemplates(TQXStyleTemplateCollection* value)
{
    // Tested before the main-sheet rule, so handing back the collection already in use is harmless
    // even when it is the main sheet's; any other value then throws.
    if (value == StyleTemplates())
        return;
    // Without this check the assignment would overwrite the main sheet's templates, because
    // GetPropertyStorage() resolves to that sheet's storage.
    if (FMainQXStyle)
        throw EFolianError(fw::UnicodeString(errQXSTCannotAssign));
    GetPropertyStorage().SetStyleTemplates(value);
}

bool TQXStyle::LeadsTo(const TQXStyle* sheet) const
{
    // A chain that loops without passing `sheet` is cut where it first repeats.
    std::vector<const TQXStyle*> seen;
    for (const TQXStyle* s = this; s; s = s->FMainQXStyle) {
        // The walk starts at this sheet, so a sheet leads to itself. That is how SetMainQXStyle
        // turns down a sheet named as its own main sheet.
        if (s == sheet)
            return true;
        if (std::find(seen.begin(), seen.end(), s) != seen.end())
            return false;
        seen.push_back(s);
    }
    return false;
}

// Moves the link and its free notification together, so that Notification hears of the main
// sheet's removal and the former one stops reporting here. It leaves the storage alone;
// SetMainQXStyle takes care of that.
void TQXStyle::SetMainQXStyleLink(TQXStyle* value)
{
    if (FMainQXStyle)
        FMainQXStyle->RemoveFreeNotification(this);
    FMainQXStyle = value;
    if (FMainQXStyle)
        FMainQXStyle->FreeNotification(this);
}

void TQXStyle::SetMainQXStyle(TQXStyle* value)
{
    // Keeps the chain finite. If A already names B, then B.SetMainQXStyle(A) finds that A leads to
    // B and treats the value as null: B drops any main sheet it had, or stays unchanged if it had
    // none.
    if (value && value->LeadsTo(this))
        value = nullptr;
    if (value == FMainQXStyle)
        return;
    TQXStyle* former = FMainQXStyle;
    // References obtained earlier from this sheet's own storage end here, so callers must fetch
    // them again after a change of main sheet.
    FPropertyStorage.reset();
    if (!value) {
        FPropertyStorage = fw::Make<TQXStylePropertyStorage>(this);
        // Reads the storage the former main sheet was using, not necessarily its own. If A names B
        // and B names C, un-naming B gives A a copy of C's settings.
        if (former)
            FPropertyStorage->Assign(former->GetPropertyStorage());
    }
    SetMainQXStyleLink(value);
}

TQXStylePropertyStorage& TQXStyle::GetPropertyStorage()
{
    // The as_const call selects the const overload; without it this method would call itself
    // forever.
    return const_cast<TQXStylePropertyStorage&>(std::as_const(*this).GetPropertyStorage());
}

const TQXStylePropertyStorage& TQXStyle::GetPropertyStorage() const
{
    // SetMainQXStyle keeps the chain free of loops.
    const TQXStyle* sheet = this;
    while (sheet->FMainQXStyle)
        sheet = sheet->FMainQXStyle;
    // Storage is made on the sheet at the end of the chain, by that sheet's CreatePropertyStorage,
    // and not on the sheet that was asked. Because this also happens on const reads, the field is
    // mutable.
    if (!sheet->FPropertyStorage)
        sheet->FPropertyStorage = const_cast<TQXStyle*>(sheet)->CreatePropertyStorage();
    return *sheet->FPropertyStorage;
}

// --- Settings

namespace {

/// The slot of an option in the storage's table; fw::EListError for a value that names no option.
template <fw::NamedEnum E> std::size_t CheckedIndex(E index)
{
    // The check has to precede the cast, since an enumeration variable can hold a number that
    // names no member and would index outside the table.
    if (!fw::IsValidOrdinal<E>(index))
        fw::detail::RaiseListIndexError(index);
    return static_cast<std::size_t>(index);
}

} // namespace

fw::TAlphaColor TQXStyle::GetColorProperty(TQXStyleColorProperty index) const
{
    return GetPropertyStorage().Colors[CheckedIndex(index)];
}

void TQXStyle::SetColorProperty(TQXStyleColorProperty index, fw::TAlphaColor value)
{
    // Writes to the storage in use. On a sheet that names a main sheet this changes the main
    // sheet's colour, and with it the colour of every sheet sharing that storage. The other
    // setters work the same way.
    GetPropertyStorage().Colors[CheckedIndex(index)] = value;
}

bool TQXStyle::StoreColorProperty(TQXStyleColorProperty index) const
{
    // Judges the value in use, so a sheet that names a main sheet answers according to the main
    // sheet's colour.
    return GetColorProperty(index) != TQXStylePropertyStorage::GetDefaultColorValue(index);
}

TQXSeqType TQXStyle::GetNumberingTypeProperty(TQXStyleNumberingTypeProperty index) const
{
    return GetPropertyStorage().NumberingTypes[CheckedIndex(index)];
}

void TQXStyle::SetNumberingTypeProperty(TQXStyleNumberingTypeProperty index, TQXSeqType value)
{
    GetPropertyStorage().NumberingTypes[CheckedIndex(index)] = value;
}

bool TQXStyle::StoreNumberingTypeProperty(TQXStyleNumberingTypeProperty index) const
{
    return GetNumberingTypeProperty(index) != TQXStylePropertyStorage::GetDefaultNumberingTypeValue(index);
}

bool TQXStyle::GetBooleanProperty(TQXStyleBooleanProperty index) const
{
    return GetPropertyStorage().Booleans[CheckedIndex(index)];
}

void TQXStyle::SetBooleanProperty(TQXStyleBooleanProperty index, bool value)
{
    GetPropertyStorage().Booleans[CheckedIndex(index)] = value;
}

bool TQXStyle::StoreBooleanProperty(TQXStyleBooleanProperty index) const
{
    return GetBooleanProperty(index) != TQXStylePropertyStorage::GetDefaultBooleanValue(index);
}

// clang-format off
int TQXStyle::SpacesInTab() const { return GetPropertyStorage().SpacesInTab; }
// The setters in this block that assign a plain field store the value as given, with no range
// check. SetUnitsPixelsPerInch stands apart because it filters its input.
void TQXStyle::SetSpacesInTab(int value) { GetPropertyStorage().SpacesInTab = value; }
TQXStyleLength TQXStyle::DefTabWidth() const { return GetPropertyStorage().DefTabWidth; }
void TQXStyle::SetDefTabWidth(TQXStyleLength value) { GetPropertyStorage().DefTabWidth = value; }
fw::TCursor TQXStyle::JumpCursor() const { return GetPropertyStorage().JumpCursor; }
void TQXStyle::SetJumpCursor(fw::TCursor value) { GetPropertyStorage().JumpCursor = value; }
fw::TCursor TQXStyle::LineSelectCursor() const { return GetPropertyStorage().LineSelectCursor; }
void TQXStyle::SetLineSelectCursor(fw::TCursor value) { GetPropertyStorage().LineSelectCursor = value; }
TQXOpacity TQXStyle::SelOpacity() const { return GetPropertyStorage().SelOpacity; }
void TQXStyle::SetSelOpacity(TQXOpacity value) { GetPropertyStorage().SelOpacity = value; }
TQXPenStyle TQXStyle::GridStyle() const { return GetPropertyStorage().GridStyle; }
void TQXStyle::SetGridStyle(TQXPenStyle value) { GetPropertyStorage().GridStyle = value; }
TQXPenStyle TQXStyle::GridReadOnlyStyle() const { return GetPropertyStorage().GridReadOnlyStyle; }
void TQXStyle::SetGridReadOnlyStyle(TQXPenStyle value) { GetPropertyStorage().GridReadOnlyStyle = value; }
TQXSelectionMode TQXStyle::SelectionMode() const { return GetPropertyStorage().SelectionMode; }
void TQXStyle::SetSelectionMode(TQXSelectionMode value) { GetPropertyStorage().SelectionMode = value; }
TQXSelectionStyle TQXStyle::SelectionStyle() const { return GetPropertyStorage().SelectionStyle; }
void TQXStyle::SetSelectionStyle(TQXSelectionStyle value) { GetPropertyStorage().SelectionStyle = value; }
TQXTextBackgroundKind TQXStyle::TextBackgroundKind() const { return GetPropertyStorage().TextBackgroundKind; }
void TQXStyle::SetTextBackgroundKind(TQXTextBackgroundKind value) { GetPropertyStorage().TextBackgroundKind = value; }
TQXFieldHighlightType TQXStyle::FieldHighlightType() const { return GetPropertyStorage().FieldHighlightType; }
void TQXStyle::SetFieldHighlightType(TQXFieldHighlightType value) { GetPropertyStorage().FieldHighlightType = value; }
TQXLineWrapMode TQXStyle::LineWrapMode() const { return GetPropertyStorage().LineWrapMode; }
void TQXStyle::SetLineWrapMode(TQXLineWrapMode value) { GetPropertyStorage().LineWrapMode = value; }
TQXCodePage TQXStyle::DefCodePage() const { return GetPropertyStorage().DefCodePage; }
void TQXStyle::SetDefCodePage(TQXCodePage value) { GetPropertyStorage().DefCodePage = value; }
TQXPictureFM* TQXStyle::InvalidPicture() { return GetPropertyStorage().InvalidPicture(); }
void TQXStyle::SetInvalidPicture(TQXPictureFM* value) { GetPropertyStorage().SetInvalidPicture(value); }
TQXStyleUnits TQXStyle::Units() const { return GetPropertyStorage().Units; }
// Changes just the meaning of the stored lengths. A DefTabWidth of 48 pixels at 96 per inch is
// half an inch; after switching to twips here it is still 48, whereas half an inch would be 720.
void TQXStyle::SetUnits(TQXStyleUnits value) { GetPropertyStorage().Units = value; }
int TQXStyle::UnitsPixelsPerInch() const { return GetPropertyStorage().UnitsPixelsPerInch; }
TQXSelectionHandleKind TQXStyle::SelectionHandleKind() const { return GetPropertyStorage().SelectionHandleKind; }
void TQXStyle::SetSelectionHandleKind(TQXSelectionHandleKind value) { GetPropertyStorage().SelectionHandleKind = value; }
bool TQXStyle::ParaBackAroundContent() const { return GetPropertyStorage().ParaBackAroundContent; }
void TQXStyle::SetParaBackAroundContent(bool value) { GetPropertyStorage().ParaBackAroundContent = value; }
// clang-format on

void TQXStyle::SetUnitsPixelsPerInch(int value)
{
    // Nearly every conversion divides by it.
    if (value > 0)
        GetPropertyStorage().UnitsPixelsPerInch = value;
}

fw::Owned<TQXGraphicInterface> TQXStyle::CreateSystemGraphicInterface()
{
    // Each call makes another interface, and the one GetGraphicInterface() returns is not
    // affected.
    return fw::Make<TQXFMXGraphicInterface>();
}

// --- Component

void TQXStyle::Notification(fw::TComponent* component, fw::TOperation operation)
{
    TComponent::Notification(component, operation);
    // The null test matters because an unset FMainQXStyle would otherwise equal a null component.
    // The link is cleared directly, since SetMainQXStyle(nullptr) would read the storage of a
    // sheet being destroyed; the next setting read then makes a new storage for this sheet.
    if (operation == fw::opRemove && component && component == FMainQXStyle)
        FMainQXStyle = nullptr;
}

void TQXStyle::Loaded()
{
    TComponent::Loaded();
    // Left until loading has finished because a template can refer by id to one that is read after
    // it. With a main sheet named, this relinks the main sheet's templates.
    StyleTemplates()->UpdateReferences();
}

} // namespace folian
