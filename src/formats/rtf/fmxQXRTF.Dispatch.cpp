/*
 * Decides what each RTF keyword and character means in the group being read. TranslateKeyword
 * looks a keyword up and applies a property, emits a character or calls ChangeDest, which sets the
 * destination `rds` of the current state. ParseChar and ParseUnicodeKeyword then send characters
 * to the document text, a table, a field code or picture data according to that destination, and
 * EndGroupAction completes what was collected when the group closes. Text already pending is
 * delivered before anything that would change its formatting or its place.
 */
#include "formats/rtf/fmxQXRTF.Reader.h"

namespace folian {

namespace {

// A range test, so the enumerators from idestHeader to idestFooterF must stay next to each other,
// with no other destination among them.
bool IsHeaderFooterDest(TRTFIDEST dest)
{
    return dest >= idestHeader && dest <= idestFooterF;
}

// Plain and right-page headers share one kind, as do the footers. Because ChangeDestHeaderFooter
// takes each kind once, whichever of \header and \headerr comes first is read and the other is
// skipped.
TQXRTFHeaderFooterType HeaderFooterKind(TRTFIDEST dest)
{
    switch (dest) {
    case idestHeader:
    case idestHeaderR:
        return rtf_hf_Header;
    case idestFooter:
    case idestFooterR:
        return rtf_hf_Footer;
    case idestHeaderL:
        return rtf_hf_HeaderL;
    case idestFooterL:
        return rtf_hf_FooterL;
    case idestHeaderF:
        return rtf_hf_HeaderF;
    case idestFooterF:
        return rtf_hf_FooterF;
    default:
        return rtf_hf_MainText;
    }
}

/// Cuts a length-prefixed level text to its first character and the number of characters it gives.
template <class S> void CutToLengthPrefix(S& text)
{
    if (text.empty())
        return;
    // The first character is a count, read as unsigned so that a byte such as 200 does not turn
    // negative. A count of 2 keeps 3 characters: the count itself and the two after it. That
    // removes the semicolon which ends the level text in the file. A text shorter than its count
    // is left as it is.
    const std::size_t length = 1 + std::size_t(static_cast<std::make_unsigned_t<typename S::value_type>>(text[0]));
    if (text.size() > length)
        text.resize(length);
}

} // namespace

// Dispatch

TQXRTFErrorCode TQXRTFReader::TranslateKeyword(fw::ByteView keyword, int param, bool fParam)
{
    // The handler sees each keyword first. Text that it returns goes through ParseChar, so it
    // lands in the current destination, before any default effect of the keyword. With doDefault
    // false the keyword ends there.
    if (OnTranslateKeyword) {
        TQXAnsiString text;
        bool doDefault = true;
        OnTranslateKeyword(this, keyword, param, fParam, text, doDefault);
        for (char c : text)
            if (TQXRTFErrorCode ec = ParseChar(std::uint8_t(c)); ec != rtf_ec_OK)
                return ec;
        if (!doDefault)
            return rtf_ec_OK;
    }
    const TRTFrds rds = FRTFState->rds;
    const int index = QXRTFFindKeyword(keyword);
    if (index < 0) {
        // A keyword missing from the table may still be a character property known to CharProps,
        // but only in destinations that hold document text or field text.
        const bool textDest = rds == rdsNorm || rds == rdsHTMLTag;
        if ((textDest || rds == rdsFldInst || rds == rdsFldTextFromResult)
            && std::as_const(*FRTFState).CharProps().CanParseKeyword(keyword)) {
            // The pending text was read under the old properties, so it has to leave before
            // ParseKeyword changes them. Field destinations collect their text separately and need
            // no delivery.
            if (textDest)
                if (TQXRTFErrorCode ec = DeliverPendingText(); ec != rtf_ec_OK)
                    return ec;
            FRTFState->CharProps().ParseKeyword(keyword, param, fParam);
        } else if (FSkipDestIfUnk) {
            // A group marked with \* whose keyword is not known is skipped whole, as RTF requires.
            FRTFState->rds = rdsSkip;
        }
        // The \* mark concerns only the keyword directly after it, so it is cleared once that
        // keyword has been dealt with.
        FSkipDestIfUnk = false;
        return rtf_ec_OK;
    }

    const TQXRTFsymbol& entry = QXRTFKeywordTable()[std::size_t(index)];
    if (entry.Kwd == rtf_kwd_Dest) {
        // While HTML is being extracted, a destination marked with \* has no effect, except the
        // one that carries the HTML tags.
        const bool passOver = FHTMLDeEncapsulation && FSkipDestIfUnk && entry.Idx != idestHTMLTag;
        FSkipDestIfUnk = false;
        return passOver ? rtf_ec_OK : ChangeDest(TRTFIDEST(entry.Idx), 0);
    }
    FSkipDestIfUnk = false;
    switch (entry.Kwd) {
    case rtf_kwd_Char:
        // After a Unicode character, the file gives replacement characters for older readers. A
        // character keyword counts as one of them and is dropped while the count lasts.
        if (FSkipNext > 0) {
            --FSkipNext;
            return rtf_ec_OK;
        }
        return ParseChar(std::uint8_t(entry.Idx));
    case rtf_kwd_WideChar:
        if (FSkipNext > 0) {
            --FSkipNext;
            return rtf_ec_OK;
        }
        // The wide character goes out directly when the text handler takes Unicode, and into the
        // collected text of a field. In other destinations the single-byte form in Idx stands in
        // for it, and an Idx of 0 means that there is none.
        if ((rds == rdsNorm || rds == rdsHTMLTag) && OnNewUnicodeText)
            return OutputWideChar(TQXUnicodeChar(entry.DefValue));
        if (rds == rdsFldInst || rds == rdsFldTextFromResult) {
            CollectWideChar(TQXUnicodeChar(entry.DefValue));
            return rtf_ec_OK;
        }
        return entry.Idx != 0 ? ParseChar(std::uint8_t(entry.Idx)) : rtf_ec_OK;
    case rtf_kwd_Prop: {
        // The table's value counts when the keyword has no number or when the entry insists on it:
        // \fs24 gives 24 unless the entry has UseDef set.
        const std::int64_t value = entry.UseDef || !fParam ? entry.DefValue : param;
        // Pending text is delivered first when the property touches characters, so that it keeps
        // the formatting it was read with. A pure paragraph property does not split the text.
        if (rds == rdsNorm && !FHTMLDeEncapsulation
            && (entry.AffectTo == rtf_af_CharProp || entry.AffectTo == rtf_af_BothProp))
            if (TQXRTFErrorCode ec = DeliverPendingText(); ec != rtf_ec_OK)
                return ec;
        FKeyword = &entry;
        return ApplyPropChange(TRTFIPROP(entry.Idx), value);
    }
    case rtf_kwd_Spec:
        return ParseSpecialKeyword(TRTFIPFN(entry.Idx));
    case rtf_kwd_Dest:
        break;
    }
    // Destinations returned earlier, so this is reached only by a table entry of a kind that the
    // switch does not handle.
    return rtf_ec_BadTable;
}

// Destinations

namespace {

TQXRTFErrorCode Enter(TQXRTFReaderState& state, TRTFrds rds)
{
    state.rds = rds;
    return rtf_ec_OK;
}

/// The group is passed over.
TQXRTFErrorCode Skip(TQXRTFReaderState& state)
{
    return Enter(state, rdsSkip);
}

} // namespace

// For destinations that gather text: the buffer is emptied so that bytes left from another group
// do not get into this one.
TQXRTFErrorCode TQXRTFReader::EnterCollecting(TQXRTFReaderState& state, TRTFrds rds)
{
    FTmpString.clear();
    return Enter(state, rds);
}

// Changes the destination of the current group only, or leaves it alone when the keyword has no
// meaning there. `value` is the number for a style entry or a section level; TranslateKeyword
// passes 0.
TQXRTFErrorCode TQXRTFReader::ChangeDest(TRTFIDEST dest, int value)
{
    TQXRTFReaderState& state = *FRTFState;
    if (state.rds == rdsUpr) {
        if (dest == idestUd)
            for (auto saved = FSaveList.rbegin(); saved != FSaveList.rend(); ++saved)
                if ((*saved)->rds != rdsUpr) {
                    state.rds = (*saved)->rds;
                    break;
                }
        return rtf_ec_OK;
    }
    // A nested keyword must not bring a skipped group back to life, nor break off text that is
    // being collected from a field result or an HTML tag.
    if (state.rds == rdsSkip || state.rds == rdsFldTextFromResult || state.rds == rdsHTMLTag)
        return rtf_ec_OK;
    // With HTML extraction on, other destinations are ignored and their group stays in the current
    // one. The colour table is let through only so that ChangeDestTable can skip it; otherwise its
    // semicolons would reach the text.
    if (FHTMLDeEncapsulation && dest != idestFontTable && dest != idestColorTable && dest != idestUpr
        && dest != idestHTMLTag)
        return rtf_ec_OK;
    if (IsHeaderFooterDest(dest))
        return ChangeDestHeaderFooter(HeaderFooterKind(dest));

    switch (dest) {
    case idestUpr:
        return Enter(state, rdsUpr);
    case idestUd:
    case idestSkip:
        return Skip(state);
    case idestNestedTableProps:
    case idestNormal:
        return Enter(state, rdsNorm);
    case idestHTMLTag:
        return FHTMLDeEncapsulation ? Enter(state, rdsHTMLTag) : Skip(state);
    case idestNote:
        return ChangeDestNote();
    case idestObject:
    case idestObjData:
    case idestObjResult:
    case idestShpPict:
    case idestNonShpPict:
    case idestPict:
        return ChangeDestObject(state, dest);
    case idestFontTable:
    case idestColorTable:
    case idestStyleSheet:
    case idestStyleSheetParaStyle:
    case idestStyleSheetCharStyle:
    case idestStyleSheetSectStyle:
    case idestStyleSheetTableStyle:
    case idestInfo:
    case idestAuthor:
    case idestTitle:
    case idestDocComm:
        return ChangeDestTable(state, dest, value);
    case idestBmkStart:
    case idestField:
    case idestFldInst:
    case idestFldRslt:
        return ChangeDestField(state, dest);
    case idestPN:
    case idestPNTextAfter:
    case idestPNTextBefore:
    case idestPNSecLvl:
    case idestListTable:
    case idestList:
    case idestListName:
    case idestListLevel:
    case idestLevelText:
    case idestLevelNumbers:
    case idestLOTable:
    case idestLO:
    case idestLOLevel:
        return ChangeDestNumbering(state, dest, value);
    // A destination without a case keeps the current one, so its contents are read like those of
    // the group around it.
    default:
        return rtf_ec_OK;
    }
}

TQXRTFErrorCode TQXRTFReader::ChangeDestObject(TQXRTFReaderState& state, TRTFIDEST dest)
{
    switch (dest) {
    case idestObject:
        // Without an object handler the group is read as normal text. Its \objdata is then
        // skipped, as it is not inside rdsObject, and the \objresult is what appears.
        if (!OnNewObject)
            return Enter(state, rdsNorm);
        FObject = std::make_unique<TQXRTFObject>();
        return Enter(state, rdsObject);
    case idestObjData:
        if (state.rds != rdsObject)
            return Skip(state);
        FObjectInserted = false;
        // Picture and object data are hexadecimal digits in pairs; the pairing starts afresh so
        // that a half-read pair from earlier data cannot shift the digits.
        FPicHexStrt = true;
        FPicHexVal = 0;
        return Enter(state, rdsObjData);
    case idestObjResult:
        return FObjectInserted ? Skip(state) : Enter(state, rdsNorm);
    case idestShpPict:
        return state.rds == rdsFldInst ? Skip(state) : Enter(state, rdsShpPict);
    case idestNonShpPict:
        // \nonshppict repeats the picture of \shppict in an older form; reading both would insert
        // it twice.
        return state.rds == rdsFldInst || FShpPictInserted ? Skip(state) : Enter(state, rdsNorm);
    case idestPict:
        if (state.rds == rdsFldInst)
            return Skip(state);
        // A picture that is still open cannot contain another one, so the read stops with an
        // error.
        if (FPicture)
            return rtf_ec_InvalidPicture;
        if (OnNewPicture) {
            FPicture = std::make_unique<TQXRTFPicture>();
            FPicture->ShpPict = state.rds == rdsShpPict;
        }
        FPicHexStrt = true;
        FPicHexVal = 0;
        return Enter(state, rdsPict);
    default:
        break;
    }
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::ChangeDestTable(TQXRTFReaderState& state, TRTFIDEST dest, int value)
{
    switch (dest) {
    case idestFontTable:
        FFontTable.Clear();
        return Enter(state, rdsFontTable);
    case idestColorTable:
        if (FHTMLDeEncapsulation)
            return Skip(state);
        FColorTable.Clear();
        // The first entry is opened here and ParseChar adds another at each semicolon. The table
        // ;\red255\green0\blue0; thus gives entry 0 without components, entry 1 in red, and an
        // entry 2 that nothing fills. Colour numbers in the text count from this first entry.
        FColorTable.Add();
        return Enter(state, rdsColorTable);
    case idestStyleSheet:
        RTFStyleSheet().Clear();
        // The old sheet is cleared even when there is no handler, so no styles of an earlier read
        // remain.
        return OnStyleSheet ? Enter(state, rdsStyleSheet) : Skip(state);
    case idestStyleSheetParaStyle:
    case idestStyleSheetCharStyle:
    case idestStyleSheetSectStyle:
    case idestStyleSheetTableStyle:
        // The number and kind go to the entry added last. Without an entry the name is still
        // collected, and EndGroupAction throws it away.
        if (TQXRTFStyleSheetEntry* entry = RTFStyleSheet().LastRTFEntry()) {
            entry->Number = value;
            entry->StyleType = dest == idestStyleSheetParaStyle ? rtf_sst_Par
                : dest == idestStyleSheetCharStyle              ? rtf_sst_Char
                : dest == idestStyleSheetSectStyle              ? rtf_sst_Sect
                                                                : rtf_sst_Table;
        }
        return EnterCollecting(state, rdsStyleSheetEntry);
    case idestInfo:
        return Enter(state, rdsInfo);
    case idestAuthor:
    case idestTitle:
    case idestDocComm:
        // These names count only directly inside \info; elsewhere the group is skipped so that its
        // text does not show up in the document.
        if (state.rds != rdsInfo)
            return Skip(state);
        return EnterCollecting(state, dest == idestAuthor ? rdsAuthor : dest == idestTitle ? rdsTitle : rdsDocComm);
    default:
        break;
    }
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::ChangeDestField(TQXRTFReaderState& state, TRTFIDEST dest)
{
    switch (dest) {
    case idestBmkStart:
        // A text handler may refuse the text (protected text, say): then the read ends here.
        if (TQXRTFErrorCode ec = DeliverPendingText(true); ec != rtf_ec_OK)
            return ec;
        state.BmkStartName.clear();
        return EnterCollecting(state, rdsBmkStart);
    case idestField:
        // The text in front of the field is delivered first, so that whatever the field inserts
        // comes after it.
        if (TQXRTFErrorCode ec = DeliverPendingText(true); ec != rtf_ec_OK)
            return ec;
        return Enter(state, rdsField);
    case idestFldInst:
        // A field code is accepted only directly in a field. What an earlier field left in the
        // state is then cleared, so that it cannot affect this one.
        if (state.rds != rdsField)
            return rtf_ec_OK;
        state.FieldCode.clear();
        state.FieldInserted = false;
        state.FieldPictureIncluded = false;
        state.SetInvalidFieldPicture(nullptr);
        // Remembered at the start of the code: ParseChar decodes all bytes of the field code with
        // this page, even if a font change inside the group selects another.
        FFieldCodePage = GetCurrentCodePage();
        return Enter(state, rdsFldInst);
    case idestFldRslt:
        // The result has three fates: it is skipped when the field has already been inserted,
        // collected as a plain string when the field needs its text, or otherwise read as normal
        // document text. Each flag is cleared when used, so it serves one result only.
        if (state.FieldInserted) {
            state.FieldInserted = false;
            return Skip(state);
        }
        if (state.FieldNeedCollectText) {
            state.FieldNeedCollectText = false;
            return EnterCollecting(state, rdsFldTextFromResult);
        }
        return Enter(state, rdsNorm);
    default:
        break;
    }
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::ChangeDestNumbering(TQXRTFReaderState& state, TRTFIDEST dest, int value)
{
    switch (dest) {
    case idestPN:
        FMarkerProps = std::make_unique<TQXRTFMarkerProperties>();
        return Enter(state, rdsPN);
    case idestPNTextAfter:
        return state.rds == rdsPN ? Enter(state, rdsPNTextAfter) : Skip(state);
    case idestPNTextBefore:
        return state.rds == rdsPN ? Enter(state, rdsPNTextBefore) : Skip(state);
    case idestPNSecLvl:
        // Only the eleven section levels exist; the group of another one is passed over.
        if (value < 1 || value > QXRTFSectionLevelCount)
            return Skip(state);
        FCurPNSecLvl = value;
        return Enter(state, rdsPNSecLvl);
    case idestListTable:
        // List table, list and level are built by appending: each group adds an entry, and the
        // keywords inside it work on the last one. A \list outside the table is skipped, since it
        // would have no place to go.
        ListTable().Clear();
        return Enter(state, rdsListTable);
    case idestList:
        if (state.rds != rdsListTable)
            return Skip(state);
        ListTable().AddNew();
        return Enter(state, rdsList);
    case idestListName:
        return state.rds == rdsList ? Enter(state, rdsListName) : rtf_ec_OK;
    case idestListLevel:
        if (state.rds == rdsList) {
            if (TQXRTFList97* list = ListTable().GetLastList())
                list->AddNew(1);
            return Enter(state, rdsListLevel);
        }
        // The same keyword describes a level inside a list override; there lfolevel has already
        // added the entry that receives it.
        return state.rds == rdsLOLevel ? Enter(state, rdsLOListLevel) : Skip(state);
    case idestLevelText:
    case idestLevelNumbers: {
        const bool text = dest == idestLevelText;
        TRTFrds target;
        if (state.rds == rdsListLevel)
            target = text ? rdsListLevelText : rdsListLevelNumbers;
        else if (state.rds == rdsLOListLevel)
            target = text ? rdsLOListLevelText : rdsLOListLevelNumbers;
        else
            return Skip(state);
        // The level is found through `target`, as the state still has the old destination here.
        // The property is marked as defined at once, so a text or number list that stays empty
        // still counts as given.
        if (TQXRTFListLevel97* level = CurrentListLevel(target))
            level->DefinedProperties97.Include(text ? rtfmp_Text : rtfmp_Numbers);
        return Enter(state, target);
    }
    case idestLOTable:
        ListOverrideTable().Clear();
        return Enter(state, rdsLOTable);
    case idestLO:
        if (state.rds != rdsLOTable)
            return Skip(state);
        ListOverrideTable().AddNew();
        return Enter(state, rdsLO);
    case idestLOLevel:
        if (state.rds != rdsLO)
            return Skip(state);
        // The override level is made here, and a \listlevel inside it fills in its settings
        // through CurrentListLevel.
        if (TQXRTFListOverride97* lo = ListOverrideTable().GetLastListOverride())
            lo->AddNew();
        return Enter(state, rdsLOLevel);
    default:
        break;
    }
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::ChangeDestHeaderFooter(TQXRTFHeaderFooterType hfType)
{
    TQXRTFReaderState& state = *FRTFState;
    // One flag per kind, counted from the first kind after the main text; `hfType` must therefore
    // not be rtf_hf_MainText, which would index before the array. A later group of the same kind,
    // such as one from another section, is skipped.
    bool& offered = FHFRead[std::size_t(hfType) - 1];
    if (offered) {
        state.rds = rdsSkip;
        return rtf_ec_OK;
    }
    // A group that began a header already keeps the tables it found open around it.
    const bool begins = FSaveList.empty() || FSaveList.back()->HFType == state.HFType;
    state.HFType = hfType;
    offered = true;
    if (!OnHeaderFooter) {
        state.rds = rdsSkip;
        return rtf_ec_OK;
    }
    // The text before the header belongs to the document around it.
    if (TQXRTFErrorCode ec = DeliverPendingText(); ec != rtf_ec_OK)
        return ec;
    // The header begins with a paragraph of its own outside any table; the text after it goes on where
    // the text before it stopped.
    if (begins) {
        state.HFOuterNestingLevel = FCurrentNestingLevel;
        state.HFOuterPosition = FPosition;
        FCurrentNestingLevel = 0;
        FPosition = rtf_ts_NewPara;
        TQXRTFParaProperties& para = state.ParaProps();
        para.InTable = false;
        para.NestingLevel = 0;
    }
    // The handler may refuse the kind by clearing `supported`. The group is then skipped, and
    // later ones of this kind are skipped too, since the kind is already marked.
    bool supported = true;
    OnHeaderFooter(this, hfType, true, supported);
    if (!supported)
        state.rds = rdsSkip;
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::ChangeDestNote()
{
    TQXRTFReaderState& state = *FRTFState;
    // A note is read only from the main text: one inside another note, or inside a header or
    // footer, is skipped.
    if (!OnNote || state.InNote || state.HFType != rtf_hf_MainText) {
        state.rds = rdsSkip;
        return rtf_ec_OK;
    }
    if (TQXRTFErrorCode ec = DeliverPendingText(); ec != rtf_ec_OK)
        return ec;
    // The handler is told the position at which the note was met; only then does the position
    // change to a new paragraph for the note's own text.
    OnNote(this, rtf_ne_Start, FPosition);
    FPosition = rtf_ts_NewPara;
    state.rds = rdsNorm;
    state.FieldCode.clear();
    // The note's text is in neither the table nor the list of the paragraph that refers to it.
    TQXRTFParaProperties& para = state.ParaProps();
    para.InTable = false;
    para.NestingLevel = 0;
    para.ListOverrideIndex = QXRTFNoIndex;
    para.ListLevel = 0;
    para.FreeMarkerProps();
    state.InNote = true;
    FCurrentNestingLevel = 0;
    return rtf_ec_OK;
}

// `rds` is the destination of the group that closes. Names are added with += because
// CollectWideChar may already have stored their first part, and only the bytes after the last
// Unicode character are still in the buffer.
TQXRTFErrorCode TQXRTFReader::EndGroupAction(TRTFrds rds, TQXRTFReaderState& saved)
{
    (void)saved;
    TQXRTFReaderState& state = *FRTFState;
    switch (rds) {
    case rdsFontTable:
        if (FFontTable.Count() > 0)
            FFontTable.Last()->Name += TakeTmpString();
        else
            FTmpString.clear();
        FFontTable.RemoveChasetFromNames();
        break;
    case rdsStyleSheet:
        // Links are worked out and the sheet is adjusted before the handler is called, so the
        // handler sees the finished styles.
        RTFStyleSheet().CalculateLinks();
        RTFStyleSheet().Adjust();
        if (OnStyleSheet)
            OnStyleSheet(this);
        break;
    case rdsStyleSheetEntry:
        if (TQXRTFStyleSheetEntry* entry = RTFStyleSheet().LastRTFEntry())
            entry->Name += TakeTmpString();
        else
            FTmpString.clear();
        break;
    case rdsObject:
        EndObjectGroup();
        break;
    case rdsBmkStart:
        state.BmkStartName += TakeTmpString();
        if (OnBookmarkStart)
            OnBookmarkStart(this, state.BmkStartName);
        state.BmkStartName.clear();
        break;
    case rdsAuthor:
        DocProps().Author += TakeTmpString();
        break;
    case rdsTitle:
        DocProps().Title += TakeTmpString();
        break;
    case rdsDocComm:
        DocProps().Comments += TakeTmpString();
        break;
    case rdsListLevelText:
    case rdsLOListLevelText:
        // The stored text ends where its length prefix says. For the bytes 2, 0, a full stop and a
        // semicolon, three characters remain and the semicolon goes.
        if (TQXRTFListLevel97* level = CurrentListLevel(rds))
            CutToLengthPrefix(level->Text);
        break;
    case rdsListLevelNumbers:
    case rdsLOListLevelNumbers:
        if (TQXRTFListLevel97* level = CurrentListLevel(rds))
            CutToLengthPrefix(level->Numbers);
        break;
    case rdsPict:
        return EndPictureGroup();
    case rdsObjData:
        return EndObjDataGroup();
    case rdsField:
        return EndFieldGroup();
    case rdsFldInst:
        return EndFieldInstGroup();
    case rdsFldTextFromResult:
        return EndFieldResultTextGroup();
    default:
        break;
    }
    return rtf_ec_OK;
}

// Finds the level that the given list destination is filling, which is the last one added. The
// result is null when the file has not opened a list, override or level yet, so callers have to
// test it.
TQXRTFListLevel97* TQXRTFReader::CurrentListLevel(TRTFrds rds)
{
    switch (rds) {
    case rdsListLevel:
    case rdsListLevelText:
    case rdsListLevelNumbers:
        if (TQXRTFList97* list = ListTable().GetLastList())
            return list->GetLastLevel();
        return nullptr;
    case rdsLOListLevel:
    case rdsLOListLevelText:
    case rdsLOListLevelNumbers:
        if (TQXRTFListOverride97* lo = ListOverrideTable().GetLastListOverride())
            if (TQXRTFListOverrideLevel97* level = lo->GetLastLevel())
                return &level->GetListLevel();
        return nullptr;
    default:
        return nullptr;
    }
}

// Characters per destination

TQXRTFErrorCode TQXRTFReader::ParseChar(std::uint8_t c)
{
    TQXRTFReaderState& state = *FRTFState;
    // Noted before the byte is handled, so that the count at the end applies to the mode in which
    // the byte arrived.
    const bool binary = state.ris == risBin;
    TQXRTFErrorCode ec = rtf_ec_OK;
    switch (state.rds) {
    case rdsNorm:
        // A line or paragraph end can complete a list marker, so the marker is updated both before
        // and after it is output.
        if ((c == 10 || c == 13) && OnUpdateMarker) {
            UpdateMarker();
            ec = OutputChar(c, true, true);
            UpdateMarker();
        } else {
            ec = OutputChar(c, true, true);
        }
        break;
    case rdsHTMLTag:
        ec = OutputChar(c, true, true);
        break;
    case rdsFontTable:
        // The semicolon that closes a font name is not part of it. Bytes before the first font are
        // dropped, as there is no entry to take them.
        if (c != ';' && FFontTable.Count() > 0)
            FTmpString += char(c);
        break;
    case rdsColorTable:
        if (c == ';')
            FColorTable.Add();
        break;
    case rdsStyleSheetEntry:
        if (c != ';')
            FTmpString += char(c);
        break;
    case rdsBmkStart:
    case rdsAuthor:
    case rdsTitle:
    case rdsDocComm:
        FTmpString += char(c);
        break;
    case rdsFldInst:
        CollectByte(c, FFieldCodePage);
        state.StoreFieldCharProps_IfNotAssigned();
        break;
    case rdsFldTextFromResult:
        FTmpString += char(c);
        state.StoreFieldCharProps_IfNotAssigned();
        break;
    case rdsPNTextAfter:
    case rdsPNTextBefore:
    case rdsListLevelText:
    case rdsLOListLevelText:
        CollectByte(c, GetCurrentCodePage());
        break;
    case rdsListName:
        if (TQXRTFList97* list = ListTable().GetLastList())
            list->Name += char(c);
        break;
    case rdsListLevelNumbers:
    case rdsLOListLevelNumbers:
        // The level numbers are byte positions within the level text, so they are stored as they
        // come, without a code page conversion.
        if (TQXRTFListLevel97* level = CurrentListLevel(state.rds))
            level->Numbers += char(c);
        break;
    case rdsPict:
        ec = ParsePictureByte(c);
        break;
    case rdsObjData:
        ec = ParseObjectByte(c);
        break;
    default:
        break;
    }
    // Binary data is counted in bytes, and each case above breaks instead of returning, so ignored
    // or failing bytes count as well. With 3 bytes left, the third call brings the count to 0 and
    // returns to normal parsing.
    if (binary && --FBinBytesLeft <= 0)
        FRTFState->ris = risNorm;
    return ec;
}

// Adds one Unicode character to what the current destination collects. Waiting bytes are converted
// and stored first, or the order would be lost: for ab, a Unicode é and c, the bytes ab go in,
// then é, and c follows when the group ends.
void TQXRTFReader::CollectWideChar(TQXUnicodeChar ch)
{
    TQXRTFReaderState& state = *FRTFState;
    switch (state.rds) {
    case rdsFontTable:
        if (ch != u';' && FFontTable.Count() > 0) {
            TQXRTFFont& font = *FFontTable.Last();
            font.Name += TakeTmpString();
            font.Name += ch;
        }
        break;
    case rdsStyleSheetEntry:
        if (TQXRTFStyleSheetEntry* entry = RTFStyleSheet().LastRTFEntry()) {
            entry->Name += TakeTmpString();
            entry->Name += ch;
        }
        break;
    case rdsBmkStart:
        state.BmkStartName += TakeTmpString();
        state.BmkStartName += ch;
        break;
    case rdsAuthor:
        DocProps().Author += TakeTmpString();
        DocProps().Author += ch;
        break;
    case rdsTitle:
        DocProps().Title += TakeTmpString();
        DocProps().Title += ch;
        break;
    case rdsDocComm:
        DocProps().Comments += TakeTmpString();
        DocProps().Comments += ch;
        break;
    case rdsFldInst:
        FlushPendingBytes();
        state.FieldCode += ch;
        state.StoreFieldCharProps_IfNotAssigned();
        break;
    case rdsFldTextFromResult:
        FFieldResultText += TakeTmpString();
        FFieldResultText += ch;
        state.StoreFieldCharProps_IfNotAssigned();
        break;
    case rdsPNTextAfter:
    case rdsPNTextBefore:
        FlushPendingBytes();
        if (FMarkerProps)
            (state.rds == rdsPNTextAfter ? FMarkerProps->TextAfter : FMarkerProps->TextBefore) += ch;
        break;
    case rdsListLevelText:
    case rdsLOListLevelText:
        FlushPendingBytes();
        if (TQXRTFListLevel97* level = CurrentListLevel(state.rds))
            level->Text += ch;
        break;
    default:
        break;
    }
}

TQXRTFErrorCode TQXRTFReader::ParseUnicodeKeyword(int param)
{
    // RTF writes the number as a signed 16-bit value, so codes above 32767 come as negatives:
    // -3913 becomes 61623. A character outside the basic plane arrives as two keywords, one for
    // each surrogate.
    const TQXUnicodeChar ch = TQXUnicodeChar(std::uint16_t(param));
    const int skip = std::as_const(*FRTFState).CharProps().SkipAnsiCount;
    switch (FRTFState->rds) {
    case rdsNorm:
    case rdsHTMLTag:
        // Without a Unicode handler nothing is marked for skipping, so the replacement characters
        // that follow in the file are output instead.
        if (!OnNewUnicodeText)
            return rtf_ec_OK;
        FSkipNext = skip;
        return OutputWideChar(ch);
    case rdsFontTable:
    case rdsStyleSheetEntry:
    case rdsBmkStart:
    case rdsAuthor:
    case rdsTitle:
    case rdsDocComm:
    case rdsFldInst:
    case rdsFldTextFromResult:
    case rdsPNTextAfter:
    case rdsPNTextBefore:
    case rdsListLevelText:
    case rdsLOListLevelText:
        FSkipNext = skip;
        CollectWideChar(ch);
        return rtf_ec_OK;
    case rdsSkip:
    case rdsUpr:
    case rdsColorTable:
    case rdsPict:
    case rdsObject:
    case rdsPN:
    case rdsPNSecLvl:
    case rdsList:
    case rdsListLevel:
    case rdsLO:
    case rdsLOLevel:
    case rdsLOListLevel:
        return rtf_ec_OK;
    default:
        break;
    }
    if (skip < 1)
        return rtf_ec_OK;
    // The remaining destinations take only bytes, so the character is converted to ANSI. ParseChar
    // does not look at FSkipNext, so these bytes get through while the replacement characters in
    // the file are passed over.
    FSkipNext = skip;
    for (char c : UnicodeToAnsi(fw::UnicodeView(&ch, 1)))
        if (TQXRTFErrorCode ec = ParseChar(std::uint8_t(c)); ec != rtf_ec_OK)
            return ec;
    return rtf_ec_OK;
}

} // namespace folian
