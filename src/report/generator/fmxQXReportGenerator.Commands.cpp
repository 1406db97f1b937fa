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
    fw::UnicodeString line = sl.Names(index);
    line += sl.NameValueSeparator();
    line += value;
    sl.Put(index, line);
}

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
    const auto first = std::min(std::size_t(std::max(from - 1, 0)), text.size());
    const auto last = std::min(std::size_t(std::max(to - 1, 0)), text.size());
    if (last > first) {
        text.erase(first, last - first);
        qxData.SetItemTextW(itemNo, text);
    }
    if (!text.empty())
        return Removal::Kept;
    const int count = qxData.GetItemCount();
    const bool lastOfParagraph = itemNo + 1 >= count || qxData.IsParaStart(itemNo + 1);
    const bool afterMarker = itemNo > 0 && qxData.GetItem(itemNo - 1)->StyleNo == folian::qxikListMarker;
    if ((afterMarker && lastOfParagraph) || count == 1)
        return Removal::Kept;

    const bool continued = itemNo + 1 < count && qxData.GetItem(itemNo + 1)->GetSameAsPrev();
    const bool startsPara = !item->GetSameAsPrev() && !item->GetBR();
    const bool br = item->GetBR();
    const bool pageBreak = item->GetPageBreakBefore();
    folian::TQXCPInfo* checkpoint = nullptr;
    if (continued && item->Checkpoint && !qxData.GetItem(itemNo + 1)->Checkpoint)
        checkpoint = std::exchange(item->Checkpoint, nullptr);
    qxData.DeleteItems(itemNo, 1);
    if (continued) {
        folian::TCustomQXItemInfo* next = qxData.GetItem(itemNo);
        if (startsPara)
            next->SetSameAsPrev(false);
        if (br)
            next->SetBR(true);
        if (pageBreak)
            next->SetPageBreakBefore(true);
        if (checkpoint) {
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
        if (text[i] != u'{' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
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
                field.Start = int(i) + 1;
                field.End = int(j) + 2;
                from = j + 1;
                return true;
            }
            field.Body += text[j++];
        }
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
        bool defined = false;
        if (name.front() == u'%') {
            fw::UnicodeString value;
            fw::TObject* obj = nullptr;
            defined = session.GetVariableValue(fw::UnicodeView(name).substr(1), value, obj) && !value.empty();
        } else if (name.front() == u'#') {
            fw::Variant value;
            const fw::UnicodeView fieldName = fw::UnicodeView(name).substr(1);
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
            if (!queryProcessor || !field) {
                success = false;
                return result;
            }
            defined = !queryProcessor->IsFieldEmpty(field);
            if (defined && queryProcessor->GetFieldType(field) == qxrftText)
                defined = !queryProcessor->GetAsString(field).empty();
        }
        param = (command == qxrcIfDef) == defined ? 1 : 0;
        return qxGoOn;
    }
    case qxrcIf: {
        fw::Variant value;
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
    case qxrcSet:
        return ProcessSetVar(commandText, rest, session, success);
    }
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::ProcessSetVar(
    fw::UnicodeView commandText, fw::UnicodeView params, TQXReportGenerationSession& session, bool& success)
{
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
    if (session.FindVariable(name, list, index) && list) {
        SetValueWithoutDeletion(*list, index, text);
    } else if (op == u"=") {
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
    const fw::UnicodeString original = u"{" + fw::UnicodeString(FieldText) + u"}";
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
    return result;
}

TQXProceed TQXInsertFieldContext::FindEndIf(CommandMarker& elseMarker, CommandMarker& endIfMarker, bool& found)
{
    found = false;
    elseMarker = {};
    endIfMarker = {};
    int depth = 0;
    const int count = QXData->GetItemCount();
    for (int itemNo = ItemNo; itemNo < count; ++itemNo) {
        if (!IsTextItem(*QXData, itemNo))
            continue;
        const fw::UnicodeString& text = QXData->GetItem(itemNo)->ItemText;
        std::size_t from = itemNo == ItemNo ? std::size_t(std::max(Offs - 1, 0)) : 0;
        RawField field;
        while (NextRawField(text, from, field)) {
            if (field.Body.empty() || field.Body.front() != u'$')
                continue;
            fw::UnicodeString rest = field.Body.substr(1);
            const fw::UnicodeString word = TakeWord(rest);
            const bool hasParams = !fw::Trim(rest).empty();
            const fw::UnicodeString shown = u"{" + field.Body.substr(1);
            if (word == u"ifdef" || word == u"ifndef" || word == u"if") {
                ++depth;
            } else if (word == u"else" && depth == 0) {
                if (elseMarker.ItemNo >= 0)
                    return Generator.ShowError(qxrgeCommandUnmatched, &Session, shown);
                if (hasParams)
                    return Generator.ShowError(qxrgeCommandDoesNotNeedParam, &Session, shown);
                elseMarker = {itemNo, field.Start, field.End};
            } else if (word == u"endif") {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                if (hasParams)
                    return Generator.ShowError(qxrgeCommandDoesNotNeedParam, &Session, shown);
                endIfMarker = {itemNo, field.Start, field.End};
                found = true;
                return qxGoOn;
            }
        }
    }
    return Generator.ShowError(qxrgeCommandUnmatched, &Session, FieldText);
}

TQXProceed TQXInsertFieldContext::ProcessIf(bool condition, bool& success)
{
    CommandMarker elseMarker;
    CommandMarker endIfMarker;
    bool found = false;
    success = false;
    if (TQXProceed result = FindEndIf(elseMarker, endIfMarker, found); !found)
        return result;
    const bool withElse = elseMarker.ItemNo >= 0;
    if (!withElse && condition) {
        DeleteSubStringFromItem(endIfMarker.ItemNo, endIfMarker.Start, endIfMarker.End, false);
    } else if (!withElse) {
        DeleteRange(ItemNo, Offs, endIfMarker.ItemNo, endIfMarker.End);
    } else if (condition) {
        DeleteRange(elseMarker.ItemNo, elseMarker.Start, endIfMarker.ItemNo, endIfMarker.End);
    } else {
        DeleteSubStringFromItem(endIfMarker.ItemNo, endIfMarker.Start, endIfMarker.End, false);
        DeleteRange(ItemNo, Offs, elseMarker.ItemNo, elseMarker.End);
    }
    if (condition && !ItemDeleted && IsTextItem(*QXData, ItemNo)) {
        const int length = int(QXData->GetItem(ItemNo)->ItemText.size());
        if (length == 0)
            DeleteSubStringFromItem(ItemNo, 1, 1, true);
    }
    success = true;
    return qxGoOn;
}

void TQXInsertFieldContext::DeleteSubStringFromItem(int itemNo, int from, int to, bool force)
{
    if (to == from && !force)
        return;
    if (RemoveText(*QXData, itemNo, from, to) == Removal::Deleted && itemNo == ItemNo)
        ItemDeleted = true;
}

void TQXInsertFieldContext::DeleteRange(int itemNo1, int offs1, int itemNo2, int offs2)
{
    if (itemNo1 == itemNo2) {
        DeleteSubStringFromItem(itemNo1, offs1, offs2, false);
        return;
    }
    const int countBefore = QXData->GetItemCount();
    const bool lastStartsPara = QXData->IsParaStart(itemNo2);
    const bool lastContinued = itemNo2 + 1 < countBefore && QXData->GetItem(itemNo2 + 1)->GetSameAsPrev();
    const bool lastDeleted = offs2 > 1 && RemoveText(*QXData, itemNo2, 1, offs2) == Removal::Deleted;
    if (itemNo2 - itemNo1 > 1)
        QXData->DeleteItems(itemNo1 + 1, itemNo2 - itemNo1 - 1);
    // What is left of the last paragraph joins the first one.
    const int rest = itemNo1 + 1;
    const bool hasRest = rest < QXData->GetItemCount() && (!lastDeleted || lastContinued);
    if (hasRest) {
        if (lastStartsPara || QXData->GetItem(rest)->GetBR())
            QXData->GetItem(rest)->SetSameAsPrev(true);
        const int paraNo = QXData->GetItem(itemNo1)->ParaNo;
        for (int i = rest; i < QXData->GetItemCount() && (i == rest || !QXData->IsParaStart(i)); ++i)
            QXData->GetItem(i)->ParaNo = paraNo;
    }
    const int length = int(QXData->GetItem(itemNo1)->ItemText.size());
    DeleteSubStringFromItem(itemNo1, offs1, length + 1, offs1 <= length + 1);
}

TQXProceed TQXInsertFieldContext::ProcessListReset(int depth, bool& success)
{
    success = false;
    bool first = false;
    if (!Session.IsFirstRecord(depth, first))
        return Generator.ShowError(
            Session.Count() > 0 ? qxrgeCommandWrongParamValue : qxrgeCommandMustBeInQuery, &Session, FieldText);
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
    QXData->SetListMarkerInfo(markerNo, listNo, level, 1, QXData->GetItem(markerNo)->ParaNo, first);
    success = true;
    return qxGoOn;
}

// ---- Scripts

void TQXScriptRun::Prepare()
{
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
        if (line.empty() || (line.size() > 1 && line.starts_with(u"//")))
            continue;
        fw::UnicodeString rest = line;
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
            if (!open.empty() && Info[std::size_t(open.back())].Else < 0) {
                Info[std::size_t(open.back())].Else = i;
                info.Owner = open.back();
            }
            break;
        case lkEndIf:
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
    if (!script) {
        success = true;
        return qxGoOn;
    }
    TQXScriptRun run{*this, session, *script, {}};
    return run.Run(success);
}

} // namespace tabulon
