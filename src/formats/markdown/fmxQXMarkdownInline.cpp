// Pairing emphasis, decoding text and reporting the parsed objects.

#include "formats/markdown/fmxQXMarkdownInline.h"

#include "formats/markdown/fmxQXMarkdownFuncs.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

// Line feed is left out on purpose: QXMD_CollapseWhiteSpace treats it separately, joining it to a
// run of blanks but never letting it start one.
bool IsWhite(char16_t ch)
{
    return ch == u'\t' || ch == u'\v' || ch == u'\f' || ch == u'\r' || ch == u' ';
}

// Only limits which characters may stand between & and ;. Whether they form a real reference is
// left to QX_DecodeHTMLEntity.
bool IsReferenceChar(char16_t ch)
{
    return ch == u'#' || (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

} // namespace

// Flanking

bool QX_IsLeftFlankingDelimiterRun(fw::UnicodeView s, int first, int last)
{
    // Positions are 1-based and inclusive, so the neighbours of the run are first - 1 and last +
    // 1.
    const TQXMDCharType before = QX_GetMDCharTypeToIndex(s, first - 1);
    const TQXMDCharType after = QX_GetMDCharTypeFromIndex(s, last + 1);
    // Punctuation after the run is accepted only when no letter stands before it. In "a*b" both
    // neighbours are letters, so the run is left- and right-flanking at once.
    return after != qxmdctWhitespace && (after == qxmdctLetter || before != qxmdctLetter);
}

bool QX_IsRightFlankingDelimiterRun(fw::UnicodeView s, int first, int last)
{
    const TQXMDCharType before = QX_GetMDCharTypeToIndex(s, first - 1);
    const TQXMDCharType after = QX_GetMDCharTypeFromIndex(s, last + 1);
    return before != qxmdctWhitespace && (before == qxmdctLetter || after != qxmdctLetter);
}

// An asterisk opens whenever it is left-flanking. An underscore that is also right-flanking opens
// only after punctuation, so the one in "a_b" stays text while "a*b" may open.
bool QX_CanBeOpeningDelimiterRun(fw::UnicodeView s, int first, int last)
{
    // Position first is 1-based, hence the index first - 1. A position outside the text yields 0,
    // which matches neither character and gives false.
    const char16_t ch = first >= 1 && first <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(first - 1)] : 0;
    if (ch == u'*')
        return QX_IsLeftFlankingDelimiterRun(s, first, last);
    if (ch == u'_')
        return QX_IsLeftFlankingDelimiterRun(s, first, last)
            && (!QX_IsRightFlankingDelimiterRun(s, first, last)
                || QX_GetMDCharTypeToIndex(s, first - 1) == qxmdctPunctuation);
    return false;
}

// Mirror image of QX_CanBeOpeningDelimiterRun: an underscore flanking on both sides closes only
// when punctuation follows it.
bool QX_CanBeClosingDelimiterRun(fw::UnicodeView s, int first, int last)
{
    const char16_t ch = first >= 1 && first <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(first - 1)] : 0;
    if (ch == u'*')
        return QX_IsRightFlankingDelimiterRun(s, first, last);
    if (ch == u'_')
        return QX_IsRightFlankingDelimiterRun(s, first, last)
            && (!QX_IsLeftFlankingDelimiterRun(s, first, last)
                || QX_GetMDCharTypeFromIndex(s, last + 1) == qxmdctPunctuation);
    return false;
}

// Decoding

