#pragma once

// Headers and footers in the example programs. A viewer reads, prints and writes the headers and footers of
// the documents that the application gives it: six documents of other viewers, one for each kind (normal,
// first page, even pages) of header and of footer.

#include "document/fmxQXDocParams.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/controls/fwForm.h"
#include "printing/fmxQXPP.h"
#include "viewer/fmxFolian.h"

namespace examples {

inline constexpr folian::TQXHFType HeaderFooterKinds[]
    = {folian::qxhftNormal, folian::qxhftFirstPage, folian::qxhftEvenPages};

/// Gives `viewer` its six header and footer documents: hidden viewers on `form`, which owns them, with the
/// viewer's style sheet and side margins. Reading RTF or DOCX then fills them, with the page setup that tells
/// which kind shows on which page, and writing QXF, RTF, DOCX and HTML writes them. Call it before reading, once
/// the viewer's margins are set.
inline void KeepHeadersAndFooters(fw::TForm& form, folian::TCustomFolian& viewer)
{
    for (folian::TQXHFType kind : HeaderFooterKinds)
        for (bool header : {true, false}) {
            auto* part = form.AddChild(fw::Make<folian::TFolian>());
            part->SetVisible(false);
            // On the one style sheet, saving needs no copies of them; with the viewer's side margins, their
            // text lines up with the document's on the page.
            part->SetStyle(viewer.Style());
            part->LeftMargin = viewer.LeftMargin;
            part->RightMargin = viewer.RightMargin;
            if (header)
                viewer.SetHeader(part->QXData(), kind);
            else
                viewer.SetFooter(part->QXData(), kind);
        }
    viewer.RTFReadProperties()->SetReadDocParameters(true);
    viewer.SetRTFOptions(viewer.RTFOptions() + folian::qxrtfSaveHeaderFooter + folian::qxrtfSaveDocParameters);
    viewer.HTMLSaveProperties()->SetSaveHeaderAndFooter(true);
}

/// Empties the viewer's header and footer documents and puts its page setup back to the defaults: for a new
/// document, and before reading one, which may bring none of its own.
inline void ForgetHeadersAndFooters(folian::TCustomFolian& viewer)
{
    for (folian::TQXHFType kind : HeaderFooterKinds)
        for (bool header : {true, false})
            if (folian::TCustomQXData* part = viewer.HeaderFooter(kind, header))
                part->Clear();
    if (viewer.DocParametersAssigned())
        viewer.DocParameters()->Reset();
}

/// Hands the viewer's headers and footers that have content to the print; an empty one would take room on
/// every page of its kind.
inline void PrintHeadersAndFooters(folian::TCustomFolian& viewer, folian::TQXPrint& print)
{
    auto content = [&](folian::TQXHFType kind, bool header) -> folian::TCustomQXFormattedData* {
        auto* part = dynamic_cast<folian::TCustomQXFormattedData*>(viewer.HeaderFooter(kind, header));
        return part && !part->IsEmpty() ? part : nullptr;
    };
    for (folian::TQXHFType kind : HeaderFooterKinds) {
        print.SetHeader(content(kind, true), kind);
        print.SetFooter(content(kind, false), kind);
    }
}

} // namespace examples
