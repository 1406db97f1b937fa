#pragma once

// Writing a viewer's document as a DOCX package: the main document, its styles, fonts, numbering,
// settings and properties, notes, headers, footers and pictures, with the relationships of every part and
// the list of content types.

namespace fw {
class TStream;
}

namespace folian {

class TCustomFolian;

/// Writes the package into `stream` from its current position. False when anything failed; the partial
/// package then stays in the stream. No exception leaves it.
bool QXSaveDocXToStream(TCustomFolian& viewer, fw::TStream& stream, bool selectionOnly);

} // namespace folian
