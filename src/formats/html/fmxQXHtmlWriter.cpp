/*
 * Carries the steps that both HTML writers share, and the file savers. A file save runs from
 * SaveHTML or SaveHTMLEx through SaveHTMLFile, which sets the path for pictures, lets a stream
 * writer fill memory and then writes the file. The writers send output through HTMLDocOutput,
 * whose TQXHTMLSavingData is shared by nested documents and changes while writing, so indents,
 * lists and CSS mode must be closed or restored in step. Headers and footers go through the same
 * stream writers again by way of QXSaveNestedHTML.
 */
#include "formats/html/fmxQXHtmlWriter.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"

#include <filesystem>
#include <functional>

namespace folian {

// --- Output

TQXAnsiString HTMLDocOutput::Convert(fw::UnicodeView s) const
{
    return StringToHTMLStringW(s, data.Encoding, style);
}

TQXAnsiString HTMLDocOutput::Escaped(fw::UnicodeView s) const
{
    // Escaping works on the Unicode text and so comes before the conversion; the entity fix for
    // XML needs the finished 8-bit text and comes last.
    TQXAnsiString result = Convert(QX_MakeHTMLValueStr(s));
    QXFixEntitiesForXML(data, result);
    return result;
}

void HTMLDocOutput::Extra(TQXHTMLSaveArea area)
{
    TQXDataRootEvents* events = doc.GetRootEvents();
    if (!events)
        return;
    TQXUnicodeString code = events->GetExtraHTMLCode(area, css);
    if (code.empty())
        return;
    // The blank is written only after the code is known not to be empty, so a silent host leaves
    // no stray blank in the tag.
    if (area == qx_thms_HtmlAttribute || area == qx_thms_BodyAttribute)
        Write(" ");
    Write(Convert(code));
}

TQXMarkerItemInfo* HTMLDocOutput::StartListItem(int i, TQXMarkerItemInfo* marker, int& listMarkerNo)
{
    TQXMarkerItemInfo* prev = listMarkerNo >= 0 ? dynamic_cast<TQXMarkerItemInfo*>(doc.GetItem(listMarkerNo)) : nullptr;
    marker->SaveHTMLSpecial(stream, prev, style, data);
    ParaCode(i, true);
    // ParaCode has just run the host's handler, which may have deleted or moved items. The old
    // pointer could dangle, so the index is checked and the type tested again. The exception makes
    // QXWriteHTMLParts return false.
    marker = i < doc.GetItemCount() ? dynamic_cast<TQXMarkerItemInfo*>(doc.GetItem(i)) : nullptr;
    if (!marker)
        throw fw::Exception(u"The document changed while it was written");
    listMarkerNo = i;
    data.IncIndent();
    return marker;
}

void HTMLDocOutput::CloseLists(int& listMarkerNo)
{
    if (listMarkerNo < 0)
        return;
    if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(doc.GetItem(listMarkerNo)))
        marker->HTMLOpenOrCloseTags(stream, marker->Level, -1, style, data);
    listMarkerNo = -1;
}

TQXAnsiString HTMLDocOutput::ListValueAttribute(const TQXListLevel& level, const TQXMarkerItemInfo& marker) const
{
    // The last entry counts the items of the innermost open list. HTMLOpenOrCloseTags starts it at
    // 0, so the test for 1 expects the current item to be counted already. A first item with
    // Counter 5 gives " value=5"; a second one with Counter 6 gives nothing unless it resets.
    int count = data.ListIndexes.Count() > 0 ? data.ListIndexes[data.ListIndexes.Count() - 1] : 0;
    if (level.HasNumbering() && (marker.Reset || (count == 1 && marker.Counter != 1)))
        return " value=" + data.GetIntAttrVal(marker.Counter);
    return {};
}

void HTMLDocOutput::XmlDeclaration()
{
    Write("<?xml version=\"1.0\"");
    TQXAnsiString charset = fw::UpperCase(data.GetHTMLEncoding(style));
    if (!charset.empty())
        Write(fw::Format(" encoding=\"%s\"", charset));
    Line("?>");
}

void HTMLDocOutput::ParaCode(int itemNo, bool start)
{
    Write(doc.GetParaHTMLCode2(&doc, itemNo, start, css, data.Encoding, style));
}

// --- Progress

HTMLProgress::HTMLProgress(TCustomQXData& doc, const TQXHTMLSavingData& data) : FDoc(doc)
{
    // Nested documents run at a higher level and leave FActive false, which turns Step and the
    // destructor into no-ops; otherwise each header or note would restart the progress.
    if (data.Level != 0)
        return;
    FMax = doc.GetItemCount();
    FActive = doc.SaveProgressInit(FProgress, FMax, qxloHTMLWrite);
}

HTMLProgress::~HTMLProgress()
{
    if (FActive)
        FDoc.SaveProgressDone(qxloHTMLWrite);
}

void HTMLProgress::Step(int done)
{
    if (FActive)
        FDoc.SaveProgressRun(FProgress, done, FMax, qxloHTMLWrite);
}

// --- Header, footer and nested documents

HTMLHeaderFooter QXFindHTMLHeaderFooter(TCustomQXData& doc, const TQXHTMLSavingData& data)
{
    HTMLHeaderFooter result;
    if (!data.SaveHeaderAndFooter || !doc.GetFlags().Has(qxflRoot))
        return result;
    TQXDataRootProperties* root = doc.GetRootProperties();
    if (!root)
        return result;
    // There is no fall back from one kind to the other: with TitlePage set and an empty first-page
    // header, no header is written even if a normal one exists.
    bool titlePage = root->IsDocParametersAssigned() && root->GetDocParameters()->TitlePage;
    auto take = [&](TQXFullHeaderFooterType kind) -> TCustomQXData* {
        TCustomQXData* hf = root->GetHeaderFooter(kind);
        return hf && !hf->IsEmpty() ? hf : nullptr;
    };
    result.Header = take(titlePage ? qxfhftFirstPageHeader : qxfhftNormalHeader);
    result.Footer = take(titlePage ? qxfhftFirstPageFooter : qxfhftNormalFooter);
    return result;
}

