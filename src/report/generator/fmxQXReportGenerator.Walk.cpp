/*
 * Fills a template document in place by visiting its items. WalkItems hands the session to the
 * document's enumeration, which calls back EnumItems; that fills the item's own texts and then
 * sends the item, by its kind, to field replacement, chart drawing or table expansion. The session
 * carries a stop, and the place of an item just removed, from one call to the next. StepIt stands
 * apart and thins out the progress reports of record loops.
 */
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportTable.h"
#include "report/visuals/fmxQXReportChart.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXInsertItems.h"
#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"

namespace tabulon {

TQXProceed TCustomQXReportGenerator::WalkItems(
    folian::TCustomQXData& qxData, int firstItemNo, TQXReportGenerationSession& session)
{
    void* userData = &session;
    // Whatever ran since the last walk may have changed or freed the containers that it saw.
    session.ForgetConditionals();
    bool walked = qxData.EnumItemsEx(
        folian::TQXEnumItemsProcEx(this, &TCustomQXReportGenerator::EnumItems), userData, firstItemNo);
    return walked && !session.Stopped();
}

void TCustomQXReportGenerator::EnumItems(
    folian::TCustomQXData* qxData, int& itemNo, void*& userData, bool& goInside, bool& continueEnum, bool& deleted)
{
    deleted = false;
    auto& session = *static_cast<TQXReportGenerationSession*>(userData);
    // Called again for the same place because the last call removed its item: the cell's texts and the
    // texts of items already filled are not processed a second time.
    const bool revisit = session.RevisitData == qxData && session.RevisitItemNo == itemNo;
    // The mark counts for one call only; left standing, it would make a later visit to the same
    // place pass for a repeat.
    session.RevisitData = nullptr;

    // The cell's texts are tied to item 0 of its document, so they are filled once per cell; a
    // document that belongs to no cell fails the cast.
    if (itemNo == 0 && !revisit)
        if (auto* cell = dynamic_cast<folian::TQXTableCellData*>(qxData->GetSourceQXData()))
            if (!ProcessCellTexts(*cell, session)) {
                continueEnum = false;
                return;
            }
    if (!ProcessItemTexts(*qxData, itemNo, session)) {
        continueEnum = false;
        return;
    }
    folian::TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    TQXProceed proceed = qxGoOn;
    // Text items have a style number of 0 or more; the other kinds have a negative one and are
    // told apart by class.
    if (qxData->GetItemStyle(itemNo) >= 0) {
        // A text item has nothing nested; what its fields inserted is the data's and is not walked.
        goInside = false;
        proceed = ReplaceFieldsInTextItem(*qxData, itemNo, session, deleted);
    } else if (dynamic_cast<TQXReportChartItemInfo*>(item)) {
        goInside = false;
        proceed = ProcessChart(*qxData, itemNo, session);
    } else if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(item)) {
        // Its cells are filled by the expansion, never by the walk.
        goInside = false;
        proceed = ProcessReportTable(*qxData, itemNo, *table, session, deleted);
    }
    if (deleted) {
        session.RevisitData = qxData;
        session.RevisitItemNo = itemNo;
    }
    continueEnum = proceed.GoOn() && !session.Stopped();
}

TQXProceed TCustomQXReportGenerator::ProcessItemTexts(
    folian::TCustomQXData& qxData, int itemNo, TQXReportGenerationSession& session)
{
    folian::TCustomQXItemInfo* item = qxData.GetItem(itemNo);
    auto process = [&](fw::UnicodeString& text) -> TQXProceed {
        // Outside a field only a doubled opening brace is an escape, so a text without an opening
        // brace would come back unchanged.
        if (text.find(u'{') == fw::UnicodeString::npos)
            return qxGoOn;
        return ProcessString(text, session);
    };
    if (!process(item->Hint))
        return qxStop;
    if (!process(item->Tag))
        return qxStop;
    if (folian::TQXCPInfo* checkpoint = item->Checkpoint) {
        if (!process(checkpoint->Tag))
            return qxStop;
        if (!process(checkpoint->Name))
            return qxStop;
    }
    return qxGoOn;
}

