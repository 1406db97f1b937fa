/*
 * Stores one parsed keyword, given as a property id and a number, in the part of the reader's
 * state that it describes. ApplyPropChange_General offers it to one group handler after another
 * until one reports it as handled. The handlers share FRTFState, and several keywords act on what
 * an earlier one selected: a border side keyword picks the target for the border type, width,
 * colour and space that follow, and cell keywords fill the last cell until its right boundary
 * opens the next. Keywords that can output text or raise events return an error code.
 */
#include "formats/rtf/fmxQXRTF.Reader.h"

#include "formats/rtf/fmxQXRTF.PropertyValues.h"
#include "formats/rtf/fmxQXRTFProps.Lists.h"

namespace folian {

using namespace rtfvalues;

// The general handler

TQXRTFErrorCode TQXRTFReader::ApplyPropChange_General(TRTFIPROP iprop, std::int64_t value)
{
    bool handled = false;
    // `handled` is tested, not the code: an applied keyword also returns rtf_ec_OK, and it must
    // stop the chain here.
    if (TQXRTFErrorCode ec = ApplyCharProp(iprop, value, handled); handled)
        return ec;
    ApplyParaProp(iprop, value, handled);
    if (handled)
        return rtf_ec_OK;
    ApplyBorderProp(iprop, value, handled);
    if (handled)
        return rtf_ec_OK;
    ApplySectionAndDocProp(iprop, value, handled);
    if (handled)
        return rtf_ec_OK;
    if (TQXRTFErrorCode ec = ApplyTableProp(iprop, value, handled); handled)
        return ec;
    // The last handler's code is returned whatever `handled` says, so a keyword that no group
    // knows is passed over without an error.
    return ApplyOtherProp(iprop, value, handled);
}

TQXRTFErrorCode TQXRTFReader::ApplyCharProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    // Set in advance and cleared only in the default branch, so a new case counts as handled
    // without further code.
    handled = true;
    TQXRTFReaderState& state = *FRTFState;
    // `v` is for storing; comparisons and sign changes below use the 64-bit `value`.
    const int v = Int(value);
    switch (iprop) {
    case ipropProtect:
        state.CharProps().IsProtected = value != 0;
        break;
    case ipropBold:
        state.CharProps().ChangeFontStyleNormal(fw::fsBold, value);
        break;
    case ipropItalic:
        state.CharProps().ChangeFontStyleNormal(fw::fsItalic, value);
        break;
    case ipropStrike:
        state.CharProps().ChangeFontStyleNormal(fw::fsStrikeOut, value);
        break;
    case ipropUnderline: {
        TQXRTFCharProperties& props = state.CharProps();
        props.ChangeFontStyleNormal(fw::fsUnderline, value);
        // Switching underline off leaves the type as it was; only switching it on sets the normal
        // type.
        if (value != 0)
            props.UnderlineType = rtf_qxut_Normal;
        break;
    }
    case ipropUnderlineType: {
        // The keyword names the kind of underline; its parameter only switches it on or off.
        TQXRTFCharProperties& props = state.CharProps();
        props.ChangeFontStyleNormal(fw::fsUnderline, value);
        if (value != 0 && FKeyword)
            SetMember(props.UnderlineType, FKeyword->DefValue);
        break;
    }
    case ipropTextBiDi:
        SetMember(state.CharProps().BiDiMode, value);
        break;
    case ipropCharScaleX:
        state.CharProps().CharScaleX = v;
        break;
    case ipropCharSpacing:
        state.CharProps().CharSpacingTw = v;
        break;
    case ipropSScript:
        SetMember(state.CharProps().SScriptType, value);
        break;
    case ipropVShiftUp:
        state.CharProps().VShiftPt = v;
        break;
    case ipropVShiftDown:
        // The value is negated in 64 bits, where even the smallest int has a positive counterpart.
        // A shift down of 6 is stored as -6 in the field that ipropVShiftUp also writes.
        state.CharProps().VShiftPt = Int(-value);
        break;
    case ipropAllCaps:
        state.CharProps().ChangeFontStyleEx(rtf_fs_AllCaps, value);
        break;
    case ipropFontSize:
        // Kept in half points, as the keyword gives it: 24 means 12 points.
        state.CharProps().SizeDoubleNormal = v;
        break;
    case ipropLanguage:
        state.CharProps().Language = std::uint32_t(v);
        break;
    case ipropDefLanguage:
        state.DefLanguage = std::uint32_t(v);
        break;
    case ipropUC:
        state.CharProps().SkipAnsiCount = v;
        break;
    case ipropU:
        // Can produce text, so its error code is returned instead of the common OK below.
        return ParseUnicodeKeyword(v);
    case ipropPlain:
        return ParseSpecialProperty(iprop, value);
    case ipropHidden:
        return ApplyHidden(value);
    case ipropCS:
        // Documents number their styles freely, so the number is translated into an entry of the
        // style sheet.
        state.CharProps().StyleSheetIndex = RTFStyleSheet().GetCharEntry(v);
        break;
    case ipropCharBorderSide:
        // Stores no border yet; it directs the border keywords that follow to the character
        // border.
        state.CurrentBorderType = rtf_bt_Char;
        break;
    case ipropUnderlineColor:
    case ipropTextColor:
    case ipropTextBackColor:
    case ipropHighlight:
        ApplyCharColorProp(iprop, value);
        break;
    case ipropF:
    case ipropAF:
    case ipropFCharset:
    case ipropFontFamily:
    case ipropDefF:
        ApplyFontProp(iprop, value);
        break;
    default:
        handled = false;
        break;
    }
    return rtf_ec_OK;
}

