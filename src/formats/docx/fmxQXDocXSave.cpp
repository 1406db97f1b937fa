// The DOCX package writer: which parts are written, in which order and under which names, with their
// relationships and content types. The WordprocessingML of the parts comes from the document writers
// (fmxCQXData.DocxWrite.cpp, fmxCQXData.DocxParts.cpp).

#include "formats/docx/fmxQXDocXSave.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/docx/fmxQXDocX.h"
#include "formats/rtf/fmxQXHFSavingData.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXZip.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <map>
#include <stdexcept>

namespace folian {

namespace {

// Builds the package in one pass: each part is written into a single reusable memory stream and
// added to the zip under its name, and the stream is then cleared for the next part. Writing the
// parts also fills the saving data shared by the whole save with link and picture catalogs, note
// counters, note bodies and section references, while the writer keeps flags for the optional
// parts. The relationship, note and content type parts are made from that record, so they must
// come after the parts that fill it. A refused part throws, and the entry point turns the
// exception into a false result.
constexpr fw::ByteView kXMLDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr fw::ByteView kRelationshipsStart
    = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
constexpr fw::ByteView kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr fw::TAlphaColor kOpaqueWhite = 0xFFFFFFFF;

/// The header and footer slots of the viewer in the order of the header/footer index.
constexpr TQXFullHeaderFooterType kHeaderFooterSlots[6] = {qxfhftNormalHeader, qxfhftNormalFooter,
    qxfhftFirstPageHeader, qxfhftFirstPageFooter, qxfhftEvenPagesHeader, qxfhftEvenPagesFooter};

/// The package refused a part; the save fails.
struct EDocXPackage : std::runtime_error {
    EDocXPackage() : std::runtime_error("the package refused a part") { }
};

// Builds one relationship. An empty target means the part is named after its kind, so "styles"
// with no target points to "styles.xml". Targets are relative to the folder of the part that owns
// the relationships.
TQXAnsiString RelationStr(fw::ByteView id, fw::ByteView kind, fw::ByteView target, bool external)
{
    TQXAnsiString t = target.empty() ? TQXAnsiString(kind) + ".xml" : TQXAnsiString(target);
    return fw::Format("<Relationship Id=\"%s\" Type=\"%s/%s\" Target=\"%s\"%s/>", id, kOfficeRelationships, kind, t,
        external ? " TargetMode=\"External\"" : "");
}

// Takes the part name without its leading slash and extension: "word/styles" becomes the part name
// "/word/styles.xml".
TQXAnsiString OverrideStr(fw::ByteView name, fw::ByteView kind)
{
    return fw::Format("<Override PartName=\"/%s.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.%s+xml\"/>",
        name, kind);
}

// Maps a file extension to the subtype after "image/". Extensions that already equal their
// subtype, such as "png", pass through unchanged, and the comparison is case-sensitive.
TQXAnsiString ImageContentType(const TQXAnsiString& ext)
{
    if (ext == "emf")
        return "x-emf";
    if (ext == "wmf")
        return "x-wmf";
    if (ext == "ico")
        return "x-icon";
    if (ext == "svg")
        return "svg+xml";
    if (ext == "jpg")
        return "jpeg";
    return ext;
}

/// The state of one save.
struct PackageWriter {
    TCustomFolian& viewer;
    TCustomQXData& root;
    TQXStyle& style;
    TQXZipPacker& zip;
    TQXDocXSavingData& data;
    bool selectionOnly = false;

    // The one buffer all parts are written through. It must be empty when a part begins, so
    // whatever is written here has to be passed to Add before the next part starts.
    fw::TMemoryStream part;
    // Each has... flag is set only once its part is in the zip; the relationships and content
    // types read them so that they name no part that was not added.
    bool hasCore = false, hasSettings = false, hasNumbering = false, saveHF = false;
    // Indexed like kHeaderFooterSlots; an entry stays false for a slot that is absent or empty.
    bool hfWritten[6] = {};

    // Stores the buffer as a part and empties it for the next one. A refusal throws, which
    // abandons the rest of the save.
    void Add(fw::ByteView name)
    {
        if (!zip.Add(TQXRawByteString(name), part.Memory(), static_cast<std::uint32_t>(part.Size())))
            throw EDocXPackage();
        part.Clear();
    }
    void Write(fw::ByteView s) { part.WriteBytes(s); }

