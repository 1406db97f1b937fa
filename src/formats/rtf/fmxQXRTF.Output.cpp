// Document text and its positions, the single-byte charsets that are turned into Windows-1252, the
// table structure of the event stream, list markers, and the fonts that the handlers ask for.

#include "formats/rtf/fmxQXRTF.Reader.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace folian {

namespace {

using TCharsetTable = std::array<std::uint8_t, 128>;

// A table of the bytes 128 to 255 of `codePage` as Windows-1252 bytes: the same character where
// Windows-1252 has it, else "?"; then the exceptions, given as runs of bytes with their replacement.
struct TCharsetException {
    std::uint8_t First;
    std::uint8_t Last;
    char Replacement;
};

TCharsetTable MakeCharsetTable(fw::TCodePage codePage, std::initializer_list<TCharsetException> exceptions)
{
    TCharsetTable table{};
    for (int b = 128; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const fw::UnicodeString ch = fw::AnsiToUnicode(fw::ByteView(&byte, 1), codePage);
        const fw::AnsiString back = fw::UnicodeToAnsi(ch, 1252);
        const bool exists = ch.size() == 1 && back.size() == 1 && fw::AnsiToUnicode(back, 1252) == ch;
        table[b - 128] = exists ? static_cast<std::uint8_t>(back[0]) : '?';
    }
    for (const TCharsetException& e : exceptions)
        for (int b = e.First; b <= e.Last; ++b)
            table[b - 128] = static_cast<std::uint8_t>(e.Replacement);
    return table;
}

// Code page 437: box drawing becomes ASCII, and what Windows-1252 lacks becomes "?".
const TCharsetTable& OEM437ToANSICharsetTable()
{
    static const TCharsetTable table = MakeCharsetTable(437,
        {{0xB3, 0xB3, '|'}, {0xBA, 0xBA, '|'}, {0xC4, 0xC4, '-'}, {0xCD, 0xCD, '-'}, {0xB4, 0xB9, '+'},
            {0xBB, 0xC3, '+'}, {0xC5, 0xCC, '+'}, {0xCE, 0xDA, '+'}, {0xF9, 0xF9, '\xB7'}, {0xFC, 0xFC, 'n'},
            {0x9E, 0x9E, '?'}, {0xA9, 0xA9, '?'}, {0xB0, 0xB2, '?'}, {0xDB, 0xE0, '?'}, {0xE2, 0xF0, '?'},
            {0xF2, 0xF5, '?'}, {0xF7, 0xF7, '?'}, {0xFB, 0xFB, '?'}, {0xFE, 0xFE, '?'}});
    return table;
}

// Mac Roman.
const TCharsetTable& MacToANSICharsetTable()
{
    static const TCharsetTable table = MakeCharsetTable(10000,
        {{0xDA, 0xDA, '/'}, {0xF5, 0xF5, 'I'}, {0xFA, 0xFA, '\xB7'}, {0xAD, 0xAD, '?'}, {0xB0, 0xB0, '?'},
            {0xB2, 0xB3, '?'}, {0xB6, 0xBA, '?'}, {0xBD, 0xBD, '?'}, {0xC3, 0xC3, '?'}, {0xC5, 0xC6, '?'},
            {0xD7, 0xD7, '?'}, {0xDE, 0xDF, '?'}, {0xF0, 0xF0, '?'}, {0xF9, 0xF9, '?'}, {0xFB, 0xFF, '?'}});
    return table;
}

void Remap(TQXAnsiString& text, const TCharsetTable& table)
{
    for (char& c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 128)
            c = static_cast<char>(table[b - 128]);
    }
}

TQXRTFPosition PositionOfBreak(std::uint8_t c)
{
    switch (c) {
    case 10:
        return rtf_ts_NewPara;
    case 13:
        return rtf_ts_NewLine;
    default:
        return rtf_ts_ContinuePara;
    }
}

