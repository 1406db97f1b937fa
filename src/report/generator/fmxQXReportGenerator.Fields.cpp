// Field insertion: the value of one field, in its requested type and format, put where the field was.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/data/fmxQXReportFunctions.h"
#include "report/generator/fmxQXReportFieldInsert.h"
#include "report/visuals/fmxQXReportValueFormat.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwFloatFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"
#include "printing/fmxQXReport.h"

#include <algorithm>

namespace tabulon {

namespace {

// This test and the two below compare positions in the enumeration, so they rest on its order: a
// new type placed inside a range joins it, and one placed outside is left out.
bool IsBinaryType(TQXReportFieldType t)
{
    return t >= qxrftBlob && t <= qxrftMetafile;
}

// A qxrftBlob is not decided here: its bytes may be a document or a picture, so the callers test
// it beside this range.
bool IsDocumentType(TQXReportFieldType t)
{
    return t >= qxrftAnsiMemo && t <= qxrftMarkdown;
}

// Like the document range, this is used together with a separate test for qxrftBlob, whose content
// is not known from its type.
bool IsPictureType(TQXReportFieldType t)
{
    return t >= qxrftGraphic && t <= qxrftMetafile;
}

/// The types that a text can be loaded as a document from.
bool IsTextDocumentType(TQXReportFieldType t)
{
    // qxrftAnsiMemo is absent because AdjustFieldTypes and ProcessVariable turn it into
    // qxrftUnicodeMemo before a text gets this far.
    return t == qxrftUnicodeMemo || t == qxrftRTF || t == qxrftHTML || t == qxrftMarkdown;
}

// Packs a text into the bytes that InsertDocument reads. The encoding depends on the type: HTML
// and Markdown go out as UTF-8, the other types as UTF-16.
fw::Owned<fw::TMemoryStream> TextAsStream(fw::UnicodeView text, TQXReportFieldType type)
{
    auto stream = fw::Make<fw::TMemoryStream>();
    if (type == qxrftHTML || type == qxrftMarkdown) {
        const fw::RawByteString utf8 = fw::UnicodeToUtf8(text);
        stream->Write(utf8.data(), std::int64_t(utf8.size()));
    } else {
        // UTF-16, little-endian, as the loaders read a Unicode text.
        std::string bytes;
        bytes.reserve(text.size() * 2);
        for (char16_t c : text) {
            // Low byte first: the letter A, 0x0041, is written as 41 00. Splitting by hand makes
            // the result independent of the machine's byte order.
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        stream->Write(bytes.data(), std::int64_t(bytes.size()));
    }
    // Writing leaves the position at the end, where a loader would find nothing to read.
    stream->SetPosition(0);
    return stream;
}

} // namespace

// ---- Types

bool TCustomQXReportGenerator::AdjustFieldTypes(
    TQXReportFieldType& sourceType, TQXReportFieldType& targetType, bool /*isEmpty*/, bool allowBlobs)
{
    // Both types may be changed. The source type decides how the value is read from the data, the
    // target type what it is put into the report as. With no type asked for, the value keeps its
    // own.
    if (targetType == qxrftUnknown) {
        targetType = sourceType;
        return true;
    }
    if (targetType == qxrftText) {
        // Asking for text makes the source text as well, so the value is read as a string from the
        // start and no conversion is needed later. This holds for any source type.
        sourceType = qxrftText;
        return true;
    }
    if (sourceType == targetType || sourceType == qxrftUnknown)
        return true;
    bool ok = false;
    switch (sourceType) {
    case qxrftText:
        // Accepted on the type alone: whether the text really is a number, a truth value or a date
        // is not known yet, and InsertText tests the numbers and truth values.
        if (targetType == qxrftInteger || targetType == qxrftFloat || targetType == qxrftBoolean
            || IsDateTimeFieldType(targetType)) {
            ok = true;
        } else if (allowBlobs) {
            // The text is already Unicode, so it is loaded as a Unicode document rather than an
            // ANSI one.
            if (targetType == qxrftAnsiMemo)
                targetType = qxrftUnicodeMemo;
            ok = IsTextDocumentType(targetType);
        }
        break;
    case qxrftInteger:
        // An integer may count minutes, seconds or milliseconds, which InsertInteger turns into a
        // time of day. A Float has no such cast.
        ok = targetType == qxrftFloat || targetType == qxrftBoolean || targetType == qxrftMinutes
            || targetType == qxrftSeconds || targetType == qxrftMilliseconds;
        break;
    case qxrftFloat:
        ok = targetType == qxrftInteger || targetType == qxrftBoolean;
        break;
    case qxrftDateTime:
    case qxrftDate:
    case qxrftTime:
        // Within the date and time family the source follows the target, so that one value can be
        // shown as a date, a time or both.
        ok = targetType == qxrftDateTime || targetType == qxrftDate || targetType == qxrftTime;
        if (ok)
            sourceType = targetType;
        break;
    case qxrftBoolean:
    case qxrftMinutes:
    case qxrftSeconds:
    case qxrftMilliseconds:
        // Accepted for any target; the choice of what is possible is left to the insertion that
        // follows.
        ok = true;
        break;
    default:
        // Bytes can be relabelled as another kind of bytes: a blob asked for as RTF is then loaded
        // as RTF, because the source type is what picks the loader.
        ok = IsBinaryType(sourceType) && IsBinaryType(targetType);
        if (ok)
            sourceType = targetType;
        break;
    }
    // After a refusal the pair is consistent again, so a caller whose error is passed over can go
    // on with the value in its own type.
    if (!ok)
        targetType = sourceType;
    return ok;
}

bool TCustomQXReportGenerator::CanBeConvertedToText(TQXReportQueryProcessor& queryProcessor, TQXReportField field)
{
    const TQXReportFieldType type = queryProcessor.GetFieldType(field);
    // A field of any picture, or of bytes that may be one, is text only when no picture kind is recognised.
    if (type == qxrftBlob || type == qxrftGraphic) {
        // The content is looked at, not just the type. A field without a stream counts as
        // convertible, as there is no picture in it.
        fw::Owned<fw::TStream> stream = queryProcessor.GetAsStream(field);
        return !stream || folian::TQXGraphicHandler::GetStreamGraphicType(*stream) == folian::qxgtOther;
    }
    // The types from qxrftBitmap to qxrftMetafile are pictures by definition and need no look at
    // the data. Documents lie outside that range and can be read as text.
    return type < qxrftBitmap || type > qxrftMetafile;
}

// ---- Dispatch

TQXProceed TCustomQXReportGenerator::DoInsertField(folian::TCustomQXData* qxData, int& itemNo, int& offs,
    fw::UnicodeView fieldText, TQXReportGenerationSession& session, fw::UnicodeString& s, bool& itemDeleted)
{
    // Finds the kind of field from its first character and hands it to the method for that kind.
    // The result says whether the run goes on; the text that replaces the field, or an error
    // message, is put in by that method.
    itemDeleted = false;
    TQXInsertFieldContext context{*this, qxData, itemNo, offs, fieldText, session, s, itemDeleted};
    // A quoted item hides its mark behind the quote: both %Name and '%Name' are variables. The
    // size test protects the second character, and an empty text falls to ProcessField through the
    // zero.
    const char16_t kind = fieldText.size() > 1 && fieldText.front() == u'\''
        ? fieldText[1]
        : (fieldText.empty() ? u'\0' : fieldText[0]);
    switch (kind) {
    case u'#':
        return context.ProcessCrossTabField();
    case u'$':
        return context.ProcessCommand();
    case u'%':
        return context.ProcessVariable();
    case u'=':
        return context.ProcessExpression();
    default:
        return context.ProcessField();
    }
}

// ---- Type and format of a field

TQXProceed TQXInsertFieldContext::ExtractTypeAndFormat(
    fw::UnicodeString& rest, fw::UnicodeString& typeName, fw::UnicodeString& format)
{
    // When the handler goes on, the caller continues with whatever was extracted. When the run
    // stops, the message takes the value's place, so the spot of the error can be seen in the
    // report.
    if (TCustomQXReportGenerator::DoExtractTypeAndFormat(rest, typeName, format))
        return qxGoOn;
    const TQXProceed result = Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
    if (!result)
        InsertError(qxrgtiTypeOrFormatError, format);
    return result;
}

TQXProceed TQXInsertFieldContext::ResolveType(fw::UnicodeView typeName, TQXReportFieldType& sourceType,
    TQXReportFieldType& targetType, TQXReportCustomFieldObject*& fieldObject, bool isEmpty, fw::UnicodeView errorName,
    bool& stop)
{
    // Turns the type word into a target type and perhaps a custom object. Callers test stop and
    // not just the result: it is set when a refusal ends the run, and then the error text is
    // already in place. A refusal that is passed over leaves a usable pair of types.
    stop = false;
    targetType = qxrftUnknown;
    fieldObject = nullptr;
    const auto refuse = [&](TQXReportGeneratorError code, fw::UnicodeView shown) {
        const TQXProceed result = Generator.ShowError(code, &Session, FieldText);
        if (!result) {
            InsertError(qxrgtiTypeOrFormatError, shown);
            stop = true;
        }
        return result;
    };
    if (!typeName.empty() && !GetFieldType(typeName, Generator.Texts()->GetText(qxrgtiQXF), targetType, fieldObject)) {
        if (TQXProceed result = refuse(qxrgeFieldUnknownType, typeName); !result)
            return result;
        // The lookup may have written to both outputs before it failed, so they are reset and the
        // field is treated as having no type word.
        targetType = qxrftUnknown;
        fieldObject = nullptr;
    }
    if (fieldObject) {
        // The last argument has the same meaning as in the AdjustFieldTypes call below: documents
        // and pictures are possible only when the target is not a plain string.
        targetType = fieldObject->GetFieldType(typeName, sourceType, !IntoString());
        if (targetType == qxrftUnknown) {
            if (TQXProceed result = refuse(qxrgeInvalidTypeCast, errorName); !result)
                return result;
            // Without the object the value is inserted in its own type, by the ordinary path.
            fieldObject = nullptr;
            targetType = sourceType;
        }
        return qxGoOn;
    }
    // On failure AdjustFieldTypes has already set the target back to the source type, so nothing
    // is left to repair here when the error is passed over.
    if (!TCustomQXReportGenerator::AdjustFieldTypes(sourceType, targetType, isEmpty, !IntoString()))
        return refuse(qxrgeInvalidTypeCast, errorName);
    return qxGoOn;
}

// ---- Kinds of field

TQXProceed TQXInsertFieldContext::ProcessField()
{
    fw::UnicodeString rest(FieldText);
    fw::UnicodeString first;
    ExtractNextItem(rest, first);
    // An item that ends with a closing parenthesis is an aggregate, not a field. What remains in
    // rest, the type and format, goes along with it.
    if (!first.empty() && first.back() == u')')
        return ProcessFunction(first, std::move(rest));

    TQXReportQueryProcessor* queryProcessor = nullptr;
    TQXReportField field;
    fw::UnicodeString queryName;
    fw::UnicodeString fieldName;
    const TQXProceed found
        = Generator.ParseFieldName(first, Session, queryProcessor, field, queryName, fieldName, false);
    // The processor is tested first because a field has no meaning without one. The message is put
    // in whether or not the run goes on; ParseFieldName has already decided that, and its verdict
    // is returned.
    if (!queryProcessor) {
        InsertError(qxrgtiUnknownTableGenerationRule, queryName);
        return found;
    }
    if (!field) {
        InsertError(qxrgtiUnknownField, fieldName);
        return found;
    }
    const auto invalidValue = [&] {
        InsertError(qxrgtiInvalidFieldValue, fieldName);
        return Generator.ShowError(qxrgeFieldInvalidValue, &Session, fieldName);
    };
    // The event handler, the reading and the inserting all run inside this block, so an exception
    // from any of them ends as an invalid value in the report instead of breaking off the run.
    try {
        if (Generator.OnGetField)
            Generator.OnGetField(&Generator, queryName, fieldName, &Session);
        fw::UnicodeString typeName;
        fw::UnicodeString format;
        if (TQXProceed result = ExtractTypeAndFormat(rest, typeName, format); !result)
            return result;
        TQXReportFieldType sourceType = queryProcessor->GetFieldType(field);
        // A string can hold no document or picture, so a binary field is read as text from here
        // on. For a recognised picture the text branch below then inserts an empty string.
        if (IntoString() && IsBinaryType(sourceType))
            sourceType = qxrftText;
        const bool isEmpty = queryProcessor->IsFieldEmpty(field);
        TQXReportFieldType targetType = qxrftUnknown;
        TQXReportCustomFieldObject* fieldObject = nullptr;
        bool stop = false;
        const TQXProceed resolved = ResolveType(typeName, sourceType, targetType, fieldObject, isEmpty, first, stop);
        // A refusal that was passed over also returns through resolved, so stop is the test that
        // counts here.
        if (stop)
            return resolved;

        if (fieldObject) {
            // A binary result has no place in a string: the field simply vanishes, without an
            // error.
            if (IntoString() && IsBinaryType(targetType))
                return qxGoOn;
            // What the object reads follows the data: a picture comes as its stream, a number as a value.
            fw::Owned<fw::TStream> stream;
            fw::Variant value;
            if (IsBinaryType(sourceType)) {
                stream = queryProcessor->GetAsStream(field);
                if (!stream)
                    return qxGoOn;
            } else {
                value = queryProcessor->GetAsVariant(field, true);
            }
            return InsertCustomFieldObject(
                *fieldObject, fieldName, typeName, format, std::move(value), std::move(stream), targetType);
        }
        // An empty field leaves nothing in the report. The test comes after the custom object,
        // which may want to show something for an empty value too.
        if (isEmpty)
            return qxGoOn;

        // The source type selects the getter, the target type travels on to the conversion. This
        // is why AdjustFieldTypes and the line for strings above rewrite the source type.
        switch (sourceType) {
        case qxrftText:
            // A picture has no readable text, so an empty string is inserted rather than its
            // bytes.
            return InsertText(targetType,
                TCustomQXReportGenerator::CanBeConvertedToText(*queryProcessor, field)
                    ? queryProcessor->GetAsString(field)
                    : fw::UnicodeString(),
                format);
        case qxrftInteger:
            return InsertInteger(targetType, queryProcessor->GetAsInteger(field), format);
        case qxrftFloat:
            return InsertFloat(targetType, queryProcessor->GetAsFloat(field), format);
        case qxrftBoolean:
            return InsertBoolean(targetType, queryProcessor->GetAsBoolean(field), format);
        default:
            break;
        }
        // The date and time types are handled by one test after the switch; what is left after
        // that must be binary or is unsupported.
        if (IsDateTimeFieldType(sourceType))
            return InsertDateTime(targetType, queryProcessor->GetAsDateTime(field), format);
        if (!IsBinaryType(sourceType)) {
            InsertError(qxrgtiUnsupportedFieldType, fieldName);
            return Generator.ShowError(qxrgeFieldUnsupportedType, &Session, fieldName);
        }

        fw::Owned<fw::TStream> stream = queryProcessor->GetAsStream(field);
        if (!stream)
            return qxGoOn;
        bool formatValid = true;
        bool inserted = false;
        // Done before a document may be loaded. A blob might turn out to be one, so it is
        // included.
        if (sourceType == qxrftBlob || IsDocumentType(sourceType))
            Session.ResetTempStyles();
        // A blob is tried as a picture first and as a document if that fails; a type that names
        // one kind is tried as that kind alone.
        if (sourceType == qxrftBlob || IsPictureType(sourceType))
            inserted = InsertGraphic(QXData, ItemNo, Offs, *stream, sourceType, format, nullptr, nullptr, formatValid);
        if (!inserted && (sourceType == qxrftBlob || IsDocumentType(sourceType)))
            inserted = InsertDocument(
                QXData, *Session.HiddenViewer(), ItemNo, Offs, *stream, sourceType, format, formatValid);
        if (!inserted)
            return invalidValue();
        // The content is already in the report at this point; the bad format is reported, but it
        // does not undo the insertion.
        if (!formatValid)
            return Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
        return qxGoOn;
    } catch (const std::exception&) {
        return invalidValue();
    }
}

TQXProceed TQXInsertFieldContext::ProcessFunction(fw::UnicodeView first, fw::UnicodeString rest)
{
    // Early returns of DoProcessFunction, such as the one for an unknown function, leave inserted
    // false. The host's text for an invalid result then fills the place of the field.
    bool inserted = false;
    const TQXProceed result = DoProcessFunction(first, std::move(rest), inserted);
    if (!inserted)
        InternalInsertString(Generator.Texts()->GetText(qxrgtiInvalidFunctionResult), true, 0);
    return result;
}

TQXProceed TQXInsertFieldContext::DoProcessFunction(fw::UnicodeView first, fw::UnicodeString rest, bool& inserted)
{
    // Sets inserted once the call has been checked and resolved, which tells ProcessFunction that
    // a value or a message is being put in here.
    inserted = false;
    const std::optional<TQXAggregateCall> call = QXSplitAggregateCall(first);
    if (!call)
        return Generator.ShowError(qxrgeFuncParenthesisExpected, &Session, FieldText);
    TQXReportFunction func = qxrfMin;
    TQXReportCustomAggregateFunctionCalculator* calculator = nullptr;
    if (!GetAggregateFunction(call->Name, func, calculator))
        return Generator.ShowError(qxrgeFuncUnknown, &Session, FieldText);
    IQXReportValueMatrix* ifc = nullptr;
    int valueIndex = 0;
    if (!Session.GetCrossTabValues(call->Argument, ifc, valueIndex) || !ifc)
        return Generator.ShowError(qxrgeFuncBadParam, &Session, FieldText);
    const TQXReportFieldType valueType = ifc->GetFieldType(valueIndex);
    // The type of the result depends on the function and not just on the values it works on, so it
    // is asked for separately: from the plug-in if it computes the function, otherwise from the
    // built-in table.
    TQXReportFieldType sourceType
        = calculator ? calculator->GetFunctionFieldType(call->Name, valueType) : GetFunctionFieldType(func, valueType);
    fw::UnicodeString typeName;
    fw::UnicodeString format;
    if (TQXProceed result = ExtractTypeAndFormat(rest, typeName, format); !result)
        return result;
    TQXReportFieldType targetType = qxrftUnknown;
    TQXReportCustomFieldObject* fieldObject = nullptr;
    bool stop = false;
    if (TQXProceed result = ResolveType(typeName, sourceType, targetType, fieldObject, false, FieldText, stop); stop)
        return result;

    // Set before the calculation, because both of its outcomes put in a text of their own. Setting
    // it later would add the message a second time when the calculation fails.
    inserted = true;
    fw::Variant value;
    const bool calculated = calculator ? calculator->CalculateFunction(call->Name, *ifc, valueIndex, value)
                                       : CalculateAggregateFunction(func, *ifc, valueIndex, value);
    // Values that give no result, unlike an unknown function, raise no error: the message is shown
    // and the run goes on.
    if (!calculated) {
        InternalInsertString(Generator.Texts()->GetText(qxrgtiInvalidFunctionResult), true, 0);
        return qxGoOn;
    }
    if (fieldObject)
        return InsertCustomFieldObject(*fieldObject, FieldText, typeName, format, std::move(value), {}, targetType);
    // A type word may have made the result text: it goes in as text then, as any other result does.
    bool handled = false;
    return InsertValue(sourceType, targetType, value, format, handled);
}

TQXProceed TQXInsertFieldContext::ProcessVariable()
{
    fw::UnicodeString rest(FieldText);
    fw::UnicodeString first;
    ExtractNextItem(rest, first);
    // Drops the leading "%". An empty item is tested first, as substr(1) would throw on it.
    const fw::UnicodeString name = first.empty() ? fw::UnicodeString() : first.substr(1);
    if (fw::Trim(name).empty()) {
        InsertError(qxrgtiUnknownVariable, {});
        return Generator.ShowError(qxrgeVariableInvalidName, &Session, {});
    }
    fw::UnicodeString value;
    fw::TObject* object = nullptr;
    if (!Session.GetVariableValue(name, value, object)) {
        InsertError(qxrgtiUnknownVariable, name);
        return Generator.ShowError(qxrgeVariableUnknown, &Session, name);
    }
    fw::UnicodeString typeName;
    fw::UnicodeString format;
    if (TQXProceed result = ExtractTypeAndFormat(rest, typeName, format); !result)
        return result;
    // The word "object" asks for the object behind the variable instead of its text. It cannot go
    // into a plain string, which is tested first so that InsertObject is not called without a
    // document.
    if (fw::SameText(typeName, u"object")) {
        bool formatValid = true;
        if (IntoString() || !InsertObject(QXData, ItemNo, Offs, object, format, formatValid)) {
            InsertError(qxrgtiInvalidVariableValue, name);
            return Generator.ShowError(qxrgeVariableUnsupportedObject, &Session, name);
        }
        if (!formatValid)
            return Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
        return qxGoOn;
    }
    // A variable is text unless a document type is named. Words for other types, such as a number
    // or a date, leave it as text without an error, and so does an unknown word.
    TQXReportFieldType targetType = qxrftText;
    TQXReportFieldType asked = qxrftUnknown;
    TQXReportCustomFieldObject* fieldObject = nullptr;
    if (!typeName.empty() && GetFieldType(typeName, Generator.Texts()->GetText(qxrgtiQXF), asked, fieldObject)) {
        // The value is Unicode text already, as in AdjustFieldTypes.
        if (asked == qxrftAnsiMemo)
            asked = qxrftUnicodeMemo;
        if (IsTextDocumentType(asked))
            targetType = asked;
    }
    return InsertText(targetType, value, format);
}

TQXProceed TQXInsertFieldContext::ProcessCrossTabField()
{
    // A cross-tab field has a value only while a cross-tab is being generated, so anywhere else it
    // is an error and not an empty value.
    if (!Session.CrossTab) {
        const TQXProceed result = Generator.ShowError(qxrgeCrossTabWrongContext, &Session, FieldText);
        InsertError(qxrgtiUnknownField, FieldText);
        return result;
    }
    fw::UnicodeString rest(FieldText);
    fw::UnicodeString first;
    ExtractNextItem(rest, first);
    // The minimum keeps the start inside the view: for an empty first item substr(1) would throw,
    // while substr(0) gives an empty name, which stands for the cross-tab's own field.
    const fw::UnicodeString name
        = QXCrossTabFieldName(Session, fw::UnicodeView(first).substr(std::min<std::size_t>(1, first.size())));
    const fw::UnicodeString shownName = u"#" + name;
    fw::Variant value;
    if (!Session.GetCrossTabField(name, value)) {
        InsertError(qxrgtiUnknownField, shownName);
        return Generator.ShowError(qxrgeCrossTabUnknownField, &Session, name);
    }
    // What is left in rest is the type and format; they are handled in the same way as for an
    // expression.
    return InsertComputedValue(value, rest, shownName);
}

TQXProceed TQXInsertFieldContext::ProcessExpression()
{
    fw::UnicodeString rest(FieldText);
    fw::UnicodeString first;
    ExtractNextItem(rest, first);
    const fw::UnicodeString expression = first.empty() ? fw::UnicodeString() : first.substr(1);
    fw::Variant value;
    TQXReportExpressionCalculator* calculator = Generator.Calculator();
    // The message goes in first and the error is raised afterwards, so the place in the report is
    // marked even if the run ends there. ReportExpressionError passes on a stop that came from
    // inside the expression.
    if (!calculator || !calculator->Execute(expression, value)) {
        InsertError(qxrgtiErrorInExpression, expression);
        return ReportExpressionError(expression);
    }
    return InsertComputedValue(value, rest, expression);
}

TQXProceed TQXInsertFieldContext::InsertComputedValue(
    const fw::Variant& value, fw::UnicodeString& rest, fw::UnicodeView shownName)
{
    // Common end for cross-tab fields and expressions. No field type is declared for these, so the
    // source type comes from the value itself.
    TQXReportFieldType sourceType = TQXReportQueryProcessor::GetVariantType(value);
    fw::UnicodeString typeName;
    fw::UnicodeString format;
    if (TQXProceed result = ExtractTypeAndFormat(rest, typeName, format); !result)
        return result;
    TQXReportFieldType targetType = qxrftUnknown;
    TQXReportCustomFieldObject* fieldObject = nullptr;
    bool stop = false;
    const TQXProceed resolved
        = ResolveType(typeName, sourceType, targetType, fieldObject, VarIsClearOrNull(value), shownName, stop);
    if (stop)
        return resolved;
    if (fieldObject)
        return InsertCustomFieldObject(*fieldObject, shownName, typeName, format, value, {}, targetType);
    bool handled = false;
    const TQXProceed result = InsertValue(sourceType, targetType, value, format, handled);
    // An unhandled value is one whose type has no insertion below, and it gets the unsupported
    // type message. A null value counts as handled and leaves the place empty.
    if (handled)
        return result;
    InsertError(qxrgtiUnsupportedFieldType, shownName);
    return Generator.ShowError(qxrgeFieldUnsupportedType, &Session, shownName);
}

// ---- Conversion by target type

TQXProceed TQXInsertFieldContext::InsertValue(TQXReportFieldType sourceType, TQXReportFieldType targetType,
    const fw::Variant& value, fw::UnicodeString& format, bool& handled)
{
    // Dispatches on the source type, which ResolveType may have changed: a date asked for as text
    // arrives as qxrftText and is turned into a string here. With handled false nothing has been
    // inserted and the message is up to the caller.
    handled = true;
    if (VarIsClearOrNull(value))
        return qxGoOn;
    try {
        switch (sourceType) {
        case qxrftText:
            return InsertText(targetType, VarToUStr(value), format);
        case qxrftInteger:
            return InsertInteger(targetType, value.AsInt64(), format);
        case qxrftFloat:
            return InsertFloat(targetType, value.AsDouble(), format);
        case qxrftBoolean:
            return InsertBoolean(targetType, value.AsBoolean(), format);
        default:
            break;
        }
        if (IsDateTimeFieldType(sourceType))
            return InsertDateTime(targetType, value.AsDateTime(), format);
    } catch (const fw::Exception&) {
        return Generator.ShowError(qxrgeFieldInvalidValue, &Session, FieldText);
    }
    handled = false;
    return qxGoOn;
}

TQXProceed TQXInsertFieldContext::InsertText(
    TQXReportFieldType targetType, fw::UnicodeView value, fw::UnicodeString& format)
{
    // The value is not lost when it cannot be converted: it goes in as plain text, and the error
    // carries the field and the value together, in the form {field}:value.
    const auto unconverted = [&] {
        (void)DoInsertText(value, true, format);
        fw::UnicodeString related = u"{" + fw::UnicodeString(FieldText) + u"}:";
        related += value;
        return Generator.ShowError(qxrgeFieldInvalidValue, &Session, related);
    };
    switch (targetType) {
    case qxrftText:
        return DoInsertText(value, true, format);
    case qxrftInteger: {
        // A whole number only: "12.7" is no integer.
        fw::Variant number = fw::Trim(value);
        if (!VarToNumber(number, true))
            return unconverted();
        // A whole number may still not fit 64 bits; the exception is then treated like any other
        // text that is no integer.
        try {
            return DoInsertInteger(number.AsInt64(), format);
        } catch (const fw::Exception&) {
            return unconverted();
        }
    }
    case qxrftFloat: {
        fw::Variant number = fw::Trim(value);
        // Fractions are allowed here, in contrast to the integer case above. Both trim the text
        // first, so blanks around a number do no harm.
        if (!VarToNumber(number, false))
            return unconverted();
        return DoInsertFloat(number.AsDouble(), format);
    }
    case qxrftBoolean: {
        bool truth = false;
        // Accepts the default words as well as the host's own texts for true and false.
        if (!Generator.EvaluateString(fw::Trim(value), truth))
            return unconverted();
        return DoInsertBoolean(truth, format);
    }
    default:
        break;
    }
    // What is left must be a document. Date and time targets pass AdjustFieldTypes for a text but
    // end here as an invalid cast.
    if (!IsTextDocumentType(targetType))
        return Generator.ShowError(qxrgeInvalidTypeCast, &Session, FieldText);
    if (IntoString()) {
        // A string holds no document: the text goes in as it is written.
        InternalInsertString(value, true, 0);
        return qxGoOn;
    }
    // The text is turned into bytes and loaded through the hidden viewer like the content of a
    // document field, so markup in the text takes effect.
    fw::Owned<fw::TMemoryStream> stream = TextAsStream(value, targetType);
    Session.ResetTempStyles();
    bool formatValid = true;
    if (!InsertDocument(QXData, *Session.HiddenViewer(), ItemNo, Offs, *stream, targetType, format, formatValid))
        return Generator.ShowError(qxrgeInvalidTypeCast, &Session, FieldText);
    if (!formatValid)
        return Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
    return qxGoOn;
}

TQXProceed TQXInsertFieldContext::InsertInteger(
    TQXReportFieldType targetType, std::int64_t value, fw::UnicodeString& format)
{
    switch (targetType) {
    case qxrftText:
        return DoInsertText(fw::IntToStr(value), false, format);
    case qxrftInteger:
        return DoInsertInteger(value, format);
    case qxrftFloat:
        return DoInsertFloat(double(value), format);
    // Any number other than zero is true, negative ones included.
    case qxrftBoolean:
        return DoInsertBoolean(value != 0, format);
    case qxrftMinutes:
    case qxrftSeconds:
    case qxrftMilliseconds: {
        fw::TDateTime time = 0;
        // The value goes into the argument for its unit and the others stay zero: 90 as minutes is
        // 1:30, 90 as seconds is 0:01:30. A negative number, or a full day or more, is refused.
        const bool valid = targetType == qxrftMinutes ? DoEncodeTime(value, 0, 0, time)
            : targetType == qxrftSeconds              ? DoEncodeTime(0, value, 0, time)
                                                      : DoEncodeTime(0, 0, value, time);
        if (!valid) {
            // The message shows the name of the field alone, without its type and format.
            fw::UnicodeString rest(FieldText);
            fw::UnicodeString fieldName;
            ExtractNextItem(rest, fieldName);
            InsertError(qxrgtiInvalidFieldValue, fieldName);
            return Generator.ShowError(qxrgeFieldInvalidValue, &Session, fieldName);
        }
        return DoInsertDateTime(targetType, time, format);
    }
    default:
        return Generator.ShowError(qxrgeInvalidTypeCast, &Session, FieldText);
    }
}

TQXProceed TQXInsertFieldContext::InsertFloat(TQXReportFieldType targetType, double value, fw::UnicodeString& format)
{
    switch (targetType) {
    case qxrftText:
        return DoInsertText(fw::TFloatPattern().Format(value, fw::TFormatSettings::Default()), false, format);
    // Rounded to a whole number, so 2.7 becomes 3, while a text of "2.7" is refused as an integer
    // by InsertText.
    case qxrftInteger:
        return DoInsertInteger(fw::Round64(value), format);
    case qxrftFloat:
        return DoInsertFloat(value, format);
    case qxrftBoolean:
        // Tiny remainders of a calculation count as zero: 1e-9 is false and 0.001 is true. A value
        // that is not a number compares as false.
        return DoInsertBoolean(std::abs(value) > 1e-8, format);
    default:
        return Generator.ShowError(qxrgeInvalidTypeCast, &Session, FieldText);
    }
}

TQXProceed TQXInsertFieldContext::InsertBoolean(TQXReportFieldType targetType, bool value, fw::UnicodeString& format)
{
    switch (targetType) {
    case qxrftText:
        // The host's words are used, so the text follows the language of the report.
        return DoInsertText(Generator.Texts()->GetText(value ? qxrgtiTrue : qxrgtiFalse), false, format);
    case qxrftInteger:
        return DoInsertInteger(value ? 1 : 0, format);
    case qxrftFloat:
        return DoInsertFloat(value ? 1 : 0, format);
    case qxrftBoolean:
        return DoInsertBoolean(value, format);
    default:
        return Generator.ShowError(qxrgeInvalidTypeCast, &Session, FieldText);
    }
}

TQXProceed TQXInsertFieldContext::InsertDateTime(
    TQXReportFieldType targetType, fw::TDateTime value, fw::UnicodeString& format)
{
    // No target is refused here: DoInsertDateTime writes any target that is neither a date nor a
    // time as date and time together.
    return DoInsertDateTime(targetType, value, format);
}

// ---- Formatting and putting

TQXProceed TQXInsertFieldContext::DoInsertText(fw::UnicodeView value, bool multiLine, const fw::UnicodeString& format)
{
    // A format for text is a mask, applied to the whole value. No colour goes with it, as text
    // formats have none.
    if (format.empty())
        InternalInsertString(value, multiLine, 0);
    else
        InternalInsertString(FormatMaskText(format, value), multiLine, 0);
    return qxGoOn;
}

/// A malformed format: with a handler that goes on the value is written without it, otherwise the
/// message takes the value's place and the run stops.
TQXProceed TQXInsertFieldContext::RefuseFormat(fw::UnicodeString& format)
{
    // The message needs the format as written, so it is cleared afterwards. Callers that go on
    // then see an empty format and write the plain value.
    const TQXProceed result = Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
    if (!result)
        InsertError(qxrgtiTypeOrFormatError, format);
    format.clear();
    return result;
}

TQXProceed TQXInsertFieldContext::DoInsertInteger(std::int64_t value, fw::UnicodeString& format)
{
    // The order is positive, negative, zero, as the selection below shows: -5 takes the second
    // colour, 0 the third. Zero means that no colour was given.
    fw::TAlphaColor colors[3] = {0, 0, 0};
    TQXReportIntValueFormat numberFormat = qxrivfDecimal;
    int minLength = 1;
    if (!format.empty() && !ProcessIntFormatString(format, colors[0], colors[1], colors[2], numberFormat, minLength)) {
        if (TQXProceed result = RefuseFormat(format); !result)
            return result;
        // A format that failed halfway may have set some of the colours already.
        colors[0] = colors[1] = colors[2] = 0;
    }
    const fw::TAlphaColor color = value < 0 ? colors[1] : value == 0 ? colors[2] : colors[0];
    fw::UnicodeString text;
    TQXProceed result = qxGoOn;
    // Empty either from the start or because RefuseFormat cleared it; in both cases the number is
    // written in plain decimal.
    if (format.empty()) {
        text = fw::IntToStr(value);
    } else {
        try {
            text = GetIntString(numberFormat, minLength, value);
        } catch (const fw::Exception&) {
            // The format could be read but does not suit this number. The plain number is still
            // put in, and the verdict of the error is returned after that.
            result = Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
            text = fw::IntToStr(value);
        }
    }
    InternalInsertString(text, false, color);
    return result;
}

TQXProceed TQXInsertFieldContext::DoInsertFloat(double value, fw::UnicodeString& format)
{
    // Parsed from the format as it was passed, before RefuseFormat can clear it. After a refusal
    // parsed is no longer used.
    const TQXReportFloatFormat parsed(format, fw::TFormatSettings::Default());
    fw::TAlphaColor color = 0;
    fw::UnicodeString text;
    TQXProceed result = qxGoOn;
    // An empty format takes the other branch, so parsed also covers the default way of writing a
    // number.
    if (!format.empty() && !parsed.Valid) {
        if (result = RefuseFormat(format); !result)
            return result;
        text = fw::TFloatPattern().Format(value, fw::TFormatSettings::Default());
    } else {
        try {
            text = parsed.Format(value, color);
        } catch (const fw::Exception&) {
            result = Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
            // Formatting may have chosen a colour before it threw, and that colour would not
            // belong to the plain number.
            color = 0;
            text = fw::TFloatPattern().Format(value, fw::TFormatSettings::Default());
        }
    }
    InternalInsertString(text, false, color);
    return result;
}

TQXProceed TQXInsertFieldContext::DoInsertBoolean(bool value, fw::UnicodeString& format)
{
    const fw::UnicodeString& trueText = Generator.Texts()->GetText(qxrgtiTrue);
    const fw::UnicodeString& falseText = Generator.Texts()->GetText(qxrgtiFalse);
    fw::TAlphaColor colorT = 0;
    fw::TAlphaColor colorF = 0;
    // The host's texts are the starting values, and they stay in force when the format names no
    // words of its own.
    fw::UnicodeString valT = trueText;
    fw::UnicodeString valF = falseText;
    if (!ProcessBooleanFormatString(format, trueText, falseText, colorT, colorF, valT, valF)) {
        if (TQXProceed result = RefuseFormat(format); !result)
            return result;
        // Colours and words go back to the defaults, since a refused format may have replaced some
        // of them.
        colorT = colorF = 0;
        valT = trueText;
        valF = falseText;
    }
    InternalInsertString(value ? valT : valF, false, value ? colorT : colorF);
    return qxGoOn;
}

TQXProceed TQXInsertFieldContext::DoInsertDateTime(
    TQXReportFieldType targetType, fw::TDateTime value, const fw::UnicodeString& format)
{
    // The three duration types are times of day by now, because InsertInteger has encoded them.
    const bool timeKind = targetType == qxrftTime || targetType == qxrftMinutes || targetType == qxrftSeconds
        || targetType == qxrftMilliseconds;
    fw::UnicodeString text;
    TQXProceed result = qxGoOn;
    try {
        if (!format.empty()) {
            // A pattern can ask for parts that the target does not have, so these are cut off
            // first. For a date the time of day becomes midnight, so a pattern with hours shows
            // zeros.
            if (targetType == qxrftDate)
                value = fw::DateOf(value);
            else if (timeKind) {
                // Drops the date and the milliseconds: 13:45:30.750 is formatted as 13:45:30, with
                // no trace of the day it came from.
                const fw::TTimeParts t = fw::DecodeTime(value);
                value = fw::EncodeTime(t.Hour, t.Minute, t.Second, 0);
            }
            text = fw::FormatDateTime(format, value);
        } else if (targetType == qxrftDate) {
            text = fw::DateToStr(value);
        } else if (timeKind) {
            text = fw::TimeToStr(value);
        } else {
            text = fw::DateTimeToStr(value);
        }
    } catch (const fw::Exception&) {
        // A value outside the calendar, or a pattern the formatter refuses.
        result = Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
        if (!result)
            return result;
        // When the run goes on, the bare number behind the date is written, as it needs neither a
        // calendar nor a pattern.
        text = fw::TFloatPattern().Format(value, fw::TFormatSettings::Default());
    }
    InternalInsertString(text, true, 0);
    return result;
}

bool TQXInsertFieldContext::DoEncodeTime(
    std::int64_t minutes, std::int64_t seconds, std::int64_t milliseconds, fw::TDateTime& res)
{
    // The number of milliseconds in a day serves as a common upper bound for all three units. It
    // is coarse for minutes and seconds; the exact limit is the test for 24 hours below.
    constexpr std::int64_t msPerDay = 86400000;
    // A negative duration is no time of day; the bounds also keep the sums below from overflowing.
    if (minutes < 0 || seconds < 0 || milliseconds < 0 || minutes >= msPerDay || seconds >= msPerDay
        || milliseconds >= msPerDay)
        return false;
    // Each unit carries into the next: 3725000 milliseconds are 3725 seconds, then 62 minutes,
    // then 1 hour. The remainders give 1:02:05.000.
    seconds += milliseconds / 1000;
    minutes += seconds / 60;
    const std::int64_t hours = minutes / 60;
    // A time of day ends before 24 hours: 1439 minutes give 23:59, and 1440 are refused.
    if (hours >= 24)
        return false;
    res = fw::EncodeTime(int(hours), int(minutes % 60), int(seconds % 60), int(milliseconds % 1000));
    return true;
}

TQXProceed TQXInsertFieldContext::InsertCustomFieldObject(TQXReportCustomFieldObject& fieldObject,
    fw::UnicodeView fieldName, fw::UnicodeView typeName, fw::UnicodeString& format, fw::Variant value,
    fw::Owned<fw::TStream> stream, TQXReportFieldType targetType)
{
    // These two live here, outside the insertion, because the custom data must last until the
    // value is in the report: InsertGraphic still gets a pointer to it. It is handed back to the
    // object that made it afterwards.
    int styleNo = -1;
    std::unique_ptr<TQXFieldObjectData> customData;
    return fw::ThenCleanUp(
        [&] {
            return InsertCustomFieldValue(fieldObject, fieldName, typeName, format, std::move(value), std::move(stream),
                targetType, styleNo, customData);
        },
        [&] {
            if (customData)
                fieldObject.FreeCustomData(customData);
        });
}

TQXProceed TQXInsertFieldContext::InsertCustomFieldValue(TQXReportCustomFieldObject& fieldObject,
    fw::UnicodeView fieldName, fw::UnicodeView typeName, fw::UnicodeString& format, fw::Variant value,
    fw::Owned<fw::TStream> stream, TQXReportFieldType targetType, int& styleNo,
    std::unique_ptr<TQXFieldObjectData>& customData)
{
    // The object may replace the format, the value and the stream, so the code below works with
    // what it left in them and not with what the field delivered.
    const bool ok = fieldObject.GetValue(typeName, format, value, stream, styleNo, customData, !IntoString());
    // A binary type without a stream counts as a failure of the object. The insertions below
    // dereference the stream without a further test and rely on this.
    if (!ok || (IsBinaryType(targetType) && !stream)) {
        InsertError(qxrgtiTypeOrFormatError, typeName);
        return Generator.ShowError(qxrgeCustomFieldTypeError, &Session, FieldText);
    }
    const auto invalidValue = [&] {
        InsertError(qxrgtiInvalidFieldValue, fieldName);
        return Generator.ShowError(qxrgeFieldInvalidValue, &Session, fieldName);
    };
    try {
        // The target type serves as the source type too, because the object has already produced
        // its value in that type. Formatting is what remains to be done.
        switch (targetType) {
        case qxrftText:
            return InsertText(qxrftText, VarToUStr(value), format);
        case qxrftInteger:
            return InsertInteger(targetType, value.AsInt64(), format);
        case qxrftFloat:
            return InsertFloat(targetType, value.AsDouble(), format);
        case qxrftBoolean: {
            bool truth = false;
            // The object may describe a truth value by a number or a word, so it is evaluated
            // instead of being read as a Boolean.
            if (!Generator.EvaluateVariant(value, truth))
                return invalidValue();
            return InsertBoolean(targetType, truth, format);
        }
        default:
            break;
        }
        if (IsDateTimeFieldType(targetType))
            return InsertDateTime(targetType, value.AsDateTime(), format);
    } catch (const fw::Exception&) {
        return invalidValue();
    }
    // Anything that is not binary by now has no insertion, and binary content cannot go into a
    // string. Both give the unsupported type message.
    if (!IsBinaryType(targetType) || IntoString()) {
        InsertError(qxrgtiUnsupportedFieldType, fieldName);
        return Generator.ShowError(qxrgeFieldUnsupportedType, &Session, fieldName);
    }
    bool formatValid = true;
    bool inserted = false;
    if (targetType == qxrftBlob || IsDocumentType(targetType))
        Session.ResetTempStyles();
    // The same order as in ProcessField: picture first, then document. In contrast to that method,
    // the object and its data go along with the picture.
    if (targetType == qxrftBlob || IsPictureType(targetType))
        inserted = InsertGraphic(
            QXData, ItemNo, Offs, *stream, targetType, format, &fieldObject, customData.get(), formatValid);
    if (!inserted && (targetType == qxrftBlob || IsDocumentType(targetType)))
        inserted
            = InsertDocument(QXData, *Session.HiddenViewer(), ItemNo, Offs, *stream, targetType, format, formatValid);
    // Neither way could read the stream, so the message for an invalid value takes its place.
    if (!inserted)
        return invalidValue();
    if (!formatValid)
        return Generator.ShowError(qxrgeInvalidFormatString, &Session, FieldText);
    return qxGoOn;
}

void TQXInsertFieldContext::InternalInsertString(fw::UnicodeView text, bool multiLine, fw::TAlphaColor color)
{
    if (IntoString()) {
        // Offs counts from 1 and is clamped to the string. With S "abcd" and Offs 3, inserting
        // "XY" gives "abXYcd" and moves Offs to 5, just behind the new text, where the next
        // insertion belongs.
        const auto at = std::min(std::size_t(std::max(Offs - 1, 0)), S.size());
        S.insert(at, text);
        Offs = int(at + text.size()) + 1;
        return;
    }
    // Text that may hold line breaks takes the multi-line path, which has no colour parameter. The
    // calls that use it pass 0 as the colour, so nothing is lost.
    if (multiLine)
        InsertMultilineText(QXData, ItemNo, Offs, text);
    else
        InsertSingleLineText(QXData, ItemNo, Offs, text, color, 0);
}

} // namespace tabulon
