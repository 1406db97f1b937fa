#pragma once

// What the generator's own files share and its users do not see: the state of one field's insertion, with
// the routines that work on it, and the state of one script's run.

#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportGenerator.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

/// A place in a container counted from its end: the items after its item, and the characters from the
/// place to the end of that item's text. A change before a place leaves both numbers as they are.
struct TQXPlaceFromEnd {
    int Items = 0;
    int Chars = 0;
    bool operator==(const TQXPlaceFromEnd&) const = default;
    /// True when this place comes before `other` in the container.
    bool Before(const TQXPlaceFromEnd& other) const
    {
        return Items > other.Items || (Items == other.Items && Chars > other.Chars);
    }
};

/// The conditional commands of one container, matched once when the walk meets the first of them: each
/// {$if}, {$ifdef} and {$ifndef} with its {$else} and {$endif}, or the error that its own search for them
/// would report. The walk then meets the conditionals in their order, and each finds its markers without
/// scanning again.
///
/// Invariants: entries stand in the order of the commands in the text, each followed by those written
/// inside it (`End` is the first entry after them, `ElseBranch` the first in its else branch). A place is
/// kept as its distance to the end of the branch of the nearest matched conditional around it (or to the
/// container's end), a distance that no change before the place or behind that end alters; the walk
/// changes only what lies before it, and a conditional that is applied or passed records where its
/// branches end now (`IfBranchEnd`, `ElseBranchEnd`) before any entry inside it is read.
struct TQXConditionalIndex {
    /// A place before a reference place: the items between them, and its characters from the end of its
    /// item (in the reference's own item: to the reference).
    struct TOffset {
        int Items = 0;
        int Chars = 0;
    };
    static TOffset Offset(TQXPlaceFromEnd place, TQXPlaceFromEnd reference);
    static TQXPlaceFromEnd Resolve(TOffset offset, TQXPlaceFromEnd reference);
    /// Just behind the container's last item.
    static constexpr TQXPlaceFromEnd ContainerEnd{-1, 0};

    enum TOutcome : std::uint8_t { coUnknown, coMatched, coFailed };
    struct TEntry {
        TOutcome Outcome = coUnknown;
        /// What a failed conditional reports, and the related text (empty: the command's own body).
        TQXReportGeneratorError Error = qxrgeCommandUnmatched;
        fw::UnicodeString Shown;
        int Parent = -1; ///< the nearest matched conditional around it, or -1
        bool InElse = false; ///< in the else branch of `Parent`
        bool HasElse = false;
        /// Just behind the command's closing brace, where the walk stands when it applies the command.
        TOffset Key;
        TOffset ElseStart, ElseEnd, EndIfStart, EndIfEnd;
        int ElseBranch = 0;
        int End = 0;
        /// Set on the first entry of a removed branch: the entries up to this one went with it.
        int SkipTo = -1;
        TQXPlaceFromEnd IfBranchEnd, ElseBranchEnd;
    };

    /// The place that the places of `entry` are kept against.
    TQXPlaceFromEnd Reference(const TEntry& entry) const;
    /// Empties the index for another container.
    void Reset(folian::TCustomQXData* container);
    /// The entry of the conditional at `here`, passing over those the walk has left behind; null when the
    /// index does not know it.
    TEntry* Find(TQXPlaceFromEnd here);

    folian::TCustomQXData* Container = nullptr;
    std::vector<TEntry> Entries;
    /// The next entry that the walk can meet.
    std::size_t Cursor = 0;
};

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
    /// Matches the conditionals from the command at (`ItemNo`, `Offs`) to its {$endif}.
    void IndexConditionals(TQXConditionalIndex& index);
    /// The place before character `position` (1-based) of item `itemNo`.
    TQXPlaceFromEnd PlaceOf(int itemNo, int position) const;
    /// The {$else} or {$endif} marker between two places; false when none stands exactly there.
    bool LocateMarker(TQXPlaceFromEnd start, TQXPlaceFromEnd end, bool endIf, CommandMarker& marker) const;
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
    /// The body of `InsertCustomFieldObject`: `customData` is what the field object made and must free.
    TQXProceed InsertCustomFieldValue(TQXReportCustomFieldObject& fieldObject, fw::UnicodeView fieldName,
        fw::UnicodeView typeName, fw::UnicodeString& format, fw::Variant value, fw::Owned<fw::TStream> stream,
        TQXReportFieldType targetType, int& styleNo, std::unique_ptr<TQXFieldObjectData>& customData);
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
