#pragma once

// The state that the native-format writer and reader share with the writing and reading of the document
// records (styles, templates, background, properties, extra documents). Only the container's QXF files
// include it.
//
//   fmxCQXData.QxfWrite.cpp     the writer's frame: version line, items, text records, checkpoints
//   fmxCQXData.QxfRead.cpp      the reader's frame: lines, header lines, inserting items
//   fmxCQXData.QxfRecords.cpp   the bodies of the document records, written and read

#include "document/fmxCQXData.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "items/fmxQXItemTypes.h"

#include <cstdint>
#include <string_view>

namespace fw {
class TCollection;
class TStream;
} // namespace fw

namespace folian {

class TCustomQXItemInfo;
class TCustomQXInfos;
class TQXBackgroundProperties;
class TQXStyle;
class TQXStyleTemplateCollection;

// Record codes of the header line's first field; other negative numbers are item kinds.
inline constexpr int qxfrCheckpoint = -2;
inline constexpr int qxfrOldBackground = -7;
inline constexpr int qxfrVersion = -8;
inline constexpr int qxfrExtraData = -9;
inline constexpr int qxfrBackground = -13;

// Subtypes of the extra-data record.
inline constexpr int qxfxTextStyles = 1;
inline constexpr int qxfxParaStyles = 2;
inline constexpr int qxfxLayout = 3;
inline constexpr int qxfxListStyles = 4;
inline constexpr int qxfxDocProperties = 5;
inline constexpr int qxfxPrevMarkers = 6;
inline constexpr int qxfxDocParameters = 7;
inline constexpr int qxfxExtraDocument = 8;
inline constexpr int qxfxUnits = 9;
inline constexpr int qxfxStyleTemplates = 10;
inline constexpr int qxfxStyleTemplateNames = 11;
inline constexpr int qxfxDocObjects = 12;
inline constexpr int qxfxPixelsPerInch = 13;

// Read types of the header line.
inline constexpr int qxfrtText = 0;
inline constexpr int qxfrtNoBody = 1;
inline constexpr int qxfrtBinary = 2;
inline constexpr int qxfrtHexUnicode = 3;

/// Appends the decimal form of `value`.
void QXFAppendInt(TQXRawByteString& line, std::int64_t value);
/// The numbers separated by single blanks.
TQXRawByteString QXFNumbers(std::initializer_list<std::int64_t> values);
/// The header line of an extra-data record: -9, the line count, 0, 0, the read type, 0 and the subtype.
void QXFWriteExtraHeader(fw::TStream& stream, int lineCount, int readType, int subtype);

/// One call of the writer: the options, the storage mode and the pending text record.
struct TQXFWriteContext {
    TCustomQXData& Data;
    fw::TStream& Stream;
    TQXFSaveScope Scope;
    bool Root;
    PQXScreenAndDevice ScreenAndDevice;
    TQXFOptions Options;
    TQXStyle& Style;

    bool Binary() const { return Options.Has(qxfoSaveBinary); }
    bool PageScope() const { return Scope == qxfss_Page || Scope == qxfss_FromPage; }
    /// 2 in binary mode, else 0: how the bodies of styles, layouts and nested documents are stored.
    int BlockReadType() const { return Binary() ? qxfrtBinary : qxfrtText; }
    /// The bytes as one body line: a binary block in binary mode, a line of hexadecimal text otherwise.
    void WriteBlock(std::string_view bytes) const;

