// The Enter key: a new paragraph (or with Shift a new line of the same paragraph) at the caret, as one step,
// list markers carried on; and which paragraph and text style a new paragraph begins with.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

bool UsesStyleTemplates(TCustomQXData& data)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    return props && props->UseStyleTemplates;
}

} // namespace

int TQXEditQXData::GetNextParaNo(int paraNo)
{
    TQXStyle* style = GetQXStyle();
    if (!style || paraNo < 0 || paraNo >= style->ParaStyles()->Count())
        return paraNo;
    TParaInfo* para = style->ParaStyles()->Items(paraNo);
    if (UsesStyleTemplates(*this)) {
        TQXStyleTemplateCollection* templates = style->StyleTemplates();
        TQXStyleTemplate* own = templates->FindItemById(para->StyleTemplateId);
        TQXStyleTemplate* next = own ? templates->FindItemById(own->NextId()) : nullptr;
        if (own && next && own != next) {
            auto formatting = fw::Make<TParaInfo>(nullptr);
            formatting->Assign(para);
            UpdateModifiedParaStyleProperties(own, *formatting);
            ApplyToParaStyle(next, *formatting);
            return GetOrAddParaStyle(formatting.get());
        }
    } else if (para->NextParaNo >= 0)
        return para->NextParaNo;
    // A read-only paragraph is not continued by another one of its kind.
    return para->Options.Has(qxpaoReadOnly) ? 0 : paraNo;
}

int TQXEditQXData::GetNextStyleNo(int styleNo, int paraNo, bool newLine)
{
    if (styleNo < 0)
        styleNo = FCurTextStyleNo;
    TQXStyle* style = GetQXStyle();
    if (!style || styleNo >= style->TextStyles()->Count())
        return styleNo;
    TFontInfo* text = style->TextStyles()->Items(styleNo);
    if (!UsesStyleTemplates(*this)) {
        // A style chosen at the caret is kept.
        if (styleNo != FCurTextStyleNo)
            return FCurTextStyleNo;
        return text->NextStyleNo >= 0 ? text->NextStyleNo : FCurTextStyleNo;
    }
    if (!text->Jump && !newLine)
        return styleNo;

    TQXStyleTemplateCollection* templates = style->StyleTemplates();
    TQXStyleTemplate* textTemplate = templates->FindItemById(text->StyleTemplateId);
    TQXStyleTemplate* paraTemplate = templates->FindItemById(text->ParaStyleTemplateId);
    TQXStyleTemplate* applied = paraTemplate;
    if (newLine && paraTemplate)
        if (TQXStyleTemplate* next = templates->FindItemById(paraTemplate->NextId()))
            applied = next;
    if (newLine && applied == paraTemplate && IsParaProtected(paraNo, qxpaoReadOnly)
        && style->ParaStyles()->Count() > 0)
        applied = templates->FindItemById(style->ParaStyles()->Items(0)->StyleTemplateId);

    auto formatting = fw::Make<TFontInfo>(nullptr);
    formatting->Assign(text);
    UpdateModifiedTextStyleProperties(textTemplate, *formatting, paraTemplate);
    // A hyperlink does not go on into the new paragraph.
    formatting->Jump = false;
    ApplyToTextStyle(text->Jump ? nullptr : textTemplate, *formatting, applied);
    formatting->ParaStyleTemplateId = applied ? applied->Id() : -1;
    return GetOrAddTextStyle(formatting.get());
}

namespace {

bool IsMarker(const TCustomQXItemInfo* item)
{
    return item->StyleNo == qxikListMarker;
}

/// One press of Enter (or Shift+Enter) at the caret. Every way ends with the caret at the start of the line
/// that Enter began.
class TEnterPress {
public:
    TEnterPress(TQXEditQXData& data, bool shift, bool recursive) : D(data), Shift(shift), Recursive(recursive) { }

