/*
 * Reads formatting by taking the caret's style as a reference and striking out each property in
 * which a selected item differs; writes it by putting a temporary conversion handler on the
 * top-level editor and starting that editor's own conversion. The operation code travels through
 * the editor as user data and comes back to the handler, where it picks the branch to run. Reading
 * and applying share the style objects and the two valid-property sets, so a read replaces what a
 * later apply would use. Paragraph conversions other than a plain style change and an indent
 * increase also keep text clear of border and background.
 */
#include "editor/fmxQXEditHelper.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <unordered_map>

namespace folian {

namespace {

// The helper joins the streaming class group at start-up, so that forms that hold one can be read.
const bool registered = [] {
    fw::RegisterClass<TQXEditHelper>();
    return true;
}();

constexpr float StepPixelsPerInch = 96;

/// The answers of one applying operation by style number: the handler builds and looks up a style, which
/// costs far more than asking again for a style met before.
class TStyleMemo {
public:
    // Runs `convert` once per style number: with 500 items in style 3, one call builds the style
    // and 499 reuse its answer. A memo must not outlive its operation, because the answer depends
    // on the operation and on the values being applied.
    template <class Convert> int Get(int styleNo, Convert convert)
    {
        if (auto it = FAnswers.find(styleNo); it != FAnswers.end())
            return it->second;
        const int answer = convert();
        FAnswers.emplace(styleNo, answer);
        return answer;
    }

private:
    std::unordered_map<int, int> FAnswers;
};

// The paragraph's own direction wins, and only an unspecified one falls back to the editor's.
// Whatever is not right-to-left then counts as left-to-right.
bool IsRightToLeft(const TCustomQXParaInfo& para, TCustomFolianEdit& editor)
{
    const TQXBiDiMode mode = para.BiDiMode != qxbdUnspecified ? para.BiDiMode : editor.BiDiMode();
    return mode == qxbdRightToLeft;
}

/// The room that side `side` of `para` needs for its border and background; never below 0.
TQXStyleLength Room(const TCustomQXParaInfo& para, TQXSide side)
{
    // Border and background overlap, so the larger need counts and not their sum: a border offset
    // of 5 with a total width of 2 needs 7, a background offset of 10 needs 10, and the result is
    // 10.
    TQXStyleLength room = 0;
    if (const TQXBorder& border = *para.Border(); border.Style != qxbNone)
        room = std::max(room, border.BorderOffsets()->GetSide(side) + border.GetTotalWidth());
    // A background of colour 0 needs no room, whatever its offsets say.
    if (const TQXBackgroundRect& background = *para.Background(); background.Color != 0)
        room = std::max(room, background.BorderOffsets()->GetSide(side));
    return room;
}

/// Keeps the text of `para` clear of its border and background on the sides named by `sides` (indents and
/// spacing). When the first line still starts inside the room, `adjustFirstLine` moves the first-line
/// indent, else the start indent moves.
void KeepClear(TCustomQXParaInfo& para, TQXParaInfoProperties sides, bool adjustFirstLine, bool rightToLeft)
{
    // Spacing is only ever raised to the room, so a larger value stays as it is.
    if (sides.Has(qxpiSpaceBefore))
        para.SetSpaceBefore(std::max(para.SpaceBefore(), Room(para, qxsdTop)));
    if (sides.Has(qxpiSpaceAfter))
        para.SetSpaceAfter(std::max(para.SpaceAfter(), Room(para, qxsdBottom)));
    // Start and end are logical sides: in a right-to-left paragraph the start is on the right. The
    // properties, the indent references and the room must all be swapped together.
    const TQXParaInfoProperty startProp = rightToLeft ? qxpiRightIndent : qxpiLeftIndent;
    const TQXParaInfoProperty endProp = rightToLeft ? qxpiLeftIndent : qxpiRightIndent;
    TQXStyleLength& start = rightToLeft ? para.RightIndent : para.LeftIndent;
    TQXStyleLength& end = rightToLeft ? para.LeftIndent : para.RightIndent;
    const TQXStyleLength startRoom = Room(para, rightToLeft ? qxsdRight : qxsdLeft);
    const TQXStyleLength endRoom = Room(para, rightToLeft ? qxsdLeft : qxsdRight);
    if (sides.Has(startProp))
        start = std::max(start, startRoom);
    // The first line begins at `start + FirstIndent`, so a negative first-line indent can reach
    // into the border although `start` itself is clear. With a room of 10, a start of 20 and a
    // first indent of -15, the line begins at 5; adjusting the first line makes the indent -10,
    // otherwise the start becomes 25. Either way the line then begins at exactly 10.
    if ((sides.Has(startProp) || sides.Has(qxpiFirstIndent)) && start + para.FirstIndent < startRoom) {
        if (adjustFirstLine)
            para.FirstIndent = startRoom - start;
        else
            start = startRoom - para.FirstIndent;
    }
    if (sides.Has(endProp))
        end = std::max(end, endRoom);
}

constexpr TQXParaInfoProperties IndentAndSpacingProperties
    = {qxpiFirstIndent, qxpiLeftIndent, qxpiRightIndent, qxpiSpaceBefore, qxpiSpaceAfter};

/// The sides marked by the valid border and background offsets: left and right indents, space before
/// and after.
TQXParaInfoProperties SidesOfOffsets(TQXParaInfoProperties valid)
{
    // Only valid offsets mark a side. A border style or background colour that is valid without
    // them marks none, and the indents and spacing then stay as they are.
    TQXParaInfoProperties sides;
    if (valid.Has(qxpiBorder_BO_Left) || valid.Has(qxpiBackground_BO_Left))
        sides.Include(qxpiLeftIndent);
    if (valid.Has(qxpiBorder_BO_Top) || valid.Has(qxpiBackground_BO_Top))
        sides.Include(qxpiSpaceBefore);
    if (valid.Has(qxpiBorder_BO_Right) || valid.Has(qxpiBackground_BO_Right))
        sides.Include(qxpiRightIndent);
    if (valid.Has(qxpiBorder_BO_Bottom) || valid.Has(qxpiBackground_BO_Bottom))
        sides.Include(qxpiSpaceAfter);
    return sides;
}

} // namespace

// ---- Life ----

TQXEditHelper::TQXEditHelper(fw::TComponent* owner)
    : fw::TComponent(owner)
    , FTextStyle(fw::Make<TQXSTFontInfo>(nullptr))
    , FParaStyle(fw::Make<TQXSTParaInfo>(nullptr))
    , FTempTextStyle(fw::Make<TFontInfo>(nullptr))
    , FTempParaStyle(fw::Make<TParaInfo>(nullptr))
{
}

TQXEditHelper::~TQXEditHelper() = default;

void TQXEditHelper::Publish(fw::Properties<TQXEditHelper>& table)
{
    // These defaults repeat the member initialisers in the class; change both together.
    table.Add("IndentStep", &TQXEditHelper::IndentStep).Default(24);
    table.Add("IndentMax", &TQXEditHelper::IndentMax).Default(240);
}

void TQXEditHelper::SetTextStyle(const TQXSTFontInfo& value)
{
    FTextStyle->Assign(&value);
}

void TQXEditHelper::SetParaStyle(const TQXSTParaInfo& value)
{
    FParaStyle->Assign(&value);
}

// ---- Reading ----

void TQXEditHelper::GetTextStyleFromEditor(TCustomFolianEdit& editor, bool processSelection)
{
    TCustomFolianEdit& top = *editor.GetTopLevelEditor();
    TQXStyle* style = top.Style();
    TQXEditQXData* data = top.EditData();
    // Without a style sheet or document, the style and the valid set keep what an earlier call or
    // the host put there.
    if (!style || !data)
        return;
    // A number outside the style sheet falls back to style 0, so the sheet must hold at least one
    // text style.
    int styleNo = top.GetCurTextStyleNo();
    if (styleNo < 0 || styleNo >= style->TextStyles()->Count())
        styleNo = 0;
    // This copy is the reference for the whole walk and is not changed by it. A property that
    // drops out later still holds the caret's value here, so only the valid set tells whether it
    // is uniform.
    FTextStyle->AssignSelectedProperties(*style->TextStyles()->Items(styleNo), QXAllFontInfoProperties);
    ValidTextProperties = QXAllFontInfoProperties;
    if (!processSelection)
        return;
    // Must be set before the walk, since both the stop test and the visit of an item choose their
    // property set by it.
    FCurrentIterationType = qxehitTextStyle;
    int firstItemNo = -1;
    int lastItemNo = -1;
    // A selection inside a single item, such as cells of a table, may give no item range, so it is
    // asked for separately. `styleNo` starts as the caret's style, which lets items of that style
    // be skipped.
    if (SelectedItemRange(*data, firstItemNo, lastItemNo) || data->PartialSelectedItem())
        IterateQXData(*data, top, firstItemNo, lastItemNo, styleNo);
}

// Works as the text reading does, with paragraph style numbers and the paragraph set.
void TQXEditHelper::GetParaStyleFromEditor(TCustomFolianEdit& editor, bool processSelection)
{
    TCustomFolianEdit& top = *editor.GetTopLevelEditor();
    TQXStyle* style = top.Style();
    TQXEditQXData* data = top.EditData();
    if (!style || !data)
        return;
    int paraNo = top.GetCurParaStyleNo();
    if (paraNo < 0 || paraNo >= style->ParaStyles()->Count())
        paraNo = 0;
    FParaStyle->AssignSelectedProperties(*style->ParaStyles()->Items(paraNo), QXAllParaInfoProperties);
    ValidParaProperties = QXAllParaInfoProperties;
    if (!processSelection)
        return;
    FCurrentIterationType = qxehitParaStyle;
    int firstItemNo = -1;
    int lastItemNo = -1;
    if (SelectedItemRange(*data, firstItemNo, lastItemNo) || data->PartialSelectedItem())
        IterateQXData(*data, top, firstItemNo, lastItemNo, paraNo);
}

// The range may come back empty although the result is true: a selection from the end of item 2 to
// the start of item 3 is trimmed to 3..2, the walk visits nothing and the caret's properties all
// stay valid.
bool TQXEditHelper::SelectedItemRange(TCustomQXFormattedData& qxData, int& firstItemNo, int& lastItemNo)
{
    int startOffs = 0;
    int endOffs = 0;
    qxData.GetSelectionBoundsEx(firstItemNo, startOffs, lastItemNo, endOffs, true);
    if (firstItemNo < 0 || lastItemNo < 0 || firstItemNo >= qxData.GetItemCount()
        || lastItemNo >= qxData.GetItemCount())
        return false;
    // A caret has to leave before the trimming: at the end of item 4 it would otherwise become the
    // range 5..4.
    if (firstItemNo == lastItemNo && startOffs == endOffs)
        return true;
    if (startOffs >= qxData.GetOffsAfterItem(firstItemNo))
        ++firstItemNo;
    if (endOffs <= qxData.GetOffsBeforeItem(lastItemNo))
        --lastItemNo;
    return true;
}

// The result is false only when a partly selected item offers no chosen nested document; running
// out of valid properties still gives true. `styleNo` is shared with the nested walks, so it
// carries the style met last in and out of them.
bool TQXEditHelper::IterateQXData(
    TCustomQXData& qxData, TCustomFolianEdit& editor, int firstItemNo, int lastItemNo, int& styleNo)
{
    auto* formatted = dynamic_cast<TCustomQXFormattedData*>(&qxData);
    // A partly selected item takes the place of the range: only its completely selected nested
    // documents are read, each from first item to last.
    if (TCustomQXItemInfo* partial = formatted ? formatted->PartialSelectedItem() : nullptr) {
        fw::Owned<TQXStoreSubQXData> store;
        TCustomQXData* sub = partial->GetSubQXData(store, qxdChosenDown, nullptr);
        if (!sub)
            return false;
        for (; sub && ContinueIteration(styleNo); sub = partial->GetSubQXData(store, qxdNext, nullptr))
            if (sub->State.Has(qxstCompletelySelected) || sub->GetSourceQXData()->State.Has(qxstCompletelySelected))
                IterateQXData(*sub, editor, 0, sub->GetItemCount() - 1, styleNo);
        return true;
    }
    for (int i = std::max(firstItemNo, 0); i <= lastItemNo && i < qxData.GetItemCount() && ContinueIteration(styleNo);
         ++i) {
        TCustomQXItemInfo* item = qxData.GetItem(i);
        fw::Owned<TQXStoreSubQXData> store;
        // Nested documents come before the item that holds them, and may use up the last valid
        // property; hence the second test before the item itself is visited.
        for (TCustomQXData* sub = item->GetSubQXData(store, qxdFirst, &qxData); sub && ContinueIteration(styleNo);
             sub = item->GetSubQXData(store, qxdNext, nullptr))
            IterateQXData(*sub, editor, 0, sub->GetItemCount() - 1, styleNo);
        if (ContinueIteration(styleNo))
            IterateProc(qxData, i, editor, styleNo);
    }
    return true;
}

void TQXEditHelper::IterateProc(TCustomQXData& qxData, int itemNo, TCustomFolianEdit& /*editor*/, int& styleNo)
{
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return;
    TCustomQXItemInfo* item = qxData.GetItem(itemNo);
    if (FCurrentIterationType == qxehitTextStyle) {
        // A negative number is an item without a text style, which has no say in what is uniform.
        const int itemStyleNo = qxData.GetActualTextStyle(item);
        if (itemStyleNo < 0 || itemStyleNo == styleNo || itemStyleNo >= style->TextStyles()->Count())
            return;
        // If the reference is bold at size 12 and this item is bold at size 14, the size drops out
        // and bold stays. A property once removed never returns during the walk, so meeting a
        // style again does no harm.
        ValidTextProperties
            -= style->TextStyles()->Items(itemStyleNo)->CalculateModifiedProperties(*FTextStyle, ValidTextProperties);
        styleNo = itemStyleNo;
        return;
    }
    const int paraNo = item->ParaNo;
    if (paraNo < 0 || paraNo == styleNo || paraNo >= style->ParaStyles()->Count())
        return;
    ValidParaProperties
        -= style->ParaStyles()->Items(paraNo)->CalculateModifiedProperties(*FParaStyle, ValidParaProperties);
    styleNo = paraNo;
}

bool TQXEditHelper::ContinueIteration(int& /*styleNo*/)
{
    return FCurrentIterationType == qxehitTextStyle ? !ValidTextProperties.IsEmpty() : !ValidParaProperties.IsEmpty();
}

// ---- Applying ----

void TQXEditHelper::SetTextStyleToEditor(TCustomFolianEdit& editor)
{
    if (ValidTextProperties.IsEmpty())
        return;
    // The top-level editor is the one that converts: an open cell editor keeps its own handlers.
    fw::Weak<TCustomFolianEdit> top(editor.GetTopLevelEditor());
    TStyleMemo memo;
    const TQXStyleConversionEvent hostHandler = top->OnStyleConversion;
    // Declared after the memo and the saved handler, so it runs before they are destroyed: the
    // handler below refers to this function's locals and must be off the editor by then. It also
    // runs on an exception, and does nothing if the editor has gone.
    fw::ScopeGuard restore([&] {
        if (top)
            top->OnStyleConversion = hostHandler;
    });
    top->OnStyleConversion = [&](fw::TObject*, int styleNo, int userData, bool appliedToText, int& newStyleNo) {
        newStyleNo = memo.Get(styleNo, [&] {
            // The conversion leaves its answer alone when it cannot act, so starting from the old
            // number means "no change".
            int answer = styleNo;
            DoTextStyleConversion(top.Get(), styleNo, -1, userData, appliedToText, answer);
            return answer;
        });
    };
    top->ApplyStyleConversion(qxehoStyle, true);
}

void TQXEditHelper::ApplyParaConversion(TCustomFolianEdit& editor, TQXEditHelperOperation operation)
{
    fw::Weak<TCustomFolianEdit> top(editor.GetTopLevelEditor());
    if (TQXStyle* style = top->Style(); style && (operation == qxehoIndentInc || operation == qxehoIndentDec)) {
        // Converted once here, because the handler adds these to indents held in the style sheet's
        // units. 24 pixels at 96 per inch are a quarter of an inch, or 18 points. The maximum is
        // needed only for increasing.
        FIndentStep_QXSU = style->PixelsToUnitsEx(IndentStep, StepPixelsPerInch, style->Units());
        if (operation == qxehoIndentInc)
            FIndentMax_QXSU = style->PixelsToUnitsEx(IndentMax, StepPixelsPerInch, style->Units());
    }
    TStyleMemo memo;
    const TQXStyleConversionEvent hostHandler = top->OnParaStyleConversion;
    fw::ScopeGuard restore([&] {
        if (top)
            top->OnParaStyleConversion = hostHandler;
    });
    top->OnParaStyleConversion = [&](fw::TObject*, int styleNo, int userData, bool appliedToText, int& newStyleNo) {
        newStyleNo = memo.Get(styleNo, [&] {
            int answer = styleNo;
            DoParaStyleConversion(top.Get(), styleNo, styleNo, userData, appliedToText, answer);
            return answer;
        });
    };
    top->ApplyParaStyleConversion(operation, true);
}

void TQXEditHelper::SetParaStyleToEditor(TCustomFolianEdit& editor)
{
    if (!ValidParaProperties.IsEmpty())
        ApplyParaConversion(editor, qxehoStyle);
}

void TQXEditHelper::IncreaseIndent(TCustomFolianEdit& editor)
{
    // Indent steps do not look at the valid properties, so they work without an earlier read.
    ApplyParaConversion(editor, qxehoIndentInc);
}

void TQXEditHelper::DecreaseIndent(TCustomFolianEdit& editor)
{
    ApplyParaConversion(editor, qxehoIndentDec);
}

void TQXEditHelper::SetParaIndentsAndSpacing(TCustomFolianEdit& editor)
{
    // `*` intersects the sets: if only properties outside indents and spacing are valid, nothing
    // is applied.
    if (!(ValidParaProperties * IndentAndSpacingProperties).IsEmpty())
        ApplyParaConversion(editor, qxehoParaIndentsAndSpacing);
}

void TQXEditHelper::SetParaBorderAndBackground(TCustomFolianEdit& editor)
{
    if (!(ValidParaProperties * (QXAllParaBorderProperties + QXAllParaBackgroundProperties)).IsEmpty())
        ApplyParaConversion(editor, qxehoParaBorderAndBackground);
}

void TQXEditHelper::DoTextStyleConversion(
    TCustomFolianEdit* editor, int styleNo, int /*paraStyleNo*/, int userData, bool /*appliedToText*/, int& newStyleNo)
{
    TQXStyle* style = editor ? editor->Style() : nullptr;
    if (!style || styleNo < 0 || styleNo >= style->TextStyles()->Count())
        return;
    // Starts from a full copy of the item's own style, so properties that are not valid keep that
    // item's values and a mixed selection stays mixed in them.
    FTempTextStyle->Assign(style->TextStyles()->Items(styleNo));
    if (userData == qxehoStyle)
        FTempTextStyle->AssignSelectedProperties(*FTextStyle, ValidTextProperties);
    newStyleNo = style->FindTextStyle(*FTempTextStyle);
}

void TQXEditHelper::DoParaStyleConversion(
    TCustomFolianEdit* editor, int styleNo, int /*paraStyleNo*/, int userData, bool /*appliedToText*/, int& newStyleNo)
{
    TQXStyle* style = editor ? editor->Style() : nullptr;
    if (!style || styleNo < 0 || styleNo >= style->ParaStyles()->Count())
        return;
    TParaInfo& para = *FTempParaStyle;
    para.Assign(style->ParaStyles()->Items(styleNo));
    // Taken from the item's style before anything is applied. The plain style change, which may
    // bring another direction, does not use it.
    const bool rightToLeft = IsRightToLeft(para, *editor);
    TQXStyleLength& start = rightToLeft ? para.RightIndent : para.LeftIndent;
    const TQXParaInfoProperty startProp = rightToLeft ? qxpiRightIndent : qxpiLeftIndent;
    switch (userData) {
    case qxehoStyle:
        para.AssignSelectedProperties(*FParaStyle, ValidParaProperties);
        break;
    case qxehoIndentInc:
        start += FIndentStep_QXSU;
        // With a step of 18 and a maximum of 180, an indent of 170 becomes 180. One that was
        // already 200 is also brought back to 180.
        if (start > FIndentMax_QXSU)
            start = FIndentMax_QXSU;
        break;
    case qxehoIndentDec:
        start -= FIndentStep_QXSU;
        // Room is never negative, so this is also what stops the indent at 0. Without a border or
        // background, a start of 20 and a first indent of -10 less a step of 18 give 2 and -8 for
        // the first line; the first indent then becomes -2.
        KeepClear(para, {startProp, qxpiFirstIndent}, true, rightToLeft);
        break;
    case qxehoParaIndentsAndSpacing: {
        const TQXParaInfoProperties props = ValidParaProperties * IndentAndSpacingProperties;
        para.AssignSelectedProperties(*FParaStyle, props);
        // Here the requested first-line indent is kept and the start gives way: a first indent of
        // -20 with a start of 10 and no room needed moves the start to 20.
        KeepClear(para, props, false, rightToLeft);
        break;
    }
    case qxehoParaBorderAndBackground:
        para.AssignSelectedProperties(
            *FParaStyle, ValidParaProperties * (QXAllParaBorderProperties + QXAllParaBackgroundProperties));
        // Has to follow the assignment, as the room is measured from the new border and
        // background.
        KeepClear(para, SidesOfOffsets(ValidParaProperties), false, rightToLeft);
        break;
    default:
        break;
    }
    // Runs for every operation, so a paragraph that came out unchanged is looked up as well.
    newStyleNo = style->FindParaStyle(para);
}

} // namespace folian
