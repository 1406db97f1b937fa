// The reading pass of the block parser: lines in, the block tree out.

#include "formats/markdown/fmxQXMarkdownParser.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>

namespace folian {

namespace {

// Splits the input into lines and builds the block tree from them, then starts the output pass.
// ProcessLine first matches a line against the open containers, then peels off new quote and list
// markers one at a time, and lets what is left decide the leaf block. Text gathers in
// FCurrentBlock under FCurrentBlockType until ProcessBlock moves it into FDocument, so a pending
// block must be flushed before a container opens or closes, or it would land in the wrong one.
// FMayBeLazy tells that a paragraph is open which the next line may continue.
bool IsSpaceOrTab(char ch)
{
    return ch == ' ' || ch == '\t';
}

// The word must be nothing but one to six hashes: "##" gives 2, while "##x" and seven hashes give
// 0.
int HashRunLength(std::string_view word)
{
    if (word.empty() || word.size() > 6 || word.find_first_not_of('#') != std::string_view::npos)
        return 0;
    return static_cast<int>(word.size());
}

// For an ordered marker ch is the closing character, not a digit, so "1." and "2." share it and
// "1)" differs. Both outputs are meaningful only when the result is true.
bool IsMarker(std::string_view word, char& ch, int& number)
{
    if (word.size() == 1 && (word[0] == '-' || word[0] == '+' || word[0] == '*')) {
        ch = word[0];
        // Bullets count as number 1, which lets them pass the test in ProcessLine for markers that
        // interrupt a paragraph.
        number = 1;
        return true;
    }
    // At most nine digits and the closing character, so the largest number, 999999999, fits an
    // int.
    if (word.size() < 2 || word.size() > 10 || (word.back() != '.' && word.back() != ')'))
        return false;
    number = 0;
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
        number = number * 10 + (word[i] - '0');
    }
    ch = word.back();
    return true;
}

// Returns 1 for "=", 2 for "-" and 0 for no underline. One character is enough, but just blanks
// may follow the run, so "- -" gives 0. pos must lie inside s, as in the two functions below.
int GetSetextHeadingUnderlineLevel(std::string_view s, int pos)
{
    const char ch = s[static_cast<std::size_t>(pos)];
    if (ch != '=' && ch != '-')
        return 0;
    std::size_t i = static_cast<std::size_t>(pos);
    while (i < s.size() && s[i] == ch)
        ++i;
    while (i < s.size() && IsSpaceOrTab(s[i]))
        ++i;
    return i == s.size() ? (ch == '=' ? 1 : 2) : 0;
}

// Blanks may stand between the characters: "* * *" counts three and passes, "--" does not.
bool IsThematicBreak(std::string_view s, int pos)
{
    const char ch = s[static_cast<std::size_t>(pos)];
    if (ch != '*' && ch != '-' && ch != '_')
        return false;
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(pos); i < s.size(); ++i) {
        if (s[i] == ch)
            ++count;
        else if (!IsSpaceOrTab(s[i]))
            return false;
    }
    return count >= 3;
}

// The outputs are written only on success. ProcessLine relies on this, as it passes the
// FFencedCode members directly.
bool IsFencedCodeStart(std::string_view s, int pos, char& character, int& length)
{
    const char ch = s[static_cast<std::size_t>(pos)];
    if (ch != '`' && ch != '~')
        return false;
    std::size_t i = static_cast<std::size_t>(pos);
    while (i < s.size() && s[i] == ch)
        ++i;
    const int run = static_cast<int>(i) - pos;
    // A backtick later in the line means inline code, as in "```x```", so it is no fence. Tildes
    // have no such limit.
    if (run < 3 || (ch == '`' && s.find('`', i) != std::string_view::npos))
        return false;
    character = ch;
    length = run;
    return true;
}

