/*
 * Reads a DOCX package from a ZIP stream: it follows the relationship parts to the other parts,
 * parses each one as XML and passes it to a loader, then walks the body, headers and footers for
 * the importer. `Parse` drives one read in a fixed order, because the package's relationships name
 * the main document, whose own relationships name the side parts, and notes are indexed before the
 * body can refer to them. `ParseXML` turns a damaged part into a false result, and `Parse` acts on
 * that result for the main document alone. The relationship lists, and the two pointers that
 * choose the current ones, are shared by these steps.
 */
#include "formats/docx/fmxQXDocXReader.h"

#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

// Bounds of what a package may inflate to: one XML part, one picture or other part, the whole read.
constexpr std::int64_t MaxXMLPartSize = static_cast<std::int64_t>(QXOOXMLMaxPartSize);
// 256 << 20 is 268,435,456 bytes, or 256 MiB. Four parts of that size use up the 1 GiB that
// `MaxPackageInflation` allows one read, and a fifth is refused whatever its own size, unless it
// is empty.
constexpr std::int64_t MaxOtherPartSize = std::int64_t{256} << 20;
constexpr std::int64_t MaxPackageInflation = std::int64_t{1} << 30;

/// The size of text, in half points, that nothing in a package sizes.
constexpr int OOXMLDefaultSizeDouble = 20;

// These are the tails of relationship types, without the common namespace. `IsRelationshipType`
// compares them exactly, so letter case counts, as in "aFChunk".
constexpr std::u16string_view TypeHeader = u"header";
constexpr std::u16string_view TypeFooter = u"footer";
constexpr std::u16string_view TypeHyperlink = u"hyperlink";
constexpr std::u16string_view TypeImage = u"image";
constexpr std::u16string_view TypeChunk = u"aFChunk";

// `Kind` is the tail of a relationship type, or a whole type when it begins with "http:".
// `DefaultName` serves when the relationships give no target for that type. The entries are
// indexed by enum value, so the table and `TQXOOXMLDocumentFile` must keep the same order.
struct TDocumentFileInfo {
    std::u16string_view Kind;
    std::u16string_view DefaultName;
};

/// By `TQXOOXMLDocumentFile`. The first eight default to the folder "word/".
constexpr std::array<TDocumentFileInfo, 11> DocumentFiles = {{
    {u"webSettings", u"word/webSettings.xml"},
    {u"settings", u"word/settings.xml"},
    {u"styles", u"word/styles.xml"},
    {u"theme", u"word/theme/theme1.xml"},
    {u"fontTable", u"word/fontTable.xml"},
    {u"footnotes", u"word/footnotes.xml"},
    {u"endnotes", u"word/endnotes.xml"},
    {u"numbering", u"word/numbering.xml"},
    {u"extended-properties", u"docProps/app.xml"},
    {u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties", u"docProps/core.xml"},
    {u"officeDocument", u"word/document.xml"},
}};

TQXUnicodeString RelationshipType(std::u16string_view kind)
{
    // The core properties type lies outside the common namespace, so the table spells it out and
    // it passes through unchanged. A short kind such as "styles" gets the namespace put in front.
    if (kind.starts_with(u"http:"))
        return TQXUnicodeString(kind);
    TQXUnicodeString type(QXOOXMLRelationshipsNamespace);
    type.append(kind);
    return type;
}

/// Where the names of the Strict vocabulary begin, relationship types and element namespaces alike.
constexpr std::u16string_view StrictNamespacePrefix = u"http://purl.oclc.org/ooxml/";

bool IsRelationshipType(fw::UnicodeView type, std::u16string_view kind)
{
    // The length test makes the prefix and the tail meet exactly. Without it, a type with extra
    // text between the two would match as well.
    return type.size() == QXOOXMLRelationshipsNamespace.size() + kind.size()
        && type.starts_with(QXOOXMLRelationshipsNamespace) && type.ends_with(kind);
}

/// The folder of a part name, with its "/"; empty at the root.
fw::UnicodeView FolderOf(fw::UnicodeView partName)
{
    // The slash stays in the result, so callers can append a name directly: "word/document.xml"
    // gives "word/", and "document.xml" gives an empty view. The result points into `partName` and
    // must not outlive it.
    const auto slash = partName.rfind(u'/');
    return slash == fw::UnicodeView::npos ? fw::UnicodeView() : partName.substr(0, slash + 1);
}

TQXRawByteString ZipName(fw::UnicodeView partName)
{
    return fw::UnicodeToUtf8(partName);
}

} // namespace

