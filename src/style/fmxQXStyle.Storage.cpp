#include "style/fmxQXStyle.h"

#include "graphics/fmxQXGraphicsFM.h"

namespace folian {

// --- TQXStylePropertyStorage

TQXStylePropertyStorage::TQXStylePropertyStorage(TQXStyle* owner)
    : FStyleTemplates(fw::Make<TQXStyleTemplateCollection>(owner))
{
    for (int i = 0; i < fw::EnumCount<TQXStyleColorProperty>(); ++i)
        Colors[std::size_t(i)] = GetDefaultColorValue(TQXStyleColorProperty(i));
    for (int i = 0; i < fw::EnumCount<TQXStyleNumberingTypeProperty>(); ++i)
        NumberingTypes[std::size_t(i)] = GetDefaultNumberingTypeValue(TQXStyleNumberingTypeProperty(i));
    for (int i = 0; i < fw::EnumCount<TQXStyleBooleanProperty>(); ++i)
        Booleans[std::size_t(i)] = GetDefaultBooleanValue(TQXStyleBooleanProperty(i));
}

TQXStylePropertyStorage::~TQXStylePropertyStorage() = default;

fw::TAlphaColor TQXStylePropertyStorage::GetDefaultColorValue(TQXStyleColorProperty colorType)
{
    static constexpr std::array<fw::TAlphaColor, fw::EnumCount<TQXStyleColorProperty>()> defaults = {
        0, // qxscpBackgroundColor
        0, // qxscpHoverColor
        0, // qxscpCurrentItemColor
        0xFF0078FF, // qxscpSelColor
        0xFFFFFFFF, // qxscpSelTextColor
        0xFF0078FF, // qxscpInactiveSelColor
        0xFFFFFFFF, // qxscpInactiveSelTextColor
        0xFF008000, // qxscpCheckpointColor
        0xFF00FF00, // qxscpCheckpointEvColor
        0xFFA9A9A9, // qxscpPageBreakColor
        0xFFD3D3D3, // qxscpSoftPageBreakColor
        0xFFFF0000, // qxscpLiveSpellingColor
        0xFF8AA2BD, // qxscpFloatingLineColor
        0, // qxscpSpecialCharactersColor
        0xFFD3D3D3, // qxscpGridColor
        0xFFD3D3D3, // qxscpGridReadOnlyColor
        0xFFD3D3D3, // qxscpFieldHighlightColor
        0, // qxscpDisabledFontColor
    };
    return fw::IsValidOrdinal<TQXStyleColorProperty>(colorType) ? defaults[colorType] : 0;
}

TQXSeqType TQXStylePropertyStorage::GetDefaultNumberingTypeValue(TQXStyleNumberingTypeProperty numberingType)
{
    switch (numberingType) {
    case qxsntpEndnote:
        return qxseqLowerRoman;
    case qxsntpSidenote:
        return qxseqLowerAlpha;
    default:
        return qxseqDecimal;
    }
}

bool TQXStylePropertyStorage::GetDefaultBooleanValue(TQXStyleBooleanProperty booleanType)
{
    return booleanType != qxsbpFullRedraw;
}

void TQXStylePropertyStorage::SetStyleTemplates(const TQXStyleTemplateCollection* value)
{
    if (value && value != FStyleTemplates.get())
        FStyleTemplates->Assign(value);
}

// --- Writer primitives

void QXWrite(fw::TStream& stream, fw::ByteView s)
{
    if (!s.empty())
        stream.WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

void QXWriteLn(fw::TStream& stream, fw::ByteView s)
{
    QXWrite(stream, s);
    QXWrite(stream, "\r\n");
}

void QXWriteX(fw::TStream& stream, fw::ByteView s, bool multiline)
{
    QXWrite(stream, s);
    if (multiline)
        QXWrite(stream, "\r\n");
}

void WriteValue(fw::TWriter& writer, fw::TValueType value)
{
    writer.WriteValue(value);
}

bool AreRectsEqual(const TQXIntegerRect& r1, const TQXIntegerRect& r2)
{
    return r1 == r2;
}

} // namespace folian