/// The length of the closing sequence of an ATX heading's text, trailing blanks included.
std::size_t GetATXHeadingEndingLength(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsSpaceOrTab(text[end - 1]))
        --end;
    std::size_t hashes = end;
    while (hashes > 0 && text[hashes - 1] == '#')
        --hashes;
    // A closing run counts only after a blank or when it is the whole text. "Title ##" ends at 5,
    // so 3 characters are cut; in "C#" the hash belongs to the text and stays.
    if (hashes < end && (hashes == 0 || IsSpaceOrTab(text[hashes - 1]))) {
        while (hashes > 0 && IsSpaceOrTab(text[hashes - 1]))
            --hashes;
        end = hashes;
    }
    return text.size() - end;
}

} // namespace

// Reads from the current position to the end of the stream; a short read shrinks the buffer to
// what arrived.
bool TQXMarkdownParser::LoadFromStream(fw::TStream& stream)
{
    try {
        const std::int64_t size = stream.Size() - stream.Position();
        std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
        if (!bytes.empty())
            bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
        return LoadFromBytes(bytes);
    } catch (...) {
        return false;
    }
}

// Any exception becomes false, also one thrown by a handler during output, so events may already
// have been sent when this fails.
bool TQXMarkdownParser::LoadFromBytes(fw::ByteView bytes)
{
    try {
        MakeDocument(bytes);
        OutputDocument();
        return true;
    } catch (...) {
        return false;
    }
}

// Clears what an earlier document left behind, so one parser can load several in turn.
void TQXMarkdownParser::Init()
{
    FContainers.clear();
    FDocument.Clear();
    FLinkDefinitions.Clear();
    FCurrentBlock.clear();
    FCurrentBlockType = qxmdbParagraph;
    FHeadingLevel = 0;
    FMayBeLazy = false;
    FFencedCode = {};
    FIndentedOnlyEmptyLines = false;
}

// Lines end at CR, LF or the pair, and the ending is not passed on. This leaves the carriage
// return free to join the lines of one block in FCurrentBlock. A line ending at the very end of
// the input adds no empty line.
void TQXMarkdownParser::MakeDocument(fw::ByteView bytes)
{
    Init();
    std::size_t start = 0;
    std::string line;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        line.assign(bytes.data() + start, end - start);
        ProcessLine(line);
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // The last block is flushed while its containers are still open, and they are closed after it.
    ProcessBlock(true);
    ClosePrevContainers(0, false);
}

// Past the bound, quote and list markers open nothing and the line is read as other content. This
// also limits the depth of the recursion in the output pass.
bool TQXMarkdownParser::CanNest() const
{
    return static_cast<int>(FContainers.size()) < fw::MaxNestingDepth;
}

// Measures the blanks before a word, the word, and the blanks after it. WordStart stays negative
// for a blank line, and NextStart is -1 when nothing follows the word. Tabs are replaced by spaces
// in s itself, so positions found later refer to the changed line.
TQXMarkdownParser::TWord TQXMarkdownParser::GetFirstWord(int pos, std::string& s, bool leadingTabsOnly) const
{
    TWord w;
    auto expandTab = [&](int i) {
        // Fills up to the next multiple of 4: a tab at index 1 becomes 3 spaces and ends at 4.
        const int spaces = 4 - (i % 4);
        s.replace(static_cast<std::size_t>(i), 1, static_cast<std::size_t>(spaces), ' ');
    };
    int i = pos;
    for (; i < static_cast<int>(s.size()); ++i) {
        if (s[static_cast<std::size_t>(i)] == '\t')
            expandTab(i);
        if (s[static_cast<std::size_t>(i)] != ' ')
            break;
        ++w.Leading;
    }
    if (i >= static_cast<int>(s.size()))
        return w;
    w.WordStart = i;
    // A quote marker is a word of its own even without a blank after it, so ">>a" is read as two
    // markers and a text.
    if (s[static_cast<std::size_t>(i)] == '>') {
        w.WordLength = 1;
        ++i;
        if (i < static_cast<int>(s.size()) && !IsSpaceOrTab(s[static_cast<std::size_t>(i)])) {
            w.NextStart = i;
            return w;
        }
    } else {
        while (i < static_cast<int>(s.size()) && !IsSpaceOrTab(s[static_cast<std::size_t>(i)]))
            ++i;
        w.WordLength = i - w.WordStart;
    }
    for (; i < static_cast<int>(s.size()); ++i) {
        // With leadingTabsOnly the tabs after the word stay as they are, which the fenced code
        // line uses to keep its content.
        if (s[static_cast<std::size_t>(i)] == '\t' && !leadingTabsOnly)
            expandTab(i);
        if (!IsSpaceOrTab(s[static_cast<std::size_t>(i)]))
            break;
        ++w.SpacesAfter;
    }
    w.NextStart = i < static_cast<int>(s.size()) ? i : -1;
    return w;
}

