// The Markdown saving context: escaping, emphasis markers, headings and line wrapping.

#include "formats/markdown/fmxQXMarkdownSave.h"

#include "formats/html/fmxQXHtmlSaving.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

// The ampersand is left out here because Entity adds it, so this one reaches the output as
// "&#8202;". A replacement has to keep the semicolon and omit the ampersand.
TQXUnicodeString QXMarkdownSmallSpace = u"#8202;";
TQXUnicodeString QXMarkdownNonWhitespaceSpace = u"nbsp;";
// GetImageStr escapes this like any other alternative text, so a replacement is given as plain
// text without backslashes.
TQXUnicodeString QXMarkdownDefaultAlt = u"Image";

namespace {

// Encode leaves this character alone, and the line cutter does not take it for a blank, so marked
// text stays in one piece until EncodeLineBeforeSaving turns it back into spaces.
constexpr char16_t SpacePlaceholder = 1;

TQXUnicodeString Entity(const TQXUnicodeString& body)
{
    return u"&" + body;
}

bool IsASCIIWhitespace(char16_t ch)
{
    return QX_IsASCIIWhitespace(ch);
}

/// The length of `s` without its trailing Unicode whitespace.
std::size_t WithoutTrailingWhitespace(const TQXUnicodeString& s)
{
    std::size_t end = s.size();
    while (end > 0 && QX_IsUnicodeWhitespace(s[end - 1]))
        --end;
    return end;
}

/// The length of the leading Unicode whitespace of `s`.
std::size_t LeadingWhitespace(const TQXUnicodeString& s)
{
    std::size_t start = 0;
    while (start < s.size() && QX_IsUnicodeWhitespace(s[start]))
        ++start;
    return start;
}

// Bold and italic together give "***", which reads the same from both ends, so one string serves
// as opener and as closer.
TQXUnicodeString Markers(bool bold, bool italic)
{
    TQXUnicodeString result;
    if (bold)
        result += u"**";
    if (italic)
        result += u"*";
    return result;
}

} // namespace

// The settings are copied, so changing the properties during a save has no effect on it. Path is
// not among them and stays empty here; it has to be set before SaveSharedImage uses it.
TQXMarkdownSavingData::TQXMarkdownSavingData(const TQXMarkdownProperties& properties)
    : LineWidth(properties.LineWidth())
    , SaveHiddenText(properties.SaveHiddenText())
    , Options(properties.SaveOptions())
    , Extensions(properties.Extensions())
    , TableSyntax(properties.TableSyntax)
    , NotesAsReferences(properties.NotesSavedAsFootnotes())
    , imgSavePrefix(properties.ImagesPrefix())
    , FSharedImages(std::make_unique<TQXSharedImageSaveInfoList>())
{
}

// Defined here rather than in the header, where TQXSharedImageSaveInfoList is only declared: the
// unique_ptr needs the complete type to delete it.
TQXMarkdownSavingData::~TQXMarkdownSavingData() = default;

// Escaping

void TQXMarkdownSavingData::Encode(TQXUnicodeString& s, bool encodeDblQuotes)
{
    // Only characters that matter anywhere in a line are listed; those that matter at its start
    // are left to EncodeLineStart. Text must pass through once only, since a second pass would
    // escape the backslashes of the first.
    static constexpr std::u16string_view special = u"!&*<>[\\]^_`|";
    TQXUnicodeString result;
    result.reserve(s.size());
    for (char16_t ch : s) {
        if (special.find(ch) != std::u16string_view::npos || (encodeDblQuotes && ch == u'"'))
            result += u'\\';
        result += ch;
    }
    s = std::move(result);
}

void TQXMarkdownSavingData::EncodeLineStart(TQXUnicodeString& s)
{
    if (s.empty())
        return;
    char16_t first = s[0];
    // Markdown does not accept a backslash before a digit as an escape, hence the numeric
    // reference: "1. x" becomes "&#49;. x" and no longer starts a numbered list.
    if (first >= u'0' && first <= u'9')
        s.replace(0, 1, u"&#" + fw::IntToStr(int(first)) + u";");
    else if (IsASCIIWhitespace(first))
        s.replace(0, 1, Entity(QXMarkdownNonWhitespaceSpace));
    else if (std::u16string_view(u"#+-=~").find(first) != std::u16string_view::npos)
        s.insert(0, 1, u'\\');
}