TQXUnicodeString QXMD_DecodeString(fw::UnicodeView s, bool noEscapes)
{
    TQXUnicodeString result;
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t ch = s[i];
        // A carriage return becomes a space even with noEscapes set; that flag switches off
        // backslash escapes only, not character references.
        if (ch == u'\r') {
            result += u' ';
            continue;
        }
        // The escaped character is consumed here, so an escaped & cannot start a reference in the
        // next pass. A backslash at the very end, or before anything but ASCII punctuation, is
        // copied as it stands.
        if (!noEscapes && ch == u'\\' && i + 1 < s.size() && QX_IsASCIIPunctiation(s[i + 1])) {
            result += s[++i];
            continue;
        }
        if (ch == u'&') {
            std::size_t j = i + 1;
            while (j < s.size() && IsReferenceChar(s[j]))
                ++j;
            // At least one character is required between & and ;. For "&amp;" at i = 0, j stops at
            // 4 and the three characters from index 1 are decoded.
            if (j > i + 1 && j < s.size() && s[j] == u';') {
                const TQXUnicodeString decoded = QX_DecodeHTMLEntity(s.substr(i + 1, j - i - 1));
                if (!decoded.empty()) {
                    result += decoded;
                    // j is the index of the semicolon; the loop's own increment then steps past
                    // it. When decoding gives nothing, i stays put and the ampersand is copied as
                    // plain text.
                    i = j;
                    continue;
                }
            }
        }
        result += ch;
    }
    return result;
}

// Without collapse the length is kept and line breaks turn into spaces, while tabs survive for
// OutputText to split on. With collapse, each run of two or more blanks shrinks to one space.
void QXMD_CollapseWhiteSpace(TQXUnicodeString& s, bool collapse)
{
    if (!collapse) {
        for (char16_t& ch : s)
            if (ch == u'\n' || ch == u'\v' || ch == u'\f' || ch == u'\r')
                ch = u' ';
        return;
    }
    TQXUnicodeString result;
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        // A line feed counts only once the run has begun, so "a \nb" becomes "a b", whereas a line
        // feed directly after a letter is copied by the last branch.
        while (j < s.size() && (IsWhite(s[j]) || (s[j] == u'\n' && j > i)))
            ++j;
        if (j - i >= 2) {
            result += u' ';
            i = j;
        } else if (j - i == 1) {
            // A single blank keeps its own character, so a lone tab is not turned into a space.
            result += s[i];
            i = j;
        } else
            result += s[i++];
    }
    s = std::move(result);
}

TQXUnicodeString TQXMarkdownInlineParser::DecodeString(int from, int to) const
{
    return QXMD_DecodeString(Slice(from, to), false);
}

// Emphasis

namespace {

/// Takes `obj` out of the delimiter chain of its level.
void UnlinkDelimiter(TQXMDInlineObject* obj, TQXMDInlineObject*& head)
{
    // obj must be in the chain headed by head: an object without a predecessor is taken to be the
    // head, and head is overwritten with its successor.
    if (obj->PrevDelimiter)
        obj->PrevDelimiter->NextDelimiter = obj->NextDelimiter;
    else
        head = obj->NextDelimiter;
    if (obj->NextDelimiter)
        obj->NextDelimiter->PrevDelimiter = obj->PrevDelimiter;
    obj->PrevDelimiter = obj->NextDelimiter = nullptr;
}

// Takes obj out of the sibling list and clears its links, so a caller walking the list must read
// Next beforehand. The delimiter chain is not touched.
void UnlinkChild(TQXMDInlineObject* parent, TQXMDInlineObject* obj)
{
    (obj->Prev ? obj->Prev->Next : parent->First) = obj->Next;
    (obj->Next ? obj->Next->Prev : parent->Last) = obj->Prev;
    obj->Prev = obj->Next = nullptr;
}

// The restriction applies only if one of the two runs can both open and close. Counts 1 and 2 are
// then refused because they add up to 3, while 3 and 3 pass since both are multiples of three.
bool PassesRuleOfThree(const TQXMDInlineObject& opener, const TQXMDInlineObject& closer)
{
    if (!((opener.CanOpen && opener.CanClose) || (closer.CanOpen && closer.CanClose)))
        return true;
    const int a = opener.Count(), b = closer.Count();
    return (a + b) % 3 != 0 || (a % 3 == 0 && b % 3 == 0);
}

} // namespace

