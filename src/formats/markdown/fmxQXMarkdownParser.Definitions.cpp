// Link reference definitions at the start of a paragraph.

#include "formats/markdown/fmxQXMarkdownParser.h"

#include "foundation/fmxQXUni.h"

namespace folian {

namespace {

// Lines in the paragraph text are separated by '\r', so this test crosses line ends, while IsBlank
// below leaves out '\r' and stays on its line.
bool IsSpace(char ch)
{
    return ch == '\t' || ch == '\v' || ch == '\f' || ch == '\r' || ch == ' ';
}

bool IsBlank(char ch)
{
    return ch == '\t' || ch == '\v' || ch == '\f' || ch == ' ';
}

// The views point into the paragraph text and are valid only until that text changes.
struct TDefinitionParts {
    std::string_view Ref, Target, Title;
    std::size_t End = 0; ///< Just past the definition's line end, or the text's end.
};

/// The label from `pos` (on the `[`) to its `]`; the position after the `]`, or npos.
std::size_t ParseReference(std::string_view s, std::size_t pos, std::string_view& ref)
{
    bool escaped = false;
    bool hasContent = false;
    // The bound allows a label of 999 characters: with `[` at 0, the `]` may stand at 1000 at the
    // latest.
    for (std::size_t i = pos + 1; i < s.size() && i - pos <= 1000; ++i) {
        const char ch = s[i];
        if (ch == '\\') {
            // Toggling makes backslashes cancel in pairs: `\]` stays inside the label, while the
            // bracket in `\\]` closes it.
            escaped = !escaped;
            hasContent = true;
            continue;
        }
        if (!escaped && ch == '[')
            return std::string_view::npos;
        if (!escaped && ch == ']') {
            ref = s.substr(pos + 1, i - pos - 1);
            // A label that is empty or made of whitespace only is refused; a backslash counts as
            // content.
            if (!hasContent || ref.size() > 999)
                return std::string_view::npos;
            return i + 1;
        }
        if (!IsSpace(ch))
            hasContent = true;
        escaped = false;
    }
    return std::string_view::npos;
}

// Returns the position after the destination, or npos. The leading whitespace may include a line
// end, so the destination can stand on the line after the colon.
std::size_t ParseTarget(std::string_view s, std::size_t i, std::string_view& target)
{
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    if (i >= s.size())
        return std::string_view::npos;
    bool escaped = false;
    // Between angle brackets spaces are allowed and `<>` gives an empty destination. The line end
    // is tested before the escape, so a backslash can't carry the destination onto the next line.
    if (s[i] == '<') {
        const std::size_t start = ++i;
        for (; i < s.size(); ++i) {
            const char ch = s[i];
            if (ch == '\r')
                return std::string_view::npos;
            if (escaped) {
                escaped = false;
                continue;
            }
            if (ch == '\\')
                escaped = true;
            else if (ch == '<')
                return std::string_view::npos;
            else if (ch == '>') {
                target = s.substr(start, i - start);
                return i + 1;
            }
        }
        return std::string_view::npos;
    }
    const std::size_t start = i;
    // A bare destination ends at whitespace and needs balanced parentheses: `a(b)c` passes, `a)`
    // fails at once and `a(b` fails after the loop. Escaped parentheses aren't counted.
    int depth = 0;
    for (; i < s.size() && !IsSpace(s[i]); ++i) {
        const char ch = s[i];
        if (ch == '\\') {
            escaped = !escaped;
            continue;
        }
        if (!escaped && ch == '(')
            ++depth;
        else if (!escaped && ch == ')' && --depth < 0)
            return std::string_view::npos;
        escaped = false;
    }
    if (depth != 0)
        return std::string_view::npos;
    target = s.substr(start, i - start);
    return i;
}

// On success `end` is the start of the next line or the text's length; on failure it is left
// untouched.
bool OnlyBlanksToLineEnd(std::string_view s, std::size_t i, std::size_t& end)
{
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    if (i < s.size() && s[i] != '\r')
        return false;
    end = i < s.size() ? i + 1 : i;
    return true;
}

bool ParseLinkDefinition(std::string_view s, std::size_t pos, TDefinitionParts& parts)
{
    std::size_t i = ParseReference(s, pos, parts.Ref);
    if (i == std::string_view::npos || i >= s.size() || s[i] != ':')
        return false;
    i = ParseTarget(s, i + 1, parts.Target);
    if (i == std::string_view::npos)
        return false;
    // Kept so that a failed title on a later line can be given up and the definition ended at the
    // destination's own line.
    const std::size_t afterTarget = i;
    bool newLine = false;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\r')) {
        newLine = newLine || s[i] == '\r';
        ++i;
    }
    const char open = i < s.size() ? s[i] : 0;
    if ((open == '"' || open == '\'' || open == '(') && i > afterTarget) {
        const char close = open == '(' ? ')' : open;
        bool escaped = false;
        std::size_t j = i + 1;
        bool closed = false;
        for (; j < s.size(); ++j) {
            const char ch = s[j];
            if (ch == '\\') {
                escaped = !escaped;
                continue;
            }
            if (!escaped && ch == close) {
                closed = true;
                break;
            }
            // A title in parentheses can't contain an unescaped `(`; leaving the loop here keeps
            // `closed` false.
            if (!escaped && open == '(' && ch == '(')
                break;
            escaped = false;
        }
        if (closed && OnlyBlanksToLineEnd(s, j + 1, parts.End)) {
            parts.Title = s.substr(i + 1, j - i - 1);
            return true;
        }
        // With `[a]: /u "t" x` on one line the whole definition fails. If the title starts on the
        // next line, `/u` is still defined without a title, and that next line remains paragraph
        // text.
        if (!newLine)
            return false;
    } else if (open == '"' || open == '\'' || open == '(')
        return false; // a title needs a space before it
    // No title: the definition ends with the destination's line.
    return OnlyBlanksToLineEnd(s, afterTarget, parts.End);
}

TQXUnicodeString ProcessRef(std::string_view ref)
{
    return QXMD_ProcessRef(QXU_UTF8ToUnicode(ref));
}

} // namespace

// Takes definitions off the front of the paragraph until something else is met, so one that
// follows ordinary text isn't recognised. If the paragraph holds nothing else, `text` ends up
// empty.
void TQXMarkdownParser::ExtractLinkDefinitions(std::string& text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t p = offset;
        while (p < text.size() && IsBlank(text[p]))
            ++p;
        if (p >= text.size() || text[p] != '[')
            break;
        TDefinitionParts parts;
        if (!ParseLinkDefinition(text, p, parts))
            break;
        FLinkDefinitions.Add({ProcessRef(parts.Ref), QXU_UTF8ToUnicode(parts.Target), QXU_UTF8ToUnicode(parts.Title)});
        // The offset moves only past complete definitions, so blanks before a failed candidate
        // stay in the text.
        offset = parts.End;
    }
    // Erasing once, after the loop, keeps the views in `parts` valid while they are converted.
    if (offset > 0)
        text.erase(0, offset);
}

} // namespace folian