void TQXMarkdownSavingData::EncodeLineBeforeSaving(TQXUnicodeString& s, int outlineLevel, bool paraHasMarker,
    bool aEncodeLineStart, bool isParaSectionStart, bool isParaSectionEnd) const
{
    // An empty line would end the paragraph, so it is written as a lone no-break space.
    if (aEncodeLineStart) {
        if (s.empty())
            s = Entity(QXMarkdownNonWhitespaceSpace);
        else if (IsASCIIWhitespace(s[0]))
            s.replace(0, 1, Entity(QXMarkdownNonWhitespaceSpace));
    }
    // This has to wait until the paragraph has been cut into lines; blanks restored earlier would
    // become break positions.
    std::replace(s.begin(), s.end(), SpacePlaceholder, u' ');
    bool atx = UseATXHeadingFor(outlineLevel, paraHasMarker);
    // The number signs go on after the line start has been guarded, so they stay active. At level
    // 2, "Title" becomes "## Title ##", or "## Title" with the compact option. A section spread
    // over several calls gets the opening signs on its first and the closing ones on its last.
    if (isParaSectionStart && atx)
        s = TQXUnicodeString(std::size_t(outlineLevel), u'#') + u" " + s;
    if (isParaSectionEnd && !Options.Has(qxmdsoCompact) && atx)
        s += u" " + TQXUnicodeString(std::size_t(outlineLevel), u'#');
}

void TQXMarkdownSavingData::EncodeLineBeforeSplitting(TQXUnicodeString& s, bool nonSpaceAfter)
{
    // Walked from the end; the result is built backwards, the entity's characters reversed.
    TQXUnicodeString entity = Entity(QXMarkdownNonWhitespaceSpace);
    TQXUnicodeString reversed;
    reversed.reserve(s.size());
    // Tells whether the next blank met, going backwards, is replaced. Starting with true protects
    // a blank at the very end of the text: "a" with two blanks after it becomes "a &nbsp;".
    bool replace = !nonSpaceAfter;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (IsASCIIWhitespace(*it)) {
            if (replace)
                reversed.append(entity.rbegin(), entity.rend());
            else
                reversed += *it;
            // Alternating leaves ordinary blanks where the line can still be wrapped. With three
            // blanks between a and b the result is "a &nbsp; b".
            replace = !replace;
        } else {
            reversed += *it;
            replace = false;
        }
    }
    s.assign(reversed.rbegin(), reversed.rend());
}

void TQXMarkdownSavingData::ChangeSpaces(TQXUnicodeString& s)
{
    std::replace(s.begin(), s.end(), u' ', SpacePlaceholder);
}

// Emphasis