/// Bytes of document text that go out as they stand: all but control words, braces, line ends and 0.
using TPlainBytes = std::array<bool, 256>;

constexpr TPlainBytes MakePlainBytes(bool tabs)
{
    TPlainBytes plain{};
    for (int c = 0; c < 256; ++c)
        plain[c] = c != '\\' && c != '{' && c != '}' && c != 10 && c != 13 && c != 0 && (tabs || c != 9);
    return plain;
}

constexpr TPlainBytes PlainBytes = MakePlainBytes(true);
/// When tabs come as events of their own.
constexpr TPlainBytes PlainBytesBesideTabs = MakePlainBytes(false);

} // namespace

// Document text

TQXRTFErrorCode TQXRTFReader::OutputChar(std::uint8_t c, bool closeTables, bool checkTables)
{
    if (checkTables)
        CheckTable(closeTables);
    const TQXRTFReaderState& state = *FRTFState;
    if ((SkipHiddenText && state.CharProps().Hidden) || (FHTMLDeEncapsulation && state.NoHTMLOutput))
        return rtf_ec_OK;

    // Delivers what is pending; `c` is 0 (a plain delivery) or the break that ends it.
    auto deliver = [this](std::uint8_t breakChar) {
        TQXRTFPosition next = PositionOfBreak(breakChar);
        const TQXRTFErrorCode result = FlushOutput(next);
        if (result == rtf_ec_OK)
            FPosition = next != rtf_ts_ContinuePara ? next : PositionOfBreak(breakChar);
        return result;
    };

    if (TabAsSeparateChar && c == 9) {
        if (TQXRTFErrorCode result = deliver(0); result != rtf_ec_OK)
            return result;
        FText.push_back('\t');
        return deliver(0);
    }
    if (c == 0 || c == 10 || c == 13)
        return deliver(c);
    if (!FTextW.empty())
        if (TQXRTFErrorCode result = deliver(0); result != rtf_ec_OK)
            return result;
    FText.push_back(static_cast<char>(c));
    return rtf_ec_OK;
}

// The bytes that follow a byte of document text up to the next control word, brace, line end or the end
// of the buffer change no state, so each of them would find the tables checked and the wide text
// delivered, and would go out as the byte before it did; they are appended at once.
void TQXRTFReader::TakeTextRun()
{
    const TQXRTFReaderState& state = *FRTFState;
    if (FUseLastChar || FSkipNext != 0 || (state.rds != rdsNorm && state.rds != rdsHTMLTag) || !FTextW.empty())
        return;
    const int target = TableLevelInForce();
    if (FCurrentNestingLevel < target || (FCurrentNestingLevel > target && !state.ParaProps().NoTableEv))
        return;
    const TPlainBytes& plain = TabAsSeparateChar ? PlainBytesBesideTabs : PlainBytes;
    const std::uint8_t* const begin = FInputBuffer.data() + FInputIndex;
    const std::uint8_t* const limit = begin + (FInputLength - FInputIndex);
    const std::uint8_t* end = begin;
    while (end != limit && plain[*end])
        ++end;
    if (end == begin)
        return;
    const bool skipped = (SkipHiddenText && state.CharProps().Hidden) || (FHTMLDeEncapsulation && state.NoHTMLOutput);
    if (!skipped)
        FText.append(reinterpret_cast<const char*>(begin), std::size_t(end - begin));
    FInputIndex += std::size_t(end - begin);
    FLastChar = end[-1];
}

