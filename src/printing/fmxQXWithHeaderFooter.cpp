/*
 * Builds seven viewers with identical reading and saving options, ties them into one document and
 * hands the result to a print component. Init creates every helper first, then links headers,
 * footers and style sheets to the main viewer, and ends with a reset to blank documents. The other
 * methods reach the viewers through helpers that Init made, so they work only between Init and
 * Dispose. Work that applies to all documents loops over GetHelperPtr, which maps one index range
 * onto the two arrays and the main helper.
 */
#include "printing/fmxQXWithHeaderFooter.h"

#include "document/fmxQXDocParams.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwException.h"
#include "printing/fmxQXPP.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Each kind also serves as the index into FHeaders and FFooters, so its value must stay within 0
// .. 2.
constexpr TQXHFType HFTypes[] = {qxhftNormal, qxhftFirstPage, qxhftEvenPages};

// The helper must exist: it is dereferenced without a null check.
TReportFolian& ViewerOf(const fw::Owned<TQXReportHelper>& helper)
{
    return *helper->Folian();
}

} // namespace

TQXReportHelperWithHeaderFooters::TQXReportHelperWithHeaderFooters() = default;

TQXReportHelperWithHeaderFooters::~TQXReportHelperWithHeaderFooters() = default;

void TQXReportHelperWithHeaderFooters::Init()
{
    Inherited::Init();
    // All seven are made before any linking, because the loop below needs the main viewer and both
    // viewers of each kind at once.
    for (int i = 0; i < GetHelperCount(); ++i)
        InitHelper(*GetHelperPtr(i));
    TReportFolian& main = ViewerOf(FMain);
    for (TQXHFType kind : HFTypes) {
        TReportFolian& header = ViewerOf(FHeaders[kind]);
        TReportFolian& footer = ViewerOf(FFooters[kind]);
        main.SetHeader(header.QXData(), kind);
        main.SetFooter(footer.QXData(), kind);
        // The link must be in place before Reset, which creates the template in the main sheet
        // alone and gives its id to styles of every sheet.
        header.Style()->SetMainQXStyle(main.Style());
        footer.Style()->SetMainQXStyle(main.Style());
    }
    Reset();
}

void TQXReportHelperWithHeaderFooters::Dispose()
{
    // The main viewer shows the other documents and its sheet is theirs too: unlink, then free in index
    // order, the main helper last.
    if (FMain)
        for (TQXHFType kind : HFTypes) {
            ViewerOf(FMain).SetHeader(nullptr, kind);
            ViewerOf(FMain).SetFooter(nullptr, kind);
        }
    for (auto& helper : FHeaders)
        helper = nullptr;
    for (auto& helper : FFooters)
        helper = nullptr;
    FMain = nullptr;
    Inherited::Dispose();
}

void TQXReportHelperWithHeaderFooters::InitHelper(fw::Owned<TQXReportHelper>& helper)
{
    helper = fw::Make<TQXReportHelper>(nullptr);
    TReportFolian& viewer = ViewerOf(helper);
    viewer.SetStyle(fw::MakeComponent<TQXStyle>(*helper));
    viewer.SetRTFOptions(
        {qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg, qxrtfSavePngAsPng, qxrtfSaveDocParameters, qxrtfSaveHeaderFooter});
    viewer.SetQXFOptions({qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoIgnoreUnknownPicFmt, qxfoIgnoreUnknownCtrls,
        qxfoIgnoreUnknownCtrlProperties, qxfoConvUnknownStylesToZero, qxfoConvLargeImageIdxToZero, qxfoSaveBinary,
        qxfoSaveBack, qxfoLoadBack, qxfoSaveTextStyles, qxfoSaveParaStyles, qxfoSaveLayout, qxfoLoadLayout,
        qxfoSaveDocProperties, qxfoLoadDocProperties, qxfoCanChangeUnits});
    TQXRTFReaderProperties* rtf = viewer.RTFReadProperties();
    rtf->SetTextStyleMode(qxrsAddIfNeeded);
    rtf->SetParaStyleMode(qxrsAddIfNeeded);
    rtf->SetReadDocParameters(true);
    viewer.SetQXFTextStylesReadMode(qxf_sInsertMerge);
    viewer.SetQXFParaStylesReadMode(qxf_sInsertMerge);
}