void TQXMarkdownSavingData::AppendString(TQXUnicodeString& curS, const TQXUnicodeString& s, TQXMDFontStyles& curStyle,
    TQXMDFontStyles style, bool encodeS, bool isParaSectionStart) const
{
    // An empty run writes no markers and leaves curStyle alone, so a style change without text
    // cannot produce a bare "****".
    if (s.empty())
        return;
    // curStyle holds the markers actually open in curS, which can lag behind the style of the last
    // run when that run was all blank.
    bool closeBold = curStyle.Has(fw::fsBold) && !style.Has(fw::fsBold);
    bool closeItalic = curStyle.Has(fw::fsItalic) && !style.Has(fw::fsItalic);
    bool openBold = !curStyle.Has(fw::fsBold) && style.Has(fw::fsBold);
    bool openItalic = !curStyle.Has(fw::fsItalic) && style.Has(fw::fsItalic);

    TQXUnicodeString pendingOpen;
    if (closeBold || closeItalic || openBold || openItalic) {
        TQXMDCharType prev = QX_GetMDCharTypeToIndex(curS, static_cast<int>(curS.size()));
        TQXMDCharType next = QX_GetMDCharTypeFromIndex(s, 1);
        // Markdown's flanking rule: an opener needs text after it, or punctuation after it with no
        // letter before it; a closer is the mirror image. Comparing with >= relies on the
        // character types rising from whitespace through punctuation to other characters.
        bool leftFlanking = next != qxmdctWhitespace && next >= prev;
        bool rightFlanking = prev != qxmdctWhitespace && prev >= next;

        if (closeBold || closeItalic) {
            TQXUnicodeString closing = Markers(closeBold, closeItalic);
            // Three cases: after a letter the marker is simply appended; between punctuation and a
            // letter an entity follows it, so "**a)" before "b" gives "**a)**&#8202;b"; after
            // blanks it moves back in front of them, so "**a " gives "**a** ".
            if (rightFlanking)
                curS += closing;
            else if (prev == qxmdctPunctuation)
                curS += closing + Entity(QXMarkdownSmallSpace);
            else
                curS.insert(WithoutTrailingWhitespace(curS), closing);
            if (closeBold)
                curStyle.Exclude(fw::fsBold);
            if (closeItalic)
                curStyle.Exclude(fw::fsItalic);
        }
        if (openBold || openItalic) {
            TQXUnicodeString opening = Markers(openBold, openItalic);
            bool consumed = true;
            if (leftFlanking)
                curS += opening;
            else if (next == qxmdctPunctuation)
                curS += Entity(QXMarkdownSmallSpace) + opening;
            else {
                // The run begins with a blank, and a marker before a blank would not open
                // emphasis. The marker is held back until the escaped text is ready.
                consumed = false;
                pendingOpen = opening;
            }
            if (consumed) {
                if (openBold)
                    curStyle.Include(fw::fsBold);
                if (openItalic)
                    curStyle.Include(fw::fsItalic);
            }
        }
    }

    TQXUnicodeString s2 = s;
    if (encodeS) {
        Encode(s2, false);
        if (isParaSectionStart)
            EncodeLineStart(s2);
    }
    if (!pendingOpen.empty()) {
        // A run that begins with blanks opens after them; an all-blank run waits for the next text.
        std::size_t blanks = LeadingWhitespace(s2);
        // Blanks are counted in the escaped text because the marker is inserted there: a bold " b"
        // after "a" gives "a **b". For an all-blank run curStyle stays unchanged, so the next bold
        // run tries to open again.
        if (blanks < s2.size()) {
            s2.insert(blanks, pendingOpen);
            if (openBold)
                curStyle.Include(fw::fsBold);
            if (openItalic)
                curStyle.Include(fw::fsItalic);
        }
    }
    curS += s2;
}

void TQXMarkdownSavingData::FinalizeFormatting(TQXUnicodeString& curS, TQXMDFontStyles& curStyle)
{
    bool bold = curStyle.Has(fw::fsBold);
    bool italic = curStyle.Has(fw::fsItalic);
    if (!bold && !italic)
        return;
    TQXUnicodeString closing = Markers(bold, italic);
    // A closer that follows a blank would be shown as literal asterisks, so it goes before the
    // trailing whitespace.
    if (!curS.empty() && !QX_IsUnicodeWhitespace(curS.back()))
        curS += closing;
    else
        curS.insert(WithoutTrailingWhitespace(curS), closing);
    curStyle.Exclude(fw::fsBold);
    curStyle.Exclude(fw::fsItalic);
}

// Headings and lines

bool TQXMarkdownSavingData::UseATXHeadingFor(int outlineLevel, bool paraHasMarker) const
{
    // Markdown has six heading levels. On single-line output neither heading form is used, so the
    // text is written as an ordinary paragraph.
    if (SingleLine || outlineLevel < 1 || outlineLevel > 6)
        return false;
    return !UseSetextHeadingFor(outlineLevel, paraHasMarker);
}

// Setext takes precedence over ATX where both could apply. A level 1 or 2 paragraph with a marker
// falls back to number signs, as do levels 3 to 6.
bool TQXMarkdownSavingData::UseSetextHeadingFor(int outlineLevel, bool paraHasMarker) const
{
    return !SingleLine && (outlineLevel == 1 || outlineLevel == 2) && !paraHasMarker
        && Options.Has(qxmdsoUseSetextHeadings);
}