    void SaveHeadersFootersAndLists();
    void SaveLists(const TQXHFSavingData* hf);
    void SaveNotes(bool endnotes);
    void SaveDocRelations(fw::ByteView zipName, TQXDocXPart part);
    void SaveRelations();
    void SaveContentTypes();
};

// Writes one numbering part for the main document and the headers and footers together, which is
// why all six documents are passed at once. Without list styles nothing is written and
// hasNumbering stays false.
void PackageWriter::SaveLists(const TQXHFSavingData* hf)
{
    if (style.ListStyles()->Count() == 0)
        return;
    // Without saved headers and footers all six documents are null.
    auto doc = [&](int i) -> TCustomQXData* { return hf ? hf->GetQXData(i) : nullptr; };
    root.SaveOOXMLListTable(part, data, doc(0), doc(1), doc(2), doc(3), doc(4), doc(5));
    Add("word/numbering.xml");
    hasNumbering = true;
}

// Runs before the main document is written, so that the section references in data.SectProps and
// the numbering are ready by then. The numbering is written on both paths, with or without headers
// and footers.
void PackageWriter::SaveHeadersFootersAndLists()
{
    TQXDataRootProperties* props = root.GetRootProperties();
    saveHF = props && viewer.RTFOptions().Has(qxrtfSaveHeaderFooter) && !selectionOnly && props->HasHeaderOrFooter();
    if (!saveHF) {
        SaveLists(nullptr);
        return;
    }
    TQXHFSavingData hf;
    hf.StoreStylesCount(style);
    // Declared after hf, so it runs before hf is destroyed, and it also runs when a part is
    // refused. The style counts are therefore back in place before the main document and the
    // styles part are written.
    fw::ScopeGuard restore([&] { hf.RestoreStylesCount(style); });
    // All six slots are loaded before the numbering is written, because SaveLists needs every
    // document; this loop cannot be merged with the one below.
    for (int i = 0; i < TQXHFSavingData::SlotCount; ++i)
        hf.ProcessQXData(i, props->GetHeaderFooter(kHeaderFooterSlots[i]), viewer);
    SaveLists(&hf);
    for (int i = 0; i < TQXHFSavingData::SlotCount; ++i) {
        TCustomQXData* doc = hf.GetQXData(i);
        if (!doc || doc->IsEmpty())
            continue;
        const TQXDocXPart hfPart = QXDocXHeaderFooterPart(i);
        // Pictures and links are recorded in the catalog of the current part, so this has to be
        // set before the document is written; SaveDocRelations then reads the same catalog.
        data.CurPart = hfPart;
        doc->SaveOOXMLDocumentToStream(part, u"", false, true, false, false, 0, nullptr, data);
        const TQXAnsiString name(QXDocXHeaderFooterName(i));
        Add("word/" + name + ".xml");
        SaveDocRelations("word/_rels/" + name + ".xml.rels", hfPart);
        hfWritten[i] = true;
        // Even slots are headers and odd ones footers, in pairs for default, first and even pages.
        // Slot 3 gives a footerReference of type "first" with the id rIdHF3, the same id that
        // SaveDocRelations gives the part.
        const char* kind = i % 2 == 0 ? "header" : "footer";
        const char* type = i < 2 ? "default" : i < 4 ? "first" : "even";
        data.SectProps += fw::Format("<w:%sReference w:type=\"%s\" r:id=\"rIdHF%d\"/>", kind, type, i);
    }
    data.CurPart = qxdocxpMain;
}

// Wraps the bodies gathered while the other parts were written into a notes part, then writes that
// part's own relationships.
void PackageWriter::SaveNotes(bool endnotes)
{
    const char* kind = endnotes ? "endnote" : "footnote";
    static constexpr fw::ByteView prefixes[] = {"ve", "o", "r", "m", "v", "wp", "w10", "w", "wne"};
    Write(kXMLDeclaration);
    Write(fw::Format("<w:%ss %s>", kind, QX_MakeXMLNSList(prefixes)));
    // The two separators take the ids -1 and 0. Real notes raise their counter before using it, so
    // they begin at 1 and do not collide with these.
    Write(fw::Format("<w:%s w:type=\"separator\" w:id=\"-1\"><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
                     "w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:%s>"
                     "<w:%s w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:pPr><w:spacing w:after=\"0\" "
                     "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:%s>",
        kind, kind, kind, kind));
    // Both branches are lvalues of the same type, so the reference binds to the stream pointer
    // itself and no ownership moves.
    if (const auto& notes = endnotes ? data.EndnotesStream : data.FootnotesStream)
        Write(notes->View());
    Write(fw::Format("</w:%ss>", kind));
    Add(endnotes ? "word/endnotes.xml" : "word/footnotes.xml");
    SaveDocRelations(endnotes ? "word/_rels/endnotes.xml.rels" : "word/_rels/footnotes.xml.rels",
        endnotes ? qxdocxpEndnotes : qxdocxpFootnotes);
}

// Writes the relationships of one part from its catalog. The ids made here must match those
// already written into the part's markup, so the numbering schemes have to change together.
void PackageWriter::SaveDocRelations(fw::ByteView zipName, TQXDocXPart docPart)
{
    TQXDocXRelationCatalog& catalog = data.GetCatalogs(docPart);
    // A part that refers to nothing gets no relationships file. The main document is exempt
    // because it always refers to the font table and the styles.
    if (docPart != qxdocxpMain && catalog.IsEmpty() && !data.HasImageListImagesFor(docPart))
        return;
    Write(kXMLDeclaration);
    Write(kRelationshipsStart);
    if (docPart == qxdocxpMain) {
        Write(RelationStr("rIdFT", "fontTable", {}, false));
        Write(RelationStr("rIdSt", "styles", {}, false));
        for (int i = 0; i < 6; ++i)
            if (hfWritten[i])
                Write(RelationStr(fw::Format("rIdHF%d", i), i % 2 == 0 ? "header" : "footer",
                    TQXAnsiString(QXDocXHeaderFooterName(i)) + ".xml", false));
        if (data.FootnoteIndex != 0)
            Write(RelationStr("rIdFn", "footnotes", {}, false));
        if (data.EndnoteIndex != 0)
            Write(RelationStr("rIdEn", "endnotes", {}, false));
        if (hasNumbering)
            Write(RelationStr("rIdNm", "numbering", {}, false));
        if (hasSettings)
            Write(RelationStr("rIdSet", "settings", {}, false));
    }
    const bool spacesOnly = viewer.Options().Has(qxoPercentEncodedURL);
    // Ids count from 1 in catalog order: the first link is hrId1 and the first picture prId1.
    for (std::size_t n = 0; n < catalog.Hyperlinks.size(); ++n)
        Write(RelationStr(fw::Format("hrId%d", int(n + 1)), "hyperlink",
            QX_MakeOOXMLURLStr(catalog.Hyperlinks[n], spacesOnly), true));
    for (std::size_t n = 0; n < catalog.Images.size(); ++n)
        Write(RelationStr(fw::Format("prId%d", int(n + 1)), "image",
            "media/" + QX_ProcessOOXMLStrA(catalog.Images[n], true, true), false));
    const std::vector<TQXDocXImageListItem>& lists = data.ImageLists();
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const char* ext = lists[l].PicsType == qxdxilptBitmap ? "bmp"
            : lists[l].PicsType == qxdxilptIcon               ? "ico"
                                                              : "png";
        // An image-list picture can be used by several parts but is stored once, so each part
        // lists just the ones it uses. Picture 3 of list 0 is prId0_3, and the underscore keeps it
        // apart from the plain prId numbers.
        for (std::size_t i = 0; i < lists[l].SavedIndices.size(); ++i)
            if (lists[l].SavedIndices[i].Has(docPart))
                Write(RelationStr(fw::Format("prId%d_%d", int(l), int(i)), "image",
                    fw::Format("media/bullet%d_%d.%s", int(l), int(i), ext), false));
    }
    Write("</Relationships>");
    Add(zipName);
}

void PackageWriter::SaveRelations()
{
    Write(kXMLDeclaration);
    Write(kRelationshipsStart);
    Write(RelationStr("rId1", "officeDocument", "word/document.xml", false));
    // Written out in full because this type belongs to the package namespace, while RelationStr
    // prefixes the office document one.
    if (hasCore)
        Write("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
              "metadata/core-properties\" Target=\"docProps/core.xml\"/>");
    Write("</Relationships>");
    Add("_rels/.rels");
}

// Comes last, since it depends on the flags, the note counters and the picture catalogs of all
// parts.
void PackageWriter::SaveContentTypes()
{
    Write(kXMLDeclaration);
    Write("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    std::map<TQXAnsiString, TQXAnsiString> images;
    // Each part has its own relationships, but the package has a single content type list, so the
    // catalogs of all parts are merged here.
    for (int p = 0; p < QXDocXPartCount; ++p)
        for (const TQXAnsiString& name : data.GetCatalogs(static_cast<TQXDocXPart>(p)).Images) {
            const std::size_t dot = name.rfind('.');
            if (dot == TQXAnsiString::npos)
                continue;
            TQXAnsiString ext = name.substr(dot + 1);
            // The map keeps one entry per extension, so ten png pictures still give one Default
            // element; emplace leaves an existing entry alone.
            images.emplace(ext, ImageContentType(ext));
        }
    if (data.HasBitmaps)
        images.emplace("bmp", "bmp");
    if (data.HasIcons)
        images.emplace("ico", "x-icon");
    if (data.HasPng)
        images.emplace("png", "png");
    for (const auto& [ext, subtype] : images)
        Write(fw::Format("<Default Extension=\"%s\" ContentType=\"image/%s\"/>", QX_ProcessOOXMLStrA(ext, true, true),
            QX_ProcessOOXMLStrA(subtype, true, true)));
    Write(OverrideStr("word/document", "document.main"));
    if (data.FootnoteIndex != 0)
        Write(OverrideStr("word/footnotes", "footnotes"));
    if (data.EndnoteIndex != 0)
        Write(OverrideStr("word/endnotes", "endnotes"));
    Write(OverrideStr("word/styles", "styles"));
    Write(OverrideStr("word/fontTable", "fontTable"));
    if (hasNumbering)
        Write(OverrideStr("word/numbering", "numbering"));
    for (int i = 0; i < 6; ++i)
        if (hfWritten[i])
            Write(OverrideStr("word/" + TQXAnsiString(QXDocXHeaderFooterName(i)), i % 2 == 0 ? "header" : "footer"));
    if (hasSettings)
        Write(OverrideStr("word/settings", "settings"));
    if (hasCore)
        Write("<Override PartName=\"/docProps/core.xml\" "
              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>");
    Write("</Types>");
    Add("[Content_Types].xml");
}

} // namespace

// Runs the whole save in its required order. Without a document or a style it returns false before
// touching the stream.
bool QXSaveDocXToStream(TCustomFolian& viewer, fw::TStream& stream, bool selectionOnly)
{
    TCustomQXData* root = viewer.QXData();
    TQXStyle* style = viewer.Style();
    if (!root || !style)
        return false;
    TQXZipPacker zip;
    TQXDocXSavingData data(zip);
    bool result = false;
    try {
        if (!selectionOnly)
            root->DoBeforeSaving();
        // Styles that the save gives documents that stay are made before the count whose surplus goes.
        QXSettleTemplateTextStyles(root);
        if (TQXDataRootProperties* props = root->GetRootProperties())
            for (TQXFullHeaderFooterType slot : kHeaderFooterSlots)
                if (TCustomQXData* hfData = props->GetHeaderFooter(slot); hfData && hfData->GetQXStyle() == style)
                    QXSettleTemplateTextStyles(hfData);
        zip.CreateZipInStream(stream);
        PackageWriter w{viewer, *root, *style, zip, data};
        w.selectionOnly = selectionOnly;
        if (root->SaveOOXMLCorePropertiesToStream(w.part)) {
            w.Add("docProps/core.xml");
            w.hasCore = true;
        }
        const fw::TAlphaColor color = viewer.Color();
        // The flag says whether the page has a background colour worth showing: zero and opaque
        // white both count as none.
        if (root->SaveOOXMLDocumentSettingsToStream(w.part, color != 0 && color != kOpaqueWhite)) {
            w.Add("word/settings.xml");
            w.hasSettings = true;
        }
        w.SaveHeadersFootersAndLists();
        // Set here because SaveHeadersFootersAndLists returns early, without touching CurPart,
        // when there are no headers or footers to save.
        data.CurPart = qxdocxpMain;
        root->SaveOOXMLDocumentToStream(
            w.part, u"", selectionOnly, true, false, false, color, viewer.BackgroundProperties(), data);
        w.Add("word/document.xml");
        root->SaveOOXMLFontTableToStream(w.part);
        w.Add("word/fontTable.xml");
        root->SaveOOXMLStylesToStream(w.part);
        w.Add("word/styles.xml");
        // Must follow word/document.xml, whose writing fills the main catalog and raises the note
        // counters tested for the rIdFn and rIdEn entries.
        w.SaveDocRelations("word/_rels/document.xml.rels", qxdocxpMain);
        if (data.HasNumPics)
            w.SaveDocRelations("word/_rels/numbering.xml.rels", qxdocxpNumbering);
        // A nonzero counter means at least one note was referenced, and its body is by now
        // complete in the notes stream.
        if (data.FootnoteIndex != 0)
            w.SaveNotes(false);
        if (data.EndnoteIndex != 0)
            w.SaveNotes(true);
        w.SaveRelations();
        w.SaveContentTypes();
        result = zip.Close();
    } catch (...) {
        result = false;
    }
    // Reached after a failure too, so a progress display that was started is also ended then.
    if (data.CallProgress)
        root->SaveProgressDone(qxloDocXWrite);
    return result;
}

} // namespace folian
