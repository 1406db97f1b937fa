#pragma once

// The switches, enumerations, events and small records that the formatted document shares with its
// callers.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"

#include <cstdint>
#include <vector>

namespace folian {

class TQXFMXCanvas;

// Switches of formatting and painting, read on every pass.

/// A justified line that ends at a line break inside a paragraph is justified too (else it takes the
/// last-line alignment).
inline bool FolianJustifyBeforeLineBreak = false;

/// How the characters that fit into a line are measured: as the graphic interface prefers for the text,
/// always by its own fit function, or always by this library's search over measured prefixes.
FW_ENUM(TQXStringFormatMethod, std::uint8_t, qxsfmAuto, qxsfmEngine, qxsfmTFolian)
inline TQXStringFormatMethod FolianStringFormatMethod = qxsfmAuto;

/// A space eaten by wrapping is painted at the end of its line when special characters are shown.
inline bool FolianShowGhostSpaces = false;

/// Special characters are painted when printing too.
inline bool PGXPrintSpecialCharacters = false;

/// Up to which document a conversion from document to screen coordinates goes.
FW_ENUM(TQXTransformBase, std::uint8_t, qxtrbLocal, qxtrbRoot, qxtrbAbsRoot, qxtrbRecursive, qxtrbInplaceBackground)

/// How the viewer raises its checkpoint-visible event.
FW_ENUM(TCPEventKind, std::uint8_t, cpeNone, cpeAsSectionStart, cpeWhenVisible)

/// A rubber-band drawing registered with a document; `postPaint` is true when it is drawn again after
/// a repaint.
using TQXXorDrawingEvent = fw::Event<void(
    fw::TObject* sender, fw::TShiftState shift, TQXCoord x, TQXCoord y, TQXFMXCanvas& qxCanvas, bool postPaint)>;

/// A place where a printed page begins, shown on screen as a soft page break.
struct TQXSoftPageBreakInfo {
    std::int32_t ItemNo = 0;
    std::int32_t Offset = 0;
    /// Negative for a break before a line; otherwise a position inside a multi-page item (a table).
    std::int32_t ExtraData = -1;
};

/// The soft page breaks of a document, in document order.
class TQXSoftPageBreakList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// fw::EListError outside 0 to Count - 1.
    const TQXSoftPageBreakInfo& operator[](int index) const;
    int Add(const TQXSoftPageBreakInfo& info);
    void Clear() { FItems.clear(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TQXSoftPageBreakInfo> FItems;
};

// Copying

/// What a default copy did.
struct TQXCopyDefResult {
    /// Some format was asked for by the options, or the host copies formats of its own: the answer of
    /// `CopyDef`, whether or not anything was selected.
    bool Asked = false;
    /// A format went on the clipboard, or the host's copy handler ran: what a cut needs before deleting.
    bool Copied = false;
};

} // namespace folian
