/*
 * Cuts the next token out of an expression text, choosing the scan by the first character after
 * the spaces. Single characters are read through CharAt, whose 0 past the end stops the scanning
 * loops. The caller's index is the only state carried from token to token: a scan moves it past
 * what it used, or leaves it where an error was found. Quoted and bracketed names both come out
 * between apostrophes, which tells them from plain identifiers.
 */
#include "report/data/fmxQXReportLexer.h"

#include "foundation/fmxQXTypes.h"

#include <charconv>
#include <limits>
#include <string>

namespace tabulon {

namespace {

/// The character at a 1-based position; the end of the text and U+0000 read as 0.
fw::WideChar CharAt(fw::UnicodeView text, int index)
{
    // Only the upper end is tested; the index must be at least 1, which GetNextToken checks on
    // entry.
    return index <= int(text.size()) ? text[std::size_t(index - 1)] : u'\0';
}

bool IsDigit(fw::WideChar c)
{
    // ASCII digits only, which is what lets ScanNumber narrow them to char.
    return c >= u'0' && c <= u'9';
}

bool EndsIdentifier(fw::WideChar c)
{
    // The 0 must be in this list, or the identifier loop would run on at the end of the text. A
    // point is not in it, so «a.b2» is one identifier.
    switch (c) {
    case u'\0':
    case u' ':
    case u'!':
    case u'"':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'/':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'[':
    case u']':
    case u'|':
        return true;
    default:
        return false;
    }
}

/// A literal's value: the digits are read exactly, so that a literal beyond 32 bits keeps its value
/// (a 64-bit integer, beyond that a double).
fw::Variant NumberValue(const std::string& digits, bool isFloat)
{
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (!isFloat) {
        std::int64_t value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) {
            // No lower bound is needed, since a minus sign is a token of its own. 2147483647 stays
            // 32-bit, 2147483648 becomes 64-bit, and 9223372036854775808 fails the integer read
            // and falls through to the double.
            if (value <= std::numeric_limits<std::int32_t>::max())
                return fw::Variant(std::int32_t(value));
            return fw::Variant(value);
        }
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; the exponent's sign tells an overflow from an underflow.
        auto e = digits.find('e');
        // So «1e-400» gives 0 and «1e400» infinity.
        bool tiny = e != std::string::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return fw::Variant(value);
}

/// A number from its first digit: digits, an optional fraction, an optional exponent.
TQXParserErrorCode ScanNumber(fw::UnicodeView text, int& index, TQXToken& token)
{
    std::string digits;
    auto takeDigits = [&] {
        while (IsDigit(CharAt(text, index))) {
            digits += char(CharAt(text, index));
            ++index;
        }
    };
    takeDigits();
    bool hasFraction = false;
    if (CharAt(text, index) == u'.') {
        ++index;
        // Taken before the point is added, hence the + 1 in the test below. In «12.e3» the point
        // is dropped again and the value is 12e3.
        std::size_t before = digits.size();
        digits += '.';
        takeDigits();
        hasFraction = digits.size() > before + 1;
        if (!hasFraction)
            digits.pop_back(); // «12.» is the integer 12
    }
    bool hasExponent = false;
    if (fw::WideChar e = CharAt(text, index); e == u'e' || e == u'E') {
        ++index;
        // Written in lower case whatever the text has, because NumberValue searches for this
        // letter.
        digits += 'e';
        // An «e» right after a number is taken as an exponent, never as the start of a name: «2e»
        // and «2em» are errors, with the index just past the «e». A plus sign is skipped, so
        // «2e+3» is read as 2e3.
        fw::WideChar sign = CharAt(text, index);
        if (sign == u'+' || sign == u'-') {
            if (sign == u'-')
                digits += '-';
            ++index;
        } else if (!IsDigit(sign))
            return qxpecNoExponent;
        std::size_t before = digits.size();
        takeDigits();
        if (digits.size() == before)
            digits += '0'; // a sign without digits is the exponent 0
        hasExponent = true;
    }
    // No separator is required after a number: «12ab» gives 12, and the next call gives the
    // identifier «ab».
    token.TokenType = qxttNumber;
    token.Value = NumberValue(digits, hasFraction || hasExponent);
    return qxpecOK;
}

/// A text between `quote` characters, a doubled quote standing for one; `index` is on the opening quote.
bool ScanQuoted(fw::UnicodeView text, int& index, fw::WideChar quote, fw::UnicodeString& value)
{
    // The text is appended to `value`, which is not cleared, so a caller can put a prefix there
    // first.
    ++index;
    for (;;) {
        fw::WideChar c = CharAt(text, index);
        if (c == u'\0')
            return false;
        ++index;
        if (c == quote) {
            // The index is already past the first quote here. In "a""b" the second quote of the
            // pair is skipped and one is added, giving a"b; a quote followed by anything else
            // closes the text.
            if (CharAt(text, index) != quote)
                return true;
            ++index;
        }
        value += c;
    }
}

} // namespace

TQXLexerOperationType GetOneCharOperation(fw::WideChar c)
{
    switch (c) {
    case u'+':
        return qxlotAddition;
    case u'-':
        return qxlotMinus;
    case u'*':
        return qxlotMultiplication;
    case u'/':
        return qxlotDivision;
    case u'&':
        return qxlotAnd;
    case u'|':
        return qxlotOr;
    case u'!':
        return qxlotNot;
    case u'=':
        return qxlotEqual;
    case u'<':
        return qxlotLess;
    case u'>':
        return qxlotGreater;
    default:
        throw folian::EFolianError("Unknown operation");
    }
}

bool GetTwoCharOperation(fw::WideChar first, fw::WideChar second, TQXLexerOperationType& operation)
{
    struct Pair {
        fw::WideChar First, Second;
        TQXLexerOperationType Operation;
    };
    // Pairs not listed fall apart into two operations: «=<» is read as «=» and then «<».
    static constexpr Pair pairs[] = {
        {u'!', u'=', qxlotNotEqualStrict},
        {u'<', u'=', qxlotLessOrEqual},
        {u'<', u'>', qxlotNotEqual},
        {u'=', u'=', qxlotEqualStrict},
        {u'>', u'=', qxlotGreaterOrEqual},
    };
    for (const Pair& pair : pairs)
        if (pair.First == first && pair.Second == second) {
            operation = pair.Operation;
            return true;
        }
    return false;
}

TQXParserErrorCode GetNextToken(fw::UnicodeView text, int& index, TQXToken& token)
{
    // Length + 1 is allowed because the index stands there after the last token.
    if (index < 1 || index > int(text.size()) + 1)
        throw folian::EFolianError("Lexer error");
    // Clears the value and operation that a reused token still holds.
    token = TQXToken();
    int entry = index;
    while (CharAt(text, index) == u' ')
        ++index;
    fw::WideChar c = CharAt(text, index);
    switch (c) {
    case u'\0':
        token.TokenType = qxttNothing;
        // Spaces skipped before the end are given back, so asking again at the end gives the same
        // answer and the same index.
        index = entry;
        return qxpecOK;
    case u'!':
    case u'<':
    case u'=':
    case u'>':
        token.TokenType = qxttOperation;
        // The longer form is tried first, otherwise «<=» would be read as two operations. At the
        // end of the text the second character is 0 and matches no pair.
        if (GetTwoCharOperation(c, CharAt(text, index + 1), token.Operation))
            index += 2;
        else {
            token.Operation = GetOneCharOperation(c);
            ++index;
        }
        return qxpecOK;
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'&':
    case u'|':
        token.TokenType = qxttOperation;
        token.Operation = GetOneCharOperation(c);
        ++index;
        return qxpecOK;
    case u'(':
        token.TokenType = qxttOpenBracket;
        ++index;
        return qxpecOK;
    case u')':
        token.TokenType = qxttCloseBracket;
        ++index;
        return qxpecOK;
    case u',':
        token.TokenType = qxttParamDelimiter;
        ++index;
        return qxpecOK;
    case u'"': {
        fw::UnicodeString value;
        if (!ScanQuoted(text, index, u'"', value))
            return qxpecUnterminatedString;
        token.TokenType = qxttString;
        token.Value = fw::Variant(value);
        return qxpecOK;
    }
    case u'\'': {
        // The opening apostrophe goes in before the scan and the closing one after it. Doubled
        // apostrophes inside are already reduced to one and are not doubled again.
        fw::UnicodeString value = u"'";
        if (!ScanQuoted(text, index, u'\'', value))
            return qxpecUnterminatedIdentifier;
        token.TokenType = qxttIdentifier;
        token.Value = fw::Variant(value + u'\'');
        return qxpecOK;
    }
    case u'[': {
        // No escape: the first right bracket ends the name.
        auto close = text.find(u']', std::size_t(index));
        // The 1-based index of the bracket is also the 0-based offset of the character after it,
        // so both searches start inside the name. A U+0000 before the closing bracket counts as
        // the end of the text.
        auto nul = text.find(u'\0', std::size_t(index));
        if (close == fw::UnicodeView::npos || (nul != fw::UnicodeView::npos && nul < close)) {
            index = nul != fw::UnicodeView::npos ? int(nul) + 1 : int(text.size()) + 1;
            return qxpecUnterminatedIdentifier;
        }
        fw::UnicodeString value = u"'";
        value += text.substr(std::size_t(index), close - std::size_t(index));
        value += u'\'';
        token.TokenType = qxttIdentifier;
        token.Value = fw::Variant(value);
        // One step turns the offset into a position, the other passes the bracket: in «[ab]+» the
        // bracket has offset 3 and the plus sign position 5.
        index = int(close) + 2;
        return qxpecOK;
    }
    default:
        break;
    }
    // Only a digit starts a number, so «.5» is an identifier.
    if (IsDigit(c))
        return ScanNumber(text, index, token);
    // Any other character starts an identifier without a test, so «;» or «]» alone is one.
    int start = index++;
    while (!EndsIdentifier(CharAt(text, index)))
        ++index;
    token.TokenType = qxttIdentifier;
    token.Value = fw::Variant(text.substr(std::size_t(start - 1), std::size_t(index - start)));
    return qxpecOK;
}

} // namespace tabulon
