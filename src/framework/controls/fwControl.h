#pragma once

// A visual control: a rectangle in its parent, painted on the form's canvas, that takes mouse, keyboard,
// gesture and drag input routed to it by its form (fwForm.h). Controls know no toolkit.
//
// fwControl.cpp holds the tree, bounds, transform, layout, state and input; fwControl.Painting.cpp the
// painting; fwControl.Persistent.cpp the objects through which boxes and pairs are streamed.
//
// Life. A control is made by `fw::Make` and owned either by its parent (`AddChild`) or by someone else, who
// links it to a parent with `SetParent`. Parent and children keep each other's links valid both ways: a
// disposed control leaves its parent, and its children lose their parent. A control that must go away from
// inside one of its own handlers calls `Release`.

#include "framework/controls/fwControlTypes.h"
#include "framework/controls/fwHost.h"
#include "framework/controls/fwMenu.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TCanvas;
class TBitmap;
class TCaret;
class TForm;
class TPopupMenu;
class ITextInput;
struct TDragObject;
struct TStyleResource;

/// Space around (margins) or inside (padding) a control.
struct TBounds {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend constexpr bool operator==(const TBounds&, const TBounds&) = default;
};

/// How a control is placed in its parent: free, or along an edge (keeping its height or width), in what the
/// edges leave (client), or over the whole parent (contents). Margins keep space around it; the parent's
/// padding keeps space inside the parent.
enum TAlignLayout : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alContents };
FW_ENUM_NAMES(TAlignLayout, alNone, alTop, alBottom, alLeft, alRight, alClient, alContents)

/// The gestures a control takes: the current set, which routes gestures, and the default set that the control's
/// class starts with.
struct TTouchManager {
    TInteractiveGestures InteractiveGestures;
    TInteractiveGestures DefaultInteractiveGestures;
};