void QXSaveNestedHTML(TCustomQXData& nested, fw::TStream& stream, fw::TAlphaColor color, TQXHTMLSavingData& data,
    bool inlineStyles, bool simplified)
{
    data.BeginSavingSubDoc(false);
    // The old mode is read before BeginInlineStyles can change it, for the guard to put back.
    TQXCSSSavingType oldCSS = data.CSSSavingType;
    if (inlineStyles)
        data.BeginInlineStyles();
    // The guard is set before the nested call so that indent level and CSS mode return to the
    // outer document's also when the exception below is raised.
    fw::ScopeGuard restore([&] {
        data.EndInlineStyles(oldCSS);
        data.EndSavingSubDoc(false);
    });
    // The middle part alone is written, as the surrounding page already has its opening and will
    // get its own closing.
    bool ok = simplified ? nested.SaveHTMLToStream(stream, color, nullptr, data, qxhtmlspMiddle)
                         : nested.SaveHTMLToStreamEx(stream, color, nullptr, data, qxhtmlspMiddle);
    // The nested writer catches its exceptions and returns false. Raising here carries the failure
    // to the outer writer, which then returns false as well.
    if (!ok)
        throw fw::Exception(u"A nested document could not be written");
}

HTMLHeaderFooter QXPrepareHTMLDocument(TCustomQXData& doc, const TQXHTMLSavingData& data)
{
    HTMLHeaderFooter hf = QXFindHTMLHeaderFooter(doc, data);
    // The outermost call settles the header and footer together with the document, so their nested
    // calls, at a deeper level, need not do it again.
    if (data.Level == 0)
        for (TCustomQXData* part : {&doc, hf.Header, hf.Footer})
            if (part && part->GetQXStyle())
                QXSettleTemplateTextStyles(part);
    return hf;
}

void QXSaveHTMLTrailer(HTMLDocOutput& out, fw::TAlphaColor color, int& cpIndex)
{
    out.doc.SaveHTMLCheckpoint(out.stream, out.doc.NotAddedCP, cpIndex, out.data);
    out.doc.SaveHTMLNotes(out.stream, TQXFootnoteItemInfo::StaticClass(), 0, color, out.data);
    out.doc.SaveHTMLNotes(out.stream, TQXEndnoteItemInfo::StaticClass(), 0, color, out.data);
    out.doc.SaveHTMLNotes(out.stream, TQXSidenoteItemInfo::StaticClass(), qxikSidenote, color, out.data);
}

// --- Page breaks and clearing

TQXAnsiString QXHTMLClearAttribute(const TCustomQXItemInfo& item)
{
    bool left = item.GetClearLeft(), right = item.GetClearRight();
    if (left && right)
        return " clear=\"all\"";
    if (left)
        return " clear=\"left\"";
    if (right)
        return " clear=\"right\"";
    return {};
}

TQXAnsiString QXHTMLClearCSS(const TCustomQXItemInfo& item)
{
    bool left = item.GetClearLeft(), right = item.GetClearRight();
    if (left && right)
        return "clear: both;";
    if (left)
        return "clear: left;";
    if (right)
        return "clear: right;";
    return {};
}

TQXAnsiString QXHTMLPageBreakAndClearCSS(const TCustomQXItemInfo& item)
{
    TQXAnsiString result = item.GetPageBreakBefore() ? "break-before: always;" : "";
    TQXAnsiString clear = QXHTMLClearCSS(item);
    if (!clear.empty()) {
        // The blank goes in only between two declarations, as in "break-before: always; clear:
        // both;".
        if (!result.empty())
            result += ' ';
        result += clear;
    }
    return result;
}

// --- Files

namespace {

/// Writes through memory and then to the file, so that a page costs one system call per buffer; what
/// was written before a failure still reaches the file, but the picture files made for the page go.
bool SaveHTMLFile(
    const TQXUnicodeString& fileName, TQXHTMLSavingData& data, const std::function<bool(fw::TStream&)>& write)
{
    // Declared outside the try block so that it still exists after the catch, when the pictures of
    // a failed save are removed.
    TQXPictureFilesMade pictures;
    bool ok = false;
    try {
        fw::TFileStream file(std::filesystem::path(fileName), fw::fmCreate);
        // Path has to be set before the writer runs, because hosts and picture saving read it. It
        // is set after the file is opened, so a file that cannot be created leaves it alone.
        data.Path = QXExtractFilePathW(fileName);
        fw::TMemoryStream buffer;
        ok = write(buffer);
        file.WriteBuffer(buffer.Memory(), buffer.Size());
        // Closing inside the try block lets an error raised here turn the result into false.
        file.Close();
    } catch (...) {
        ok = false;
    }
    if (!ok)
        pictures.Remove();
    return ok;
}

} // namespace

bool TCustomQXData::SaveHTMLEx(const TQXUnicodeString& fileName, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    return SaveHTMLFile(fileName, savingData,
        [&](fw::TStream& stream) { return SaveHTMLToStreamEx(stream, color, background, savingData, part); });
}

bool TCustomQXData::SaveHTML(const TQXUnicodeString& fileName, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    return SaveHTMLFile(fileName, savingData,
        [&](fw::TStream& stream) { return SaveHTMLToStream(stream, color, background, savingData, part); });
}

} // namespace folian
