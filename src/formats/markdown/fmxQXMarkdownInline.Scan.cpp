// Laying inline objects over the text: code spans, autolinks, tags, comments, breaks and links.

#include "formats/markdown/fmxQXMarkdownInline.h"
#include "formats/markdown/fmxQXMarkdownFuncs.h"

#include "framework/core/fwStringList.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>

namespace folian {

namespace {

// Scans a text once from left to right and lays a linked list of objects over it, with 1-based
// positions and both ends included. `Parse` resets the state of the previous text and hands
// special characters to the Process methods, which return the position to go on from. Brackets and
// emphasis runs enter the list as delimiters; a closing bracket may turn its opener into a link or
// picture that takes in the objects between. Emphasis is resolved inside each link when it closes
// and over the top level at the end. Caches and tables made from the text spare failed openers a
// new scan.
bool IsSpaceOrCR(char16_t ch)
{
    return ch == u'\t' || ch == u'\v' || ch == u'\f' || ch == u'\r' || ch == u' ';
}

bool IsBlank(char16_t ch)
{
    return ch == u'\t' || ch == u'\v' || ch == u'\f' || ch == u' ';
}

bool IsAsciiLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

bool IsAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

/// The first position at or after `from` whose character passes `test`, -1 for none; `cache` keeps the
/// last answer, which holds for every start up to it.
template <class Test> int NextMatch(const TQXUnicodeString& s, int from, int& cache, Test test)
{
    // Zero means not searched yet. The starts must never go back: after a search from 10 that
    // found 20, a call from 5 would also get 20, even with a match at 7.
    if (cache != 0 && (cache == -1 || cache >= from))
        return cache;
    for (int i = from; i <= static_cast<int>(s.size()); ++i)
        if (test(s[static_cast<std::size_t>(i - 1)]))
            return cache = i;
    return cache = -1;
}

} // namespace

// What the link parsers find out. An inline link fills the target and title as written; a
// reference link fills only `Ref` and `End`, and `ProcessLinkOrImage` fetches the rest from the
// definitions.
struct TQXMarkdownInlineParser::TLinkParts {
    int End = 0; ///< The last character of the link.
    TQXUnicodeString Target, Title, Ref;
    bool HasTitle = false;
};

fw::UnicodeView TQXMarkdownInlineParser::Slice(int from, int to) const
{
    // Empty brackets come here with `to` one below `from`: for `[]` at 1 the text is asked for as
    // 2 to 1. The view points into `FFullText` and holds until the next `Parse`.
    if (to < from)
        return {};
    return fw::UnicodeView(FFullText).substr(
        static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

TQXMDInlineObject* TQXMarkdownInlineParser::NewObject(TQXMDInlineObjectType type, int from, int to)
{
    // The objects of earlier paragraphs are reused, so that a paragraph allocates none it has not needed before.
    if (FPoolUsed == FPool.size())
        FPool.emplace_back();
    // The list and `FBrackets` keep plain pointers into the pool, so `FPool` has to leave its
    // elements in place when it grows.
    TQXMDInlineObject& obj = FPool[FPoolUsed++];
    // Wipes what an earlier paragraph left in the object, its links and flags included.
    obj = TQXMDInlineObject();
    obj.ObjectType = type;
    obj.FromIndex = from;
    obj.ToIndex = to;
    return &obj;
}

void TQXMarkdownInlineParser::Append(TQXMDInlineObject* obj)
{
    // New objects join the top level only; they get into a link later, through `MakeContainer`.
    obj->Prev = FRoot.Last;
    obj->Next = nullptr;
    (FRoot.Last ? FRoot.Last->Next : FRoot.First) = obj;
    FRoot.Last = obj;
}

TQXMDInlineObject* TQXMarkdownInlineParser::PushDelimiter(char16_t delimiter, int from, int count)
{
    TQXMDInlineObject* obj = NewObject(qxmdiotDelimiter, from, from + count - 1);
    obj->Delimiter = delimiter;
    Append(obj);
    return obj;
}

// Only for objects of the top-level list, since a missing neighbour is taken for an end of
// `FRoot`. The characters stay in the text and the object stays in the pool.
void TQXMarkdownInlineParser::RemoveObject(TQXMDInlineObject* obj)
{
    (obj->Prev ? obj->Prev->Next : FRoot.First) = obj->Next;
    (obj->Next ? obj->Next->Prev : FRoot.Last) = obj->Prev;
    obj->Prev = obj->Next = nullptr;
}

void TQXMarkdownInlineParser::Parse(fw::UnicodeView s)
{
    FFullText = TQXUnicodeString(s);
    // Hands all pool objects out anew, so results of the previous call are no longer valid.
    FPoolUsed = 0;
    FRoot = {};
    FBrackets.clear();
    FInactiveBelow = 0;
    FDeepFrom = 0;
    FBacktickRuns.clear();
    FBacktickCursor.clear();
    FClosingTags.clear();
    FParenDepth.clear();
    FNextShallower.clear();
    FNextSpace.clear();
    FBracketDepth.clear();
    FBracketNextShallower.clear();
    // Zero marks a search not made yet, as an empty table marks one not built. A value kept from
    // the previous text would point to wrong places.
    FNextGreater = FNextLess = FNextBlank = FCommentEnd = 0;

    const int n = static_cast<int>(FFullText.size());
    // Collects the start of each backtick run under its length, in ascending order, before the
    // main scan needs closers. ``` ``a`b`` ``` without the outer quoting has runs of two at 1 and
    // 6 and a run of one at 4.
    for (int i = 1; i <= n;) {
        if (At(i) == u'`') {
            int j = i;
            while (At(j) == u'`')
                ++j;
            FBacktickRuns[j - i].push_back(i);
            i = j;
        } else
            ++i;
    }

    bool escaped = false;
    int pos = 1;
    while (pos <= n) {
        const char16_t ch = At(pos);
        if (ch == u'\\') {
            escaped = !escaped;
            ++pos;
            continue;
        }
        // An escaped character is plain text and is passed over. CR is let through, because a
        // backslash before it makes a line break.
        if (escaped && ch != u'\r') {
            escaped = false;
            ++pos;
            continue;
        }
        const bool wasEscaped = escaped;
        escaped = false;
        switch (ch) {
        case u'\r': {
            if (wasEscaped)
                Append(NewObject(qxmdiotLineBreak, pos - 1, pos));
            else {
                // Two or more spaces before the CR make a break that covers them too: with spaces
                // at 2 and 3 and the CR at 4, the object runs from 2 to 4. With fewer spaces the
                // line end gets an object only under `KeepLineBreaks`.
                int first = pos;
                while (first > 1 && At(first - 1) == u' ')
                    --first;
                if (pos - first >= 2)
                    Append(NewObject(qxmdiotLineBreak, first, pos));
                else if (KeepLineBreaks)
                    Append(NewObject(qxmdiotLineBreak, pos, pos));
            }
            ++pos;
            break;
        }
        case u'!':
            if (At(pos + 1) == u'[') {
                // One delimiter covers both characters, so `ToIndex` is the bracket for pictures
                // and links alike.
                FBrackets.push_back(PushDelimiter(u'!', pos, 2));
                pos += 2;
            } else
                ++pos;
            break;
        case u'*':
        case u'_': {
            // The run is taken whole, because whether it can open or close depends on the
            // characters around all of it.
            int last = pos;
            while (At(last + 1) == ch)
                ++last;
            TQXMDInlineObject* run = PushDelimiter(ch, pos, last - pos + 1);
            run->CanOpen = QX_CanBeOpeningDelimiterRun(FFullText, pos, last);
            run->CanClose = QX_CanBeClosingDelimiterRun(FFullText, pos, last);
            pos = last + 1;
            break;
        }
        case u'<':
            pos = ProcessHTMLOrAutolink(pos);
            break;
        case u'[':
            FBrackets.push_back(PushDelimiter(u'[', pos, 1));
            ++pos;
            break;
        case u']':
            pos = ProcessLinkOrImage(pos);
            break;
        case u'`':
            pos = ProcessCode(pos);
            break;
        default:
            ++pos;
        }
    }
    // Runs inside links were paired when those links closed, so this pass pairs only what is left
    // at the top level.
    ProcessEmphasis(&FRoot);
}

// Code spans

int TQXMarkdownInlineParser::ProcessCode(int pos)
{
    // The run is measured from `pos`, not taken from the collected ones: after an escaped backtick
    // it is shorter. In `\``a`` the opener at 3 has length 1 and closes at 5.
    int end = pos;
    while (At(end) == u'`')
        ++end;
    const int length = end - pos;
    // The runs of this length are met in order, so a cursor per length finds the closer.
    std::vector<int>& runs = FBacktickRuns[length];
    std::size_t& cursor = FBacktickCursor[length];
    // The cursor only moves forward, which is right because `pos` grows from call to call.
    while (cursor < runs.size() && runs[cursor] <= pos)
        ++cursor;
    // Without a closer the whole run is text; going on after it keeps its tail from being tried as
    // a shorter opener.
    if (cursor == runs.size())
        return end;
    const int closer = runs[cursor];
    const int to = closer + length - 1;
    TQXMDInlineObject* code = NewObject(qxmdiotCode, pos, to);
    // The number of characters to cut at each end. One space or line end goes with the backticks
    // when both ends have one and there is something else between, so a span with two backticks
    // and a padded content gets 3.
    int cut = length;
    const int contentFrom = pos + length;
    const int contentTo = closer - 1;
    if (contentTo - contentFrom + 1 >= 3) {
        const fw::UnicodeView content = Slice(contentFrom, contentTo);
        const bool onlySpaces
            = std::all_of(content.begin(), content.end(), [](char16_t c) { return c == u' ' || c == u'\r'; });
        auto edge = [](char16_t c) { return c == u' ' || c == u'\r'; };
        if (!onlySpaces && edge(content.front()) && edge(content.back()))
            ++cut;
    }
    code->DelimiterLength = cut;
    Append(code);
    return to + 1;
}

// Autolinks, tags and comments

bool QXMD_IsURLAutoLink(fw::UnicodeView s)
{
    if (s.size() < 4 || !IsAsciiLetter(s[0]))
        return false;
    std::size_t i = 1;
    while (i < s.size() && (IsAsciiLetter(s[i]) || IsAsciiDigit(s[i]) || s[i] == u'+' || s[i] == u'.' || s[i] == u'-'))
        ++i;
    // `i` is now the length of the scheme, 2 to 32 characters, so `ab:c` passes and `a:bc` does
    // not.
    if (i < 2 || i > 32 || i >= s.size() || s[i] != u':')
        return false;
    for (++i; i < s.size(); ++i)
        if (s[i] < u'!' || s[i] == u'<' || s[i] == u'>')
            return false;
    return true;
}

bool QXMD_IsEmailAutoLink(fw::UnicodeView s)
{
    if (s.size() < 4 || s.front() == u'@' || s.back() == u'-' || s.back() == u'.')
        return false;
    const std::size_t at = s.find(u'@');
    if (at == fw::UnicodeView::npos || at == 0)
        return false;
    static constexpr std::u16string_view localExtra = u".!#$%&'*+/=?^_`{|}~-";
    for (std::size_t i = 0; i < at; ++i)
        if (!IsAsciiLetter(s[i]) && !IsAsciiDigit(s[i]) && localExtra.find(s[i]) == std::u16string_view::npos)
            return false;
    std::size_t i = at + 1;
    // Each pass takes one label of the domain: 1 to 63 letters, digits or hyphens, with no hyphen
    // at either end. A second `@` fails here, as it is neither part of a label nor a dot.
    do {
        const std::size_t start = i;
        if (i >= s.size() || !(IsAsciiLetter(s[i]) || IsAsciiDigit(s[i])))
            return false;
        while (i < s.size() && (IsAsciiLetter(s[i]) || IsAsciiDigit(s[i]) || s[i] == u'-'))
            ++i;
        if (s[i - 1] == u'-' || i - start > 63)
            return false;
        if (i == s.size())
            return true;
        if (s[i] != u'.')
            return false;
        ++i;
    } while (true);
}

bool QXMD_ParseHTMLTag(fw::UnicodeView s, TQXUnicodeString& tagName, std::vector<TQXUnicodeString>& attributes)
{
    // `s` is what stands between `<` and `>`. Attributes come out as `name=value` without quotes,
    // so `a href='x y' b` gives `href=x y` and `b=`. On failure the list is empty, but `tagName`
    // may already be set.
    attributes.clear();
    const std::size_t n = s.size();
    if (n == 0 || !IsAsciiLetter(s[0]))
        return false;
    std::size_t i = 1;
    while (i < n && (IsAsciiLetter(s[i]) || IsAsciiDigit(s[i]) || s[i] == u'-'))
        ++i;
    tagName = TQXUnicodeString(s.substr(0, i));
    auto fail = [&] {
        attributes.clear();
        return false;
    };
    auto isNameStart = [](char16_t c) { return IsAsciiLetter(c) || c == u'_' || c == u':'; };
    auto isNameChar = [](char16_t c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_' || c == u'.' || c == u':' || c == u'-';
    };
    while (i < n) {
        // A slash may only be the last character: `br/` and `br /` pass, `a/b` does not.
        if (s[i] == u'/')
            return i == n - 1 ? true : fail();
        if (!IsBlank(s[i]))
            return fail();
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i == n)
            return true;
        if (s[i] == u'/')
            continue;
        if (!isNameStart(s[i]))
            return fail();
        const std::size_t nameStart = i;
        while (i < n && isNameChar(s[i]))
            ++i;
        TQXUnicodeString attribute(s.substr(nameStart, i - nameStart));
        // Blanks are skipped with `j`, so that without a `=` they are still there for the next
        // pass, which needs one before the next name.
        std::size_t j = i;
        while (j < n && IsBlank(s[j]))
            ++j;
        attribute += u'=';
        if (j < n && s[j] == u'=') {
            ++j;
            while (j < n && IsBlank(s[j]))
                ++j;
            if (j == n)
                return fail();
            if (s[j] == u'"' || s[j] == u'\'') {
                const std::size_t close = s.find(s[j], j + 1);
                if (close == fw::UnicodeView::npos)
                    return fail();
                attribute += s.substr(j + 1, close - j - 1);
                // The next pass demands a blank or a final slash here, so `a b="c"d` fails.
                i = close + 1;
            } else {
                static constexpr std::u16string_view stop = u"\t\v\f \r\"'<=>`";
                const std::size_t start = j;
                while (j < n && stop.find(s[j]) == std::u16string_view::npos)
                    ++j;
                if (j == start)
                    return fail();
                attribute += s.substr(start, j - start);
                i = j;
            }
        }
        attributes.push_back(std::move(attribute));
    }
    return true;
}

int TQXMarkdownInlineParser::ProcessHTMLOrAutolink(int pos)
{
    if (At(pos + 1) == u'!' && At(pos + 2) == u'-' && At(pos + 3) == u'-') {
        // The first `--` after the opening decides: before `>` it ends a comment, else there is none.
        int dashes = FCommentEnd;
        if (dashes == 0 || (dashes != -1 && dashes < pos + 4)) {
            dashes = -1;
            // The search starts right after `<!--`. In `<!-- a -->` at 1 it finds the dashes at 8,
            // the `>` stands at 10 and the scan goes on at 11.
            const std::size_t found = FFullText.find(u"--", static_cast<std::size_t>(pos) + 3);
            if (found != TQXUnicodeString::npos)
                dashes = static_cast<int>(found) + 1;
            FCommentEnd = dashes;
        }
        if (dashes != -1 && At(dashes + 2) == u'>') {
            Append(NewObject(qxmdiotComment, pos, dashes + 2));
            return dashes + 3;
        }
        return pos + 1;
    }
    const int gt = NextMatch(FFullText, pos + 1, FNextGreater, [](char16_t c) { return c == u'>'; });
    if (gt == -1)
        return pos + 1;
    const fw::UnicodeView content = Slice(pos + 1, gt - 1);
    const int less = NextMatch(FFullText, pos + 1, FNextLess, [](char16_t c) { return c == u'<'; });
    const int blank = NextMatch(FFullText, pos + 1, FNextBlank, IsSpaceOrCR);
    // Neither kind of autolink admits `<` or a blank, so a content with one is not scanned for them.
    if ((less == -1 || less > gt) && (blank == -1 || blank > gt)) {
        // The address with a scheme is tried first; `IsEmail` is set only when that fails.
        const bool url = QXMD_IsURLAutoLink(content);
        if (url || QXMD_IsEmailAutoLink(content)) {
            TQXMDInlineObject* link = NewObject(qxmdiotAutolink, pos, gt);
            link->IsEmail = !url;
            Append(link);
            return gt + 1;
        }
    }
    return ProcessCustomTag(pos, gt);
}

int TQXMarkdownInlineParser::ProcessCustomTag(int pos, int gt)
{
    const fw::UnicodeView content = Slice(pos + 1, gt - 1);
    // A line end inside a tag is allowed only inside a quoted value, which the parse checks below.
    TQXUnicodeString tagName;
    std::vector<TQXUnicodeString> attributes;
    // Each refusal in this method returns `pos + 1`, so only the `<` becomes text and what follows
    // is scanned as usual.
    if (!QXMD_ParseHTMLTag(content, tagName, attributes))
        return pos + 1;
    // Handled before the callback, so line breaks work without one, with attributes or a slash as
    // well.
    if (fw::LowerCase(tagName) == u"br") {
        Append(NewObject(qxmdiotLineBreak, pos, gt));
        return gt + 1;
    }
    if (!OnCustomHTMLTagParse)
        return pos + 1;
    TQXMarkdownCustomHTMLTagType processing = qxmdchtmltNone;
    bool needCloseTag = false;
    {
        auto list = fw::Make<fw::TStringList>();
        for (const auto& attribute : attributes)
            list->Add(attribute);
        // Runs before the closing tag is looked for, so the handler may also be asked about a tag
        // that then stays text.
        OnCustomHTMLTagParse(this, tagName, *list, processing, needCloseTag);
    }
    if (processing == qxmdchtmltNone)
        return pos + 1;
    int to = gt;
    TQXUnicodeString tagContent;
    // The content cannot be empty here, since a tag name was read from it. A tag that closes
    // itself with a slash gets no content.
    if (needCloseTag && content.back() != u'/') {
        const TQXUnicodeString closing = u"</" + tagName + u">";
        auto cached = FClosingTags.find(closing);
        int found = -1;
        // A cached position still beyond this tag is the nearest one, and -1 holds for the rest of
        // the text, as the searches only move forward. The closing name has to match in case.
        if (cached != FClosingTags.end() && (cached->second == -1 || cached->second > gt))
            found = cached->second;
        else {
            const std::size_t at = FFullText.find(closing, static_cast<std::size_t>(gt));
            found = at == TQXUnicodeString::npos ? -1 : static_cast<int>(at) + 1;
            FClosingTags[closing] = found;
        }
        if (found == -1)
            return pos + 1;
        tagContent = TQXUnicodeString(Slice(gt + 1, found - 1));
        to = found + static_cast<int>(closing.size()) - 1;
    }
    TQXMDInlineObject* tag = NewObject(qxmdiotCustomHTMLTag, pos, to);
    tag->TagName = tagName;
    tag->Content = tagContent;
    tag->TagType = processing;
    for (auto& attribute : attributes)
        tag->Attributes.push_back(QXMD_DecodeString(attribute, true));
    Append(tag);
    // Goes on after the closing tag, so the content is kept as written and gets no objects of its
    // own.
    return to + 1;
}

// Links and pictures

namespace {

/// `s` without the blanks and line ends at its ends.
fw::UnicodeView TrimRef(fw::UnicodeView s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpaceOrCR(s[b]))
        ++b;
    while (e > b && IsSpaceOrCR(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

} // namespace

TQXUnicodeString QXMD_ProcessRef(fw::UnicodeView s)
{
    TQXUnicodeString result(TrimRef(s));
    // A label broken over two lines thus matches one written with a space: ` Foo\rbar ` becomes
    // `Foo bar`.
    std::replace(result.begin(), result.end(), u'\r', u' ');
    return result;
}

bool TQXMarkdownInlineParser::IsLinkTextBalanced(int from, int to) const
{
    // The text after an opening bracket starts unescaped, so the depths counted over the whole text serve
    // every link: balanced when no position in it drops below the depth before it and it ends there.
    PrepareBracketTables();
    const auto before = static_cast<std::size_t>(from - 1);
    if (to < from)
        return true;
    // For the inner text of `[a[b]c]`, 2 to 6, the depth before it is 1, it first drops below that
    // at 7, and it is 1 again at 6: balanced.
    return FBracketNextShallower[before] > to && FBracketDepth[static_cast<std::size_t>(to)] == FBracketDepth[before];
}

void TQXMarkdownInlineParser::PrepareBracketTables() const
{
    // The tables have an entry for position 0 as well, so once built they are not empty even for
    // an empty text.
    if (!FBracketDepth.empty())
        return;
    DepthTables(u'[', u']', FBracketDepth, FBracketNextShallower);
}

void TQXMarkdownInlineParser::DepthTables(
    char16_t open, char16_t close, std::vector<int>& depths, std::vector<int>& nextShallower) const
{
    const int n = static_cast<int>(FFullText.size());
    // Entry `k` is the depth after `k` characters, so `a(b)` gives 0, 0, 1, 1, 0. It goes negative
    // when more is closed than opened.
    depths.assign(static_cast<std::size_t>(n) + 1, 0);
    bool escaped = false;
    for (int k = 1; k <= n; ++k) {
        const char16_t ch = At(k);
        int depth = depths[static_cast<std::size_t>(k - 1)];
        if (ch == u'\\')
            escaped = !escaped;
        else {
            if (!escaped && ch == open)
                ++depth;
            else if (!escaped && ch == close)
                --depth;
            escaped = false;
        }
        depths[static_cast<std::size_t>(k)] = depth;
    }
    NextShallowerTable(depths, nextShallower);
}

void TQXMarkdownInlineParser::NextShallowerTable(const std::vector<int>& depths, std::vector<int>& nextShallower)
{
    const int n = static_cast<int>(depths.size()) - 1;
    nextShallower.assign(depths.size(), n + 1);
    std::vector<int> stack;
    // For each position, finds the next one with a smaller depth, or `n + 1`. Going from right to
    // left, a popped position is no shallower than `k` and lies behind it, so nothing further left
    // can need it; each is pushed once, which keeps the work linear. Depths 0, 1, 2, 1, 0 give 5,
    // 4, 3, 4, 5.
    for (int k = n; k >= 0; --k) {
        while (!stack.empty() && depths[static_cast<std::size_t>(stack.back())] >= depths[static_cast<std::size_t>(k)])
            stack.pop_back();
        nextShallower[static_cast<std::size_t>(k)] = stack.empty() ? n + 1 : stack.back();
        stack.push_back(k);
    }
}

void TQXMarkdownInlineParser::PrepareTargetTables() const
{
    if (!FParenDepth.empty())
        return;
    const int n = static_cast<int>(FFullText.size());
    DepthTables(u'(', u')', FParenDepth, FNextShallower);
    // The entry at `n + 1` stands for no blank and lets the loop read `k + 1` at the last
    // character.
    FNextSpace.assign(static_cast<std::size_t>(n) + 2, n + 1);
    for (int k = n; k >= 1; --k)
        FNextSpace[static_cast<std::size_t>(k)] = IsSpaceOrCR(At(k)) ? k : FNextSpace[static_cast<std::size_t>(k) + 1];
}

bool TQXMarkdownInlineParser::ParseInlineLink(int pos, TLinkParts& parts) const
{
    const int n = static_cast<int>(FFullText.size());
    int i = pos;
    auto skipSpaces = [&] {
        while (i <= n && IsSpaceOrCR(At(i)))
            ++i;
    };
    // Starts on the opening mark and, on success, leaves `i` after the closing one. In a title in
    // parentheses an unescaped `(` fails.
    auto parseTitle = [&](char16_t close) {
        const int start = ++i;
        bool escaped = false;
        for (; i <= n; ++i) {
            const char16_t ch = At(i);
            if (ch == u'\\') {
                escaped = !escaped;
                continue;
            }
            if (!escaped && ch == close) {
                parts.Title = TQXUnicodeString(Slice(start, i - 1));
                parts.HasTitle = true;
                ++i;
                return true;
            }
            if (!escaped && close == u')' && ch == u'(')
                return false;
            escaped = false;
        }
        return false;
    };
    skipSpaces();
    if (i > n)
        return false;
    if (At(i) == u')') {
        parts.End = i;
        return true;
    }
    if (At(i) != u'(') {
        if (At(i) == u'<') {
            const int start = ++i;
            bool escaped = false;
            // Between angle brackets blanks are allowed, but a line end or an unescaped `<` ends
            // the attempt.
            for (;; ++i) {
                if (i > n)
                    return false;
                const char16_t ch = At(i);
                if (ch == u'\r')
                    return false;
                if (ch == u'\\') {
                    escaped = !escaped;
                    continue;
                }
                if (!escaped && ch == u'<')
                    return false;
                if (!escaped && ch == u'>')
                    break;
                escaped = false;
            }
            parts.Target = TQXUnicodeString(Slice(start, i - 1));
            ++i;
        } else {
            // A bare target ends at the first blank or at the first `)` that closes more than it opened,
            // both known for every start from tables made once for the text.
            PrepareTargetTables();
            const int start = i;
            const int space = FNextSpace[static_cast<std::size_t>(start)];
            // Position `start - 1` is the one before the target, so the first smaller depth is the
            // `)` of the link itself. In `[a](b(c)d)` the target starts at 5, the depth before it
            // is 1 and falls to 0 at 10, which leaves `b(c)d`.
            const int close = FNextShallower[static_cast<std::size_t>(start - 1)];
            if (close < space) {
                parts.Target = TQXUnicodeString(Slice(start, close - 1));
                parts.End = close;
                return true;
            }
            // Either nothing ends the target, or a parenthesis opened in it is still open at the
            // blank, as in `(a b)`.
            if (space > n
                || FParenDepth[static_cast<std::size_t>(space - 1)] != FParenDepth[static_cast<std::size_t>(start - 1)])
                return false;
            i = space;
            parts.Target = TQXUnicodeString(Slice(start, i - 1));
        }
        skipSpaces();
        if (i > n)
            return false;
        if (At(i) == u')') {
            parts.End = i;
            return true;
        }
        if (At(i) != u'"' && At(i) != u'\'' && At(i) != u'(')
            return false;
    }
    const char16_t open = At(i);
    if (!parseTitle(open == u'(' ? u')' : open))
        return false;
    skipSpaces();
    if (At(i) != u')')
        return false;
    parts.End = i;
    return true;
}

bool TQXMarkdownInlineParser::ParseReferenceLink(
    int pos, fw::UnicodeView text, TLinkParts& parts, bool& tryShortcut) const
{
    // A false result has two meanings. With `tryShortcut` unset, a label was there but has no
    // definition, and there is no link at all; with it set, no label follows, and the link text
    // may itself be one.
    tryShortcut = false;
    if (At(pos + 1) == u']') {
        // No definition has a longer label, and a long text is not copied for each opener that fails.
        if (TrimRef(text).size() > 999)
            return false;
        parts.Ref = QXMD_ProcessRef(text);
        if (!LinkDefinitions || LinkDefinitions->FindRef(parts.Ref) < 0)
            return false;
        parts.End = pos + 1;
        return true;
    }
    const int n = static_cast<int>(FFullText.size());
    bool escaped = false;
    int i = pos + 1;
    // The limit lets the `]` stand right after a label of 999 characters, where `i - pos` is 1000.
    for (; i <= n && i - pos <= 1000; ++i) {
        const char16_t ch = At(i);
        if (ch == u'\\') {
            escaped = !escaped;
            continue;
        }
        if (!escaped && ch == u'[')
            break;
        if (!escaped && ch == u']') {
            const fw::UnicodeView label = Slice(pos + 1, i - 1);
            if (label.size() > 999 || std::all_of(label.begin(), label.end(), IsSpaceOrCR))
                break;
            parts.Ref = QXMD_ProcessRef(label);
            if (!LinkDefinitions || LinkDefinitions->FindRef(parts.Ref) < 0)
                return false;
            parts.End = i;
            return true;
        }
        escaped = false;
    }
    tryShortcut = true;
    return false;
}

bool TQXMarkdownInlineParser::ParseHyperlink(int open, int close, TLinkParts& parts)
{
    // The text is not copied here: openers that fail may span most of the paragraph.
    const fw::UnicodeView text = Slice(open + 1, close - 1);
    bool balanced = false, balanceKnown = false;
    auto checkBalance = [&] {
        if (!balanceKnown) {
            balanced = IsLinkTextBalanced(open + 1, close - 1);
            balanceKnown = true;
        }
        return balanced;
    };
    const int n = static_cast<int>(FFullText.size());
    // The cheap tests of what follows come before the scan of the link text.
    if (close + 2 <= n && At(close + 1) == u'(') {
        // A failed attempt may have filled some parts, so it works on a copy and leaves `parts` as
        // it was for the forms tried next.
        TLinkParts inlineParts = parts;
        if (ParseInlineLink(close + 2, inlineParts)) {
            if (!checkBalance())
                return false;
            parts = std::move(inlineParts);
            return true;
        }
    }
    // A failed inline link skips this and falls through to the shortcut: in `[a](b c)` the `[a]`
    // can still refer to a definition.
    if (At(close + 1) == u'[') {
        bool tryShortcut = false;
        if (ParseReferenceLink(close + 1, text, parts, tryShortcut))
            return checkBalance();
        if (!tryShortcut)
            return false;
    }
    if (!LinkDefinitions || LinkDefinitions->Count() == 0 || text.size() > 999)
        return false;
    parts.Ref = QXMD_ProcessRef(text);
    if (LinkDefinitions->FindRef(parts.Ref) < 0)
        return false;
    parts.End = close;
    return checkBalance();
}

void TQXMarkdownInlineParser::MakeContainer(TQXMDInlineObject* opener, TQXMDInlineObject* container, int lastInside)
{
    // The objects after the opener that end inside the brackets move into the container, which takes the
    // opener's place.
    TQXMDInlineObject* first = opener->Next;
    TQXMDInlineObject* last = nullptr;
    // The list is in text order, so the walk can stop at the first object that ends later.
    for (TQXMDInlineObject* obj = first; obj && obj->ToIndex <= lastInside; obj = obj->Next)
        last = obj;
    container->Prev = opener->Prev;
    (opener->Prev ? opener->Prev->Next : FRoot.First) = container;
    if (last) {
        container->Next = last->Next;
        container->First = first;
        container->Last = last;
        // Cuts the moved objects off at both ends; otherwise a walk through the container would
        // run on into the top level.
        first->Prev = nullptr;
        last->Next = nullptr;
    } else {
        container->Next = opener->Next;
    }
    (container->Next ? container->Next->Prev : FRoot.Last) = container;
    // The direct children are enough, as each already counts what it contains: children of depth 0
    // and 2 give 3.
    int depth = 0;
    for (TQXMDInlineObject* obj = container->First; obj; obj = obj->Next)
        depth = std::max(depth, obj->Depth);
    container->Depth = depth + 1;
}

int TQXMarkdownInlineParser::ProcessLinkOrImage(int pos)
{
    if (FBrackets.empty())
        return pos + 1;
    TQXMDInlineObject* opener = FBrackets.back();
    // The opener is used up whether or not a link results, so the next `]` meets the bracket
    // before it.
    FBrackets.pop_back();
    // The mark must not stay above the stack: with 3 marked and 2 left, a bracket pushed next at
    // index 2 would be passed over when a later link makes the open ones inactive.
    FInactiveBelow = std::min(FInactiveBelow, FBrackets.size());
    if (!opener->Active) {
        RemoveObject(opener);
        return pos + 1;
    }
    const bool isImage = opener->Delimiter == u'!';
    TLinkParts parts;
    if (!ParseHyperlink(opener->ToIndex, pos, parts)) {
        RemoveObject(opener);
        return pos + 1;
    }
    // Too deep a nesting stays text: a link or picture around one at the depth limit, which no later link can
    // take in and so stays at the top level.
    if (FDeepFrom > opener->FromIndex) {
        RemoveObject(opener);
        return pos + 1;
    }
    // `Ref` is filled only for reference links; an inline link already has its target and title.
    if (!parts.Ref.empty() && LinkDefinitions)
        LinkDefinitions->GetLink(parts.Ref, parts.Target, parts.Title);
    TQXMDInlineObject* link = NewObject(isImage ? qxmdiotImage : qxmdiotLink, opener->FromIndex, parts.End);
    link->ClosingBracketIndex = pos;
    link->Text = TQXUnicodeString(Slice(opener->ToIndex + 1, pos - 1));
    link->Target = QXMD_DecodeString(parts.Target, false);
    link->Title = QXMD_DecodeString(parts.Title, false);
    link->Ref = parts.Ref;
    // The opener has to be still in the list, as the link takes over its neighbours. Only then
    // does `ProcessEmphasis` find the objects inside, so runs there pair with each other and not
    // with runs outside.
    MakeContainer(opener, link, pos);
    if (link->Depth >= fw::MaxNestingDepth)
        FDeepFrom = std::max(FDeepFrom, link->FromIndex);
    ProcessEmphasis(link);
    // Links do not nest: in `[a [b](c) d](e)` the inner link makes the outer bracket inactive, and
    // its `]` stays text. Picture openers stay active, so a picture may contain a link.
    if (!isImage) {
        // Brackets below the mark were made inactive by an earlier link already.
        for (std::size_t i = std::min(FInactiveBelow, FBrackets.size()); i < FBrackets.size(); ++i)
            if (FBrackets[i]->Delimiter == u'[')
                FBrackets[i]->Active = false;
        FInactiveBelow = FBrackets.size();
    }
    // Jumps over the target and title, whose characters are therefore not read as markers.
    return parts.End + 1;
}

} // namespace folian