// A colour number that TableColor does not resolve leaves the earlier colour in place.
void TQXRTFReader::ApplyCharColorProp(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFReaderState& state = *FRTFState;
    switch (iprop) {
    case ipropUnderlineColor:
        if (auto color = TableColor(value))
            state.CharProps().UnderlineColor = *color;
        break;
    case ipropTextColor:
        if (auto color = TableColor(value))
            state.CharProps().Color = *color;
        break;
    case ipropTextBackColor: {
        TQXRTFCharProperties& props = state.CharProps();
        // A highlight outranks the background colour, whichever order the keywords come in: here
        // the colour is dropped while a highlight is on, and a highlight that comes later
        // overwrites it.
        if (auto color = TableColor(value); color && !props.HasHighlight)
            props.BackColor = *color;
        NoBlackBackground(props.BackColor);
        break;
    }
    case ipropHighlight: {
        TQXRTFCharProperties& props = state.CharProps();
        // Number 0 ends the highlight, after which a background colour is accepted again.
        props.HasHighlight = value >= 1;
        switch (ConvertHighlight) {
        case rtf_hl_FixedColors:
            props.BackColor = GetHighlightColor(value);
            break;
        case rtf_hl_ColorTable:
            if (auto color = TableColor(value))
                props.BackColor = *color;
            NoBlackBackground(props.BackColor);
            break;
        case rtf_hl_Ignore:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void TQXRTFReader::ApplyFontProp(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFReaderState& state = *FRTFState;
    const TRTFrds rds = state.rds;
    const int v = Int(value);
    switch (iprop) {
    case ipropF:
        // The destination decides what a font number means: in text and instructions it selects a
        // font, while in the font table it opens a new entry. Elsewhere it is ignored.
        switch (rds) {
        case rdsNorm:
        case rdsStyleSheetEntry:
        case rdsBmkStart:
        case rdsFldInst:
        case rdsFldTextFromResult:
        case rdsListLevelText:
        case rdsLOListLevelText:
            state.CharProps().FontIndex = FFontTable.GetFontIndex(v, state.DefFontNumber);
            // Keeps the code page of the font that the field instruction is set in, but only once
            // there is a font table to take it from.
            if (rds == rdsFldInst && FFontTable.Count() > 0)
                FFieldCodePage = GetCurrentCodePage();
            break;
        case rdsFontTable:
            // The text gathered so far is the name of the previous font. It has to be added before
            // FFontTable.Add, after which Last() is the new entry.
            if (FFontTable.Count() > 0)
                FFontTable.Last()->Name += TakeTmpString();
            FFontTable.Add(v);
            // Text that came before the first font belongs to no entry and must not become part of
            // its name.
            FTmpString.clear();
            break;
        default:
            break;
        }
        break;
    // Consumed without effect, so the font that ipropF selected stays.
    case ipropAF:
        break;
    case ipropFCharset:
        // Applies to the font opened last. A negative charset is ignored, 238 is stored as it is,
        // and 300, which is past the byte range, is stored as 77.
        if (rds == rdsFontTable && FFontTable.Count() > 0 && value >= 0)
            FFontTable.Last()->Charset = value > 255 ? 77 : TQXFontCharset(value);
        break;
    case ipropFontFamily:
        if (rds == rdsFontTable && FFontTable.Count() > 0)
            SetMember(FFontTable.Last()->Family, value);
        break;
    case ipropDefF:
        // Other destinations, such as the font table or the style sheet, cannot change the default
        // font.
        if (rds == rdsNorm || rds == rdsFldInst || rds == rdsFldTextFromResult)
            state.DefFontNumber = v;
        break;
    default:
        break;
    }
}

// Hidden text and visible text must not share a run, so a change of the setting first closes the
// text gathered so far and only then stores the new value. With "ab" pending when hiding starts,
// "ab" goes out visible and what follows is hidden. A style sheet entry has no text to close and
// just stores the value.
TQXRTFErrorCode TQXRTFReader::ApplyHidden(std::int64_t value)
{
    TQXRTFReaderState& state = *FRTFState;
    const bool hidden = std::as_const(state).CharProps().Hidden;
    const bool newHidden = value != 0;
    TQXRTFErrorCode ec = rtf_ec_OK;
    if (hidden != newHidden && state.rds != rdsStyleSheetEntry) {
        // The values differ here, so `!hidden` means that hiding is starting; the flag is raised
        // for the one output call only.
        FForceEvenEmptyNewLine = !hidden;
        // With nothing pending there is no visible text to protect, so the empty output already
        // counts as hidden.
        if (newHidden && FText.empty() && FTextW.empty())
            state.CharProps().Hidden = true;
        // Straight after a table row nothing is output, and only the setting changes.
        if (!FAfterTableRow)
            ec = OutputChar(0, false, false);
        FForceEvenEmptyNewLine = false;
    }
    // Stored even if the output failed, and through FRTFState again, after the call that may have
    // run other code.
    FRTFState->CharProps().Hidden = newHidden;
    return ec;
}

void TQXRTFReader::ApplyParaProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    TQXRTFReaderState& state = *FRTFState;
    const int v = Int(value);
    auto para = [&]() -> TQXRTFParaProperties& { return state.ParaProps(); };
    // The last tab in the list is the one being built. Alignment and leader come before the
    // position, so they go to this open tab, which is created on first use.
    auto pendingTab = [&]() -> TQXRTFTab& {
        TQXRTFParaProperties& p = para();
        if (!p.HasTabs())
            p.Tabs().AddNew();
        return *p.Tabs().GetLastTab();
    };
    switch (iprop) {
    case ipropS: {
        // The index is negative when the style is unknown; it is stored all the same, but the
        // outline level is copied only from an entry that exists.
        const std::int64_t index = RTFStyleSheet().GetParaEntry(v);
        para().StyleSheetIndex = index;
        if (index >= 0)
            para().OutlineLevel = RTFStyleSheet().GetRTFEntry(int(index))->ParaProps().OutlineLevel;
        break;
    }
    case ipropParD:
        ParseSpecialProperty(iprop, value);
        break;
    case ipropLeftInd:
        para().LeftIndentTw = v;
        break;
    case ipropRightInd:
        para().RightIndentTw = v;
        break;
    case ipropFirstInd:
        para().FirstIndentTw = v;
        break;
    case ipropSpaceBefore:
        para().SpaceBeforeTw = v;
        break;
    case ipropSpaceAfter:
        para().SpaceAfterTw = v;
        break;
    case ipropSL:
        para().LineSpacing = v;
        // A new spacing counts as absolute until ipropSLMult says otherwise, so that keyword has
        // to come second: \sl360\slmult1 ends as 360 with the multiple flag, which is one and a
        // half lines of 240.
        para().LineSpacingMulti = false;
        break;
    case ipropSLMult:
        // Only the low byte is looked at, so 1 sets the flag and 256 does not.
        para().LineSpacingMulti = (value & 0xFF) != 0;
        break;
    case ipropPageBreakBefore:
        // The keyword's presence is enough; its number is not read.
        para().PageBreakBefore = true;
        break;
    case ipropJust:
        SetMember(para().Alignment, value);
        break;
    case ipropParaBiDi:
        SetMember(para().BiDiMode, value);
        break;
    case ipropParaWidowOrphanControl:
        SetMember(para().WidowOrphanControl, value);
        break;
    case ipropKeepLinesTogether:
        para().KeepLinesTogether = value != 0;
        break;
    case ipropKeepWithNext:
        para().KeepWithNext = value != 0;
        break;
    case ipropOutLineLevel:
        // Stored one higher than the keyword gives it, so \outlinelevel0 becomes 1 and
        // \outlinelevel8 becomes 9.
        para().OutlineLevel = Int(value + 1);
        break;
    case ipropParaColor:
        if (auto color = TableColor(value))
            para().Color = *color;
        NoBlackBackground(para().Color);
        // Runs even when the colour number was not resolved, as the stored colour is checked
        // either way.
        break;
    case ipropParaFColor:
        if (auto color = TableColor(value))
            para().ForeColor = *color;
        break;
    case ipropParaShading:
        para().Shading = v;
        break;
    case ipropInTbl:
        para().InTable = true;
        // \intbl names no depth and so means the first level, but a deeper level that \itap set
        // earlier is kept.
        if (para().NestingLevel == 0)
            para().NestingLevel = 1;
        break;
    case ipropItap:
        // A nesting level opens that many tables: it is held to what a document can sensibly nest.
        para().NestingLevel = std::clamp(v, 0, MaxTableDepth);
        // Level 0 resets the depth but leaves InTable as it was.
        if (v >= 1)
            para().InTable = true;
        break;
    case ipropLONumber:
        para().ListOverrideIndex = ListOverrideTable().FindListOverride(v);
        break;
    case ipropLevel:
        // A list has nine levels; a level past them would give a marker that no list style describes.
        para().ListLevel = std::clamp(v, 0, QXRTFMaxListLevels - 1);
        break;
    case ipropNoTableEv:
        para().NoTableEv = true;
        break;
    case ipropTX:
        // The position completes the open tab, and a blank one is added for the keywords that
        // follow. For \tqr\tx1440\tx2880 the first tab is right-aligned at 1440, the second is a
        // default tab at 2880, and the list ends with an unfilled tab.
        pendingTab().PositionTW = v;
        para().Tabs().AddNew();
        break;
    case ipropTabAlign:
        SetMember(pendingTab().Align, value);
        break;
    case ipropTabLeader:
        SetMember(pendingTab().Leader, value);
        break;
    case ipropListTab:
        pendingTab().IsListTab = true;
        break;
    default:
        handled = false;
        break;
    }
}

// Works in two steps: a side keyword records which border is meant, and the type, width, colour
// and space keywords then write to it. The choice stays in the state, so one side keyword serves
// all the values after it.
void TQXRTFReader::ApplyBorderProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    TQXRTFReaderState& state = *FRTFState;
    switch (iprop) {
    case ipropParaBorderSide:
        state.CurrentBorderType = rtf_bt_Para;
        SetMember(state.ParaProps().CurBorderSide, value);
        return;
    case ipropTRBorderSide:
        state.CurrentBorderType = rtf_bt_Row;
        // The number indexes Sides, so one outside the table must not reach it; the earlier side
        // then stays selected.
        if (value >= 0 && value < QXRTFSideCount)
            state.RowProps().CurBorderSide = Sides[value];
        return;
    case ipropBorderSideUnknown:
        state.CurrentBorderType = rtf_bt_Other;
        return;
    case ipropCLBorderSide:
        state.CurrentBorderType = rtf_bt_Cell;
        if (TQXRTFCellProperties* cell = state.RowProps().GetLastCellProp();
            cell && value >= 0 && value < QXRTFSideCount)
            cell->CurBorderSide = Sides[value];
        return;
    default:
        break;
    }
    // Checked before the state is asked for a side, so that keywords of other groups leave at
    // once.
    const bool isBorderValue = iprop == ipropParaBorderType || iprop == ipropParaBorderWidth
        || iprop == ipropParaBorderColor || iprop == ipropParaBorderSpace;
    if (!isBorderValue) {
        handled = false;
        return;
    }
    // May be null. The value then goes to the character border or to all four sides of the
    // paragraph, according to `kind`.
    TQXRTFBorderSide* side = state.GetCurrentBorderSide();
    const TQXRTFCurrentBorderType kind = state.CurrentBorderType;
    switch (iprop) {
    case ipropParaBorderType: {
        auto type = Member<TQXRTFBorderType>(value);
        if (!type)
            return;
        if (side && side->BorderType == rtf_brdr_None) {
            side->BorderType = *type;
            // A visible border needs a width. 6350 EMU is half a point, and it is set only while
            // no width is known, so a width given before the type survives.
            if (*type != rtf_brdr_None && side->WidthEMU == 0)
                side->WidthEMU = 6350;
        } else if (kind == rtf_bt_Char) {
            TQXRTFCharProperties& props = state.CharProps();
            props.BorderType = *type;
            if (*type != rtf_brdr_None && props.BorderWidthEMU == 0)
                props.BorderWidthEMU = 6350;
        } else if (kind == rtf_bt_Para) {
            state.SetTypeToAllSides(*type);
        }
        return;
    }
    case ipropParaBorderWidth: {
        // One twip is 635 EMU, so a width of 15 becomes 9525. The product is formed in 64 bits
        // before it is narrowed.
        const int width = Int(value * 635);
        if (side)
            side->WidthEMU = width;
        else if (kind == rtf_bt_Char)
            state.CharProps().BorderWidthEMU = width;
        else if (kind == rtf_bt_Para)
            state.SetWidthToAllSidesEMU(width);
        return;
    }
    case ipropParaBorderColor: {
        auto color = TableColor(value);
        // An unresolved colour leaves the border's colour alone but still counts as handled.
        if (!color)
            return;
        if (side)
            side->Color = *color;
        else if (kind == rtf_bt_Char)
            state.CharProps().BorderColor = *color;
        else if (kind == rtf_bt_Para)
            state.SetColorToAllSides(*color);
        return;
    }
    case ipropParaBorderSpace: {
        const int space = Int(value);
        if (side)
            side->SpaceTw = space;
        else if (kind == rtf_bt_Char)
            state.CharProps().BorderSpacingTw = space;
        else if (kind == rtf_bt_Para)
            state.SetSpaceToAllSides(space);
        return;
    }
    default:
        return;
    }
}

// Section values go to the current state, and page size, margins and view settings go to the
// document's properties, which groups do not save and restore here. Flags such as ipropTitlePg and
// ipropLandscape are switched on by their presence alone.
void TQXRTFReader::ApplySectionAndDocProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    TQXRTFReaderState& state = *FRTFState;
    TQXRTFDocProperties& doc = DocProps();
    const int v = Int(value);
    switch (iprop) {
    case ipropCols:
        state.SectProps().ColumnCount = v;
        break;
    case ipropPgnX:
        state.SectProps().PageNumberXTw = v;
        break;
    case ipropPgnY:
        state.SectProps().PageNumberYTw = v;
        break;
    case ipropHeaderY:
        state.SectProps().HeaderYTw = v;
        break;
    case ipropFooterY:
        state.SectProps().FooterYTw = v;
        break;
    case ipropTitlePg:
        state.SectProps().HasTitlePage = true;
        break;
    case ipropSbk:
        SetMember(state.SectProps().SectionBreakType, value);
        break;
    case ipropPgnFormat:
        SetMember(state.SectProps().PageNumberType, value);
        break;
    case ipropSectd:
        ParseSpecialProperty(iprop, value);
        break;
    case ipropXaPage:
        // Page measures are kept in twips, 1440 to the inch: 12240 is a width of 8.5 inches.
        doc.PaperWidthTw = v;
        break;
    case ipropYaPage:
        doc.PaperHeightTw = v;
        break;
    case ipropXaLeft:
        doc.LeftMarginTw = v;
        break;
    case ipropXaRight:
        doc.RightMarginTw = v;
        break;
    case ipropYaTop:
        doc.TopMarginTw = v;
        break;
    case ipropYaBottom:
        doc.BottomMarginTw = v;
        break;
    case ipropPgnStart:
        doc.PageNumberStart = v;
        break;
    case ipropFacingp:
        doc.FacingPages = true;
        break;
    case ipropMirrorMargins:
        doc.MirrorMargins = true;
        break;
    case ipropLandscape:
        doc.Landscape = true;
        break;
    case ipropViewScale:
        doc.ViewScale = v;
        break;
    case ipropViewZoomKind:
        SetMember(doc.ZoomKind, value);
        break;
    case ipropDefWidowOrphanControl:
        SetWidowOrphanControl(true);
        break;
    case ipropFootNoteRestart:
        doc.FootnotePageRestart = value != 0;
        break;
    case ipropFootnoteNumbering:
        SetMember(doc.FootnoteNumbering, value);
        break;
    case ipropEndnoteNumbering:
        SetMember(doc.EndnoteNumbering, value);
        break;
    case ipropAnsiCodePage:
        // In the font table the page is the last font's own, which outweighs its charset.
        if (value < 0)
            break;
        if (state.rds == rdsFontTable) {
            if (FFontTable.Count() > 0)
                FFontTable.Last()->CodePage = TQXCodePage(value);
        } else
            FCodePage = TQXCodePage(value);
        break;
    case ipropSpltPgPar:
        FSpltPgPar = true;
        break;
    default:
        handled = false;
        break;
    }
}

namespace {

/// The side that one of four keywords, one for each side, names.
TQXRTFSide SideOf(TRTFIPROP iprop, TRTFIPROP left, TRTFIPROP top, TRTFIPROP right)
{
    // Bottom is the answer for anything that is not one of the three ids passed in, so callers
    // must have sorted out other keywords first, as the case labels in ApplyRowProp do.
    return iprop == left ? rtf_side_Left
        : iprop == top   ? rtf_side_Top
        : iprop == right ? rtf_side_Right
                         : rtf_side_Bottom;
}

/// The unit of a preferred width: a percentage (2) is kept as a negative width, twips (3) as they are, and
/// any other unit clears the width.
void SetWidthType(bool& invertWidth, int& bestWidth, std::int64_t type)
{
    if (type == 2) {
        // The flag makes the order of unit and width irrelevant and keeps a repeated unit from
        // flipping the sign back. Width 5000 and then unit 2 gives -5000 here; unit 2 first sets
        // only the flag, and the width keyword then stores -5000 itself.
        if (!invertWidth) {
            invertWidth = true;
            bestWidth = -bestWidth;
        }
    } else if (type != 3) {
        bestWidth = 0;
    }
}

} // namespace

// The ends of rows and cells can fail and return their own codes. Row and cell properties only
// store values, so they share the OK at the end.
TQXRTFErrorCode TQXRTFReader::ApplyTableProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    switch (iprop) {
    case ipropTRowD:
        return ParseSpecialProperty(iprop, value);
    case ipropRowEnd:
        return DoRowEnd(Int(value));
    case ipropCellEnd:
        return DoCellEnd(Int(value));
    default:
        break;
    }
    ApplyRowProp(iprop, value, handled);
    // The row handler clears `handled` for keywords it does not know, and the cell handler then
    // sets it afresh.
    if (!handled)
        ApplyCellProp(iprop, value, handled);
    return rtf_ec_OK;
}

