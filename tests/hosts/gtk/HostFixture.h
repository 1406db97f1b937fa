#pragma once

// What the tests of the GTK host share: the host on the test display, a control that writes down what
// reaches it, and a form that shows it in a real window.

#include "hosts/gtk/fwGtkHost.h"

#include "TestDisplay.h"
#include "framework/controls/fwForm.h"
#include "framework/controls/fwTextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace fw::gtk::test {

/// Fills most of its form in one colour, takes text from input methods and writes down what reaches it.
class Recorder : public TControl, public ITextInput {
    FW_CLASS(Recorder, TControl)

public:
    Recorder()
    {
        CanFocus = true;
        Touch.InteractiveGestures = {igPan, igLongTap, igDoubleTap};
    }

    UnicodeString Typed;
    std::vector<std::uint16_t> Keys;
    int Downs = 0;
    int DoubleDowns = 0;
    int Clicks = 0;
    int DoubleClicks = 0;
    std::vector<int> Wheel;
    TPointF LastDown;
    std::vector<UnicodeString> MarkedTexts;
    int Compositions = 0;
    std::vector<std::string> DragEvents;
    TDragOperation Answer = doCopy;
    UnicodeString Dropped;
    std::vector<UnicodeString> DroppedFiles;
    TSizeF DroppedBitmap;
    /// Gestures that reached the control: identifier and flags.
    std::vector<std::pair<int, TInteractiveGestureFlags>> Gestures;
    /// A press starts dragging this text.
    UnicodeString DragText;
    /// The drag starts from the main-thread queue once the press is handled, as a viewer starts it.
    bool DragLater = false;

    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void Click() override;
    void DblClick() override;
    void MouseWheel(TShiftState shift, int delta, bool& handled) override;
    void DragEnter(const TDragObject& data, TPointF point) override;
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;
    void DragEnd() override;
    void CMGesture(TGestureEventInfo& info, bool& handled) override;

    ITextInput* TextInput() override { return this; }
    TTextService* GetTextService() override;
    TPointF GetTargetClausePointF() override { return LocalToAbsolute({30, 40}); }
    void StartIMEInput() override { ++Compositions; }
    void EndIMEInput() override { }
    UnicodeString GetSelection() override { return {}; }
    TRectF GetSelectionRect() override { return {30, 20, 31, 40}; }
    TRectF GetSelectionBounds() override { return {}; }
    TSizeF GetSelectionPointSize() override { return {}; }
    bool HasText() override { return !Typed.empty(); }
    void IMEStateUpdated() override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;
    void Dispose() override;

private:
    Owned<TTextService> FService;
};

/// The path of this test program, to run parts of it in processes of their own.
std::string TestProgram();
/// Where a screenshot of the tests goes: the temporary folder, named for this process, so that test
/// programs running side by side keep theirs apart.
std::string ScreenshotPath(const std::string& name);

/// A form with a Recorder over all of it, shown and focused.
struct ShownForm {
    explicit ShownForm(TGtkHost& host, TRectF bounds = {40, 30, 360, 230});
    /// The X window of the form, for xdotool.
    std::string Window() const { return std::to_string(Xid); }

    Owned<TForm> Form = Make<TForm>();
    Recorder* Control = nullptr;
    GtkWidget* Widget = nullptr;
    unsigned long Xid = 0;
};

class GtkHostTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    /// Runs an outside program to its end; the host serves events meanwhile.
    static std::string Outside(const std::vector<std::string>& args, const std::string& input = {});

    static TGtkHost* host;
};

} // namespace fw::gtk::test
