#pragma once

// Putting a field's value into a document at an insertion point inside a text item: a document data, the
// number of the text item and a caret offset in its text (1 is before the first character, the text length
// + 1 behind the last). Each routine moves the insertion point behind what it inserted, so that the caller
// can go on in the same line. Nothing here records undo or formats: the generator works on documents that
// it formats afterwards.
//
// The routines keep no state of their own between calls but a bounded memo of coloured text styles, which
// is checked against the style sheet before each use.

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwGeometry.h"
#include "report/data/fmxQXReportTypes.h"

namespace folian {
class TCustomFolian;
class TCustomQXData;
} // namespace folian

namespace tabulon {

class TQXFieldObjectData;
class TQXReportCustomFieldObject;

/// Inserts one line of text in text style `styleNo`: into the item's own text when the item has that
/// style, else as a new text item. Nothing for an empty text.
void InsertSingleLineTextEx(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text, int styleNo);

/// Inserts one line of text in the item's style with the colours changed: `color` and `backColor` of 0
/// each keep the item style's own. A style with the colours is reused where one equal in every other
/// respect exists, else added (not standard). Nothing for an empty text.
void InsertSingleLineText(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text,
    fw::TAlphaColor color, fw::TAlphaColor backColor);

/// Inserts text of several lines (CR LF, LF or CR) in the item's text and paragraph style: each further line
/// starts a paragraph, and the text after the insertion point ends up behind the last line. Tabs become the
/// style sheet's `SpacesInTab` spaces, or tab items when that is 0. A leading byte order mark is dropped.
void InsertMultilineText(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView text);

/// Inserts the picture read from `stream` (from its start; `fieldType` names the picture kind, or lets the
/// data decide), placed by the picture format `formatStr`, or set up by `fieldObject` with `customData`
/// when one is given. False, with nothing inserted, when no picture can be read. `formatValid` is false
/// when the format string had errors; the picture is then placed by what could be parsed.
bool InsertGraphic(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::TStream& stream,
    TQXReportFieldType fieldType, fw::UnicodeView formatStr, TQXReportCustomFieldObject* fieldObject,
    TQXFieldObjectData* customData, bool& formatValid);

/// Inserts a copy of `object` when it is a picture; false, with nothing inserted, for anything else. The
/// caller keeps its object.
bool InsertObject(folian::TCustomQXData* qxData, int& itemNo, int& offs, const fw::TObject* object,
    fw::UnicodeView formatStr, bool& formatValid);

/// Inserts the document in `stream` (from its start), read in the formats that `fieldType` allows through
/// `scratchViewer`, which it clears first. With the document format `formatStr` the loaded text takes the
/// named properties of the text at the insertion point. True also for an empty stream (nothing inserted)
/// and for a detected format that is not inserted; false for a field type that is no document or a load
/// that fails.
bool InsertDocument(folian::TCustomQXData* qxData, folian::TCustomFolian& scratchViewer, int& itemNo, int& offs,
    fw::TStream& stream, TQXReportFieldType fieldType, fw::UnicodeView formatStr, bool& formatValid);

} // namespace tabulon
