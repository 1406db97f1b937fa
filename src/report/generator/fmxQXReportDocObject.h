#pragma once

// The settings of a report template as a whole: its main data query, two switches and four scripts. They
// live in one document object that the document stores with its other document objects. The routines
// below read and change them through a control; a change made as an edit operation in an editor is an
// undoable step.
//
// The setters and the do-set steps work on the root control (the control of the absolute root document),
// so that they reach the main document also from a table cell's in-place editor; the getters of the
// highlighting switch and of the scripts look at the control they are given.

#include "document/fmxQXDocParams.h"
#include "editor/fmxQXUndo.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwString.h"

#include <array>
#include <cstdint>

namespace folian {
class TCustomFolian;
class TQXEditQXData;
} // namespace folian

namespace tabulon {

/// The index of a script.
FW_ENUM(TQXReportScript, std::uint8_t, qxrsOnStart, qxrsBeforeRecord, qxrsAfterRecord, qxrsOnEnd)

class TQXReportDocObject : public folian::TQXDocObject {
    FW_CLASS(TQXReportDocObject, folian::TQXDocObject)

public:
    using folian::TQXDocObject::TQXDocObject;
    ~TQXReportDocObject() override;
    static void Publish(fw::Properties<TQXReportDocObject>& table);

    /// The generator puts a page break between the copies that the main data query makes.
    bool PageBreaksBetweenCopies = false;
    /// Report tables tint the areas of their rules, cross-tab headers and cells with data queries.
    bool HighlightRules = false;
    /// When not empty, the document (or its repeated part) is made once per record of this query.
    fw::UnicodeString DataQuery;

    /// The script of that index; an empty one is made on first request, so it is never null.
    folian::TQXStringList* GetScript(TQXReportScript index);
    /// Stores a copy of the lines (`AssignSL`).
    void SetScript(TQXReportScript index, const folian::TQXStringList* lines);
    /// The script when it exists, else null; makes nothing.
    folian::TQXStringList* FindScript(TQXReportScript index) const { return FScripts[index].get(); }

    /// From another report object: the query, both switches and the four scripts. Any other source goes to
    /// the base.
    void Assign(const fw::TPersistent* source) override;

private:
    std::array<fw::Owned<folian::TQXStringList>, 4> FScripts;
};

/// The source identical to the target: nothing. A null source: the target is freed. Otherwise the target,
/// made when null, receives a copy of the source's lines.
void AssignSL(fw::Owned<folian::TQXStringList>& target, const folian::TQXStringList* source);

// --- Undo records. Each undoes through the do-set step with recording on, and needs no formatting.

class TQXUndoQXReportDataQuery : public folian::TQXUndoInfo {
    FW_CLASS(TQXUndoQXReportDataQuery, folian::TQXUndoInfo)

public:
    explicit TQXUndoQXReportDataQuery(fw::UnicodeView oldValue);
    fw::UnicodeString OldValue;
    bool RequiresFormat() override { return false; }
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoQXReportPageBreaksBetweenCopies : public folian::TQXUndoInfo {
    FW_CLASS(TQXUndoQXReportPageBreaksBetweenCopies, folian::TQXUndoInfo)

public:
    explicit TQXUndoQXReportPageBreaksBetweenCopies(bool oldValue);
    bool OldValue = false;
    bool RequiresFormat() override { return false; }
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoQXReportScript : public folian::TQXUndoInfo {
    FW_CLASS(TQXUndoQXReportScript, folian::TQXUndoInfo)

public:
    TQXUndoQXReportScript(TQXReportScript script, const folian::TQXStringList& oldValue);
    TQXReportScript Script = qxrsOnStart;
    fw::Owned<folian::TQXStringList> OldValue;
    bool RequiresFormat() override { return false; }
    void Undo(folian::TQXEditQXData& qxData) override;
};

// --- Routines

/// The first report object of the control's document objects; with `allowCreate` one is added when there
/// is none, else null.
TQXReportDocObject* GetQXReportDocObject(folian::TCustomFolian* qx, bool allowCreate);

/// Empty when the root has no report object; makes none.
fw::UnicodeString QXReportGetRootDataQuery(folian::TCustomFolian* qx);
/// With `editOperation` on an editor: an undoable step, refused when the editor refuses changes.
void QXReportSetRootDataQuery(folian::TCustomFolian* qx, fw::UnicodeView value, bool editOperation);
bool QXReportGetPageBreaksBetweenCopies(folian::TCustomFolian* qx);
void QXReportSetPageBreaksBetweenCopies(folian::TCustomFolian* qx, bool value, bool editOperation);
/// Of the given control; false without a report object.
bool QXReportGetHighlightRules(folian::TCustomFolian* qx);
/// Of the given control; no undo, no notification, no repaint.
void QXReportSetHighlightRules(folian::TCustomFolian* qx, bool value);
/// Of the given control: null when it has no report object (none is made), else the script.
folian::TQXStringList* QXReportGetScript(folian::TCustomFolian* qx, TQXReportScript index);
/// Replaces the script with a copy of the lines; null removes it.
void QXReportSetScript(
    folian::TCustomFolian* qx, TQXReportScript index, const folian::TQXStringList* lines, bool editOperation);
/// The text split at its line breaks; an empty text removes the script.
void QXReportSetScriptAsString(
    folian::TCustomFolian* qx, TQXReportScript index, fw::UnicodeView text, bool editOperation);

// The do-set steps of the setters and of undo: nothing when the value is the stored one; otherwise an undo
// record when `recordUndo` and the root editor has an open undo list, then the new value. A script is
// compared by identity.
void QXReportDoSetRootDataQuery(folian::TCustomFolian* qx, fw::UnicodeView value, bool recordUndo);
void QXReportDoSetPageBreaksBetweenCopies(folian::TCustomFolian* qx, bool value, bool recordUndo);
void QXReportDoSetScript(
    folian::TCustomFolian* qx, TQXReportScript index, const folian::TQXStringList* lines, bool recordUndo);

/// Makes the report object findable by class name for document streams. Part of the add-on's start-up.
void RegisterReportDocObjectClass();

} // namespace tabulon