// Each turn of the loop either opens one container and moves pos past its marker, or handles the
// rest of the line and returns. For "> - a" the first turn opens a quote, the second a list item,
// and the third adds "a" to a paragraph.
void TQXMarkdownParser::ProcessLine(std::string& s)
{
    // Runs at every return. CloseLastEmptyListItem needs the flag to tell the line that holds the
    // marker from the lines after it.
    fw::ScopeGuard completeFirstLine([this] {
        for (auto& c : FContainers)
            c.IsFirstLine = false;
    });
    int pos = 0;
    bool lazy = false;
    CompareContainers(s, pos, lazy);
    // Tested after the containers, because leaving one also ends the fence inside it. While the
    // fence is open, no marker in the line has a meaning.
    if (FCurrentBlockType == qxmdbFencedCode) {
        ProcessFencedCodeLine(s, pos);
        return;
    }
    while (true) {
        // After a bare list marker pos can be past the end of the line, hence the test.
        const TWord w = pos < static_cast<int>(s.size()) ? GetFirstWord(pos, s, false) : TWord{};
        if (w.WordStart < 0) {
            // A blank line completes any block but indented code, which may go on after it.
            ProcessBlock(FCurrentBlockType != qxmdbIndentedCode);
            ProcessEmptyLine(w.Leading);
            return;
        }
        for (auto& c : FContainers)
            c.IsEmpty = false;
        if (w.Leading > 3) {
            // Four or more leading blanks cannot interrupt a paragraph; such a line falls through
            // and is added to it.
            if (!FMayBeLazy || FCurrentBlockType == qxmdbIndentedCode) {
                ProcessIndentedCodeBlock(s, w);
                return;
            }
        } else {
            // Blank lines held back after indented code are dropped here, since no more code
            // follows them.
            if (FCurrentBlockType == qxmdbIndentedCode) {
                FCurrentBlock.clear();
                FCurrentBlockType = qxmdbParagraph;
            }
            const std::string_view word(s.data() + w.WordStart, static_cast<std::size_t>(w.WordLength));
            if (word == ">" && CanNest()) {
                ProcessBlock(true);
                StartBlockQuote(s, w, pos);
                continue;
            }
            if (const int level = HashRunLength(word)) {
                ProcessBlock(true);
                ProcessATXHeading(s, w, level);
                return;
            }
            // Must come before the thematic break test, so that "---" under a paragraph makes a
            // heading. A lazy line stands outside the paragraph's container and cannot underline
            // it.
            if (FCurrentBlockType == qxmdbParagraph && !FCurrentBlock.empty() && !lazy) {
                if (const int level = GetSetextHeadingUnderlineLevel(s, w.WordStart)) {
                    // A block made up of link definitions leaves no heading text. The line is then
                    // tested further, and "---" becomes a thematic break.
                    ExtractLinkDefinitions(FCurrentBlock);
                    if (!FCurrentBlock.empty()) {
                        FCurrentBlockType = qxmdbHeading;
                        FHeadingLevel = level;
                        ProcessBlock(true);
                        FCurrentBlockType = qxmdbParagraph;
                        return;
                    }
                } else if (AllowTables && TableSyntax == qxmdtsStandard && ProcessTableHeader(s, w.WordStart))
                    return;
            }
            // Tested before list markers, or "* * *" would open list items.
            if (IsThematicBreak(s, w.WordStart)) {
                ProcessBlock(true);
                FDocument.AddThematicBreak();
                return;
            }
            char ch = 0;
            int number = 0;
            // Inside a paragraph a marker needs text after it and the number 1, so a wrapped line
            // that begins with "1999." stays text.
            if (IsMarker(word, ch, number) && CanNest() && (!FMayBeLazy || (w.NextStart >= 0 && number == 1))) {
                ProcessBlock(true);
                StartListItem(w, ch, number, pos);
                continue;
            }
            if (IsFencedCodeStart(s, w.WordStart, FFencedCode.Character, FFencedCode.OpeningLength)) {
                ProcessBlock(true);
                ProcessFencedCodeStart(w);
                return;
            }
            // The result is not needed: the call sets FCurrentBlockType, which the next test
            // reads.
            if (AllowTables && TableSyntax == qxmdtsAtlassian)
                CheckTableJira(s, w.WordStart);
        }
        if (FCurrentBlockType == qxmdbTable && AddTableCells(s, pos))
            return;
        AppendParagraphLine(s, w.WordStart);
        return;
    }
}

