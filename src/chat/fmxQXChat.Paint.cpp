// The look of the chat: behind each message paragraph the balloon with its arrow and shadow, the boxes of
// quote and file parts, the author's picture beside the arrow and the status line; behind each date line
// a rounded background; and user names in their users' colours. Coordinates are canvas pixels.

#include "chat/fmxQXChat.h"

#include "chat/fmxQXChatFuncs.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwDateTimeFormat.h"
#include "graphics/fmxQXCTextFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// A stored colour as the document shows it: through a page-layout host, or the theme and dark mode.
fw::TAlphaColor ThemeColor(TCustomQXFormattedData& data, fw::TAlphaColor color)
{
    // May be null. In that case dark mode counts as off, and without a page-layout host the colour
    // comes back unchanged.
    TQXDataRootProperties* root = data.GetRootProperties();
    const bool darkMode = root && root->DarkMode;
    // A page-layout host is asked first and decides alone, so the theme rules below apply only to
    // a document without one.
    if (IQXPaginexInterface* host = data.GetPaginexInterface())
        return QX_GetColor(host->GetControl(), color, host->GetColorMode(), darkMode);
    if (!root)
        return color;
    // Dark mode goes before the theme: it inverts the colour and never reaches the theme's text
    // colour.
    if (darkMode)
        return QX_InvertLuminance(color);
    // Only opaque black is taken to mean the theme's text colour. A black that is even slightly
    // lighter or more transparent, such as 0xFF010101, is kept.
    if (color == 0xFF000000 && root->UseThemes)
        return root->TextColor;
    return color;
}

// An all-zero rectangle is how GetColoredRect reports that the message has no such part. It is
// returned as a constant and not calculated, so the exact comparison is reliable.
bool IsZero(const fw::TRectF& r)
{
    return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}

/// The values of one paragraph-background call.
struct TQXBalloonPaint {
    // DoDrawParaBack fills these five references by position, so their order must match its
    // initializer. They are borrowed for a single paint call.
    TQXChat& Chat;
    TCustomFolian& Viewer;
    TCustomQXFormattedData& Data;
    TQXStyle& Style;
    TQXFMXCanvas& Canvas;
    float Ppi = 96;
    // Starts as the paragraph's rectangle and is then widened by AdjustMessageRect and
    // WidenToMinWidth. The balloon, the picture and the status line are all placed from the final
    // value.
    fw::TRectF R;
    int FirstItemNo = 0;
    int LastItemNo = 0;
    TQXChatMessage* Msg = nullptr;
    // A run is a row of neighbouring messages of one user. These two flags choose the small
    // corners and the message that carries the arrow.
    bool FirstInRun = false;
    bool LastInRun = false;
    std::array<int, 4> Radii{}; // top-left, top-right, bottom-right, bottom-left
    TQXCalloutCorner Arrow = qxccNone;
    fw::TRectF QuoteRect;
    fw::TRectF FileRect;

    float Scale(TQXPixel96Length v) const { return TQXStyle::HTMLPixelsToPixels(v, Ppi); }
    int ScaleRound(TQXPixel96Length v) const { return fw::Round(Scale(v)); }
    bool RightSide() const { return Msg->User() && Msg->User()->IsRightSide; }

    // Corners on the author's side are small where two balloons of a run meet. With radii 10 and
    // 5, unscaled, three messages of a left-side user get 10,10,10,5, then 5,10,10,5, then
    // 5,10,10,10, in the order of Radii.
    void GetCornerRadiuses()
    {
        const int large = ScaleRound(Chat.Callout()->CornerRadiusLarge);
        const int small = ScaleRound(Chat.Callout()->CornerRadiusSmall);
        Radii.fill(large);
        // With the status line outside, it stands between the balloons of a run, so all corners
        // keep the large radius.
        if (Chat.MessageStatusLine()->StatusLineLocation == qxsllBelowOutside)
            return;
        if (RightSide()) {
            Radii[1] = FirstInRun ? large : small;
            Radii[2] = LastInRun ? large : small;
        } else {
            Radii[0] = FirstInRun ? large : small;
            Radii[3] = LastInRun ? large : small;
        }
    }

