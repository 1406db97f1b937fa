#pragma once

// What the generator's own files share and its users do not see: the state of one field's insertion, with
// the routines that work on it, and the state of one script's run.

#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportGenerator.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

/// The insertion of one field: where its value goes and the routines that compute and put it. Made by
/// `DoInsertField` for the one field, on the stack.
struct TQXInsertFieldContext {
    TCustomQXReportGenerator& Generator;
    /// The target document; null when the value goes into `S`.
    folian::TCustomQXData* QXData;
    /// The insertion place; after an insertion, behind the value.
    int& ItemNo;
    int& Offs;
    /// The field's body.
    fw::UnicodeView FieldText;
    TQXReportGenerationSession& Session;
    /// The target string when `QXData` is null.
    fw::UnicodeString& S;
    /// Set when a command removed the item that held the field.
    bool& ItemDeleted;

    bool IntoString() const { return QXData == nullptr; }

    // --- Kinds of field
    TQXProceed ProcessField();
    TQXProceed ProcessFunction(fw::UnicodeView first, fw::UnicodeString rest);
    TQXProceed DoProcessFunction(fw::UnicodeView first, fw::UnicodeString rest, bool& inserted);
    TQXProceed ProcessVariable();
    TQXProceed ProcessCrossTabField();
    TQXProceed ProcessExpression();

    // --- Commands (fmxQXReportGenerator.Commands.cpp)
    TQXProceed ProcessCommand();
    TQXProceed ProcessIf(bool condition, bool& success);
    TQXProceed ProcessListReset(int depth, bool& success);
    /// The matching {$else} (when any) and {$endif} of the command at (`ItemNo`, `Offs`).
    struct CommandMarker {
        int ItemNo = -1;
        int Start = 0; ///< the opening brace, 1-based
        int End = 0; ///< just behind the closing brace
    };
    TQXProceed FindEndIf(CommandMarker& elseMarker, CommandMarker& endIfMarker, bool& found);
    void DeleteSubStringFromItem(int itemNo, int from, int to, bool force);
    void DeleteRange(int itemNo1, int offs1, int itemNo2, int offs2);

    // --- Types and formats
    TQXProceed ExtractTypeAndFormat(fw::UnicodeString& rest, fw::UnicodeString& typeName, fw::UnicodeString& format);
    /// The requested type of a value of `sourceType`; `fieldObject` set when a field object gives it.
    /// `errorName` is what an error message names.
    TQXProceed ResolveType(fw::UnicodeView typeName, TQXReportFieldType& sourceType, TQXReportFieldType& targetType,
        TQXReportCustomFieldObject*& fieldObject, bool isEmpty, fw::UnicodeView errorName, bool& stop);

    // --- Conversion by target type
    TQXProceed InsertValue(TQXReportFieldType sourceType, TQXReportFieldType targetType, const fw::Variant& value,
        fw::UnicodeString& format, bool& handled);
    TQXProceed InsertText(TQXReportFieldType targetType, fw::UnicodeView value, fw::UnicodeString& format);
    TQXProceed InsertInteger(TQXReportFieldType targetType, std::int64_t value, fw::UnicodeString& format);
    TQXProceed InsertFloat(TQXReportFieldType targetType, double value, fw::UnicodeString& format);
    TQXProceed InsertBoolean(TQXReportFieldType targetType, bool value, fw::UnicodeString& format);
    TQXProceed InsertDateTime(TQXReportFieldType targetType, fw::TDateTime value, fw::UnicodeString& format);