// Cuts out one field at a time and lets InsertField put the value there. In "Dear {name}!" the
// text becomes "Dear !" and offs is 6; after "Ann" goes in, offs is 9 and scanning resumes at
// offset 8, the "!". Braces inside a value are therefore never read as fields.
TQXProceed TCustomQXReportGenerator::ReplaceFieldsInTextItem(
    folian::TCustomQXData& qxData, int& itemNo, TQXReportGenerationSession& session, bool& deleted)
{
    fw::UnicodeString text = qxData.GetItemTextW(itemNo);
    std::size_t pos = 0;
    TQXScannedField field;
    while (pos < text.size()) {
        if (!QXScanField(text, pos, field)) {
            // No more fields; the escapes of the rest are resolved.
            if (field.Literal.size() != text.size() - pos) {
                text.replace(pos, fw::UnicodeString::npos, field.Literal);
                qxData.SetItemTextW(itemNo, text);
            }
            return qxGoOn;
        }
        // The field leaves the text; its value goes where its opening brace was.
        text.replace(pos, field.End - pos, field.Literal);
        qxData.SetItemTextW(itemNo, text);
        int offs = static_cast<int>(pos + field.Literal.size()) + 1;
        TQXProceed proceed = InsertField(&qxData, itemNo, offs, field.Body, session, deleted);
        if (!proceed || deleted || itemNo >= qxData.GetItemCount())
            return proceed;
        // The insertion may leave itemNo on an item that is not text; the empty string then ends
        // the loop.
        text = qxData.GetItemStyle(itemNo) >= 0 ? qxData.GetItemTextW(itemNo) : fw::UnicodeString();
        pos = static_cast<std::size_t>(std::max(offs - 1, 0));
    }
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::ProcessChart(
    folian::TCustomQXData& qxData, int& itemNo, TQXReportGenerationSession& session)
{
    fw::Owned<folian::TQXGraphicFM> picture;
    if (!DoProcessChart(qxData, itemNo, session, picture))
        return qxStop;
    // The style's picture for invalid graphics stands in for a missing one, as a clone, so that
    // the style keeps its own. With neither, the placeholder stays in the document.
    if (!picture)
        if (folian::TQXStyle* style = qxData.GetQXStyle())
            if (style->InvalidPicture() && style->InvalidPicture()->Graphic())
                picture = folian::QXGraphicHandler().Clone(style->InvalidPicture()->Graphic());
    // The chart item is looked up again: the catalog's calls may have changed the document.
    auto* placeholder
        = itemNo < qxData.GetItemCount() ? dynamic_cast<TQXReportChartItemInfo*>(qxData.GetItem(itemNo)) : nullptr;
    if (!placeholder || !picture)
        return qxGoOn;
    const int paraNo = placeholder->ParaStart(false) ? placeholder->ParaNo : -1;
    // The picture goes in before the placeholder, which moves to itemNo + 1 and is still read for
    // its line and page break settings; only then is it deleted.
    folian::QXInsertGraphic(&qxData, itemNo, std::move(picture), false, paraNo, placeholder->VAlign, placeholder->Tag,
        placeholder->ContentWidth, placeholder->ContentHeight);
    folian::TCustomQXItemInfo* inserted = qxData.GetItem(itemNo);
    inserted->SetBR(placeholder->GetBR());
    inserted->SetPageBreakBefore(placeholder->GetPageBreakBefore());
    qxData.DeleteItems(itemNo + 1, 1);
    return qxGoOn;
}

// With a known count of 200, index 1 gives 0 percent and index 2 gives 1, so a report goes out
// only when the whole number grows past lastPercent; the product is formed in 64 bits. With an
// unknown count and a counter starting at 0, steps 1, 1002 and 2003 report. Both lastPercent and
// counter belong to the caller's loop and must live as long as it does.
TQXProceed TCustomQXReportGenerator::StepIt(TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, int level,
    int& lastPercent, int& counter, std::int64_t index, std::int64_t count, bool countKnown)
{
    if (countKnown) {
        if (count <= 0)
            return qxGoOn;
        int percent = static_cast<int>(index * 100 / count);
        if (percent <= lastPercent)
            return qxGoOn;
        lastPercent = percent;
        return ShowDataQueryProgress(rule, cell, qxrpsApplying, level, percent);
    }
    if (counter > 0) {
        --counter;
        return qxGoOn;
    }
    counter = 1000;
    return ShowDataQueryProgress(rule, cell, qxrpsApplying, level, -1);
}

} // namespace tabulon