// Relationship lists

void TQXOOXMLRelationList::Add(fw::UnicodeView key, const TQXOOXMLRelation& relation)
{
    // `try_emplace` leaves an existing entry alone. `LoadDocumentRelations` relies on this: the
    // package's relationships are added first, so a later one of the same type from the main
    // document cannot replace them.
    FItems.try_emplace(TQXUnicodeString(key), relation);
}

// The pointer leads into the map. It survives later additions, because an unordered map does not
// move its elements, but not `Clear`.
const TQXOOXMLRelation* TQXOOXMLRelationList::Find(fw::UnicodeView key) const
{
    const auto found = FItems.find(TQXUnicodeString(key));
    return found == FItems.end() ? nullptr : &found->second;
}

TQXUnicodeString TQXOOXMLRelationList::GetValue(fw::UnicodeView key) const
{
    const TQXOOXMLRelation* relation = Find(key);
    return relation ? relation->Target : TQXUnicodeString();
}

// The reader

TQXDocXReader::TQXDocXReader(fw::TComponent* owner) : TCustomQXMSWordReader(owner) { }

TQXDocXReader::~TQXDocXReader() = default;

void TQXDocXReader::Init()
{
    Inherited::Init();
    FCurCharProperties = fw::Make<TQXRTFCharProperties>();
    FDefCharProperties = fw::Make<TQXRTFCharProperties>();
    FParaCharProperties = fw::Make<TQXRTFCharProperties>();
    FTableStyleSheet = fw::Make<TQXOOXMLTableStyleSheet>();
    // `Clear` dereferences the three character records and the table style sheet, so it has to
    // come after they are made.
    Clear();
}

fw::Owned<TCustomQXRTFStyleSheet> TQXDocXReader::CreateStyleSheet()
{
    return fw::Make<TQXOOXMLStyleSheet>();
}

TQXOOXMLStyleSheet& TQXDocXReader::OOXMLStyleSheet() const
{
    // The cast holds because `CreateStyleSheet` makes the sheet with this type. An override that
    // returns another type would break it.
    return static_cast<TQXOOXMLStyleSheet&>(StyleSheet());
}

// Drops what earlier reads left in the records and lists. `Parse` does not call it, and
// relationship lists keep their first entry for a key, so a reader that is used again needs this
// call first or old targets by type would win over new ones.
void TQXDocXReader::Clear()
{
    Inherited::Clear();
    for (TQXRTFCharProperties* props :
        {FCurCharProperties.get(), FDefCharProperties.get(), FParaCharProperties.get()}) {
        props->Reset(0, QXRTFNoIndex);
        props->FontNameDef = u"Times New Roman";
        // A WordprocessingML run that no style, default or property sizes is 10 pt, where RTF's is 12.
        props->SizeDoubleNormal = OOXMLDefaultSizeDouble;
    }
    for (TQXRTFParaProperties* props : {&FCurParaProperties, &FDefParaProperties}) {
        props->Reset();
        props->TabsReady = true;
    }
    FCurRowPropertiesList.Clear();
    FTablePropertiesList.Clear();
    FCurSectProperties.Reset();
    // The part names belong to the derived section record, so they are emptied here, separately
    // from `Reset`.
    FCurSectProperties.HeaderFooters = {};
    for (TQXOOXMLRelationList* list :
        {&FDocumentRelations, &FHeaderFooterFiles, &FDocumentHyperlinks, &FDocumentImages, &FDocumentChunks,
            &FListImages, &FFootnotesImages, &FFootnotesHyperlinks, &FEndnotesImages, &FEndnotesHyperlinks})
        list->Clear();
    FFields.clear();
    FCollectingText = false;
    FCollectingTextFirst = false;
    FCollectedText.clear();
    FMajorFont.Clear();
    FMinorFont.Clear();
    FColorScheme.Clear();
    FColorSchemeMapping.Clear();
    FTableStyleSheet->Clear();
    FListStyleSheet.Clear();
    FNumPics.Clear();
    FDefCharPropSet = {};
    FDefParaPropSet = {};
    FDefBorderPropSet = {};
    FCurParaCharPropSet = {};
    FCurParaPropSet = {};
    // The pointer leads into the style sheet without owning the entry, so it must not outlast the
    // sheet's contents.
    FNormalStyleSheetEntry = nullptr;
}

