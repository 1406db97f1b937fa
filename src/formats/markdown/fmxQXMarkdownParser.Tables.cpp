// Pipe tables: a header, a delimiter row and rows, or rows framed by pipes, header rows by double pipes.

#include "formats/markdown/fmxQXMarkdownParser.h"

namespace folian {

namespace {

// Recognizes table rows and splits them into cells for both table syntaxes. In the standard one,
// ProcessTableHeader acts when a delimiter row follows a paragraph line with the same number of
// cells: it takes that line out of FCurrentBlock and opens the table with it. In the Atlassian
// one, CheckTableJira opens the table at the first framed row but leaves the row itself to
// AddTableCells. AddTableCells then takes later lines while FCurrentBlockType is qxmdbTable; a
// line it refuses sets the type back to paragraph, so the caller can keep it as text.
bool IsBlank(char ch)
{
    return ch == '\t' || ch == '\v' || ch == '\f' || ch == ' ';
}

// The result is a view into the same characters, so it is valid only as long as they are. A
// carriage return is not blank here and stops the trimming.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// Positions of the pipes that no backslash escapes.
std::vector<std::size_t> UnescapedPipes(std::string_view s)
{
    std::vector<std::size_t> pipes;
    bool escaped = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // A second backslash cancels the first: after one backslash a pipe is text, after two
            // it separates again.
            escaped = !escaped;
            continue;
        }
        if (s[i] == '|' && !escaped)
            pipes.push_back(i);
        escaped = false;
    }
    return pipes;
}

} // namespace

// Returns one alignment for each column, or an empty vector when the line is not a delimiter row,
// so callers test for empty. A single unexpected character rejects the whole line.
std::vector<TQXMarkdownAlignment> QXMD_GetTableDelimiterRowCols(std::string_view line, int minDashCount)
{
    enum : std::uint8_t { Start, BeforeColumn, InDashes, AfterDashes } state = Start;
    std::vector<TQXMarkdownAlignment> result;
    bool leadingPipe = false, leftColon = false, rightColon = false, endedByBlank = false;
    int dashes = 0;
    line = TrimBlanks(line);
    auto finishColumn = [&]() {
        // endedByBlank is also set by a colon after the dashes. When it is false, a pipe or the
        // end of the line came straight after a dash, so there is no right colon and the column is
        // left-aligned, as in ":--|".
        if (!endedByBlank)
            result.push_back(qxmdaLeft);
        else if (leftColon && rightColon)
            result.push_back(qxmdaCenter);
        else if (rightColon)
            result.push_back(qxmdaRight);
        else
            result.push_back(qxmdaLeft);
        // The flags are shared by all columns; a colon kept from one would change the alignment of
        // the next. The dash count must also be zero because a column that begins with a colon
        // does not set it.
        leftColon = rightColon = endedByBlank = false;
        dashes = 0;
    };
    auto beginColumn = [&](char ch) {
        if (ch == '-') {
            dashes = 1;
            state = InDashes;
            return true;
        }
        if (ch == ':') {
            leftColon = true;
            state = InDashes;
            return true;
        }
        return false;
    };
    for (char ch : line) {
        switch (state) {
        case Start:
            if (ch == '|') {
                leadingPipe = true;
                state = BeforeColumn;
            } else if (!beginColumn(ch))
                return {};
            break;
        case BeforeColumn:
            if (IsBlank(ch))
                break;
            if (!beginColumn(ch))
                return {};
            break;
        case InDashes:
            if (ch == '-')
                ++dashes;
            else if (IsBlank(ch) || ch == ':') {
                // A colon at the start counts no dash, so with a minimum of 3, ":--:" fails and
                // ":---:" gives a centered column.
                if (dashes < minDashCount)
                    return {};
                rightColon = ch == ':';
                endedByBlank = true;
                state = AfterDashes;
            } else if (ch == '|') {
                if (dashes < minDashCount)
                    return {};
                finishColumn();
                state = BeforeColumn;
            } else
                return {};
            break;
        case AfterDashes:
            if (IsBlank(ch))
                break;
            if (ch != '|')
                return {};
            finishColumn();
            state = BeforeColumn;
            break;
        }
    }
    switch (state) {
    case Start:
        return {};
    case BeforeColumn:
        // A pipe at the very end closes a frame, so it needs one at the start: "|---|---|" passes
        // and "---|---|" does not.
        if (!leadingPipe)
            return {};
        break;
    case InDashes:
        if (dashes < minDashCount)
            return {};
        finishColumn();
        break;
    case AfterDashes:
        if (leadingPipe)
            return {};
        finishColumn();
        break;
    }
    // Without a frame a single column such as ":---" is too close to plain text to count as a
    // table.
    if (!leadingPipe && result.size() < 2)
        return {};
    return result;
}