void TQXRTFReader::ApplyRowProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    const int v = Int(value);
    TQXRTFRowProperties* row = nullptr;
    // Fetches the row properties on first use, so a keyword that is not about rows never touches
    // them.
    auto rowProps = [&]() -> TQXRTFRowProperties& {
        if (!row)
            row = &FRTFState->RowProps();
        return *row;
    };
    switch (iprop) {
    case ipropRowAlign:
        // Only the first three alignments apply to a row. AlignmentDefined tells a row that was
        // explicitly aligned from one that merely has the default value.
        if (value >= 0 && value <= 2) {
            rowProps().Alignment = TQXRTFAlignment(value);
            rowProps().AlignmentDefined = true;
        }
        return;
    case ipropTRGapH:
        rowProps().GapHTw = v;
        return;
    case ipropTRLeft:
        rowProps().LeftTw = v;
        return;
    case ipropTRRowHeight:
        // The sign carries the kind of height: -300 is exactly 300 twips, while 300 is a height
        // that may grow.
        rowProps().ExactHeight = value < 0;
        rowProps().HeightTw = Int(value < 0 ? -value : value);
        return;
    case ipropTRHeader:
        rowProps().Heading = true;
        return;
    case ipropTRKeepTogether:
        rowProps().KeepTogether = true;
        return;
    case ipropTRAutoFit:
        rowProps().AutoFit = value != 0;
        return;
    case ipropLastRow:
        rowProps().LastRow = true;
        return;
    case ipropTRPaddL:
    case ipropTRPaddT:
    case ipropTRPaddR:
    case ipropTRPaddB: {
        const TQXRTFSide side = SideOf(iprop, ipropTRPaddL, ipropTRPaddT, ipropTRPaddR);
        rowProps().SetPaddingTw(side, v);
        return;
    }
    case ipropTRPaddFL:
    case ipropTRPaddFT:
    case ipropTRPaddFR:
    case ipropTRPaddFB: {
        const TQXRTFSide side = SideOf(iprop, ipropTRPaddFL, ipropTRPaddFT, ipropTRPaddFR);
        // The amount and its unit arrive as separate keywords. The amount is stored regardless,
        // and this flag says whether it counts, which it does only for unit 3, twips.
        rowProps().SetUsePadding(side, value == 3);
        return;
    }
    case ipropTRSpdL:
    case ipropTRSpdT:
    case ipropTRSpdR:
    case ipropTRSpdB: {
        const TQXRTFSide side = SideOf(iprop, ipropTRSpdL, ipropTRSpdT, ipropTRSpdR);
        rowProps().SetSpacingTw(side, v);
        return;
    }
    case ipropTRSpdFL:
    case ipropTRSpdFT:
    case ipropTRSpdFR:
    case ipropTRSpdFB: {
        const TQXRTFSide side = SideOf(iprop, ipropTRSpdFL, ipropTRSpdFT, ipropTRSpdFR);
        rowProps().SetUseSpacing(side, value == 3);
        return;
    }
    case ipropTRwWidth:
        // Negated if the unit has already been given as a percentage; otherwise SetWidthType does
        // it when the unit arrives.
        rowProps().BestWidth = rowProps().InvertWidth ? Int(-value) : v;
        return;
    case ipropTRftsWidth:
        SetWidthType(rowProps().InvertWidth, rowProps().BestWidth, value);
        return;
    case ipropQXTableBestWidth:
        // Positive widths are scaled by 15, so 100 becomes 1500. Zero and negative values are kept
        // unscaled, since a negative width stands for a percentage.
        rowProps().BestWidth = value < 1 ? v : Int(value * 15);
        rowProps().FolianSpecial = true;
        return;
    case ipropQXTableBestWidthTw:
        rowProps().BestWidth = v;
        // The twips form needs no scaling, but it marks the row just as the scaled form does.
        rowProps().FolianSpecial = true;
        return;
    default:
        handled = false;
        break;
    }
}