TQXRTFCharProperties* TQXDocXReader::GetCurCharProperties()
{
    return FCurCharProperties.get();
}

TQXRTFParaProperties* TQXDocXReader::GetCurParaProperties()
{
    return &FCurParaProperties;
}

TQXRTFRowProperties* TQXDocXReader::GetCurRowProperties()
{
    // The list holds one row for each open table with the innermost last, so inside a nested table
    // this is the inner table's row.
    return FCurRowPropertiesList.Last();
}

TQXRTFSectionProperties* TQXDocXReader::GetCurSectProperties()
{
    return &FCurSectProperties;
}

bool TQXDocXReader::ReadFromStream(fw::TStream& stream)
{
    FErrorCode = Parse(stream);
    return FErrorCode == qxdocxreOK;
}

bool TQXDocXReader::ReadFromFile(const std::filesystem::path& fileName)
{
    // The open error is set beforehand and stands if no stream comes back. Otherwise
    // `ReadFromStream` overwrites it with the result of the parse.
    FErrorCode = qxdocxreFileOpenError;
    const std::unique_ptr<fw::TFileStream> stream = OpenDocumentFile(fileName);
    return stream && ReadFromStream(*stream);
}

// The package walk

TQXDocXErrorCode TQXDocXReader::Parse(fw::TStream& stream)
{
    InitReading();
    // The guard runs on each way out, including an exception that passes through, so the archive
    // and the parsed notes do not outlive the read.
    fw::ScopeGuard done([this] { DoneReading(); });
    FStrictPackage = false;
    if (!FZip->OpenZipStream(stream))
        return qxdocxreUnpack;

    // The results of this and the following side parts are ignored on purpose: a missing or broken
    // one leaves its defaults and the read goes on. This call must come first, as it supplies the
    // main document's name.
    ParseXML(u"_rels/.rels", &TQXDocXReader::LoadRelations);
    FDocumentPart = GetDocumentFilePath(qxooxmldfDocument);
    // Fills `FDocumentRelations` with the types that the `GetDocumentFilePath` calls below look
    // up. Called earlier, they would see only the package's relationships and mostly fall back to
    // default names.
    ParseXML(GetDocRelsName(FDocumentPart), &TQXDocXReader::LoadDocumentRelations);
    FNumberingPart = GetDocumentFilePath(qxooxmldfNumbering);
    ParseXML(GetDocRelsName(FNumberingPart), &TQXDocXReader::LoadListImagesRelations);
    ParseXML(GetDocumentFilePath(qxooxmldfTheme), &TQXDocXReader::LoadTheme);
    ParseXML(GetDocumentFilePath(qxooxmldfSettings), &TQXDocXReader::LoadDocSettings);
    ParseXML(FNumberingPart, &TQXDocXReader::LoadLists);
    ParseXML(GetDocumentFilePath(qxooxmldfCore), &TQXDocXReader::LoadCoreDocProps);
    // Numbering styles look their numbering instance up, so styles come after numbering.
    ParseXML(GetDocumentFilePath(qxooxmldfStyles), &TQXDocXReader::LoadStyleSheet);
    SizeUnsizedListLevels();
    CalculateListStyleReferences();
    // Both note parts are indexed before the body, so that `GetFootnoteNode` and `GetEndnoteNode`
    // can answer while it is being read.
    PrepareFootnotes();
    PrepareEndnotes();

    if (!ParseXML(FDocumentPart, &TQXDocXReader::LoadDocument)) {
        // `FPartTooDeep` describes the last part given to `GetXMLDoc`, so it has to be tested
        // before another part is parsed. Nesting depth is reported ahead of the Strict vocabulary
        // when both apply.
        if (FPartTooDeep)
            return qxdocxreTooDeep;
        return FStrictPackage ? qxdocxreStrict : qxdocxreDocument;
    }
    if (OnHeaderFooter)
        ReadHeadersAndFooters();
    if (OnEndParsing)
        OnEndParsing(this);
    return qxdocxreOK;
}

