// The lexical forms of report expressions, token by token, and where each lexical error is reported.

#include "ExpressionTestSupport.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

namespace tabulon::testing {
namespace {

/// The tokens up to the end or the first error, blank-separated: "id:" and the identifier's text, "op:"
/// and the operator's name without its prefix, numbers and strings as `Describe` writes them, "(", ")"
/// and ",". An error ends the list as "error:" with its code and position.
std::string Tokens(fw::UnicodeView text)
{
    // Positions are 1-based, so scanning starts at 1. GetNextToken receives the index by reference
    // and moves it past each token, which is what lets the loop advance; the loop ends at the
    // first error or at the token that marks the end.
    std::string out;
    int index = 1;
    for (;;) {
        TQXToken token;
        TQXParserErrorCode error = GetNextToken(text, index, token);
        // After a failure the index holds the place of the error, so it is read without another
        // call.
        if (error != qxpecOK)
            return out + (out.empty() ? "" : " ") + "error:" + std::string(fw::EnumName(error)) + "@"
                + std::to_string(index);
        if (token.TokenType == qxttNothing)
            return out;
        if (!out.empty())
            out += ' ';
        switch (token.TokenType) {
        case qxttIdentifier:
            out += "id:" + fw::UnicodeToUtf8(token.Value.AsString());
            break;
        case qxttOperation:
            // Cuts the five-character prefix of the enumerator's name, leaving for example
            // "Addition".
            out += "op:" + std::string(fw::EnumName(token.Operation)).substr(5);
            break;
        case qxttOpenBracket:
            out += '(';
            break;
        case qxttCloseBracket:
            out += ')';
            break;
        case qxttParamDelimiter:
            out += ',';
            break;
        // Number and string constants arrive here. Describe adds their kind, so the number 12 and
        // the text "12" stay distinct in the list.
        default:
            out += Describe(token.Value);
            break;
        }
    }
}

struct LexCase {
    fw::UnicodeView Text;
    std::string Tokens;
};

TEST(ExpressionLexerTest, CutsTheLexicalForms)
{
    // A sign is always an operator token, so -5 is a minus and then 5. Two characters join only
    // when they form a known operator: x=>y gives Equal and then Greater. Bracketed and quoted
    // names both come out in apostrophes, with a doubled apostrophe reduced to one, so [It's] and
    // 'It''s' are the same identifier. The explicit length of 4 in the last case keeps the zero
    // character and what follows it inside the view.
    const LexCase cases[] = {
        {u"a  +b", "id:a op:Addition id:b"}, {u"a\t+b", "id:a\t op:Addition id:b"}, // only U+0020 separates
        {u"Orders.Total*2", "id:Orders.Total op:Multiplication i32:2"}, {u"x<>y", "id:x op:NotEqual id:y"},
        {u"x!=y", "id:x op:NotEqualStrict id:y"}, {u"x=>y", "id:x op:Equal op:Greater id:y"},
        {u"!!a", "op:Not op:Not id:a"},
        {u"a==b<=c>=d", "id:a op:EqualStrict id:b op:LessOrEqual id:c op:GreaterOrEqual id:d"},
        {u"-5 & 1 | 2 / 3", "op:Minus i32:5 op:And i32:1 op:Or i32:2 op:Division i32:3"},
        {u"f(1,2)", "id:f ( i32:1 , i32:2 )"}, {u"12abc", "i32:12 id:abc"}, {u".5", "id:.5"}, {u";", "id:;"},
        {u"]", "id:]"}, {u"\"a\"\"b\"", "s:a\"b"}, {u"'It''s'", "id:'It's'"}, {u"[It's]", "id:'It's'"},
        {u"[Unit price]", "id:'Unit price'"}, {u"[a]b", "id:'a' id:b"}, {u"", ""}, {u"   ", ""},
        {fw::UnicodeView(u"a\0+b", 4), "id:a"}, // U+0000 reads as the end
    };
    for (const LexCase& c : cases)
        EXPECT_EQ(Tokens(c.Text), c.Tokens) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionLexerTest, ReadsNumbersExactly)
{
    // An integer takes the smallest kind that holds it: 2147483648 moves to 64 bits and
    // 9223372036854775808 to a double. An exponent makes a double even when the value is whole, as
    // in 2e3, while a bare trailing point does not. A sign without digits counts as exponent zero,
    // so 1e+ is 1.
    const LexCase cases[] = {
        {u"12", "i32:12"},
        {u"12.", "i32:12"},
        {u"12.50", "f:12.5"},
        {u"1.5e3", "f:1500"},
        {u"15E+2", "f:1500"},
        {u"2e-3", "f:0.002"},
        {u"2e3", "f:2000"},
        {u"1e+", "f:1"},
        {u"1e-", "f:1"},
        {u"2147483647", "i32:2147483647"},
        {u"2147483648", "i64:2147483648"},
        {u"9223372036854775807", "i64:9223372036854775807"},
        {u"9223372036854775808", "f:9223372036854775808"},
        {u"3.14159265358", "f:3.14159265358"},
        {u"0.1234567890123", "f:0.1234567890123"},
        {u"1e400", "f:INF"},
        {u"1e-400", "f:0"},
    };
    for (const LexCase& c : cases)
        EXPECT_EQ(Tokens(c.Text), c.Tokens) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionLexerTest, ReportsLexicalErrorsWhereFound)
{
    // The index is where scanning stopped, not where the token began: "abc without its closing
    // quote has four characters and reports 5. In the fourth case the last two quotes are read as
    // one quote inside the string, which therefore is still open at the end.
    const LexCase cases[] = {
        {u"1ex", "error:qxpecNoExponent@3"},
        {u"1e", "error:qxpecNoExponent@3"},
        {u"\"abc", "error:qxpecUnterminatedString@5"},
        {u"1 + \"a\"\"", "i32:1 op:Addition error:qxpecUnterminatedString@9"},
        {u"'abc", "error:qxpecUnterminatedIdentifier@5"},
        {u"[abc", "error:qxpecUnterminatedIdentifier@5"},
    };
    for (const LexCase& c : cases)
        EXPECT_EQ(Tokens(c.Text), c.Tokens) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionLexerTest, RefusesAnIndexPastTheEndAndUnknownOperators)
{
    TQXToken token;
    // For a text of one character, index 2 is the end and may be asked for repeatedly without
    // moving; index 3 lies beyond it and raises instead of returning an error code.
    int index = 3;
    EXPECT_THROW(GetNextToken(u"a", index, token), folian::EFolianError);
    index = 2;
    EXPECT_EQ(GetNextToken(u"a", index, token), qxpecOK);
    EXPECT_EQ(token.TokenType, qxttNothing);
    EXPECT_EQ(index, 2);
    // The caller must pass a character that is an operator; any other raises.
    EXPECT_THROW(GetOneCharOperation(u'%'), folian::EFolianError);
}

} // namespace
} // namespace tabulon::testing
