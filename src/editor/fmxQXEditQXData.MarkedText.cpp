// The editor and the platform's input methods: the text around the caret that the text service holds, the
// selection relative to that text, and the marked (composed, not yet committed) text drawn over the document.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "graphics/fmxQXCanvasFM.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

TQXEditQXData* AsEditData(TCustomQXData* data)
{
    return data && data->InheritsFrom(TQXEditQXData::StaticClass()) ? static_cast<TQXEditQXData*>(data) : nullptr;
}

/// The item and offset whose text the input method should see: the caret's item, or its text neighbour on
/// the same line when the caret stands at that side of a non-text item (or of text in another style, when
/// `styleNo` is given).
void StepToTextNeighbour(TQXEditQXData& data, int& itemNo, int& offs, int styleNo, bool styleTest)
{
    auto fits = [&](int i) {
        int style = data.GetItemStyle(i);
        return style >= 0 && (!styleTest || style == styleNo);
    };
    if (offs >= data.GetOffsAfterItem(itemNo) && itemNo + 1 < data.GetItemCount() && !data.IsFromNewLine(itemNo + 1)
        && fits(itemNo + 1)) {
        ++itemNo;
        offs = data.GetOffsBeforeItem(itemNo);
    } else if (itemNo > 0 && offs <= data.GetOffsBeforeItem(itemNo) && !data.IsFromNewLine(itemNo)
        && fits(itemNo - 1)) {
        --itemNo;
        offs = data.GetOffsAfterItem(itemNo);
    }
}

} // namespace

void TQXEditQXData::UpdateTextService()
{
    TCustomFolianEdit& editor = Editor();
    if (editor.IsDestroying())
        return;
    if (TCustomQXData* absRoot = GetAbsoluteRootData(); absRoot != this) {
        if (TQXEditQXData* root = AsEditData(absRoot))
            root->UpdateTextService();
        return;
    }
    TQXEditRootProperties* props = GetRootEditProperties();
    if (State.Has(qxstUpdatingIME) || !props || !props->TextService)
        return;
    State.Include(qxstUpdatingIME);
    fw::ScopeGuard done([this] { State.Exclude(qxstUpdatingIME); });

    TQXEditQXData* top = editor.GetTopLevelEditor()->EditData();
    if (!top)
        return;
    props->TextServiceItemNo = -1;
    // An emptied document gets its line to type in when it is formatted, not from this question: a host that
    // clears the editor and adds paragraphs would find an empty one before them.
    if (top->GetItemCount() == 0)
        return;
    // While an undo replays a cell's steps the document's lines may still name the items from before it; the
    // service follows the caret once the caret stands on a line again.
    int itemNo = top->GetCurItemNo();
    if (itemNo < 0 || itemNo >= top->GetItemCount())
        return;
    int offs = top->GetOffsetInCurItem();
    int styleNo = top->CurTextStyleNo();
    if (top->GetItemStyle(itemNo) < 0)
        StepToTextNeighbour(*top, itemNo, offs, styleNo, false);
    else if (top->GetItemStyle(itemNo) != styleNo)
        StepToTextNeighbour(*top, itemNo, offs, styleNo, true);
    props->TextServiceUseTextItem = top->GetItemStyle(itemNo) == styleNo;
    props->TextServiceItemNo = itemNo;
    TQXUnicodeString text;
    if (props->TextServiceUseTextItem)
        text = top->GetItemTextW(itemNo);
    else
        offs = 1;

    // The service's caret never points beyond its text.
    fw::TTextService& service = *props->TextService;
    fw::TCaretPosition caret{0, offs - 1};
    if (static_cast<int>(text.size()) < service.CaretPosition().Pos) {
        service.SetCaretPosition(caret);
        service.SetText(text);
    } else {
        service.SetText(text);
        service.SetCaretPosition(caret);
    }
}

void TQXEditQXData::DoSelect()
{
    // The host may close the editor from its handler.
    fw::Weak<TQXEditQXData> alive(this);
    Inherited::DoSelect();
    if (alive)
        UpdateTextService();
}

void TQXEditQXData::GetSelectionBoundsRelativeToEditedText(int& left, int& right)
{
    left = 0;
    right = 0;
    TQXEditRootProperties* props = GetRootEditProperties();
    TCustomQXData* absRoot = GetAbsoluteRootData();
    if (!props || (absRoot && absRoot->State.Has(qxstNoKillFocusEvents)) || props->TextServiceItemNo < 0
        || !props->TextServiceUseTextItem)
        return;
    TQXEditQXData* top = Editor().GetTopLevelEditor()->EditData();
    const int edited = props->TextServiceItemNo;
    if (!top || edited >= top->GetItemCount())
        return;
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    top->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    const int length = top->GetOffsAfterItem(edited) - 1;
    auto bound = [&](int itemNo, int offs) { return itemNo < edited ? 0 : itemNo == edited ? offs - 1 : length; };
    left = bound(startNo, startOffs);
    right = bound(endNo, endOffs);
}

