// Page setup, view settings and document information of a DOCX package.

#include "document/fmxQXDocParams.h"

#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"

namespace folian {

// Writes document parameters as bare OOXML elements: page setup, view settings and core
// properties. Each saving method gathers its elements in one string and writes it once, leaving
// the enclosing element to the caller. Element order is fixed by the order of the appends, and
// optional elements are left out when their flag or text is unset.
void TQXDocParameters::SaveOOXMLSectionProperties(fw::TStream& stream) const
{
    // Twips are twentieths of a point, so a page 8.5 inches wide gives 12240. Landscape only adds
    // the attribute; width and height are not swapped here.
    TQXAnsiString s = fw::Format("<w:pgSz w:w=\"%d\" w:h=\"%d\"%s/>", ToTwips(PageWidth), ToTwips(PageHeight),
        Orientation == fw::poLandscape ? " w:orient=\"landscape\"" : "");
    s += fw::Format("<w:pgMar w:top=\"%d\" w:right=\"%d\" w:bottom=\"%d\" w:left=\"%d\" w:header=\"%d\" "
                    "w:footer=\"%d\" w:gutter=\"0\"/>",
        ToTwips(TopMargin), ToTwips(RightMargin), ToTwips(BottomMargin), ToTwips(LeftMargin), ToTwips(HeaderY),
        ToTwips(FooterY));
    if (TitlePage)
        s += "<w:titlePg/>";
    stream.WriteBytes(s);
}

void TQXDocParameters::SaveOOXMLDocumentSettings(fw::TStream& stream) const
{
    // Other zoom modes give no w:val, leaving the percentage alone to set the zoom.
    const char* val = ZoomMode == qxzmFullPage ? " w:val=\"fullPage\""
        : ZoomMode == qxzmPageWidth            ? " w:val=\"bestFit\""
                                               : "";
    TQXAnsiString s = fw::Format("<w:zoom%s w:percent=\"%d\"/>", val, ZoomPercent);
    if (MirrorMargins)
        s += "<w:mirrorMargins/>";
    if (FacingPages)
        s += "<w:evenAndOddHeaders/>";
    stream.WriteBytes(s);
}

bool TQXDocParameters::HasOOXMLCoreProperties() const
{
    // Tests the same three fields that SaveOOXMLCoreProperties writes, so false means that method
    // would produce no elements.
    return !Author.empty() || !Title.empty() || !Comments.empty();
}

void TQXDocParameters::SaveOOXMLCoreProperties(fw::TStream& stream) const
{
    TQXAnsiString s;
    if (!Author.empty())
        s += "<dc:creator>" + QX_MakeOOXMLStrW(Author) + "</dc:creator>";
    if (!Title.empty())
        s += "<dc:title>" + QX_MakeOOXMLStrW(Title) + "</dc:title>";
    if (!Comments.empty()) {
        // An underscore before "x" would read as the start of an escaped character.
        const TQXUnicodeString comments = AdjustLineBreaksW(Comments);
        TQXUnicodeString escaped;
        for (std::size_t i = 0; i < comments.size(); ++i) {
            escaped += comments[i];
            // Text "_x0041_" becomes "_x005f_x0041_", which reads back as the literal characters
            // instead of "A". The length test keeps a final underscore from looking past the end.
            if (comments[i] == u'_' && i + 1 < comments.size() && comments[i + 1] == u'x')
                escaped += u"x005f_";
        }
        s += "<dc:description>" + QX_MakeOOXMLMultilineStrW(escaped) + "</dc:description>";
    }
    stream.WriteBytes(s);
}

} // namespace folian
