#pragma once

// Process-wide switches of the native-format reader and writer.

namespace folian {

/// Selected table cells are written when a selection is saved.
inline bool FolianAllowCopyTableCells = true;
/// Reading takes style, paragraph, associated-style and list numbers as they stand, unchecked and unmapped.
inline bool FolianDoNotCheckQXFStyleRefs = false;
/// Reading keeps only the names and identifiers of stored style templates instead of adding the templates
/// to the style sheet.
inline bool FolianQXFReadOnlyStyleTemplateNames = false;

} // namespace folian
