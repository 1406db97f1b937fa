// CSS of a background picture's placement, for the page body and for tables.

#include "formats/html/fmxQXHtmlSaving.h"

#include "graphics/fmxQXBack.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

TQXAnsiString Declaration(fw::ByteView property, TQXAnsiString value, bool valueOnly)
{
    if (value.empty() || valueOnly)
        return value;
    TQXAnsiString result(property);
    return result.append(": ").append(value).append(";");
}

TQXAnsiString Offset(const TQXStyle& style, int offset, TQXDualSignedLengthKind kind)
{
    return kind == qxdslkPercent ? GetPercentStr_DSL(offset) : style.GetCSSSize(offset);
}

TQXAnsiString Position(
    const char* keyword, bool centred, const TQXStyle& style, int offset, TQXDualSignedLengthKind kind)
{
    TQXAnsiString value = keyword ? keyword : "";
    if (!centred && offset != 0) {
        if (!value.empty())
            value += ' ';
        value += Offset(style, offset, kind);
    }
    return value;
}

const char* RepeatKeyword(TQXBackgroundRepeat repeat)
{
    switch (repeat) {
    case qxbrpRepeat:
        return "repeat";
    case qxbrpNoRepeat:
        return "no-repeat";
    case qxbrpSpace:
        return "space";
    }
    return "repeat";
}

TQXAnsiString ImageLength(const TQXStyle& style, int value)
{
    return value <= 0 ? GetPercentStr_DL(value) : style.GetCSSSize(value);
}

} // namespace

TQXAnsiString QX_GetBackgroundPositionX(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced)
{
    const char* keyword = nullptr;
    switch (bg.HorizontalAlignment()) {
    case qxbhaCenter:
        keyword = "center";
        break;
    case qxbhaRight:
        keyword = "right";
        break;
    case qxbhaLeft:
        keyword = forced ? "left" : nullptr;
        break;
    }
    return Declaration("background-position-x",
        Position(
            keyword, bg.HorizontalAlignment() == qxbhaCenter, style, bg.HorizontalOffset(), bg.HorizontalOffsetKind()),
        valueOnly);
}

TQXAnsiString QX_GetBackgroundPositionY(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced)
{
    const char* keyword = nullptr;
    switch (bg.VerticalAlignment()) {
    case qxbvaCenter:
        keyword = "center";
        break;
    case qxbvaBottom:
        keyword = "bottom";
        break;
    case qxbvaTop:
        keyword = forced ? "top" : nullptr;
        break;
    }
    return Declaration("background-position-y",
        Position(keyword, bg.VerticalAlignment() == qxbvaCenter, style, bg.VerticalOffset(), bg.VerticalOffsetKind()),
        valueOnly);
}

TQXAnsiString QX_GetBackgroundRepeat(const TQXBackgroundProperties& bg, bool valueOnly, bool forced)
{
    TQXBackgroundRepeat h = bg.HorizontalRepeat(), v = bg.VerticalRepeat();
    TQXAnsiString value;
    if (h == qxbrpRepeat && v == qxbrpRepeat)
        value = forced ? "repeat" : "";
    else if (h == qxbrpRepeat && v == qxbrpNoRepeat)
        value = "repeat-x";
    else if (h == qxbrpNoRepeat && v == qxbrpRepeat)
        value = "repeat-y";
    else
        value = TQXAnsiString(RepeatKeyword(h)) + " " + RepeatKeyword(v);
    if (value == "no-repeat no-repeat")
        value = "no-repeat";
    return Declaration("background-repeat", value, valueOnly);
}

TQXAnsiString QX_GetBackgroundSize(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced)
{
    TQXBackgroundSize h = bg.HorizontalSizeKind(), v = bg.VerticalSizeKind();
    TQXAnsiString value;
    if (h == qxbszAuto && v == qxbszAuto)
        value = forced ? "auto" : "";
    else if (h == qxbszContain)
        value = "contain";
    else if (h == qxbszCover)
        value = "cover";
    else {
        value = h == qxbszAuto ? TQXAnsiString("auto") : ImageLength(style, bg.ImageWidth());
        if (v == qxbszValue)
            value += " " + ImageLength(style, bg.ImageHeight());
    }
    return Declaration("background-size", value, valueOnly);
}

} // namespace folian
