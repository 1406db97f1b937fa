// Fields: the built-in kinds, the results collected as text, placeholders of linked pictures, and the
// hyperlink and merge fields around the text being read.

#include "formats/rtf/fmxQXRTF.Reader.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"

#include <utility>

namespace folian {

namespace {

bool StartsWith(fw::UnicodeView s, fw::UnicodeView prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The kinds of field that the state's instruction names, tested once per instruction.
const TQXRTFReaderState::TFieldKind& FieldKindOf(const TQXRTFReaderState& state)
{
    // The answer is cached in the state and keyed by the instruction it was worked out for. An
    // instruction that grows or is replaced no longer equals `Code`, so the next question tests it
    // anew, and nobody has to reset the cache when FieldCode changes.
    TQXRTFReaderState::TFieldKind& kind = state.FieldKind;
    if (!kind.Known || kind.Code != state.FieldCode) {
        const TQXUnicodeString trimmed = fw::Trim(state.FieldCode);
        kind.Code = state.FieldCode;
        kind.Known = true;
        kind.Hyperlink = TQXRTFReader::IsHyperlinkField(trimmed);
        kind.Merge = TQXRTFReader::IsMergeField(trimmed);
    }
    return kind;
}

} // namespace

// Hyperlinks and merge fields

bool TQXRTFReader::IsHyperlinkField(fw::UnicodeView fieldCode)
{
    // A case-sensitive prefix test that expects trimmed text, as FieldKindOf passes it. PAGEREF
    // needs its own test because it does not begin with REF.
    return StartsWith(fieldCode, u"HYPERLINK") || StartsWith(fieldCode, u"REF") || StartsWith(fieldCode, u"PAGEREF");
}

bool TQXRTFReader::IsMergeField(fw::UnicodeView fieldCode)
{
    return StartsWith(fieldCode, u"MERGEFIELD");
}

// Looks at the current state first and then at the saved ones from the innermost outwards, so text
// in groups nested in a field's result still finds the field, and the nearest field wins. The
// pointer refers to a state the reader owns; null means no such field.
const TQXRTFReaderState* TQXRTFReader::FindHypertextState() const
{
    if (FieldKindOf(*FRTFState).Hyperlink)
        return FRTFState.get();
    for (auto it = FSaveList.rbegin(); it != FSaveList.rend(); ++it)
        if (FieldKindOf(**it).Hyperlink)
            return it->get();
    return nullptr;
}

// Searches apart from the hyperlink search, so a merge field inside a hyperlink, or the reverse,
// is found by both.
const TQXRTFReaderState* TQXRTFReader::FindMergeFieldState() const
{
    if (FieldKindOf(*FRTFState).Merge)
        return FRTFState.get();
    for (auto it = FSaveList.rbegin(); it != FSaveList.rend(); ++it)
        if (FieldKindOf(**it).Merge)
            return it->get();
    return nullptr;
}

bool TQXRTFReader::IsCurHypertext()
{
    return FindHypertextState() != nullptr;
}

// Clears `fieldCode` when there is no hyperlink, so a value the caller held before never survives
// a false result.
bool TQXRTFReader::GetCurHypertextFieldCode(TQXUnicodeString& fieldCode)
{
    const TQXRTFReaderState* state = FindHypertextState();
    fieldCode = state ? state->FieldCode : TQXUnicodeString();
    return state != nullptr;
}

bool TQXRTFReader::GetCurMergeFieldCode(TQXUnicodeString& fieldCode)
{
    const TQXRTFReaderState* state = FindMergeFieldState();
    fieldCode = state ? state->FieldCode : TQXUnicodeString();
    return state != nullptr;
}

TQXUnicodeString TQXRTFReader::GetCurFieldCode()
{
    return FRTFState->FieldCode;
}

// Built-in field kinds

bool TQXRTFReader::InsertExternalPicture(TQXRTFPosition& position)
{
    // Without a handler the picture would have nowhere to go, so this test comes before
    // GetExternalPicture, which may ask the host and read a file.
    if (!OnNewPicture)
        return false;
    try {
        TQXRTFExternalPicture picture = GetExternalPicture();
        if (!picture.Graphic)
            return false;
        if (picture.Invalid) {
            // Kept in case the field's result has no picture that is inserted instead.
            FRTFState->SetInvalidFieldPicture(std::move(picture.Graphic));
            return false;
        }
        // The table and paragraph state must be settled before the event, since the picture
        // becomes content at the current position.
        CheckTable(true);
        FinalizeParaProps();
        bool inserted = false;
        OnNewPicture(this, nullptr, picture.Graphic, position, picture.Location, inserted);
        FAfterTableRow = false;
        position = rtf_ts_ContinuePara;
        FRTFState->FieldPictureIncluded = true;
        return true;
    } catch (const EQXRTFReadAbandoned&) {
        // An abandoned read has to end the whole read. This clause stands before the catch-all,
        // which would turn it into a mere "not inserted".
        throw;
    } catch (...) {
        return false;
    }
}

bool TQXRTFReader::InsertSymbol(TQXRTFPosition&)
{
    const std::optional<TQXRTFSymbolField> symbol = GetSymbolFromField();
    if (!symbol)
        return false;
    TQXRTFCharProperties& charProps = FRTFState->CharProps();
    const int savedSize = charProps.SizeDoubleNormal;
    const TQXUnicodeString savedFont = charProps.FontNameDef;
    if (symbol->SizeDouble > 0)
        charProps.SizeDoubleNormal = symbol->SizeDouble;
    if (!symbol->FontName.empty())
        charProps.FontNameDef = symbol->FontName;
    // Puts size and font back on every way out, exceptions included, and fetches the properties
    // again instead of relying on the reference taken above.
    fw::ScopeGuard restore([&] {
        TQXRTFCharProperties& props = FRTFState->CharProps();
        props.SizeDoubleNormal = savedSize;
        props.FontNameDef = savedFont;
    });

    TQXRTFErrorCode result = rtf_ec_OK;
    // Code 0 and codes past the last Unicode code point give no output. 8364 gives one UTF-16
    // unit, while 128512 gives two, sent one after the other until one fails.
    if (symbol->IsUnicode && symbol->Code > 0 && symbol->Code <= 0x10FFFF) {
        // The character goes where the text around the field goes.
        const TRTFrds savedDest = FRTFState->rds;
        for (auto it = FSaveList.rbegin(); it != FSaveList.rend(); ++it)
            if ((*it)->rds != rdsField && (*it)->rds != rdsFldInst) {
                FRTFState->rds = (*it)->rds;
                break;
            }
        fw::ScopeGuard restoreDest([&] { FRTFState->rds = savedDest; });
        for (char16_t unit : QXU_UnicodeCharToUTF16(char32_t(symbol->Code)))
            if (result == rtf_ec_OK)
                result = OutputWideChar(unit);
        // Delivered before the guards run, so that the symbol goes out with its own font, size and
        // destination.
        if (result == rtf_ec_OK)
            result = DeliverPendingText();
    } else if (!symbol->IsUnicode && symbol->Code >= 0 && symbol->Code < 256) {
        result = OutputChar(static_cast<std::uint8_t>(symbol->Code), false, true);
        if (result == rtf_ec_OK)
            result = DeliverPendingText();
    }
    // The bool result cannot carry an error, so the first one is left in FFieldError, which
    // EndFieldInstGroup hands on.
    if (result != rtf_ec_OK && FFieldError == rtf_ec_OK)
        FFieldError = result;
    return true;
}

bool TQXRTFReader::InsertSeq(TQXRTFPosition& position)
{
    const std::optional<TQXRTFSeqField> seq = GetSeqFromField();
    // For `SEQ Figure \* roman \r 5` the host gets the name Figure, lower-case roman numbering and
    // a reset to 5.
    if (!seq || !DoNewSeq(position, seq->Name, seq->NumberingType, seq->Reset, seq->StartFrom))
        return false;
    FAfterTableRow = false;
    FRTFState->FieldInserted = true;
    return true;
}

bool TQXRTFReader::InsertPageNumberOrCount(TQXRTFPosition& position)
{
    const auto page = GetPageNumberOrCountFromField();
    if (!page)
        return false;
    const bool fired = page->first ? DoNewPageNumber(position, page->second) : DoNewPageCount(position, page->second);
    if (!fired)
        return false;
    FAfterTableRow = false;
    FRTFState->FieldInserted = true;
    return true;
}

bool TQXRTFReader::InsertPageCount(TQXRTFPosition& position)
{
    // Covers the DOCPROPERTY Pages form, which has no number format of its own here, hence the
    // fixed decimal type.
    if (!GetPageCountFromField() || !DoNewPageCount(position, rtf_pntDecimal))
        return false;
    FAfterTableRow = false;
    FRTFState->FieldInserted = true;
    return true;
}

bool TQXRTFReader::InsertOtherField(TQXRTFPosition& position)
{
    if (!OnField)
        return false;
    FRTFState->ApplyFieldTextCharProps();
    // The preset mode holds if the handler leaves it alone: the field's own result is then
    // inserted as usual.
    TQXRTFFieldResultMode mode = rtf_frm_Insert;
    OnField(this, FRTFState->FieldCode, {}, position, true, mode);
    switch (mode) {
    case rtf_frm_Skip:
        FAfterTableRow = false;
        FRTFState->FieldInserted = true;
        return true;
    case rtf_frm_CollectText:
        // Returns false like plain insertion, but the flag asks for the result as text, which
        // EndFieldResultTextGroup later offers through the same event.
        FRTFState->FieldNeedCollectText = true;
        return false;
    default:
        return false;
    }
}

// Ends of the field groups

TQXRTFErrorCode TQXRTFReader::EndFieldInstGroup()
{
    FFieldError = rtf_ec_OK;
    ProcessFields(FPosition);
    // Returns the error and clears it in one step, so it cannot leak into the next field.
    return std::exchange(FFieldError, rtf_ec_OK);
}

TQXRTFErrorCode TQXRTFReader::EndFieldResultTextGroup()
{
    if (!OnField)
        return rtf_ec_OK;
    // Text still in the temporary buffer is the tail of the result and must be added before the
    // event.
    FFieldResultText += TakeTmpString();
    FRTFState->ApplyFieldTextCharProps();
    TQXRTFFieldResultMode mode = rtf_frm_Insert;
    OnField(this, FRTFState->FieldCode, FFieldResultText, FPosition, false, mode);
    FFieldResultText.clear();
    return rtf_ec_OK;
}

TQXRTFErrorCode TQXRTFReader::EndFieldGroup()
{
    if (OnNewPicture && FRTFState->InvalidFieldPicture()) {
        // The linked picture could not be read and the result had no picture that was inserted: the
        // placeholder stands in for it, inside an enclosing hyperlink if there is one.
        fw::Owned<TQXGraphicFM> placeholder = FRTFState->TakeInvalidFieldPicture();
        FinalizeParaProps();
        QXGraphicHandler().AfterImportGraphic(placeholder.get());
        // The picture instruction gives way to that of the enclosing group, so that the handler
        // sees the surrounding field while the placeholder is delivered.
        FRTFState->FieldCode = FSaveList.empty() ? TQXUnicodeString() : FSaveList.back()->FieldCode;
        CheckTable(true);
        bool inserted = false;
        OnNewPicture(this, nullptr, placeholder, FPosition, {}, inserted);
        FPosition = rtf_ts_ContinuePara;
    }
    // Field data is dropped at the end of the group whether or not a placeholder went out, so
    // nothing carries over to a later field.
    FRTFState->FieldCode.clear();
    FRTFState->FieldPictureIncluded = false;
    FRTFState->SetInvalidFieldPicture(nullptr);
    FAfterTableRow = false;
    return rtf_ec_OK;
}

} // namespace folian
