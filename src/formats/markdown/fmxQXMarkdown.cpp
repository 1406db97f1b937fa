// The Markdown settings and the looks of imported items.

#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/streaming/fwProperties.h"

namespace folian {

// Looks of imported items

template <class T> void TQXMarkdownDefaultItemProperties::Store(T& field, T value)
{
    // Setting the value already held is not a change and notifies nobody.
    if (field == value)
        return;
    field = value;
    // The owner is optional, since the constructor accepts null.
    if (FOwner)
        FOwner->Changed();
}

void TQXMarkdownDefaultItemProperties::SetBreakColor(fw::TAlphaColor value)
{
    Store(FBreakColor, value);
}

void TQXMarkdownDefaultItemProperties::SetImageVAlign(TQXVAlign value)
{
    Store(FImageVAlign, value);
}

void TQXMarkdownDefaultItemProperties::SetListMarkerIndentPix(TQXPixel96Length value)
{
    Store(FListMarkerIndentPix, value);
}

void TQXMarkdownDefaultItemProperties::SetListLeftIndentPix(TQXPixel96Length value)
{
    Store(FListLeftIndentPix, value);
}

void TQXMarkdownDefaultItemProperties::SetBlockQuoteBackColor(fw::TAlphaColor value)
{
    Store(FBlockQuoteBackColor, value);
}

void TQXMarkdownDefaultItemProperties::SetCodeBlockBackColor(fw::TAlphaColor value)
{
    Store(FCodeBlockBackColor, value);
}

void TQXMarkdownDefaultItemProperties::SetTableCellWidthPix(TQXPixel96Length value)
{
    Store(FTableCellWidthPix, value);
}

void TQXMarkdownDefaultItemProperties::Assign(const fw::TPersistent* source)
{
    // The cast gives null for a null source as well as for another class; the base handles both.
    const auto* other = dynamic_cast<const TQXMarkdownDefaultItemProperties*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    // Fields are copied directly, without Store, so no notification is sent from here. FOwner is
    // left out on purpose: the copy goes on reporting to its own owner.
    FBreakColor = other->FBreakColor;
    FImageVAlign = other->FImageVAlign;
    FListMarkerIndentPix = other->FListMarkerIndentPix;
    FListLeftIndentPix = other->FListLeftIndentPix;
    FBlockQuoteBackColor = other->FBlockQuoteBackColor;
    FCodeBlockBackColor = other->FCodeBlockBackColor;
    FTableCellWidthPix = other->FTableCellWidthPix;
}

fw::TPersistent* TQXMarkdownDefaultItemProperties::GetOwner() const
{
    return FOwner;
}

void TQXMarkdownDefaultItemProperties::Publish(fw::Properties<TQXMarkdownDefaultItemProperties>& table)
{
    using C = TQXMarkdownDefaultItemProperties;
    // The defaults in this table repeat the field initializers in the class declaration. Change
    // both together, or a new object will no longer hold its declared defaults.
    table.Add("BreakColor", &C::BreakColor, &C::SetBreakColor).Default(0);
    table.Add("ImageVAlign", &C::ImageVAlign, &C::SetImageVAlign).Default(qxvaBaseline);
    table.Add("ListMarkerIndentPix", &C::ListMarkerIndentPix, &C::SetListMarkerIndentPix).Default(24);
    table.Add("ListLeftIndentPix", &C::ListLeftIndentPix, &C::SetListLeftIndentPix).Default(24);
    table.Add("BlockQuoteBackColor", &C::BlockQuoteBackColor, &C::SetBlockQuoteBackColor).Default(0);
    table.Add("CodeBlockBackColor", &C::CodeBlockBackColor, &C::SetCodeBlockBackColor).Default(0);
    table.Add("TableCellWidthPix", &C::TableCellWidthPix, &C::SetTableCellWidthPix).Default(150);
}

// Settings

TQXMarkdownSaveOptions TQXMarkdownProperties::DefaultSaveOptions(bool preferInlineImages)
{
    // Two options are set without the flag and three with it. StoreSaveOptions compares against
    // this same set, so construction and storing agree on what the default is.
    TQXMarkdownSaveOptions options = {qxmdsoUseSetextHeadings, qxmdsoUseItemImageFileNames};
    if (preferInlineImages)
        options.Include(qxmdsoInlineImages);
    return options;
}

// Members are initialized in the order of their declaration, which puts FPreferInlineImages after
// FSaveOptions. The options are therefore computed from the parameter, not from the field, which
// has no constructor value yet. The looks object receives `this` as its owner and only keeps the
// pointer at this point.
TQXMarkdownProperties::TQXMarkdownProperties(bool preferInlineImages)
    : FSaveOptions(DefaultSaveOptions(preferInlineImages))
    , FDefaultItemProperties(fw::Make<TQXMarkdownDefaultItemProperties>(this))
    , FPreferInlineImages(preferInlineImages)
{
}

template <class T> void TQXMarkdownProperties::Store(T& field, const T& value)
{
    // As with the looks, an equal value is ignored. After a real change the virtual Changed runs
    // with the new value already in place, so an override can read it.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TQXMarkdownProperties::SetExtensions(TQXMarkdownExtensions value)
{
    Store(FExtensions, value);
}

// Leaves FPreferInlineImages as it was, so the default that the options are compared with does not
// move when the options change.
void TQXMarkdownProperties::SetSaveOptions(TQXMarkdownSaveOptions value)
{
    Store(FSaveOptions, value);
}

void TQXMarkdownProperties::SetImagesPrefix(const TQXUnicodeString& value)
{
    Store(FImagesPrefix, value);
}

void TQXMarkdownProperties::SetNotesSavedAsFootnotes(TQXNoteTypes value)
{
    Store(FNotesSavedAsFootnotes, value);
}

void TQXMarkdownProperties::SetLineWidth(int value)
{
    // Not clamped, because 0 and negative widths are meaningful: they write paragraphs unwrapped.
    Store(FLineWidth, value);
}

void TQXMarkdownProperties::SetSaveHiddenText(bool value)
{
    Store(FSaveHiddenText, value);
}

void TQXMarkdownProperties::SetLoadOptions(TQXMarkdownLoadOptions value)
{
    Store(FLoadOptions, value);
}

void TQXMarkdownProperties::SetReadAnyLocalFile(bool value)
{
    Store(FReadAnyLocalFile, value);
}

void TQXMarkdownProperties::SetDefaultItemProperties(TQXMarkdownDefaultItemProperties* value)
{
    // Copies into the existing object, so pointers obtained from DefaultItemProperties stay valid
    // and the caller keeps `value`.
    FDefaultItemProperties->Assign(value);
    // The copy above does not notify by itself.
    Changed();
}

bool TQXMarkdownProperties::StoreSaveOptions() const
{
    // The default depends on how the object was made. With the inline flag it has three options,
    // so removing qxmdsoInlineImages makes the set differ and it is stored; without the flag the
    // same remaining two options are the default and are not.
    return FSaveOptions != DefaultSaveOptions(FPreferInlineImages);
}

bool TQXMarkdownProperties::StoreImagesPrefix() const
{
    // Must name the same text as the initializer of FImagesPrefix.
    return FImagesPrefix != u"img";
}

void TQXMarkdownProperties::Assign(const fw::TPersistent* source)
{
    const auto* other = dynamic_cast<const TQXMarkdownProperties*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    // Has to travel with the save options. Otherwise untouched options from a source with the
    // other flag would be compared with the wrong default and look modified.
    FPreferInlineImages = other->FPreferInlineImages;
    FExtensions = other->FExtensions;
    FSaveOptions = other->FSaveOptions;
    FNotesSavedAsFootnotes = other->FNotesSavedAsFootnotes;
    FLineWidth = other->FLineWidth;
    FSaveHiddenText = other->FSaveHiddenText;
    FImagesPrefix = other->FImagesPrefix;
    FLoadOptions = other->FLoadOptions;
    TableSyntax = other->TableSyntax;
    FReadAnyLocalFile = other->FReadAnyLocalFile;
    // Copies values, so each settings object keeps its own looks object and ownership is never
    // shared. As with the fields above, Changed is not called.
    FDefaultItemProperties->Assign(other->FDefaultItemProperties.get());
}

void TQXMarkdownProperties::Publish(fw::Properties<TQXMarkdownProperties>& table)
{
    using C = TQXMarkdownProperties;
    table.Add("Extensions", &C::Extensions, &C::SetExtensions)
        .Default(TQXMarkdownExtensions{qxmdeTables, qxmdeFootnotes});
    // Has no fixed default in the table, since the right one depends on the object's inline flag;
    // the method decides for each object.
    table.Add("SaveOptions", &C::SaveOptions, &C::SetSaveOptions).Stored(&C::StoreSaveOptions);
    table.Add("ImagesPrefix", &C::ImagesPrefix, &C::SetImagesPrefix).Stored(&C::StoreImagesPrefix);
    table.Add("NotesSavedAsFootnotes", &C::NotesSavedAsFootnotes, &C::SetNotesSavedAsFootnotes)
        .Default(TQXNoteTypes{qxntFootnote, qxntEndnote, qxntSidenote});
    table.Add("LineWidth", &C::LineWidth, &C::SetLineWidth).Default(80);
    table.Add("SaveHiddenText", &C::SaveHiddenText, &C::SetSaveHiddenText).Default(true);
    table.Add("LoadOptions", &C::LoadOptions, &C::SetLoadOptions)
        .Default(TQXMarkdownLoadOptions{qxmdloBasePathLinks, qxmdloCollapseWhitespace,
            qxmdloCollapseWhitespaceInCodeSpans, qxmdloEnforceListLevels});
    // Goes through the setter, so an assigned object is copied, not adopted.
    table.Add("DefaultItemProperties", &C::DefaultItemProperties, &C::SetDefaultItemProperties);
    // Registered as a plain field without a setter, so writing it through the table does not call
    // Changed.
    table.Add("TableSyntax", &C::TableSyntax).Default(qxmdtsStandard);
    table.Add("ReadAnyLocalFile", &C::ReadAnyLocalFile, &C::SetReadAnyLocalFile).Default(false);
}

} // namespace folian