// Joins lines with a carriage return, which ProcessTableHeader searches for to find the last one.
// from is the start of the first word, so leading blanks are dropped.
void TQXMarkdownParser::AppendParagraphLine(const std::string& s, int from)
{
    if (FCurrentBlockType == qxmdbTable)
        FCurrentBlockType = qxmdbParagraph;
    if (!FCurrentBlock.empty())
        FCurrentBlock += '\r';
    FCurrentBlock.append(s, static_cast<std::size_t>(from));
    FMayBeLazy = true;
}

// Goes from the outermost container inward and moves pos past the prefix of each one that the line
// continues. At the first that does not match, the line is either a lazy continuation, which
// leaves all containers open, or closes that container and those inside it.
void TQXMarkdownParser::CompareContainers(std::string& s, int& pos, bool& lazy)
{
    for (int i = 0; i < static_cast<int>(FContainers.size()); ++i) {
        const TWord w = pos < static_cast<int>(s.size()) ? GetFirstWord(pos, s, false) : TWord{};
        if (w.WordStart < 0) {
            ProcessBlock(FCurrentBlockType != qxmdbIndentedCode);
            ClosePrevContainers(i, true);
            pos = static_cast<int>(s.size());
            FMayBeLazy = false;
            return;
        }
        const TContainer& c = FContainers[static_cast<std::size_t>(i)];
        // The indent is measured from the content of the parent: after "- a" it is 2, so a line
        // with two leading blanks continues the item.
        if (c.BlockType == qxmdbListItem && w.Leading >= c.Indent) {
            pos += c.Indent;
            continue;
        }
        if (c.BlockType == qxmdbBlockQuote && s[static_cast<std::size_t>(w.WordStart)] == '>') {
            // Takes the marker and one blank; the others stay, so they can still form indented
            // code.
            if (w.SpacesAfter > 0)
                pos = w.WordStart + 2;
            else if (w.NextStart >= 0)
                pos = w.NextStart;
            else
                pos = static_cast<int>(s.size());
            continue;
        }
        // In "> a" followed by "b", the second line has no marker but still belongs to the quoted
        // paragraph.
        if (FMayBeLazy && IsParagraphContinuation(pos, s)) {
            lazy = true;
            return;
        }
        ProcessBlock(true);
        ClosePrevContainers(i, false);
        return;
    }
}

// True when the line could start no block that interrupts a paragraph. The marker and fence go
// into local variables, so a mere test does not touch FFencedCode.
bool TQXMarkdownParser::IsParagraphContinuation(int pos, std::string& s) const
{
    const TWord w = pos < static_cast<int>(s.size()) ? GetFirstWord(pos, s, false) : TWord{};
    if (w.WordStart < 0)
        return false;
    if (w.Leading >= 4)
        return true;
    const std::string_view word(s.data() + w.WordStart, static_cast<std::size_t>(w.WordLength));
    char ch = 0, fence = 0;
    int number = 0, length = 0;
    return word != ">" && HashRunLength(word) == 0 && !IsThematicBreak(s, w.WordStart) && !IsMarker(word, ch, number)
        && !IsFencedCodeStart(s, w.WordStart, fence, length);
}