TQXUnicodeString TQXMarkdownSavingData::GetSetextHeadingString(int outlineLevel, int textLength, bool isMarker) const
{
    if (!UseSetextHeadingFor(outlineLevel, isMarker))
        return {};
    char16_t ch = outlineLevel == 1 ? u'=' : u'-';
    if (Options.Has(qxmdsoCompact))
        return TQXUnicodeString(1, ch);
    // A wrapped heading is not underlined beyond the line width: 95 characters at width 80 give 80
    // signs.
    if (LineWidth > 0)
        textLength = std::min(textLength, LineWidth);
    return TQXUnicodeString(std::size_t(std::max(textLength, 0)), ch);
}

void TQXMarkdownSavingData::ExtractFirstLine(
    TQXUnicodeString& curS, TQXUnicodeString& s, int indent, int outlineLevel, bool paraHasMarker) const
{
    // Rebuilding the rest copies it on each call, so loops over long paragraphs should use the
    // cursor overload.
    LineCursor cursor{std::move(curS)};
    ExtractFirstLine(cursor, s, indent, outlineLevel, paraHasMarker);
    curS = cursor.Rest();
}

void TQXMarkdownSavingData::ExtractFirstLine(
    LineCursor& curS, TQXUnicodeString& s, int indent, int outlineLevel, bool paraHasMarker) const
{
    // Resetting the cursor also empties the string that `text` refers to, so each use below
    // returns at once.
    auto wholeLine = [&] {
        s = curS.Rest();
        curS = {};
    };
    if (SingleLine || LineWidth <= 0 || UseATXHeadingFor(outlineLevel, paraHasMarker)) {
        wholeLine();
        return;
    }
    const TQXUnicodeString& text = curS.Text;
    const std::size_t headLength = curS.Head.size();
    // Can be zero or negative in deep nesting; the backward search then finds nothing and the
    // forward one starts at position 2.
    const int avail = LineWidth - indent;
    const auto length = static_cast<int>(std::min<std::size_t>(curS.Length(), std::size_t(INT32_MAX)));
    // 1-based positions over Head and the text after Start; Head holds no blank.
    auto blankAt = [&](int pos) {
        // The head length is tested first, since the unsigned index would wrap around for a
        // position inside Head.
        const auto at = std::size_t(pos - 1);
        return at >= headLength && IsASCIIWhitespace(text[curS.Start + at - headLength]);
    };
    if (length <= avail || (length == 1 && blankAt(1))) {
        wholeLine();
        return;
    }
    // A line already wider than the width (a long link, a deep list) searches from the string's start. The last
    // character is no break: nothing would remain to start the next line, so its line end and the blank were lost
    // and the piece ran into the next one ("and[link]").
    int breakPos = 0;
    // Starts one past the available width because the blank itself is dropped: at width 11, "hello
    // brave world" breaks at position 12 and yields "hello brave". Stopping at 2 keeps the line
    // from being empty.
    for (int pos = std::min(avail + 1, length - 1); pos >= 2 && !breakPos; --pos)
        if (blankAt(pos))
            breakPos = pos;
    // Nothing fits, so the line runs over the width only as far as the first blank.
    for (int pos = std::max(avail + 2, 2); pos < length && !breakPos; ++pos)
        if (blankAt(pos))
            breakPos = pos;
    if (!breakPos) {
        wholeLine();
        return;
    }
    // Cannot go below zero, because blankAt accepts only positions after Head.
    const std::size_t taken = std::size_t(breakPos - 1) - headLength;
    s = curS.Head;
    s.append(text, curS.Start, taken);
    curS.Head.clear();
    curS.Start += taken;
    // Only one blank is dropped, as the line end replaces it. A further blank becomes the next
    // line's start and is kept as a no-break space.
    if (curS.Start < text.size() && IsASCIIWhitespace(text[curS.Start]))
        ++curS.Start;
    if (curS.Start < text.size()) {
        // The next line's first character, escaped as a line start.
        TQXUnicodeString first(1, text[curS.Start]);
        EncodeLineStart(first);
        // If the rest is "2 apples", Head becomes "&#50;" and Start moves past the digit, so the
        // character is not written twice. An unchanged character stays in Text.
        if (first.size() > 1 || first[0] != text[curS.Start]) {
            curS.Head = std::move(first);
            ++curS.Start;
        }
    }
}

// Style templates

