// The document records of the native format, written and read: units and resolution, the background,
// the style collections and style templates, the document properties and the named extra documents.

#include "document/fmxCQXData.Qxf.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "document/fmxQXFSwitches.h"
#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwFiler.h"

#include <charconv>

namespace folian {

namespace {

/// A number line of a record body: the whole line must be a decimal number.
bool ReadNumberLine(fw::ByteView line, int& value)
{
    // from_chars takes a leading minus but no plus sign or leading space, and it stops at the
    // first character that does not fit. Comparing end with the end of the line is what refuses
    // "12x"; value has already become 12 by then, so callers must not use it after a false result.
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    return ec == std::errc() && end == line.data() + line.size() && !line.empty();
}

/// The component writer's collection value of `collection`, with the buffer the format has always used.
TQXRawByteString CollectionBytes(fw::TCollection& collection)
{
    TQXMemoryStream memory;
    {
        // The inner scope ends the writer before memory is viewed, so anything it still holds back
        // until destruction has reached the stream by then.
        TQXWriter writer(memory);
        writer.WriteCollection(collection);
    }
    return TQXRawByteString(memory.View());
}

} // namespace

// Turns a record body into raw bytes. A binary body is taken as it is; for other read types two
// characters stand for one byte, so an odd length is refused at once.
bool QXFDecodeBody(fw::ByteView line, int readType, TQXRawByteString& bytes)
{
    if (readType == qxfrtBinary) {
        bytes.assign(line);
        return true;
    }
    if (line.size() % 2 != 0)
        return false;
    bytes = QXDecodeString(line);
    // A decoded result that is too short means that some characters were not valid: 8 characters
    // must give exactly 4 bytes.
    return bytes.size() * 2 == line.size();
}

// Writing

void TQXFWriteContext::QXFSaveUnits() const
{
    // Pixels are expressed by leaving the record out, so a reader that meets no units record keeps
    // the units it started with.
    if (Style.Units() == qxstuPixels)
        return;
    QXFWriteExtraHeader(Stream, 1, qxfrtText, qxfxUnits);
    QXFWriteLine(Stream, QXFNumbers({static_cast<int>(Style.Units())}));
}

void TQXFWriteContext::QXFSavePixelsPerInch() const
{
    QXFWriteExtraHeader(Stream, 1, qxfrtText, qxfxPixelsPerInch);
    // The value is rounded to a whole number because ReadDocProperty accepts nothing but a plain
    // decimal integer on this line.
    QXFWriteLine(Stream, QXFNumbers({fw::Round(Data.GetPixelsPerInch())}));
}

// Writes the background record in a short form without body lines, or in a long form whose line
// order ReadBackgroundEx depends on: the picture type name, the property lines, then the picture
// if there is one.
void TQXFWriteContext::QXFSaveBackground(fw::TAlphaColor color, TQXBackgroundProperties& background) const
{
    std::uint32_t alpha = (color >> 24) & 0xFF;
    TQXRawByteString suffix;
    // Alpha travels as an optional eighth number, written when it differs from 255. For 0x80FF0000
    // the suffix is " 128"; a colour of 0 gets no suffix although its alpha is 0 too.
    if (color != 0 && alpha != 255)
        suffix = ' ' + QXFNumbers({alpha});
    std::int64_t platformColor = static_cast<std::int64_t>(QX_QXColorToTColor(color));
    bool hasPicture = !background.IsEmptyImage();
    // With no picture and default properties the header says 0 lines, so nothing may be written
    // after it.
    if (!hasPicture && background.AreAllPropertiesDefault()) {
        QXFWriteLine(Stream, QXFNumbers({qxfrBackground, 0, -1, 0, 0, 0, platformColor}) + suffix);
        return;
    }
    int lineCount = background.GetQXFLineCount() + 1 + (hasPicture ? 1 : 0);
    // Without a picture there is no binary block to follow, so the record is marked as text even
    // in a binary stream.
    int readType = Binary() && hasPicture ? qxfrtBinary : qxfrtText;
    QXFWriteLine(Stream, QXFNumbers({qxfrBackground, lineCount, 0, 0, readType, 0, platformColor}) + suffix);
    const TQXGraphicFM* picture = background.GetImage();
    // The name is that of the type the picture can be written as, which need not be its own type.
    // "none" tells the reader that the last line is a property and not a picture.
    QXFWriteLine(Stream,
        hasPicture ? TQXRawByteString(TQXGraphicHandler::GetGraphicExtByType(GetWritableGraphicType(picture)))
                   : "none");
    background.SaveToQXF(Stream);
    if (hasPicture) {
        if (Binary())
            QXFSavePictureBinary(Stream, picture);
        else
            QXFWriteLine(Stream, QXFSavePicture(picture, true));
    }
}

// Writes one collection as a record of two lines, the style name and the block with the
// collection. Fields of Style and of the list styles are set for the duration of the write and
// reset afterwards.
void TQXFWriteContext::QXFSaveStyles(int subtype, fw::TCollection& collection) const
{
    // The cast is unchecked: whoever passes qxfxStyleTemplates must pass a
    // TQXStyleTemplateCollection.
    if (subtype == qxfxStyleTemplates && Options.Has(qxfoSaveStyleTemplatesOnlyNames)) {
        QXFSaveStyleTemplateNames(static_cast<TQXStyleTemplateCollection&>(collection));
        return;
    }
    QXFWriteExtraHeader(Stream, 2, BlockReadType(), subtype);
    QXFWriteLine(Stream, fw::UnicodeToUtf8(Style.Name()));
    bool savedIgnore = Style.IgnoreStyleTemplates;
    bool bothStyles = Options.Has(qxfoSaveTextStyles) && Options.Has(qxfoSaveParaStyles);
    // Templates count during the write only if text and paragraph styles are both saved and the
    // root document uses templates. Saving just one of the two tables sets the flag to true,
    // whatever the document's own setting.
    Style.IgnoreStyleTemplates = bothStyles ? !Data.GetRootProperties()->UseStyleTemplates : true;
    auto* listStyles = subtype == qxfxListStyles ? dynamic_cast<TQXListInfos*>(&collection) : nullptr;
    // The list styles are given the document while they are being written; the link is cleared
    // again below.
    if (listStyles)
        listStyles->QXData = dynamic_cast<IQXListStylesDocument*>(&Data);
    // The guard also runs when building the collection bytes throws, so the style sheet does not
    // keep the temporary settings.
    fw::ScopeGuard restore([&] {
        Style.IgnoreStyleTemplates = savedIgnore;
        if (listStyles)
            listStyles->QXData = nullptr;
    });
    WriteBlock(CollectionBytes(collection));
}

void TQXFWriteContext::QXFSaveStyleTemplateNames(TQXStyleTemplateCollection& templates) const
{
    // Two lines go out per template, the name and then its identifier, so 3 templates give a count
    // of 6. AddStyleTemplateNameLine tells them apart by even and odd line numbers.
    QXFWriteExtraHeader(Stream, templates.Count() * 2, qxfrtText, qxfxStyleTemplateNames);
    for (int i = 0; i < templates.Count(); ++i) {
        QXFWriteLine(Stream, UnicodeStringToQXFString(templates.Items(i)->Name()));
        QXFWriteLine(Stream, QXFNumbers({templates.Items(i)->GetId()}));
    }
}

void TQXFWriteContext::QXFSaveDocPropertiesStringList() const
{
    // Document properties belong to the root, so a cell or other nested document writes no such
    // record.
    if (!Data.GetFlags().Has(qxflRoot))
        return;
    fw::TStringList* properties = Data.GetRootProperties()->GetDocProperties();
    if (!properties || properties->Count() == 0)
        return;
    QXFWriteExtraHeader(Stream, properties->Count(), qxfrtText, qxfxDocProperties);
    for (int i = 0; i < properties->Count(); ++i)
        QXFWriteLine(Stream, UnicodeStringToQXFString(properties->Get(i)));
}

void TQXFWriteContext::QXFSaveDocParameters() const
{
    TQXDocParameters* params = Data.GetDocParameters();
    TQXDataRootProperties* props = Data.GetRootProperties();
    // The document's own parameters come first. Those of the root properties are used if they were
    // assigned, which is asked beforehand so that GetDocParameters is not called without need.
    if (!params && props->IsDocParametersAssigned())
        params = props->GetDocParameters();
    // The header is written even when there are no parameters, with a line count of 0.
    QXFWriteExtraHeader(Stream, params ? params->GetQXFLineCount() : 0, qxfrtText, qxfxDocParameters);
    if (params)
        params->SaveToQXF(Stream);
}

void TQXFWriteContext::QXFSaveDocObjects() const
{
    TQXDocObjectCollection* objects = Data.GetDocObjects();
    if (!objects || objects->Count() == 0)
        return;
    QXFWriteExtraHeader(Stream, 2, BlockReadType(), qxfxDocObjects);
    QXFWriteLine(Stream, "");
    // The objects are written through a builder and not directly; ReadDocObjects reads into the
    // same kind of builder and then calls BuildCollection to get the objects back.
    auto builder = fw::Make<TQXCollectionBuilder>(nullptr, *objects);
    WriteBlock(CollectionBytes(*builder));
}

void TQXFWriteContext::QXFSaveLayout(const TQXLayoutInfo& layout) const
{
    QXFWriteExtraHeader(Stream, 2, BlockReadType(), qxfxLayout);
    QXFWriteLine(Stream, "");
    // A document that is not its own root data is nested, and for it the layout is limited to page
    // information.
    bool onlyPageInfo = Data.GetRootData() != &Data;
    if (Binary())
        layout.SaveToStream(Stream, true, onlyPageInfo);
    else
        layout.SaveTextToStream(Stream, onlyPageInfo);
}

// Saves the markers that come before a partial range, so that numbering can continue from them.
// Nothing is written when the range starts at the first item, as no marker can precede it.
void TQXFWriteContext::QXFSavePrevMarkers(int startItemNo) const
{
    TQXMarkerList* markers = Data.GetMarkers(false);
    if (!markers || startItemNo <= 0)
        return;
    TQXMarkerItemInfo* previous = nullptr;
    // The walk goes backwards and stops at the nearest marker. With startItemNo 10 and markers at
    // items 3 and 7, item 7 is found.
    for (int i = startItemNo - 1; i >= 0 && !previous; --i)
        previous = dynamic_cast<TQXMarkerItemInfo*>(Data.GetItem(i));
    // A marker that is missing from the list gives a negative index, and the record is then left
    // out. An index of 2 makes the calls below pass 3, so that the marker found is included.
    int index = previous ? markers->IndexOf(previous) : -1;
    if (index < 0)
        return;
    QXFWriteExtraHeader(Stream, 2, BlockReadType(), qxfxPrevMarkers);
    QXFWriteLine(Stream, "");
    if (Binary())
        markers->SaveToStream(Stream, index + 1, true);
    else
        markers->SaveTextToStream(Stream, index + 1);
}

void TQXFWriteContext::QXFSaveSubDocuments() const
{
    if (!Data.GetFlags().Has(qxflRoot))
        return;
    TQXStringList* documents = Data.GetRootProperties()->GetExtraDocuments();
    if (!documents)
        return;
    for (int i = 0; i < documents->Count(); ++i) {
        auto* document = dynamic_cast<TCustomQXData*>(documents->GetObject(i));
        if (!document)
            continue;
        QXFWriteExtraHeader(Stream, 2, BlockReadType(), qxfxExtraDocument);
        QXFWriteLine(Stream, UnicodeStringToQXFString(documents->Get(i)));
        TQXFOptions& nestedOptions = document->GetRootProperties()->QXFOptions;
        TQXFOptions savedOptions = nestedOptions;
        // The nested document has its own options, but whether templates are stored whole or by
        // name must agree with the outer stream, so this one option is copied in both directions.
        if (Options.Has(qxfoSaveStyleTemplatesOnlyNames))
            nestedOptions.Include(qxfoSaveStyleTemplatesOnlyNames);
        else
            nestedOptions.Exclude(qxfoSaveStyleTemplatesOnlyNames);
        // The options are put back at the end of each pass, and also when the throw below leaves
        // the loop.
        fw::ScopeGuard restore([&] { nestedOptions = savedOptions; });
        // The nested stream is collected in memory first, because WriteBlock needs the finished
        // body as one piece. The header announcing two lines is already out, so a failed save
        // cannot simply be skipped.
        TQXMemoryStream memory;
        // A document that was not written whole fails the whole write.
        if (!document->SaveQXFToStream(memory, false, 0, nullptr, nullptr, true))
            throw fw::EWriteError(std::string("Error in writing QXF subdocument"));
        WriteBlock(memory.View());
    }
}

// Reading

void TQXFReadContext::AddWarning(TQXFWarning warning) const
{
    // Warnings collect as a set on the root properties, so reporting one twice changes nothing,
    // and reading goes on.
    Data.GetRootProperties()->QXFWarnings.Include(warning);
}

bool TQXFReadContext::IsRootDocument() const
{
    return Data.GetFlags().Has(qxflRoot);
}

// Turns a list number from the stream into one that is valid in the style sheet, or a negative
// number for no list. With a map of {4, 5}, number 1 becomes 5, while number 2 is outside the map,
// raises a warning and becomes 0.
int TQXFReadContext::MapListNo(int listNo, bool useMap) const
{
    if (listNo < 0)
        return listNo;
    if (useMap && ListMap && ListMap->Count() > 0) {
        if (listNo >= ListMap->Count()) {
            AddWarning(qxfwConvUnknownStyles);
            listNo = 0;
        } else
            listNo = ListMap->Get(listNo);
    }
    // The range check runs for mapped and unmapped numbers alike. An invalid number falls back to
    // the first list style, or to -1 when the sheet has none, so callers never get an index past
    // the end.
    int count = Style.ListStyles()->Count();
    if (listNo >= count || listNo < 0) {
        AddWarning(qxfwConvUnknownStyles);
        listNo = count > 0 ? 0 : -1;
    }
    return listNo;
}

bool TQXFReadContext::ReadLayout(fw::ByteView line)
{
    // A layout that is not wanted counts as read: true means that the stream goes on, not that a
    // layout was loaded.
    if (!Layout || !Loading || !Options.Has(qxfoLoadLayout))
        return true;
    if (Header.ReadType == qxfrtBinary)
        Layout->LoadBinary(line);
    else
        Layout->LoadText(line);
    // The number comes from the file: it is checked as the list numbers of markers are.
    if (Layout->FirstParaAborted != 0 && Layout->FirstMarkerListNo >= 0)
        Layout->FirstMarkerListNo = MapListNo(Layout->FirstMarkerListNo, true);
    // List numbers have now been checked against the present list styles, so MergeStyles must no
    // longer replace the sheet's collections.
    StyleRefsRead = true;
    return true;
}

void TQXFReadContext::ReadPrevMarkers(fw::ByteView line)
{
    TQXMarkerList* markers = Data.GetPrevMarkers();
    if (!markers || !Loading || !Options.Has(qxfoLoadLayout))
        return;
    if (Header.ReadType == qxfrtBinary)
        markers->LoadBinary(line, &Data);
    else
        markers->LoadText(line, &Data);
    // The stored list numbers refer to the stream's list styles, so they are mapped before
    // anything uses the markers.
    for (int i = 0; i < markers->Count(); ++i)
        markers->Items(i)->ListNo = MapListNo(markers->Items(i)->ListNo, true);
    StyleRefsRead = true;
}

// Replaces the document's objects with those of the stream. Skipping the record is a success; a
// body that cannot be decoded or is not a collection fails the read.
bool TQXFReadContext::ReadDocObjects(fw::ByteView line)
{
    if (!Loading || !Options.Has(qxfoLoadDocObjects))
        return true;
    TQXDocObjectCollection* objects = Data.MakeDocObjects();
    if (!objects)
        return true;
    // The old objects are removed before the body is decoded, so they are gone even if decoding
    // then fails.
    objects->Clear();
    TQXRawByteString bytes;
    if (!QXFDecodeBody(line, Header.ReadType, bytes))
        return false;
    TQXMemoryStream memory;
    memory.WriteBytes(bytes);
    // Writing has moved the position to the end; the reader starts from the current position.
    memory.SetPosition(0);
    fw::TReader reader(memory);
    if (reader.NextValue() != fw::vaCollection)
        return false;
    auto builder = fw::Make<TQXCollectionBuilder>(nullptr, *objects);
    reader.ReadCollection(*builder);
    // ReadCollection fills the builder alone; this step turns its contents into objects of the
    // collection.
    builder->BuildCollection();
    return true;
}

bool TQXFReadContext::ReadDocProperty(fw::ByteView line)
{
    int lineNo = Header.DataRead;
    int subtype = Header.ExtraValue;
    if (lineNo == 0 && Header.ReadType == qxfrtBinary)
        ReadMode = rmBeforeBinary;
    switch (subtype) {
    case qxfxTextStyles:
    case qxfxParaStyles:
    case qxfxListStyles:
        return lineNo != 1 || ReadStyleRecord(line);
    case qxfxLayout:
        return lineNo != 1 || ReadLayout(line);
    case qxfxPrevMarkers:
        if (lineNo == 1)
            ReadPrevMarkers(line);
        return true;
    case qxfxDocObjects:
        return lineNo != 1 || ReadDocObjects(line);
    case qxfxDocParameters:
        if (Loading && Options.Has(qxfoLoadDocProperties) && IsRootDocument()) {
            TQXDocParameters* params = Data.GetDocParameters();
            if (!params)
                params = Data.GetRootProperties()->GetDocParameters();
            // Each line of this record is one property, so there is no test of the line number.
            ReadProperyFromString(params, line, Header.UTF8Strings, Style.DefCodePage());
        }
        return true;
    case qxfxDocProperties:
        if (Loading && Options.Has(qxfoLoadDocProperties) && IsRootDocument())
            Data.GetRootProperties()->GetDocProperties()->Add(
                QXFStringToString(line, Header.UTF8Strings, Style.DefCodePage()));
        return true;
    case qxfxExtraDocument:
        if (lineNo == 0 && Loading && IsRootDocument())
            Header.ClassName = QXFStringToString(line, Header.UTF8Strings, Style.DefCodePage());
        else if (lineNo == 1)
            ReadExtraDocument(line);
        return true;
    case qxfxUnits:
        if (lineNo == 0) {
            // A line that is not a number fails the read, whereas a number outside the known units
            // is accepted without effect.
            int units = 0;
            if (!ReadNumberLine(line, units))
                return false;
            // An unknown unit keeps the stream's units as they were.
            if (units >= 0 && units <= static_cast<int>(qxstuEMU) && Header.PUnits)
                *Header.PUnits = static_cast<TQXStyleUnits>(units);
        }
        return true;
    case qxfxPixelsPerInch:
        if (lineNo == 0) {
            int ppi = 0;
            if (!ReadNumberLine(line, ppi))
                return false;
            if (Header.PPixelsPerInch)
                *Header.PPixelsPerInch = ppi;
        }
        return true;
    case qxfxStyleTemplates:
        return lineNo != 1 || ReadAndMergeStyleTemplates(line);
    case qxfxStyleTemplateNames:
        // Unlike the other style records this one has any number of lines, so each is passed on
        // with its number.
        return AddStyleTemplateNameLine(line, lineNo);
    default:
        // Unknown subtypes are read and ignored.
        return true;
    }
}

void TQXFReadContext::ReadExtraDocument(fw::ByteView line)
{
    if (!Loading || !IsRootDocument())
        return;
    TQXStringList* documents = Data.GetRootProperties()->GetExtraDocuments();
    if (!documents || (Header.ReadType != qxfrtText && Header.ReadType != qxfrtBinary))
        return;
    // The name is matched against documents the root already has. None is created here, so a
    // stored document with an unknown name is dropped.
    int index = documents->IndexOf(Header.ClassName);
    auto* document = index >= 0 ? dynamic_cast<TCustomQXData*>(documents->GetObject(index)) : nullptr;
    if (!document)
        return;
    TQXRawByteString bytes;
    if (!QXFDecodeBody(line, Header.ReadType, bytes))
        return;
    auto memory = QXFStringToStream(bytes);
    // The call needs a colour variable, but its value is not used afterwards: the outer document's
    // background must not change. The outer stream's templates and names are passed along for the
    // nested read.
    fw::TAlphaColor scratch = 0;
    // The outer read goes on whatever the nested one gives.
    document->LoadQXFFromStream(*memory, scratch, nullptr, nullptr, Header.StyleTemplates, Header.StyleTemplateNames);
}

// Reads a collection from a record body into the caller's collection. An empty body is a success
// with empty set to true, which lets callers tell it from a failed read and skip merging.
bool TQXFReadContext::ReadStyles(fw::ByteView line, fw::TCollection& collection, bool isListStyles, bool& empty)
{
    TQXRawByteString bytes;
    if (!QXFDecodeBody(line, Header.ReadType, bytes))
        return false;
    empty = bytes.empty();
    if (empty)
        return true;
    TQXMemoryStream memory;
    memory.WriteBytes(bytes);
    memory.SetPosition(0);
    fw::TReader reader(memory);
    // Errors inside the component reader go to the document's own handler, which decides through
    // handled whether they are dealt with.
    reader.OnError = [this](fw::TReader& r, fw::UnicodeView message, bool& handled) {
        Data.DoOnStyleReaderError(r, fw::UnicodeString(message), handled);
    };
    if (reader.NextValue() != fw::vaCollection)
        return false;
    auto* listStyles = isListStyles ? dynamic_cast<TQXListInfos*>(&collection) : nullptr;
    if (listStyles)
        listStyles->QXData = dynamic_cast<IQXListStylesDocument*>(&Data);
    // The flag is restored to its value from before the read, whatever reading the collection
    // leaves in it; the list styles lose their link to the document at the same time.
    bool savedUnicode = Style.DefaultUnicodeStyles();
    fw::ScopeGuard restore([&] {
        Style.SetDefaultUnicodeStyles(savedUnicode);
        if (listStyles)
            listStyles->QXData = nullptr;
    });
    reader.ReadCollection(collection);
    return true;
}

// Reads one style table in fixed steps: settle the units, read into a temporary collection,
// convert it, apply templates, then merge it into the sheet. The sheet's table is not touched
// until the temporary one is complete.
bool TQXFReadContext::ReadStyleRecord(fw::ByteView line)
{
    int subtype = Header.ExtraValue;
    bool isList = subtype == qxfxListStyles;
    TQXStyleUnits streamUnits = Header.PUnits ? *Header.PUnits : Style.Units();
    // When loading may change units, the sheet takes those of the stream. The two then agree, so
    // neither the warning nor the conversion further down applies. List styles do not trigger this
    // change, but their values are still converted when units differ.
    if (!isList && Loading && Options.Has(qxfoCanChangeUnits) && streamUnits != Style.Units())
        Style.ConvertToDifferentUnits(streamUnits);
    if (!isList && streamUnits != Style.Units())
        AddWarning(qxfwConvUnits);

    fw::Owned<TCustomQXInfos> collection;
    TCustomQXInfos* target = nullptr;
    TQXIntegerList* map = nullptr;
    // The paragraph mode is the starting value and also serves list styles; the text style case
    // alone replaces it.
    TQXFReaderStyleMode mode = Data.GetRootProperties()->QXFParaStylesReadMode;
    switch (subtype) {
    case qxfxTextStyles:
        collection = fw::Make<TFontInfos>(Style.GetTextStyleClass(), &Style);
        target = Style.TextStyles();
        map = TextMap;
        mode = Data.GetRootProperties()->QXFTextStylesReadMode;
        break;
    case qxfxParaStyles:
        collection = fw::Make<TParaInfos>(Style.GetParaStyleClass(), &Style);
        target = Style.ParaStyles();
        map = ParaMap;
        break;
    default:
        collection = fw::Make<TQXListInfos>(Style.GetListStyleClass(), &Style);
        target = Style.ListStyles();
        map = ListMap;
        break;
    }
    bool empty = true;
    // In ignore mode the body is not even decoded, and empty keeps its initial true.
    if (mode != qxf_sIgnore) {
        if (!ReadStyles(line, *collection, isList, empty))
            return false;
        if (!empty && streamUnits != Style.Units())
            collection->ConvertToDifferentUnits(Style, streamUnits, Style.Units());
    }
    if (empty || mode == qxf_sIgnore)
        return true;
    bool templates = Header.StyleTemplates && Header.StyleTemplates->Count() > 0;
    // Inserted styles get their templates here in any case. On loading this happens only if the
    // normal template is to be assigned automatically and the stream brought no templates. List
    // styles have no templates to apply.
    if (!Loading || (FolianAutoAssignNormalStyleTemplate && !templates)) {
        if (!isList)
            ApplyStyleTemplates(*collection);
    }
    MergeStyles(*target, *collection, map, mode, isList);
    return true;
}

// Inserting merges the stream's styles into the sheet and fills map with their new numbers;
// loading replaces the sheet's collection and leaves map empty.
void TQXFReadContext::MergeStyles(
    TCustomQXInfos& target, TCustomQXInfos& source, TQXIntegerList* map, TQXFReaderStyleMode mode, bool isListStyles)
{
    // A second record of a kind is ignored: the numbers of the items read so far were checked against
    // the styles that it would replace.
    if (source.Count() == 0 || mode == qxf_sIgnore || !map || map->Count() > 0)
        return;
    if (!Loading) {
        // Only paragraph styles are handed TextMap, the new numbers of the text styles, so the
        // text styles must have been merged before them.
        target.MergeWith(source, mode == qxf_sInsertMap ? qxs_merge_Map : qxs_merge_SmartMerge, *map,
            isListStyles || map == TextMap ? nullptr : TextMap);
        return;
    }
    // Only the first record of a kind in a root document's own stream, before any item, replaces the
    // style sheet's collection: a later one, or the stream of a cell or note read meanwhile, would replace
    // styles under items that were already checked. The stored numbers stand as they are, so no map is made.
    bool& replaced = map == TextMap ? TextStylesReplaced : map == ParaMap ? ParaStylesReplaced : ListStylesReplaced;
    if (!ReplacesSheet || replaced || StyleRefsRead)
        return;
    replaced = true;
    // Assigning list identifiers is allowed just for this Assign; the guard puts the earlier
    // setting back even if Assign throws.
    auto* listStyles = isListStyles ? dynamic_cast<TQXListInfos*>(&target) : nullptr;
    bool savedAllow = listStyles ? listStyles->FolianAllowAssignListID : false;
    if (listStyles)
        listStyles->FolianAllowAssignListID = true;
    fw::ScopeGuard restore([&] {
        if (listStyles)
            listStyles->FolianAllowAssignListID = savedAllow;
    });
    target.Assign(&source);
}

// Templates need both style tables in merge mode, as a style's template identifier is of no use if
// its table is ignored or mapped. The insert mode matters for inserting only, so loading passes
// whatever it says.
bool TQXFReadContext::StyleTemplatesAllowed() const
{
    TQXDataRootProperties* props = Data.GetRootProperties();
    return props->UseStyleTemplates && props->QXFTextStylesReadMode == qxf_sInsertMerge
        && props->QXFParaStylesReadMode == qxf_sInsertMerge
        && (Loading || props->StyleTemplateInsertMode != qxstimIgnoreSourceStyleTemplates);
}

bool TQXFReadContext::AddStyleTemplateNamesFromCollection(const TQXStyleTemplateCollection& templates)
{
    // Names already present, from a names record or an outer read, make this a failure and are not
    // overwritten.
    if (Header.StyleTemplateNames)
        return false;
    OwnTemplateNames = std::make_unique<TQXStringList>();
    // The header holds a plain pointer; OwnTemplateNames owns the list and must live as long as
    // the header uses it.
    Header.StyleTemplateNames = OwnTemplateNames.get();
    for (int i = 0; i < templates.Count(); ++i)
        OwnTemplateNames->AddWithInt(templates.Items(i)->Name(), templates.Items(i)->Id());
    return true;
}

// Reads the stream's full templates and brings them into the sheet, replacing its templates on
// loading and merging on insertion. A second such record in the stream fails the read.
bool TQXFReadContext::ReadAndMergeStyleTemplates(fw::ByteView line)
{
    if (!StyleTemplatesAllowed())
        return true;
    if (Header.StyleTemplates)
        return false;
    // The templates of a sheet that an outer read is filling stay as that read made them.
    if (Loading && !ReplacesSheet)
        return true;
    TQXStyleTemplateCollection* sheetTemplates = Style.StyleTemplates();
    auto templates = fw::Make<TQXStyleTemplateCollection>(nullptr);
    if (Loading && !FolianQXFReadOnlyStyleTemplateNames && sheetTemplates)
        sheetTemplates->Clear();
    bool empty = true;
    if (!ReadStyles(line, *templates, false, empty))
        return false;
    // With this switch the sheet's templates stay untouched and the stream's serve merely as a
    // list of names and identifiers.
    if (FolianQXFReadOnlyStyleTemplateNames)
        return AddStyleTemplateNamesFromCollection(*templates);
    TQXStyleUnits streamUnits = Header.PUnits ? *Header.PUnits : Style.Units();
    // Units are converted before the templates reach the sheet, so that it never receives values
    // in the stream's units.
    if (streamUnits != Style.Units())
        templates->ConvertToDifferentUnits(Style, streamUnits, Style.Units());
    templates->UpdateReferences();
    if (sheetTemplates) {
        if (Loading)
            sheetTemplates->AssignStyleTemplates(*templates, true);
        else
            sheetTemplates->MergeWith(*templates, nullptr);
    }
    // The stream's own collection is kept after the merge, because FindTemplates still has to look
    // up styles by the stream's identifiers, which may differ from those in the sheet.
    OwnTemplates = std::move(templates);
    Header.StyleTemplates = OwnTemplates.get();
    TemplatesRead = true;
    return true;
}

bool TQXFReadContext::AddStyleTemplateNameLine(fw::ByteView line, int lineNo)
{
    if (!StyleTemplatesAllowed())
        return true;
    if (lineNo == 0) {
        if (Header.StyleTemplateNames)
            return false;
        OwnTemplateNames = std::make_unique<TQXStringList>();
        Header.StyleTemplateNames = OwnTemplateNames.get();
        TemplatesRead = true;
    }
    if (!OwnTemplateNames)
        return true;
    if (lineNo % 2 == 0) {
        OwnTemplateNames->Add(QXFStringToString(line, Header.UTF8Strings, Style.DefCodePage()));
        return true;
    }
    int id = 0;
    if (!ReadNumberLine(line, id))
        return false;
    OwnTemplateNames->SetIntData(OwnTemplateNames->Count() - 1, id);
    return true;
}

namespace {

/// The stream's template of an identifier and the style sheet's template of the same name.
struct TQXFTemplatePair {
    TQXStyleTemplate* Stream = nullptr;
    TQXStyleTemplate* Sheet = nullptr;
};

// Goes from a stream identifier to a name and from the name to the sheet's template. If identifier
// 7 is "Quote" in the stream, the result is the sheet's "Quote", whatever its own identifier. A
// names list takes precedence over full templates and leaves pair.Stream null, as it holds no
// formatting.
TQXFTemplatePair FindTemplates(
    const TQXFHeader& header, TQXStyleTemplateCollection* sheetTemplates, int id, bool& found)
{
    TQXFTemplatePair pair;
    found = false;
    TQXUnicodeString name;
    if (header.StyleTemplateNames) {
        for (int i = 0; i < header.StyleTemplateNames->Count(); ++i)
            if (header.StyleTemplateNames->IntData(i) == id) {
                name = header.StyleTemplateNames->Get(i);
                found = true;
                break;
            }
    } else if (auto* templates = dynamic_cast<TQXStyleTemplateCollection*>(header.StyleTemplates)) {
        pair.Stream = templates->FindItemById(id);
        if (pair.Stream) {
            name = pair.Stream->Name();
            found = true;
        }
    }
    if (found && sheetTemplates)
        pair.Sheet = sheetTemplates->FindItemByName(name);
    return pair;
}

} // namespace

namespace {

/// How stored styles take the sheet's templates during one read.
struct TQXFTemplateUse {
    bool Merging = false; ///< The root uses templates and both style read modes merge.
    bool IgnoreSource = false; ///< Inserting while the stream's templates are ignored.
    TQXStyleTemplateCollection* Sheet = nullptr;
};

/// The stream's and the sheet's templates for a paragraph template identifier of the stream.
TQXFTemplatePair GetParaStyleTemplates(const TQXFHeader& header, const TQXFTemplateUse& use, int id)
{
    TQXFTemplatePair pair;
    // When the source's templates are ignored the identifier has no meaning, so each paragraph
    // style gets the sheet's normal template.
    if (use.IgnoreSource)
        pair.Sheet = use.Sheet ? use.Sheet->NormalStyleTemplate() : nullptr;
    else {
        bool found = false;
        pair = FindTemplates(header, use.Sheet, id, found);
    }
    // The fallback also covers identifiers that the stream or the sheet does not know.
    if (!pair.Sheet && FolianAutoAssignNormalStyleTemplate && use.Sheet)
        pair.Sheet = use.Sheet->NormalStyleTemplate();
    return pair;
}

TQXFTemplatePair GetTextStyleTemplates(const TQXFHeader& header, const TQXFTemplateUse& use, bool isHyperlink, int id)
{
    if (!use.IgnoreSource) {
        bool found = false;
        return FindTemplates(header, use.Sheet, id, found);
    }
    TQXFTemplatePair pair;
    // With source templates ignored, hyperlink styles are matched by this fixed template name;
    // other text styles get no text template.
    if (isHyperlink && use.Sheet)
        pair.Sheet = use.Sheet->FindItemByName(u"Hyperlink");
    return pair;
}

TQXFTemplateUse TemplateUse(TQXDataRootProperties& props, TQXStyle& style, bool loading)
{
    TQXFTemplateUse use;
    use.Merging = props.UseStyleTemplates && props.QXFTextStylesReadMode == qxf_sInsertMerge
        && props.QXFParaStylesReadMode == qxf_sInsertMerge;
    use.IgnoreSource = !loading && props.StyleTemplateInsertMode == qxstimIgnoreSourceStyleTemplates;
    use.Sheet = style.StyleTemplates();
    return use;
}

} // namespace

// Replaces the stream's template identifiers in the styles with those of the sheet and, if wanted,
// applies the sheet's formatting. When inserting without merging the pairs stay empty, so the
// identifiers all become -1; loading without merging leaves the styles as they are.
void TQXFReadContext::ApplyStyleTemplates(TCustomQXInfos& styles)
{
    TQXDataRootProperties* props = Data.GetRootProperties();
    TQXFTemplateUse use = TemplateUse(*props, Style, Loading);
    if (Loading && !use.Merging)
        return;
    // Loading with template names only links the styles; their formatting stays as stored.
    bool applyFormatting = (props->StyleTemplateInsertMode == qxstimUseTargetFormatting || Loading)
        && !(Loading && Header.StyleTemplateNames);
    // A names list brings no source formatting to compare a style with, so the modified properties
    // cannot be worked out.
    bool updateModified = !Header.StyleTemplateNames;
    for (int i = 0; i < styles.Count(); ++i) {
        if (auto* para = dynamic_cast<TParaInfo*>(styles.InfoItems(i))) {
            TQXFTemplatePair pair;
            if (use.Merging)
                pair = GetParaStyleTemplates(Header, use, para->StyleTemplateId);
            para->StyleTemplateId = pair.Sheet ? pair.Sheet->GetId() : -1;
            if (!pair.Sheet || !applyFormatting)
                continue;
            // This compares the stored formatting with the stream's template, so it must come
            // before ApplyToParaStyle changes that formatting.
            if (updateModified)
                UpdateModifiedParaStyleProperties(pair.Stream, *para);
            ApplyToParaStyle(pair.Sheet, *para);
        } else if (auto* text = dynamic_cast<TFontInfo*>(styles.InfoItems(i))) {
            TQXFTemplatePair paraPair;
            TQXFTemplatePair textPair;
            if (use.Merging) {
                paraPair = GetParaStyleTemplates(Header, use, text->ParaStyleTemplateId);
                textPair = GetTextStyleTemplates(Header, use, text->Jump, text->StyleTemplateId);
            }
            // A text template equal to the paragraph's adds nothing, so it is dropped and the
            // paragraph template alone is kept.
            if (textPair.Sheet && textPair.Sheet == paraPair.Sheet)
                textPair = {};
            text->StyleTemplateId = textPair.Sheet ? textPair.Sheet->GetId() : -1;
            text->ParaStyleTemplateId = paraPair.Sheet ? paraPair.Sheet->GetId() : -1;
            if ((!textPair.Sheet && !paraPair.Sheet) || !applyFormatting)
                continue;
            if (updateModified)
                UpdateModifiedTextStyleProperties(textPair.Stream, *text, paraPair.Stream);
            ApplyToTextStyle(textPair.Sheet, *text, paraPair.Sheet);
        }
    }
}

// Reads one line of a background record in the order QXFSaveBackground writes it: type name,
// properties, picture. Lines are consumed even when the background is not wanted, so that the
// stream stays in step.
bool TQXFReadContext::ReadBackgroundEx(fw::ByteView line)
{
    int lineNo = Header.DataRead;
    int last = Header.DataCount - 1;
    bool apply = Options.Has(qxfoLoadBack) && Background;
    if (lineNo == 0) {
        Header.Name = QXFStringToString(line, false, Style.DefCodePage());
        // With two lines there are no properties and the picture follows the name directly, so the
        // switch to binary has to happen here.
        if (Header.Name != u"none" && Header.ReadType == qxfrtBinary && last == 1)
            ReadMode = rmBeforeBinary;
        return true;
    }
    bool pictureLine = lineNo == last && Header.Name != u"none";
    if (!pictureLine) {
        if (apply)
            Background->ReadProperyFromString(line);
        if (lineNo == last - 1 && Header.Name != u"none" && Header.ReadType == qxfrtBinary)
            ReadMode = rmBeforeBinary;
        return true;
    }
    if (!apply)
        return true;
    fw::Owned<TQXGraphicFM> picture
        = Header.ReadType == qxfrtBinary ? QXFLoadPictureBinaryEx(line) : QXFLoadPictureEx(line);
    // A picture in an unknown format costs the picture, not the document: it leaves a warning and
    // the read continues.
    if (!picture) {
        AddWarning(qxfwUnknownPicFmt);
        return true;
    }
    // Ownership of the picture passes to the background, so picture must not be used after this.
    Background->AssignImage(std::move(picture), dynamic_cast<IQXBackgroundDocument*>(&Data), nullptr);
    return true;
}

bool TQXFReadContext::ReadBackground_Old(fw::ByteView line)
{
    if (Header.DataRead == 0) {
        if (Header.ReadType == qxfrtBinary)
            ReadMode = rmBeforeBinary;
        return true;
    }
    if (Header.DataRead != 1 || !Options.Has(qxfoLoadBack))
        return true;
    fw::Owned<TQXGraphicFM> bitmap = QXGraphicHandler().CreateGraphicByType(qxgtBitmap);
    if (!bitmap)
        return true;
    if (Header.ReadType == qxfrtBinary)
        QXFLoadPictureBinary(line, *bitmap);
    else if (!QXFLoadPicture(line, *bitmap))
        return false;
    // The local variable keeps ownership of the bitmap, which ends with this function, unlike the
    // picture that ReadBackgroundEx hands over.
    if (Background)
        Background->AssignImage(bitmap.get(), dynamic_cast<IQXBackgroundDocument*>(&Data), nullptr);
    return true;
}

} // namespace folian
