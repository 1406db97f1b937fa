// Headers and footers prepared for writing with the main document: copies on the main style sheet where
// they were made with another one, and the style counts to return the main sheet to afterwards.

#include "formats/rtf/fmxQXHFSavingData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

namespace folian {

namespace {

// Prepares headers and footers for an RTF save in which all documents share the main style sheet.
// `ProcessQXData` checks a document against the main one, lets `MakeQXCopy` rebuild it if it uses
// another sheet, and stores in its slot both the document to write and the copy that owns it.
// Reading a copy can add styles to the main sheet, so `StoreStylesCount` has to run before the
// first document and `RestoreStylesCount` after the writing.
bool InRange(int index)
{
    return index >= 0 && index < TQXHFSavingData::SlotCount;
}

} // namespace

TQXHFSavingData::TQXHFSavingData() = default;

TQXHFSavingData::~TQXHFSavingData()
{
    // The copies leave their parent before the hidden form goes.
    for (auto& copy : FCopies)
        copy.reset();
    FTmpForm.reset();
}

bool TQXHFSavingData::SetQXDataByIndex(int index, TCustomQXData* qxData)
{
    if (!InRange(index))
        return false;
    FDocuments[std::size_t(index)] = qxData;
    return true;
}

// On an index out of range `qxData` keeps the value it came with; only the result tells.
bool TQXHFSavingData::GetQXDataByIndex(int index, TCustomQXData*& qxData) const
{
    if (!InRange(index))
        return false;
    qxData = FDocuments[std::size_t(index)];
    return true;
}

// The slot takes ownership, and a copy it held before is destroyed.
bool TQXHFSavingData::SetQXByIndex(int index, fw::Owned<TCustomFolian> qx)
{
    if (!InRange(index))
        return false;
    FCopies[std::size_t(index)] = std::move(qx);
    return true;
}

bool TQXHFSavingData::GetQXByIndex(int index, TCustomFolian*& qx) const
{
    if (!InRange(index))
        return false;
    qx = FCopies[std::size_t(index)].get();
    return true;
}

TCustomQXData* TQXHFSavingData::GetQXData(int index) const
{
    return InRange(index) ? FDocuments[std::size_t(index)] : nullptr;
}

// Throws on a mismatch; a null document passes. Template sheets are compared by identity, and only
// if the main document uses them. Missing root properties count as not using templates, so a
// header without them fails against a main document that does.
void TQXHFSavingData::CheckStyleTemplates(TCustomQXData* qxData, TCustomFolian& qxMain)
{
    if (!qxData)
        return;
    TQXDataRootProperties* mainProps = qxMain.RootProperties();
    const bool mainUses = mainProps && mainProps->UseStyleTemplates;
    TQXStyle* style = qxData->GetQXStyle();
    if (mainUses && style && qxMain.Style() && style->StyleTemplates() != qxMain.Style()->StyleTemplates())
        throw EFolianError(errQXSTHFMismatch);
    TQXDataRootProperties* props = qxData->GetRootProperties();
    if ((props && props->UseStyleTemplates) != mainUses)
        throw EFolianError(errQXSTHFPropMismatch);
}

void TQXHFSavingData::ProcessQXData(int index, TCustomQXData* qxData, TCustomFolian& qxMain)
{
    CheckStyleTemplates(qxData, qxMain);
    auto copy = MakeQXCopy(qxData, qxMain, FTmpForm);
    // The document pointer is taken before `copy` is moved into its slot, after which `copy` is
    // empty. It stays valid because the move changes only the owner.
    if (copy)
        qxData = copy->QXData();
    SetQXByIndex(index, std::move(copy));
    SetQXDataByIndex(index, qxData);
}

void TQXHFSavingData::StoreStylesCount(const TQXStyle& style)
{
    TextStylesCount = style.TextStyles()->Count();
    ParaStylesCount = style.ParaStyles()->Count();
    ListStylesCount = style.ListStyles()->Count();
}

// Deletes from the end, so the indexes of the earlier styles don't shift. With 12 stored and 15
// present, styles 14, 13 and 12 go. This relies on new styles having been appended.
void TQXHFSavingData::RestoreStylesCount(TQXStyle& style) const
{
    while (style.TextStyles()->Count() > TextStylesCount)
        style.TextStyles()->Delete(style.TextStyles()->Count() - 1);
    while (style.ParaStyles()->Count() > ParaStylesCount)
        style.ParaStyles()->Delete(style.ParaStyles()->Count() - 1);
    while (style.ListStyles()->Count() > ListStylesCount)
        style.ListStyles()->Delete(style.ListStyles()->Count() - 1);
}

// Null means that no copy is needed: there is no document, or it is already on the main sheet.
// `tmpForm` is created at most once and reused by later calls; it must outlive the copies parented
// to it.
fw::Owned<TCustomFolian> MakeQXCopy(TCustomQXData* qxData, TCustomFolian& qxMain, fw::Owned<fw::TForm>& tmpForm)
{
    TQXStyle* mainStyle = qxMain.Style();
    if (!qxData || qxData->GetQXStyle() == mainStyle)
        return nullptr;
    // Event handlers come from the viewer that holds the document, or from the main one if there
    // is none.
    auto* source = dynamic_cast<TCustomFolian*>(qxData->GetParentControl());
    if (!source)
        source = &qxMain;

    fw::Owned<TCustomFolian> copy = fw::Make<TFolian>();
    copy->SetVisible(false);
    // Set before the content is read, so that the styles read are added to the main sheet.
    copy->SetStyle(mainStyle);
    fw::TControl* parent = qxMain.Parent();
    if (!parent) {
        if (!tmpForm) {
            tmpForm = fw::Make<fw::TForm>();
            tmpForm->SetVisible(false);
        }
        parent = tmpForm.get();
    }
    copy->SetParent(parent);
    copy->SetWidth(qxMain.Width());
    copy->SetOptions(qxData->GetOptions());
    TQXDataRootProperties* props = qxData->GetRootProperties();
    TQXDataRootProperties* copyProps = copy->RootProperties();
    TQXDataRootProperties* mainProps = qxMain.RootProperties();
    if (props)
        copyProps->QXFOptions = props->QXFOptions;
    if (mainProps) {
        copyProps->RTFOptions = mainProps->RTFOptions;
        copyProps->UseStyleTemplates = mainProps->UseStyleTemplates;
    }
    copy->LeftMargin = qxMain.LeftMargin;
    copy->RightMargin = qxMain.RightMargin;
    copy->AssignEvents(*source);
    // Has to follow `AssignEvents`, or a handler assigned there would remain.
    copy->OnGetPaginexInterface = nullptr;

    // The copy carries the styles it needs; reading it adds them to the main style sheet.
    fw::TMemoryStream stream;
    {
        TQXFOptions saved;
        if (props) {
            saved = props->QXFOptions;
            // The source's own options may leave styles out, so both are switched on for this save
            // and the guard puts the options back even if it throws.
            props->QXFOptions += TQXFOptions{qxfoSaveTextStyles, qxfoSaveParaStyles};
        }
        fw::ScopeGuard restore([&] {
            if (props)
                props->QXFOptions = saved;
        });
        TQXStyle* style = qxData->GetQXStyle();
        if (style)
            style->SaveStyleTemplatesForNonMain = true;
        fw::ScopeGuard clearTemplates([&] {
            if (style)
                style->SaveStyleTemplatesForNonMain = false;
        });
        if (!qxData->SaveQXFToStream(stream, false, 0, nullptr, nullptr, true))
            throw EFolianError(errQXFSubDoc);
    }
    // Back to the start, as saving left the position at the end.
    stream.SetPosition(0);
    if (!copy->InsertQXFFromStream(stream, 0))
        throw EFolianError(errQXFSubDoc);
    if (copy->QXData()->NeedFormatForRTFSaving())
        copy->Format();
    return copy;
}

} // namespace folian
