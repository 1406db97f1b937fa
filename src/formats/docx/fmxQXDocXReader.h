#pragma once

// The DOCX reader: the sibling of the RTF reader for Office Open XML packages. It opens the ZIP package,
// follows its relationships, reads theme, settings, core properties, numbering and styles into the
// reading records of its base, and walks the body, the notes, the headers and the footers, raising the
// base's events in document order for the importer that it shares with RTF. It builds no document.
//
// A damaged side part is skipped; a missing or broken main document fails the read with
// `qxdocxreDocument`, with `qxdocxreTooDeep` when it nests too deeply to be parsed, or with `qxdocxreStrict` when
// the package is written in the Strict vocabulary, which is not read. What was delivered before a failure stays
// delivered.
//
//     fmxQXDocXReader.cpp             the reader, the package walk, relationships, part lookup, notes parts
//     fmxQXDocXReader.Theme.cpp       theme, settings, core properties, note numbering, the saved state
//     fmxQXDocXReader.Styles.cpp      document defaults, styles and table styles
//     fmxQXDocXReader.Numbering.cpp   lists, list overrides, picture bullets, lists linked to styles
//     fmxQXDocXReader.Properties.cpp  the property elements of paragraphs, runs, tables, rows and cells
//     fmxQXDocXReader.Merging.cpp     copying what a style, a table style part or a table gives
//     fmxQXDocXReadProps.cpp          the style sheets, table styles and row records of this format
//     fmxQXDocXReader.Paragraphs.cpp  paragraphs, runs and sections
//     fmxQXDocXReader.Fields.cpp      fields, hyperlinks, notes, symbols and math
//     fmxQXDocXReader.Pictures.cpp    pictures, shapes and text boxes
//     fmxQXDocXReader.Tables.cpp      tables

#include "formats/docx/fmxQXDocXReadFuncs.h"
#include "formats/docx/fmxQXXmlDoc.h"
#include "formats/rtf/fmxQXRTF.WordReader.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "foundation/fmxQXZip.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folian {

class TQXDocXReader;

// Package parts

/// The parts found through the main relationships, each with a default name.
FW_ENUM(TQXOOXMLDocumentFile, std::uint8_t, qxooxmldfWebSettings, qxooxmldfSettings, qxooxmldfStyles, qxooxmldfTheme,
    qxooxmldfFontTable, qxooxmldfFootnotes, qxooxmldfEndnotes, qxooxmldfNumbering, qxooxmldfApp, qxooxmldfCore,
    qxooxmldfDocument)
using TQXOOXMLDocumentFiles = fw::Set<TQXOOXMLDocumentFile>;

/// The state of an open field.
FW_ENUM(TQXOOXMLFieldProcessingState, std::uint8_t, fpsFieldNone, fpsSimpleField, fpsFieldCode,
    fpsResultForProcessedField, fpsResultForUnprocessedField, fpsFieldToSkip)

/// A loader of one part.
using TQXOOXMLParseEvent = bool (TQXDocXReader::*)(const TQXXMLDocumentRef& document);

/// The namespace of the relationship types of the main vocabulary ("officeDocument", "styles" ...).
inline constexpr std::u16string_view QXOOXMLRelationshipsNamespace
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

/// Where a relationship points: a part of the package, named from its root, or an outside target as
/// written.
struct TQXOOXMLRelation {
    TQXUnicodeString Target;
    bool External = false; ///< TargetMode="External": a URL or a file, never a part.
};

/// Relationships by id or by type; of two with one key the first wins.
class TQXOOXMLRelationList {
public:
    void Clear() { FItems.clear(); }
    /// Keeps an existing entry of that key.
    void Add(fw::UnicodeView key, const TQXOOXMLRelation& relation);
    /// The relation of that key, or null.
    const TQXOOXMLRelation* Find(fw::UnicodeView key) const;
    /// The target of that key; empty when there is none.
    TQXUnicodeString GetValue(fw::UnicodeView key) const;
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::unordered_map<TQXUnicodeString, TQXOOXMLRelation> FItems;
};

/// One open field: its instruction as collected so far and its state.
struct TQXOOXMLField {
    TQXUnicodeString Code;
    TQXOOXMLFieldProcessingState State = fpsFieldNone;
    /// The importer asks on every piece of text whether an open field makes a link or a merge field. So each entry
    /// keeps the index of the nearest entry at or below it that does (-1 for none), as of `KeyedSize` units of code.
    int NearestLink = -1;
    int NearestMerge = -1;
    std::size_t KeyedSize = std::size_t(-1);
};

// Theme (fmxQXDocXReader.Theme.cpp)

/// The major or minor font of the theme.
class TQXOOXMLThemeFont {
public:
    void Clear();

    TQXStringList FFonts; ///< Kept empty; per-script fonts are not read.
    TQXUnicodeString FLatin;
    TQXUnicodeString FCS;
    TQXUnicodeString FEA;
};

// Styles (fmxQXDocXReadProps.cpp)