// Pairs the two runs from the inside out until one is used up, and returns the delimiter at which
// ProcessEmphasis goes on. Both must be children of parent and in its chain, opener first.
TQXMDInlineObject* TQXMarkdownInlineParser::InsertEmphasis(
    TQXMDInlineObject* parent, TQXMDInlineObject* opener, TQXMDInlineObject* closer)
{
    TQXMDInlineObject* head = parent->PrevDelimiter; // the level's chain, kept in the parent while pairing
    while (opener->Count() > 0 && closer->Count() > 0) {
        // Two characters are taken while both runs have them. For "***a***" the first pass makes
        // strong emphasis over 2 to 6, the second wraps it in emphasis over 1 to 7.
        const int n = opener->Count() >= 2 && closer->Count() >= 2 ? 2 : 1;
        TQXMDInlineObject* emphasis = NewObject(
            n == 2 ? qxmdiotStrongEmphasis : qxmdiotEmphasis, opener->ToIndex - n + 1, closer->FromIndex + n - 1);
        // The content range is taken before the runs are trimmed below; afterwards these indexes
        // would include the characters just used.
        emphasis->ContentFromIndex = opener->ToIndex + 1;
        emphasis->ContentToIndex = closer->FromIndex - 1;
        opener->ToIndex -= n;
        closer->FromIndex += n;
        // Delimiters between the two are freed; every other object moves into the emphasis.
        for (TQXMDInlineObject* obj = opener->Next; obj != closer;) {
            // Read first, because UnlinkChild clears obj->Next.
            TQXMDInlineObject* next = obj->Next;
            if (obj->ObjectType == qxmdiotDelimiter) {
                UnlinkDelimiter(obj, head);
                UnlinkChild(parent, obj);
            }
            obj = next;
        }
        // With nothing between the runs the emphasis gets no children, and its content is output
        // from the text range alone.
        TQXMDInlineObject* first = opener->Next != closer ? opener->Next : nullptr;
        TQXMDInlineObject* last = first ? closer->Prev : nullptr;
        int depth = 0;
        for (TQXMDInlineObject* obj = first; obj; obj = obj == last ? nullptr : obj->Next)
            depth = std::max(depth, obj->Depth);
        // One more than the deepest child; ProcessEmphasis compares this value with the nesting
        // limit.
        emphasis->Depth = depth + 1;
        emphasis->First = first;
        emphasis->Last = last;
        // Opener and closer are still in the parent's list here, even when used up, so the
        // parent's First and Last need no change.
        opener->Next = emphasis;
        emphasis->Prev = opener;
        emphasis->Next = closer;
        closer->Prev = emphasis;
        // Cuts the moved children off from opener and closer, so that walking the emphasis ends at
        // its last child.
        if (first) {
            first->Prev = nullptr;
            last->Next = nullptr;
        }
    }
    // A closer with characters left is tried again against earlier openers. For a used-up one, the
    // successor must be read before unlinking clears it.
    TQXMDInlineObject* resume = closer;
    if (closer->Count() == 0) {
        resume = closer->NextDelimiter;
        UnlinkDelimiter(closer, head);
        UnlinkChild(parent, closer);
    }
    // An opener with characters left stays in the chain and can still match a later closer.
    if (opener->Count() == 0) {
        UnlinkDelimiter(opener, head);
        UnlinkChild(parent, opener);
    }
    parent->PrevDelimiter = head;
    return resume;
}

