// The reader's passes: the token loop, the encoding restart, the flushing and dispatch of text, and
// progress.

#include "formats/html/fmxQXHtmlReader.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwTextDecoder.h"

namespace folian {

/// One token: text, a tag, or nothing (a dropped comment).
struct TQXHTMLReader::Token {
    TQXUnicodeString Text;
    fw::Owned<TQXTagInfo> Tag;
    bool Empty = false;
    bool Closed = false;
};

TQXHTMLReader::TQXHTMLReader() : FRootStyle(fw::Make<TQXHTMLStylesInfo>())
{
    FCurrentStyle = FRootStyle.get();
}

TQXHTMLReader::~TQXHTMLReader()
{
    FContext.Clear();
}

void TQXHTMLReader::Init()
{
    Inherited::Init();
    FRootStyle->OnGetBrowserStyles = TQXGetBrowserStylesEvent(this, &TQXHTMLReader::DoGetBrowserStyles);
    RegisterTagParsers();
}

void TQXHTMLReader::SetXHTML(bool value)
{
    FIsXHTML = value;
    if (value)
        FIsQuirksMode = false;
}

void TQXHTMLReader::RaiseProgress(TQXHTMLProgressStage stage, int percent)
{
    if (OnProgress)
        OnProgress(this, stage, static_cast<std::uint8_t>(percent));
}

// Loading

bool TQXHTMLReader::LoadFromStream(
    fw::TStream& stream, fw::UnicodeView basePath, bool strictXHTMLCheck, fw::TCodePage codePage)
{
    FStrictXHTMLCheck = strictXHTMLCheck;
    FStreamSize = stream.Size();
    FStreamInitialPosition = stream.Position();
    FCallProgress = FStreamSize - FStreamInitialPosition > 20480 && OnProgress;
    if (FCallProgress)
        RaiseProgress(qxhtmlprStarting, 0);
    bool result = false;
    try {
        FBasePath = basePath;
        FDocumentFiles.Folder = basePath;
        std::unique_ptr<fw::TTextDecoder> decoder;
        if (codePage != 0)
            decoder = std::make_unique<fw::TTextDecoder>(codePage);
        result = DoLoadFromStream(stream, std::move(decoder));
        if (result && FStopReason == qxhtmlsrEncoding) {
            stream.SetPosition(FStreamInitialPosition);
            const fw::TCodePage page = FReadCodePage;
            FReadCodePage = 0;
            result = DoLoadFromStream(stream, std::make_unique<fw::TTextDecoder>(page));
        }
    } catch (...) {
        if (FCallProgress)
            RaiseProgress(qxhtmlprEnding, 0);
        throw;
    }
    if (FCallProgress)
        RaiseProgress(qxhtmlprEnding, 0);
    return result;
}

bool TQXHTMLReader::CanChangeEncoding() const
{
    return FReader && !FReader->IsEncodingDefined() && !FContentDelivered;
}

bool TQXHTMLReader::SetNewEncoding(fw::TCodePage codePage)
{
    // UTF-16 and UTF-32 cannot be what a declaration read as 8-bit text claims.
    if (!CanChangeEncoding() || codePage == 0 || codePage == 1200 || codePage == 1201 || codePage == 12000
        || codePage == 12001 || !fw::TTextDecoder::IsKnown(codePage))
        return false;
    FReadCodePage = codePage;
    FStopReason = qxhtmlsrEncoding;
    return true;
}

bool TQXHTMLReader::DoLoadFromStream(fw::TStream& stream, std::unique_ptr<fw::TTextDecoder> decoder)
{
    FReader = std::make_unique<TQXStringReader>(this, stream, std::move(decoder), 1024);
    InitLoading();
    Token token;
    bool atEnd = false;
    try {
        for (;;) {
            if (!ProcessToken(token))
                break;
            token = Token();
            if (!ReadNext(token)) {
                atEnd = true;
                break;
            }
        }
    } catch (...) {
        // The open elements are closed and the pass's state freed before the failure goes on; a second
        // failure while closing is not the one to report.
        try {
            FinishPass(false, false, token.Text);
        } catch (...) {
            DoneLoading();
        }
        FReader.reset();
        throw;
    }
    FinishPass(atEnd, atEnd && !token.Tag, token.Text);
    FReader.reset();
    return true;
}

void TQXHTMLReader::InitLoading()
{
    FContext.Clear();
    FRootStyle->FreeChild();
    FCurrentStyle = FRootStyle.get();
    FHTMLSelectorList.Clear();
    FBrowserSelectorList.Clear();
    ResetStyles();
    FInlineRules.clear();
    FInlineRulesSeen.fill(0);
    FScratchInlineRules.Clear();
    FInnerText.clear();
    FSheetsBeingLoaded.clear();
    FBlockTagOpenedOrClosed = true;
    FLastTextEndedWithSpace = false;
    SetXHTML(false);
    FIsQuirksMode = true;
    FQuirksApplied = false;
    FStopReason = qxhtmlsrUnknown;
    HtmlTagOpenCounter = 0;
    BodyTagOpenCounter = 0;
    HeadTagOpenCounter = 0;
    WasBodyOpen = false;
    FStyleContextCount = 0;
    FContentDelivered = false;
    FCurrentTag = nullptr;
}

void TQXHTMLReader::FinishPass(bool atEnd, bool textReadLast, TQXUnicodeString& lastText)
{
    if (atEnd && textReadLast && !lastText.empty()) {
        // The rest of a page that leaves a script or a style sheet open is that element's text, which
        // the closing below delivers to it: no body is implied for it.
        if (!WasBodyOpen && !GetParser().ReadsRawText(*this) && !fw::Trim(lastText).empty())
            TagOpenWithoutText(u"body");
        FInnerText += lastText;
    }
    // Closing by name stops at the innermost element of that name: a page that opens its outermost element
    // again inside itself leaves the elements around that one open, and they are closed in turn.
    while (FContext.Count() > 0) {
        const int open = FContext.Count();
        TagAutoCloseToIndex(0);
        if (FContext.Count() >= open)
            break;
    }
    DoneLoading();
}

void TQXHTMLReader::DoneLoading()
{
    FRootStyle->FreeChild();
    FCurrentStyle = FRootStyle.get();
    FStyleContextCount = 0;
    if (FBrowserStyle)
        FBrowserStyle->SetDetachedParent(nullptr);
}

bool TQXHTMLReader::ProcessToken(Token& token)
{
    if (token.Tag)
        return ProcessInfo(std::move(token.Tag), token.Empty, token.Closed);
    if (FInnerText.empty())
        FInnerText.swap(token.Text);
    else
        FInnerText += token.Text;
    return true;
}

bool TQXHTMLReader::ReadNext(Token& token)
{
    const TQXTagParser& parser = GetParser();
    if (!parser.ReadInnerText(*FReader, token.Text))
        return false;
    if (!token.Text.empty())
        return true;
    TQXUnicodeString name;
    TQXUnicodeString fallback;
    if (!parser.ReadTag(*FReader, name, token.Empty, token.Closed, token.Tag, fallback))
        return false;
    if (!fallback.empty()) {
        TQXUnicodeString more;
        const bool ok = parser.ReadInnerText(*FReader, more);
        token.Text = fallback + more;
        return ok;
    }
    return true;
}

// Text

void TQXHTMLReader::FlushText(bool inlineTag)
{
    if (FInnerText.empty())
        return;
    // A blank after text that ended with one collapses, before any tag.
    const bool afterStart = FBlockTagOpenedOrClosed || FLastTextEndedWithSpace;
    const bool beforeEnd = !inlineTag;
    const TQXTagParser& parser = GetParser();
    const TQXHTMLWhiteSpace ws = FCurrentStyle ? FCurrentStyle->WhiteSpace : htmlwsNormal;
    const bool keepSpaces = ws == htmlwsPre || ws == htmlwsPreWrap || ws == htmlwsBreakSpaces;
    const bool keepLineBreaks = keepSpaces || ws == htmlwsPreLine;
    TQXUnicodeString text = parser.GetInnerText(*this, FInnerText, keepSpaces, keepLineBreaks, afterStart, beforeEnd);
    FInnerText.clear();
    // The parser may open implied elements, which set the pending text aside and give it back; a failure
    // leaves the text pending, for the elements that the failure closes.
    try {
        parser.HandleText(text, *this);
    } catch (...) {
        FInnerText = std::move(text);
        throw;
    }
    if (!text.empty()) {
        HandleText(text);
        FBlockTagOpenedOrClosed = false;
        FLastTextEndedWithSpace = text.back() == u' ';
    }
    FInnerText.clear();
}

void TQXHTMLReader::HandleText(const TQXUnicodeString& text)
{
    if (FContext.Contains(u"script")) {
        if (OnScript)
            OnScript(this, text);
        return;
    }
    if (FContext.Contains(u"title")) {
        if (OnTitle)
            OnTitle(this, text);
        return;
    }
    if (FContext.Contains(u"style"))
        return;
    const TQXUnicodeString last = FContext.LastTagName();
    FContentDelivered = true;
    if (last == u"svg") {
        if (OnSVG)
            OnSVG(this, text);
    } else if (last == u"math" && OnMath)
        OnMath(this, text);
    else if (OnText)
        OnText(this, text);
}

} // namespace folian
