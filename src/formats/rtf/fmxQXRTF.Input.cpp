/*
 * Turns an RTF byte stream into calls that build the document. Bytes come in blocks through GetC,
 * UngetC and IsEOF; Parse sorts them into braces, control words, hex escapes, binary data and
 * text, guided by the input mode in FRTFState. An opening brace saves a copy of that state on
 * FSaveList, and the matching closing brace finishes the group and restores the copy. Bytes in a
 * code page are gathered first and decoded as a run, so their destination has to be remembered
 * with them. Errors travel up as codes and stop the parse.
 */
#include "formats/rtf/fmxQXRTF.Reader.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folian {

namespace {

constexpr std::size_t InputBlockSize = 4096;
/// Progress is reported for inputs longer than this.
constexpr std::int64_t ProgressThreshold = 20480;
/// Block refills between two running progress reports.
constexpr int ProgressInterval = 500;

bool IsAsciiLetter(std::uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for anything that is no hex digit, which Parse turns into rtf_ec_InvalidHex. Both cases
// are accepted: 'b' and 'B' give 11.
int HexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Life

TQXRTFReader::TQXRTFReader(fw::TComponent* owner)
    : TCustomQXMSWordReader(owner), FRTFState(std::make_unique<TQXRTFReaderState>())
{
}

TQXRTFReader::~TQXRTFReader() = default;

void TQXRTFReader::Init()
{
    TCustomQXMSWordReader::Init();
}

// Brings the reader back to its starting state so that one object can read several documents. The
// stream and input buffer fields are left alone, since ReadFromStream stores the stream before it
// calls this. PixelsPerInch is a setting and is filled in only when it is 0.
void TQXRTFReader::Clear()
{
    TCustomQXMSWordReader::Clear();
    FTmpString.clear();
    FFieldResultText.clear();
    FPendingBytes.clear();
    FFontTable.Clear();
    FColorTable.Clear();
    FSaveList.clear();
    FRTFState->Reset();
    FRTFState->rds = rdsNorm;
    FRTFState->ris = risNorm;
    FText.clear();
    FTextW.clear();
    FPosition = rtf_ts_NewPara;
    FUseLastChar = false;
    FPicture.reset();
    FObject.reset();
    FMarkerProps.reset();
    FCodePage = DefCodePage;
    FFieldCodePage = DefCodePage;
    FSkipNext = 0;
    FGroupCount = 0;
    FHeaderRead = false;
    FCurrentNestingLevel = 0;
    FCurPNSecLvl = 0;
    FForceEvenEmptyNewLine = false;
    FShpPictInserted = false;
    FObjectInserted = false;
    FFieldError = rtf_ec_OK;
    FAfterTableRow = false;
    FSpltPgPar = false;
    FHTMLDeEncapsulation = false;
    FHFRead.fill(false);
    FBinBytesLeft = 0;
    FParam = 0;
    FPicHexVal = 0;
    FPicHexStrt = false;
    FSkipDestIfUnk = false;
    FKeyword = nullptr;
    FHexValue = 0;
    FHexDigits = 0;
    if (PixelsPerInch == 0)
        PixelsPerInch = 96;
}

// Reading

bool TQXRTFReader::ReadFromStream(fw::TStream& stream)
{
    FStream = &stream;
    FStreamInitialPosition = stream.Position();
    FStreamSize = stream.Size();
    Clear();
    FInputBuffer.assign(InputBlockSize, 0);
    FInputLength = 0;
    FInputIndex = 0;
    // Decided once per read, so that the starting, running and ending reports are either all
    // enabled or all left out.
    FCallProgress = FStreamSize - FStreamInitialPosition > ProgressThreshold && OnProgress;
    if (FCallProgress)
        OnProgress(this, qxprtfprStarting, 0);
    FProgress = 0;
    FProgressCounter = ProgressInterval;
    // An abandoned read passes straight through to the caller. Any other exception becomes
    // rtf_ec_Exception, so the release of the buffer and the ending report below still happen.
    try {
        FErrorCode = Parse();
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        FErrorCode = rtf_ec_Exception;
    }
    FInputBuffer.clear();
    FInputBuffer.shrink_to_fit();
    FInputLength = 0;
    FInputIndex = 0;
    FStream = nullptr;
    if (FCallProgress)
        OnProgress(this, qxprtfprEnding, 0);
    return FErrorCode == rtf_ec_OK;
}

bool TQXRTFReader::ReadFromFile(const std::filesystem::path& fileName)
{
    // Set in advance: if no stream can be opened, this code remains. Otherwise ReadFromStream
    // replaces it with the result of the parse.
    FErrorCode = rtf_ec_FileOpenError;
    const std::unique_ptr<fw::TFileStream> stream = OpenDocumentFile(fileName);
    return stream && ReadFromStream(*stream);
}

TQXRTFStyleSheet& TQXRTFReader::RTFStyleSheet() const
{
    // The cast is unchecked and relies on StyleSheet() really returning a TQXRTFStyleSheet.
    return static_cast<TQXRTFStyleSheet&>(StyleSheet());
}

TQXRTFCharProperties* TQXRTFReader::GetCurCharProperties()
{
    return &FRTFState->CharProps();
}

TQXRTFParaProperties* TQXRTFReader::GetCurParaProperties()
{
    return &FRTFState->ParaProps();
}

TQXRTFRowProperties* TQXRTFReader::GetCurRowProperties()
{
    return &FRTFState->RowProps();
}

TQXRTFSectionProperties* TQXRTFReader::GetCurSectProperties()
{
    return &FRTFState->SectProps();
}

// Byte input

bool TQXRTFReader::Refill()
{
    if (!FStream)
        return false;
    // The counter counts refills, not bytes. With full blocks from position 0, the 500th refill
    // finds 499 * 4096 = 2043904 bytes done; of 10240000 bytes that rounds to 20 percent. An
    // unchanged percentage is not reported again.
    if (FCallProgress && --FProgressCounter == 0) {
        FProgressCounter = ProgressInterval;
        const std::int64_t total = FStreamSize - FStreamInitialPosition;
        const std::int64_t done = FStream->Position() - FStreamInitialPosition;
        const int percent = total > 0 ? int(std::lround(double(done) * 100.0 / double(total))) : 0;
        if (percent != FProgress) {
            FProgress = percent;
            OnProgress(this, qxprtfprRunning, std::uint8_t(std::clamp(percent, 0, 255)));
        }
    }
    // A short read is fine because FInputLength holds the real count. A negative result is treated
    // as 0, which callers see as the end of input.
    FInputLength = std::size_t(std::max<std::int64_t>(0, FStream->Read(FInputBuffer.data(), InputBlockSize)));
    FInputIndex = 0;
    return FInputLength > 0;
}

// Returns 0 at the end of input, which looks the same as a zero byte in the data, so callers ask
// IsEOF first.
std::uint8_t TQXRTFReader::GetC()
{
    if (FUseLastChar) {
        FUseLastChar = false;
        return FLastChar;
    }
    if (FInputIndex >= FInputLength && !Refill())
        return 0;
    FLastChar = FInputBuffer[FInputIndex++];
    return FLastChar;
}

// Only the last byte read can be given back; a second call before the next GetC changes nothing.
void TQXRTFReader::UngetC()
{
    FUseLastChar = true;
}

bool TQXRTFReader::IsEOF()
{
    // A byte given back still counts as input. Without this test, the last byte of the stream
    // would be lost when it had just ended a control word.
    if (FUseLastChar)
        return false;
    return FInputIndex >= FInputLength && !Refill();
}

// The main loop

TQXRTFErrorCode TQXRTFReader::Parse()
{
    while (!IsEOF()) {
        const std::uint8_t c = GetC();
        if (FGroupCount < 0)
            return rtf_ec_StackUnderflow;
        TQXRTFErrorCode ec = rtf_ec_OK;
        const TRTFris ris = FRTFState->ris;
        // Binary mode is tested first, because braces, backslashes and line breaks inside binary
        // data are plain data and must not change the group depth.
        if (ris == risBin) {
            ec = ParseChar(c);
        } else if (c == 10 || c == 13) {
            continue;
        } else if (c == '\\') {
            ec = ParseRtfKeyword();
        } else if (c == '{') {
            // A brace cancels what is left of the count of characters to skip, so skipping never
            // reaches across a group boundary.
            FSkipNext = 0;
            ec = PushRtfState();
        } else if (c == '}') {
            FSkipNext = 0;
            ec = PopRtfState();
            // With a header read, the closing brace of the outermost group ends the document, and
            // bytes after it are not parsed. EndOfDocument still runs.
            if (ec == rtf_ec_OK && FGroupCount == 0 && FHeaderRead)
                break;
        } else if (ris == risNorm) {
            if (FSkipNext > 0)
                --FSkipNext;
            else if (ec = ParseChar(c); ec == rtf_ec_OK)
                TakeTextRun();
        } else if (ris == risHex) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return rtf_ec_InvalidHex;
            // The first digit ends up as the high half: for 'e' and '9' the value is 14, then 14 *
            // 16 + 9 = 233. After the second digit the mode returns to normal, and the whole
            // escape counts as one character for FSkipNext.
            FHexValue = std::uint8_t(FHexValue * 16 + digit);
            if (++FHexDigits == 2) {
                FRTFState->ris = risNorm;
                FHexDigits = 0;
                if (FSkipNext > 0)
                    --FSkipNext;
                else
                    ec = ParseChar(FHexValue);
            }
        } else {
            return rtf_ec_Assertion;
        }
        if (ec != rtf_ec_OK)
            return ec;
    }
    return EndOfDocument();
}

TQXRTFErrorCode TQXRTFReader::EndOfDocument()
{
    // Must come before the final output and the marker update, since collected bytes may still
    // belong to a field code or a marker text.
    FlushPendingBytes();
    // A fragment's groups stand side by side in the input, whose end is the end of the document.
    if (!FHeaderRead && FGroupCount == 0) {
        if (TQXRTFErrorCode ec = OutputChar(ProcessFinalPar ? 13 : 0, false, true); ec != rtf_ec_OK)
            return ec;
        EndParsing();
    }
    UpdateMarker();
    for (int i = 0; i < FCurrentNestingLevel; ++i)
        DoTable(qxf_tbl_TableForcedEnd, false);
    // Done before the brace checks, so the color table is completed even when the group count
    // leads to an error.
    FColorTable.Finalize();
    if (FGroupCount < 0)
        return rtf_ec_StackUnderflow;
    if (FGroupCount > 0)
        return rtf_ec_UnmatchedBrace;
    if (!FText.empty())
        return OutputChar(0, false, false);
    return rtf_ec_OK;
}

// Control words and symbols

TQXRTFErrorCode TQXRTFReader::ParseRtfKeyword()
{
    FParam = 0;
    if (IsEOF())
        return rtf_ec_EndOfFile;
    std::uint8_t c = GetC();
    // A backslash followed by a non-letter is a control symbol of exactly one character. It takes
    // no parameter and no delimiter, so the byte after it stays in the input.
    if (!IsAsciiLetter(c)) {
        const char symbol = char(c);
        return TranslateKeyword(fw::ByteView(&symbol, 1), 0, false);
    }
    std::string keyword;
    bool atEnd = false;
    while (IsAsciiLetter(c)) {
        keyword += char(c);
        if (IsEOF()) {
            atEnd = true;
            break;
        }
        c = GetC();
    }
    bool hasParam = false;
    if (!atEnd) {
        bool negative = false;
        if (c == '-') {
            negative = true;
            if (IsEOF())
                atEnd = true;
            else
                c = GetC();
        }
        // A number beyond 32 bits counts as 0; the digits are read to their end all the same. The limit is
        // the same for both signs, so that every parameter can be negated.
        const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
        std::int64_t value = 0;
        bool tooLarge = false;
        while (!atEnd && IsDigit(c)) {
            hasParam = true;
            // Stopping at the first excess keeps the 64-bit sum from overflowing. For 2147483648
            // the limit is passed at the last digit: FParam stays 0, yet hasParam is true.
            if (!tooLarge) {
                value = value * 10 + (c - '0');
                tooLarge = value > limit;
            }
            if (IsEOF())
                atEnd = true;
            else
                c = GetC();
        }
        if (hasParam && !tooLarge)
            FParam = int(negative ? -value : value);
        // One space after a control word belongs to it and is swallowed; any other byte is given
        // back. In "\fs24 Text" the next byte read is 'T', while in "\b\i" the second backslash is
        // read again.
        if (!atEnd && c != ' ')
            UngetC();
    }
    // Counts only directly inside the outermost group. The flag decides whether Parse stops at the
    // last closing brace and whether PopRtfState or EndOfDocument calls EndParsing.
    if (FGroupCount == 1 && keyword == "rtf")
        FHeaderRead = true;
    return TranslateKeyword(keyword, FParam, hasParam);
}

TQXRTFErrorCode TQXRTFReader::ParseSpecialKeyword(TRTFIPFN ipfn)
{
    const TRTFrds rds = FRTFState->rds;
    // Binary data is honoured even in skipped destinations, because its bytes could otherwise be
    // read as braces and upset the group nesting.
    if ((rds == rdsSkip || rds == rdsUpr) && ipfn != ipfnBin)
        return rtf_ec_OK;
    switch (ipfn) {
    case ipfnHex:
        FRTFState->ris = risHex;
        FHexValue = 0;
        FHexDigits = 0;
        return rtf_ec_OK;
    case ipfnSkipDest:
        FSkipDestIfUnk = true;
        return rtf_ec_OK;
    case ipfnBin:
        // A length of 0 or less leaves the input mode unchanged, as there are no bytes to take.
        if (FParam > 0) {
            FRTFState->ris = risBin;
            FBinBytesLeft = FParam;
        }
        return rtf_ec_OK;
    }
    return rtf_ec_BadTable;
}

// Groups

TQXRTFErrorCode TQXRTFReader::PushRtfState()
{
    if (FSaveList.size() >= std::size_t(MaxGroupDepth))
        return rtf_ec_StackOverflow;
    // The current state stays in use, so the new group inherits its properties; the copy is what
    // PopRtfState later restores.
    FSaveList.push_back(FRTFState->SaveCopy());
    FRTFState->ris = risNorm;
    ++FGroupCount;
    // Each group opened directly in the style sheet is one style. Its entry is added here and
    // filled from the state when the group closes.
    if (FRTFState->rds == rdsStyleSheet) {
        RTFStyleSheet().AddPara(0);
        FRTFState->rds = rdsStyleSheetEntry;
        FTmpString.clear();
    }
    return rtf_ec_OK;
}

void TQXRTFReader::EndParsing()
{
    UpdateMarker();
    if (OnEndParsing)
        OnEndParsing(this);
}

// Closes a group in a fixed order: whatever must outlive it is copied into the saved state first,
// then the current state is overwritten with it, and the stack entry goes last because saved
// refers to it.
TQXRTFErrorCode TQXRTFReader::PopRtfState()
{
    if (FSaveList.empty())
        return rtf_ec_StackUnderflow;
    TQXRTFReaderState& current = *FRTFState;
    TQXRTFReaderState& saved = *FSaveList.back();
    const TRTFrds ended = current.rds;
    // Collected bytes are decoded when their destination ends; a character split between two groups of
    // the same destination stays whole.
    if (!FPendingBytes.empty() && FPendingDest == ended && saved.rds != ended)
        FlushPendingBytes();

    if (ended == rdsStyleSheetEntry && saved.rds == rdsStyleSheet)
        if (TCustomQXRTFStyleSheetEntry* entry = RTFStyleSheet().Last())
            entry->AssignFromState(current);

    if (ended == rdsFldInst) {
        // The trimmed text serves only the tests; the code is handed outward as it was collected.
        // Nested instruction groups pass it on so that the outer one sees the whole code.
        const TQXUnicodeString code = fw::Trim(current.FieldCode);
        if (saved.rds == rdsFldInst || IsHyperlinkField(code) || IsMergeField(code))
            saved.FieldCode = current.FieldCode;
        saved.FieldInserted = current.FieldInserted;
    }

    // Remembered now, because the current state no longer shows the note once it has been
    // overwritten.
    const bool leavingNote = current.InNote && !saved.InNote;
    if (ended == rdsNorm || ended == rdsHTMLTag) {
        TQXRTFErrorCode ec = rtf_ec_OK;
        if (leavingNote) {
            ec = OutputChar(13, false, true);
            if (ec == rtf_ec_OK)
                FPosition = rtf_ts_ContinuePara;
        } else if (ProcessFinalPar && FSaveList.size() == 1 && FHeaderRead) {
            ec = OutputChar(13, false, true);
        } else {
            ec = OutputChar(0, false, true);
        }
        if (ec != rtf_ec_OK)
            return ec;
    }

    if (FSaveList.size() == 1 && FHeaderRead)
        EndParsing();

    if (ended != saved.rds)
        if (TQXRTFErrorCode ec = EndGroupAction(ended, saved); ec != rtf_ec_OK)
            return ec;

    if (current.HFType != saved.HFType && current.HFType != rtf_hf_MainText && OnHeaderFooter) {
        // The table level and position from outside the header or footer are put back before its
        // end is reported. The value returned in supported is not used here.
        CheckTableAfterHF(current.HFOuterNestingLevel);
        FPosition = current.HFOuterPosition;
        bool supported = true;
        OnHeaderFooter(this, current.HFType, false, supported);
    }

    if (ended == rdsFldInst) {
        if (current.FieldInserted)
            saved.FieldInserted = true;
        if (current.FieldNeedCollectText) {
            saved.FieldNeedCollectText = true;
            saved.FieldCode = current.FieldCode;
        }
        if (saved.rds == rdsFldInst)
            saved.AssignFieldTextCharProps_IfNotAssigned(current.FieldTextCharProps());
    }
    if (ended == rdsFldTextFromResult && saved.rds == rdsFldTextFromResult)
        saved.AssignFieldTextCharProps_IfNotAssigned(current.FieldTextCharProps());

    current.Assign(saved);

    if (leavingNote) {
        CheckTableAfterNote();
        if (OnNote)
            OnNote(this, rtf_ne_End, FPosition);
    }
    // Has to follow the restoring of the state, which would otherwise overwrite these marker
    // properties. Nested groups of the same destination keep collecting until the outermost one
    // closes.
    if (ended == rdsPN && current.rds != rdsPN && FMarkerProps) {
        current.ParaProps().MarkerProps().Assign(*FMarkerProps);
        FMarkerProps.reset();
    }
    FSaveList.pop_back();
    --FGroupCount;
    return rtf_ec_OK;
}

// Code pages

TQXUnicodeString TQXRTFReader::AnsiToUnicode(fw::ByteView bytes, TQXCodePage codePage) const
{
    return QXU_AnsiToUnicode(codePage, bytes);
}

TQXAnsiString TQXRTFReader::UnicodeToAnsi(fw::UnicodeView text) const
{
    return QXU_UnicodeToAnsi(FCodePage, text);
}

// The font decides first: its own code page, then its charset, with charset 1 mapped to
// DefCharsetCodePage. A font index outside the table falls back to the document's FCodePage.
TQXCodePage TQXRTFReader::GetCurrentCodePage() const
{
    const std::int64_t fontIndex = std::as_const(*FRTFState).CharProps().FontIndex;
    if (fontIndex < 0 || fontIndex >= FFontTable.Count())
        return FCodePage;
    const TQXRTFFont& font = *FFontTable.Get(int(fontIndex));
    if (font.CodePage != 0)
        return font.CodePage;
    const TQXFontCharset charset = font.Charset;
    return charset == 1 ? DefCharsetCodePage : QXU_Charset2CodePage(charset);
}

// Bytes of one character may arrive in separate calls, so they are joined before decoding: under
// code page 932, 130 and 160 form a single character. A change of code page or destination flushes
// first, while the old values are still stored.
void TQXRTFReader::CollectByte(std::uint8_t c, TQXCodePage codePage)
{
    if (!FPendingBytes.empty() && (codePage != FPendingCodePage || FRTFState->rds != FPendingDest))
        FlushPendingBytes();
    FPendingBytes += char(c);
    FPendingCodePage = codePage;
    FPendingDest = FRTFState->rds;
}

void TQXRTFReader::FlushPendingBytes()
{
    if (FPendingBytes.empty())
        return;
    const TQXUnicodeString text = AnsiToUnicode(FPendingBytes, FPendingCodePage);
    FPendingBytes.clear();
    // The text goes to the destination noted when the bytes were collected, which need not be the
    // current one. Text for a destination not listed here is dropped.
    switch (FPendingDest) {
    case rdsFldInst:
        StateOf(rdsFldInst).FieldCode += text;
        break;
    case rdsPNTextAfter:
        if (FMarkerProps)
            FMarkerProps->TextAfter += text;
        break;
    case rdsPNTextBefore:
        if (FMarkerProps)
            FMarkerProps->TextBefore += text;
        break;
    case rdsListLevelText:
    case rdsLOListLevelText:
        if (TQXRTFListLevel97* level = CurrentListLevel(FPendingDest))
            level->Text += text;
        break;
    default:
        break;
    }
}

// Looks for the innermost state with this destination, starting with the current one and going
// outward through the stack. Without a match the current state is returned, so the reference is
// valid in either case.
TQXRTFReaderState& TQXRTFReader::StateOf(TRTFrds rds)
{
    if (FRTFState->rds == rds)
        return *FRTFState;
    for (auto saved = FSaveList.rbegin(); saved != FSaveList.rend(); ++saved)
        if ((*saved)->rds == rds)
            return **saved;
    return *FRTFState;
}

TQXUnicodeString TQXRTFReader::TakeTmpString()
{
    TQXUnicodeString text = AnsiToUnicode(FTmpString, FCodePage);
    FTmpString.clear();
    return text;
}

void TQXRTFReader::SetHTMLDeEncapsulation(bool on)
{
    // Takes effect only if EncapsulationType already says HTML at the time of the call; otherwise
    // the flag is switched off.
    FHTMLDeEncapsulation = on && EncapsulationType == rtf_enc_HTML;
}

} // namespace folian
