/*
 * Holds the fixed texts that the suite raises, displays or compares with, as views over string
 * literals, so nothing is allocated and no run-time initialization is needed before use from
 * another static's constructor. Most are complete sentences. Those with a placeholder must go
 * through the formatter with one argument of the matching kind before they are shown. The arrays
 * are looked up by the ordinal of an enumeration value, so their order is part of their meaning:
 * inserting a text in the middle shifts all the later ones. The two functions at the end check
 * lengths and raise the Unicode text on failure.
 */
#pragma once

// The suite's table of message texts and its small name tables. `EFolianError` is raised with one of these
// texts, its placeholders (%s a string, %d an integer) filled by the framework's formatter.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"

#include <array>

namespace folian {

// Message texts

inline constexpr fw::UnicodeView errQXIntegerIdExpected = u"Integer identifier is expected";
// The %s takes one string argument. Raised without formatting, the text would show the placeholder
// itself.
inline constexpr fw::UnicodeView errQXCannotOpenClipboard = u"Cannot open clipboard: %s";
inline constexpr fw::UnicodeView errQXSkiaUnitRequired
    = u"Skia canvas is detected. Include fmxQXSkiaFM unit in the project";
inline constexpr fw::UnicodeView errQXVirtualPrinterRequired = u"This feature requires VirtualPrinter.Active = True";
inline constexpr fw::UnicodeView errQXFSubDoc = u"Error in reading QXF subdocument";
inline constexpr fw::UnicodeView errQXReportHelperFormat
    = u"Do not call QXReportHelper.Folian.Format. Use QXReportHelper.Init";
// Takes the property's name as its one string argument.
inline constexpr fw::UnicodeView errQXInvalidPropertyValue = u"Invalid value of property %s";
inline constexpr fw::UnicodeView errQXRTFDoubleStyleSheet = u"RTF must have a single style sheet";
inline constexpr fw::UnicodeView errQXSTCannotAssign
    = u"Cannot assign StyleTemplate property because MainQXStyle is assigned";
inline constexpr fw::UnicodeView errQXSTHFMismatch = u"Headers/footers must use StyleTemplates of the main document";
inline constexpr fw::UnicodeView errQXSTHFPropMismatch
    = u"Headers/footers and main document have mismatched values of UseStyleTemplates and/or StyleTemplateInsertMode";
inline constexpr fw::UnicodeView errQXDocXImgSave = u"Error while saving image to DocX";
inline constexpr fw::UnicodeView errFuncNotImplemented = u"The function is not implemented";
inline constexpr fw::UnicodeView errMarkerDrawItem = u"Incorrect drawing item type for a marker";
inline constexpr fw::UnicodeView errQXNotImplemented = u"The method is not implemented";
inline constexpr fw::UnicodeView errQXNotForVirtualPrinter = u"This operation is not supported for virtual printer";
inline constexpr fw::UnicodeView errQXUndoGroupBegin2 = u"Can't start undo group: undo is already in a grouping mode";
inline constexpr fw::UnicodeView errQXUndoGroupEnd2 = u"Can't end undo group: undo is in a grouping mode";
// The argument is a string, the name of the class, and not a number or an identifier.
inline constexpr fw::UnicodeView errUnknownCollectionItemClass = u"Unknown collection item class in DocObjects: %s";
inline constexpr fw::UnicodeView errQXDataSourceLinkAlreadyAssigned = u"QXDataSourceLink is already assigned";
inline constexpr fw::UnicodeView errQXCP = u"Checkpoint error";
inline constexpr fw::UnicodeView errQXItemReg1 = u"Can't register TFolian item type - system is not initialized yet";
inline constexpr fw::UnicodeView errQXItemReg2
    = u"Can't register TFolian item type - this StyleNo is already registered";
inline constexpr fw::UnicodeView errQXUndoEmpty = u"Can't modify empty undo list";
inline constexpr fw::UnicodeView errQXUndoAdd = u"Incorrect adding into undo list";
inline constexpr fw::UnicodeView errQXUndoEmptyBuffer = u"Undo buffer is empty";
inline constexpr fw::UnicodeView errQXNegative = u"Value must not be negative";
inline constexpr fw::UnicodeView errQXFDocProp = u"Invalid QXF format";
inline constexpr fw::UnicodeView errQXCaretPosition
    = u"Invalid caret position. Please contact the developer, if you can reproduce this problem";
inline constexpr fw::UnicodeView errQXPrint = u"Internal printing error";
inline constexpr fw::UnicodeView errQXCompare = u"Error when comparing positions in the document";
inline constexpr fw::UnicodeView errQXInvProp = u"This property is not valid here";
inline constexpr fw::UnicodeView errQXError = u"TFolian Error";
inline constexpr fw::UnicodeView errWrongAssign = u"Cannot assign value to this undefined property";
inline constexpr fw::UnicodeView errQXBadStyleTemplateParent = u"Circular references in StyleTemplates are not allowed";
inline constexpr fw::UnicodeView errQXBadStyleTemplateParent2 = u"Wrong kind of StyleTemplate parent";
inline constexpr fw::UnicodeView errQXNil = u"Parameter can't be NIL";
inline constexpr fw::UnicodeView errQXNotFormatted = u"TFolian must be formatted for this operation";
inline constexpr fw::UnicodeView errQXNoMemory = u"No memory";
inline constexpr fw::UnicodeView errQXTypesMismatch = u"Can't get or set this kind of information for this item";
// `QXRaiseUni` raises this text as it stands. It has no placeholder, so the length that failed the
// check in `QXCheckUni` does not appear in the message.
inline constexpr fw::UnicodeView errQXUnicode = u"Can't perform Unicode operation";
inline constexpr fw::UnicodeView errQXCPByCP
    = u"Calling AddCheckpoint after AddCheckpoint is not allowed in this version";
// The one text here with a %d: it needs an integer argument, the rejected index, where the other
// texts with a placeholder take a string.
inline constexpr fw::UnicodeView errQXNoSuchCP = u"Invalid checkpoint index - %d";
inline constexpr fw::UnicodeView errQXTagsTypesMismatch = u"Can't assign TFolian to TFolian - tags types mismatch";
// Unlike `errQXNoSuchCP`, this text has no placeholder and can be raised directly. The two are not
// interchangeable at a call that passes an index.
inline constexpr fw::UnicodeView errQXNoSuchCP2 = u"Invalid checkpoint data";
inline constexpr fw::UnicodeView errQXItemRangeError = u"Item index is out of bounds";
inline constexpr fw::UnicodeView errQXCPExists = u"Checkpoint already exists";
inline constexpr fw::UnicodeView errStyleIsNotAssigned = u"Style of printable TFolian component is not assigned";
inline constexpr fw::UnicodeView errInvalidPageNo = u"Invalid page number is specified for printing";
inline constexpr fw::UnicodeView errTQXItemFormattedDataNS = u"This method is not supported for TQXItemFormattedData";
inline constexpr fw::UnicodeView errQXiewerOnly = u"Not supported in editor";
inline constexpr fw::UnicodeView errQXUndo = u"Undo error";
// This and the three texts after it are not errors but pieces of document content or codes, so
// rewording them changes what is displayed or matched and not just a message.
inline constexpr fw::UnicodeView QXTOCSaveTextStr = u"[Update fields to build a table of contents]";
inline constexpr fw::UnicodeView QXTOCDisplayText = u"{TOC}";
// Differs from `QXPageCountCode` in letter case alone. Code that looks for either must compare
// case-sensitively, because a comparison that ignores case would take {p} and {P} for the same
// code.
inline constexpr fw::UnicodeView QXPageNumberCode = u"{p}";
inline constexpr fw::UnicodeView QXPageCountCode = u"{P}";
inline constexpr fw::UnicodeView errFieldType = u"Unsupported field type: BLOB is required";
inline constexpr fw::UnicodeView ErrStrMsgOrUserRequired = u"A quote requires either a source message or its user";
inline constexpr fw::UnicodeView errMerge = u"Parameters for cell merging are not correct";
inline constexpr fw::UnicodeView errReadCells = u"Wrong end of cells list";
inline constexpr fw::UnicodeView errInvalidIndex = u"Invalid row or column index";
inline constexpr fw::UnicodeView errInternalError = u"Internal error";
// The escaped quotation marks are part of the text, which reads: Cannot assign "initial" value to
// property. There is no placeholder, so the property is not named.
inline constexpr fw::UnicodeView SCannotSetInitial = u"Cannot assign \"initial\" value to property";
inline constexpr fw::UnicodeView SCannotSetInherit = u"Cannot assign \"inherit\" value to property";
// Needs the rejected property name as a string argument. The quotation marks around it belong to
// the text, so the caller passes the bare name.
inline constexpr fw::UnicodeView SCannotRegisterPropSet
    = u"Cannot register property setter for  \"%s\" (invalid property name)";
// The argument is the name of the tag that was closed without having been opened. `SUnclosedTag`
// covers the opposite case, a tag that was opened and not closed, and takes a tag name in the same
// way.
inline constexpr fw::UnicodeView SCanNotCloseTag = u"XHTML error: closing unopened tag: %s";
inline constexpr fw::UnicodeView SHTMLContextAlreadyCleared = u"HTML context was already cleared";
inline constexpr fw::UnicodeView SUnclosedTag = u"XHTML error: tag must be closed: %s";

// Name tables

/// The display texts of the list types of list levels, in the enumeration's order.
inline constexpr std::array<fw::UnicodeView, 12> QXListTypeStr
    = {u"bullet", u"pic", u"image-list", u"1,2,3", u"01,02,03", u"a,b,c", u"A,B,C", u"i,ii,iii", u"I,II,III",
        u"lower Greek", u"image-list counter", u"unicode bullet"};
/// The display texts of the alignments of list markers, in the enumeration's order.
inline constexpr std::array<fw::UnicodeView, 3> QXAlignStr = {u"left", u"right", u"center"};
// A plain constant and not an entry of a table, so no enumeration order applies to it.
inline constexpr fw::UnicodeView QXWCEDIT = u"Edit";

// Guards of raw Unicode byte strings

/// Raises `EFolianError` with `errQXUnicode`.
[[noreturn]] void QXRaiseUni();
/// Raises through `QXRaiseUni` when a raw Unicode string of that many bytes would not hold whole UTF-16
/// code units: when the count is odd.
void QXCheckUni(int length);

} // namespace folian