    // --- Formatting and putting
    TQXProceed DoInsertText(fw::UnicodeView value, bool multiLine, const fw::UnicodeString& format);
    TQXProceed DoInsertInteger(std::int64_t value, fw::UnicodeString& format);
    TQXProceed DoInsertFloat(double value, fw::UnicodeString& format);
    TQXProceed DoInsertBoolean(bool value, fw::UnicodeString& format);
    TQXProceed DoInsertDateTime(TQXReportFieldType targetType, fw::TDateTime value, const fw::UnicodeString& format);
    /// Hours, minutes, seconds and milliseconds as a time of day; false for a negative value or one of
    /// 24 hours or more.
    static bool DoEncodeTime(std::int64_t minutes, std::int64_t seconds, std::int64_t milliseconds, fw::TDateTime& res);
    TQXProceed InsertCustomFieldObject(TQXReportCustomFieldObject& fieldObject, fw::UnicodeView fieldName,
        fw::UnicodeView typeName, fw::UnicodeString& format, fw::Variant value, fw::Owned<fw::TStream> stream,
        TQXReportFieldType targetType);
    void InternalInsertString(fw::UnicodeView text, bool multiLine, fw::TAlphaColor color);
    /// An error message made from a text of `Texts`.
    void InsertError(TQXReportGeneratorTextItem pattern, fw::UnicodeView relatedText);

    // --- Shared steps of the value kinds (fmxQXReportGenerator.Fields.cpp, .Expressions.cpp)
    /// A cross-tab field's or an expression's value in the type and format that follow in `rest`;
    /// `shownName` is what error messages name.
    TQXProceed InsertComputedValue(const fw::Variant& value, fw::UnicodeString& rest, fw::UnicodeView shownName);
    /// Reports a malformed number or Boolean format; the format is dropped.
    TQXProceed RefuseFormat(fw::UnicodeString& format);
    /// Reports an expression that failed, or passes on the stop of a handler that ended the run inside it.
    TQXProceed ReportExpressionError(fw::UnicodeView expression);
};

/// An aggregate call FUNC(FIELD) split into the name (before the first "(") and the argument (up to the
/// final ")", without enclosing double quotes); nothing without both parentheses.
struct TQXAggregateCall {
    fw::UnicodeString Name;
    fw::UnicodeString Argument;
};
std::optional<TQXAggregateCall> QXSplitAggregateCall(fw::UnicodeView text);

/// The cross-tab field that "#NAME" names, given NAME: the name trimmed, or, when that is empty, the field
/// of the innermost level being generated (so "#" alone is the value of its own column).
fw::UnicodeString QXCrossTabFieldName(const TQXReportGenerationSession& session, fw::UnicodeView name);

/// The run of one script. Its statements are matched once, before the first line runs: each "if" knows its
/// "else" and "endif" lines. A conditional then jumps over the lines it leaves out, and the script itself is
/// never changed, so a script borrowed from a document object can be run as it stands.
struct TQXScriptRun {
    TCustomQXReportGenerator& Generator;
    TQXReportGenerationSession& Session;
    const fw::TStrings& Lines;

    enum TLineKind : std::uint8_t { lkOther, lkSet, lkIf, lkElse, lkEndIf };
    struct TLine {
        TLineKind Kind = lkOther; ///< by the first word of the line as the main loop reads it
        TLineKind BlockKind = lkOther; ///< by the first word of the trimmed line, as conditionals match
        int Else = -1; ///< of an if: its else line, or -1
        int EndIf = -1; ///< of an if: its endif line, or -1 when it has none
        /// Of an else or endif line: 1 when the if it belongs to ran and the line is to be passed over, 2
        /// when that if ran true and its else line ends the branch (jump behind the endif).
        std::uint8_t Passed = 0;
        int Owner = -1; ///< of an else or endif line, the if line it belongs to
    };
    std::vector<TLine> Info;

    /// Reads the lines' kinds and matches the conditionals.
    void Prepare();
    TQXProceed Run(bool& success);
    /// Applies the condition of the if on `lineIndex`; `next` is the line to run after it.
    TQXProceed ProcessIf(bool condition, int lineIndex, int& next, bool& success);
};

/// Reports an expression that failed through `ShowError`, or only passes on a stop of a handler that ended
/// the run inside it.
TQXProceed QXReportExpressionError(
    TCustomQXReportGenerator& generator, TQXReportGenerationSession& session, fw::UnicodeView expression);

} // namespace tabulon
