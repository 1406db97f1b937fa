#include "formats/docx/fmxQXDocXReader.h"

// Members of the body reader that are not built yet. A body with paragraphs or tables fails the read
// rather than arriving empty.

namespace folian {

TQXDocXMathReadEvent QXDocXMathReadEvent;

TQXUnicodeString TQXDocXReader::GetMarkerFontName(const TQXRTFCustomMarkerProperties& /*marker*/) const
{
    return u"Arial";
}

TQXFontCharset TQXDocXReader::GetMarkerCharset(const TQXRTFCustomMarkerProperties& /*marker*/) const
{
    return 0;
}

bool TQXDocXReader::IsCurHypertext()
{
    return false;
}

bool TQXDocXReader::GetCurHypertextFieldCode(TQXUnicodeString& fieldCode)
{
    fieldCode.clear();
    return false;
}

bool TQXDocXReader::GetCurMergeFieldCode(TQXUnicodeString& fieldCode)
{
    fieldCode.clear();
    return false;
}

TQXUnicodeString TQXDocXReader::GetCurFieldCode()
{
    return {};
}

bool TQXDocXReader::InsertExternalPicture(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertSymbol(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertSeq(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertPageNumberOrCount(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertPageCount(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertOtherField(TQXRTFPosition& /*position*/)
{
    return false;
}

void TQXDocXReader::LoadParagraph(
    const TQXXMLNode& /*node*/, TQXOOXMLTableStyle* /*tableStyle*/, TQXRTFTableStyleOverrideTypes /*overrideTypes*/)
{
    throw fw::EReadError("Paragraphs of DOCX documents are not read");
}

void TQXDocXReader::LoadSectionProperties(const TQXXMLNode& /*node*/) { }

void TQXDocXReader::LoadTable(const TQXXMLNode& /*node*/)
{
    throw fw::EReadError("Tables of DOCX documents are not read");
}

} // namespace folian