void TQXMarkdownInlineParser::ProcessEmphasis(TQXMDInlineObject* parent)
{
    // The delimiter chain of this level; its head is kept in the parent's own chain field while the level
    // is processed, which a container never otherwise uses.
    TQXMDInlineObject* head = nullptr;
    TQXMDInlineObject* tail = nullptr;
    for (TQXMDInlineObject* obj = parent->First; obj;) {
        TQXMDInlineObject* next = obj->Next;
        if (obj->ObjectType == qxmdiotDelimiter) {
            if (obj->Delimiter != u'*' && obj->Delimiter != u'_')
                UnlinkChild(parent, obj); // a bracket that made no link is text
            else {
                // Only the backward link and the predecessor's forward link are set, so the last
                // delimiter's NextDelimiter must already be null on entry.
                obj->PrevDelimiter = tail;
                (tail ? tail->NextDelimiter : head) = obj;
                tail = obj;
            }
        }
        obj = next;
    }
    parent->PrevDelimiter = head;

    // Search bottoms are text positions, by character, by the closer's count modulo 3 and by whether the
    // closer can open, so that pairing, which shortens the list, never moves them.
    std::array<int, std::size_t{2} * 3 * 2> bottoms{};
    auto bottom = [&](const TQXMDInlineObject& closer) -> int& {
        // Asterisks use slots 0 to 5 and underscores 6 to 11. An underscore run of 4 that can also
        // open gets 6 + 1 * 2 + 1 = 9. The initial 0 lies below every 1-based position and so
        // limits nothing.
        return bottoms[(closer.Delimiter == u'*' ? 0 : 6) + (closer.Count() % 3) * 2 + (closer.CanOpen ? 1 : 0)];
    };
    TQXMDInlineObject* current = head;
    while (current) {
        if (!current->CanClose) {
            current = current->NextDelimiter;
            continue;
        }
        TQXMDInlineObject* opener = nullptr;
        const int limit = bottom(*current);
        // Walks back to the nearest usable opener and stops at the limit, below which an earlier
        // closer of the same kind has already searched in vain. This keeps long rows of unmatched
        // runs from being searched over and over.
        for (TQXMDInlineObject* candidate = current->PrevDelimiter; candidate && candidate->FromIndex >= limit;
             candidate = candidate->PrevDelimiter)
            if (candidate->Delimiter == current->Delimiter && candidate->CanOpen
                && PassesRuleOfThree(*candidate, *current)) {
                opener = candidate;
                break;
            }
        if (opener) {
            // Emphasis nested deeper than the limit stays text.
            int depth = 0;
            for (TQXMDInlineObject* obj = opener->Next; obj != current; obj = obj->Next)
                depth = std::max(depth, obj->Depth);
            // The pair is given up rather than tried with an earlier opener, which would enclose
            // the same objects and be at least as deep.
            if (depth >= fw::MaxNestingDepth)
                opener = nullptr;
        }
        if (opener) {
            current = InsertEmphasis(parent, opener, current);
            continue;
        }
        // The run itself is not below the new limit, so it can still serve as opener for a later
        // closer.
        bottom(*current) = current->FromIndex;
        TQXMDInlineObject* next = current->NextDelimiter;
        // A run that can only close has had its one chance, so it leaves both lists and becomes
        // text. One that can also open stays as a candidate.
        if (!current->CanOpen) {
            TQXMDInlineObject* h = parent->PrevDelimiter;
            UnlinkDelimiter(current, h);
            parent->PrevDelimiter = h;
            UnlinkChild(parent, current);
        }
        current = next;
    }
    // What is left of the runs is text.
    for (TQXMDInlineObject* obj = parent->PrevDelimiter; obj;) {
        TQXMDInlineObject* next = obj->NextDelimiter;
        // Removal is what turns a run into text: DoOutput and MakeStringFromItems output whatever
        // lies between the remaining objects.
        UnlinkChild(parent, obj);
        obj->PrevDelimiter = obj->NextDelimiter = nullptr;
        obj = next;
    }
    parent->PrevDelimiter = nullptr;
}

// Output

void TQXMarkdownInlineParser::Output()
{
    FPosition = qxmdpNewPara;
    FTextInfo = {};
    // An empty text still makes its paragraph.
    if (FFullText.empty())
        OutputText(FFullText, false);
    // For an empty text the range is 1 to 0, which OutputPlain ignores, so the paragraph is
    // reported just once.
    DoOutput(FRoot.First, 1, static_cast<int>(FFullText.size()));
}

