#pragma once

// The shape control: one report shape on a form, with the look parameters of the shape item but lengths in
// control pixels, colours used as they are (no colour modes), and a custom shape given directly as SVG path
// data and a view box. Every change of a look property, of a shape parameter or of the view box repaints
// it.

#include "report/data/fmxQXReportTypes.h"
#include "report/visuals/fmxQXReportShapes.h"

#include "foundation/fmxQXClasses.h"
#include "framework/controls/fwControl.h"

namespace folian {
class TQXGraphicInterface;
} // namespace folian

namespace tabulon::visuals {

class TQXShape;

/// Shape parameters that repaint the control they belong to.
class TQXControlShapeProperties : public TQXReportShapeProperties {
    FW_CLASS(TQXControlShapeProperties, TQXReportShapeProperties)

public:
    /// `owner` is not owned and outlives the parameters.
    explicit TQXControlShapeProperties(TQXShape* owner = nullptr) : FOwner(owner) { }

protected:
    void PropChanged() override;

private:
    TQXShape* FOwner;
};

class TQXShape : public fw::TControl {
    FW_CLASS(TQXShape, fw::TControl)

public:
    /// 65 × 65, a circle filled with $FF638EC6 and outlined in black.
    explicit TQXShape(fw::TComponent* owner = nullptr);
    static void Publish(fw::Properties<TQXShape>& table);

    /// Always present.
    TQXReportShapeProperties* ShapeProperties() const { return FShapeProperties.get(); }
    /// Copies the values; each changed one repaints.
    void SetShapeProperties(const TQXReportShapeProperties* value);
    /// Path data for `qxrshCustom`; without it a custom shape is an ellipse.
    const fw::UnicodeString& SVGPath() const { return FSVGPath; }
    void SetSVGPath(const fw::UnicodeString& value);
    /// The area of the path data that is mapped onto the shape's box; always present.
    folian::TQXIntegerRect* SVGViewBox() const { return FSVGViewBox.get(); }
    void SetSVGViewBox(const folian::TQXIntegerRect* value);

    /// Fill, and the end colour of a gradient; 0 for none.
    fw::TAlphaColor Color() const { return FColor; }
    void SetShapeColor(fw::TAlphaColor value);
    fw::TAlphaColor StartColor() const { return FStartColor; }
    void SetStartColor(fw::TAlphaColor value);
    /// 0, or a width of 0, draws no outline.
    fw::TAlphaColor LineColor() const { return FLineColor; }
    void SetLineColor(fw::TAlphaColor value);
    /// In control pixels.
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int value);
    /// The outline takes the fill colour (at half luminance without a gradient); it is drawn only while
    /// `LineColor` is not 0.
    bool LineUsesFillColor() const { return FLineUsesFillColor; }
    void SetLineUsesFillColor(bool value);
    TQXGradientType GradientType() const { return FGradientType; }
    void SetGradientType(TQXGradientType value);
    /// The shape is drawn in a centred square.
    bool EqualSides() const { return FEqualSides; }
    void SetEqualSides(bool value);
    /// Behind the shape, `Margin` from the control's edges; 0 for none.
    fw::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(fw::TAlphaColor value);
    folian::TQXOpacity BackgroundOpacity() const { return FBackgroundOpacity; }
    void SetBackgroundOpacity(folian::TQXOpacity value);
    /// Of the fill, 0 to 100,000.
    folian::TQXOpacity Opacity() const { return FOpacity; }
    void SetOpacity(folian::TQXOpacity value);
    /// From the control's edges to the background; negative values reach outside.
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    /// From the background's edges to the shape.
    int Padding() const { return FPadding; }
    void SetPadding(int value);

    /// A new drawing graphic interface from the style sheets' factory.
    static fw::Owned<folian::TQXGraphicInterface> CreateGraphicInterface();

    /// Repaints once the control is made; during construction nothing is painted.
    void PropertyChanged();

protected:
    void Init() override;
    void Paint(fw::TCanvas& canvas, const fw::TRectF& area) override;

private:
    bool StoreSVGPath() const { return !FSVGPath.empty(); }
    /// The view box's change event.
    void ViewBoxChange(fw::TObject* sender);
    template <class T> void Change(T& field, const T& value);

    fw::Owned<TQXControlShapeProperties> FShapeProperties = fw::Make<TQXControlShapeProperties>(this);
    fw::TAlphaColor FLineColor = 0xFF000000;
    fw::TAlphaColor FColor = 0xFF638EC6;
    int FLineWidth = 1;
    bool FLineUsesFillColor = false;
    fw::TAlphaColor FStartColor = 0xFFFFFFFF;
    TQXGradientType FGradientType = qxgtNone;
    bool FEqualSides = true;
    int FMargin = 0;
    int FPadding = 0;
    fw::TAlphaColor FBackgroundColor = 0;
    folian::TQXOpacity FBackgroundOpacity = 100000;
    folian::TQXOpacity FOpacity = 100000;
    fw::UnicodeString FSVGPath;
    fw::Owned<folian::TQXIntegerRect> FSVGViewBox = fw::Make<folian::TQXIntegerRect>();
    bool FMade = false;
};

/// Registers the control's class, so that component streams find it by name; once per process.
void RegisterShapeControlClass();

} // namespace tabulon::visuals