// Returns 0 for a line that cannot be a row. In the standard syntax a line without pipes still
// counts as one cell, so plain text under a table becomes a row of it.
int QXMD_GetCellCount(std::string_view line, bool atlassian, bool& bothEnds, bool& headerRow)
{
    bothEnds = headerRow = false;
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.find('\r') != std::string_view::npos)
        return 0;
    if (atlassian) {
        if (line.front() != '|')
            return 0;
        return QXMD_GetTableColCountJira(line, headerRow) > 0 ? QXMD_GetTableColCountJira(line, headerRow) : 0;
    }
    const std::vector<std::size_t> pipes = UnescapedPipes(line);
    int count = static_cast<int>(pipes.size()) + 1;
    const std::string_view trimmed = TrimBlanks(line);
    // Leading blanks are already gone, so positions in line and trimmed agree. The last comparison
    // makes sure that the closing pipe is not an escaped one. "|a|b|" has three pipes and gives 2
    // cells, "a|b" has one and also gives 2; a lone "|" gives 0.
    if (!pipes.empty() && line.front() == '|' && trimmed.back() == '|' && trimmed.size() - 1 == pipes.back()) {
        count = static_cast<int>(pipes.size()) - 1;
        bothEnds = true;
    }
    return count;
}

// Counts the cells of a framed row: "|a|b|" and "||a||b||" both give 2, and "|a|b" gives 0 because
// text follows its last pipe. headerRow is set from the first two characters and can be true even
// when the result is 0, so the count has to be tested first.
int QXMD_GetTableColCountJira(std::string_view line, bool& headerRow)
{
    headerRow = false;
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.front() != '|')
        return 0;
    headerRow = line.size() >= 2 && line[1] == '|';
    const std::size_t step = headerRow ? 2 : 1;
    std::size_t i = step;
    int count = 0;
    while (true) {
        // A cell: text up to the next unescaped pipe.
        bool escaped = false;
        const std::size_t start = i;
        while (i < line.size() && !(line[i] == '|' && !escaped)) {
            escaped = line[i] == '\\' ? !escaped : false;
            ++i;
        }
        if (i >= line.size())
            return TrimBlanks(line.substr(start)).empty() && count > 0 ? count : 0;
        if (i == start)
            return 0; // an empty cell, or three pipes in a row
        // In a header row exactly two pipes must end a cell; one or three reject the row.
        if (headerRow) {
            if (i + 1 >= line.size() || line[i + 1] != '|')
                return 0;
            if (i + 2 < line.size() && line[i + 2] == '|')
                return 0;
        } else if (i + 1 < line.size() && line[i + 1] == '|' && i + 2 < line.size() && line[i + 2] == '|')
            return 0;
        ++count;
        i += step;
        if (TrimBlanks(line.substr(i)).empty())
            return count;
    }
}

// The text s is the possible delimiter row; the header is the last line already gathered in
// FCurrentBlock. Nothing is changed before all tests have passed, so on false the caller can go on
// treating the line as something else.
bool TQXMarkdownParser::ProcessTableHeader(const std::string& s, int start)
{
    const std::vector<TQXMarkdownAlignment> alignments
        = QXMD_GetTableDelimiterRowCols(std::string_view(s).substr(static_cast<std::size_t>(start)), MinTableDashCount);
    if (alignments.empty())
        return false;
    const std::size_t lastLine = FCurrentBlock.rfind('\r');
    if (TableMustStartBlock && lastLine != std::string::npos)
        return false;
    const std::size_t headerStart = lastLine == std::string::npos ? 0 : lastLine + 1;
    const std::string header = FCurrentBlock.substr(headerStart);
    bool bothEnds = false, headerRow = false;
    if (QXMD_GetCellCount(header, false, bothEnds, headerRow) != static_cast<int>(alignments.size()))
        return false;
    // With "intro\ra|b" gathered, the carriage return is at 5 and "intro" is left, which
    // ProcessBlock writes as a paragraph before the table is added. The header was copied out
    // earlier because this cuts it off.
    FCurrentBlock.resize(lastLine == std::string::npos ? 0 : lastLine);
    ProcessBlock(true);
    FDocument.AddTable(alignments);
    DoAddTableCells(header, bothEnds, false);
    FCurrentBlock.clear();
    // Set after ProcessBlock, which would turn an open table back into a paragraph.
    FCurrentBlockType = qxmdbTable;
    FMayBeLazy = false;
    return true;
}