/// The edges of its parent from which a control keeps its distance when the parent is resized. Left and right
/// together stretch it; neither keeps its centre where it was in proportion.
enum TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
FW_ENUM_NAMES(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = Set<TAnchorKind>;
inline constexpr TAnchors AnchorAlign{akLeft, akTop};

/// dmAutomatic starts a drag of the control when the left button goes down on it.
enum TDragMode : std::uint8_t { dmManual, dmAutomatic };
FW_ENUM_NAMES(TDragMode, dmManual, dmAutomatic)

/// A soft glow drawn around a control, behind it.
struct TGlowEffect {
    TAlphaColor GlowColor = 0xFFFFD700;
    float Opacity = 0.9f;
    /// How far the glow reaches, as a fraction of 10 units.
    float Softness = 0.4f;
};

/// The kinds of control that a host may show as native widgets.
enum TNativeKind : std::uint8_t { nkNone, nkButton, nkLabel, nkEdit, nkCheckBox, nkListBox, nkScrollBar };

using TMouseEvent = Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TMouseMoveEvent = Event<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TMouseWheelEvent = Event<void(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled)>;
using TKeyEvent = Event<void(TObject* Sender, std::uint16_t& Key, WideChar& KeyChar, TShiftState Shift)>;
using TGestureEvent = Event<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;
using TTapEvent = Event<void(TObject* Sender, const TPointF& Point)>;
using TPaintEvent = Event<void(TObject* Sender, TCanvas& Canvas, const TRectF& ARect)>;
using TDragEnterEvent = Event<void(TObject* Sender, const TDragObject& Data, TPointF Point)>;
using TDragOverEvent = Event<void(TObject* Sender, const TDragObject& Data, TPointF Point, TDragOperation& Operation)>;
using TDragDropEvent = Event<void(TObject* Sender, const TDragObject& Data, TPointF Point)>;

class TControl;

/// A box of a control (its margins, padding or touch target expansion) as a persistent object, for streaming:
/// Left, Top, Right and Bottom. A change goes through the control, which lays itself out again.
class TBoundsObject : public TPersistent {
    FW_CLASS(TBoundsObject, TPersistent)

public:
    TBoundsObject(TControl& owner, TBounds TControl::*box) : FOwner(owner), FBox(box) { }
    static void Publish(Properties<TBoundsObject>& table);
    float Left() const { return Get().Left; }
    void SetLeft(float v) { Change(&TBounds::Left, v); }
    float Top() const { return Get().Top; }
    void SetTop(float v) { Change(&TBounds::Top, v); }
    float Right() const { return Get().Right; }
    void SetRight(float v) { Change(&TBounds::Right, v); }
    float Bottom() const { return Get().Bottom; }
    void SetBottom(float v) { Change(&TBounds::Bottom, v); }
    TPersistent* GetOwner() const override;

protected:
    void AssignTo(TPersistent& dest) const override;

private:
    const TBounds& Get() const;
    void Change(float TBounds::*side, float value);

    TControl& FOwner;
    TBounds TControl::*FBox;
};

/// A pair of numbers of a control (its rotation centre, scale or size) as a persistent object, for streaming
/// and for setting by name. The control reads and writes the pair.
class TPairObject : public TPersistent {
    FW_CLASS(TPairObject, TPersistent)

public:
    using TGetter = TPointF (TControl::*)() const;
    using TSetter = void (TControl::*)(TPointF);
    TPairObject(TControl& owner, TGetter get, TSetter set) : FOwner(owner), FGet(get), FSet(set) { }
    TPointF Value() const;
    void SetValue(TPointF value);
    TPersistent* GetOwner() const override;

protected:
    void AssignTo(TPersistent& dest) const override;
    TControl& FOwner;

private:
    TGetter FGet;
    TSetter FSet;
};

/// The rotation centre, as fractions of the control's size (X, Y; 0.5 each is the middle).
class TRotationCenter : public TPairObject {
    FW_CLASS(TRotationCenter, TPairObject)

public:
    using TPairObject::TPairObject;
    static void Publish(Properties<TRotationCenter>& table);
    float X() const { return Value().X; }
    void SetX(float x) { SetValue({x, Value().Y}); }
    float Y() const { return Value().Y; }
    void SetY(float y) { SetValue({Value().X, y}); }
};

/// The scale of a control's painting and hit-testing (X, Y; 1 each is none), from its top left corner.
class TControlScale : public TPairObject {
    FW_CLASS(TControlScale, TPairObject)

public:
    using TPairObject::TPairObject;
    static void Publish(Properties<TControlScale>& table);
    float X() const { return Value().X; }
    void SetX(float x) { SetValue({x, Value().Y}); }
    float Y() const { return Value().Y; }
    void SetY(float y) { SetValue({Value().X, y}); }
};

/// The size of a control (Width, Height), for setting by name; streams carry the control's own Width and Height.
class TControlSize : public TPairObject {
    FW_CLASS(TControlSize, TPairObject)

public:
    using TPairObject::TPairObject;
    static void Publish(Properties<TControlSize>& table);
    float Width() const { return Value().X; }
    void SetWidth(float w) { SetValue({w, Value().Y}); }
    float Height() const { return Value().Y; }
    void SetHeight(float h) { SetValue({Value().X, h}); }
};

/// The gestures of a control as a persistent object (`InteractiveGestures`, stored where it differs from the
/// class's default set).
class TTouchObject : public TPersistent {
    FW_CLASS(TTouchObject, TPersistent)

public:
    explicit TTouchObject(TControl& owner) : FOwner(owner) { }
    static void Publish(Properties<TTouchObject>& table);
    TInteractiveGestures InteractiveGestures() const;
    void SetInteractiveGestures(TInteractiveGestures gestures);
    bool IsGesturesStored() const;
    TPersistent* GetOwner() const override;

protected:
    void AssignTo(TPersistent& dest) const override;

private:
    TControl& FOwner;
};

/// The position of a control as a persistent object, for streaming: X and Y of its parent's coordinates.
class TPosition : public TPersistent {
    FW_CLASS(TPosition, TPersistent)

public:
    explicit TPosition(TControl& owner) : FOwner(owner) { }
    static void Publish(Properties<TPosition>& table);
    float X() const;
    void SetX(float x);
    float Y() const;
    void SetY(float y);
    TPersistent* GetOwner() const override;

protected:
    void AssignTo(TPersistent& dest) const override;

private:
    TControl& FOwner;
};

class TControl : public TComponent {
    FW_CLASS(TControl, TComponent)

public:
    explicit TControl(TComponent* owner = nullptr);
    static void Publish(Properties<TControl>& table);

    // Tree

    TControl* Parent() const { return FParent; }
    /// Links the control to a parent (null unlinks); who owns it does not change. A control owned by its old
    /// parent becomes owned by the new one; unlinked, it is released (`Release`).
    void SetParent(TControl* parent);
    /// Adds a child that this control owns; answers the child.
    template <class T> T* AddChild(Owned<T> child)
    {
        T* raw = child.get();
        AdoptChild(Owned<TControl>(std::move(child)));
        return raw;
    }
    /// Gives up a child that this control owns; the child is unlinked. Null when it is not owned here.
    Owned<TControl> ExtractChild(TControl* child);
    /// Leaves the parent and is deleted once no handler runs; safe from inside the control's own handlers.
    /// Only for controls owned by their parent; others are released by their owner.
    void Release();
    int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
    /// Children in painting order: the last is in front.
    TControl* Child(int index) const;
    const std::vector<TControl*>& Children() const { return FChildren; }
    void BringToFront();
    void SendToBack();
    /// The form at the root of the parent chain, or null.
    TForm* Form() const;

    // Bounds, in the parent's coordinates

    TPointF Position() const { return FPosition; }
    void SetPosition(TPointF position);
    /// The position as a persistent object (streamed as "Position").
    TPosition* PositionObject() const { return FPositionObject.get(); }
    float Width() const { return FSize.Width; }
    float Height() const { return FSize.Height; }
    TSizeF Size() const { return FSize; }
    void SetWidth(float width) { SetSize({width, FSize.Height}); }
    void SetHeight(float height) { SetSize({FSize.Width, height}); }
    void SetSize(TSizeF size);
    void SetBounds(float x, float y, float width, float height);
    TRectF BoundsRect() const { return TRectF::FromSize(FPosition, FSize); }
    TRectF LocalRect() const { return {0, 0, FSize.Width, FSize.Height}; }
    /// The bounds in form coordinates.
    TRectF AbsoluteRect() const;
    TPointF LocalToAbsolute(TPointF point) const;
    TPointF AbsoluteToLocal(TPointF point) const;
    TPointF LocalToScreen(TPointF point) const;
    TPointF ScreenToLocal(TPointF point) const;
    /// The part of the control where painting shows, in local coordinates: its rectangle within what its
    /// parents let their children show (a parent with ClipChildren, finally the form, limits them).
    virtual TRectF GetClipRect() const;
    /// Where children of this control may show, local coordinates.
    TRectF ChildrenClip() const;

    TBounds Margins;
    TBounds Padding;
    /// The margins and padding as persistent objects (streamed as "Margins" and "Padding"); a change made
    /// through them lays the children out again.
    TBoundsObject* MarginsObject() const { return FMarginsObject.get(); }
    TBoundsObject* PaddingObject() const { return FPaddingObject.get(); }
    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout align);
    /// Places the aligned children again (after Margins or Padding changed).
    void AlignChildren();
    /// The parent's edges that a control without Align keeps its distance from when the parent is resized.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors)
    {
        FAnchors = anchors;
        FAnchorRule.reset();
    }
    /// The size as a persistent object (streamed as "Size").
    TControlSize* SizeObject() const { return FSizeObject.get(); }
    TPointF SizePoint() const { return {FSize.Width, FSize.Height}; }
    void SetSizePoint(TPointF size) { SetSize({size.X, size.Y}); }
    /// Children are clipped to this control's rectangle.
    bool ClipChildren = false;
    /// The parent paints nothing under this control: the control's rectangle is cut from the parent's clip.
    bool ClipParent = false;

    // Transform: the control is scaled from its top left corner, then turned about its rotation centre.
    // Painting, hit-testing and every conversion between local and form coordinates follow it.

    /// Degrees, clockwise on screen.
    float RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(float degrees);
    /// The rotation centre as fractions of the size (0.5, 0.5 is the middle).
    TPointF RotationCenterPoint() const { return FRotationCenter; }
    void SetRotationCenterPoint(TPointF center);
    TRotationCenter* RotationCenterObject() const { return FRotationCenterObject.get(); }
    /// The scale factors (1, 1 for none).
    TPointF ScalePoint() const { return FScale; }
    void SetScalePoint(TPointF scale);
    TControlScale* ScaleObject() const { return FScaleObject.get(); }
    /// Maps local coordinates to the parent's: scale, rotation, then the position.
    TMatrix LocalMatrix() const;
    /// Maps local coordinates to the form's.
    TMatrix AbsoluteMatrix() const;
    /// 0 (transparent) to 1 (opaque): the control and its children are painted as one layer with this alpha.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float opacity);
    /// Drawn around the control when set.
    std::optional<TGlowEffect> Glow;

    // State

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    /// Visible, and every parent too.
    bool ParentedVisible() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    /// Enabled, and every parent too.
    bool AbsoluteEnabled() const;
    /// False lets mouse input pass through to what lies below.
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool hitTest) { FHitTest = hitTest; }
    /// The control's own cursor; crDefault takes the parent's.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    /// The cursor shown over the control: its own, else the nearest parent's, else the arrow.
    TCursor InheritedCursor() const;
    UnicodeString Hint;
    /// Whether the hint shows. While ParentShowHint is set the parent's answer holds; setting ShowHint clears
    /// ParentShowHint.
    bool ShowHint() const;
    void SetShowHint(bool show);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value) { FParentShowHint = value; }
    /// Whether ShowHint is the control's own (and so streamed).
    bool IsShowHintStored() const { return !FParentShowHint; }
    /// The help topic that F1 asks for while the control (or a child of it without a topic) has the focus:
    /// HelpKeyword with htKeyword, HelpContext with htContext; empty or 0 passes the question to the parent.
    THelpType HelpType = htContext;
    int HelpContext = 0;
    UnicodeString HelpKeyword;
    /// Written to component streams as a child of its parent; a control's own parts are not.
    bool Stored = true;
    /// A mark for form designers, which neither move nor size a locked control; nothing at run time reads it.
    bool Locked = false;
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);
    /// How mouse and touch input reaches past the control's rectangle: hit-testing grows it by these amounts.
    TBounds TouchTargetExpansion;
    TBoundsObject* TouchTargetExpansionObject() const { return FTouchTargetExpansionObject.get(); }

    // Painting

    /// Asks for the whole control to be painted again.
    void Repaint();
    void InvalidateRect(const TRectF& localRect);
    /// Between BeginUpdate and EndUpdate (nested) repaints are held back; the last EndUpdate repaints once.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;
    /// Paints the control and its children on a canvas whose origin is the form's, clipped to `area` (form
    /// coordinates).
    void PaintTo(TCanvas& canvas, const TRectF& area);
    /// The control as painted, in a bitmap of its size at scale 1.
    std::unique_ptr<TBitmap> MakeScreenshot();
    TPaintEvent OnPaint;

    // Focus

    bool TabStop = true;
    int TabOrder = 0;
    /// The control can take the focus at all (a label cannot).
    bool CanFocus = false;
    /// Can focus, visible, enabled and in a form.
    bool CanBeFocused() const;
    bool IsFocused() const;
    virtual void SetFocus();
    /// Gives up the focus when it has it.
    void ResetFocus();
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Mouse

    bool IsMouseOver() const { return FMouseOver; }
    /// Holds the mouse: moves and releases come here wherever the pointer is, until `ReleaseCapture` or the
    /// last button goes up.
    void Capture();
    void ReleaseCapture();
    bool IsCaptured() const;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Keys

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Gestures

    /// The interactive gestures this control takes (`Touch.InteractiveGestures`); others go to its parents.
    TTouchManager Touch;
    /// `Touch` as a persistent object (streamed as "Touch").
    TTouchObject* TouchObject() const { return FTouchObject.get(); }
    TGestureEvent OnGesture;
    /// A single tap of a touch screen, at a local point.
    TTapEvent OnTap;

    // Drag and drop

    /// dmAutomatic: pressing the left button on the control starts dragging it (`BeginAutoDrag`).
    TDragMode DragMode = dmManual;
    /// While a drag that the control would take is over it, the control is drawn highlighted.
    bool EnableDragHighlight = true;
    bool IsDragHighlighted() const { return FDragHighlighted; }
    TDragEnterEvent OnDragEnter;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TNotifyEvent OnDragLeave;
    TNotifyEvent OnDragEnd;

    // Size

    TNotifyEvent OnResize;
    /// After a resize, once the aligned children are placed.
    TNotifyEvent OnResized;

    // Style

    /// The name by which the control is found among its parent's children (`FindStyledChild`).
    std::string StyleName;
    /// The first descendant, breadth first, whose StyleName is `name` (ASCII case ignored), or null.
    TControl* FindStyledChild(std::string_view name) const;
    /// The name of the style description that `ApplyStyle` reads (fwStyle.h); empty for the class's default.
    const std::string& StyleLookup() const { return FStyleLookup; }
    std::string StyleLookupName() const { return FStyleLookup; }
    void SetStyleLookup(std::string_view name);
    /// Raised after the style was applied.
    TNotifyEvent OnApplyStyleLookup;
    /// A resource of the control's style, or null when the style or the resource is absent.
    const TStyleResource* FindStyleResource(std::string_view name) const;

    // What a host or the form asks of a control

    /// The kind of native widget that may present this control.
    virtual TNativeKind NativeKind() const { return nkNone; }
    /// The text-input interface when the control takes text from input methods.
    virtual ITextInput* TextInput() { return nullptr; }
    /// The caret that the form paints over the control while it has the focus.
    virtual TCaret* GetCaret() { return nullptr; }
    /// Streams write the stored children as child records, and a child read from one joins its parent.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetParentComponent(TComponent* parent) override;

    /// The canvas of the form while it paints; at other times a canvas for measuring, one unit to a pixel,
    /// on which nothing shows.
    TCanvas& Canvas() const;

    /// The deepest visible, enabled, hit-testable control at a point of the form, this one included.
    TControl* ObjectAtPoint(TPointF absolute);

    // The handlers the form calls. Overrides call the inherited one, which raises the event.

    virtual void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseMove(TShiftState shift, float x, float y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void Click();
    virtual void DblClick();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    /// Right click: shows the popup menu of the control or of its nearest parent; true when one was shown.
    virtual bool ShowContextMenu(TPointF screenPoint);
    virtual void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift);
    virtual void KeyUp(std::uint16_t& key, WideChar& keyChar, TShiftState shift);
    /// A gesture at `info.Location` (local coordinates); raises OnGesture.
    virtual void CMGesture(TGestureEventInfo& info, bool& handled);
    /// A single tap at a local point (besides the press and release that the touch also makes); raises OnTap.
    virtual void Tap(TPointF point);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void DragEnter(const TDragObject& data, TPointF point);
    virtual void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation);
    virtual void DragDrop(const TDragObject& data, TPointF point);
    virtual void DragLeave();
    /// The drag that started at this control is over.
    virtual void DragEnd();
    /// Starts dragging the control itself (its screenshot as the preview); the form calls it for dmAutomatic.
    virtual void BeginAutoDrag();

