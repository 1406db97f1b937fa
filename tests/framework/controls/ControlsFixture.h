/*
 * Gives control tests a form to drive and a text record of what reached the controls. An
 * overridden event method in the probe first writes a line through Note and then calls the base
 * class, so the log shows the order in which events arrived, before any base handler reacts.
 * AddProbe hangs a probe under a parent and points it at the fixture's log; tests then feed input
 * through Driver and compare the log, or part of it, with expected lines.
 */
#pragma once

// A form on the headless host with probe controls that write what happens to them into one log.

#include "framework/drawing/fwCanvas.h"
#include "hosts/headless/fwHeadlessDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace fw::testing {

using Log = std::vector<std::string>;

// Prints a coordinate in its shortest form, so expected lines can say "5,5". std::to_string gives
// six decimals: 90.5 becomes "90.500000" and is cut to "90.5".
inline std::string Num(float v)
{
    std::string s = std::to_string(v);
    // The search stops at the decimal point at the latest, so zeros of the whole part survive:
    // "100.000000" becomes "100." here and "100" below.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

class TProbe : public TControl {
    FW_CLASS(TProbe, TControl)

public:
    TProbe() { CanFocus = true; }

    // Borrowed, not owned. While it is null, Note writes nothing, so a probe made without AddProbe
    // can be used without a log.
    Log* Events = nullptr;
    std::string Id;
    TAlphaColor Color = 0;
    /// Keys that the probe consumes (sets Key to 0).
    std::vector<std::uint16_t> Consumes;

    void Note(const std::string& what)
    {
        if (Events)
            Events->push_back(Id + " " + what);
    }

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override
    {
        // Both branches carry the space before the coordinates: "down 5,5" for a single press,
        // "down+double 5,5" for the second press of a double click.
        Note("down" + std::string(shift.Has(ssDouble) ? "+double " : " ") + Num(x) + "," + Num(y)
            + (button == mbRight ? " right" : ""));
        Inherited::MouseDown(button, shift, x, y);
    }
    void MouseMove(TShiftState shift, float x, float y) override
    {
        Note("move " + Num(x) + "," + Num(y) + (shift.Has(ssLeft) ? " left" : ""));
        Inherited::MouseMove(shift, x, y);
    }
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override
    {
        Note("up " + Num(x) + "," + Num(y));
        Inherited::MouseUp(button, shift, x, y);
    }
    void Click() override
    {
        Note("click");
        Inherited::Click();
    }
    void DblClick() override
    {
        Note("dblclick");
        Inherited::DblClick();
    }
    void DoEnter() override
    {
        Note("enter");
        Inherited::DoEnter();
    }
    void DoExit() override
    {
        Note("exit");
        Inherited::DoExit();
    }
    void DoMouseEnter() override
    {
        Note("mouseenter");
        Inherited::DoMouseEnter();
    }
    void DoMouseLeave() override
    {
        Note("mouseleave");
        Inherited::DoMouseLeave();
    }
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override
    {
        // Writes key code and character as decimal numbers, then modifiers in the fixed order
        // ctrl, shift, cmd. Alt is not written, so Alt+F reads "key 70 0".
        Note("key " + std::to_string(key) + " " + std::to_string(int(keyChar)) + (shift.Has(ssCtrl) ? " ctrl" : "")
            + (shift.Has(ssShift) ? " shift" : "") + (shift.Has(ssCommand) ? " cmd" : ""));
        // The base class sees the key before it is consumed, and the line above is already logged,
        // so a consumed key still appears in the log.
        Inherited::KeyDown(key, keyChar, shift);
        if (std::ranges::find(Consumes, key) != Consumes.end())
            key = 0;
    }
    void KeyUp(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override
    {
        Note("keyup " + std::to_string(key) + " " + std::to_string(int(keyChar)) + (shift.Has(ssCtrl) ? " ctrl" : ""));
        Inherited::KeyUp(key, keyChar, shift);
    }
    void DragEnter(const TDragObject& data, TPointF point) override
    {
        Note("dragenter " + Num(point.X) + "," + Num(point.Y));
        Inherited::DragEnter(data, point);
    }
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override
    {
        Note("dragover " + Num(point.X) + "," + Num(point.Y));
        // Set before the base call, so the base starts from doCopy and can still replace it
        // through the reference.
        operation = doCopy;
        Inherited::DragOver(data, point, operation);
    }
    void DragDrop(const TDragObject& data, TPointF point) override
    {
        // Text in the drag data follows the point, as in "drop 5,5 abc"; without text the line
        // ends at the coordinates.
        Note("drop " + Num(point.X) + "," + Num(point.Y)
            + (data.String() ? " " + std::string(data.String()->begin(), data.String()->end()) : ""));
        Inherited::DragDrop(data, point);
    }
    void DragLeave() override
    {
        Note("dragleave");
        Inherited::DragLeave();
    }
    void DragEnd() override
    {
        Note("dragend");
        Inherited::DragEnd();
    }

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override
    {
        // Zero, the default, means no fill, and then the base class alone decides what is painted.
        if (Color) {
            canvas.Fill() = TBrush(bkSolid, Color);
            canvas.FillRect(LocalRect());
        }
        Inherited::Paint(canvas, area);
    }
};

/// Where a probe goes: position and size in its parent.
struct Box {
    float X = 0, Y = 0, W = 0, H = 0;
};

class ControlsTest : public ::testing::Test {
protected:
    // Layout and repaint tests compute their expected rectangles from this 400 by 300 size.
    ControlsTest() { Form->SetBounds(0, 0, 400, 300); }

    // The parent owns the new probe and the returned pointer is borrowed: it dangles once the
    // parent or the probe is gone. Bounds are relative to the parent.
    TProbe* AddProbe(TControl& parent, std::string id, Box bounds)
    {
        auto* probe = parent.AddChild(Make<TProbe>());
        probe->Id = std::move(id);
        probe->Events = &Events;
        probe->SetBounds(bounds.X, bounds.Y, bounds.W, bounds.H);
        return probe;
    }

    // Declared first and so destroyed last: a probe that logs while the form is torn down still
    // finds its log.
    Log Events;
    THeadlessHost Host;
    Owned<TForm> Form = Make<TForm>();
    // Built from Host and Form, so it has to be declared after both.
    THeadlessDriver Driver{Host, *Form};
};

} // namespace fw::testing