TQXRTFErrorCode TQXRTFReader::OutputWideChar(TQXUnicodeChar ch)
{
    const TQXRTFReaderState& state = *FRTFState;
    if (FHTMLDeEncapsulation && state.NoHTMLOutput)
        return rtf_ec_OK;
    if (state.rds != rdsNorm && state.rds != rdsHTMLTag) {
        // 0 only asks for pending text to be delivered; it is nothing to collect.
        if (ch != 0)
            CollectWideChar(ch);
        return rtf_ec_OK;
    }
    CheckTable(true);
    if ((SkipHiddenText && state.CharProps().Hidden) || !OnNewUnicodeText)
        return rtf_ec_OK;
    if (!FText.empty())
        if (TQXRTFErrorCode result = OutputChar(0, false, false); result != rtf_ec_OK)
            return result;
    if (ch != 0)
        FTextW.push_back(ch);
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::FlushOutput(TQXRTFPosition& position)
{
    if (!FTextW.empty())
        if (TQXRTFErrorCode result = OutputWideChar(0); result != rtf_ec_OK)
            return result;
    return DoNewText(FPosition, position);
}

TQXRTFErrorCode TQXRTFReader::DoNewText(TQXRTFPosition position, TQXRTFPosition& nextPosition)
{
    const bool pending = !FText.empty() || !FTextW.empty();
    if (!FForceEvenEmptyNewLine && !pending) {
        if (position == rtf_ts_ContinuePara)
            return rtf_ec_OK;
        if (nextPosition == rtf_ts_ContinuePara) {
            // A plain delivery with nothing pending keeps the pending break for the next content.
            nextPosition = position;
            return rtf_ec_OK;
        }
    }
    FinalizeParaProps();
    fw::ScopeGuard empty([this] {
        FText.clear();
        FTextW.clear();
        FAfterTableRow = false;
    });
    try {
        if (OnNewUnicodeText && !FTextW.empty())
            OnNewUnicodeText(this, FTextW, position);
        else if (OnNewText) {
            const std::int64_t fontIndex = FRTFState->CharProps().FontIndex;
            if (fontIndex >= 0 && fontIndex < FFontTable.Count()) {
                const TQXFontCharset charset = FFontTable.Get(static_cast<int>(fontIndex))->Charset;
                if (charset == 254)
                    Remap(FText, OEM437ToANSICharsetTable());
                else if (charset == 77) {
                    // The handler decodes with the Mac page itself where the system has it; the text is
                    // turned into Windows-1252 only where it would be decoded as something else.
                    const TQXCodePage codePage = GetCurrentCodePage();
                    if (fw::ResolveCodePage(codePage) != 10000 || !fw::IsCodePageSupported(codePage))
                        Remap(FText, MacToANSICharsetTable());
                }
            }
            if (!FText.empty() || position != rtf_ts_ContinuePara)
                OnNewText(this, FText, position);
        }
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        return rtf_ec_Aborted;
    }
    return rtf_ec_OK;
}

void TQXRTFReader::FinalizeParaProps()
{
    // A group shares its paragraph properties with the state it saved; finishing them again would only
    // make them the group's own copy.
    if (!std::as_const(*FRTFState).ParaProps().IsFinal())
        FRTFState->ParaProps().Finalize();
}

// Tables

bool TQXRTFReader::DoTable(TQXRTFTableEventKind whatHappens, bool forRootTable)
{
    UpdateMarker();
    bool processed = true;
    if (OnTable)
        OnTable(this, whatHappens, forRootTable, processed);
    FAfterTableRow
        = whatHappens == qxf_tbl_TableEnd || whatHappens == qxf_tbl_TableForcedEnd || whatHappens == qxf_tbl_RowEnd;
    return processed;
}

int TQXRTFReader::TableLevelInForce() const
{
    const TQXRTFParaProperties& para = std::as_const(*FRTFState).ParaProps();
    return para.InTable ? std::clamp(para.NestingLevel, 0, MaxTableDepth) : 0;
}

void TQXRTFReader::CheckTable(bool closeTables)
{
    if (std::as_const(*FRTFState).ParaProps().NoTableEv)
        closeTables = false;
    const int target = TableLevelInForce();
    if (FCurrentNestingLevel < target) {
        for (int i = FCurrentNestingLevel; i < target; ++i)
            DoTable(qxf_tbl_TableStart, false);
        FCurrentNestingLevel = target;
    } else if (closeTables)
        while (FCurrentNestingLevel > target && DoTable(qxf_tbl_TableEnd, false))
            --FCurrentNestingLevel;
}

void TQXRTFReader::CheckTableAfterNote()
{
    for (int level = FCurrentNestingLevel; level > 0; --level)
        if (!DoTable(qxf_tbl_TableForcedEnd, false))
            break;
    FCurrentNestingLevel = TableLevelInForce();
}

void TQXRTFReader::CheckTableAfterHF(int outerNestingLevel)
{
    for (int level = FCurrentNestingLevel; level > 0; --level)
        if (!DoTable(qxf_tbl_TableEnd, false))
            break;
    FCurrentNestingLevel = outerNestingLevel;
}

TQXRTFErrorCode TQXRTFReader::DoCellEnd(int nested)
{
    CheckTable(true);
    TQXRTFErrorCode result;
    {
        SetEndingCell(true);
        fw::ScopeGuard ended([this] { SetEndingCell(false); });
        result = OutputChar(13, true, true);
    }
    FPosition = rtf_ts_NewPara;
    CheckTable(false);
    DoTable(qxf_tbl_CellEnd, nested == 0);
    return result;
}

TQXRTFErrorCode TQXRTFReader::DoRowEnd(int nested)
{
    FRTFState->RowProps().Finalize();
    if (nested == 0)
        FCurrentNestingLevel = 1;
    CheckTable(true);
    FText.clear();
    FTextW.clear();
    DoTable(qxf_tbl_RowEnd, nested == 0);
    return rtf_ec_OK;
}

// List markers

void TQXRTFReader::UpdateMarker()
{
    if (!OnUpdateMarker)
        return;
    if (std::as_const(*FRTFState).ParaProps().HasMarker())
        FRTFState->ParaProps().MarkerProps().UpdateFrom(FRTFState->CharProps());
    OnUpdateMarker(this,
        {rtf_ump_Indents, rtf_ump_FontName, rtf_ump_FontSize, rtf_ump_Color, rtf_ump_Bold, rtf_ump_Italic,
            rtf_ump_Underline, rtf_ump_StrikeOut});
}

// Fonts for the handlers. A font index outside the table (an empty table too) gives the default font.

namespace {

const TQXUnicodeString DefaultFontName = u"Times New Roman";

const TQXRTFFont* FontAt(const TQXRTFFontList& fonts, std::int64_t index)
{
    return index >= 0 && index < fonts.Count() ? fonts.Get(static_cast<int>(index)) : nullptr;
}

} // namespace

// Without a font table the marker takes the default font, as text does; with one, the index must name a font.
bool TQXRTFReader::IsMarkerValid(const TQXRTFMarkerProperties& marker) const
{
    return (FFontTable.Count() == 0 || marker.FontIndex < FFontTable.Count()) && marker.Level > 0;
}

TQXUnicodeString TQXRTFReader::GetMarkerFontName(const TQXRTFCustomMarkerProperties& marker) const
{
    const TQXRTFFont* font = FontAt(FFontTable, std::max<std::int64_t>(marker.FontIndex, 0));
    return font && !font->Name.empty() ? font->Name : DefaultFontName;
}

TQXFontCharset TQXRTFReader::GetMarkerCharset(const TQXRTFCustomMarkerProperties& marker) const
{
    const TQXRTFFont* font = FontAt(FFontTable, std::max<std::int64_t>(marker.FontIndex, 0));
    return font ? font->Charset : 1;
}

void TQXRTFReader::GetFontFromCharProps(
    const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const
{
    const TQXRTFFont* font = FontAt(FFontTable, std::max<std::int64_t>(charProps.FontIndex, 0));
    fontName = charProps.FontName();
    if (fontName.empty() && font)
        fontName = font->Name;
    if (fontName.empty())
        fontName = DefaultFontName;
    charset = font ? font->Charset : 1;
}

} // namespace folian