protected:
    void Init() override;
    void Dispose() override;
    /// Disposes the children now (a form does this before it drops its window).
    void DisposeChildren();

    /// Paints the control itself in local coordinates; the canvas is clipped to the visible part.
    virtual void Paint(TCanvas& canvas, const TRectF& area);
    /// Paints the children (the default paints each visible one in turn).
    virtual void PaintChildren(TCanvas& canvas, const TRectF& area);
    /// The position changed.
    virtual void Moved() { }
    /// The size changed; raises OnResize.
    virtual void Resize();
    /// The style named by StyleLookup (or the class default) is taken into use, and dropped again.
    virtual void ApplyStyle();
    virtual void FreeStyle();
    /// The style to use when StyleLookup is empty.
    virtual std::string DefaultStyleLookup() const { return {}; }
    /// A child was added or removed.
    virtual void ChildrenChanged() { }
    /// The parent or the form changed.
    virtual void ParentChanged() { }
    /// The control that really takes a child given to this one (a scroll box answers its content).
    virtual TControl* ChildHost(TControl&) { return this; }
    /// Tells the host that shows this control natively about a change.
    void NotifyNative(TNativeChange change);
    /// Keeps the anchored children's distances to the edges after this control's size changed from `old`.
    void AnchorChildren(TSizeF old);