fw::TFontStyles TQXMarkdownSavingData::TemplateFontStyles(
    TQXStyle& style, int styleNo, const TQXStyleTemplate* paraTemplate, const TQXStyleTemplate* linkTemplate)
{
    // The key holds addresses, not contents, so the style sheet and templates must stay alive and
    // unchanged while this object is in use.
    const auto key = std::make_tuple(&style, styleNo, paraTemplate, linkTemplate);
    if (auto found = FTemplateFontStyles.find(key); found != FTemplateFontStyles.end())
        return found->second;
    // The comparison works on a copy because it updates the modified flags of the item it is
    // given.
    auto copy = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    copy->Assign(style.TextStyles()->Items(styleNo));
    UpdateModifiedTextStyleProperties(linkTemplate, *copy, paraTemplate);
    fw::TFontStyles result;
    // The flag says that bold differs from the templates, not that it is switched on.
    if (copy->ModifiedProperties.Has(qxfiBold))
        result.Include(fw::fsBold);
    if (copy->ModifiedProperties.Has(qxfiItalic))
        result.Include(fw::fsItalic);
    FTemplateFontStyles.emplace(key, result);
    return result;
}

bool TQXMarkdownSavingData::IsStrongStyleTemplate(fw::UnicodeView name)
{
    return name == u"Strong";
}

bool TQXMarkdownSavingData::IsEmphasisStyleTemplate(fw::UnicodeView name)
{
    return name == u"Emphasis" || name == u"Subtle Emphasis" || name == u"Intense Emphasis";
}

// No template name counts as both strong and emphasised.
bool TQXMarkdownSavingData::IsStrongEmphasisStyleTemplate(fw::UnicodeView)
{
    return false;
}

bool TQXMarkdownSavingData::IsBlockQuoteStyleTemplate(fw::UnicodeView name)
{
    return name == u"Quote" || name == u"Intense Quote";
}

// Pictures

TQXUnicodeString TQXMarkdownSavingData::GetImageStr(
    const TQXUnicodeString& location, const TQXUnicodeString& alt, const TQXUnicodeString& title)
{
    if (location.empty())
        return {};
    TQXUnicodeString l = QX_EncodeURL(location);
    Encode(l, false);
    // Trimming serves only the test; alternative text with visible characters keeps its outer
    // blanks.
    TQXUnicodeString a = fw::Trim(alt).empty() ? QXMarkdownDefaultAlt : alt;
    Encode(a, true);
    ChangeSpaces(a);
    TQXUnicodeString t = title;
    Encode(t, true);
    ChangeSpaces(t);
    // Location "a.png" with no alternative text and the title "My cat" gives ![Image](<a.png> "My
    // cat"), its blanks being placeholders until the line is saved, so a reference is never cut in
    // two.
    TQXUnicodeString result = u"![" + a + u"](<" + l + u">";
    if (!t.empty())
        result += TQXUnicodeString(1, SpacePlaceholder) + u"\"" + t + u"\"";
    return result + u")";
}

TQXUnicodeString TQXMarkdownSavingData::SaveSharedImage(fw::TImageList* imageList, int imageIndex,
    TQXGraphicFM* graphic, TCustomQXData& qxData, int itemNo, int imageListWidth, int imageListHeight)
{
    return FSharedImages->SaveSharedImage(imageList, imageIndex, graphic, fw::TAlphaColor(0xFFFFFFFF), qxData, itemNo,
        Path, imgSavePrefix, imgSaveNo, Options.Has(qxmdsoOverrideImages), false, qxsfMarkdown, imageListWidth,
        imageListHeight);
}

TQXUnicodeString TQXMarkdownSavingData::GetSharedImgStr(fw::TImageList* imageList, int imageIndex,
    TQXGraphicFM* graphic, TCustomQXData& qxData, int itemNo, const TQXUnicodeString& alt,
    const TQXUnicodeString& title, int imageListWidth, int imageListHeight)
{
    // The picture is saved first to learn its location; if that comes back empty, the reference is
    // empty too.
    return GetImageStr(
        SaveSharedImage(imageList, imageIndex, graphic, qxData, itemNo, imageListWidth, imageListHeight), alt, title);
}

} // namespace folian