    TQXEditQXData& D;
    bool Shift;
    bool Recursive; ///< Called again after an empty list item left its list.
    int N = -1; ///< The caret's item.
    float MinWidth = 0; ///< Of the caret's paragraph section before the change.
    bool NoWrap = false;

    bool AddEmptyLine();
    bool WrapCurrentItem();
    bool WrapNextItem();
    bool BreakTextItem();

private:
    int FItemsAdded = 0;
    int FMarkerNo = -1; ///< A list marker that Enter added; numbering is updated from it.
    bool FFullReformat = false;

    void Join(bool fr) { FFullReformat = FFullReformat || fr; }
    bool Refuse()
    {
        D.Beep();
        return false;
    }
    /// Items `first` and `first` + 1, both there, stick together.
    bool Sticking(int first) { return first >= 0 && first + 1 < D.GetItemCount() && D.IsSticking(first, true); }
    bool ParaStartProtected(int itemNo) { return D.IsProtected(itemNo, qxprParaStartProtect); }
    int FirstCaretDrawItem() { return D.CharEnds.Items(0)->DrawItemNo; }
    int LastCaretDrawItem() { return D.CharEnds.Items(D.CharEnds.Count() - 1)->DrawItemNo; }
    bool CaretAtLineEnd() { return D.CaretOffs == D.CharEnds.Count() - 1; }