// Without splitting, exactly one piece is reported, even an empty one. With splitting, "a\tb" is
// reported as "a", a tab and "b", and empty text reports nothing.
void TQXMarkdownInlineParser::OutputText(const TQXUnicodeString& text, bool splitTabs)
{
    if (!splitTabs) {
        if (OnText)
            OnText(this, text, FPosition, &FTextInfo);
        FPosition = qxmdpContinuePara;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        // When no tab is left, find returns npos and min turns it into the text size; start then
        // moves past the end and the loop stops.
        const std::size_t tab = std::min(text.find(u'\t', start), text.size());
        if (tab > start) {
            if (OnText)
                OnText(this, text.substr(start, tab - start), FPosition, &FTextInfo);
            FPosition = qxmdpContinuePara;
        }
        if (tab < text.size()) {
            if (OnText)
                OnText(this, u"\t", qxmdpContinuePara, &FTextInfo);
            FPosition = qxmdpContinuePara;
        }
        start = tab + 1;
    }
}

// Called at a line break. After text it only marks the next piece as starting a new line; if a
// position is still pending, as with two breaks in a row, an empty piece is reported first so that
// the empty line is not lost.
void TQXMarkdownInlineParser::OutputPendingPosition()
{
    if (FPosition != qxmdpContinuePara && OnText)
        OnText(this, TQXUnicodeString(), FPosition, &FTextInfo);
    FPosition = qxmdpNewLine;
}

void TQXMarkdownInlineParser::OutputPlain(int from, int to)
{
    // An empty gap between neighbouring objects must report nothing, or it would use up the
    // pending FPosition.
    if (to < from)
        return;
    TQXUnicodeString text = DecodeString(from, to);
    // Runs after decoding, so blanks that come from character references are collapsed too.
    QXMD_CollapseWhiteSpace(text, CollapseSpacesInText);
    OutputText(text, !CollapseSpacesInText);
}

// Objects must be in text order without overlap: the cursor follows the end of each, and the gaps
// between them are output as plain text. Link and emphasis contents are handled by recursion with
// their own range.
void TQXMarkdownInlineParser::DoOutput(const TQXMDInlineObject* first, int from, int to)
{
    int cursor = from;
    for (const TQXMDInlineObject* obj = first; obj; obj = obj->Next) {
        OutputPlain(cursor, obj->FromIndex - 1);
        cursor = obj->ToIndex + 1;
        switch (obj->ObjectType) {
        case qxmdiotImage: {
            // The content starts two characters in, after the exclamation mark and the opening
            // bracket, and ends before the closing bracket.
            const TQXUnicodeString alt
                = MakeStringFromItems(obj->First, obj->FromIndex + 2, obj->ClosingBracketIndex - 1);
            if (OnImage)
                OnImage(this, FPosition, obj->Target, alt, obj->Title, &FTextInfo);
            FPosition = qxmdpContinuePara;
            break;
        }
        case qxmdiotLink: {
            // The outer state is saved because the content of the link is output with FTextInfo
            // changed, and what follows must see the former values again.
            const bool outer = FTextInfo.IsHypertext;
            const TQXUnicodeString target = FTextInfo.Target, hint = FTextInfo.Hint;
            FTextInfo.IsHypertext = true;
            FTextInfo.Target = obj->Target;
            FTextInfo.Hint = obj->Title;
            DoOutput(obj->First, obj->FromIndex + 1, obj->ClosingBracketIndex - 1);
            FTextInfo.IsHypertext = outer;
            FTextInfo.Target = outer ? target : TQXUnicodeString();
            FTextInfo.Hint = hint;
            break;
        }
        case qxmdiotAutolink: {
            // The text between the angle brackets is used as it stands, without decoding escapes
            // or references.
            const TQXUnicodeString raw(Slice(obj->FromIndex + 1, obj->ToIndex - 1));
            FTextInfo.IsHypertext = true;
            FTextInfo.Target = obj->IsEmail ? u"mailto:" + raw : raw;
            FTextInfo.Hint.clear();
            OutputText(raw, false);
            FTextInfo.IsHypertext = false;
            FTextInfo.Target.clear();
            break;
        }
        case qxmdiotCode: {
            // Drops the backticks on both sides: "``a``" over 1 to 5 with a delimiter length of 2
            // leaves position 3. Escapes and references inside code stay literal.
            TQXUnicodeString code(Slice(obj->FromIndex + obj->DelimiterLength, obj->ToIndex - obj->DelimiterLength));
            // Needed before collapsing, which would copy a single carriage return unchanged.
            std::replace(code.begin(), code.end(), u'\r', u' ');
            QXMD_CollapseWhiteSpace(code, CollapseSpacesInCode);
            FTextInfo.IsCode = true;
            OutputText(code, !CollapseSpacesInCode);
            FTextInfo.IsCode = false;
            FPosition = qxmdpContinuePara;
            break;
        }
        case qxmdiotComment:
            break;
        case qxmdiotLineBreak:
            OutputPendingPosition();
            break;
        case qxmdiotEmphasis:
        case qxmdiotStrongEmphasis: {
            // Counters instead of flags let emphasis nest: leaving an inner level must not end the
            // outer one.
            int& counter = obj->ObjectType == qxmdiotEmphasis ? FTextInfo.EmphasisCounter : FTextInfo.StrongCounter;
            ++counter;
            DoOutput(obj->First, obj->ContentFromIndex, obj->ContentToIndex);
            --counter;
            break;
        }
        case qxmdiotCustomHTMLTag:
            if (OnCustomHTMLTagOutput)
                OnCustomHTMLTagOutput(
                    this, obj->TagName, obj->Content, obj->Attributes, obj->TagType, FPosition, &FTextInfo);
            FPosition = qxmdpContinuePara;
            break;
        case qxmdiotDelimiter:
            break;
        }
    }
    // Text after the last object, or the whole range if there are no objects.
    OutputPlain(cursor, to);
}