// Works from the section record as the body left it, so it has to follow the body. A kind is
// skipped when it has no part name, when the package lacks the part, or when the handler leaves
// `supported` false.
void TQXDocXReader::ReadHeadersAndFooters()
{
    for (int ordinal = 0; ordinal < fw::EnumCount<TQXRTFHeaderFooterType>(); ++ordinal) {
        const auto kind = static_cast<TQXRTFHeaderFooterType>(ordinal);
        const TQXUnicodeString& name = FCurSectProperties.HeaderFooters[kind];
        if (name.empty() || !PartExists(name))
            continue;
        bool supported = false;
        OnHeaderFooter(this, kind, true, supported);
        if (!supported)
            continue;
        // The closing call comes also when the reading fails, so that the importer returns to the body.
        try {
            FCurHFType = kind;
            // Targets in the header's relationships part resolve against this name, so it is set
            // before that part is parsed.
            FRelationsSource = name;
            ParseXML(GetDocRelsName(name), &TQXDocXReader::LoadSubDocumentRelations);
            ParseXML(name, &TQXDocXReader::LoadHeaderFooter);
        } catch (const EQXRTFReadAbandoned&) {
            // An abandoned read goes straight out, without the closing call that other failures
            // get.
            throw;
        } catch (...) {
            OnHeaderFooter(this, kind, false, supported);
            throw;
        }
        OnHeaderFooter(this, kind, false, supported);
    }
}

// Resets the package state and points the current lists at the main document's. It leaves styles,
// properties and relationship lists alone, as those are emptied by `Clear`.
void TQXDocXReader::InitReading()
{
    FZip = std::make_unique<TQXZipUnpacker>();
    FInflatedTotal = 0;
    FCurHFType = rtf_hf_MainText;
    FCurrentImages = &FDocumentImages;
    FCurrentHyperlinks = &FDocumentHyperlinks;
}

void TQXDocXReader::DoneReading()
{
    FFootnotesXMLDoc = {};
    FEndnotesXMLDoc = {};
    FFootnoteNodes.clear();
    FEndnoteNodes.clear();
    FNoteReads.clear();
    FZip.reset();
}

bool TQXDocXReader::PartExists(fw::UnicodeView partName) const
{
    return FZip && FZip->FileExists(ZipName(partName));
}

std::unique_ptr<TQXMemoryStream> TQXDocXReader::ExtractPart(fw::UnicodeView partName, std::int64_t maxSize)
{
    if (!FZip)
        return nullptr;
    const int index = FZip->GetIndexOfFile(ZipName(partName));
    const std::int64_t size = FZip->GetUncompressedSize(index);
    // The total is subtracted from the limit rather than added to the size, so a huge declared
    // size cannot overflow. With 900 MiB already counted, 124 MiB remain, and a picture of 200 MiB
    // is refused although it is below its own limit.
    if (size < 0 || size > maxSize || size > MaxPackageInflation - FInflatedTotal)
        return nullptr;
    // Counted only after the check, so the total stays within `MaxPackageInflation`. The declared
    // size is charged even if the extraction then yields nothing.
    FInflatedTotal += size;
    return FZip->ExtractFileByIndex(index);
}

bool TQXDocXReader::GetXMLDoc(fw::UnicodeView partName, TQXXMLDocumentRef& document)
{
    document = {};
    // Reset for each part, so that a side part that nested too deeply earlier does not colour the
    // error given for the main document.
    FPartTooDeep = false;
    std::unique_ptr<TQXMemoryStream> stream = ExtractPart(partName, MaxXMLPartSize);
    if (!stream)
        return false;
    try {
        LoadXMLFromStream(document, *stream);
    } catch (const fw::EXmlTooDeep&) {
        document = {};
        FPartTooDeep = true;
        return false;
    } catch (const std::exception&) {
        document = {};
        return false;
    }
    return true;
}

