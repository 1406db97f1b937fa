#pragma once

// Numbers and currency amounts in words, for cheques, invoices and contracts: English, Russian and
// Portuguese (Portugal and Brazil), with grammatical gender where the language needs it, for five
// currencies. The spellers never raise; a fractional part outside 0..100 gives "?".
//
// Each speller splits the magnitude into groups of three digits from the lowest, spells each non-zero
// group and puts its scale word (thousand, million, ... quintillion) after it. A negative value is the
// minus word and the spelling of its magnitude, the smallest 64-bit integer included.

#include "report/data/fmxQXReportTypes.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tabulon {

FW_ENUM(TQXSpellCurrencyOption, std::uint8_t,
    qxscoCentsAsNumbers, ///< the fractional part in digits
    qxscoNoZeroCents) ///< no fractional part when it is zero
using TQXSpellCurrencyOptions = fw::Set<TQXSpellCurrencyOption>;

FW_ENUM(TNumLanguage, std::uint8_t, lEnglish, lRussian, lPortuguesePt, lPortugueseBr)

/// In English, put a comma between groups of thousands ("one million, two hundred ..."). False by default.
inline std::atomic<bool> ZTSpellNumber_UseComma{false};

/// The gender of a currency's main unit and of its fractional unit in Russian, by currency.
inline constexpr std::array<TQXGrammaticalGender, 5> CurrencyGenders_Ru
    = {qxggNeuter, qxggMale, qxggMale, qxggMale, qxggMale};
inline constexpr std::array<TQXGrammaticalGender, 5> CurrencyGenders_Small_Ru
    = {qxggNeuter, qxggMale, qxggMale, qxggFemale, qxggMale};

// --- Numbers

/// With `moneyRules` tens and units are joined by "-" and no "and" follows "hundred" ("one hundred
/// twenty-one"); without, "one hundred and twenty one".
fw::UnicodeString SpellNumber_En(std::int64_t v, bool moneyRules);
/// `gender` applies to the units group; thousands are female, higher groups male.
fw::UnicodeString SpellNumber_Ru(std::int64_t v, TQXGrammaticalGender gender);
/// `gender` applies to the units and thousands groups; millions and above are male. `brazilian` chooses
/// the Brazilian spelling of 16, 17 and 19.
fw::UnicodeString SpellNumber_Pt(std::int64_t v, TQXGrammaticalGender gender, bool brazilian);

// --- Currency amounts

// `v1` is the whole amount and `v2` the fractional part in hundredths (0..100). The float forms round the
// amount to hundredths first (halves to even), carrying into the whole amount, and put the minus word
// before the spelling of a negative amount. `qxcDefault` is USD in English, RUB in Russian, BRL in
// Brazilian Portuguese and EUR in Portugal.

fw::UnicodeString SpellCurrency_En(
    std::int64_t v1, std::int64_t v2, TQXSpellCurrencyOptions options, TQXCurrency currency);
fw::UnicodeString SpellCurrency_En(double v, TQXSpellCurrencyOptions options, TQXCurrency currency);
fw::UnicodeString SpellCurrency_Ru(
    std::int64_t v1, std::int64_t v2, TQXSpellCurrencyOptions options, TQXCurrency currency);
fw::UnicodeString SpellCurrency_Ru(double v, TQXSpellCurrencyOptions options, TQXCurrency currency);
fw::UnicodeString SpellCurrency_Pt(
    std::int64_t v1, std::int64_t v2, bool brazilian, TQXSpellCurrencyOptions options, TQXCurrency currency);
fw::UnicodeString SpellCurrency_Pt(double v, bool brazilian, TQXSpellCurrencyOptions options, TQXCurrency currency);

// --- By texts, as report expressions name them

/// "ru" and "ru-..." are Russian, "pt" and "pt-br" Brazilian Portuguese, "pt-pt" Portuguese of Portugal,
/// anything else English; compared without regard to case.
TNumLanguage GetLanguage(fw::UnicodeView language);
/// Options holding "f" are female, else holding "n" neuter, else male.
TQXGrammaticalGender GetGender(fw::UnicodeView options);
/// "usd" and "$"; "sur", "rur", "rub" and "₽"; "eur", "euro" and "€"; "brl" and "r$"; anything else is the
/// language's default currency.
TQXCurrency GetCurrency(fw::UnicodeView currency);

/// The number in the language, with the gender of the options and, in English, their "$" for money rules.
fw::UnicodeString SpellNumber(std::int64_t v, fw::UnicodeView language, fw::UnicodeView options);
/// The amount in the language and currency; the options' "#" writes the fraction in digits, "0" leaves out
/// a zero fraction.
fw::UnicodeString SpellCurrency(double v, fw::UnicodeView language, fw::UnicodeView currency, fw::UnicodeView options);

} // namespace tabulon