TQXUnicodeString TQXMarkdownInlineParser::MakeStringFromItems(const TQXMDInlineObject* first, int from, int to) const
{
    // The alternative text of a picture: what the reader sees, without any formatting. Nested
    // containers are walked with an explicit stack.
    struct TFrame {
        const TQXMDInlineObject* Next;
        int Cursor, To;
    };
    TQXUnicodeString result;
    std::vector<TFrame> stack{{first, from, to}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const TQXMDInlineObject* obj = frame.Next;
        if (!obj) {
            // All objects of this level are done; what remains is the text behind the last one.
            if (frame.Cursor <= frame.To)
                result += DecodeString(frame.Cursor, frame.To);
            stack.pop_back();
            continue;
        }
        if (frame.Cursor < obj->FromIndex)
            result += DecodeString(frame.Cursor, obj->FromIndex - 1);
        // Cursor and Next must be stored before the switch, since push_back may move the stack's
        // storage and leave frame dangling.
        frame.Cursor = obj->ToIndex + 1;
        frame.Next = obj->Next;
        switch (obj->ObjectType) {
        case qxmdiotCode: {
            TQXUnicodeString code(Slice(obj->FromIndex + obj->DelimiterLength, obj->ToIndex - obj->DelimiterLength));
            std::replace(code.begin(), code.end(), u'\r', u' ');
            result += code;
            break;
        }
        case qxmdiotAutolink:
            result += Slice(obj->FromIndex + 1, obj->ToIndex - 1);
            break;
        case qxmdiotLineBreak:
            result += u' ';
            break;
        case qxmdiotLink:
            stack.push_back({obj->First, obj->FromIndex + 1, obj->ClosingBracketIndex - 1});
            break;
        case qxmdiotImage:
            // The description of a nested picture becomes part of the outer one.
            stack.push_back({obj->First, obj->FromIndex + 2, obj->ClosingBracketIndex - 1});
            break;
        case qxmdiotEmphasis:
        case qxmdiotStrongEmphasis:
            stack.push_back({obj->First, obj->ContentFromIndex, obj->ContentToIndex});
            break;
        // Comments and custom tags add nothing, but the cursor has already passed them, so their
        // source does not show up either.
        default:
            break;
        }
    }
    // Done once over the joined string, so blanks that meet where two objects touch are collapsed
    // as well.
    QXMD_CollapseWhiteSpace(result, CollapseSpacesInText);
    return result;
}

} // namespace folian