    /// The paragraphs around the caret line, in draw items.
    void CaretParagraphs(int& first, int& last)
    {
        D.GetParaBoundsEx(FirstCaretDrawItem(), LastCaretDrawItem(), first, last, false);
    }
    /// Item `itemNo` begins a line of its paragraph (Shift) or a paragraph of its own, taking a copy of the
    /// paragraph's list marker (that of item `markerSource`) when there is one.
    void StartLineAt(int itemNo, int markerSource);
    /// Formats after a wrap or a break; numbering follows a copied marker.
    void Finish(int firstDrawItemNo, int lastDrawItemNo, int caretItemNo);
    void UpdateCaretAtTheBeginningOfLine(int itemNo);
};

void TEnterPress::UpdateCaretAtTheBeginningOfLine(int itemNo)
{
    D.Item2FirstDrawItem(itemNo, D.CaretDrawItemNo);
    if (D.CaretDrawItemNo < 0)
        return;
    int offs = D.GetOffsBeforeDrawItem(D.CaretDrawItemNo);
    D.AdjustMarkerCaret(true, offs);
    D.OnChangeCaretLine(offs - 2);
    D.ChangeCaret(false, true, false, false);
}

// ---- At the start or the end of a line: a new empty line ----

bool TEnterPress::AddEmptyLine()
{
    const int count = D.GetItemCount();
    const bool atLineEnd = CaretAtLineEnd();
    if (ParaStartProtected(N) || Sticking(D.CaretOffs > 0 || D.CharEnds.Count() == 1 ? N : N - 1))
        return Refuse();

    FItemsAdded = 1;
    int first = N;
    int last = N;
    D.ExpandToParaSection(N, N, first, last);
    // Hidden items next to the section go with it: the empty line comes after those that follow the caret's
    // line and before those that precede it.
    while (first > 0 && D.IsHidden(first - 1))
        --first;
    const int sectionLast = last;
    while (last + 1 < count && D.IsHidden(last + 1))
        ++last;
    if (IsMarker(D.GetItem(first)))
        ++first;
    TCustomQXItemInfo* x = D.GetItem(N);
    const int xParaNo = x->ParaNo;
    // The line goes before the section, whose start may stand on an earlier screen line than the caret: the
    // full-width item that the caret's line continues.
    int firstDrawItem = FirstCaretDrawItem();
    if (!atLineEnd && first < N) {
        int sectionDrawItem = -1;
        D.Item2FirstDrawItem(first, sectionDrawItem);
        if (sectionDrawItem >= 0)
            firstDrawItem = std::min(firstDrawItem, sectionDrawItem);
    }
    // Likewise the line goes after the section, whose end may stand on a later screen line: the items that
    // continue a full-width item's paragraph below it.
    int lastDrawItem = LastCaretDrawItem();
    if (atLineEnd && last > N) {
        int sectionDrawItem = -1;
        D.Item2LastDrawItem(last, sectionDrawItem);
        lastDrawItem = std::max(lastDrawItem, sectionDrawItem);
    }
    // After hidden text that begins the next paragraph, what that paragraph shows goes on in the new line.
    if (atLineEnd && last > sectionLast && last + 1 < count && !D.IsFromNewLine(last + 1)) {
        int restDrawItem = -1;
        D.Item2FirstDrawItem(last + 1, restDrawItem);
        if (restDrawItem >= 0)
            lastDrawItem = std::max(lastDrawItem, restDrawItem);
    }
    // Shift+Enter only makes a line inside one paragraph section of one style.
    if ((atLineEnd && D.GetItemPara(last) != xParaNo) || (!atLineEnd && first != N))
        Shift = false;

    // Enter on an empty list item takes it out of the list first, as Backspace does, then starts a line.
    if (!Shift && !Recursive && !FolianEditEnterAllowsEmptyMarkeredLines && x->StyleNo >= 0 && x->ItemText.empty()) {
        const int prev = D.GetPrevNonHiddenItemNo(N);
        if (prev >= 0 && IsMarker(D.GetItem(prev))) {
            bool changed = false;
            // The host hears of the caret, and may close the editor meanwhile.
            const fw::Weak<TQXEditQXData> alive(&D);
            D.OnBackSpacePress_(false, false, false, 0, changed);
            if (alive)
                D.OnEnterPress_(Shift, true);
            return true;
        }
    }

    auto e = QXItemFactory().TextItemClass.Create(&D);
    if (atLineEnd)
        D.SetCurTextStyleNo(D.GetNextStyleNo(D.GetActualStyle(D.GetItem(N)), xParaNo, true));
    if (!Shift && (last + 1 >= count || !D.GetItem(last + 1)->GetBR())) {
        if (atLineEnd)
            D.SetCurParaStyleNo(D.GetNextParaNo(xParaNo));
        else if (D.IsParaProtected(xParaNo, qxpaoReadOnly))
            D.SetCurParaStyleNo(0);
    }
    TFontInfos* textStyles = D.GetQXStyle()->TextStyles();
    const int actualStyleNo = D.GetActualCurStyleNo();
    const bool protectedStyle = actualStyleNo >= 0 && actualStyleNo < textStyles->Count()
        && textStyles->Items(actualStyleNo)->Protection.Has(qxprModifyProtect);
    e->StyleNo = protectedStyle ? 0 : D.CurTextStyleNo();
    e->ParaNo = Shift ? xParaNo : D.GetCurParaStyleNo();
    e->SetSameAsPrev(false);
    x = D.GetItem(N);
    bool fr = false;
    if (Shift) {
        if (atLineEnd)
            e->SetBR(!x->GetBoolValue(qxbpFullWidth));
        else {
            e->SetBR(x->GetBR() && N > 0 && !D.GetItem(N - 1)->GetBoolValue(qxbpFullWidth));
            D.Do_BR(first, true, fr);
        }
    }
    x = D.GetItem(N);
    if (x->StyleNo == e->StyleNo) {
        e->Tag = QX_CopyTag(x->Tag, D.GetOptions().Has(qxoTagsArePChars));
        e->Hint = x->Hint;
    }

    int insertAt = 0;
    int target = 0;
    if (atLineEnd) {
        insertAt = last + 1;
        if (!Shift && e->ParaNo == xParaNo && D.ReplicateMarker(N, insertAt, fr, true, false)) {
            FMarkerNo = insertAt;
            ++FItemsAdded;
            ++insertAt;
            e->SetSameAsPrev(true);
        }
        target = insertAt;
    } else {
        insertAt = first;
        target = N + 1;
        const bool afterMarker = first > 0 && IsMarker(D.GetItem(first - 1));
        if (afterMarker)
            e->SetSameAsPrev(true);
        if (Shift) {
            if (afterMarker) {
                D.Do_NewLine(first, false, -1, fr);
                D.Do_BR(first, true, fr);
            }
        } else if (D.ReplicateMarker(first, first, fr, true, true)) {
            // The empty line keeps the old marker and the text a copy of it.
            D.Do_NewLine(first + 1, true, -1, fr);
            FMarkerNo = first + 1;
            ++FItemsAdded;
            ++target;
        } else
            D.Do_NewLine(first, false, -1, fr);
        // The empty line takes over the marker, whose paragraph is now the line's: after a read-only paragraph
        // or hidden ones, of another style than the marker had.
        if (afterMarker && !Shift) {
            bool markerReformat = false;
            D.Do_Para(first - 1, first - 1, e->ParaNo, markerReformat);
            Join(markerReformat);
        }
    }
    TQXUnicodeString empty;
    D.Do_InsertItem(insertAt, empty, std::move(e), false, fr);
    if (!atLineEnd && !D.IsProtected(target, qxprModifyProtect))
        D.Do_MoveCP(target, insertAt);
    D.LaterSetBackLiveSpellingTo(insertAt, 0, true);

    D.FormatParas(firstDrawItem, lastDrawItem, FItemsAdded, true);
    D.UpdateRangeAfterMarkersOrSeq(FMarkerNo, FMarkerNo);
    // The host hears of the caret, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(&D);
    UpdateCaretAtTheBeginningOfLine(target);
    if (alive)
        D.DoAfterFormatAndCaretPositioning(true);
    return true;
}

// ---- Inside a line: the item at the caret or the next one begins a line ----

void TEnterPress::StartLineAt(int itemNo, int markerSource)
{
    bool fr = false;
    FItemsAdded = 0;
    FMarkerNo = -1;
    if (Shift) {
        D.Do_NewLine(itemNo, false, -1, fr);
        Join(fr);
        D.Do_BR(itemNo, true, fr);
    } else if (D.ReplicateMarker(markerSource, itemNo, fr, true, true)) {
        D.LaterSetBackLiveSpellingTo(itemNo, 0, true);
        FItemsAdded = 1;
        FMarkerNo = itemNo;
    } else
        D.Do_NewLine(itemNo, false, -1, fr);
    Join(fr);
}

void TEnterPress::Finish(int firstDrawItemNo, int lastDrawItemNo, int caretItemNo)
{
    const bool fullFormat = (NoWrap && QXLessOrEqualCoords(D.DocumentWidth, MinWidth)) || FFullReformat;
    D.Reformat_(fullFormat, firstDrawItemNo, lastDrawItemNo, FItemsAdded, true);
    if (!fullFormat)
        D.UpdateRangeAfterMarkersOrSeq(FMarkerNo, FMarkerNo);
    fw::Weak<TQXEditQXData> alive(&D);
    UpdateCaretAtTheBeginningOfLine(caretItemNo);
    if (alive)
        D.DoAfterFormatAndCaretPositioning(true);
}

bool TEnterPress::WrapCurrentItem()
{
    if (ParaStartProtected(N) || Sticking(N - 1))
        return Refuse();
    int first = 0;
    int last = 0;
    CaretParagraphs(first, last);
    StartLineAt(N, N - 1);
    Finish(first, last, N);
    return true;
}

bool TEnterPress::WrapNextItem()
{
    const int next = D.CaretDrawItemNo + 1;
    if (next >= D.DrawItems.Count())
        return false;
    const int m = D.DrawItems[next]->ItemNo;
    if (D.IsFromNewLine(m))
        return false;
    if (ParaStartProtected(m) || Sticking(m - 1))
        return Refuse();
    int first = 0;
    int last = 0;
    D.GetParaBoundsEx(next, next, first, last, false);
    last = std::max(last, next);
    StartLineAt(m, m);
    D.CaretDrawItemNo = next;
    Finish(first, last, m);
    return true;
}

bool TEnterPress::BreakTextItem()
{
    const TCustomQXItemInfo* x = D.GetItem(N);
    if (x->StyleNo < 0 || ParaStartProtected(N) || D.IsProtected(N, qxprModifyProtect))
        return Refuse();
    int first = 0;
    int last = 0;
    CaretParagraphs(first, last);
    const int p = D.DrawItems[D.CaretDrawItemNo]->Offs + D.CharEnds.Items(D.CaretOffs)->Offset - 1;
    const TQXUnicodeString oldText = D.GetItemTextW(N);
    TQXUnicodeString tail = oldText.substr(static_cast<std::size_t>(std::clamp<int>(p - 1, 0, oldText.size())));
    D.Do_DeleteSubstring(N, p, -1);
    auto e = QX_CreateTextCopy(*D.GetItem(N), D);
    e->SetSameAsPrev(false);
    // The host may close the editor from its text-edit handler.
    const fw::Weak<TQXEditQXData> alive(&D);
    D.DoItemTextEdit(oldText, N);
    if (!alive)
        return true;

    int insertAt = N + 1;
    FItemsAdded = 1;
    FMarkerNo = -1;
    bool fr = false;
    if (Shift)
        e->SetBR(true);
    else if (D.ReplicateMarker(N, N + 1, fr, true, true)) {
        e->SetSameAsPrev(true);
        FItemsAdded = 2;
        FMarkerNo = N + 1;
        insertAt = N + 2;
    }
    Join(fr);
    D.Do_InsertItem(insertAt, tail, std::move(e), false, fr);
    Join(fr);
    D.DoItemTextEdit(oldText, insertAt);
    if (!alive)
        return true;
    D.LaterSetBackLiveSpellingTo(N, 0, true);
    Finish(first, last, insertAt);
    return true;
}

} // namespace