// Closes from the innermost outward until n containers are left. The type is reset because an open
// fence or table ends with its container.
void TQXMarkdownParser::DoClosePrevContainers(int n)
{
    while (static_cast<int>(FContainers.size()) > n) {
        if (FContainers.back().BlockType == qxmdbListItem)
            FDocument.CloseListItem();
        else
            FDocument.CloseBlockQuote();
        FContainers.pop_back();
    }
    FCurrentBlockType = qxmdbParagraph;
}

// A blank line ends a quote and what is inside it, but a list item may go on after it. So closing
// starts at the first quote from n on, or, without one, concerns just an empty last item.
void TQXMarkdownParser::ClosePrevContainers(int n, bool blankLine)
{
    if (FContainers.empty())
        return;
    if (!blankLine) {
        DoClosePrevContainers(n);
        return;
    }
    for (int i = n; i < static_cast<int>(FContainers.size()); ++i)
        if (FContainers[static_cast<std::size_t>(i)].BlockType == qxmdbBlockQuote) {
            DoClosePrevContainers(i);
            return;
        }
    CloseLastEmptyListItem();
}

// An item may begin with a bare marker and get its text on the next line; if that line is blank
// too, the item is closed.
void TQXMarkdownParser::CloseLastEmptyListItem()
{
    if (!FContainers.empty() && FContainers.back().BlockType == qxmdbListItem && FContainers.back().IsEmpty
        && !FContainers.back().IsFirstLine)
        DoClosePrevContainers(static_cast<int>(FContainers.size()) - 1);
}

void TQXMarkdownParser::StartBlockQuote(const std::string& s, const TWord& w, int& pos)
{
    FDocument.OpenBlockQuote();
    FContainers.push_back({qxmdbBlockQuote, 0, 0, false, true});
    pos = w.WordStart + 1;
    // One blank after the marker belongs to it. A tab there has already been expanded by
    // GetFirstWord.
    if (pos < static_cast<int>(s.size()) && s[static_cast<std::size_t>(pos)] == ' ')
        ++pos;
}

void TQXMarkdownParser::StartListItem(const TWord& w, char ch, int number, int& pos)
{
    FDocument.OpenListItem(ch, number);
    const bool empty = w.NextStart < 0;
    // With five or more blanks one belongs to the marker and the rest, at least four, make
    // indented code. "-   a" has three, so the indent is 0 + 1 + 3 = 4.
    const int offset = empty || w.SpacesAfter >= 5 ? 1 : w.SpacesAfter;
    FContainers.push_back({qxmdbListItem, w.Leading + w.WordLength + offset, ch, empty, true});
    pos = w.WordStart + w.WordLength + offset;
    FMayBeLazy = false;
}

void TQXMarkdownParser::ProcessATXHeading(const std::string& s, const TWord& w, int level)
{
    FCurrentBlock.clear();
    // A heading of hashes alone has empty text, and ProcessBlock still adds it.
    if (w.NextStart >= 0) {
        std::string_view text(s.data() + w.NextStart, s.size() - static_cast<std::size_t>(w.NextStart));
        text.remove_suffix(GetATXHeadingEndingLength(text));
        FCurrentBlock = text;
    }
    FCurrentBlockType = qxmdbHeading;
    FHeadingLevel = level;
    ProcessBlock(true);
    FCurrentBlockType = qxmdbParagraph;
    FMayBeLazy = false;
}

// Keeps the blanks beyond the first four: six leading blanks leave two. Blank lines held in
// FCurrentBlock come before the new text, and clearing the flag lets them be written with it.
void TQXMarkdownParser::ProcessIndentedCodeBlock(const std::string& s, const TWord& w)
{
    FCurrentBlockType = qxmdbIndentedCode;
    FIndentedOnlyEmptyLines = false;
    FCurrentBlock.append(static_cast<std::size_t>(w.Leading - 4), ' ');
    FCurrentBlock.append(s, static_cast<std::size_t>(w.WordStart));
    ProcessBlock(false);
}