    // Document records (fmxCQXData.QxfRecords.cpp).
    void QXFSaveUnits() const;
    void QXFSavePixelsPerInch() const;
    void QXFSaveBackground(fw::TAlphaColor color, TQXBackgroundProperties& background) const;
    void QXFSaveStyles(int subtype, fw::TCollection& collection) const;
    void QXFSaveStyleTemplateNames(TQXStyleTemplateCollection& templates) const;
    void QXFSaveDocPropertiesStringList() const;
    void QXFSaveDocParameters() const;
    void QXFSaveDocObjects() const;
    void QXFSaveSubDocuments() const;
    void QXFSaveLayout(const TQXLayoutInfo& layout) const;
    /// The document's list markers up to the last one before a saved page.
    void QXFSavePrevMarkers(int startItemNo) const;
};

/// The header of the record being read (one value owned by the reader).
struct TQXFHeader {
    int StyleNo = 0; ///< The kind field: record code, item kind or text style.
    int ParaNo = 0; ///< -1: the item continues the paragraph.
    int ReadType = 0;
    int ExtraValue = 0; ///< The subtype of an extra-data record.
    int DataCount = 0; ///< Body lines announced.
    int DataRead = 0; ///< Body lines read so far.
    /// The item of an item record; for a text record the template copied for every line.
    fw::Owned<TCustomQXItemInfo> Item;
    TQXUnicodeString ClassName; ///< The name line of a named-extra-document record.
    TQXUnicodeString Name; ///< The name line of a non-text item; the first line of a background record.
    int Version = 1;
    int SubVersion = 0;
    bool UTF8Strings = false;
    bool UTF8Complete = false;
    int RaiseEvent = 0;
    int PersistentCheckpoint = 0;
    TQXTag CheckPointTag;
    bool AssociatedTextStyleNameUsed = false;
    TQXStyleUnits* PUnits = nullptr;
    int* PPixelsPerInch = nullptr;
    fw::TCollection* StyleTemplates = nullptr;
    TQXStringList* StyleTemplateNames = nullptr;
    bool FailedBecauseOfProtect = false;
    bool QXFInserted = false;
};

/// One call of the reader: what the records need of it.
struct TQXFReadContext {
    TCustomQXData& Data;
    TQXStyle& Style;
    TQXFOptions Options;
    bool Loading; ///< Styles, templates and document data may be replaced.
    /// The first read in progress of the style sheet, into a root document: only its records may replace
    /// the sheet's styles and templates. A nested read of the same sheet (a note, a cell, an extra document
    /// that shares it) must not replace them under the items that the outer read has checked.
    bool ReplacesSheet;
    TQXFHeader& Header;
    TQXFReadMode& ReadMode;
    TQXIntegerList* TextMap; ///< Empty until a text-style record fills it.
    TQXIntegerList* ParaMap;
    TQXIntegerList* ListMap;
    fw::TAlphaColor& Color;
    TQXBackgroundProperties* Background;
    TQXLayoutInfo* Layout;
    /// Style templates read from this stream (the header's `StyleTemplates` unless the caller gave them).
    fw::Owned<fw::TCollection> OwnTemplates;
    std::unique_ptr<TQXStringList> OwnTemplateNames;
    bool TemplatesRead = false;
    bool TextStylesReplaced = false;
    bool ParaStylesReplaced = false;
    bool ListStylesReplaced = false;
    /// Items, a layout or list markers were read, their style and list numbers checked against the sheet as
    /// it stands: a style record that comes after them may no longer replace a collection.
    bool StyleRefsRead = false;

    void AddWarning(TQXFWarning warning) const;
    bool IsRootDocument() const;

    // Document records (fmxCQXData.QxfRecords.cpp); each answers false when the read must stop.
    bool ReadDocProperty(fw::ByteView line);
    bool ReadBackgroundEx(fw::ByteView line);
    bool ReadBackground_Old(fw::ByteView line);

private:
    bool ReadStyleRecord(fw::ByteView line);
    bool ReadStyles(fw::ByteView line, fw::TCollection& collection, bool isListStyles, bool& empty);
    void MergeStyles(TCustomQXInfos& target, TCustomQXInfos& source, TQXIntegerList* map, TQXFReaderStyleMode mode,
        bool isListStyles);
    bool ReadAndMergeStyleTemplates(fw::ByteView line);
    bool StyleTemplatesAllowed() const;
    bool AddStyleTemplateNameLine(fw::ByteView line, int lineNo);
    bool AddStyleTemplateNamesFromCollection(const TQXStyleTemplateCollection& templates);
    /// Links stored text or paragraph styles to the sheet's templates and, as the insert mode says, formats
    /// them after those templates.
    void ApplyStyleTemplates(TCustomQXInfos& styles);
    void ReadExtraDocument(fw::ByteView line);
    bool ReadLayout(fw::ByteView line);
    bool ReadDocObjects(fw::ByteView line);
    void ReadPrevMarkers(fw::ByteView line);

public:
    /// A list number of the stream as one of the style sheet: through the list map when `useMap` and the
    /// map exists, then held against the sheet's list styles (0, or -1 without list styles, when beyond).
    int MapListNo(int listNo, bool useMap) const;
};

/// The bytes of a body that is stored as hexadecimal text (read type 0) or raw (2); false for text that is
/// not hexadecimal.
bool QXFDecodeBody(fw::ByteView line, int readType, TQXRawByteString& bytes);

} // namespace folian