// Cell keywords describe the last cell, and are ignored while the row has none.
void TQXRTFReader::ApplyCellProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    const int v = Int(value);
    // Sorts out foreign keywords before RowProps() is called, so they pass on without touching the
    // row.
    switch (iprop) {
    case ipropCLVMerge:
    case ipropCLHMerge:
    case ipropCLTextFlow:
    case ipropCLwWidth:
    case ipropCLftsWidth:
    case ipropCLColor:
    case ipropCLFColor:
    case ipropCLShading:
    case ipropCLVertAl:
    case ipropCellX:
    case ipropQXCellBestWidth:
    case ipropQXCellBestHeight:
    case ipropQXCellBestWidthTw:
    case ipropQXCellBestHeightTw:
        break;
    default:
        handled = false;
        return;
    }
    TQXRTFRowProperties& row = FRTFState->RowProps();
    TQXRTFCellProperties* cell = row.GetLastCellProp();
    // The keyword stays marked as handled, so it is dropped here and not offered to the next
    // group.
    if (!cell)
        return;
    switch (iprop) {
    case ipropCLVMerge:
        // The first cell of a merged range keeps that role: a later merge keyword for the same
        // cell cannot turn it into a continuation.
        if (cell->VMerge != rtf_cm_First)
            SetMember(cell->VMerge, value);
        break;
    case ipropCLHMerge:
        if (cell->HMerge != rtf_cm_First)
            SetMember(cell->HMerge, value);
        break;
    case ipropCLTextFlow:
        SetMember(cell->TextFlow, value);
        break;
    case ipropCLwWidth:
        // Same sign rule as for the row width, with the cell's own flag.
        cell->BestWidth = cell->InvertWidth ? Int(-value) : v;
        break;
    case ipropCLftsWidth:
        SetWidthType(cell->InvertWidth, cell->BestWidth, value);
        break;
    case ipropCLColor:
        if (auto color = TableColor(value))
            cell->Color = *color;
        NoBlackBackground(cell->Color);
        break;
    case ipropCLFColor:
        if (auto color = TableColor(value))
            cell->ForeColor = *color;
        break;
    case ipropCLShading:
        cell->Shading = v;
        break;
    case ipropCLVertAl:
        SetMember(cell->VAlign, value);
        break;
    case ipropCellX:
        // The right boundary comes last in a cell's description. It completes this cell and adds a
        // blank one, so the keywords after it describe the next cell. `cell` is not used after
        // AddNew.
        cell->RightBoundaryTw = v;
        row.CellProps().AddNew();
        // The cell just added is only provisional, because no keyword has yet confirmed that the
        // row has another one.
        row.AssumedLastCell = true;
        break;
    case ipropQXCellBestWidth:
        cell->BestWidth = value < 1 ? v : Int(value * 15);
        row.FolianSpecial = true;
        break;
    case ipropQXCellBestHeight:
        // Scaled whatever its sign, unlike the width: -20 becomes -300.
        cell->BestHeightTw = Int(value * 15);
        row.FolianSpecial = true;
        break;
    case ipropQXCellBestWidthTw:
        cell->BestWidth = v;
        row.FolianSpecial = true;
        break;
    case ipropQXCellBestHeightTw:
        cell->BestHeightTw = v;
        row.FolianSpecial = true;
        break;
    default:
        break;
    }
}