    /// The box of the first run of lines of the part, without its opening and closing empty items.
    fw::TRectF GetColoredRect(fw::UnicodeView part)
    {
        TQXChatPartWalk parts(Chat);
        int first = -1;
        // The part must begin on a new line; an item with the same part name in the middle of a
        // line does not start a box.
        for (int i = FirstItemNo; i <= LastItemNo; ++i)
            if (Data.IsFromNewLine(i) && parts.At(i) == part) {
                first = i;
                break;
            }
        if (first < 0)
            return {};
        int last = first;
        for (int i = first + 1; i <= LastItemNo && parts.At(i) == part; ++i)
            last = i;
        // The outer items are dropped only when something remains between them: items 4 to 8
        // become 5 to 7, while a part of one or two items is measured whole.
        if (last - first + 1 > 2) {
            ++first;
            --last;
        }
        bool any = false;
        fw::TRectF box;
        for (int i = first; i <= last; ++i) {
            // The -1 values make the loop below skip an item for which no draw items are reported.
            int d1 = -1, d2 = -1;
            Data.Item2FirstDrawItem(i, d1);
            Data.Item2LastDrawItem(i, d2);
            for (int d = d1; d >= 0 && d <= d2; ++d) {
                const TQXDrawLineInfo& dli = *Data.DrawItems[d];
                const fw::TRectF r{dli.GetObjectLeft(), dli.GetObjectTop(), dli.GetObjectLeft() + dli.GetObjectWidth(),
                    dli.GetObjectTop() + dli.GetObjectHeight()};
                // The first rectangle replaces the empty box. Joining it with the zero box instead
                // would stretch the result to the document's origin.
                box = any ? fw::TRectF{std::min(box.Left, r.Left), std::min(box.Top, r.Top),
                          std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)}
                          : r;
                any = true;
            }
        }
        if (!any)
            return {};
        // Draw items are in document coordinates; subtracting the style's shift turns them into
        // the canvas pixels that R uses. The quote padding also applies to file parts.
        const float pad = Scale(Chat.Quote()->Padding);
        return {box.Left - Style.XShiftParam - pad, box.Top - Style.YShiftParam - pad,
            box.Right - Style.XShiftParam + pad, box.Bottom - Style.YShiftParam + pad};
    }

    // Widens the balloon sideways only, so that a part's box keeps the callout padding inside it.
    // With R.Left 25, a box starting at 30 and padding 10, the left edge moves to 20; a balloon
    // already wide enough stays as it is.
    void AdjustMessageRect(const fw::TRectF& colored)
    {
        if (IsZero(colored))
            return;
        const float pad = Scale(Chat.Callout()->Padding);
        R.Left = std::min(R.Left, colored.Left - pad);
        R.Right = std::max(R.Right, colored.Right + pad);
    }

    // Grows the balloon away from the edge the text is aligned to. With a minimum of 100, a
    // balloon from 20 to 80 becomes 20 to 120 when left-aligned and -20 to 80 otherwise. A
    // paragraph style number out of range counts as left-aligned.
    void WidenToMinWidth()
    {
        const float minWidth = Scale(Chat.Callout()->MinWidth);
        if (R.Right - R.Left >= minWidth)
            return;
        const int paraNo = Data.GetItemPara(FirstItemNo);
        const bool left = paraNo < 0 || paraNo >= Style.ParaStyles()->Count()
            || Style.ParaStyles()->Items(paraNo)->Alignment == qxaLeft;
        if (left)
            R.Right = R.Left + minWidth;
        else
            R.Left = R.Right - minWidth;
    }

    // The arrow goes where the user picture goes: on the last message of a run for the bottom
    // position, on the first for the top. Without an arrow DrawUserImage draws nothing either.
    void GetArrowCorner()
    {
        const bool right = RightSide();
        switch (Chat.UserPicture()->Position) {
        case qxcuppBottom:
            Arrow = LastInRun ? (right ? qxccBottomRight : qxccBottomLeft) : qxccNone;
            break;
        case qxcuppTop:
            Arrow = FirstInRun ? (right ? qxccTopRight : qxccTopLeft) : qxccNone;
            break;
        default:
            Arrow = qxccNone;
        }
    }

    void DrawQuoteBackground(TQXFMXCanvas* qx, const fw::TRectF& rect, const TQXChatUser* user, bool bar)
    {
        if (IsZero(rect))
            return;
        const fw::TAlphaColor nameColor = user ? user->NameColor : 0xFF000000;
        const fw::TAlphaColor fillColor = user ? user->FillColor : 0xFFFFFFFF;
        fw::TAlphaColor fill = user ? user->QuoteFillColor : 0;
        if (fill == 0) {
            // Each channel is 10% name colour and 90% fill colour. Black on white gives (0 * 10 +
            // 255 * 90) / 100 = 229, so the quote fill becomes 0xFFE5E5E5.
            const auto mix = [&](int shift) {
                const std::uint32_t n = (nameColor >> shift) & 0xFF, f = (fillColor >> shift) & 0xFF;
                return std::min<std::uint32_t>((n * 10 + f * 90) / 100, 255) << shift;
            };
            fill = 0xFF000000 | mix(16) | mix(8) | mix(0);
        }
        fill = ThemeColor(Data, fill);
        // At most one of the two bar flags is set, and right-to-left reading swaps which one. File
        // boxes pass no bar at all.
        const bool rtl = Viewer.BiDiMode() == qxbdRightToLeft;
        DrawQuoteRect(qx, *Chat.GraphicInterface(), rect, ScaleRound(Chat.Quote()->CornerRadius), bar && !rtl,
            bar && rtl, fill, nameColor);
    }

    void DrawUserImage()
    {
        TQXChatUser* user = Msg->User();
        const float s = Scale(Chat.UserPicture()->Size);
        if (!user || !user->ShowPicture || Arrow == qxccNone || s <= 0)
            return;
        const TQXGraphicFM* picture = user->Picture()->Graphic();
        if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0)
            return;
        const float a = Scale(Chat.Callout()->ArrowWidth);
        const bool left = Arrow == qxccTopLeft || Arrow == qxccBottomLeft;
        const bool top = Arrow == qxccTopLeft || Arrow == qxccTopRight;
        // The picture stands beside the balloon, with the arrow's width between them. For a
        // balloon from 100 to 300, a size of 34 and an arrow of 10, it covers 56 to 90 on the left
        // or 310 to 344 on the right.
        const float x = left ? R.Left - s - a : R.Right + a;
        const float y = top ? R.Top : R.Bottom - s;
        const TQXGraphicFM* shown = user->GetThumbnail(fw::Round(s));
        Style.GetGraphicInterface().StretchDrawGraphic(&Canvas, {x, y, x + s, y + s}, shown ? shown : picture, true);
    }

    void DrawStatusLine()
    {
        const TQXChatMessageStatusLine& line = *Chat.MessageStatusLine();
        if (line.StatusLineContent.IsEmpty())
            return;
        TQXGraphicInterface& gi = Style.GetGraphicInterface();
        const float textHeight = Chat.MessageStatusLineTextHeight();
        const bool outside = line.StatusLineLocation == qxsllBelowOutside;
        // Outside, the line starts at the balloon's bottom edge. Inside, it is lifted by its own
        // height and half the padding: a bottom of 200, a height of 16 and a padding of 10 give
        // 179.
        const float y = outside ? R.Bottom : R.Bottom - textHeight - Scale(Chat.Callout()->Padding / 2);
        const bool rtl = Viewer.BiDiMode() == qxbdRightToLeft;
        // x moves inwards from the trailing edge, first past the state picture and then past the
        // text. Left to right, with a right edge of 300, padding 10, a picture of 16 and a text of
        // 40, it goes 290, 274, 272 and 232.
        float x = rtl ? R.Left + Scale(Chat.Callout()->Padding) : R.Right - Scale(Chat.Callout()->Padding);
        const TQXFont& timeFont = *Chat.Fonts()->TimeFont();
        // Outside, the text is not on the user's fill, so it takes the time font's colour and not
        // the user's information colour.
        const fw::TAlphaColor color
            = ThemeColor(Data, outside ? timeFont.Color : (Msg->User() ? Msg->User()->MessageInfoColor : 0xFF808080));
        const int imageIndex = line.GetImageIndexForState(Msg->State);
        if (line.StatusLineContent.Has(qxsliState) && line.Images() && imageIndex >= 0) {
            const float w = Scale(line.ImagesWidth), h = Scale(line.ImagesHeight);
            // Left to right, x is moved before drawing because it marks the picture's right edge;
            // right to left, it is already the left edge.
            if (!rtl)
                x -= w;
            gi.DrawImageList(&Canvas, line.Images(), imageIndex, x, y - (textHeight - h) / 2, w, h, 0, Ppi);
            x += rtl ? w + Scale(2) : -Scale(2);
        }
        TQXUnicodeString text;
        if (line.StatusLineContent.Has(qxsliEdited) && Msg->EditCount > 0)
            text = Chat.Texts()->Text(qxctidEdited);
        if (line.StatusLineContent.Has(qxsliTime)) {
            const fw::TFormatSettings& settings = fw::TFormatSettings::Default();
            TQXUnicodeString time;
            // A date that cannot be formatted must not stop the painting; the line is then drawn
            // with whatever else it holds.
            try {
                time = fw::FormatDateTime(settings.ShortTimeFormat, Msg->DateTime, settings);
            } catch (const fw::Exception&) {
                time.clear(); // no valid time
            }
            // The space is added only between two non-empty texts, so a lone mark or a lone time
            // has no stray blank to upset its alignment.
            text += (text.empty() || time.empty() ? u"" : u" ") + time;
        }
        if (text.empty())
            return;
        // The font has to be on the canvas before the width is measured below, or the text would
        // not end at the intended edge.
        timeFont.ApplyToCanvas(Canvas, gi, nullptr, Ppi, 96);
        gi.SetFontColor(&Canvas, color);
        if (!rtl)
            x -= QXCGetTextWidth(&Canvas, nullptr, text, gi, false);
        QXCTextOut(&Canvas, nullptr, x, y, text, gi, false, false);
    }
};

} // namespace

