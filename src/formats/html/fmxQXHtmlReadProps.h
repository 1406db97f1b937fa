#pragma once

// The published settings of HTML reading. A document's root properties keep one; the loader reads it on
// every load.

#include "foundation/fmxQXStyleTypes.h"
#include "framework/streaming/fwPersistent.h"

namespace folian {

class TQXHTMLReaderProperties : public fw::TPersistent {
    FW_CLASS(TQXHTMLReaderProperties, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXHTMLReaderProperties>& table);

    /// When the load does not insert into content, the title and meta elements fill the document
    /// parameters.
    bool ReadDocParameters() const { return FReadDocParameters; }
    void SetReadDocParameters(bool value);
    /// When the load does not insert into content, the body's margins and background go to the viewer.
    bool ReadBackground() const { return FReadBackground; }
    void SetReadBackground(bool value);
    /// The rounding of font sizes computed from CSS.
    TQXFontSizePrecision FontSizePrecision() const { return FFontSizePrecision; }
    void SetFontSizePrecision(TQXFontSizePrecision value);
    /// Text and objects whose computed style is not visible are not imported.
    bool SkipHiddenText() const { return FSkipHiddenText; }
    void SetSkipHiddenText(bool value);
    /// Hyperlink targets are made full locations with the base path.
    bool BasePathLinks() const { return FBasePathLinks; }
    void SetBasePathLinks(bool value);
    /// A list item's level follows the nesting of list elements; when off, the loader may choose another.
    bool EnforceListLevels() const { return FEnforceListLevels; }
    void SetEnforceListLevels(bool value);
    /// id attributes become named checkpoints.
    bool IDAsCheckpoints() const { return FIDAsCheckpoints; }
    void SetIDAsCheckpoints(bool value);
    /// When XHTML errors fail the load: always, never, or when the caller marks the input as XHTML.
    TQXXHTMLCheck XHTMLCheck() const { return FXHTMLCheck; }
    void SetXHTMLCheck(TQXXHTMLCheck value);

    /// Pictures and style sheets that a page names are read from any local path, not only from the
    /// page's folder and below it. For applications that trust the pages they read.
    bool ReadAnyLocalFile() const { return FReadAnyLocalFile; }
    void SetReadAnyLocalFile(bool value);

    /// Copies all settings of another instance; other sources go to the base class, which refuses them.
    void Assign(const fw::TPersistent* source) override;

protected:
    /// Called by every setter after a change; nothing here.
    virtual void Changed() { }

private:
    template <class T> void Store(T& field, T value);

    bool FReadDocParameters = false;
    TQXFontSizePrecision FFontSizePrecision = qxfpHalfPoints;
    bool FSkipHiddenText = true;
    bool FReadBackground = true;
    bool FEnforceListLevels = true;
    bool FBasePathLinks = true;
    bool FIDAsCheckpoints = true;
    TQXXHTMLCheck FXHTMLCheck = qxxhtmlcAuto;
    bool FReadAnyLocalFile = false;
};

} // namespace folian
