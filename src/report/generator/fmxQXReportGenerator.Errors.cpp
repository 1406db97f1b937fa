// Error messages put into the report where a field's value would have been.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/generator/fmxQXReportFieldInsert.h"

#include <algorithm>

namespace tabulon {

fw::UnicodeString TCustomQXReportGenerator::GetErrorText(fw::UnicodeView pattern, fw::UnicodeView relatedText)
{
    // The pattern is a text of the host's: it is read here, never handed to a formatter. Its first "%s"
    // takes the related text and "%%" is a percent sign; everything else stays as written.
    fw::UnicodeString text;
    text.reserve(pattern.size() + relatedText.size() + 2);
    text += u'{';
    bool argumentUsed = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == u'%') {
                text += u'%';
                ++i;
                continue;
            }
            if (pattern[i + 1] == u's' && !argumentUsed) {
                text += relatedText;
                argumentUsed = true;
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    text += u'}';
    return text;
}

void TCustomQXReportGenerator::InsertErrorMsg(
    folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView errorText, fw::UnicodeString& s)
{
    if (qxData) {
        InsertSingleLineText(qxData, itemNo, offs, errorText, ErrorColor, 0);
        return;
    }
    const auto at = std::min(std::size_t(std::max(offs - 1, 0)), s.size());
    s.insert(at, errorText);
    offs = int(at + errorText.size()) + 1;
}

void TQXInsertFieldContext::InsertError(TQXReportGeneratorTextItem pattern, fw::UnicodeView relatedText)
{
    Generator.InsertErrorMsg(QXData, ItemNo, Offs,
        TCustomQXReportGenerator::GetErrorText(Generator.Texts()->GetText(pattern), relatedText), S);
}

} // namespace tabulon