// Works in steps that build on each other: the run flags come before the corners and the arrow,
// the part boxes before the final width, and the balloon is painted before the boxes that lie on
// it.
void TQXChat::DoDrawParaBack(
    TQXStyle* sender, TQXFMXCanvas* canvas, int /*paraNo*/, const fw::TRectF& rect, bool& /*doDefault*/)
{
    // Other documents that share the style sheet (other viewers, table cells) get no balloons.
    TCustomQXFormattedData* data = Data();
    if (!data || !canvas || sender != FChatFolian->Style() || sender->QXData.Get() != data)
        return;
    const int itemNo = sender->ItemNo;
    if (itemNo < 0 || itemNo >= data->GetItemCount())
        return;
    TQXBalloonPaint p{*this, *FChatFolian, *data, *sender, *canvas};
    p.R = rect;
    p.LastItemNo = itemNo;
    // The style's item number is used as the last item of the paragraph, and its first item is
    // looked up from there.
    p.FirstItemNo = data->GetFirstParaItem(itemNo);
    p.Ppi = FChatFolian->RealDocumentPixelsPerInch();
    p.Msg = GetMessage(itemNo);
    if (!p.Msg) {
        // A paragraph of no message gets a background only if it is a date line, and a background
        // colour of 0 turns that off.
        if (FDateLine->BackColor != 0 && GetMessagePartName(p.FirstItemNo) == u"date") {
            fw::Owned<TQXFMXCanvas> qx = FGraphicInterface->InitDrawing(canvas->Canvas(), true);
            DrawQuoteRect(qx.get(), *FGraphicInterface, p.R, fw::Round((p.R.Bottom - p.R.Top) / 2), false, false,
                FDateLine->BackColor, 0);
            FGraphicInterface->DoneDrawing(std::move(qx), true);
        }
        return;
    }
    // At the ends of the document the index asked for is the item count or -1, so this relies on
    // GetMessage answering null there.
    const TQXChatMessage* next = GetMessage(itemNo + 1);
    const TQXChatMessage* previous = GetMessage(p.FirstItemNo - 1);
    // Authors are compared as pointers, so neighbouring messages whose users have been freed both
    // read null and count as one run.
    p.FirstInRun = !previous || previous->User() != p.Msg->User();
    p.LastInRun = !next || next->User() != p.Msg->User();
    p.GetCornerRadiuses();
    p.QuoteRect = p.GetColoredRect(u"quote");
    p.FileRect = p.GetColoredRect(u"file");
    p.AdjustMessageRect(p.QuoteRect);
    p.AdjustMessageRect(p.FileRect);
    p.WidenToMinWidth();
    p.GetArrowCorner();

    const TQXChatUser* user = p.Msg->User();
    const fw::TAlphaColor fill = ThemeColor(*data, user ? user->FillColor : 0xFFFFFFFF);
    fw::Owned<TQXFMXCanvas> qx = FGraphicInterface->InitDrawing(canvas->Canvas(), true);
    // The drawing that InitDrawing began must be ended on both paths, so a failure ends it here
    // before it is passed on.
    try {
        DrawChatCallout(qx.get(), *FGraphicInterface, p.R, p.Radii[0], p.Radii[1], p.Radii[2], p.Radii[3],
            p.ScaleRound(FCallout->ArrowHeight), p.ScaleRound(FCallout->ArrowWidth), p.Arrow, FCallout->CalloutType,
            fill, 0xFF000000, 0, FCallout->ShadowOpacity, HighlightedMessage() == p.Msg ? 1 : 0);
        if (const TQXChatMessageQuote* quote = p.Msg->Quote())
            p.DrawQuoteBackground(qx.get(), p.QuoteRect, quote->User(), true);
        // Files belong to the message and use its author's colours, while the quote above uses
        // those of the quoted user.
        p.DrawQuoteBackground(qx.get(), p.FileRect, user, false);
    } catch (...) {
        FGraphicInterface->DoneDrawing(std::move(qx), true);
        throw;
    }
    FGraphicInterface->DoneDrawing(std::move(qx), true);
    // These two draw on the original canvas, so they follow DoneDrawing, which has taken the
    // temporary one over.
    p.DrawUserImage();
    p.DrawStatusLine();
}

