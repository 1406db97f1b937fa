#pragma once

// Documents in database fields. Assigning a field to a viewer's `Document` loads the field into the
// viewer; assigning `Document` to a BLOB field stores the editor's document in it, in the property's
// `FieldFormat`. A wide memo field holds UTF-16 text: RTF, plain text, HTML or Markdown, without a
// byte-order mark.

#include "viewer/fmxQXDocProp.h"

namespace fw {
class TBlobField;
class TStream;
} // namespace fw

namespace folian {

class TQXDBDocumentPropertyAssigner : public TQXDocumentPropertyAssigner {
    FW_CLASS(TQXDBDocumentPropertyAssigner, TQXDocumentPropertyAssigner)

public:
    /// Stores into a BLOB field: true for every BLOB field; a viewer that is no editor writes nothing.
    bool AssignDocumentTo(const TQXDocumentProperty& doc, fw::TPersistent& dest) override;
    /// Loads from any field when the viewer has a style sheet. A field that is no BLOB field shows a notice;
    /// a failure to load shows its message in parentheses. Never raises.
    bool AssignToDocument(TQXDocumentProperty& doc, const fw::TPersistent& source) override;

    /// Writes the owner's document into `stream` as `FieldFormat` asks, UTF-16 for a wide memo field. False
    /// when the format cannot be written.
    static bool SaveDocumentToStream(const TQXDocumentProperty& doc, bool wideMemo, fw::TStream& stream);
};

} // namespace folian