/// The first entry of each style id in a sheet, built once the sheet is complete; until then, and once
/// the sheet has changed, a lookup scans. Ids compare exactly; an empty id names nothing.
class TQXOOXMLFirstOfId {
public:
    void Clear()
    {
        FFirst.clear();
        FCount = -1;
    }
    template <class IdOf> void Build(int count, IdOf idOf)
    {
        FFirst.clear();
        for (int i = 0; i < count; ++i)
            FFirst.try_emplace(TQXUnicodeString(idOf(i)), i);
        FCount = count;
    }
    template <class IdOf> int Find(fw::UnicodeView id, int count, IdOf idOf) const
    {
        if (id.empty())
            return -1;
        if (FCount == count) {
            const auto found = FFirst.find(TQXUnicodeString(id));
            return found == FFirst.end() ? -1 : found->second;
        }
        for (int i = 0; i < count; ++i)
            if (idOf(i) == id)
                return i;
        return -1;
    }

private:
    std::unordered_map<TQXUnicodeString, int> FFirst;
    int FCount = -1;
};

/// A paragraph or character style, flattened when loaded: it holds the defaults, overlaid by its bases
/// from the most distant to the nearest and by its own properties. The valid sets say what it or its
/// bases define.
class TQXOOXMLStyleSheetEntry : public TCustomQXRTFStyleSheetEntry {
    FW_CLASS(TQXOOXMLStyleSheetEntry, TCustomQXRTFStyleSheetEntry)

public:
    TQXOOXMLStyleSheetEntry();

    /// A paragraph style named "heading N" takes the outline level N.
    void Adjust() override;
    /// The valid sets and the properties; id, name, type and links stay.
    void Assign(const TQXOOXMLStyleSheetEntry& source);

    TQXUnicodeString FStyleId;
    bool FProcessed = false;
    bool FLoading = false; ///< Being loaded: a base chain that comes back here ends.
    TQXUnicodeString FBasedOnId;
    TQXUnicodeString FNextId;
    TQXUnicodeString FLinkId;
    TOOXMLTextProps FValidCharProperties;
    TOOXMLParaProps FValidParaProperties;
    TOOXMLBorderProps FValidParaBorderProperties;
};

class TQXOOXMLStyleSheet : public TCustomQXRTFStyleSheet {
    FW_CLASS(TQXOOXMLStyleSheet, TCustomQXRTFStyleSheet)

public:
    TQXOOXMLStyleSheet() = default;

    TQXOOXMLStyleSheetEntry* AddEntry();
    TQXOOXMLStyleSheetEntry* GetOOXMLEntry(int index) const;
    void Clear() override;
    /// Style ids of base, next and linked styles into indexes.
    void CalculateLinks() override;
    /// The first entry of that id (letter case counts); -1 for none or an empty id.
    int GetEntry(fw::UnicodeView styleId) const;
    /// `GetEntry`, remembering the last answer of each kind.
    int GetCharEntry(fw::UnicodeView styleId);
    int GetParaEntry(fw::UnicodeView styleId);
    /// Copies what the entry defines. Entries are flattened, so the entry alone gives what its chain gives.
    void ApplyToChars(int index, TQXRTFCharProperties& charProps) const;
    void ApplyToPara(int index, TQXRTFParaProperties& paraProps) const;
    TOOXMLTextProps GetValidCharProperties(int index) const;
    TOOXMLParaProps GetValidParaProperties(int index) const;

protected:
    void DoApplyToChars(int index, TQXRTFCharProperties& charProps) const;
    void DoApplyToPara(int index, TQXRTFParaProperties& paraProps) const;

private:
    int FLastParaIndex = 0;
    int FLastCharIndex = 0;
    TQXOOXMLFirstOfId FFirstOfId;
};

// Table records (fmxQXDocXReadProps.cpp)

/// The properties that every row of a table starts from; also the row record of a table style part.
class TQXOOXMLDefRowProperties : public TQXRTFRowProperties {
    FW_CLASS(TQXOOXMLDefRowProperties, TQXRTFRowProperties)

public:
    TQXOOXMLDefRowProperties() = default;

    /// The row defaults, bands of one, no look, automatic fit.
    void Reset() override;
    void Assign(const TQXRTFRowProperties& source, bool assignCells) override;

    int FColBandSize = 1;
    int FRowBandSize = 1;
    TQXRTFBorderSide FInternalHBorder; ///< Between rows.
    TQXRTFBorderSide FInternalVBorder; ///< Between columns.
    TOOXMLBorderProps FValidBorderProperties;
    TQXOOXMLTableLooks FLook;
};

/// One row of a table being read.
class TQXOOXMLRowProperties : public TQXOOXMLDefRowProperties {
    FW_CLASS(TQXOOXMLRowProperties, TQXOOXMLDefRowProperties)

public:
    TQXOOXMLRowProperties() = default;

    void Reset() override;
    void Assign(const TQXRTFRowProperties& source, bool assignCells) override;

