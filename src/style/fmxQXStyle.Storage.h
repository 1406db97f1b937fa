#pragma once

// What a style sheet keeps beside its styles: the property storage with every sheet-wide setting (shared
// by the sheets that name one main sheet), the factory of graphic interfaces, and the primitives with
// which every text writer (CSS, HTML, RTF, OOXML) puts 8-bit text on a stream.
// Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.Templates.h"

#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"

#include "framework/streaming/fwFiler.h"

#include <array>

namespace folian {

class TQXPictureFM;

// --- Property storage (fmxQXStyle.Storage.cpp)

/// Every sheet-wide setting of a style sheet: colours, cursors, options, units, note numbering, the style
/// templates, the picture shown for pictures that cannot be loaded, and the graphic interface through
/// which the sheet's documents are measured and drawn (it lives as long as the storage). Lengths are in
/// `Units`.
class TQXStylePropertyStorage : public fw::TObject {
    FW_CLASS(TQXStylePropertyStorage, fw::TObject)

public:
    /// The templates' collection is owned by the storage and names `owner` (the sheet) as its owner.
    explicit TQXStylePropertyStorage(TQXStyle* owner);
    ~TQXStylePropertyStorage() override;

    std::array<fw::TAlphaColor, fw::EnumCount<TQXStyleColorProperty>()> Colors{};
    std::array<TQXSeqType, fw::EnumCount<TQXStyleNumberingTypeProperty>()> NumberingTypes{};
    std::array<bool, fw::EnumCount<TQXStyleBooleanProperty>()> Booleans{};
    fw::TCursor JumpCursor = fw::crHandPoint;
    fw::TCursor LineSelectCursor = fw::crArrow;
    int SpacesInTab = 0;
    TQXStyleLength DefTabWidth = 48;
    TQXFieldHighlightType FieldHighlightType = qxfhCurrent;
    TQXCodePage DefCodePage = 0;
    TQXSelectionMode SelectionMode = qxsmWord;
    TQXSelectionStyle SelectionStyle = qxssItems;
    TQXTextBackgroundKind TextBackgroundKind = qxtbkItems;
    TQXPenStyle GridStyle = qxpsSolid;
    TQXPenStyle GridReadOnlyStyle = qxpsClear;
    TQXLineWrapMode LineWrapMode = qxWrapNormal;
    TQXStyleUnits Units = qxstuPixels;
    int UnitsPixelsPerInch = 96; ///< Always positive.
    bool ParaBackAroundContent = false;
    TQXOpacity SelOpacity = 100000;
    TQXSelectionHandleKind SelectionHandleKind = qxshkWedge;

    TQXStyleTemplateCollection* StyleTemplates() const { return FStyleTemplates.get(); }
    TQXGraphicInterface* GraphicInterface() const { return FGraphicInterface.get(); }
    /// Copies `value` into the storage's own collection.
    void SetStyleTemplates(const TQXStyleTemplateCollection* value);
    /// The picture for pictures that cannot be loaded: the built-in one until another is set.
    TQXPictureFM* InvalidPicture();
    /// Keeps a copy of `value` (the caller keeps `value`); null goes back to the built-in picture.
    void SetInvalidPicture(const TQXPictureFM* value);
    bool HasInvalidPicture() const { return FInvalidPicture != nullptr; }
    /// True when a picture other than the built-in one is held.
    bool HasOwnInvalidPicture() const;

    /// Copies every setting and the invalid picture (a copy of the source's, the built-in one when the
    /// source has none); not the templates and not the graphic interface.
    void Assign(TQXStylePropertyStorage& source);

    static fw::TAlphaColor GetDefaultColorValue(TQXStyleColorProperty colorType);
    static TQXSeqType GetDefaultNumberingTypeValue(TQXStyleNumberingTypeProperty numberingType);
    static bool GetDefaultBooleanValue(TQXStyleBooleanProperty booleanType);

protected:
    /// Makes the graphic interface through the factory unless there is one; a descendant may make another.
    virtual void CreateGraphicInterface();
    void Init() override;

    fw::Owned<TQXGraphicInterface> FGraphicInterface;

private:
    fw::Owned<TQXStyleTemplateCollection> FStyleTemplates;
    fw::Owned<TQXPictureFM> FInvalidPicture;
};

// --- Graphic-interface factory (fmxQXStyle.Storage.cpp)

/// Makes the graphic interfaces of the process, of classes that a host may replace. Interfaces already
/// made keep their class.
class TQXGraphicInterfaceFactory {
public:
    /// For measuring and drawing documents: the text class, else the framework interface. The caller owns
    /// the result.
    fw::Owned<TQXGraphicInterface> CreateTextGraphicInterface() const;
    /// For drawings (chat balloons, report visuals): the drawing class, else the framework interface.
    fw::Owned<TQXGraphicInterface> CreateDrawingGraphicInterface() const;
    /// Null restores the default.
    void SetTextGraphicInterfaceClass(TQXGraphicInterfaceClass giClass) { FTGIClass = giClass; }
    void SetDrawingGraphicInterfaceClass(TQXGraphicInterfaceClass giClass) { FDGIClass = giClass; }

private:
    TQXGraphicInterfaceClass FDGIClass;
    TQXGraphicInterfaceClass FTGIClass;
};

/// The factory, made on first use and freed at the end of the process.
TQXGraphicInterfaceFactory& QXGraphicInterfaceFactory();
/// The factory, or null when nothing has asked for it yet.
TQXGraphicInterfaceFactory* QXGraphicInterfaceFactoryAsIs();

/// The built-in picture for pictures that cannot be loaded: a Windows bitmap file of 32 by 32 pixels,
/// 16 colours, uncompressed.
fw::ByteView QXBadPictureData();

// --- Writer primitives (fmxQXStyle.Storage.cpp)

/// Writes the bytes of `s` and nothing else.
void QXWrite(fw::TStream& stream, fw::ByteView s);
/// Writes `s`, then CR LF.
void QXWriteLn(fw::TStream& stream, fw::ByteView s);
/// Writes `s`, then CR LF when `multiline`.
void QXWriteX(fw::TStream& stream, fw::ByteView s, bool multiline);
/// Writes the one-byte value-type code of the component-stream format.
void WriteValue(fw::TWriter& writer, fw::TValueType value);
/// Font names as the writers and readers of code-page formats exchange them.
TQXUnicodeString QXFontNameToUnicode(fw::UnicodeView name);
TQXUnicodeString QXUnicodeToFontName(fw::UnicodeView name);
bool AreRectsEqual(const TQXIntRect& r1, const TQXIntRect& r2);

} // namespace folian