// Opens or ends a table but adds no cells. The caller reads the outcome from FCurrentBlockType and
// passes the same line on to AddTableCells.
bool TQXMarkdownParser::CheckTableJira(const std::string& s, int start)
{
    bool headerRow = false;
    const int count = QXMD_GetTableColCountJira(std::string_view(s).substr(static_cast<std::size_t>(start)), headerRow);
    if (count == 0) {
        if (FCurrentBlockType == qxmdbTable)
            FCurrentBlockType = qxmdbParagraph;
        return false;
    }
    if (FCurrentBlockType != qxmdbTable) {
        ProcessBlock(true);
        // The first row fixes the number of columns, all left-aligned, as this syntax has no
        // delimiter row.
        FDocument.AddTableAllLeft(count);
        FCurrentBlockType = qxmdbTable;
    }
    return true;
}

bool TQXMarkdownParser::AddTableCells(const std::string& s, int pos)
{
    const bool atlassian = TableSyntax == qxmdtsAtlassian;
    // The position can lie past the end of the line, where substr would throw, so it is clamped.
    const std::string_view line
        = std::string_view(s).substr(static_cast<std::size_t>(std::min<int>(pos, static_cast<int>(s.size()))));
    bool bothEnds = false, headerRow = false;
    const int count = QXMD_GetCellCount(line, atlassian, bothEnds, headerRow);
    TQXMarkdownTable* table = FDocument.OpenTable();
    // The cells of one table are bounded: a row past the bound ends the table.
    if (count == 0 || !table || !table->HasRoomForRow(atlassian ? count : 0)) {
        FCurrentBlockType = qxmdbParagraph;
        return false;
    }
    FDocument.AddTableRow(atlassian && headerRow);
    DoAddTableCells(line, bothEnds, atlassian && headerRow);
    FMayBeLazy = false;
    return true;
}

// Removes the frame and splits the rest at unescaped separators. Callers have already counted at
// least one cell, so a framed line has at least two characters and the subtraction for bothEnds
// cannot wrap.
void TQXMarkdownParser::DoAddTableCells(std::string_view line, bool bothEnds, bool headerRow)
{
    const bool atlassian = TableSyntax == qxmdtsAtlassian;
    line = TrimBlanks(line);
    if (atlassian) {
        // Framed rows: the text between the first and the last separator.
        const std::size_t step = headerRow ? 2 : 1;
        std::size_t end = line.size();
        if (end >= step)
            end -= step;
        // "||a||b||" has 8 characters: step is 2 and end becomes 6, which leaves "a||b".
        line = line.substr(step, end > step ? end - step : 0);
    } else if (bothEnds)
        line = line.substr(1, line.size() - 2);
    const std::string_view separator = headerRow ? "||" : "|";
    std::size_t start = 0;
    bool escaped = false;
    // The extra turn at the end of the line adds the last cell, even an empty one: "a|" gives "a"
    // and "", matching the count of pipes plus one.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        if (!atEnd && line[i] == '\\') {
            escaped = !escaped;
            continue;
        }
        if (atEnd || (!escaped && line.substr(i, separator.size()) == separator)) {
            // The backslash of an escaped pipe is still in the text passed on here.
            FDocument.AddTableCell(TrimBlanks(line.substr(start, i - start)), atlassian);
            if (atEnd)
                break;
            i += separator.size() - 1;
            start = i + 1;
        }
        escaped = false;
    }
}

} // namespace folian
