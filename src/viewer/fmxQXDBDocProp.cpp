/*
 * Moves a document between a viewer and a database field. Loading takes the field's bytes into a
 * memory stream, offers them to the viewer's custom-format event, then to its own format
 * detection, and finally formats the viewer. Problems met on the way, an unsuitable field or an
 * exception, become text in the document instead of errors for the caller. Saving picks a writer
 * by the property's field format; for wide memo fields the result is text in UTF-16 code units, so
 * binary formats are replaced by RTF there.
 */
#include "viewer/fmxQXDBDocProp.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/data/fwDB.h"

namespace folian {
namespace {

const TQXUnicodeString SUnsupportedFieldType = u"Unsupported field type: BLOB is required";

bool IsWideMemo(const fw::TField& field)
{
    return field.DataType() == fw::ftWideMemo;
}

TQXUnicodeString MessageOf(const std::exception& e)
{
    // Framework exceptions carry a Unicode message of their own; the text of other exceptions is
    // read as UTF-8.
    if (auto* fwError = dynamic_cast<const fw::Exception*>(&e))
        return fwError->Message();
    return fw::Utf8ToUnicode(e.what());
}

void WriteUtf16(fw::TStream& stream, fw::UnicodeView text)
{
    // Each code unit becomes two bytes, low byte first: U+20AC is written as AC 20. A surrogate
    // pair simply takes four bytes.
    fw::RawByteString bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    stream.WriteBytes(bytes);
}

/// RTF whose bytes, read as code page 1252, are written as UTF-16 code units; pictures go as hexadecimal
/// text so that the RTF stays text.
bool SaveRTFAsUtf16(TCustomFolian& viewer, fw::TStream& stream)
{
    TQXDataRootProperties* props = viewer.RootProperties();
    const TQXRTFOptions saved = props->RTFOptions;
    // The options belong to the viewer, so they are put back on every way out, also on a failed
    // save or an exception.
    fw::ScopeGuard restore([&] { props->RTFOptions = saved; });
    props->RTFOptions.Exclude(qxrtfSavePicturesBinary);
    // Saving into a buffer first means that a failed save leaves the caller's stream untouched.
    fw::TMemoryStream rtf;
    if (!viewer.SaveRTFToStream(rtf, false))
        return false;
    rtf.SetPosition(0);
    WriteUtf16(stream, QXU_AnsiToUnicode(1252, rtf.ReadBytes(rtf.Size())));
    return true;
}

/// The complete page with the current settings, written as UTF-8 that names itself "utf-16" and then
/// turned into UTF-16 code units.
bool SaveHTMLAsUtf16(TCustomFolian& viewer, fw::TStream& stream)
{
    TQXHTMLSaveProperties* props = viewer.HTMLSaveProperties();
    if (!props)
        return false;
    // Both settings are remembered because both are changed below; the guard restores them on
    // every exit.
    const TQXHTMLEncoding encoding = props->Encoding();
    const TQXUnicodeString encodingStr = props->EncodingStr();
    fw::ScopeGuard restore([&] {
        props->SetEncoding(encoding);
        props->SetEncodingStr(encodingStr);
    });
    props->SetEncoding(qxhtmleUTF8);
    props->SetEncodingStr(u"utf-16");
    fw::TMemoryStream html;
    if (!viewer.SaveHTMLToStream(html, u"", qxhtmlspComplete))
        return false;
    WriteUtf16(stream, fw::Utf8ToUnicode(html.View()));
    return true;
}

} // namespace

// False only for a source that is no field or a viewer without styles, which lets the next
// assigner try. In other cases the pair counts as handled, even if the load failed or was skipped.
bool TQXDBDocumentPropertyAssigner::AssignToDocument(TQXDocumentProperty& doc, const fw::TPersistent& source)
{
    auto* field = dynamic_cast<const fw::TField*>(&source);
    TCustomFolian& owner = *doc.Owner();
    if (!field || !owner.Style())
        return false;
    const bool hadFocus = owner.IsFocused();
    bool loaded = true;
    try {
        auto* blob = dynamic_cast<const fw::TBlobField*>(field);
        // Both tests must pass: the field has to call itself a BLOB and be of the class that gives
        // access to the bytes.
        if (!field->IsBlob() || !blob) {
            doc.DoBeforeLoading();
            owner.AddNLW(SUnsupportedFieldType, 0, 0);
        } else {
            fw::TMemoryStream stream;
            stream.WriteBytes(blob->Bytes());
            // The comparison makes sense only for the native format, since the current document is
            // saved natively for it. On a match nothing is cleared, no event is raised and the
            // formatting stays.
            if (doc.CheckEquality && doc.FieldFormat() == qxdbQXF) {
                fw::TMemoryStream current;
                owner.SaveQXFToStream(current, false);
                current.SetPosition(0);
                loaded = current.ReadBytes(current.Size()) != blob->Bytes();
            }
            if (loaded) {
                // This clears the document, so it has to come after the comparison above, which
                // still needs the old content.
                doc.DoBeforeLoading();
                bool doDefault = true;
                if (owner.OnLoadCustomFormat) {
                    // Writing left the position at the end. It is rewound here for the handler and
                    // again below, as the handler may have read from the stream before leaving the
                    // work to the default loader.
                    stream.SetPosition(0);
                    owner.OnLoadCustomFormat(&owner, stream, doDefault);
                }
                if (doDefault) {
                    stream.SetPosition(0);
                    const bool markdown = doc.AllowMarkdown || doc.FieldFormat() == qxdbMarkdown;
                    // UTF-16 needs whole pairs of bytes, so a wide memo of, say, 7 bytes is read
                    // by the general loader instead. The native format is not in the list because
                    // saving to a wide memo writes RTF in its place.
                    if (IsWideMemo(*field) && blob->BlobSize() % 2 == 0) {
                        TQXLoadFormats formats{qxlfHTML, qxlfRTF, markdown ? qxlfMarkdown : qxlfText};
                        bool unicode = false;
                        TQXLoadFormat loadedFormat = qxlfText;
                        owner.LoadFromStreamEx(stream, qxynaYes, formats, unicode, loadedFormat, u"", -1);
                    } else
                        owner.LoadFromStream(stream, qxynaNo, markdown, u"", doc.CodePage());
                }
                // The clean-up in DoBeforeLoading ran on an emptied document; this one sees which
                // styles the new content uses.
                doc.DoDeleteUnusedStyles();
                doc.DoAfterLoading();
            }
        }
        // An empty field still gives one empty line, so the viewer is not left without items.
        if (loaded && owner.GetLineCount() == 0)
            owner.AddNLW(u"", 0, 0);
    } catch (const std::exception& e) {
        // The message is added after whatever was read before the failure.
        owner.AddNLW(u"(" + MessageOf(e) + u")", 0, 0);
        loaded = true;
    }
    if (loaded) {
        doc.FormatOwner();
        if (hadFocus)
            owner.SetFocus();
    }
    return true;
}

bool TQXDBDocumentPropertyAssigner::SaveDocumentToStream(
    const TQXDocumentProperty& doc, bool wideMemo, fw::TStream& stream)
{
    TCustomFolian& owner = *doc.Owner();
    switch (doc.FieldFormat()) {
    case qxdbQXF:
        return wideMemo ? SaveRTFAsUtf16(owner, stream) : owner.SaveQXFToStream(stream, false);
    case qxdbRTF:
        return wideMemo ? SaveRTFAsUtf16(owner, stream) : owner.SaveRTFToStream(stream, false);
    case qxdbDocX:
        // A wide memo field holds text, so it takes RTF.
        return wideMemo ? SaveRTFAsUtf16(owner, stream) : owner.SaveDocXToStream(stream, false);
    case qxdbText:
        if (wideMemo)
            return owner.SaveTextToStreamW(u"", stream, 80, false, true, false);
        // Code page -1 stands for the default of the format: it is passed on as 0 for plain text,
        // but as 65001 (UTF-8) for Markdown below, where a wide memo gets 1200 (UTF-16) whatever
        // the property says.
        return owner.SaveTextToStream(
            u"", stream, 80, false, true, doc.CodePage() == -1 ? 0 : static_cast<TQXCodePage>(doc.CodePage()));
    case qxdbHTML:
        return wideMemo ? SaveHTMLAsUtf16(owner, stream) : owner.SaveHTMLToStream(stream, u"", qxhtmlspComplete);
    case qxdbMarkdown:
        return owner.SaveMarkdownToStream(stream, u"", false,
            wideMemo                   ? TQXCodePage(1200)
                : doc.CodePage() == -1 ? TQXCodePage(65001)
                                       : TQXCodePage(doc.CodePage()));
    }
    return false;
}

} // namespace folian