TQXReportHelper* TQXReportHelperWithHeaderFooters::GetHeader(TQXHFType headerType) const
{
    // A kind outside the array throws std::out_of_range; the returned helper stays owned by this
    // object.
    return FHeaders.at(headerType).get();
}

TQXReportHelper* TQXReportHelperWithHeaderFooters::GetFooter(TQXHFType footerType) const
{
    return FFooters.at(footerType).get();
}

// Returns the address of the owning slot, not the helper, so that Init can fill a slot that is
// still empty. Index 4, for example, gives FFooters[1].
PQXReportHelper TQXReportHelperWithHeaderFooters::GetHelperPtr(int index) const
{
    auto& self = const_cast<TQXReportHelperWithHeaderFooters&>(*this);
    if (index >= 0 && index < 3)
        return &self.FHeaders[index];
    if (index >= 3 && index < 6)
        return &self.FFooters[index - 3];
    if (index == 6)
        return &self.FMain;
    throw fw::EListError(u"List index out of bounds");
}

void TQXReportHelperWithHeaderFooters::Reset()
{
    for (int i = 0; i < GetHelperCount(); ++i) {
        TReportFolian& viewer = ViewerOf(*GetHelperPtr(i));
        TQXStyle& style = *viewer.Style();
        style.TextStyles()->Clear();
        // The style added after clearing becomes item 0, which the template step below relies on.
        style.TextStyles()->Add();
        style.ParaStyles()->Clear();
        style.ParaStyles()->Add();
        style.ListStyles()->Clear();
        viewer.Clear();
        viewer.LeftMargin = 5;
        viewer.RightMargin = 5;
        viewer.TopMargin = 5;
        viewer.BottomMargin = 5;
        viewer.DocParameters()->ResetLayout();
    }
    if (!UseStyleTemplates())
        return;
    TQXStyleTemplateCollection& templates = *ViewerOf(FMain).Style()->StyleTemplates();
    templates.Clear();
    TQXStyleTemplate* normal = templates.Add();
    normal->SetName(u"Normal");
    // The id is read from the new template, then stored in all seven sheets, so the template has
    // to be added before this loop.
    const int id = normal->GetId();
    for (int i = 0; i < GetHelperCount(); ++i) {
        TQXStyle& style = *ViewerOf(*GetHelperPtr(i)).Style();
        style.ParaStyles()->Items(0)->StyleTemplateId = id;
        style.TextStyles()->Items(0)->ParaStyleTemplateId = id;
    }
}

void TQXReportHelperWithHeaderFooters::AssignToQXPrint(TQXPrint& qxPrint)
{
    TReportFolian& main = ViewerOf(FMain);
    qxPrint.AssignSource(&main);
    qxPrint.AssignDocParameters(*main.DocParameters());
    // Emptiness is tested at the time of the call: a header filled later is not printed until the
    // documents are assigned again.
    auto nonEmpty = [](const fw::Owned<TQXReportHelper>& helper) -> TCustomQXFormattedData* {
        TFolianQXData* data = ViewerOf(helper).QXData();
        return data->IsEmpty() ? nullptr : data;
    };
    for (TQXHFType kind : HFTypes) {
        qxPrint.SetHeader(nonEmpty(FHeaders[kind]), kind);
        qxPrint.SetFooter(nonEmpty(FFooters[kind]), kind);
    }
}

bool TQXReportHelperWithHeaderFooters::UseStyleTemplates() const
{
    return ViewerOf(FMain).UseStyleTemplates();
}

// The getter reads the main viewer alone, so all seven are set together to keep them in agreement.
// The "Normal" template comes from Reset, which checks this setting when it runs.
void TQXReportHelperWithHeaderFooters::SetUseStyleTemplates(bool value)
{
    for (int i = 0; i < GetHelperCount(); ++i)
        ViewerOf(*GetHelperPtr(i)).SetUseStyleTemplates(value);
}

} // namespace folian
