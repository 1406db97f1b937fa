// Commands written as fields ({$if}, {$else}, {$endif}, {$ifdef}, {$ifndef}, {$listreset}, {$set}) and
// the statements of scripts.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/generator/fmxQXReportFieldInsert.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"

#include <algorithm>

namespace tabulon {

using folian::TCustomQXData;

namespace {

/// The first word of a command or statement text, lower-cased, and the rest.
fw::UnicodeString TakeWord(fw::UnicodeString& rest)
{
    fw::UnicodeString word;
    ExtractNextItem(rest, word);
    return fw::LowerCase(fw::Trim(word));
}

/// Sets the value of the line at `index`; an empty value stays a line of its own.
void SetValueWithoutDeletion(fw::TStrings& sl, int index, fw::UnicodeView value)
{
    // The line is rebuilt from its own name, so a variable that was addressed in another letter
    // case keeps the spelling it has in the list.
    fw::UnicodeString line = sl.Names(index);
    line += sl.NameValueSeparator();
    line += value;
    sl.Put(index, line);
}

// Negative style numbers mark items that are not text, such as list markers. A number outside the
// document answers false, so callers may pass one they have not checked.
bool IsTextItem(TCustomQXData& qxData, int itemNo)
{
    return itemNo >= 0 && itemNo < qxData.GetItemCount() && qxData.GetItem(itemNo)->StyleNo >= 0;
}

/// What became of a text item that lost characters.
enum class Removal : std::uint8_t { Kept, Deleted };

/// Removes the characters `from` to `to` - 1 (1-based) from text item `itemNo`. A text that becomes empty
/// takes its item away, and the line start, breaks and checkpoint of the item pass to the item that
/// continued its line. An empty item stays where it is all that holds a list marker's paragraph, or all
/// that the document holds.
Removal RemoveText(TCustomQXData& qxData, int itemNo, int from, int to)
{
    folian::TCustomQXItemInfo* item = qxData.GetItem(itemNo);
    fw::UnicodeString text = item->ItemText;
    // Both ends are clamped to the text. With "abcdef", from 2 and to 4 become the 0-based 1 and
    // 3, so "bc" goes and "adef" stays.
    const auto first = std::min(std::size_t(std::max(from - 1, 0)), text.size());
    const auto last = std::min(std::size_t(std::max(to - 1, 0)), text.size());
    if (last > first) {
        text.erase(first, last - first);
        qxData.SetItemTextW(itemNo, text);
    }
    // The test is on what is left, not on whether something was removed: an empty range still
    // takes away an item whose text was empty already.
    if (!text.empty())
        return Removal::Kept;
    const int count = qxData.GetItemCount();
    const bool lastOfParagraph = itemNo + 1 >= count || qxData.IsParaStart(itemNo + 1);
    const bool afterMarker = itemNo > 0 && qxData.GetItem(itemNo - 1)->StyleNo == folian::qxikListMarker;
    if ((afterMarker && lastOfParagraph) || count == 1)
        return Removal::Kept;

    // These properties are read before `DeleteItems`, because `item` cannot be used after it.
    const bool continued = itemNo + 1 < count && qxData.GetItem(itemNo + 1)->GetSameAsPrev();
    const bool startsPara = !item->GetSameAsPrev() && !item->GetBR();
    const bool br = item->GetBR();
    const bool pageBreak = item->GetPageBreakBefore();
    folian::TQXCPInfo* checkpoint = nullptr;
    // The checkpoint is detached from the item first, so that it does not go with the item. When
    // the next item has one of its own, that one stays and this one goes with the item.
    if (continued && item->Checkpoint && !qxData.GetItem(itemNo + 1)->Checkpoint)
        checkpoint = std::exchange(item->Checkpoint, nullptr);
    qxData.DeleteItems(itemNo, 1);
    if (continued) {
        // After the deletion the item that followed stands at `itemNo`. It takes over just what
        // the removed item had, so the line or paragraph begins where it did before.
        folian::TCustomQXItemInfo* next = qxData.GetItem(itemNo);
        if (startsPara)
            next->SetSameAsPrev(false);
        if (br)
            next->SetBR(true);
        if (pageBreak)
            next->SetPageBreakBefore(true);
        if (checkpoint) {
            // The checkpoint points back to its item and number, so both are set along with the
            // item's own pointer.
            checkpoint->ItemInfo = next;
            checkpoint->ItemNo = itemNo;
            next->Checkpoint = checkpoint;
        }
    }
    return Removal::Deleted;
}

/// One command field in the raw text of an item: its braces (1-based) and its body, "}}" read as "}".
struct RawField {
    int Start = 0; ///< the opening brace
    int End = 0; ///< just behind the closing brace
    fw::UnicodeString Body;
};

/// The next field of `text` from the 0-based `from` by the field rule, with the positions of its braces in
/// the text as it stands; false when no field closes.
bool NextRawField(fw::UnicodeView text, std::size_t& from, RawField& field)
{
    std::size_t i = from;
    while (i < text.size()) {
        // A brace that is the last character of the text cannot open a field.
        if (text[i] != u'{' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        // A doubled opening brace is literal text and is passed over as a pair, so its second half
        // does not open a field.
        if (text[i + 1] == u'{') {
            i += 2;
            continue;
        }
        field.Body.clear();
        std::size_t j = i + 1;
        while (j < text.size()) {
            if (text[j] == u'}') {
                if (j + 1 < text.size() && text[j + 1] == u'}') {
                    field.Body += u'}';
                    j += 2;
                    continue;
                }
                // For "a{$if}b" the braces are at 0-based 1 and 5: `Start` becomes 2, `End`
                // becomes 7, and the next search begins at 0-based 6, the "b".
                field.Start = int(i) + 1;
                field.End = int(j) + 2;
                from = j + 1;
                return true;
            }
            field.Body += text[j++];
        }
        // The body ran to the end of the text without a closing brace, so no later brace could
        // close either. `from` keeps its value, as it moves only when a field is found.
        return false;
    }
    return false;
}

} // namespace

// ---- Parsing

TQXProceed TCustomQXReportGenerator::ParseCommand(fw::UnicodeView commandText, TQXReportGenerationSession& session,
    TQXReportCommand& command, int& param, bool& success)
{
    fw::UnicodeString rest(commandText);
    fw::UnicodeString word;
    ExtractNextItem(rest, word);
    command = GetCommandId(fw::LowerCase(word));
    success = true;
    // Zero is also the meaning of a missing `$listreset` parameter: the innermost open query.
    param = 0;
    switch (command) {
    case qxrcUnknown:
        success = false;
        return ShowError(qxrgeCommandUnknown, &session, word);
    case qxrcIfDef:
    case qxrcIfNDef: {
        fw::UnicodeString name;
        ExtractNextItem(rest, name);
        if (name.empty()) {
            success = false;
            return ShowError(qxrgeCommandNeedsParam, &session, word);
        }
        // The first character of the name chooses the source: "%" is a variable, "#" a cross-tab
        // field, anything else a data field. In all three, an empty text counts as not defined.
        bool defined = false;
        if (name.front() == u'%') {
            fw::UnicodeString value;
            fw::TObject* obj = nullptr;
            defined = session.GetVariableValue(fw::UnicodeView(name).substr(1), value, obj) && !value.empty();
        } else if (name.front() == u'#') {
            fw::Variant value;
            const fw::UnicodeView fieldName = fw::UnicodeView(name).substr(1);
            // A cross-tab field that cannot be found is an error here, whereas an unknown variable
            // simply counts as not defined.
            if (!session.GetCrossTabField(fieldName, value)) {
                success = false;
                return ShowError(qxrgeCrossTabUnknownField, &session, fieldName);
            }
            defined = !VarIsClearOrNull(value) && !(value.IsText() && value.TextView().empty());
        } else {
            TQXReportQueryProcessor* queryProcessor = nullptr;
            TQXReportField field;
            fw::UnicodeString queryName;
            fw::UnicodeString fieldName;
            const TQXProceed result = ParseFieldName(name, session, queryProcessor, field, queryName, fieldName, false);
            // Without a query or field there is nothing to test, and the answer of
            // `ParseFieldName` goes back to the caller as it is.
            if (!queryProcessor || !field) {
                success = false;
                return result;
            }
            defined = !queryProcessor->IsFieldEmpty(field);
            if (defined && queryProcessor->GetFieldType(field) == qxrftText)
                defined = !queryProcessor->GetAsString(field).empty();
        }
        // The parameter is 1 when the if branch is to stay. For `$ifndef` on an undefined name
        // both sides of the comparison are false, which gives 1.
        param = (command == qxrcIfDef) == defined ? 1 : 0;
        return qxGoOn;
    }
    case qxrcIf: {
        fw::Variant value;
        // Everything behind the command word is one expression. Having no calculator is reported
        // in the same way as an expression that fails.
        if (!FCalculator || !FCalculator->Execute(rest, value)) {
            success = false;
            return QXReportExpressionError(*this, session, rest);
        }
        bool truth = false;
        if (!EvaluateVariant(value, truth)) {
            success = false;
            return ShowError(qxrgeCommandWrongParamValue, &session, rest);
        }
        param = truth ? 1 : 0;
        return qxGoOn;
    }
    // These parse successfully and carry no value; whether one is allowed at this place is for
    // `ProcessCommand` to decide.
    case qxrcElse:
    case qxrcEndIf:
        return qxGoOn;
    case qxrcListReset: {
        fw::UnicodeString depth;
        ExtractNextItem(rest, depth);
        if (depth.empty())
            return qxGoOn;
        const std::optional<int> value = fw::TryStrToInt(depth);
        if (!value) {
            success = false;
            return ShowError(qxrgeCommandSyntaxError, &session, commandText);
        }
        param = *value;
        return qxGoOn;
    }
    // Unlike the other commands, this one is carried out during parsing, so `ProcessCommand` has
    // nothing left to do for it.
    case qxrcSet:
        return ProcessSetVar(commandText, rest, session, success);
    }
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::ProcessSetVar(
    fw::UnicodeView commandText, fw::UnicodeView params, TQXReportGenerationSession& session, bool& success)
{
    // Stays false through every early return, so a caller can tell a statement that failed from a
    // run that was stopped: the returned value says only whether to go on.
    success = false;
    fw::UnicodeString rest(params);
    fw::UnicodeString name;
    ExtractNextItem(rest, name);
    if (name.empty())
        return ShowError(qxrgeCommandNeedsParam, &session, commandText);
    if (name.front() != u'%')
        return ShowError(qxrgeVariableInvalidName, &session, name);
    name.erase(0, 1);
    fw::UnicodeString op;
    ExtractNextItem(rest, op);
    op = fw::LowerCase(fw::Trim(op));
    // Both operators overwrite an existing variable, but only "=" may create one. With no variable
    // n, "%n = 5" adds the line "n=5", while "%n to 5" reports an unknown variable.
    if (op != u"to" && op != u"=")
        return ShowError(qxrgeCommandSyntaxError, &session, commandText);
    if (fw::Trim(rest).empty())
        return ShowError(qxrgeCommandNeedsParam, &session, commandText);
    fw::Variant value;
    if (!FCalculator || !FCalculator->Execute(rest, value))
        return QXReportExpressionError(*this, session, rest);
    const fw::UnicodeString text = VarToUStr(value);
    fw::TStringList* list = nullptr;
    int index = -1;
    // The search begins with the innermost open report table, so a variable there is changed in
    // preference to one of the same name further out.
    if (session.FindVariable(name, list, index) && list) {
        SetValueWithoutDeletion(*list, index, text);
    } else if (op == u"=") {
        // A new variable goes to the generator's own list, not to that of an open table.
        FVariables->Add(name + u"=" + text);
    } else {
        return ShowError(qxrgeVariableUnknown, &session, name);
    }
    success = true;
    return qxGoOn;
}

// ---- Commands in the document

TQXProceed TQXInsertFieldContext::ProcessCommand()
{
    // The field is put together again from its text, to be put back if the command cannot be
    // applied.
    const fw::UnicodeString original = u"{" + fw::UnicodeString(FieldText) + u"}";
    // When the output is a string there are no document items to remove or renumber, so no command
    // is carried out here.
    if (IntoString()) {
        InternalInsertString(original, false, 0);
        return Generator.ShowError(qxrgeCommandWrongContext, &Session, FieldText);
    }
    const fw::UnicodeView body = FieldText.empty() ? FieldText : FieldText.substr(1);
    TQXReportCommand command = qxrcUnknown;
    int param = 0;
    bool success = false;
    TQXProceed result = Generator.ParseCommand(body, Session, command, param, success);
    if (success) {
        switch (command) {
        case qxrcIfDef:
        case qxrcIfNDef:
        case qxrcIf:
            result = ProcessIf(param != 0, success);
            break;
        // `ProcessIf` removes the markers of a conditional it applies, so an else or endif that
        // gets here belongs to none that was applied.
        case qxrcElse:
        case qxrcEndIf:
            result = Generator.ShowError(qxrgeCommandUnmatched, &Session, FieldText);
            success = false;
            break;
        case qxrcListReset:
            result = ProcessListReset(param, success);
            break;
        default:
            break;
        }
    }
    // A command that could not be applied stays in the report as it was written.
    if (!success && !ItemDeleted)
        InternalInsertString(original, false, 0);
    // After a reported error this is the answer of `ShowError`, so the run may go on even though
    // the command failed.
    return result;
}

// ---- Matching conditionals

TQXPlaceFromEnd TQXConditionalIndex::Resolve(TOffset offset, TQXPlaceFromEnd reference)
{
    // In the reference's own item the characters are relative to the reference; in another item
    // they count from that item's end. From the reference {3, 10}, the offset {0, 5} gives {3, 15}
    // and {2, 5} gives {5, 5}.
    if (offset.Items == 0)
        return {reference.Items, reference.Chars + offset.Chars};
    return {reference.Items + offset.Items, offset.Chars};
}

// The inverse of `Resolve`: the place {5, 4} seen from {3, 10} becomes {2, 4}, and {3, 15} becomes
// {0, 5}.
TQXConditionalIndex::TOffset TQXConditionalIndex::Offset(TQXPlaceFromEnd place, TQXPlaceFromEnd reference)
{
    const int items = place.Items - reference.Items;
    return {items, items == 0 ? place.Chars - reference.Chars : place.Chars};
}

// A nested conditional is measured from the end of the parent's branch that holds it. That end
// must have been set before, by `ProcessIf` when the parent was applied or by `Find` when it was
// passed.
TQXPlaceFromEnd TQXConditionalIndex::Reference(const TEntry& entry) const
{
    if (entry.Parent < 0)
        return ContainerEnd;
    const TEntry& parent = Entries[std::size_t(entry.Parent)];
    return entry.InElse ? parent.ElseBranchEnd : parent.IfBranchEnd;
}

void TQXConditionalIndex::Reset(folian::TCustomQXData* container)
{
    Container = container;
    Entries.clear();
    Cursor = 0;
}

// Looks for the conditional at `here`, moving the cursor forward only. Entries are in document
// order, so a parent is dealt with before its children. On success the cursor stays on the entry
// returned, which `ProcessIf` relies on.
TQXConditionalIndex::TEntry* TQXConditionalIndex::Find(TQXPlaceFromEnd here)
{
    while (Cursor < Entries.size()) {
        TEntry& entry = Entries[Cursor];
        // This entry begins an else branch that `ProcessIf` removed; its conditionals are no
        // longer in the document. Requiring a larger index makes sure that the cursor advances.
        if (entry.SkipTo > int(Cursor)) {
            Cursor = std::size_t(entry.SkipTo);
            continue;
        }
        const TQXPlaceFromEnd reference = Reference(entry);
        const TQXPlaceFromEnd key = Resolve(entry.Key, reference);
        if (key.Before(here)) {
            // Passed by the walk without being applied (its condition could not be computed): its branches
            // end where its markers still are.
            if (entry.Outcome == coMatched) {
                entry.IfBranchEnd = Resolve(entry.HasElse ? entry.ElseStart : entry.EndIfStart, reference);
                entry.ElseBranchEnd = Resolve(entry.EndIfStart, reference);
            }
            ++Cursor;
            continue;
        }
        // An entry further on means that no conditional is known at this place. The cursor stays,
        // and the null makes `FindEndIf` match anew.
        return key == here && entry.Outcome != coUnknown ? &entry : nullptr;
    }
    return nullptr;
}

namespace {

// The three opening commands share one value, since matching depends only on depth and not on how
// the condition is computed.
enum CommandWord : std::uint8_t { cwOther, cwIf, cwElse, cwEndIf };

/// The kind of a command marker by its first word (after "$"), and whether more follows the word.
CommandWord ReadCommandWord(fw::UnicodeView body, bool& hasParams)
{
    // The body must begin with "$"; both callers check this first.
    fw::UnicodeString rest(body.substr(1));
    const fw::UnicodeString word = TakeWord(rest);
    hasParams = !fw::Trim(rest).empty();
    if (word == u"ifdef" || word == u"ifndef" || word == u"if")
        return cwIf;
    if (word == u"else")
        return cwElse;
    if (word == u"endif")
        return cwEndIf;
    return cwOther;
}

} // namespace

// Counting from the end keeps a place valid while the walk changes what lies before it. Of 10
// items, position 5 in item 7 with 12 characters is {2, 8}: two items follow, and eight characters
// remain from there. An item that is not text has length 0.
TQXPlaceFromEnd TQXInsertFieldContext::PlaceOf(int itemNo, int position) const
{
    const int count = QXData->GetItemCount();
    const int length = IsTextItem(*QXData, itemNo) ? int(QXData->GetItem(itemNo)->ItemText.size()) : 0;
    return {count - 1 - itemNo, std::max(length - (position - 1), 0)};
}

// Turns places kept in the index back into a marker, and checks that the marker still stands
// exactly there. False tells `FindEndIf` that the index no longer fits the document.
bool TQXInsertFieldContext::LocateMarker(
    TQXPlaceFromEnd start, TQXPlaceFromEnd end, bool endIf, CommandMarker& marker) const
{
    const int itemNo = QXData->GetItemCount() - 1 - start.Items;
    if (end.Items != start.Items || !IsTextItem(*QXData, itemNo))
        return false;
    const fw::UnicodeString& text = QXData->GetItem(itemNo)->ItemText;
    const int length = int(text.size());
    // Reverses `PlaceOf`: with 12 characters and 8 from the end, the marker begins at position 5.
    const int first = length - start.Chars + 1;
    std::size_t from = std::size_t(std::max(first - 1, 0));
    RawField field;
    bool hasParams = false;
    // The field must open and close at the expected positions, be of the expected kind and have no
    // parameters. The test for `first` comes before the others because a place may lie beyond a
    // text that has become shorter.
    if (first < 1 || !NextRawField(text, from, field) || field.Start != first || field.End != length - end.Chars + 1
        || field.Body.empty() || field.Body.front() != u'$'
        || ReadCommandWord(field.Body, hasParams) != (endIf ? cwEndIf : cwElse) || hasParams)
        return false;
    marker = {itemNo, field.Start, field.End};
    return true;
}

void TQXInsertFieldContext::IndexConditionals(TQXConditionalIndex& index)
{
    using TEntry = TQXConditionalIndex::TEntry;
    // The places of each conditional as the scan finds them, counted from the end.
    struct Found {
        TQXPlaceFromEnd Key, ElseStart, ElseEnd, EndIfStart, EndIfEnd;
        int Enclosing = -1; ///< the conditional it is written in, matched or not
    };
    // The match is made in two passes: a scan that finds the markers with a stack of open
    // conditionals, then a pass that turns their places into offsets.
    index.Reset(QXData);
    std::vector<Found> places;
    std::vector<int> open;
    // `places` and `index.Entries` grow together, so one number addresses a conditional in both.
    // The enclosing one is read before the new one is pushed, or it would be its own parent.
    auto add = [&](TQXPlaceFromEnd key) {
        places.push_back({.Key = key, .Enclosing = open.empty() ? -1 : open.back()});
        index.Entries.emplace_back();
        open.push_back(int(index.Entries.size()) - 1);
    };
    auto fail = [&](TEntry& entry, TQXReportGeneratorError error, const fw::UnicodeString& shown) {
        entry.Outcome = TQXConditionalIndex::coFailed;
        entry.Error = error;
        entry.Shown = shown;
    };
    // Entry 0 is the conditional being applied. Its key is the place where the scan starts, so its
    // own marker is not counted again.
    add(PlaceOf(ItemNo, Offs));
    // Each conditional takes the first else and the endif at its own depth, as its own scan would; one that
    // fails there stays open, so that the depth of the others is counted as before. The scan ends with the
    // first conditional's endif, or where that one fails.
    const int count = QXData->GetItemCount();
    for (int itemNo = ItemNo; itemNo < count && !open.empty(); ++itemNo) {
        if (!IsTextItem(*QXData, itemNo))
            continue;
        const fw::UnicodeString& text = QXData->GetItem(itemNo)->ItemText;
        const int length = int(text.size());
        const int fromEnd = count - 1 - itemNo;
        std::size_t from = itemNo == ItemNo ? std::size_t(std::max(Offs - 1, 0)) : 0;
        RawField field;
        while (!open.empty() && NextRawField(text, from, field)) {
            if (field.Body.empty() || field.Body.front() != u'$')
                continue;
            bool hasParams = false;
            const CommandWord word = ReadCommandWord(field.Body, hasParams);
            // In "a{$if}b", of 7 characters, the marker has `Start` 2 and `End` 7, which gives 6
            // characters from the end for its start and 1 for its end.
            const TQXPlaceFromEnd start{fromEnd, length - (field.Start - 1)};
            const TQXPlaceFromEnd end{fromEnd, length - (field.End - 1)};
            if (word == cwIf) {
                // The key of a nested conditional is the place just behind its marker, the same
                // place that `PlaceOf` gives for `Offs` when the walk gets to it.
                add(end);
                continue;
            }
            if (word == cwOther)
                continue;
            const int top = open.back();
            TEntry& entry = index.Entries[std::size_t(top)];
            Found& place = places[std::size_t(top)];
            if (word == cwElse) {
                // A conditional that has already failed keeps its first error; it stays on the
                // stack just to take its endif.
                if (entry.Outcome != TQXConditionalIndex::coUnknown)
                    continue;
                if (entry.HasElse)
                    fail(entry, qxrgeCommandUnmatched, u"{" + field.Body.substr(1));
                else if (hasParams)
                    fail(entry, qxrgeCommandDoesNotNeedParam, u"{" + field.Body.substr(1));
                else {
                    entry.HasElse = true;
                    // The next entry to be added is the first one inside the else branch, if that
                    // branch holds any.
                    entry.ElseBranch = int(index.Entries.size());
                    place.ElseStart = start;
                    place.ElseEnd = end;
                }
                if (top == 0 && entry.Outcome == TQXConditionalIndex::coFailed)
                    open.clear();
                continue;
            }
            if (entry.Outcome == TQXConditionalIndex::coUnknown) {
                if (hasParams) {
                    fail(entry, qxrgeCommandDoesNotNeedParam, u"{" + field.Body.substr(1));
                } else {
                    entry.Outcome = TQXConditionalIndex::coMatched;
                    place.EndIfStart = start;
                    place.EndIfEnd = end;
                }
            }
            // Nested entries follow their parent directly. For A with B in its if branch and C in
            // its else branch, the entries are A 0, B 1 and C 2; A gets `ElseBranch` 2 and `End`
            // 3, B gets `End` 2.
            entry.End = int(index.Entries.size());
            open.pop_back();
            if (top == 0)
                open.clear();
        }
    }
    // Reaching the end of the container, what is still open has no endif.
    for (int i : open)
        if (index.Entries[std::size_t(i)].Outcome == TQXConditionalIndex::coUnknown)
            fail(index.Entries[std::size_t(i)], qxrgeCommandUnmatched, {});
    // An `End` of 0 means that no endif was reached, since a closed conditional has at least its
    // own index plus one.
    for (TEntry& entry : index.Entries) {
        if (entry.End == 0)
            entry.End = int(index.Entries.size());
        // Without an else the range of else entries is empty, so code that goes by `ElseBranch`
        // needs no case of its own.
        if (!entry.HasElse)
            entry.ElseBranch = entry.End;
    }

    // Each place is kept as its distance to the end of the branch of the nearest matched conditional
    // around it (or to the container's end); nothing between the two changes until the walk gets there.
    for (std::size_t i = 0; i < index.Entries.size(); ++i) {
        TEntry& entry = index.Entries[i];
        const Found& place = places[i];
        const int enclosing = place.Enclosing;
        if (enclosing >= 0) {
            const TEntry& around = index.Entries[std::size_t(enclosing)];
            // A conditional that failed is not applied and sets no branch ends, so its children
            // are measured from the nearest matched one further out. Parents come first in the
            // list, so `around.Parent` is final here.
            entry.Parent = around.Outcome == TQXConditionalIndex::coMatched ? enclosing : around.Parent;
        }
        TQXPlaceFromEnd reference = TQXConditionalIndex::ContainerEnd;
        if (entry.Parent >= 0) {
            const TEntry& parent = index.Entries[std::size_t(entry.Parent)];
            const Found& parentPlace = places[std::size_t(entry.Parent)];
            entry.InElse = parent.HasElse && parentPlace.ElseStart.Before(place.Key);
            // This choice must agree with `Reference`: the if branch ends at the else marker when
            // there is one, and otherwise at the endif.
            reference = entry.InElse || !parent.HasElse ? parentPlace.EndIfStart : parentPlace.ElseStart;
        }
        entry.Key = TQXConditionalIndex::Offset(place.Key, reference);
        // One that failed needs its key alone, so that its error can be reported when the walk
        // gets there.
        if (entry.Outcome != TQXConditionalIndex::coMatched)
            continue;
        entry.ElseStart = TQXConditionalIndex::Offset(place.ElseStart, reference);
        entry.ElseEnd = TQXConditionalIndex::Offset(place.ElseEnd, reference);
        entry.EndIfStart = TQXConditionalIndex::Offset(place.EndIfStart, reference);
        entry.EndIfEnd = TQXConditionalIndex::Offset(place.EndIfEnd, reference);
    }
}

// Finds the markers of the conditional at the current place, from the index if it still fits and
// otherwise by a new scan. `found` is false after an error, even if the run is to go on.
TQXProceed TQXInsertFieldContext::FindEndIf(CommandMarker& elseMarker, CommandMarker& endIfMarker, bool& found)
{
    found = false;
    elseMarker = {};
    endIfMarker = {};
    TQXConditionalIndex& index = Session.ConditionalsOf(QXData);
    const TQXPlaceFromEnd here = PlaceOf(ItemNo, Offs);
    auto locate = [&](const TQXConditionalIndex::TEntry& entry) {
        // A conditional that failed has no markers to check; its error is reported further down.
        if (entry.Outcome != TQXConditionalIndex::coMatched)
            return true;
        const TQXPlaceFromEnd reference = index.Reference(entry);
        auto at = [&](TQXConditionalIndex::TOffset offset) { return TQXConditionalIndex::Resolve(offset, reference); };
        return (!entry.HasElse || LocateMarker(at(entry.ElseStart), at(entry.ElseEnd), false, elseMarker))
            && LocateMarker(at(entry.EndIfStart), at(entry.EndIfEnd), true, endIfMarker);
    };
    TQXConditionalIndex::TEntry* entry = index.Find(here);
    if (!entry || !locate(*entry)) {
        // Not matched yet, or the document changed in a way the index does not follow: match from here.
        IndexConditionals(index);
        // The new scan put this conditional first and set the cursor to 0. The markers are cleared
        // because the attempt before may have filled in the else.
        entry = &index.Entries.front();
        elseMarker = {};
        endIfMarker = {};
        if (!locate(*entry))
            return Generator.ShowError(qxrgeInternalError, &Session, FieldText);
    }
    if (entry->Outcome != TQXConditionalIndex::coMatched) {
        // The error is reported once and the cursor leaves the entry, so the conditionals written
        // inside are looked up next.
        ++index.Cursor;
        return Generator.ShowError(entry->Error, &Session, entry->Shown.empty() ? FieldText : entry->Shown);
    }
    found = true;
    return qxGoOn;
}

// Removes the markers and the branch that is not wanted, then records where the remaining branch
// ends, as its nested conditionals are measured from there. `success` turns true only when the
// document has been changed.
TQXProceed TQXInsertFieldContext::ProcessIf(bool condition, bool& success)
{
    CommandMarker elseMarker;
    CommandMarker endIfMarker;
    bool found = false;
    success = false;
    if (TQXProceed result = FindEndIf(elseMarker, endIfMarker, found); !found)
        return result;
    // The index stands on this conditional. The branch that stays is where the walk goes next; the
    // conditionals of a removed branch are passed over.
    TQXConditionalIndex& index = Session.ConditionalsOf(QXData);
    TQXConditionalIndex::TEntry& entry = index.Entries[index.Cursor];
    // A marker that was not found keeps its default item number, which is negative.
    const bool withElse = elseMarker.ItemNo >= 0;
    if (!withElse && condition) {
        DeleteSubStringFromItem(endIfMarker.ItemNo, endIfMarker.Start, endIfMarker.End, false);
        // Taken after the deletion, so it is the place where the endif stood, counted from the end
        // of the changed document.
        entry.IfBranchEnd = PlaceOf(endIfMarker.ItemNo, endIfMarker.Start);
        ++index.Cursor;
    } else if (!withElse) {
        // Nothing of the conditional stays, so the cursor jumps over the entries of everything
        // written inside it.
        DeleteRange(ItemNo, Offs, endIfMarker.ItemNo, endIfMarker.End);
        index.Cursor = std::size_t(entry.End);
    } else if (condition) {
        DeleteRange(elseMarker.ItemNo, elseMarker.Start, endIfMarker.ItemNo, endIfMarker.End);
        entry.IfBranchEnd = PlaceOf(elseMarker.ItemNo, elseMarker.Start);
        // The walk passes the if branch first, so the cursor cannot jump yet. The first entry of
        // the removed else branch is marked instead, and `Find` jumps when it gets there.
        if (entry.ElseBranch < entry.End)
            index.Entries[std::size_t(entry.ElseBranch)].SkipTo = entry.End;
        ++index.Cursor;
    } else {
        // The endif goes before the front part, because deleting from the front first would shift
        // the numbers and positions in `endIfMarker`. `ElseBranchEnd` counts from the end, so the
        // later deletion does not change it.
        DeleteSubStringFromItem(endIfMarker.ItemNo, endIfMarker.Start, endIfMarker.End, false);
        entry.ElseBranchEnd = PlaceOf(endIfMarker.ItemNo, endIfMarker.Start);
        DeleteRange(ItemNo, Offs, elseMarker.ItemNo, elseMarker.End);
        index.Cursor = std::size_t(entry.ElseBranch);
    }
    // A true condition leaves an empty item behind when the opening marker was its whole text.
    // Once the item is deleted, `ItemNo` stands for another one, hence the first test.
    if (condition && !ItemDeleted && IsTextItem(*QXData, ItemNo)) {
        const int length = int(QXData->GetItem(ItemNo)->ItemText.size());
        if (length == 0)
            DeleteSubStringFromItem(ItemNo, 1, 1, true);
    }
    success = true;
    return qxGoOn;
}

// An empty range is ignored unless `force` is set, which lets `RemoveText` take away an item that
// has no text left. Callers learn from `ItemDeleted` that the command's own item is gone.
void TQXInsertFieldContext::DeleteSubStringFromItem(int itemNo, int from, int to, bool force)
{
    if (to == from && !force)
        return;
    if (RemoveText(*QXData, itemNo, from, to) == Removal::Deleted && itemNo == ItemNo)
        ItemDeleted = true;
}

// Removes everything from `offs1` in the first item up to, but not including, `offs2` in the last.
// It works from back to front, so the numbers of the earlier items stay valid until they have been
// used.
void TQXInsertFieldContext::DeleteRange(int itemNo1, int offs1, int itemNo2, int offs2)
{
    if (itemNo1 == itemNo2) {
        DeleteSubStringFromItem(itemNo1, offs1, offs2, false);
        return;
    }
    const int countBefore = QXData->GetItemCount();
    // Both facts are read before the first deletion, which may take away the last item or change
    // its paragraph start.
    const bool lastStartsPara = QXData->IsParaStart(itemNo2);
    const bool lastContinued = itemNo2 + 1 < countBefore && QXData->GetItem(itemNo2 + 1)->GetSameAsPrev();
    const bool lastDeleted = offs2 > 1 && RemoveText(*QXData, itemNo2, 1, offs2) == Removal::Deleted;
    if (itemNo2 - itemNo1 > 1)
        QXData->DeleteItems(itemNo1 + 1, itemNo2 - itemNo1 - 1);
    // What is left of the last paragraph joins the first one.
    const int rest = itemNo1 + 1;
    // If the last item is gone and nothing continued its line, the item now at `rest` belongs to a
    // line of its own and must not be joined to the first one.
    const bool hasRest = rest < QXData->GetItemCount() && (!lastDeleted || lastContinued);
    if (hasRest) {
        if (lastStartsPara || QXData->GetItem(rest)->GetBR())
            QXData->GetItem(rest)->SetSameAsPrev(true);
        // The paragraph that was joined takes the paragraph style of the first one, up to the next
        // paragraph start.
        const int paraNo = QXData->GetItem(itemNo1)->ParaNo;
        for (int i = rest; i < QXData->GetItemCount() && (i == rest || !QXData->IsParaStart(i)); ++i)
            QXData->GetItem(i)->ParaNo = paraNo;
    }
    const int length = int(QXData->GetItem(itemNo1)->ItemText.size());
    // The tail of the first item is cut last. With `offs1` 1 and no text left the range is empty,
    // and only the forced call removes the item.
    DeleteSubStringFromItem(itemNo1, offs1, length + 1, offs1 <= length + 1);
}

TQXProceed TQXInsertFieldContext::ProcessListReset(int depth, bool& success)
{
    success = false;
    bool first = false;
    // A depth that no open query has is a wrong parameter when a query is open, and a command in
    // the wrong place when none is.
    if (!Session.IsFirstRecord(depth, first))
        return Generator.ShowError(
            Session.Count() > 0 ? qxrgeCommandWrongParamValue : qxrgeCommandMustBeInQuery, &Session, FieldText);
    // A list marker stands at the start of its paragraph, so the search goes back from the command
    // to there.
    int markerNo = ItemNo;
    while (markerNo > 0 && !QXData->IsParaStart(markerNo))
        --markerNo;
    if (QXData->GetItem(markerNo)->StyleNo != folian::qxikListMarker)
        return Generator.ShowError(qxrgeCommandWrongContext, &Session, FieldText);
    int listNo = 0;
    int level = 0;
    int startFrom = 0;
    bool useStartFrom = false;
    QXData->GetListMarkerInfo(markerNo, listNo, level, startFrom, useStartFrom);
    // List and level are kept. The first record starts the numbering at 1; later ones clear the
    // flag, so their numbers go on from the record before.
    QXData->SetListMarkerInfo(markerNo, listNo, level, 1, QXData->GetItem(markerNo)->ParaNo, first);
    success = true;
    return qxGoOn;
}

// ---- Scripts

void TQXScriptRun::Prepare()
{
    // In scripts the words are accepted with and without the leading "$".
    const auto kindOf = [](fw::UnicodeView word) {
        if (word == u"set" || word == u"$set")
            return lkSet;
        if (word == u"if" || word == u"$if")
            return lkIf;
        if (word == u"else" || word == u"$else")
            return lkElse;
        if (word == u"endif" || word == u"$endif")
            return lkEndIf;
        return lkOther;
    };
    const int count = Lines.Count();
    Info.assign(std::size_t(count), {});
    for (int i = 0; i < count; ++i) {
        const fw::UnicodeString& line = Lines.Get(i);
        TLine& info = Info[std::size_t(i)];
        // Empty lines and comments keep their default entry, so an "if" inside a comment does not
        // disturb the matching.
        if (line.empty() || (line.size() > 1 && line.starts_with(u"//")))
            continue;
        fw::UnicodeString rest = line;
        // Two readings of the first word are kept: `Kind` decides what `Run` executes, while
        // `BlockKind`, the text up to the first space, decides how conditionals are matched.
        info.Kind = kindOf(TakeWord(rest));
        const fw::UnicodeString trimmed = fw::Trim(line);
        info.BlockKind = kindOf(fw::LowerCase(fw::UnicodeView(trimmed).substr(0, trimmed.find(u' '))));
    }
    // Each if takes the first else and the endif at its own depth after it.
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        TLine& info = Info[std::size_t(i)];
        switch (info.BlockKind) {
        case lkIf:
            open.push_back(i);
            break;
        case lkElse:
            // A second else at the same depth gets no owner and is not marked later, so `Run`
            // reports it if it gets there.
            if (!open.empty() && Info[std::size_t(open.back())].Else < 0) {
                Info[std::size_t(open.back())].Else = i;
                info.Owner = open.back();
            }
            break;
        case lkEndIf:
            // An endif without an open conditional is left alone here, and an if that is still
            // open at the end keeps a negative `EndIf`. Both are reported only when the run
            // reaches them.
            if (!open.empty()) {
                Info[std::size_t(open.back())].EndIf = i;
                info.Owner = open.back();
                open.pop_back();
            }
            break;
        default:
            break;
        }
    }
}

TQXProceed TQXScriptRun::ProcessIf(bool condition, int lineIndex, int& next, bool& success)
{
    TLine& info = Info[std::size_t(lineIndex)];
    next = lineIndex + 1;
    if (info.EndIf < 0) {
        success = false;
        return Generator.ShowError(qxrgeCommandUnmatched, &Session, fw::Trim(Lines.Get(lineIndex)));
    }
    TLine& endIf = Info[std::size_t(info.EndIf)];
    if (info.Else < 0) {
        if (condition)
            endIf.Passed = 1;
        else
            next = info.EndIf + 1;
    } else if (condition) {
        Info[std::size_t(info.Else)].Passed = 2;
    } else {
        endIf.Passed = 1;
        next = info.Else + 1;
    }
    success = true;
    return qxGoOn;
}

// Runs the lines in order and ends at the first statement that fails or stops the run. `success`
// is true at the end only if the last line has been passed.
TQXProceed TQXScriptRun::Run(bool& success)
{
    success = false;
    Prepare();
    int i = 0;
    while (i < Lines.Count()) {
        TLine& info = Info[std::size_t(i)];
        const fw::UnicodeString& line = Lines.Get(i);
        fw::UnicodeString rest = line;
        fw::UnicodeString word;
        ExtractNextItem(rest, word);
        int next = i + 1;
        // An else or endif of a conditional that ran is no statement: the conditional put the branch right.
        if (info.BlockKind == lkElse && info.Passed == 2) {
            i = Info[std::size_t(info.Owner)].EndIf + 1;
            continue;
        }
        if (info.BlockKind == lkEndIf && info.Passed == 1) {
            i = next;
            continue;
        }
        switch (info.Kind) {
        case lkSet:
            if (TQXProceed result = Generator.ProcessSetVar(line, rest, Session, success); !result || !success)
                return result;
            break;
        // An else or endif that `ProcessIf` has not marked has no conditional that ran, so it is
        // an error.
        case lkElse:
        case lkEndIf:
            success = false;
            return Generator.ShowError(qxrgeCommandUnmatched, &Session, rest);
        case lkIf: {
            fw::Variant value;
            TQXReportExpressionCalculator* calculator = Generator.Calculator();
            if (!calculator || !calculator->Execute(rest, value)) {
                success = false;
                return QXReportExpressionError(Generator, Session, line);
            }
            bool truth = false;
            if (!Generator.EvaluateVariant(value, truth)) {
                success = false;
                return Generator.ShowError(qxrgeCommandWrongParamValue, &Session, rest);
            }
            if (TQXProceed result = ProcessIf(truth, i, next, success); !result || !success)
                return result;
            break;
        }
        // Other lines, among them comments and words that are not known here, have no effect.
        default:
            break;
        }
        i = next;
    }
    success = true;
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::ExecuteScript(
    const fw::TStrings* script, TQXReportGenerationSession& session, bool& success)
{
    // Having no script counts as a script that succeeded.
    if (!script) {
        success = true;
        return qxGoOn;
    }
    // The run starts with no line information, so marks left on else and endif lines by an earlier
    // run cannot affect this one.
    TQXScriptRun run{*this, session, *script, {}};
    return run.Run(success);
}

} // namespace tabulon
