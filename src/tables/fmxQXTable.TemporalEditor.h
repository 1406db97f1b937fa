#pragma once

// The hidden editor in which a table applies one editor operation to its cells, one cell after the other,
// without opening a cell editor: a cell's items move into it, the operation runs there on everything, and the
// items move back. It never shows, takes no focus and checks no spelling; its document is a nested document
// of the editor that shows the table, so that styles, lists and undo records refer to the main document.

#include "editor/fmxFolianEdit.h"

#include <functional>

namespace folian {

/// The temporary editor's document: its parent and root documents are those of the editor control that
/// holds the temporary editor.
class TQXTableTemporalEditorData : public TQXEditQXData {
    FW_CLASS(TQXTableTemporalEditorData, TQXEditQXData)

public:
    using TQXEditQXData::TQXEditQXData;

    /// The document of the nearest editor control above the temporary editor; null without a parent.
    TCustomQXData* GetAbsoluteParentData() override;
    TCustomQXData* GetAbsoluteRootData() override;
    IQXPaginexInterface* GetPaginexInterface() override { return nullptr; }
    /// While set, a document whose text is all hidden gets no line to type in: a cell's items entering the
    /// editor come back changed only by the operation that runs on them.
    bool TakingCell = false;

    void Formatted(int firstItemNo, int lastItemNo, bool unused, bool skippedFormatting) override
    {
        if (TakingCell)
            // The editor's own handling would add a line to type in.
            // NOLINTNEXTLINE(bugprone-parent-virtual-call)
            TFolianQXData::Formatted(firstItemNo, lastItemNo, unused, skippedFormatting);
        else
            TQXEditQXData::Formatted(firstItemNo, lastItemNo, unused, skippedFormatting);
    }
};

class TQXTableTemporalEditor : public TCustomFolianEdit {
    FW_CLASS(TQXTableTemporalEditor, TCustomFolianEdit)

public:
    /// Made hidden, linked to `parent` (which does not own it), with its undo and redo lists bound to the
    /// main document; spelling is never started.
    static fw::Owned<TQXTableTemporalEditor> Create(fw::TControl* parent);

    TQXWordEnumThread* GetRootWordEnumThread() override { return nullptr; }

protected:
    fw::ClassRef<TFolianQXData> GetDataClass() override { return fw::ClassOf<TQXTableTemporalEditorData>(); }
};

/// Runs `operation` on the whole content of `cell` in `editor`: the cell's items move into the editor's
/// document, which is formatted and selected whole, and move back afterwards, also when `operation` fails.
/// The editor's document is not formatted while `operation` runs.
void QXRunInTemporalEditor(TCustomFolianEdit& editor, TCustomQXData& cell, const std::function<void()>& operation);

} // namespace folian
