/*
 * Splits template text into literal text and brace fields, and breaks strings into type names,
 * formats, command words and separated parts. QXScanField reports in End where the next scan can
 * resume, while the extracting helpers cut what they read off the front of their argument, so the
 * order of calls matters. Type names and command words are found by their position in two tables
 * that must follow the enums. The escape functions double the characters that would otherwise be
 * read as syntax.
 */
#include "report/generator/fmxQXReportGenerator.h"

#include "framework/core/fwEditMask.h"
#include "framework/core/fwStrUtils.h"

namespace tabulon {

namespace {

// The position is the enum value, cast both ways, so a new type goes at the same place in both
// lists. The assertion compares only the sizes and does not notice swapped entries.
constexpr std::array<fw::UnicodeView, 28> FieldTypeNames = {u"", u"text", u"int", u"float", u"bool", u"datetime",
    u"date", u"time", u"minutes", u"seconds", u"mseconds", u"blob", u"ansimemo", u"unicodememo", u"document", u"rtf",
    u"docx", u"qxf", u"html", u"markdown", u"image", u"bitmap", u"gif", u"png", u"jpeg", u"tiff", u"icon", u"metafile"};
static_assert(FieldTypeNames.size() == fw::EnumNames<TQXReportFieldType>().size());

/// The command words, for the members from `qxrcIfDef` on.
constexpr std::array<fw::UnicodeView, 7> CommandWords
    = {u"ifdef", u"ifndef", u"if", u"else", u"endif", u"listreset", u"set"};

} // namespace

fw::UnicodeView QXReportFieldTypeName(TQXReportFieldType type)
{
    return FieldTypeNames[type];
}

// Scanning "a{{b{x}}y}c" from 0 gives Literal "a{b", Body "x}y", End 10 and true. On false the
// whole rest of the text is in Literal.
bool QXScanField(fw::UnicodeView text, std::size_t from, TQXScannedField& field)
{
    field.Literal.clear();
    field.Body.clear();
    std::size_t i = from;
    // Outside a field
    while (i < text.size()) {
        char16_t ch = text[i];
        // A single opening brace as the very last character has nothing after it to open, so it
        // stays literal.
        if (ch == u'{' && i + 1 < text.size()) {
            if (text[i + 1] == u'{') {
                field.Literal += u'{';
                i += 2;
                continue;
            }
            break;
        }
        field.Literal += ch;
        ++i;
    }
    if (i >= text.size()) {
        field.End = text.size();
        return false;
    }
    // Inside the field that opens at i
    ++i;
    while (i < text.size()) {
        char16_t ch = text[i];
        if (ch == u'}') {
            // The doubled brace is tested before the closing one, so "{x}}" does not close its
            // field.
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                field.Body += u'}';
                i += 2;
                continue;
            }
            field.End = i + 1;
            return true;
        }
        field.Body += ch;
        ++i;
    }
    // Never closed: the field stays as text, its doubled closing braces read as single ones.
    field.Literal += u'{';
    field.Literal += field.Body;
    field.Body.clear();
    field.End = text.size();
    return false;
}

// Without an opening quote s is left untouched; without a closing one all the rest is taken and s
// ends up empty.
fw::UnicodeString ExtractQuotedStr(fw::UnicodeView& s, char16_t quote)
{
    fw::UnicodeString result;
    if (s.empty() || s.front() != quote)
        return result;
    std::size_t i = 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                result += quote;
                i += 2;
                continue;
            }
            s.remove_prefix(i + 1);
            return result;
        }
        result += s[i++];
    }
    s.remove_prefix(s.size());
    return result;
}

// Leading control characters and spaces are skipped, but only a space ends an unquoted item. The
// two arguments must be different strings, because item is assigned while rest still views s.
void ExtractNextItem(fw::UnicodeString& s, fw::UnicodeString& item)
{
    std::size_t start = 0;
    while (start < s.size() && s[start] <= u' ')
        ++start;
    fw::UnicodeView rest = fw::UnicodeView(s).substr(start);
    if (!rest.empty() && rest.front() == u'\'') {
        item = ExtractQuotedStr(rest, u'\'');
        s = fw::UnicodeString(rest);
        return;
    }
    std::size_t space = rest.find(u' ');
    if (space == fw::UnicodeView::npos) {
        item = fw::UnicodeString(rest);
        s.clear();
        return;
    }
    item = fw::UnicodeString(rest.substr(0, space));
    s = fw::UnicodeString(rest.substr(space + 1));
}

