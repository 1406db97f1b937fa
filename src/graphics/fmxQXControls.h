#pragma once

// The themed control painter: scroll-bar backgrounds, thumbs and arrow buttons, combo buttons, resize
// grips, push buttons, check-box and radio-button glyphs and close-button crosses in one of four colour
// themes, optionally in dark mode. It draws through graphic interfaces of its own on the canvas wrapper it
// is given. Line widths are given at 96 pixels per inch and converted with the `ppi` of each call.

#include "graphics/fmxQXGrInFM.h"

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwScrollBox.h"

namespace folian {

FW_ENUM(TQXControlTheme, std::uint8_t, qxctPaleBlue, qxctSpringGreen, qxctSienna, qxctHighContrast)
FW_ENUM(TQXScrollButtonDirection, std::uint8_t, qxsbdLeft, qxsbdUp, qxsbdRight, qxsbdDown)

/// The state of a control part. Each routine reads the flags that apply to its part.
struct TQXControlPartState {
    bool Printing = false;
    bool Focused = false;
    bool Hover = false;
    bool Enabled = true;
    bool Pushed = false;
    bool Default = false; ///< Push buttons.
    bool TabHover = false; ///< Close buttons of tabs.
    bool TabActive = false; ///< Close buttons of tabs.
};

/// The colours of a theme, ARGB; 0 means not set, and the state falls back to another colour.
struct TQXControlColors {
    fw::TAlphaColor BorderColor = 0;
    fw::TAlphaColor HoverBorderColor = 0;
    fw::TAlphaColor FocusedBorderColor = 0;
    fw::TAlphaColor DisabledBorderColor = 0;
    fw::TAlphaColor PushedScrollButtonColor = 0;
    fw::TAlphaColor ScrollButtonColor = 0;
    fw::TAlphaColor HoverScrollButtonColor = 0;
    fw::TAlphaColor ScrollBarColor = 0;
    fw::TAlphaColor PushedScrollThumbColor = 0;
    fw::TAlphaColor ScrollThumbColor = 0;
    fw::TAlphaColor HoverScrollThumbColor = 0;
    fw::TAlphaColor DisabledBackgroundColor = 0;
    fw::TAlphaColor ButtonBackgroundColor = 0;
    fw::TAlphaColor PushedButtonTextColor = 0;
    fw::TAlphaColor HoverButtonBackgroundColor = 0;
    fw::TAlphaColor GlyphBackColor = 0;
    fw::TAlphaColor ButtonBorderColor = 0;
    fw::TAlphaColor SelectedTextBackgroundColor = 0;
    fw::TAlphaColor SelectedTextColor = 0;
    fw::TAlphaColor PanelBackgroundColor = 0;
    fw::TAlphaColor PanelBorderColor = 0;
    fw::TAlphaColor TabColor = 0;
    fw::TAlphaColor HoverTabColor = 0;
    fw::TAlphaColor ActiveTabColor = 0;
    fw::TAlphaColor TabCloseButtonColor = 0;
    fw::TAlphaColor TabSeparatorColor = 0;
    fw::TAlphaColor CheckMarkColor = 0;
};

class TQXControlsPainter : public fw::TObject {
    FW_CLASS(TQXControlsPainter, fw::TObject)

public:
    /// A painter in the pale blue theme.
    TQXControlsPainter();

    /// The colours in use; `SetTheme` replaces them all.
    TQXControlColors Colors;

    TQXControlTheme Theme() const { return FTheme; }
    /// Applies the theme's colours; nothing when it is the current one.
    void SetTheme(TQXControlTheme value);
    /// The painter's interface for screen drawing, or for metafile drawing.
    TQXGraphicInterface& GetGraphicInterface(bool forMetafile);

    /// Sets `color` to `defColor` when it is 0.
    static void AdjustColor(fw::TAlphaColor& color, fw::TAlphaColor defColor);
    /// In dark mode the colour with its luminance inverted.
    static fw::TAlphaColor GetActualColor(fw::TAlphaColor color, bool darkMode);

    // Colours of states; each passes through `GetActualColor` once.
    fw::TAlphaColor GetBorderColor(const TQXControlPartState& state, bool allowHoverFocus, bool darkMode) const;
    fw::TAlphaColor GetGlyphColor(const TQXControlPartState& state, bool allowHoverFocus, bool darkMode) const;
    fw::TAlphaColor GetScrollButtonColor(const TQXControlPartState& state, bool darkMode) const;
    fw::TAlphaColor GetScrollThumbColor(const TQXControlPartState& state, bool darkMode) const;
    fw::TAlphaColor GetButtonBorderColor(const TQXControlPartState& state, bool darkMode) const;
    fw::TAlphaColor GetButtonBackgroundColor(const TQXControlPartState& state, bool darkMode) const;
    fw::TAlphaColor GetCloseButtonBackgroundColor(const TQXControlPartState& state, bool darkMode) const;

    // Control parts
    void DrawScrollBarBackground(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
        bool forMetafile, float ppi, bool darkMode);
    void DrawScrollThumb(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TOrientation kind,
        const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode);
    void DrawScrollButton(TQXFMXCanvas* canvas, const fw::TRectF& r, TQXScrollButtonDirection direction,
        const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode);
    void DrawScrollButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, TQXScrollButtonDirection direction,
        const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode);
    void DrawComboButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state, bool forMetafile,
        float ppi, bool darkMode);
    void DrawResizeButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state, bool forMetafile,
        float ppi, bool darkMode);
    void DrawResizeButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
        bool forMetafile, float ppi, bool darkMode);
    void DrawButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state, bool forMetafile,
        float ppi, bool darkMode);
    void DrawRadioButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, bool checked, const TQXControlPartState& state,
        bool forMetafile, float ppi, bool darkMode);
    void DrawCheckBoxGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, TQXCheckBoxState checkState,
        const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode);
    void DrawCloseButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
        bool forMetafile, float ppi, bool darkMode);

    /// A rectangle with a pen of `borderColor` (the fill colour when 0) and a brush of `fillColor` at
    /// `opacity` (0 to 255); nothing when both colours are 0. Colours are used as given.
    void Rectangle(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor borderColor, fw::TAlphaColor fillColor,
        float width, bool forMetafile, std::uint8_t opacity);
    void FillRect(
        TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color, bool forMetafile, std::uint8_t opacity);
    /// The square with the smaller side of `r`, centred along the longer side.
    static fw::TRectF GlyphSquare(const fw::TRectF& r);

private:
    void ApplyTheme(TQXControlTheme value);
    void Line(TQXFMXCanvas* canvas, bool forMetafile, fw::TPointF from, fw::TPointF to);
    void SetLinePen(TQXFMXCanvas* canvas, bool forMetafile, fw::TAlphaColor color, float width, TQXLineCap startCap,
        TQXLineCap endCap);

    fw::Owned<TQXGraphicInterface> FGraphicInterface;
    fw::Owned<TQXGraphicInterface> FMetafileGraphicInterface;
    TQXControlTheme FTheme = qxctPaleBlue;
};

/// The global painter, made on first use.
TQXControlsPainter& QXControlsPainter();
/// Frees the global painter at shut-down.
void QXFinalizeControlsPainter();

} // namespace folian
