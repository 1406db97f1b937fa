// Fields, hyperlinks, notes and math. Complex fields are a stack of open fields, each in a state that says what the
// runs read next are: instruction text, a result to read, a result to skip. A complete instruction is offered to the
// built-in field kinds of the base reader, then to the importer.

#include "formats/docx/fmxQXDocXReader.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <array>
#include <cstdint>

namespace folian {

TQXDocXMathReadEvent QXDocXMathReadEvent;

namespace {

/// Field codes that make the text they hold a link.
constexpr std::array<fw::UnicodeView, 3> hypertextPrefixes{u"HYPERLINK", u"REF", u"PAGEREF"};

/// A value between the quotes of a field instruction: a backslash escapes a quote or a backslash.
TQXUnicodeString QuotedFieldValue(fw::UnicodeView value)
{
    TQXUnicodeString result = u"\"";
    for (char16_t c : value) {
        if (c == u'"' || c == u'\\')
            result += u'\\';
        result += c;
    }
    result += u'"';
    return result;
}

/// Whether the field code, without leading blanks and in any case, begins with the prefix. Only the head is
/// upper-cased: an instruction can be long.
bool CodeStartsWith(fw::UnicodeView code, fw::UnicodeView prefix)
{
    std::size_t start = 0;
    while (start < code.size() && std::uint32_t(code[start]) <= 0x20)
        ++start;
    return fw::UpperCase(code.substr(start, prefix.size())) == prefix;
}

bool IsLinkCode(fw::UnicodeView code)
{
    for (fw::UnicodeView prefix : hypertextPrefixes)
        if (CodeStartsWith(code, prefix))
            return true;
    return false;
}

/// A note's text is read for at most this many of its references. A note has one; notes that refer to each other
/// more often would be read again for every path through them.
constexpr int maxNoteReads = 4;

/// Pops open fields until `count` remain.
void TruncateFields(std::vector<TQXOOXMLField>& fields, std::size_t count)
{
    if (fields.size() > count)
        fields.resize(count);
}

} // namespace

// The field stack

TQXOOXMLFieldProcessingState TQXDocXReader::GetCurFieldProcessingState() const
{
    return FFields.empty() ? fpsFieldNone : FFields.back().State;
}

TQXUnicodeString TQXDocXReader::GetCurFieldCode()
{
    return FFields.empty() ? TQXUnicodeString() : FFields.back().Code;
}

int TQXDocXReader::GetFieldIndex(fw::UnicodeView prefix) const
{
    for (int i = int(FFields.size()) - 1; i >= 0; --i)
        if (CodeStartsWith(FFields[std::size_t(i)].Code, prefix))
            return i;
    return -1;
}

void TQXDocXReader::UpdateFieldKinds()
{
    // Only the innermost field's code grows, so the entries that are out of date lie at the top; each is brought up
    // to date once after it last changed.
    std::size_t first = FFields.size();
    while (first > 0 && FFields[first - 1].KeyedSize != FFields[first - 1].Code.size())
        --first;
    for (std::size_t i = first; i < FFields.size(); ++i) {
        TQXOOXMLField& field = FFields[i];
        const int below = int(i) - 1;
        field.NearestLink = IsLinkCode(field.Code) ? int(i) : below >= 0 ? FFields[i - 1].NearestLink : -1;
        field.NearestMerge = CodeStartsWith(field.Code, u"MERGEFIELD") ? int(i)
            : below >= 0                                               ? FFields[i - 1].NearestMerge
                                                                       : -1;
        field.KeyedSize = field.Code.size();
    }
}

bool TQXDocXReader::IsCurHypertext()
{
    UpdateFieldKinds();
    return !FFields.empty() && FFields.back().NearestLink >= 0;
}

bool TQXDocXReader::GetCurHypertextFieldCode(TQXUnicodeString& fieldCode)
{
    UpdateFieldKinds();
    if (FFields.empty() || FFields.back().NearestLink < 0) {
        fieldCode.clear();
        return false;
    }
    fieldCode = fw::Trim(FFields[std::size_t(FFields.back().NearestLink)].Code);
    return true;
}

bool TQXDocXReader::GetCurMergeFieldCode(TQXUnicodeString& fieldCode)
{
    UpdateFieldKinds();
    const int index = FFields.empty() ? -1 : FFields.back().NearestMerge;
    fieldCode = index >= 0 ? FFields[std::size_t(index)].Code : TQXUnicodeString();
    return index >= 0;
}

// Complex fields

void TQXDocXReader::LoadFieldChar(const TQXXMLNode& node, TQXRTFPosition& position)
{
    const TQXUnicodeString type = GetAttribute(node, "w:fldCharType");
    const TQXOOXMLFieldProcessingState state = GetCurFieldProcessingState();
    if (type == u"begin") {
        const bool skipped = state == fpsResultForProcessedField || state == fpsFieldToSkip;
        FFields.push_back({{}, skipped ? fpsFieldToSkip : fpsFieldCode});
    } else if (type == u"separate") {
        if (state == fpsFieldCode)
            FFields.back().State
                = RunFieldHandlers(position) ? fpsResultForProcessedField : fpsResultForUnprocessedField;
    } else if (type == u"end") {
        // An end without a field is stray: it closes nothing.
        if (FFields.empty())
            return;
        if (state == fpsFieldCode) {
            FCurCharProperties->Assign(*FParaCharProperties);
            RunFieldHandlers(position);
            if (FCollectingText)
                EndCollectingFieldText(FFields.back().Code, position);
        }
        FFields.pop_back();
    }
}

bool TQXDocXReader::RunFieldHandlers(TQXRTFPosition& position)
{
    const bool processed = ProcessFields(position);
    if (processed)
        FParaReported = true;
    return processed;
}

void TQXDocXReader::CollectRunChild(const TQXXMLNode& run, const TQXXMLNode& child, TQXRTFPosition& position)
{
    const std::string_view name = child.Name();
    if (name == "w:fldChar") {
        // Fields inside the collected result are counted, so that their ends do not end the collection.
        const TQXUnicodeString type = GetAttribute(child, "w:fldCharType");
        if (type == u"begin")
            ++FCollectedFieldDepth;
        else if (type == u"end") {
            if (FCollectedFieldDepth > 0)
                --FCollectedFieldDepth;
            else if (GetCurFieldProcessingState() == fpsResultForUnprocessedField) {
                EndCollectingFieldText(FFields.back().Code, position);
                FFields.pop_back();
            }
        }
        return;
    }
    if (name == "mc:AlternateContent") {
        LoadAlternateContent(child, position);
        return;
    }
    if (FCollectedFieldDepth > 0)
        return;
    const bool tab = name == "w:tab";
    const bool ruby = name == "w:ruby";
    if (name != "w:t" && !tab && !ruby)
        return;
    if (FCollectingTextFirst) {
        LoadRunProperties(run);
        FCollectingTextFirst = false;
    }
    if (ruby)
        LoadRuby(child, position);
    else
        FCollectedText += tab ? TQXUnicodeString(u"\t") : GetNodeText(child);
}

void TQXDocXReader::EndCollectingFieldText(fw::UnicodeView fieldCode, TQXRTFPosition& position)
{
    if (OnField) {
        TQXRTFFieldResultMode mode = rtf_frm_Insert;
        FParaReported = true;
        OnField(this, fieldCode, FCollectedText, position, false, mode);
    }
    FCollectingText = false;
    FCollectingTextFirst = false;
    FCollectedText.clear();
    FCollectedFieldDepth = 0;
}

// Simple fields and hyperlinks

void TQXDocXReader::LoadSimpleField(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position)
{
    const std::size_t count = FFields.size();
    fw::ScopeGuard restore([&] { TruncateFields(FFields, count); });
    const TQXUnicodeString instruction = GetAttribute(node, "w:instr");
    if (!instruction.empty())
        FFields.push_back({instruction, fpsSimpleField});
    if (RunFieldHandlers(position))
        return;
    LoadRuns(node, paraPropsNode, position);
    if (FCollectingText)
        EndCollectingFieldText(instruction, position);
}

void TQXDocXReader::LoadHyperlink(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position)
{
    const TQXUnicodeString code = MakeHypertextFieldString(
        GetAttribute(node, "r:id"), GetAttribute(node, "w:anchor"), GetAttribute(node, "w:tooltip"));
    const std::size_t count = FFields.size();
    fw::ScopeGuard restore([&] { TruncateFields(FFields, count); });
    if (!code.empty())
        FFields.push_back({code, fpsSimpleField});
    LoadRuns(node, paraPropsNode, position);
}

TQXUnicodeString TQXDocXReader::MakeHypertextFieldString(
    fw::UnicodeView relationId, fw::UnicodeView anchor, fw::UnicodeView tooltip) const
{
    TQXUnicodeString target;
    if (!relationId.empty() && FCurrentHyperlinks)
        target = FCurrentHyperlinks->GetValue(relationId);
    return DoMakeHypertextFieldString(target, anchor, tooltip);
}

TQXUnicodeString TQXDocXReader::DoMakeHypertextFieldString(
    fw::UnicodeView target, fw::UnicodeView anchor, fw::UnicodeView tooltip)
{
    if (target.empty() && anchor.empty())
        return {};
    // The values are quoted with their quotes and backslashes escaped, as the importer reads them, so that none can end
    // a value early or add a switch.
    TQXUnicodeString result = u"HYPERLINK";
    if (!target.empty())
        result += u" " + QuotedFieldValue(target);
    if (!anchor.empty())
        result += u" \\l " + QuotedFieldValue(anchor);
    if (!tooltip.empty())
        result += u" \\o " + QuotedFieldValue(tooltip);
    return result;
}

// Built-in field kinds

bool TQXDocXReader::InsertExternalPicture(TQXRTFPosition& /*position*/)
{
    return false;
}

bool TQXDocXReader::InsertSymbol(TQXRTFPosition& position)
{
    const std::optional<TQXRTFSymbolField> symbol = GetSymbolFromField();
    if (!symbol)
        return false;
    return ReportSymbol(symbol->Code, symbol->IsUnicode, symbol->FontName, symbol->SizeDouble, position);
}

bool TQXDocXReader::ReportSymbol(
    int code, bool unicode, fw::UnicodeView fontName, int sizeDouble, TQXRTFPosition& position)
{
    TQXRTFCharProperties& chars = *FCurCharProperties;
    const int savedSize = chars.SizeDoubleNormal;
    const TQXUnicodeString savedFont = chars.FontNameDef;
    const bool savedCS = chars.IsCS;
    fw::ScopeGuard restore([&] {
        chars.SizeDoubleNormal = savedSize;
        chars.FontNameDef = savedFont;
        chars.IsCS = savedCS;
    });
    chars.IsCS = true;
    if (sizeDouble > 0)
        chars.SizeDoubleNormal = sizeDouble;
    if (!fontName.empty())
        chars.FontNameDef = TQXUnicodeString(fontName);
    TQXUnicodeString text;
    if (unicode)
        text = QXU_UnicodeCharToUTF16(char32_t(code));
    else if (code >= 0 && code < 256) {
        const char byte = char(code);
        text = QXU_AnsiToUnicode(0, fw::ByteView(&byte, 1));
    }
    if (text.empty())
        return false;
    ReportText(text, position);
    return true;
}

bool TQXDocXReader::InsertSeq(TQXRTFPosition& position)
{
    const std::optional<TQXRTFSeqField> seq = GetSeqFromField();
    return seq && DoNewSeq(position, seq->Name, seq->NumberingType, seq->Reset, seq->StartFrom);
}

bool TQXDocXReader::InsertPageNumberOrCount(TQXRTFPosition& position)
{
    const auto field = GetPageNumberOrCountFromField();
    if (!field)
        return false;
    return field->first ? DoNewPageNumber(position, field->second) : DoNewPageCount(position, field->second);
}

bool TQXDocXReader::InsertPageCount(TQXRTFPosition& position)
{
    return GetPageCountFromField() && DoNewPageCount(position, rtf_pntDecimal);
}

bool TQXDocXReader::InsertOtherField(TQXRTFPosition& position)
{
    if (!OnField)
        return false;
    TQXRTFFieldResultMode mode = rtf_frm_Insert;
    OnField(this, GetCurFieldCode(), u"", position, true, mode);
    switch (mode) {
    case rtf_frm_Insert:
        return false;
    case rtf_frm_CollectText:
        FCollectingText = true;
        FCollectingTextFirst = true;
        FCollectedFieldDepth = 0;
        return false;
    case rtf_frm_Skip:
        break;
    }
    return true;
}

// Notes

TQXXMLNode TQXDocXReader::CustomNoteMark(const TQXXMLNode& reference)
{
    if (!QXOOXML_GetNodeBoolValue(reference, "w:customMarkFollows") || !reference.HasAttribute("w:customMarkFollows"))
        return {};
    const TQXXMLNode next = reference.NextElementSibling();
    return next && next.Name() == "w:t" ? next : TQXXMLNode();
}

void TQXDocXReader::LoadNote(const TQXXMLNode& node, TQXRTFPosition& position)
{
    const TQXUnicodeString id = GetAttribute(node, "w:id");
    if (!OnNote || id.empty())
        return;
    const bool endnote = node.Name() == "w:endnoteReference";
    if (const TQXXMLNode mark = CustomNoteMark(node); mark && OnNoteText)
        OnNoteText(this, GetNodeText(mark));
    FParaReported = true;
    OnNote(this, rtf_ne_Character, position);
    position = rtf_ts_ContinuePara;
    const TQXXMLNode body = endnote ? GetEndnoteNode(id) : GetFootnoteNode(id);
    OnNote(this, rtf_ne_Start, position);
    if (endnote)
        OnNote(this, rtf_ne_EndNote, position);
    // A note whose text refers to itself, directly or through another, is read once.
    const bool reading = std::find(FNotesBeingRead.begin(), FNotesBeingRead.end(), body) != FNotesBeingRead.end();
    if (body && !reading && ++FNoteReads[(endnote ? u"e" : u"f") + id] <= maxNoteReads) {
        try {
            LoadNoteBody(body, endnote);
        } catch (const EQXRTFReadAbandoned&) {
            throw;
        } catch (...) {
            OnNote(this, rtf_ne_End, position);
            throw;
        }
    }
    OnNote(this, rtf_ne_End, position);
}

void TQXDocXReader::LoadNoteBody(const TQXXMLNode& body, bool endnote)
{
    TQXDocXState state;
    state.Store(*this);
    FNotesBeingRead.push_back(body);
    fw::ScopeGuard leave([&] {
        FNotesBeingRead.pop_back();
        DoneNoteLoading();
    });
    if (endnote)
        InitEndnoteLoading();
    else
        InitFootnoteLoading();
    LoadParagraphs(body, nullptr, {}, false);
    state.Restore(*this);
}

void TQXDocXReader::LoadNoteRef(const TQXXMLNode& /*node*/, TQXRTFPosition& position)
{
    if (!OnNote)
        return;
    FParaReported = true;
    OnNote(this, rtf_ne_Character, position);
    position = rtf_ts_ContinuePara;
}

// Math

void TQXDocXReader::LoadMathObject(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (!QXDocXMathReadEvent || !OnMathObject)
        return;
    fw::Owned<fw::TObject> item
        = QXDocXMathReadEvent(node, QXData, FParaCharProperties->Color, FParaCharProperties->SizeDouble());
    if (!item)
        return;
    OnMathObject(this, item, position);
    position = rtf_ts_ContinuePara;
}

} // namespace folian