    int FGridAfter = 0;
    int FWidthBeforeTw = 0;
    int FWidthAfterTw = 0;
    int FGridBefore = 0; ///< Grid columns skipped before the first cell.
};

/// One conditional part of a table style with the sets of what it defines.
class TQXOOXMLTableStyleItem : public TQXRTFTableStyleItem {
    FW_CLASS(TQXOOXMLTableStyleItem, TQXRTFTableStyleItem)

public:
    explicit TQXOOXMLTableStyleItem(fw::TCollection* collection);

    void Assign(const fw::TPersistent* source) override;
    TQXOOXMLDefRowProperties& DefRowProperties();

    TOOXMLCellProps FValidCellProperties;
    TOOXMLRowProps FValidRowProperties;
    TOOXMLTableProps FValidTableProperties;
    TOOXMLBorderProps FValidCellBorderProperties;
    TOOXMLBorderProps FValidTableBorderProperties;
    TOOXMLTextProps FValidCharProperties;
    TOOXMLParaProps FValidParaProperties;
    TOOXMLBorderProps FValidParaBorderProperties;

protected:
    fw::Owned<TQXRTFRowProperties> CreateRowProperties() override;
};

class TQXOOXMLTableStyleItemsCollection : public TQXRTFTableStyleItemsCollection {
    FW_CLASS(TQXOOXMLTableStyleItemsCollection, TQXRTFTableStyleItemsCollection)

public:
    explicit TQXOOXMLTableStyleItemsCollection(fw::TPersistent* owner = nullptr);

    TQXOOXMLTableStyleItem* GetOOXMLItem(int index) const;
    /// The part of that type, added when missing and `allowAdd`; null otherwise.
    TQXOOXMLTableStyleItem* FindOOXMLItem(TQXRTFTableStyleOverrideType overrideType, bool allowAdd);
};

class TQXOOXMLTableStyle : public TQXRTFTableStyle {
    FW_CLASS(TQXOOXMLTableStyle, TQXRTFTableStyle)

public:
    explicit TQXOOXMLTableStyle(fw::TCollection* collection);

    TQXOOXMLTableStyleItemsCollection& OOXMLItems();

    TQXUnicodeString FStyleId;
    TQXUnicodeString FBasedOnId;
    bool FProcessed = false;
    bool FLoading = false;

protected:
    fw::Owned<TQXRTFTableStyleItemsCollection> CreateItems() override;
};

class TQXOOXMLTableStyleSheet : public TQXRTFTableStyleSheet {
    FW_CLASS(TQXOOXMLTableStyleSheet, TQXRTFTableStyleSheet)

public:
    explicit TQXOOXMLTableStyleSheet(fw::TPersistent* owner = nullptr);

    TQXOOXMLTableStyle* GetOOXMLItem(int index) const;
    TQXOOXMLTableStyle* AddStyle();
    void Clear();
    void CalculateLinks();
    /// The first table style of that id (letter case counts); -1 for none or an empty id.
    int GetEntry(fw::UnicodeView styleId) const;
    TQXOOXMLTableStyle* GetEntryObj(fw::UnicodeView styleId) const;

private:
    TQXOOXMLFirstOfId FFirstOfId;
};

/// The section record: the base record and the part names of the headers and footers, by kind.
class TQXOOXMLSectionProperties : public TQXRTFSectionProperties {
public:
    std::array<TQXUnicodeString, QXRTFHeaderFooterKinds + 1> HeaderFooters;
};

// Numbering

/// A numbering style: the numbering instance that its paragraph properties name.
struct TQXOOXMLListStyle {
    TQXUnicodeString FStyleId;
    std::int64_t FListOverrideIndex = QXRTFNoIndex;
};

