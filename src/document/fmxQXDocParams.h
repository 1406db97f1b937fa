#pragma once

// Document parameters: the page setup and the descriptive properties that travel with a document in the
// native format. Document objects: the collection in which a document carries objects of the
// application's and of add-ons' own classes.
//
// Every length of the parameters is in their own `Units`; the defaults are A4 in inches. The native
// format stores them as lines "Name=value", one for each value that differs from its default, numbers with
// a full stop whatever the locale.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwPrinterTypes.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <vector>

namespace fw {
class TStream;
}

namespace folian {

class TQXStyle;

/// How a view zooms: to show a whole page, to fit the page width, or by a percentage.
FW_ENUM(TQXZoomMode, std::uint8_t, qxzmFullPage, qxzmPageWidth, qxzmCustom)

/// Page size, orientation, margins, header and footer distances, view zoom, page flags and document
/// information.
class TQXDocParameters : public fw::TPersistent {
    FW_CLASS(TQXDocParameters, fw::TPersistent)

public:
    /// Only the sheet's `UnitsPixelsPerInch` is used, for the pixel unit; the sheet is not owned and may
    /// be null or go away (96 pixels per inch then).
    explicit TQXDocParameters(TQXStyle* styleSheet);
    static void Publish(fw::Properties<TQXDocParameters>& table);

    TQXLength PageWidth = 0;
    TQXLength PageHeight = 0;
    TQXLength LeftMargin = 0;
    TQXLength RightMargin = 0;
    TQXLength TopMargin = 0;
    TQXLength BottomMargin = 0;
    TQXLength HeaderY = 0; ///< From the top edge of the page.
    TQXLength FooterY = 0; ///< From the bottom edge of the page.
    /// The unit of every length. Changing it converts nothing (`ConvertToUnits` does).
    TQXUnits Units = qxuInches;
    fw::TPrinterOrientation Orientation = fw::poPortrait;
    int ZoomPercent = 100; ///< Used with `qxzmCustom`.
    TQXZoomMode ZoomMode = qxzmCustom;
    bool MirrorMargins = false;
    bool FacingPages = false; ///< Even and odd pages have different headers.
    bool TitlePage = false; ///< The first page has a header of its own.
    TQXUnicodeString Author;
    TQXUnicodeString Title;
    TQXUnicodeString Comments;

    /// Every value to its default.
    void Reset();
    /// Portrait, and the page size, margins and header and footer distances to their defaults in the
    /// current unit; the page flags off. Unit, zoom and strings are kept.
    void ResetLayout();
    /// Converts the lengths into `units`, which becomes the unit.
    void ConvertToUnits(TQXUnits units);
    double UnitsPerInch(TQXUnits units) const;
    /// A length in the current unit as twips, rounded to the nearest.
    int ToTwips(TQXLength value) const;
    TQXLength FromTwips(int value) const;

    /// From other parameters: everything but the style sheet. Any other source goes to the base.
    void Assign(const fw::TPersistent* source) override;
    /// True when the native format would store nothing.
    bool AreAllValuesDefault() const;

    /// The number of lines that `SaveToQXF` writes.
    int GetQXFLineCount() const;
    void SaveToQXF(fw::TStream& stream) const;
    /// The RTF page setup and document information group, then CR LF (formats/rtf/fmxQXDocParams.Rtf.cpp).
    void SaveToRTF(fw::TStream& stream, bool saveAnsi) const;
    // DOCX fragments (formats/docx/fmxQXDocParams.Docx.cpp)
    /// The page size and margins of the main section, and the title page flag.
    void SaveOOXMLSectionProperties(fw::TStream& stream) const;
    /// Zoom, mirrored margins and even-and-odd headers of the settings part.
    void SaveOOXMLDocumentSettings(fw::TStream& stream) const;
    /// True when the author, the title or the comments are not empty.
    bool HasOOXMLCoreProperties() const;
    /// The creator, title and description of the core properties part.
    void SaveOOXMLCoreProperties(fw::TStream& stream) const;

private:
    /// The lines of the native format, without line ends.
    std::vector<TQXRawByteString> QXFLines() const;
    template <std::size_t Index> bool StoreLength() const;

    fw::Weak<TQXStyle> FQXStyle; ///< Reads null once the sheet is gone.
};

/// Reads one line "Name=value" of the native format into `params`; nothing when there are none, when the
/// line has no equals sign or when the name (case matters) is unknown. An ordinal that names no unit,
/// orientation or zoom mode gives the default. EConvertError for a number or length that cannot be read;
/// lengths take a full stop whatever the locale.
void ReadProperyFromString(TQXDocParameters* params, fw::ByteView line, bool utf8, TQXCodePage codePage);

/// The base of document objects. Applications and add-ons derive their own classes and register them
/// with the class registry; a document stores its objects with their class names.
class TQXDocObject : public fw::TCollectionItem {
    FW_CLASS(TQXDocObject, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;
};

using TQXDocObjectClass = fw::ClassRef<TQXDocObject>;

/// The document objects of a document.
class TQXDocObjectCollection : public fw::TCollection {
    FW_CLASS(TQXDocObjectCollection, fw::TCollection)

public:
    explicit TQXDocObjectCollection(fw::TPersistent* owner);

    /// The first object of `classType` or of a class derived from it. When there is none, a new object
    /// of `classType` added here with `allowCreate`, else null.
    TQXDocObject* GetFirstObject(TQXDocObjectClass classType, bool allowCreate);
    /// From another collection of document objects: objects of the same classes, each assigned from its
    /// source. Any other source goes to the base.
    void Assign(const fw::TPersistent* source) override;
};

/// Lets component streams find document-object classes by name. Runs at start-up; later calls do
/// nothing.
void RegisterTQXDocObjectClass();

} // namespace folian
