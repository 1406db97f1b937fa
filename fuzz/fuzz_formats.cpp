// Format strings and values as templates and data bring them. The first eight bytes are a value, read
// both as a 64-bit integer and as a double (infinities and NaN included); the ninth is a least length; the
// rest is UTF-8 text that every format language parses, that names a colour, and that gives the spellers
// their language, currency and options. Nothing may raise: a malformed format answers false.

#include "FuzzEntry.h"

#include "report/visuals/fmxQXReportSpellNumber.h"
#include "report/visuals/fmxQXReportValueFormat.h"

#include "framework/core/fwFloatFormat.h"
#include "framework/core/fwStrUtils.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

using namespace tabulon;

// Aborts rather than throws, so a failed expectation ends the process at once and cannot be caught
// on the way out.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Formats(fw::UnicodeView text, std::int64_t integer, double real, int minLength)
{
    fw::TAlphaColor c1 = 0, c2 = 0, c3 = 0;
    fw::WideChar thousand = u',', decimal = u'.';
    // The parser gets its own copy, so the parsers further down still see the whole text.
    fw::UnicodeString pattern(text);
    ProcessFloatFormatString(pattern, c1, c2, c3, thousand, decimal);
    const TQXReportFloatFormat floats(text, fw::TFormatSettings());
    fw::TAlphaColor color = 0;
    // The fixed values bring zero, a tiny negative, an ordinary number and a huge negative to
    // every format, whatever the input's own value is.
    for (double v : {real, 0.0, -1e-9, 1234.5, -1e300})
        floats.Format(v, color);
    fw::FormatFloat(text, real);

    TQXReportIntValueFormat form = qxrivfDecimal;
    int length = 0;
    ProcessIntFormatString(text, c1, c2, c3, form, length);
    Check(!GetIntString(form, length, integer).empty());
    // The bound must hold for any least length Run can pass, from -5120 to 5080, in every form and
    // not just the parsed one.
    for (int f = 0; f < fw::EnumCount<TQXReportIntValueFormat>(); ++f)
        Check(GetIntString(TQXReportIntValueFormat(f), minLength, integer).size()
            <= std::size_t(QXReportMaxIntStringLength) + 1);

    fw::UnicodeString valT, valF;
    ProcessBooleanFormatString(text, u"yes", u"no", c1, c2, valT, valF);
    TQXReportFontProperties fontProps;
    ProcessDocFormatString(text, fontProps);
    TQXReportRectItemProperties rect;
    ProcessRectItemString(text, rect);
    StringToColor(text, color);

    fw::UnicodeString rest(text);
    // Each pass must shorten the rest; without the check, an item that consumes nothing would loop
    // forever instead of failing here.
    while (!rest.empty()) {
        const std::size_t before = rest.size();
        fw::UnicodeString item;
        valueformat::ExtractNextItem(rest, item);
        Check(rest.size() < before);
    }
}

// Splits the text in the middle: "ru$#0f" gives the language "ru$" and the options "#0f". An
// unknown language or a NaN amount must still be spelled as something, since every result is
// checked for being non-empty.
void Spellers(fw::UnicodeView text, std::int64_t integer, double real)
{
    const std::size_t half = text.size() / 2;
    const fw::UnicodeView language = text.substr(0, half);
    const fw::UnicodeView options = text.substr(half);
    Check(!SpellNumber(integer, language, options).empty());
    Check(!SpellCurrency(real, language, options, options).empty());
    for (bool money : {false, true})
        Check(!SpellNumber_En(integer, money).empty());
    for (int g = 0; g < fw::EnumCount<TQXGrammaticalGender>(); ++g) {
        const auto gender = TQXGrammaticalGender(g);
        Check(!SpellNumber_Ru(integer, gender).empty());
        Check(!SpellNumber_Pt(integer, gender, g == 0).empty());
    }
    // The remainder keeps the sign of the integer and lies between -100 and 100, so a full hundred
    // and negative cents occur too; 123456789 gives 45, and -7 stays -7.
    const std::int64_t cents = integer % 101;
    for (int c = 0; c < fw::EnumCount<TQXCurrency>(); ++c) {
        const auto currency = TQXCurrency(c);
        const TQXSpellCurrencyOptions opts
            = c % 2 ? TQXSpellCurrencyOptions{qxscoCentsAsNumbers} : TQXSpellCurrencyOptions{qxscoNoZeroCents};
        Check(!SpellCurrency_En(integer, cents, opts, currency).empty());
        Check(!SpellCurrency_Ru(integer, cents, opts, currency).empty());
        Check(!SpellCurrency_Pt(integer, cents, c == 4, opts, currency).empty());
    }
}

void Run(fw::ByteView data)
{
    // Starting from zero gives input shorter than eight bytes a defined value, as the copy fills
    // only the bytes that are there.
    std::uint64_t bits = 0;
    std::memcpy(&bits, data.data(), std::min<std::size_t>(data.size(), sizeof bits));
    const auto integer = std::bit_cast<std::int64_t>(bits);
    const auto real = std::bit_cast<double>(bits);
    // The byte is taken as signed, so lengths can be negative; a byte of 3 gives 120, and input
    // without a ninth byte gives 1.
    const int minLength = data.size() > 8 ? static_cast<signed char>(data[8]) * 40 : 1;
    const fw::UnicodeString text = fw::Utf8ToUnicode(data.size() > 9 ? data.substr(9) : fw::ByteView());
    Formats(text, integer, real, minLength);
    Spellers(text, integer, real);
}

// Builds input in the layout Run takes apart, copying the value in native byte order so that it
// comes back unchanged.
fw::RawByteString Seed(std::int64_t value, char length, std::string_view text)
{
    fw::RawByteString bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    bytes += length;
    bytes += text;
    return bytes;
}

std::vector<fw::RawByteString> Seeds()
{
    // A seed made with bit_cast reaches Run as exactly that double; a plain integer becomes an
    // unrelated one, such as NaN for -7.
    return {
        Seed(123456789, 3, "[fmt,.][green]#,##0.00;[red]-#,##0.00;[gray]0"),
        Seed(-7, 3, "[blue]HEX4;[red];[gray]"),
        Seed(std::bit_cast<std::int64_t>(21.03), 1, "ru$#0f"),
        Seed(2000100, 0, "pt-ptfn"),
        Seed(0, 0, "[green]Yes;[red]No"),
        Seed(1, 0, "width=120 height=80 bordercolor=#808080 align=absmiddle 'a b'"),
        Seed(std::bit_cast<std::int64_t>(-1.999), 0, "0.00E+00;(0.0'x;y');\"zero\""),
    };
}

const folian::fuzz::Entry entry("formats", Run, Seeds);

} // namespace