bool TQXEditQXData::OnEnterPress_(bool shift, bool recursive)
{
    if (!CaretIsValid() || !GetQXStyle())
        return false;
    CaretDrawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    TEnterPress enter(*this, shift, recursive);
    enter.N = DrawItems[CaretDrawItemNo]->ItemNo;
    const int paraNo = GetItem(enter.N)->ParaNo;
    if (IsParaProtected(paraNo, qxpaoDoNotWantReturns) || (shift && IsParaProtected(paraNo, qxpaoReadOnly))) {
        Beep();
        return false;
    }
    // Enter replaces no selection: its caller deleted it, or left it standing beside a partially selected
    // item, which Enter goes past. Left standing, it would name the records that the new line moves.
    if (SelectionExists(false, false))
        Deselect(PartialSelectedItem(), false);
    const bool readOnly = IsParaProtected(paraNo, qxpaoReadOnly);
    bool result = false;
    // The host hears of the caret and the styles at it, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    if (CaretAtTheBeginningOfParaSectionEx(false, false) || CaretAtTheEndOfParaSectionEx(false)) {
        // A read-only paragraph takes Enter only at its two ends.
        if (readOnly && !CaretAtTheBeginningOfParaSectionEx(true, false) && !CaretAtTheEndOfParaSectionEx(true)) {
            Beep();
            return false;
        }
        BeginUndoSequence(qxutMiscTyping, true);
        result = enter.AddEmptyLine();
    } else {
        if (readOnly) {
            Beep();
            return false;
        }
        BeginUndoSequence(qxutMiscTyping, true);
        enter.MinWidth = CalculateParaSectionMinWidthDef(enter.N);
        enter.NoWrap = IsParaProtected(paraNo, qxpaoNoWrap) || !IsWordWrapAllowed();
        const int offs = GetOffsInItem(CaretOffs);
        if (offs <= GetOffsBeforeItem(enter.N))
            result = enter.WrapCurrentItem();
        else if (offs >= GetOffsAfterItem(enter.N))
            result = enter.WrapNextItem();
        else
            result = enter.BreakTextItem();
    }
    if (alive)
        EndUndoSequence();
    return result;
}

} // namespace folian