TQXRTFErrorCode TQXRTFReader::ApplyOtherProp(TRTFIPROP iprop, std::int64_t value, bool& handled)
{
    handled = true;
    TQXRTFReaderState& state = *FRTFState;
    switch (iprop) {
    case ipropNoteCharacter: {
        if (!OnNote)
            return rtf_ec_OK;
        // Text before the note character has to reach the host first, or the note would land ahead
        // of it. If that delivery fails, no event is raised.
        if (TQXRTFErrorCode ec = DeliverPendingText(); ec != rtf_ec_OK)
            return ec;
        state.ParaProps().Finalize();
        OnNote(this, rtf_ne_Character, FPosition);
        FPosition = rtf_ts_ContinuePara;
        return rtf_ec_OK;
    }
    case ipropThisIsEndnote:
        // Has meaning only inside a note; elsewhere the keyword is consumed without an event.
        if (state.InNote && OnNote)
            OnNote(this, rtf_ne_EndNote, FPosition);
        return rtf_ec_OK;
    case ipropPage:
        if (OnRequiredPageBreak) {
            // The text before the break is sent out first, so that the host puts the break after
            // it.
            if (TQXRTFErrorCode ec = DeliverPendingText(true); ec != rtf_ec_OK)
                return ec;
            OnRequiredPageBreak(this);
        }
        // Happens with or without a handler. The properties are reached through FRTFState again,
        // after the host's code has run.
        FRTFState->ParaProps().PageBreakPara = FSpltPgPar;
        return rtf_ec_OK;
    case ipropPNSecLvl:
        return ChangeDest(idestPNSecLvl, Int(value));
    case ipropFromHTML:
        SetHTMLDeEncapsulation(value != 0);
        return rtf_ec_OK;
    case ipropObjAttph: {
        if (!OnAttachmentPosition)
            return rtf_ec_OK;
        TQXUnicodeString text;
        // The host supplies the text that marks the attachment, and it is output unit by unit like
        // text of the document. The first failure ends the keyword.
        OnAttachmentPosition(this, text);
        for (TQXUnicodeChar ch : text)
            if (TQXRTFErrorCode ec = OutputWideChar(ch); ec != rtf_ec_OK)
                return ec;
        // Set also when the host gave no text, but not when output failed on the way.
        FSkipNext = 1;
        return rtf_ec_OK;
    }
    default:
        // Style entry, picture, object, numbering and list keywords outside their destinations.
        handled = false;
        return rtf_ec_OK;
    }
}

} // namespace folian