bool TQXDocXReader::ParseXML(fw::UnicodeView partName, TQXOOXMLParseEvent event)
{
    TQXXMLDocumentRef document;
    if (!GetXMLDoc(partName, document))
        return false;
    try {
        // The loader runs inside the `try`, so an exception in the middle of a part also ends in
        // false. Events raised before that point are not taken back.
        return (this->*event)(document);
    } catch (const EQXRTFReadAbandoned&) {
        // Passed on so that giving up the read ends it entirely instead of counting as one damaged
        // part.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

TQXUnicodeString TQXDocXReader::GetDocumentFilePath(TQXOOXMLDocumentFile file) const
{
    const TDocumentFileInfo& info = DocumentFiles[file];
    TQXUnicodeString name = FDocumentRelations.GetValue(RelationshipType(info.Kind));
    // Also taken when the relationship exists with an empty target. The default name need not
    // exist in the package; `ParseXML` then returns false.
    if (name.empty())
        name = info.DefaultName;
    return name;
}

TQXUnicodeString TQXDocXReader::GetDocRelsName(fw::UnicodeView partName)
{
    // "word/document.xml" splits into "word/" and "document.xml" and gives
    // "word/_rels/document.xml.rels". A part at the root gives "_rels/document.xml.rels".
    const fw::UnicodeView folder = FolderOf(partName);
    TQXUnicodeString result(folder);
    result += u"_rels/";
    result += partName.substr(folder.size());
    result += u".rels";
    return result;
}

// From "word/document.xml", the target "../media/./a.png" becomes "word/../media/./a.png". The
// ".." removes "word" and the "." is dropped, which leaves "media/a.png". A target of
// "/media/a.png" skips the source's folder and gives the same name.
TQXUnicodeString TQXDocXReader::ResolveTarget(fw::UnicodeView sourcePart, fw::UnicodeView target)
{
    TQXUnicodeString path;
    if (!target.starts_with(u'/') && !target.starts_with(u'\\'))
        path = FolderOf(sourcePart);
    path += target;
    std::replace(path.begin(), path.end(), u'\\', u'/');
    // Segment by segment: "." stays, ".." goes up but never above the root, empty segments drop.
    std::vector<fw::UnicodeView> segments;
    // The segments are views into `path`, so it must not change from here until the result has
    // been joined.
    const fw::UnicodeView all(path);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(u'/', start);
        if (end == fw::UnicodeView::npos)
            end = all.size();
        const fw::UnicodeView segment = all.substr(start, end - start);
        if (segment == u"..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        // When the last segment ends at the end of the text, this moves `start` one past the size
        // and ends the loop. An empty path takes one pass and gives an empty name.
        start = end + 1;
    }
    TQXUnicodeString result;
    for (const fw::UnicodeView segment : segments) {
        if (!result.empty())
            result += u'/';
        result += segment;
    }
    return result;
}

// Relationships

bool TQXDocXReader::ReadRelations(const TQXXMLDocumentRef& document, fw::UnicodeView sourcePart,
    const std::function<void(fw::UnicodeView type, fw::UnicodeView id, const TQXOOXMLRelation& relation)>& add)
{
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "Relationships")
        return false;
    for (const TQXXMLNode& child : root.Elements()) {
        if (child.Name() != "Relationship")
            continue;
        const TQXUnicodeString type = child.Attribute("Type");
        const TQXUnicodeString target = child.Attribute("Target");
        TQXOOXMLRelation relation;
        relation.External = child.AttributeUtf8("TargetMode") == "External";
        // A hyperlink's target is kept as written; other targets inside the package become part names.
        if (relation.External || IsRelationshipType(type, TypeHyperlink))
            relation.Target = target;
        else
            relation.Target = ResolveTarget(sourcePart, target);
        add(type, child.Attribute("Id"), relation);
    }
    return true;
}

bool TQXDocXReader::LoadRelations(const TQXXMLDocumentRef& document)
{
    return ReadRelations(
        document, u"", [this](fw::UnicodeView type, fw::UnicodeView, const TQXOOXMLRelation& relation) {
            // A Strict type does not match the types that `GetDocumentFilePath` looks for, so the
            // default name is tried. If that fails, this flag lets `Parse` report the vocabulary
            // rather than a broken document.
            if (type.starts_with(StrictNamespacePrefix) && type.ends_with(u"/officeDocument"))
                FStrictPackage = true;
            FDocumentRelations.Add(type, relation);
        });
}

// A document can have many headers, links, pictures and chunks, so those are kept by id. The rest
// go by type into `FDocumentRelations`, which is not cleared here because it already holds the
// package's entries.
bool TQXDocXReader::LoadDocumentRelations(const TQXXMLDocumentRef& document)
{
    FHeaderFooterFiles.Clear();
    FDocumentHyperlinks.Clear();
    FDocumentImages.Clear();
    FDocumentChunks.Clear();
    return ReadRelations(
        document, FDocumentPart, [this](fw::UnicodeView type, fw::UnicodeView id, const TQXOOXMLRelation& relation) {
            if (IsRelationshipType(type, TypeHeader) || IsRelationshipType(type, TypeFooter))
                FHeaderFooterFiles.Add(id, relation);
            else if (IsRelationshipType(type, TypeHyperlink))
                FDocumentHyperlinks.Add(id, relation);
            else if (IsRelationshipType(type, TypeImage))
                FDocumentImages.Add(id, relation);
            else if (IsRelationshipType(type, TypeChunk))
                FDocumentChunks.Add(id, relation);
            else
                FDocumentRelations.Add(type, relation);
        });
}

bool TQXDocXReader::LoadSubDocumentRelations(const TQXXMLDocumentRef& document)
{
    // Fills whichever lists the two pointers select: a note part's own between
    // `InitFootnoteLoading` or `InitEndnoteLoading` and `DoneNoteLoading`, and the main document's
    // otherwise. Headers and footers therefore overwrite the body's lists, which is possible only
    // because the body is finished by then.
    FCurrentHyperlinks->Clear();
    FCurrentImages->Clear();
    return ReadRelations(
        document, FRelationsSource, [this](fw::UnicodeView type, fw::UnicodeView id, const TQXOOXMLRelation& relation) {
            if (IsRelationshipType(type, TypeHyperlink))
                FCurrentHyperlinks->Add(id, relation);
            else if (IsRelationshipType(type, TypeImage))
                FCurrentImages->Add(id, relation);
        });
}

bool TQXDocXReader::LoadListImagesRelations(const TQXXMLDocumentRef& document)
{
    FListImages.Clear();
    return ReadRelations(
        document, FNumberingPart, [this](fw::UnicodeView type, fw::UnicodeView id, const TQXOOXMLRelation& relation) {
            if (IsRelationshipType(type, TypeImage))
                FListImages.Add(id, relation);
        });
}

// Body parts

bool TQXDocXReader::LoadDocument(const TQXXMLDocumentRef& document)
{
    const TQXXMLNode root = document.DocumentElement();
    // Tested before the element name, so that a Strict document is reported as such and not as an
    // unknown root.
    if (root.NamespaceURI().starts_with("http://purl.oclc.org/ooxml/")
        || root.AttributeUtf8("w:conformance") == "strict") {
        FStrictPackage = true;
        return false;
    }
    if (root.Name() != "w:document")
        return false;
    FCurHFType = rtf_hf_MainText;
    return LoadDocumentBody(root);
}

bool TQXDocXReader::LoadDocumentBody(const TQXXMLNode& element)
{
    const TQXXMLNode body = FindChildNode(element, "w:body", QXOOXML_NS_W);
    if (!body)
        return false;
    LoadParagraphs(body, nullptr, {}, true);
    return true;
}

bool TQXDocXReader::LoadHeaderFooter(const TQXXMLDocumentRef& document)
{
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "w:hdr" && root.Name() != "w:ftr")
        return false;
    LoadParagraphs(root, nullptr, {}, true);
    return true;
}

