/*
 * Takes the value of one property keyword and stores it in the object that the current destination
 * is filling: a style, colour, picture, embedded object, list, list level, list override or
 * marker, or else the reader's running state. ApplyPropChange chooses the handler from the state's
 * destination, and the handlers write to the last entry of a table or to a member such as
 * FPicture, so that target has to exist before its keywords arrive; if it doesn't, the value is
 * dropped without an error. While HTML is extracted, keywords that no destination claims go to a
 * much smaller handler. ParseSpecialProperty stands apart and resets whole property sets, and the
 * colour lookups at the end turn numbers into colours.
 */
#include "formats/rtf/fmxQXRTF.Reader.h"

#include "formats/rtf/fmxQXRTF.PropertyValues.h"

namespace folian {

using namespace rtfvalues;

// Routing by destination

TQXRTFErrorCode TQXRTFReader::ApplyPropChange(TRTFIPROP iprop, std::int64_t value)
{
    // A case that returns has dealt with the keyword for good; one that breaks hands it to the
    // HTML or general handler below. A new destination that must not change the running state
    // therefore has to return.
    switch (FRTFState->rds) {
    case rdsStyleSheetEntry: {
        TQXRTFErrorCode result = rtf_ec_OK;
        // False means the keyword does not describe the entry itself, such as a font or indent
        // keyword, so it goes on to the handlers below like any other formatting.
        if (ApplyPropChange_SSEntry(iprop, value, result))
            return result;
        break;
    }
    // Keywords inside skipped content are swallowed here, otherwise they would change the
    // formatting of the text around it.
    case rdsSkip:
    case rdsUpr:
        return rtf_ec_OK;
    case rdsColorTable:
        ApplyPropChange_ColorTable(iprop, value);
        return rtf_ec_OK;
    case rdsPict:
        if (FPicture)
            ApplyPropChange_Picture(iprop, value);
        return rtf_ec_OK;
    case rdsObject:
        if (FObject)
            ApplyPropChange_Object(iprop, value);
        return rtf_ec_OK;
    case rdsPN:
    case rdsPNSecLvl:
        ApplyPropChange_PN(iprop, value);
        return rtf_ec_OK;
    case rdsList:
        ApplyPropChange_List(iprop, value);
        return rtf_ec_OK;
    case rdsListLevel:
    case rdsLOListLevel:
        // The same handler serves the levels of a list and those inside an override;
        // CurrentListLevel picks the level from the destination, and null drops the value.
        if (TQXRTFListLevel97* level = CurrentListLevel(FRTFState->rds))
            ApplyPropChange_ListLevel(iprop, value, *level);
        return rtf_ec_OK;
    case rdsLO:
        ApplyPropChange_LO(iprop, value);
        return rtf_ec_OK;
    case rdsLOLevel:
        ApplyPropChange_LOLevel(iprop, value);
        return rtf_ec_OK;
    // Inside an HTML tag only two keywords count. The skip count is stored here because the
    // Unicode character keyword reads it back in ApplyPropChange_HTML; other formatting has no
    // meaning within a tag.
    case rdsHTMLTag:
        if (iprop == ipropUC)
            FRTFState->CharProps().SkipAnsiCount = Int(value);
        else if (iprop == ipropU)
            return ApplyPropChange_HTML(iprop, value);
        return rtf_ec_OK;
    default:
        break;
    }
    // The font table is read whole while HTML is extracted: the charsets of its fonts decode the text.
    if (FHTMLDeEncapsulation && FRTFState->rds != rdsFontTable)
        return ApplyPropChange_HTML(iprop, value);
    return ApplyPropChange_General(iprop, value);
}

// Returns whether the keyword was consumed; `result` carries an error only from the style number
// keywords, which switch the destination through ChangeDest.
bool TQXRTFReader::ApplyPropChange_SSEntry(TRTFIPROP iprop, std::int64_t value, TQXRTFErrorCode& result)
{
    result = rtf_ec_OK;
    TQXRTFStyleSheetEntry* entry = RTFStyleSheet().LastRTFEntry();
    switch (iprop) {
    case ipropS:
        result = ChangeDest(idestStyleSheetParaStyle, Int(value));
        return true;
    case ipropCS:
        result = ChangeDest(idestStyleSheetCharStyle, Int(value));
        return true;
    case ipropDS:
        result = ChangeDest(idestStyleSheetSectStyle, Int(value));
        return true;
    case ipropTS:
        result = ChangeDest(idestStyleSheetTableStyle, Int(value));
        return true;
    // This and the next two keywords refer to other styles. They are kept as plain style numbers,
    // since a style may name one that comes later in the sheet.
    case ipropSBasedOn:
        if (entry)
            entry->BasedOnNumber = Int(value);
        return true;
    case ipropSNext:
        if (entry)
            entry->NextNumber = Int(value);
        return true;
    case ipropSLink:
        if (entry)
            entry->LinkNumber = Int(value);
        return true;
    // For this and the two flags below, the presence of the keyword is enough; its parameter is
    // not looked at.
    case ipropAdditive:
        if (entry)
            entry->Additive = true;
        return true;
    case ipropSHidden:
        if (entry)
            entry->Hidden = true;
        return true;
    case ipropSQuickAccess:
        if (entry)
            entry->QuickAccess = true;
        return true;
    default:
        return false;
    }
}

// The components of a colour arrive as separate keywords, each changing its own part of the last
// colour in the table.
void TQXRTFReader::ApplyPropChange_ColorTable(TRTFIPROP iprop, std::int64_t value)
{
    switch (iprop) {
    case ipropRed:
        FColorTable.SetLastRed(Int(value));
        break;
    case ipropGreen:
        FColorTable.SetLastGreen(Int(value));
        break;
    case ipropBlue:
        FColorTable.SetLastBlue(Int(value));
        break;
    default:
        break;
    }
}

// Needs a non-null FPicture, which ApplyPropChange tests. Dimensions are stored unchecked;
// DDBToBitmapFile compares them with the data when the picture ends, for example refusing a plane
// count other than 1.
void TQXRTFReader::ApplyPropChange_Picture(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFPicture& picture = *FPicture;
    const int v = Int(value);
    switch (iprop) {
    case ipropPicW:
        picture.PicW = v;
        break;
    case ipropPicH:
        picture.PicH = v;
        break;
    case ipropPicScaleX:
        picture.PicScaleX = v;
        break;
    case ipropPicScaleY:
        picture.PicScaleY = v;
        break;
    // The goal sizes are in twips and become the suggested size of a decoded picture only if both
    // are non-zero.
    case ipropPicWGoal:
        picture.PicWGoalTw = v;
        break;
    case ipropPicHGoal:
        picture.PicHGoalTw = v;
        break;
    case ipropWBMWidthBytes:
        picture.WBMWidthBytes = v;
        break;
    case ipropWBMBitsPixel:
        picture.WBMBitsPixel = v;
        break;
    case ipropWBMPlanes:
        picture.WBMPlanes = v;
        break;
    case ipropPictureType:
        SetMember(picture.PicType, value);
        if (picture.PicType == rtf_pict_DIB) {
            // Room for the bitmap file header that is written when the picture ends.
            constexpr std::int64_t headerSize = 14;
            // The stream is only ever enlarged here, so bytes already present are not cut off.
            if (picture.Data().Size() < headerSize)
                picture.Data().SetSize(headerSize);
            // Picture bytes are written from offset 14 on, which is where LoadPictureGraphic looks
            // for the info header. This size must stay equal to BitmapFileHeaderSize in the
            // pictures code, or the header written at the end would overwrite the data or leave a
            // gap.
            picture.Data().SetPosition(headerSize);
        }
        break;
    case ipropMetafile:
        // Neither metafile kind is decoded; the keyword still says which one the data are.
        picture.PicType = rtf_pict_WMF;
        break;
    case ipropPicBmp:
        picture.MetafileWithBitmap = true;
        break;
    default:
        break;
    }
}

// Needs a non-null FObject, which ApplyPropChange tests. Width and height are in twips.
void TQXRTFReader::ApplyPropChange_Object(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFObject& object = *FObject;
    switch (iprop) {
    case ipropObjType:
        SetMember(object.ObjType, value);
        break;
    case ipropObjWidth:
        object.WidthTw = Int(value);
        break;
    case ipropObjHeight:
        object.HeightTw = Int(value);
        break;
    default:
        break;
    }
}

// Serves two destinations with one set of keywords: the marker of a paragraph, and the section's
// default marker for level FCurPNSecLvl. The target is chosen first and the cases then need not
// know which one they fill.
void TQXRTFReader::ApplyPropChange_PN(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFMarkerProperties* target = nullptr;
    if (FRTFState->rds == rdsPN) {
        target = FMarkerProps.get();
    } else if (FCurPNSecLvl >= 1 && FCurPNSecLvl <= QXRTFSectionLevelCount) {
        TQXRTFSectionProperties& section = FRTFState->SectProps();
        // Must come before DefMarkerProps, because a section may not have its list defaults yet;
        // the level case below tests for that with HasListDefaults.
        section.InitListDefaults();
        target = &section.DefMarkerProps(FCurPNSecLvl);
    }
    // Null when no paragraph marker is being read or the section level is out of range.
    if (!target)
        return;
    const int v = Int(value);
    switch (iprop) {
    case ipropPNLevel:
        // The level indexes the eleven section defaults; other levels are ignored.
        if (v < 1 || v > QXRTFSectionLevelCount)
            break;
        // A paragraph marker starts from the section's defaults for its level, if there are any.
        // Order matters: the level keyword can replace what earlier keywords set, while later ones
        // refine the copied defaults.
        if (std::as_const(*FRTFState).SectProps().HasListDefaults()) {
            const TQXRTFMarkerProperties& defaults = FRTFState->SectProps().DefMarkerProps(v);
            // While the defaults of level 3 are being read, a level keyword of 3 finds the target
            // itself; the test avoids assigning it to itself.
            if (&defaults != target)
                target->Assign(defaults);
        }
        // Set after Assign, which could otherwise leave the level of the defaults in place.
        // IsMarkerValid accepts only levels above 0.
        target->Level = v;
        break;
    case ipropPNHanging:
        target->Hanging = true;
        break;
    case ipropPNType:
        SetMember(target->ListType, value);
        break;
    case ipropPNBold:
        target->ChangeFontStyle(fw::fsBold, value, rtfmp_Bold);
        break;
    case ipropPNItalic:
        target->ChangeFontStyle(fw::fsItalic, value, rtfmp_Italic);
        break;
    case ipropPNStrike:
        target->ChangeFontStyle(fw::fsStrikeOut, value, rtfmp_StrikeOut);
        break;
    case ipropPNUnderline:
        target->ChangeFontStyle(fw::fsUnderline, value, rtfmp_Underline);
        break;
    case ipropPNColor:
        if (auto color = TableColor(value))
            target->Color = *color;
        target->DefinedProperties.Include(rtfmp_Color);
        break;
    case ipropPNF:
        // The keyword gives the document's font number, but FontIndex is a position in FFontTable,
        // as GetMarkerFontName and IsMarkerValid expect. The lookup is done at once, so it sees
        // just the fonts read so far.
        target->FontIndex = FFontTable.GetFontIndex(v, FRTFState->DefFontNumber);
        target->DefinedProperties.Include(rtfmp_FontIndex);
        break;
    case ipropPNFontSize:
        // Sizes come in half points: 24 means 12 points.
        target->FontSize = HalfPointsToPoints(value);
        target->DefinedProperties.Include(rtfmp_Size);
        break;
    case ipropPNIndent:
        target->IndentTw = v;
        break;
    case ipropPNSp:
        target->SpaceTw = v;
        break;
    case ipropPNAlign:
        SetMember(target->Alignment, value);
        break;
    case ipropPNStart:
        target->Start = v;
        target->DefinedProperties.Include(rtfmp_Start);
        break;
    default:
        break;
    }
}

// Applies to the list added last. The id stored here is what an override later searches for, see
// ApplyPropChange_LO.
void TQXRTFReader::ApplyPropChange_List(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFList97* list = ListTable().GetLastList();
    if (!list)
        return;
    if (iprop == ipropListId)
        list->Id = Int(value);
    else if (iprop == ipropListSimple)
        list->Simple = value != 0;
}

// Where a case also includes a flag in DefinedProperties or DefinedProperties97, the flag tells a
// value given by the document from a default. A new property of that kind needs both the value and
// the flag.
void TQXRTFReader::ApplyPropChange_ListLevel(TRTFIPROP iprop, std::int64_t value, TQXRTFListLevel97& level)
{
    const int v = Int(value);
    switch (iprop) {
    case ipropLevelStartAt:
        level.Start = v;
        level.DefinedProperties.Include(rtfmp_Start);
        break;
    case ipropLevelNumberType:
        // An unlisted number falls back to decimal, so 0 and 5 both give rtf_pn_Decimal, and the
        // type counts as defined even then.
        switch (value) {
        case 1:
            level.ListType = rtf_pn_UpperRoman;
            break;
        case 2:
            level.ListType = rtf_pn_LowerRoman;
            break;
        case 3:
            level.ListType = rtf_pn_UpperLetter;
            break;
        case 4:
            level.ListType = rtf_pn_LowerLetter;
            break;
        case 22:
            level.ListType = rtf_pn_DecimalLeadingZero;
            break;
        case 23:
            level.ListType = rtf_pn_Bullet;
            break;
        default:
            level.ListType = rtf_pn_Decimal;
            break;
        }
        level.DefinedProperties.Include(rtfmp_ListType);
        break;
    case ipropLevelJustify:
        // Another value leaves both the alignment and its flag as they were.
        if (value == 0 || value == 1 || value == 2) {
            level.Alignment = value == 0 ? rtf_al_Left : value == 1 ? rtf_al_Center : rtf_al_Right;
            level.DefinedProperties.Include(rtfmp_Alignment);
        }
        break;
    case ipropLevelIndent:
        level.IndentTw = v;
        level.DefinedProperties.Include(rtfmp_Indent);
        break;
    case ipropLevelSpace:
        level.SpaceTw = v;
        level.DefinedProperties.Include(rtfmp_Space);
        break;
    case ipropLevelOld:
        // An explicit 0 is recorded too: the property becomes false but defined, which differs
        // from a keyword that never came. The legal and restart flags below work alike.
        level.OldStyle = value != 0;
        level.DefinedProperties97.Include(rtfmp_OldStyle);
        break;
    case ipropLevelFollow:
        // The parameter names what follows the marker; other values are ignored.
        if (auto follow = Member<TQXRTFLevelFollow97>(value)) {
            level.Follow = *follow;
            level.DefinedProperties97.Include(rtfmp_Follow);
        }
        break;
    case ipropLevelLegal:
        level.Legal = value != 0;
        level.DefinedProperties97.Include(rtfmp_Legal);
        break;
    case ipropLevelNoRestart:
        level.NoRestart = value != 0;
        level.DefinedProperties97.Include(rtfmp_NoRestart);
        break;
    // From here on the ordinary text keywords describe the marker of this level, and the
    // formatting of the running text stays untouched.
    case ipropBold:
        level.ChangeFontStyle(fw::fsBold, value, rtfmp_Bold);
        break;
    case ipropItalic:
        level.ChangeFontStyle(fw::fsItalic, value, rtfmp_Italic);
        break;
    case ipropStrike:
        level.ChangeFontStyle(fw::fsStrikeOut, value, rtfmp_StrikeOut);
        break;
    case ipropUnderline:
        level.ChangeFontStyle(fw::fsUnderline, value, rtfmp_Underline);
        break;
    case ipropFontSize:
        level.FontSize = HalfPointsToPoints(value);
        level.FontSizeDefined = true;
        level.DefinedProperties.Include(rtfmp_Size);
        break;
    case ipropTextColor:
        // An index outside the colour table changes neither the colour nor its flag.
        if (auto color = TableColor(value)) {
            level.Color = *color;
            level.DefinedProperties.Include(rtfmp_Color);
        }
        break;
    case ipropLeftInd:
        level.LeftIndentTw = v;
        level.DefinedProperties97.Include(rtfmp_LeftIndent);
        break;
    case ipropFirstInd:
        level.FirstIndentTw = v;
        level.DefinedProperties97.Include(rtfmp_FirstIndent);
        break;
    case ipropF:
        level.FontIndex = FFontTable.GetFontIndex(v, FRTFState->DefFontNumber);
        level.DefinedProperties.Include(rtfmp_FontIndex);
        break;
    case ipropAF:
        // The associated font is only a substitute while no font is set. A font from the plain
        // keyword wins in either order: if it came first this test fails, and if it comes later it
        // overwrites this one.
        if (level.FontIndex < 0)
            level.FontIndex = FFontTable.GetFontIndex(v, FRTFState->DefFontNumber);
        break;
    case ipropTX:
        level.TabPosTw = v;
        level.DefinedProperties97.Include(rtfmp_TabPos);
        break;
    default:
        break;
    }
}

void TQXRTFReader::ApplyPropChange_LO(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFListOverride97* lo = ListOverrideTable().GetLastListOverride();
    if (!lo)
        return;
    switch (iprop) {
    case ipropListId:
        // The list id is turned into a position in the list table right away, so the lists must
        // have been read before the overrides that use them.
        lo->ListIndex = ListTable().FindList(Int(value));
        break;
    case ipropLOCount:
        lo->OverrideCount = Int(value);
        break;
    case ipropLONumber:
        lo->Number = Int(value);
        break;
    default:
        break;
    }
}

void TQXRTFReader::ApplyPropChange_LOLevel(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFListOverride97* lo = ListOverrideTable().GetLastListOverride();
    // Works on the last level of the last override; if either is absent the keyword is ignored.
    TQXRTFListOverrideLevel97* level = lo ? lo->GetLastLevel() : nullptr;
    if (!level)
        return;
    switch (iprop) {
    // The start number and the flag that puts it to use are separate keywords, stored
    // independently so that they may come in either order.
    case ipropLevelStartAt:
        level->Start = Int(value);
        break;
    case ipropLOStart:
        level->UseStart = true;
        break;
    case ipropLOFormat:
        level->OverrideFormat = true;
        break;
    default:
        break;
    }
}

// Handles the few keywords that matter while HTML is extracted and accepts the rest without
// effect, so RTF formatting does not reach the state.
TQXRTFErrorCode TQXRTFReader::ApplyPropChange_HTML(TRTFIPROP iprop, std::int64_t value)
{
    TQXRTFReaderState& state = *FRTFState;
    switch (iprop) {
    case ipropF:
        state.CharProps().FontIndex = FFontTable.GetFontIndex(Int(value), state.DefFontNumber);
        break;
    case ipropU:
        if (OnNewUnicodeText) {
            FSkipNext = std::as_const(state).CharProps().SkipAnsiCount;
            // RTF writes these code units as signed 16-bit numbers; the cast brings negative ones
            // back, so -3913 becomes 61623 (0xF0B7).
            return OutputWideChar(TQXUnicodeChar(std::uint16_t(value)));
        }
        break;
    case ipropHTML_RTF:
        // Only exactly 1 suppresses output; any other value turns it on again. OutputChar,
        // OutputWideChar and TakeTextRun read this flag and drop the text while it is set.
        state.NoHTMLOutput = value == 1;
        break;
    case ipropFromHTML:
        SetHTMLDeEncapsulation(value != 0);
        break;
    default:
        break;
    }
    return rtf_ec_OK;
}

// Handles the keywords that put a whole property set back to its defaults; their parameter is
// unused. A special property without a case here ends in rtf_ec_BadTable, so a new one needs its
// own case.
TQXRTFErrorCode TQXRTFReader::ParseSpecialProperty(TRTFIPROP iprop, std::int64_t)
{
    TQXRTFReaderState& state = *FRTFState;
    switch (iprop) {
    case ipropParD:
        state.ParaProps().Reset();
        return rtf_ec_OK;
    case ipropPlain: {
        // A negative index means the default font has not been resolved. That waits until now
        // because the default font number stands in the header before the font table.
        if (state.DefFontIndex < 0)
            state.DefFontIndex = FFontTable.GetFontIndex(state.DefFontNumber, state.DefFontNumber);
        TQXRTFCharProperties& props = state.CharProps();
        const int skip = props.SkipAnsiCount;
        props.Reset(state.DefLanguage, state.DefFontIndex);
        props.SkipAnsiCount = skip;
        return rtf_ec_OK;
    }
    case ipropSectd:
        state.SectProps().Reset();
        return rtf_ec_OK;
    case ipropTRowD:
        state.RowProps().Reset();
        return rtf_ec_OK;
    default:
        return rtf_ec_BadTable;
    }
}

std::optional<fw::TAlphaColor> TQXRTFReader::TableColor(std::int64_t index) const
{
    // Tested before the index is narrowed to int for Get. An empty result lets the caller keep the
    // colour it has.
    if (!FColorTable.IsValid(index))
        return std::nullopt;
    return FColorTable.Get(int(index));
}

fw::TAlphaColor TQXRTFReader::GetHighlightColor(std::int64_t number)
{
    // Alpha, red, green, blue from the top byte down, in the order of RTF's highlight numbers, so
    // entries must not be moved.
    constexpr fw::TAlphaColor colors[]
        = {0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF, 0xFF000080,
            0xFF008080, 0xFF008000, 0xFF800080, 0xFF800000, 0xFF808000, 0xFF808080, 0xFFC0C0C0};
    // Numbers start at 1: 7 reads colors[6], yellow, while 0 and 17 give 0. That result has zero
    // alpha and so cannot be confused with black, 0xFF000000.
    if (number < 1 || number > std::int64_t(std::size(colors)))
        return 0;
    return colors[number - 1];
}

} // namespace folian