void TQXChat::DoApplyStyleColor(TQXStyle* sender, TQXFMXCanvas* canvas, int styleNo, TQXTextDrawStates drawState,
    TQXColoredParts applyTo, bool /*printing*/, TQXColorMode /*colorMode*/, bool /*darkMode*/, bool& doDefault)
{
    TCustomQXFormattedData* data = Data();
    // Only unselected text in the user name style of the chat's own document is handled. Each
    // early return leaves doDefault untouched, so the usual colouring applies.
    if (!data || !canvas || !applyTo.Has(qxcpText) || drawState.Has(qxtsSelected) || styleNo != FUserNameStyleNo
        || sender->QXData.Get() != data || sender->ItemNo < 0 || sender->ItemNo >= data->GetItemCount())
        return;
    const TQXChatMessage* msg = GetMessage(sender->ItemNo);
    if (!msg)
        return;
    // A user's name colour follows the theme; a name of no part of the message is plain black.
    fw::TAlphaColor color = 0xFF000000;
    // The same text style serves the author's name and the name inside a quote; the part name
    // tells which user's colour to take.
    if (GetMessagePartName(sender->ItemNo) == u"name")
        color = ThemeColor(*data, msg->User() ? msg->User()->NameColor : 0xFF000000);
    else if (const TQXChatMessageQuote* quote = msg->Quote())
        color = ThemeColor(*data, quote->User() ? quote->User()->NameColor : 0xFF000000);
    TQXGraphicInterface& gi = sender->GetGraphicInterface();
    gi.SetFontColor(canvas, color);
    // A fully transparent brush keeps the balloon visible behind the name.
    gi.SetBrush(canvas, fw::TAlphaColor(0), 255);
    // Set only after both colours are on the canvas, as it tells the caller not to apply its own.
    doDefault = false;
}

} // namespace folian