private:
    friend class TForm;
    void AdoptChild(Owned<TControl> child);
    void PaintGlow(TCanvas& canvas, const TRectF& area, const TGlowEffect& glow);
    /// PaintTo without the opacity layer.
    void PaintLayer(TCanvas& canvas, const TRectF& area);
    void PaintDragHighlight(TCanvas& canvas);
    void SetDragHighlighted(bool on);
    bool HasTransform() const;
    /// A rectangle of the parent's coordinates in this control's (the bounds of its image when turned).
    TRectF ParentRectToLocal(const TRectF& rect) const;
    TPointF ParentToLocal(TPointF point) const;
    void TransformChanged(const std::function<void()>& change);
    void ChildLayoutChanged();
    void Unlink();
    Owned<TControl> TakeOwned(TControl* child);
    bool IsAncestorOf(const TControl* control) const;

    TControl* FParent = nullptr;
    std::vector<TControl*> FChildren;
    std::vector<Owned<TControl>> FOwnedChildren;
    TPointF FPosition;
    TSizeF FSize;
    Owned<TPosition> FPositionObject;
    Owned<TBoundsObject> FMarginsObject;
    Owned<TBoundsObject> FPaddingObject;
    Owned<TBoundsObject> FTouchTargetExpansionObject;
    Owned<TControlSize> FSizeObject;
    Owned<TRotationCenter> FRotationCenterObject;
    Owned<TControlScale> FScaleObject;
    Owned<TTouchObject> FTouchObject;
    TAnchors FAnchors = AnchorAlign;
    /// Where the control stood, and how large its parent was, when it was last placed other than by its
    /// anchors: anchoring places it from there. Taken at the parent's first resize after that.
    struct TAnchorRule {
        TRectF Bounds;
        TSizeF ParentSize;
    };
    std::optional<TAnchorRule> FAnchorRule;
    /// The parent is placing the control by its anchors.
    bool FAnchoring = false;
    float FRotationAngle = 0;
    TPointF FRotationCenter{0.5f, 0.5f};
    TPointF FScale{1, 1};
    float FOpacity = 1;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FDragHighlighted = false;
    bool FVisible = true;
    bool FEnabled = true;
    bool FHitTest = true;
    bool FMouseOver = false;
    bool FDisposing = false;
    bool FAligning = false;
    TAlignLayout FAlign = alNone;
    bool FRepaintPending = false;
    TCursor FCursor = crDefault;
    Weak<TPopupMenu> FPopupMenu;
    int FUpdating = 0;
    std::string FStyleLookup;
};

