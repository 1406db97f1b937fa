#pragma once

// The enumerations, sets, events and switches of tables, low enough for every format reader and writer.
//
// Lengths of tables and cells are `TQXStyleLength` values in the units of the style sheet. A preferred
// width (`TQXHTMLLength`) is a length when positive, minus a percentage of the available width when
// negative and automatic when 0. A colour of 0 means that no colour is set.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "graphics/fmxQXCanvasFM.MeasureKey.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace folian {

class TQXBooleanRect;
class TQXFMXCanvas;
class TQXTableItemInfo;

/// A preferred width: > 0 a length in style units, < 0 minus a percentage, 0 automatic.
using TQXHTMLLength = std::int32_t;

/// The canvas handed to the drawing events of a table.
using TQXCanvasForEvents = TQXFMXCanvas;

// --- Options and states

/// How a table behaves; stored as a 16-bit set.
FW_ENUM(TQXTableOption, std::uint8_t, qxtoEditing, qxtoRowSizing, qxtoColSizing, qxtoRowSelect, qxtoColSelect,
    qxtoNoCellSelect, qxtoRTFSaveCellPixelBestWidth, qxtoRTFAllowAutofit, qxtoHideGridLines, qxtoOverlappingCorners,
    qxtoCellBelowBorders, qxtoIgnoreContentWidth, qxtoIgnoreContentHeight)
using TQXTableOptions = fw::Set<TQXTableOption>;

/// Editing in place, resizing rows and columns, and selecting rows and columns at the edges.
inline const TQXTableOptions QXTableDefaultOptions{
    qxtoEditing, qxtoRowSizing, qxtoColSizing, qxtoRowSelect, qxtoColSelect};

FW_ENUM(TQXTablePrintOption, std::uint8_t, qxtoHalftoneBorders, qxtoRowsSplit, qxtoWhiteBackground, qxtoContinue)
using TQXTablePrintOptions = fw::Set<TQXTablePrintOption>;

inline const TQXTablePrintOptions QXTableDefaultPrintOptions{qxtoHalftoneBorders, qxtoRowsSplit};

FW_ENUM(TQXTableBorderStyle, std::uint8_t, qxtbRaised, qxtbLowered, qxtbColor, qxtbRaisedColor, qxtbLoweredColor)

FW_ENUM(TQXCellHAlign, std::uint8_t, qxcLeft, qxcCenter, qxcRight)
/// `qxcVDefault`: a cell takes its row's alignment, a row is centred.
FW_ENUM(TQXCellVAlign, std::uint8_t, qxcTop, qxcMiddle, qxcBottom, qxcVDefault)
/// The alignments that a cell really takes.
using TQXCellVAlign2 = TQXCellVAlign;

/// Moving from cell to cell.
FW_ENUM(TQXCellDirection, std::uint8_t, qxcdLeft, qxcdUp, qxcdRight, qxcdDown, qxcdDocTop, qxcdDocBottom, qxcdNext,
    qxcdPrev)

/// Transient states of a table; stored as a 16-bit set.
///
/// `qxtsInserted`: the table is in a document; while that document is an editor's, property changes are
/// recorded for undo. `qxtsEditMode`: the root of that document is an editor's. `qxtsModified`: the layout
/// is out of date. `qxtsJustCreated`: the items of the cells have not yet been told that they were
/// inserted. `qxtsSelExists`: a selection of cells exists. `qxtsSavingFragment`: a rectangle of cells is
/// being saved.
FW_ENUM(TQXTableState, std::uint8_t, qxtsInserted, qxtsEditMode, qxtsModified, qxtsFormatInplace,
    qxtsVerticalDraggedRule, qxtsDRChangeTableWidth, qxtsJustCreated, qxtsInplaceIsReformatting, qxtsSelExists,
    qxtsSavingFragment)
using TQXTableStates = fw::Set<TQXTableState>;

/// The table colours, an index into the table's colour array.
FW_ENUM(TQXTableColorProperty, std::uint8_t, qxtcColor, qxtcBorderColor, qxtcBorderLightColor, qxtcCellBorderColor,
    qxtcCellBorderLightColor, qxtcHeadingRowColor, qxtcLastRowColor, qxtcOddRowsColor, qxtcEvenRowsColor,
    qxtcFirstColumnColor, qxtcLastColumnColor, qxtcOddColumnsColor, qxtcEvenColumnsColor, qxtcVRuleColor,
    qxtcHRuleColor, qxtcCellOverrideColor)
inline constexpr int QXTableColorCount = 16;

/// Rows and columns per band of the banded colours, and the rows repeated on every printed page.
FW_ENUM(TQXTableIntegerProperty, std::uint8_t, qxtipRowBandSize, qxtipColBandSize, qxtipHeadingRowCount)
inline constexpr int QXTableIntegerPropertyCount = 3;

FW_ENUM(TQXTableCellOption, std::uint8_t, qxtcoReverseLineOrder, qxtcoUseVerticalFonts)
using TQXTableCellOptions = fw::Set<TQXTableCellOption>;

// --- Events

/// Asked before a cell editor opens; `automatic` when it opens by itself rather than on the user's request.
using TQXCellEditingEvent
    = fw::Event<void(TQXTableItemInfo* Sender, int Row, int Col, bool Automatic, bool& AllowEdit)>;
/// After the editor of a cell closed.
using TQXCellEndEditEvent = fw::Event<void(TQXTableItemInfo* Sender, int Row, int Col, bool Clearing)>;
/// Draws the table's border (row and column -1) or a cell's border; `DoDefault` false skips the default.
using TQXTableDrawBorderEvent = fw::Event<void(TQXTableItemInfo* Sender, TQXCanvasForEvents* QXCanvas, TQXCoord Left,
    TQXCoord Top, TQXCoord Right, TQXCoord Bottom, TQXStyleLength Width, fw::TAlphaColor LightColor,
    fw::TAlphaColor Color, fw::TAlphaColor BackgroundColor, TQXTableBorderStyle Style, bool Printing,
    const TQXBooleanRect* VisibleBorders, int Row, int Col, bool& DoDefault)>;
/// Draws the table's background (row and column -1) or a cell's; `DoDefault` false skips the default, and
/// for a cell its content and border too.
using TQXTableDrawBackEvent = fw::Event<void(TQXTableItemInfo* Sender, TQXCanvasForEvents* QXCanvas, TQXCoord Left,
    TQXCoord Top, TQXCoord Right, TQXCoord Bottom, bool TableSelected, bool CellSelected, bool Printing, int Row,
    int Col, bool& DoDefault)>;

// --- Switches

/// The RTF writer of tables fits them automatically.
inline bool FolianTableDefaultRTFAutofit = false;
/// Tab in the last cell appends a row; deleting over a partly selected table may delete rows and columns.
inline bool FolianTableAutoAddRow = true;
/// Handed to the border drawing, which does not use it.
inline bool FolianTableAddLastPixelToLines = false;
/// The RTF reader fits read tables automatically.
inline bool FolianLoadAutoFitFromRTF = false;
/// The distance within which grid coordinates count as equal.
inline float QX_TableGridEps = 1;

} // namespace folian