/// Records in the order read, found by an id of theirs; of two with one id the first is found.
template <class T, TQXUnicodeString T::*Id> class TQXOOXMLRecordsById {
public:
    void Clear()
    {
        FItems.clear();
        FFirstOfId.clear();
    }
    /// A new record of that id.
    T& Add(fw::UnicodeView id)
    {
        FFirstOfId.try_emplace(TQXUnicodeString(id), Count());
        T& item = FItems.emplace_back();
        item.*Id = id;
        return item;
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    T& Get(int index) { return FItems.at(static_cast<std::size_t>(index)); }
    /// The index of the first record of that id; -1 for none.
    int GetEntry(fw::UnicodeView id) const
    {
        const auto found = FFirstOfId.find(TQXUnicodeString(id));
        return found == FFirstOfId.end() ? -1 : found->second;
    }

private:
    std::vector<T> FItems;
    std::unordered_map<TQXUnicodeString, int> FFirstOfId;
};

using TQXOOXMLListStyleSheet = TQXOOXMLRecordsById<TQXOOXMLListStyle, &TQXOOXMLListStyle::FStyleId>;

/// An abstract numbering definition. One that links to a numbering style takes that style's levels.
class TQXOOXMLList : public TQXRTFList97 {
public:
    bool FProcessed = false; ///< The levels were taken from the linked style.
    bool FProcessing = false;
    TQXUnicodeString FStyleId; ///< "w:numStyleLink".
};

/// A picture bullet: the picture's relationship and the size of its shape.
struct TQXOOXMLNumPicBullet {
    TQXUnicodeString FId;
    TQXUnicodeString FPicId;
    std::int64_t WidthEMU = 0;
    std::int64_t HeightEMU = 0;
};

using TQXOOXMLNumPicBulletCollection = TQXOOXMLRecordsById<TQXOOXMLNumPicBullet, &TQXOOXMLNumPicBullet::FId>;

// Saved state (fmxQXDocXReader.Theme.cpp)

/// The reader's formatting state around a nested document (a note or a text box). Restoring puts the
/// records back in place, so that what a table reader holds across the nested read stays valid.
class TQXDocXState {
public:
    TQXDocXState();

    void Store(const TQXDocXReader& reader);
    void Restore(TQXDocXReader& reader) const;

private:
    TOOXMLTextProps FCurParaCharPropSet;
    TOOXMLParaProps FCurParaPropSet;
    fw::Owned<TQXRTFCharProperties> FCurCharProperties;
    fw::Owned<TQXRTFCharProperties> FParaCharProperties;
    TQXRTFParaProperties FCurParaProperties;
    /// The open tables; a nested read adds its own above them and removes them again.
    int FRowCount = 0;
    int FTableCount = 0;
};

// Merging (fmxQXDocXReader.Merging.cpp)
//
// Each copies from `src` to `dst` exactly the fields whose members are in the sets; nothing else of `dst`
// changes. Border sides and tab stops of `dst` are made as needed.

void AssignSelectedCharProperties(
    const TQXRTFCharProperties& src, TQXRTFCharProperties& dst, const TOOXMLTextProps& textProps);
void AssignSelectedParaProperties(const TQXRTFParaProperties& src, TQXRTFParaProperties& dst,
    const TOOXMLParaProps& paraProps, const TOOXMLBorderProps& borderProps);
void AssignSelectedTableProperties(const TQXOOXMLDefRowProperties& src, TQXOOXMLDefRowProperties& dst,
    const TOOXMLTableProps& tableProps, const TOOXMLBorderProps& borderProps);
void AssignSelectedRowProperties(
    const TQXRTFRowProperties& src, TQXRTFRowProperties& dst, const TOOXMLRowProps& rowProps);
void AssignSelectedCellProperties(const TQXRTFCellProperties& src, TQXRTFCellProperties& dst,
    const TOOXMLCellProps& cellProps, const TOOXMLBorderProps& borderProps);
/// The table's borders onto one cell: inside borders between cells, outer borders at the table's edges.
void AssignSelectedRowPropertiesToCell(const TQXOOXMLDefRowProperties& rowProps, TQXRTFCellProperties& cellProps,
    const TOOXMLBorderProps& borderProps, bool firstColumn, bool lastColumn, bool firstRow, bool lastRow);

/// Gives the item for an OOXML math element, or null; set by an application that converts math.
using TQXDocXMathReadEvent = fw::Event<fw::Owned<fw::TObject>(
    const TQXXMLNode& node, fw::TObject* qxData, fw::TAlphaColor textColor, int fontSizeDouble)>;
extern TQXDocXMathReadEvent QXDocXMathReadEvent;

/// Reads a page that the body embeds (a `w:altChunk` part of HTML or XHTML), from its first byte, where it stands:
/// after what was reported before it and before what follows.
using TQXDocXEmbeddedPageEvent = fw::Event<void(fw::TObject* sender, fw::TStream& page, bool xhtml)>;

// The reader

class TQXDocXReader : public TCustomQXMSWordReader {
    FW_CLASS(TQXDocXReader, TCustomQXMSWordReader)

public:
    explicit TQXDocXReader(fw::TComponent* owner);
    ~TQXDocXReader() override;

    /// The state of a new read: everything read is dropped, the fonts are Times New Roman again.
    void Clear() override;
    /// Reads the package from the stream's position; true when `ErrorCode` is `qxdocxreOK`.
    bool ReadFromStream(fw::TStream& stream) override;
    /// `qxdocxreFileOpenError` when the file cannot be opened.
    bool ReadFromFile(const std::filesystem::path& fileName) override;
    TQXDocXErrorCode ErrorCode() const { return FErrorCode; }
    /// Unassigned, embedded pages are skipped.
    TQXDocXEmbeddedPageEvent OnEmbeddedPage;

    // Fonts and markers (fmxQXDocXReader.Properties.cpp, fmxQXDocXReader.Paragraphs.cpp)
    TQXUnicodeString GetMarkerFontName(const TQXRTFCustomMarkerProperties& marker) const override;
    TQXFontCharset GetMarkerCharset(const TQXRTFCustomMarkerProperties& marker) const override;
    /// The base's answer, else the first of the ASCII, high ANSI, East Asian and complex-script names.
    void GetFontFromCharProps(
        const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const override;

    // Fields being read (fmxQXDocXReader.Fields.cpp)
    bool IsCurHypertext() override;
    bool GetCurHypertextFieldCode(TQXUnicodeString& fieldCode) override;
    bool GetCurMergeFieldCode(TQXUnicodeString& fieldCode) override;
    TQXUnicodeString GetCurFieldCode() override;

    // What was read, for the handlers and the tests
    TQXOOXMLStyleSheet& OOXMLStyleSheet() const;
    TQXOOXMLTableStyleSheet& TableStyleSheet() const { return *FTableStyleSheet; }
    TQXOOXMLListStyleSheet& ListStyleSheet() { return FListStyleSheet; }
    TQXOOXMLNumPicBulletCollection& NumPics() { return FNumPics; }
    const TQXRTFCharProperties& DefCharProperties() const { return *FDefCharProperties; }
    const TQXRTFParaProperties& DefParaProperties() const { return FDefParaProperties; }
    const TQXOOXMLThemeFont& MajorFont() const { return FMajorFont; }
    const TQXOOXMLThemeFont& MinorFont() const { return FMinorFont; }
    const TQXStringList& ColorScheme() const { return FColorScheme; }
    const TQXStringList& ColorSchemeMapping() const { return FColorSchemeMapping; }
    /// The style named "Normal", or null.
    TQXOOXMLStyleSheetEntry* NormalStyleSheetEntry() const { return FNormalStyleSheetEntry; }

    // Parts and relationships (fmxQXDocXReader.cpp)
    /// The relationships part of a part: its folder, "_rels/", its name and ".rels".
    static TQXUnicodeString GetDocRelsName(fw::UnicodeView partName);
    /// The part that `target` names from the part `sourcePart`: from the root when it begins with "/",
    /// else from the source's folder; ".." never climbs above the root.
    static TQXUnicodeString ResolveTarget(fw::UnicodeView sourcePart, fw::UnicodeView target);

protected:
    void Init() override;

    TQXRTFCharProperties* GetCurCharProperties() override;
    TQXRTFParaProperties* GetCurParaProperties() override;
    TQXRTFRowProperties* GetCurRowProperties() override;
    TQXRTFSectionProperties* GetCurSectProperties() override;
    fw::Owned<TCustomQXRTFStyleSheet> CreateStyleSheet() override;

    // Built-in field kinds (fmxQXDocXReader.Fields.cpp)
    bool InsertExternalPicture(TQXRTFPosition& position) override;
    bool InsertSymbol(TQXRTFPosition& position) override;
    bool InsertSeq(TQXRTFPosition& position) override;
    bool InsertPageNumberOrCount(TQXRTFPosition& position) override;
    bool InsertPageCount(TQXRTFPosition& position) override;
    bool InsertOtherField(TQXRTFPosition& position) override;

private:
    friend class TQXDocXState;
    struct TStyleSheetLoad;

    // The package walk (fmxQXDocXReader.cpp)
    TQXDocXErrorCode Parse(fw::TStream& stream);
    void InitReading();
    void DoneReading();
    /// The inflated part; null when the package has none, when it is damaged, or when it would inflate
    /// beyond `maxSize` or beyond what the whole read may inflate.
    std::unique_ptr<TQXMemoryStream> ExtractPart(fw::UnicodeView partName, std::int64_t maxSize);
    /// Parses the part; false when it is missing or cannot be parsed.
    bool GetXMLDoc(fw::UnicodeView partName, TQXXMLDocumentRef& document);
    /// Parses the part and hands it to the loader; false when either fails. Errors stop here.
    bool ParseXML(fw::UnicodeView partName, TQXOOXMLParseEvent event);
    TQXUnicodeString GetDocumentFilePath(TQXOOXMLDocumentFile file) const;
    bool PartExists(fw::UnicodeView partName) const;

    // Relationships (fmxQXDocXReader.cpp)
    /// Reads a relationships part. `sourcePart` is the part it describes (empty for the package), against
    /// which targets resolve.
    bool ReadRelations(const TQXXMLDocumentRef& document, fw::UnicodeView sourcePart,
        const std::function<void(fw::UnicodeView type, fw::UnicodeView id, const TQXOOXMLRelation& relation)>& add);
    bool LoadRelations(const TQXXMLDocumentRef& document);
    bool LoadDocumentRelations(const TQXXMLDocumentRef& document);
    bool LoadSubDocumentRelations(const TQXXMLDocumentRef& document);
    bool LoadListImagesRelations(const TQXXMLDocumentRef& document);

    // Body parts (fmxQXDocXReader.cpp)
    bool LoadDocument(const TQXXMLDocumentRef& document);
    bool LoadHeaderFooter(const TQXXMLDocumentRef& document);
    bool LoadDocumentBody(const TQXXMLNode& element);
    /// The block content of a body, cell, note, text box, header or footer; content controls, inserted
    /// and moved-in text and custom XML are read through, deleted and moved-out text skipped.
    void LoadParagraphs(const TQXXMLNode& container, TQXOOXMLTableStyle* tableStyle,
        TQXRTFTableStyleOverrideTypes overrideTypes, bool sectionFlag);
    void ReadHeadersAndFooters();

    // Notes parts (fmxQXDocXReader.cpp)
    void PrepareFootnotes();
    void PrepareEndnotes();
    void PrepareNotes(TQXOOXMLDocumentFile file, std::string_view rootName, std::string_view noteName,
        TQXXMLDocumentRef& document, std::unordered_map<TQXUnicodeString, TQXXMLNode>& index, bool footnotes);
    TQXXMLNode GetFootnoteNode(fw::UnicodeView id) const;
    TQXXMLNode GetEndnoteNode(fw::UnicodeView id) const;
    void InitFootnoteLoading();
    void InitEndnoteLoading();
    void DoneNoteLoading();

    // Theme, settings and properties (fmxQXDocXReader.Theme.cpp)
    bool LoadTheme(const TQXXMLDocumentRef& document);
    void LoadThemeFont(const TQXXMLNode& node, TQXOOXMLThemeFont& font);
    void LoadColorScheme(const TQXXMLNode& node);
    bool LoadDocSettings(const TQXXMLDocumentRef& document);
    void LoadColorSchemeMapping(const TQXXMLNode& node);
    bool LoadCoreDocProps(const TQXXMLDocumentRef& document);
    /// The note numbering of a "w:sectPr".
    void LoadNoteProperties(const TQXXMLNode& sectPr);

    // Styles (fmxQXDocXReader.Styles.cpp)
    bool LoadStyleSheet(const TQXXMLDocumentRef& document);
    void LoadDocDefaults(const TQXXMLNode& styles);

    // Numbering (fmxQXDocXReader.Numbering.cpp)
    bool LoadLists(const TQXXMLDocumentRef& document);
    void AddNumPicBullet(const TQXXMLNode& element);
    void AddList(const TQXXMLNode& element);
    void LoadListLevel(const TQXXMLNode& element, TQXOOXMLList& list, int defaultIndex);
    void AddListOverride(const TQXXMLNode& element);
    void AddListOverrideLevel(const TQXXMLNode& element, TQXRTFListOverride97& listOverride, int defaultIndex);
    /// A "w:lvlOverride": the start override and the level that replaces the definition's.
    void AddListLevelOverride(const TQXXMLNode& element, TQXRTFListOverride97& listOverride);
    /// Sets the level fields that the elements of an override level name, and adds their flags.
    void LoadOverrideLevelProperties(const TQXXMLNode& element, TQXRTFListLevel97& level, int index);
    fw::Owned<TQXGraphicFM> GetNumPicBulletGraphic(fw::UnicodeView id);
    /// Gives the levels whose run properties set no size the size of the document's default text.
    void SizeUnsizedListLevels();
    void CalculateListStyleReferences();
    void ProcessList(TQXOOXMLList& list);
    /// The list whose levels a list takes through its numbering style; null when the link leads nowhere.
    TQXRTFList97* LinkedList(const TQXOOXMLList& list);

    // Property elements (fmxQXDocXReader.Properties.cpp)
    void LoadParaProperties(TQXRTFParaProperties& paraProps, const TQXXMLNode& node, TOOXMLParaProps& paraPropSet,
        TOOXMLBorderProps& borderPropSet);
    void LoadCharProperties(TQXRTFCharProperties& charProps, const TQXXMLNode& node, TOOXMLTextProps& textPropSet);
    void LoadCellProperties(TQXRTFCellProperties& cellProps, const TQXXMLNode& node, TOOXMLCellProps& cellPropSet,
        TOOXMLBorderProps& borderPropSet);
    void LoadRowProperties(TQXOOXMLDefRowProperties& rowProps, const TQXXMLNode& node, TOOXMLRowProps& rowPropSet);
    void LoadTableProperties(TQXOOXMLDefRowProperties& rowProps, const TQXXMLNode& node, TOOXMLTableProps& tablePropSet,
        TOOXMLBorderProps& borderPropSet);
    /// A theme font name ("minorHAnsi", "majorBidi" ...) as the theme's typeface; empty when unknown.
    TQXUnicodeString GetThemeFontName(fw::UnicodeView themeName) const;
    void GetNodeFontNames(const TQXXMLNode& node, TQXRTFCharProperties& charProps, TOOXMLTextProps& textPropSet) const;
    TQXUnicodeString GetNodeFontName(const TQXXMLNode& node, fw::UnicodeView defaultName) const;

    // Paragraphs, runs and sections (fmxQXDocXReader.Paragraphs.cpp)
    void LoadParagraph(
        const TQXXMLNode& node, TQXOOXMLTableStyle* tableStyle, TQXRTFTableStyleOverrideTypes overrideTypes);
    void LoadRuns(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position);
    void LoadRun(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadBR(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadAlternateContent(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadBDO(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position);
    /// The base text of a ruby as the run's text, then its reading in parentheses, so that the text keeps both.
    void LoadRuby(const TQXXMLNode& node, TQXRTFPosition& position);
    void ApplyRunPropsFromParaProps(const TQXXMLNode& paraPropsNode, TOOXMLTextProps& textPropSet);
    void LoadSectionProperties(const TQXXMLNode& node);
    void ApplyTableStyleToPara(TQXOOXMLTableStyle& tableStyle, const TQXRTFTableStyleOverrideTypes& overrideTypes);
    /// The empty text of a paragraph that reported nothing else.
    void ReportEmptyParagraph(const TQXXMLNode& paraProps, TQXRTFPosition& position);
    void UpdateListMarker(const TQXXMLNode& paraProps);
    /// Text for the importer; the position goes on.
    void ReportText(fw::UnicodeView text, TQXRTFPosition& position);
    /// The branch of alternate content that is read: the choice when its needs are known, else the fallback.
    TQXXMLNode ChooseAlternateContent(const TQXXMLNode& node);
    /// The run's properties in `FCurCharProperties`, over those of the paragraph.
    void LoadRunProperties(const TQXXMLNode& node);
    /// One child of a run read as content; `child` moves on past what the child took with it.
    void LoadRunChild(TQXXMLNode& child, TQXRTFPosition& position);
    void LoadSym(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadLineBreak(TQXRTFPosition& position);

    // Fields, hyperlinks, notes and math (fmxQXDocXReader.Fields.cpp)
    TQXOOXMLFieldProcessingState GetCurFieldProcessingState() const;
    /// The entry nearest the top whose code, upper-cased and without leading blanks, begins with the
    /// prefix; -1 for none.
    int GetFieldIndex(fw::UnicodeView prefix) const;
    /// Brings the link and merge indexes of the open fields up to date with their codes.
    void UpdateFieldKinds();
    TQXUnicodeString MakeHypertextFieldString(
        fw::UnicodeView relationId, fw::UnicodeView anchor, fw::UnicodeView tooltip) const;
    static TQXUnicodeString DoMakeHypertextFieldString(
        fw::UnicodeView target, fw::UnicodeView anchor, fw::UnicodeView tooltip);
    void LoadSimpleField(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position);
    void LoadHyperlink(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position);
    void EndCollectingFieldText(fw::UnicodeView fieldCode, TQXRTFPosition& position);
    /// A "w:fldChar" while no result is collected.
    void LoadFieldChar(const TQXXMLNode& node, TQXRTFPosition& position);
    /// The built-in kinds and the importer on the current field; true when one took it.
    bool RunFieldHandlers(TQXRTFPosition& position);
    /// One child of a run while a field's result is collected as text.
    void CollectRunChild(const TQXXMLNode& run, const TQXXMLNode& child, TQXRTFPosition& position);
    /// A symbol in its font and size; false when the code gives no character.
    bool ReportSymbol(int code, bool unicode, fw::UnicodeView fontName, int sizeDouble, TQXRTFPosition& position);
    /// The "w:t" that follows a note reference as its own mark; empty when the reference has none.
    static TQXXMLNode CustomNoteMark(const TQXXMLNode& reference);
    void LoadNoteBody(const TQXXMLNode& body, bool endnote);
    void LoadNote(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadNoteRef(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadMathObject(const TQXXMLNode& node, TQXRTFPosition& position);

    // Pictures, shapes and text boxes (fmxQXDocXReader.Pictures.cpp)
    void LoadPict(const TQXXMLNode& node, TQXRTFPosition& position);
    bool LoadHorizontalLine(const TQXXMLNode& node);
    bool IsShapePicture(const TQXXMLNode& node) const;
    bool IsShapeTextBox(const TQXXMLNode& node) const;
    void LoadShapePicture(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadShapeTextBox(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadDrawing(const TQXXMLNode& node, TQXRTFPosition& position);
    bool IsDrawingPicture(const TQXXMLNode& node) const;
    bool IsDrawingTextBox(const TQXXMLNode& node) const;
    void LoadDrawingPicture(const TQXXMLNode& node, TQXRTFPosition& position);
    void LoadDrawingTextBox(const TQXXMLNode& node, TQXRTFPosition& position);
    /// The picture of an image relationship of the part being read; null when it cannot be had.
    fw::Owned<TQXGraphicFM> LoadImagePart(fw::UnicodeView relationId);
    void RaisePicture(
        TQXRTFPicture& picture, fw::Owned<TQXGraphicFM>& graphic, fw::UnicodeView fileName, TQXRTFPosition& position);
    /// The box's events around its paragraphs, read with the reader's state saved.
    void ReadTextBox(TQXRTFTextBox& box, const TQXXMLNode& content, TQXRTFPosition& position);

    // Tables (fmxQXDocXReader.Tables.cpp)
    void LoadTable(const TQXXMLNode& node);
    /// An embedded part of the body, handed to `OnEmbeddedPage` when it is a page.
    void LoadAltChunk(const TQXXMLNode& node);
    void LoadTableGrid(const TQXXMLNode& node, std::vector<int>& grid);
    void LoadTableRow(
        const TQXXMLNode& node, TQXOOXMLTableStyle* tableStyle, bool firstRow, bool lastRow, std::vector<int>& grid);
    void LoadTableCell(const TQXXMLNode& node, int& gridIndex, TQXOOXMLTableStyle* tableStyle,
        TQXRTFTableStyleOverrideTypes rowOverrideTypes, bool firstColumn, bool lastColumn, bool firstRow, bool lastRow,
        std::vector<int>& grid);
    bool CallTableEvent(TQXRTFTableEventKind kind);

    // The package
    std::unique_ptr<TQXZipUnpacker> FZip;
    std::int64_t FInflatedTotal = 0; ///< Bytes inflated so far in this read.
    bool FPartTooDeep = false; ///< The last part that `GetXMLDoc` refused nests too deeply.
    bool FStrictPackage = false; ///< The package or its main document uses the Strict vocabulary.
    TQXUnicodeString FDocumentPart; ///< The main document's part name.
    TQXUnicodeString FNumberingPart;
    TQXUnicodeString FRelationsSource; ///< The part whose relationships `LoadSubDocumentRelations` reads.

    // Formatting state
    TOOXMLTextProps FDefCharPropSet;
    TOOXMLTextProps FCurParaCharPropSet;
    TOOXMLParaProps FDefParaPropSet;
    TOOXMLParaProps FCurParaPropSet;
    TOOXMLBorderProps FDefBorderPropSet;
    fw::Owned<TQXRTFCharProperties> FCurCharProperties;
    fw::Owned<TQXRTFCharProperties> FDefCharProperties;
    fw::Owned<TQXRTFCharProperties> FParaCharProperties;
    TQXRTFParaProperties FCurParaProperties;
    TQXRTFParaProperties FDefParaProperties;
    TQXList<TQXOOXMLRowProperties> FCurRowPropertiesList; ///< The current row of each open table, innermost last.
    TQXList<TQXOOXMLDefRowProperties> FTablePropertiesList; ///< Each open table's own properties.
    TQXOOXMLSectionProperties FCurSectProperties;

    // Relationships
    TQXOOXMLRelationList FDocumentRelations; ///< By type: the package's and the main document's others.
    TQXOOXMLRelationList FHeaderFooterFiles; ///< By id.
    TQXOOXMLRelationList FDocumentHyperlinks;
    TQXOOXMLRelationList FDocumentImages;
    TQXOOXMLRelationList FDocumentChunks; ///< By id: the parts that the body embeds whole.
    TQXOOXMLRelationList FListImages;
    TQXOOXMLRelationList FFootnotesImages;
    TQXOOXMLRelationList FFootnotesHyperlinks;
    TQXOOXMLRelationList FEndnotesImages;
    TQXOOXMLRelationList FEndnotesHyperlinks;
    /// The lists of the part being read: the main document's, a note part's, or a header's or footer's.
    TQXOOXMLRelationList* FCurrentImages = nullptr;
    TQXOOXMLRelationList* FCurrentHyperlinks = nullptr;
    TQXUnicodeString FCurrentPart; ///< The part being read, against which its pictures resolve.

    // Fields
    std::vector<TQXOOXMLField> FFields; ///< Open fields, innermost last.
    bool FCollectingText = false;
    bool FCollectingTextFirst = false;
    TQXUnicodeString FCollectedText;
    int FCollectedFieldDepth = 0; ///< Fields begun inside the result being collected.
    bool FParaReported = false; ///< The paragraph being read has given the importer something.
    std::vector<TQXXMLNode> FNotesBeingRead; ///< Note bodies open, outermost first.
    /// How often each note's text has been read, by kind ("f" or "e") and id.
    std::unordered_map<TQXUnicodeString, int> FNoteReads;

    // Theme
    TQXOOXMLThemeFont FMajorFont;
    TQXOOXMLThemeFont FMinorFont;
    TQXStringList FColorSchemeMapping; ///< Theme colour names with their colours as integers.
    TQXStringList FColorScheme;

    // Notes
    TQXXMLDocumentRef FFootnotesXMLDoc;
    TQXXMLDocumentRef FEndnotesXMLDoc;
    TQXUnicodeString FFootnotesPart;
    TQXUnicodeString FEndnotesPart;
    std::unordered_map<TQXUnicodeString, TQXXMLNode> FFootnoteNodes; ///< By id, the first of each.
    std::unordered_map<TQXUnicodeString, TQXXMLNode> FEndnoteNodes;

    TQXDocXErrorCode FErrorCode = qxdocxreOK;
    TQXRTFHeaderFooterType FCurHFType = rtf_hf_MainText;
    fw::Owned<TQXOOXMLTableStyleSheet> FTableStyleSheet;
    TQXOOXMLListStyleSheet FListStyleSheet;
    TQXOOXMLStyleSheetEntry* FNormalStyleSheetEntry = nullptr; ///< Into the style sheet; not owned.
    TQXOOXMLNumPicBulletCollection FNumPics;
};

} // namespace folian