/// Publishes in a class derived from TControl the framework properties that the class makes visible, in the
/// order given, each with the framework's default. A name that TControl publishes for every control keeps its
/// place there; one that the control does not have raises EPropertyError.
template <class T> void PublishControlProperties(Properties<T>& table, std::initializer_list<std::string_view> names)
{
    using Adder = void (*)(Properties<T>&);
    static const std::pair<std::string_view, Adder> adders[] = {
        {"Align", [](Properties<T>& t) { t.Add("Align", &TControl::Align, &TControl::SetAlign).Default(alNone); }},
        {"Anchors",
            [](Properties<T>& t) { t.Add("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(AnchorAlign); }},
        {"ClipChildren", [](Properties<T>& t) { t.Add("ClipChildren", &TControl::ClipChildren).Default(false); }},
        {"ClipParent", [](Properties<T>& t) { t.Add("ClipParent", &TControl::ClipParent).Default(false); }},
        {"Cursor",
            [](Properties<T>& t) { t.Add("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault); }},
        {"DragMode", [](Properties<T>& t) { t.Add("DragMode", &TControl::DragMode).Default(dmManual); }},
        {"EnableDragHighlight",
            [](Properties<T>& t) { t.Add("EnableDragHighlight", &TControl::EnableDragHighlight).Default(true); }},
        {"Enabled",
            [](Properties<T>& t) { t.Add("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true); }},
        {"Height", [](Properties<T>& t) { t.Add("Height", &TControl::Height, &TControl::SetHeight); }},
        {"HelpContext", [](Properties<T>& t) { t.Add("HelpContext", &TControl::HelpContext).Default(0); }},
        {"HelpKeyword", [](Properties<T>& t) { t.Add("HelpKeyword", &TControl::HelpKeyword); }},
        {"HelpType", [](Properties<T>& t) { t.Add("HelpType", &TControl::HelpType).Default(htContext); }},
        {"HitTest",
            [](Properties<T>& t) { t.Add("HitTest", &TControl::HitTest, &TControl::SetHitTest).Default(true); }},
        {"Locked", [](Properties<T>& t) { t.Add("Locked", &TControl::Locked).Default(false); }},
        {"Margins", [](Properties<T>& t) { t.Add("Margins", &TControl::MarginsObject); }},
        {"Opacity",
            [](Properties<T>& t) { t.Add("Opacity", &TControl::Opacity, &TControl::SetOpacity).Default(1.0f); }},
        {"Padding", [](Properties<T>& t) { t.Add("Padding", &TControl::PaddingObject); }},
        {"ParentShowHint",
            [](Properties<T>& t) {
                t.Add("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
            }},
        {"PopupMenu", [](Properties<T>& t) { t.Add("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu); }},
        {"Position", [](Properties<T>& t) { t.Add("Position", &TControl::PositionObject); }},
        {"RotationAngle",
            [](Properties<T>& t) {
                t.Add("RotationAngle", &TControl::RotationAngle, &TControl::SetRotationAngle).Default(0.0f);
            }},
        {"RotationCenter", [](Properties<T>& t) { t.Add("RotationCenter", &TControl::RotationCenterObject); }},
        {"Scale", [](Properties<T>& t) { t.Add("Scale", &TControl::ScaleObject); }},
        {"ShowHint",
            [](Properties<T>& t) {
                t.Add("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
                    .Default(false)
                    .Stored(&TControl::IsShowHintStored);
            }},
        {"Size", [](Properties<T>& t) { t.Add("Size", &TControl::SizeObject); }},
        {"StyleLookup",
            [](Properties<T>& t) { t.Add("StyleLookup", &TControl::StyleLookupName, &TControl::SetStyleLookup); }},
        {"StyleName", [](Properties<T>& t) { t.Add("StyleName", &TControl::StyleName); }},
        {"TabOrder", [](Properties<T>& t) { t.Add("TabOrder", &TControl::TabOrder).Default(0); }},
        {"TabStop", [](Properties<T>& t) { t.Add("TabStop", &TControl::TabStop).Default(true); }},
        {"Touch", [](Properties<T>& t) { t.Add("Touch", &TControl::TouchObject); }},
        {"TouchTargetExpansion",
            [](Properties<T>& t) { t.Add("TouchTargetExpansion", &TControl::TouchTargetExpansionObject); }},
        {"Visible",
            [](Properties<T>& t) { t.Add("Visible", &TControl::Visible, &TControl::SetVisible).Default(true); }},
        {"Width", [](Properties<T>& t) { t.Add("Width", &TControl::Width, &TControl::SetWidth); }},
    };
    for (std::string_view name : names) {
        auto it = std::find_if(std::begin(adders), std::end(adders), [&](const auto& a) { return a.first == name; });
        if (it == std::end(adders))
            throw EPropertyError("A control has no framework property \"" + std::string(name) + "\"");
        it->second(table);
    }
}

} // namespace fw
