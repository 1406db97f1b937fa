// The viewer's queries and commands about words, search results, hyperlink and checkpoint positions: each
// hands its arguments, with the defaults of the short forms, to the root document.

#include "viewer/fmxFolian.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStringList.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Forwards position, word, selection and search requests to FQXData, and document properties and
// stored search results to the root properties. The functions ending in A convert between 8-bit
// text and Unicode and then use their W counterparts, so the real work is done once. Both
// directions take the code page from here: the style's default, or 0 without a style. Calls that
// go to FQXData need the document to exist, while those on root properties do nothing or return
// null without them.
TQXCodePage DefaultCodePage(TQXStyle* style)
{
    return style ? style->DefCodePage() : 0;
}

} // namespace

void TCustomFolian::GetCheckpointXY(TCheckpointData checkpointData, float& x, float& y)
{
    FQXData->GetCheckpointXY(checkpointData, x, y);
}

float TCustomFolian::GetCheckpointYEx(TCheckpointData checkpointData)
{
    return FQXData->GetCheckpointYEx(checkpointData);
}

float TCustomFolian::GetCheckpointY(int no)
{
    // Turns the number into checkpoint data first, so numbered and direct lookups share one
    // calculation.
    return GetCheckpointYEx(GetCheckpointByNo(no));
}

float TCustomFolian::GetJumpPointY(int id)
{
    return FQXData->GetJumpPointY(id);
}

void TCustomFolian::GetJumpPointLocation(int id, TCustomQXFormattedData*& aQXData, int& itemNo)
{
    FQXData->GetJumpPointLocation(id, aQXData, itemNo);
}

int TCustomFolian::GetJumpPointItemNo(int id)
{
    return FQXData->GetJumpPointItemNo(id);
}

void TCustomFolian::GetWordAt(float x, float y, TCustomQXFormattedData*& aQXData, int& aItemNo, TQXUnicodeString& aWord)
{
    FQXData->GetWordAt(x, y, aQXData, aItemNo, aWord);
}

TQXUnicodeString TCustomFolian::GetWordAt(float x, float y)
{
    return GetWordAtW(x, y);
}

TQXUnicodeString TCustomFolian::GetWordAtW(float x, float y)
{
    // The document and item number are required by the full form but dropped here. The word starts
    // empty, so it stays empty if the lookup fills in nothing.
    TCustomQXFormattedData* data = nullptr;
    int itemNo = -1;
    TQXUnicodeString word;
    GetWordAt(x, y, data, itemNo, word);
    return word;
}

TQXAnsiString TCustomFolian::GetWordAtA(float x, float y)
{
    // Characters that the code page lacks cannot survive this conversion; GetWordAtW keeps them.
    return QXU_UnicodeToAnsi(DefaultCodePage(FStyle), GetWordAtW(x, y));
}

bool TCustomFolian::SelectWordAt(float x, float y)
{
    return FQXData->SelectWordAt(x, y, false);
}

bool TCustomFolian::SelectControl(fw::TControl* aControl)
{
    return FQXData->SelectControl(aControl);
}

fw::TRectF TCustomFolian::GetSelectionRect()
{
    return FQXData->GetClientSelectionRect();
}

void TCustomFolian::GetSelectionBounds(
    int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize)
{
    FQXData->GetSelectionBoundsEx(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
}

void TCustomFolian::SetSelectionBounds(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs)
{
    FQXData->SetSelectionBounds(startItemNo, startItemOffs, endItemNo, endItemOffs);
}

bool TCustomFolian::SearchTextW(const TQXUnicodeString& s, TQXSearchOptions srchOptions)
{
    // The option set is spread over a row of plain booleans. Their order must match the parameters
    // of SearchText, as the compiler would accept two swapped ones without complaint.
    return FQXData->SearchText(srchOptions.Has(qxsroDown), srchOptions.Has(qxsroMatchCase),
        srchOptions.Has(qxsroWholeWord), srchOptions.Has(qxsroFromStart), srchOptions.Has(qxsroMultiItem),
        srchOptions.Has(qxsroSmartStart), srchOptions.Has(qxsroFromStored), s, -1);
}

bool TCustomFolian::SearchTextA(const TQXAnsiString& s, TQXSearchOptions srchOptions)
{
    // Uses the same code page as GetWordAtA, so a word obtained there can be searched for here.
    return SearchTextW(QXU_AnsiToUnicode(DefaultCodePage(FStyle), s), srchOptions);
}

void TCustomFolian::StoreSearchResult(
    TCustomQXData* aQXData, int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool invert)
{
    // The result is recorded against the source document of the one passed in, and null is passed
    // on as null.
    if (TQXDataRootProperties* props = RootProperties())
        props->StoreSearchResult(
            aQXData ? aQXData->GetSourceQXData() : nullptr, startItemNo, startItemOffs, endItemNo, endItemOffs, invert);
}

fw::TStringList* TCustomFolian::GetDocProperties()
{
    TQXDataRootProperties* props = RootProperties();
    return props ? props->GetDocProperties() : nullptr;
}

void TCustomFolian::SetDocProperties(const fw::TStringList& value)
{
    // Copies the strings into the existing list, so the caller keeps its own; without root
    // properties the value is ignored.
    if (fw::TStringList* properties = GetDocProperties())
        properties->Assign(value);
}

void TCustomFolian::WMQXDragDrop(TQXMessage& /*msg*/)
{
    FQXData->DoDrag();
}

} // namespace folian