namespace {

/// How the input method marks a character of the composition: the line's dash and thickness.
struct TMarkedLine {
    fw::TStrokeDash Dash;
    float Thickness;
};

constexpr TMarkedLine MarkedLineOf(fw::TMarkedTextAttribute attribute)
{
    switch (attribute) {
    case fw::mtaInput:
        return {fw::sdDash, 1};
    case fw::mtaTargetConverted:
        return {fw::sdSolid, 2};
    case fw::mtaConverted:
        return {fw::sdSolid, 1};
    case fw::mtaTargetNotConverted:
        return {fw::sdSolid, 4};
    case fw::mtaInputError:
        return {fw::sdDot, 1};
    }
    return {fw::sdSolid, 1};
}

/// Below this width the composition goes to the start of the next line.
constexpr float QXMinMarkedTextWidth = 50;

} // namespace

void TQXEditQXData::DrawMarkedText(TQXFMXCanvas& qxCanvas, float /*xShift*/, float /*yShift*/)
{
    TQXEditRootProperties* props = GetRootEditProperties();
    fw::TTextService* service = props ? props->TextService.get() : nullptr;
    TQXStyle* style = GetQXStyle();
    fw::TCanvas* canvas = qxCanvas.Canvas();
    if (!service || !service->HasMarkedText() || GetInplaceEditor() || !style || style->TextStyles()->Count() == 0
        || !canvas)
        return;
    const TQXUnicodeString& marked = service->MarkedText();
    TFontInfo* textStyle = style->TextStyles()->Items(std::clamp(FCurTextStyleNo, 0, style->TextStyles()->Count() - 1));
    fw::TFont font;
    textStyle->AssignToFont(font);
    fw::TTextLayout layout(font, marked);
    const fw::TAlphaColor color = textStyle->Color;
    layout.SetColor(color);
    layout.SetHorizontalAlign(fw::taLeading);

    // The caret in the viewport.
    fw::TCaret* caret = Editor().Caret();
    float left = 0;
    float top = 0;
    GetOrigin(left, top);
    const float caretX = caret ? caret->Pos().X - left : 0;
    const float caretY = caret ? caret->Pos().Y - top : 0;
    const float caretHeight = caret ? caret->Size().Height : 0;
    const float areaWidth = GetAreaWidth();
    // Painting changes nothing: an empty document is not given its line from here.
    const int itemNo = CaretItemNo();
    const bool rightToLeft = itemNo >= 0 && GetItemBiDiMode(itemNo) == qxbdRightToLeft;
    layout.SetRightToLeft(rightToLeft);
    float x = caretX;
    float y = caretY;
    float maxWidth = rightToLeft ? std::max(1.0f, caretX) : std::max(1.0f, areaWidth - caretX);
    if (rightToLeft)
        x -= maxWidth;
    if (maxWidth < QXMinMarkedTextWidth) {
        TQXScreenAndDevice sad;
        GetSADForFormatting(sad);
        y += caretHeight;
        if (rightToLeft) {
            x = 0;
            maxWidth = std::max(1.0f, areaWidth - QX_XToDevice(TQXCoord(GetRightMargin()), sad));
        } else {
            x = QX_XToDevice(TQXCoord(GetLeftMargin()), sad);
            maxWidth = std::max(1.0f, areaWidth - x);
        }
    }
    layout.SetTopLeft({x, y});
    layout.SetMaxSize({maxWidth, 65535});

    const fw::TCanvasSaveState state = canvas->SaveState();
    fw::ScopeGuard restore([&] { canvas->RestoreState(state); });
    // A box that sets the composition off from the document under it: black behind a colour lighter than
    // half of full luminance (255), white behind a darker one.
    canvas->Fill() = fw::TBrush(fw::bkSolid, QX_GetLuminance(color) > 127 ? fw::claBlack : fw::claWhite);
    canvas->FillRect(layout.TextRect(), 230.0f / 255);
    layout.Draw(*canvas, 1);

    const auto& attributes = service->MarkedTextAttributes();
    const bool patternOffset = qxCanvas.NeedsLinePatternOffset();
    for (int i = 0; i < static_cast<int>(marked.size()); ++i) {
        const TMarkedLine line = MarkedLineOf(i < static_cast<int>(attributes.size()) ? attributes[i] : fw::mtaInput);
        canvas->Stroke() = fw::TStrokeBrush(fw::bkSolid, color, line.Thickness);
        canvas->Stroke().SetDash(line.Dash);
        const float shiftX = patternOffset ? line.Thickness / 2 : 0;
        for (const fw::TRectF& r : layout.RegionForRange(i, 1)) {
            const float lineY = r.Bottom - line.Thickness / 2;
            canvas->DrawLine({r.Left - shiftX, lineY}, {r.Right - shiftX, lineY}, 1);
        }
    }
}

} // namespace folian