// The index is shifted by one because qxrcUnknown is no command word: "ifdef" at index 0 becomes
// member 1.
TQXReportCommand GetCommandId(fw::UnicodeView lowerCaseWord)
{
    for (std::size_t i = 0; i < CommandWords.size(); ++i)
        if (CommandWords[i] == lowerCaseWord)
            return static_cast<TQXReportCommand>(i + 1);
    return qxrcUnknown;
}

// Built-in names win over qxfText, and both win over plug-ins. For a plug-in type the result is
// true while fieldType stays qxrftUnknown, so callers must look at fieldObject too.
bool GetFieldType(fw::UnicodeView typeName, fw::UnicodeView qxfText, TQXReportFieldType& fieldType,
    TQXReportCustomFieldObject*& fieldObject)
{
    fieldType = qxrftUnknown;
    fieldObject = nullptr;
    fw::UnicodeString lower = fw::LowerCase(typeName);
    for (std::size_t i = 0; i < FieldTypeNames.size(); ++i)
        if (FieldTypeNames[i] == lower) {
            fieldType = static_cast<TQXReportFieldType>(i);
            return true;
        }
    if (lower == fw::LowerCase(qxfText)) {
        fieldType = qxrftQXF;
        return true;
    }
    fieldObject = QXReportPluginManager().GetFieldObject(typeName);
    return fieldObject != nullptr;
}

// Empty parts are kept: "a,,b" gives three parts and "a," gives two, but an empty text gives none.
TQXReportStringArray ExtractSubstrings(fw::UnicodeView s, char16_t separator)
{
    TQXReportStringArray parts;
    if (s.empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(separator, start);
        if (at == fw::UnicodeView::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

bool IsSingleCharString(fw::UnicodeView s, char16_t ch)
{
    return !s.empty() && s.find_first_not_of(ch) == fw::UnicodeView::npos;
}

fw::UnicodeString FormatMaskText(fw::UnicodeView mask, fw::UnicodeView value)
{
    return fw::FormatMaskText(mask, value);
}

// Doubling the opening brace makes QXScanField read it back as one literal character.
fw::UnicodeString TCustomQXReportGenerator::EscapeDataQuery(fw::UnicodeView s)
{
    fw::UnicodeString result;
    result.reserve(s.size() + 4);
    for (char16_t ch : s) {
        if (ch == u'{')
            result += u'{';
        result += ch;
    }
    return result;
}

fw::UnicodeString TCustomQXReportGenerator::EscapeDataQueryForQueryFunction(fw::UnicodeView s)
{
    fw::UnicodeString result;
    result.reserve(s.size() + 4);
    for (char16_t ch : s) {
        if (ch == u'}' || ch == u'"')
            result += ch;
        result += ch;
    }
    return result;
}

bool TCustomQXReportGenerator::DoExtractTypeAndFormat(
    fw::UnicodeString& s, fw::UnicodeString& typeName, fw::UnicodeString& format)
{
    ExtractNextItem(s, typeName);
    // A leading double quote means that no type was given. ExtractNextItem cut the format at its
    // first space, so "d mmm" in quotes is joined again from two pieces.
    if (!typeName.empty() && typeName.front() == u'"') {
        format = typeName;
        if (!s.empty()) {
            format += u' ';
            format += s;
        }
        typeName.clear();
    } else
        format = s;
    format = fw::Trim(format);
    if (format.empty())
        return true;
    // The size test rejects a lone quote, which would pass as both the first and the last
    // character.
    if (format.size() < 2 || format.front() != u'"' || format.back() != u'"') {
        format.clear();
        return false;
    }
    format = format.substr(1, format.size() - 2);
    return true;
}

} // namespace tabulon