void TQXMarkdownParser::ProcessEmptyLine(int leading)
{
    // The blank line is held, not written: whether it belongs to the code is known only when a
    // further code line follows.
    if (FCurrentBlockType == qxmdbIndentedCode) {
        FCurrentBlock.append(static_cast<std::size_t>(std::max(leading - 4, 0)), ' ');
        FCurrentBlock += '\r';
        FIndentedOnlyEmptyLines = true;
        return;
    }
    CloseLastEmptyListItem();
    FMayBeLazy = false;
}

// Indent is kept so that up to the same number of blanks can be removed from the lines inside.
void TQXMarkdownParser::ProcessFencedCodeStart(const TWord& w)
{
    FFencedCode.Indent = w.Leading;
    FCurrentBlock.clear();
    FCurrentBlockType = qxmdbFencedCode;
    FMayBeLazy = false;
    FFencedCode.JustStarted = true;
    FDocument.StartFencedCodeBlock();
}

void TQXMarkdownParser::ProcessFencedCodeLine(std::string& s, int pos)
{
    const TWord w = pos < static_cast<int>(s.size()) ? GetFirstWord(pos, s, true) : TWord{};
    // A closing fence has at most three leading blanks, nothing after it, and at least the opening
    // length: after four backticks, a line of three is still code.
    if (w.WordStart >= 0 && w.Leading <= 3 && w.NextStart < 0 && w.WordLength >= FFencedCode.OpeningLength) {
        const std::string_view word(s.data() + w.WordStart, static_cast<std::size_t>(w.WordLength));
        if (word.find_first_not_of(FFencedCode.Character) == std::string_view::npos) {
            // A fence closed at once still gets one empty piece of code.
            if (FFencedCode.JustStarted)
                FDocument.AddCode({}, qxmdbFencedCode);
            FFencedCode.JustStarted = false;
            FCurrentBlockType = qxmdbParagraph;
            return;
        }
    }
    std::string line;
    if (w.WordStart >= 0) {
        line.assign(static_cast<std::size_t>(std::max(w.Leading - FFencedCode.Indent, 0)), ' ');
        line.append(s, static_cast<std::size_t>(w.WordStart));
    }
    FDocument.AddCode(line, qxmdbFencedCode);
    FFencedCode.JustStarted = false;
}

// Moves the gathered text into the document. With complete false the type is kept, so that further
// lines can add to the same block.
void TQXMarkdownParser::ProcessBlock(bool complete)
{
    // The rows are already in the document, so a table needs no flush, just an end.
    if (complete && FCurrentBlockType == qxmdbTable) {
        FCurrentBlockType = qxmdbParagraph;
        FCurrentBlock.clear();
    }
    // Lets a fence that got no line before the input or its container ended still be written,
    // though its text is empty.
    const bool fencedPending = FCurrentBlockType == qxmdbFencedCode && (!complete || FFencedCode.JustStarted);
    if ((!FCurrentBlock.empty() || FCurrentBlockType == qxmdbHeading || fencedPending)
        && !(FCurrentBlockType == qxmdbIndentedCode && FIndentedOnlyEmptyLines)) {
        switch (FCurrentBlockType) {
        case qxmdbParagraph:
            ExtractLinkDefinitions(FCurrentBlock);
            FDocument.AddParagraph(FCurrentBlock);
            break;
        case qxmdbIndentedCode:
        case qxmdbFencedCode:
            FDocument.AddCode(FCurrentBlock, FCurrentBlockType);
            if (FCurrentBlockType == qxmdbFencedCode)
                FFencedCode.JustStarted = false;
            break;
        case qxmdbHeading:
            FDocument.AddHeading(FCurrentBlock, FHeadingLevel);
            break;
        default:
            break;
        }
        FCurrentBlock.clear();
        FMayBeLazy = false;
    }
    // Blank lines held back at the end of the code are not part of it.
    if (complete && FCurrentBlockType == qxmdbIndentedCode)
        FCurrentBlock.clear();
}

} // namespace folian