// Walks the blocks in document order and calls itself for wrappers, passing the style arguments
// and `sectionFlag` on unchanged. A paragraph inside a content control is thus read as if it stood
// directly in the container.
void TQXDocXReader::LoadParagraphs(const TQXXMLNode& container, TQXOOXMLTableStyle* tableStyle,
    TQXRTFTableStyleOverrideTypes overrideTypes, bool sectionFlag)
{
    for (const TQXXMLNode& child : container.Elements()) {
        const std::string_view name = child.Name();
        if (name == "w:p") {
            LoadParagraph(child, tableStyle, overrideTypes);
        } else if (name == "w:tbl") {
            LoadTable(child);
        } else if (name == "w:sectPr") {
            // Section properties count only where the caller allows them and only in the main
            // text, so a header or footer cannot alter the section being read.
            if (sectionFlag && FCurHFType == rtf_hf_MainText)
                LoadSectionProperties(child);
        } else if (name == "w:sdt") {
            // A content control holds its blocks in its content.
            if (const TQXXMLNode content = FindChildNode(child, "w:sdtContent", QXOOXML_NS_W))
                LoadParagraphs(content, tableStyle, overrideTypes, sectionFlag);
        } else if (name == "w:ins" || name == "w:moveTo" || name == "w:smartTag" || name == "w:customXml") {
            LoadParagraphs(child, tableStyle, overrideTypes, sectionFlag);
        } else if (name == "w:altChunk") {
            LoadAltChunk(child);
        }
        // Anything else, deleted and moved-out text among it, is skipped with its content.
    }
}

