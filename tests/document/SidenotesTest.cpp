// Sidenotes and text boxes: the anchor mark of a text box.

#include "document/fmxQXSidenote.h"
#include "support/DocBuilder.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

class TextBoxAnchor : public ::testing::Test {
protected:
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();
    TQXStyle& Style = *Doc->Style;
    fw::TBitmap Bitmap{60, 60};

    /// Paints the mark at (30, 20) over a placeholder 10 high.
    void Paint(TQXItemDrawStates state)
    {
        Bitmap.Clear(fw::claWhite);
        fw::Owned<TQXFMXCanvas> canvas = Style.GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), true);
        QXPaintTextBoxAnchor(30, 20, 10, *canvas, state, *Doc);
        Style.GetGraphicInterface().DoneDrawing(std::move(canvas), true);
    }
    bool Inked(int x0, int x1, int y0, int y1) const
    {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (Bitmap.Pixel(x, y) != fw::claWhite)
                    return true;
        return false;
    }
};

TEST_F(TextBoxAnchor, LineDownThePlaceholderWithASquareAtItsTop)
{
    Paint({});
    // The square spans 5 pixels left of and above the anchor point; the line runs from its top to the
    // placeholder's foot.
    EXPECT_TRUE(Inked(29, 31, 27, 30));
    EXPECT_FALSE(Inked(0, 60, 32, 60));
    EXPECT_FALSE(Inked(32, 60, 0, 60));
    EXPECT_FALSE(Inked(0, 24, 0, 60));
    EXPECT_FALSE(Inked(0, 60, 0, 14));
    EXPECT_FALSE(Inked(24, 28, 21, 32)); // nothing below the square but the line
}

TEST_F(TextBoxAnchor, ColourFromTheSheetAndTheColourMode)
{
    struct Case {
        const char* name;
        fw::TAlphaColor special, floating, current;
        TQXItemDrawStates state;
        bool dark;
        fw::TAlphaColor expected; ///< Before brightening for the square.
    };
    const Case cases[] = {
        {"grey by default", 0, 0, 0, {}, false, 0xFFA9A9A9},
        {"floating line", 0, 0xFF0000C0, 0, {}, false, 0xFF0000C0},
        {"special characters first", 0xFF008000, 0xFF0000C0, 0, {}, false, 0xFF008000},
        {"current item", 0xFF008000, 0, 0xFFC00000, {qxidsCurrent}, false, 0xFFC00000},
        {"current colour only for the current item", 0xFF008000, 0, 0xFFC00000, {}, false, 0xFF008000},
        {"no current colour", 0xFF008000, 0, 0, {qxidsCurrent}, false, 0xFF008000},
        {"dark mode", 0, 0xFF0000C0, 0, {}, true, QX_InvertLuminance(0xFF0000C0)},
    };
    for (const Case& c : cases) {
        Style.SetSpecialCharactersColor(c.special);
        Style.SetFloatingLineColor(c.floating);
        Style.SetCurrentItemColor(c.current);
        Doc->GetRootProperties()->DarkMode = c.dark;
        Paint(c.state);
        EXPECT_EQ(Bitmap.Pixel(27, 17), QX_ChangeColorLuminance(c.expected, 1.2f)) << c.name;
    }
}

} // namespace
} // namespace folian