void TQXDocXReader::LoadAltChunk(const TQXXMLNode& node)
{
    // The body's relationships list the embedded parts; those of notes and headers are not kept.
    if (!OnEmbeddedPage || FCurHFType != rtf_hf_MainText || FCurrentHyperlinks != &FDocumentHyperlinks)
        return;
    const TQXOOXMLRelation* relation = FDocumentChunks.Find(GetAttribute(node, "r:id"));
    // An external target lies outside the package and is not fetched.
    if (!relation || relation->External || relation->Target.empty())
        return;
    // Other kinds of embedded parts (plain text, RTF, MIME archives, packages) are not read.
    const TQXUnicodeString ext = QXLowerCaseW(QXExtractFileExtW(relation->Target));
    // The extension is lower-cased first, so "Page.XHTML" counts as XHTML. The flag tells the
    // handler which of the two kinds it gets.
    const bool xhtml = ext == u".xhtml";
    if (!xhtml && ext != u".htm" && ext != u".html")
        return;
    std::unique_ptr<TQXMemoryStream> page = ExtractPart(relation->Target, MaxOtherPartSize);
    if (!page)
        return;
    page->SetPosition(0);
    OnEmbeddedPage(this, *page, xhtml);
}

// Notes parts

void TQXDocXReader::PrepareNotes(TQXOOXMLDocumentFile file, std::string_view rootName, std::string_view noteName,
    TQXXMLDocumentRef& document, std::unordered_map<TQXUnicodeString, TQXXMLNode>& index, bool footnotes)
{
    const TQXUnicodeString name = GetDocumentFilePath(file);
    index.clear();
    GetXMLDoc(name, document);
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != rootName) {
        document = {};
        return;
    }
    // Of several notes with one id, `try_emplace` keeps the first. The nodes come from `document`,
    // a member of the reader, which holds the parsed part until `DoneReading`.
    for (const TQXXMLNode& note : root.Elements())
        if (note.Name() == noteName)
            index.try_emplace(note.Attribute("w:id"), note);
    if (footnotes)
        InitFootnoteLoading();
    else
        InitEndnoteLoading();
    // Puts the current lists back to the main document's on leaving, even by an exception.
    // Otherwise the body would look its pictures and links up among those of the notes.
    fw::ScopeGuard done([this] { DoneNoteLoading(); });
    const TQXUnicodeString saved = std::exchange(FRelationsSource, name);
    ParseXML(GetDocRelsName(name), &TQXDocXReader::LoadSubDocumentRelations);
    FRelationsSource = saved;
}

void TQXDocXReader::PrepareFootnotes()
{
    PrepareNotes(qxooxmldfFootnotes, "w:footnotes", "w:footnote", FFootnotesXMLDoc, FFootnoteNodes, true);
}

void TQXDocXReader::PrepareEndnotes()
{
    PrepareNotes(qxooxmldfEndnotes, "w:endnotes", "w:endnote", FEndnotesXMLDoc, FEndnoteNodes, false);
}

TQXXMLNode TQXDocXReader::GetFootnoteNode(fw::UnicodeView id) const
{
    // An unknown id gives an empty node, so callers have to test the result before reading the
    // note.
    const auto found = FFootnoteNodes.find(TQXUnicodeString(id));
    return found == FFootnoteNodes.end() ? TQXXMLNode() : found->second;
}

TQXXMLNode TQXDocXReader::GetEndnoteNode(fw::UnicodeView id) const
{
    const auto found = FEndnoteNodes.find(TQXUnicodeString(id));
    return found == FEndnoteNodes.end() ? TQXXMLNode() : found->second;
}

void TQXDocXReader::InitFootnoteLoading()
{
    FCurrentImages = &FFootnotesImages;
    FCurrentHyperlinks = &FFootnotesHyperlinks;
}

void TQXDocXReader::InitEndnoteLoading()
{
    FCurrentImages = &FEndnotesImages;
    FCurrentHyperlinks = &FEndnotesHyperlinks;
}

void TQXDocXReader::DoneNoteLoading()
{
    FCurrentImages = &FDocumentImages;
    FCurrentHyperlinks = &FDocumentHyperlinks;
}

} // namespace folian
