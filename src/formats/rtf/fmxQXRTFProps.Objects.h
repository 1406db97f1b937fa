#pragma once

// Pictures, embedded objects and floating text boxes as a read document describes them.

#include "formats/rtf/fmxQXRTFProps.Types.h"
#include "framework/core/fwStream.h"

#include <cstdint>

namespace folian {

// Pictures and objects (fmxQXRTFProps.Objects.cpp)

/// The picture being read.
class TQXRTFPicture {
public:
    TQXRTFPicture() = default;

    /// The scaling, margins, texts, colours, alignment and data go back to their defaults.
    void Reset();

    TQXRTFPictureType PicType = rtf_pict_EMF;
    int PicW = 0;
    int PicH = 0;
    int PicWGoalTw = 0;
    int PicHGoalTw = 0;
    int PicScaleX = 100;
    int PicScaleY = 100;
    int MarginLeftEMU = 0;
    int MarginTopEMU = 0;
    int MarginRightEMU = 0;
    int MarginBottomEMU = 0;
    int WBMWidthBytes = 0; ///< Bytes per scan line of a device-dependent bitmap.
    int WBMBitsPixel = 1;
    int WBMPlanes = 1;
    bool MetafileWithBitmap = false;
    bool ShpPict = false; ///< The picture came from a shape picture group.
    TQXUnicodeString AltText;
    fw::TAlphaColor BackgroundColor = 0;
    fw::TAlphaColor BorderColor = QXRTFBlack;
    std::uint32_t BorderWidthEMU = 0;
    TQXRTFPictureAlign AlignH = rtf_pa_Inline;
    int SuggestedWidthTw = 0;
    int SuggestedHeightTw = 0;

    fw::TMemoryStream& Data() { return FData; }

private:
    fw::TMemoryStream FData;
};

/// An embedded object being read.
class TQXRTFObject {
public:
    TQXRTFObjectType ObjType = rtf_obj_Emb;
    int WidthTw = 0;
    int HeightTw = 0;

    fw::TMemoryStream& Data() { return FData; }

private:
    fw::TMemoryStream FData;
};

// Text boxes (fmxQXRTFProps.Objects.cpp)

/// Where a floating text box stands. Offsets are EMU for absolute positions and thousandths of a
/// percent for percent positions.
struct TQXRTFBoxPosition {
    void Reset() { *this = TQXRTFBoxPosition(); }

    TQXRTFFloatPositionKind VerticalPositionKind = qxrtffpkAbsPosition;
    TQXRTFVerticalAnchor VerticalAnchor = qxrtfvanLine;
    TQXRTFFloatVerticalAlignment VerticalAlignment = qxrtffpvalTop;
    TQXRTFFloatPositionKind HorizontalPositionKind = qxrtffpkAbsPosition;
    TQXRTFHorizontalAnchor HorizontalAnchor = qxrtfhanCharacter;
    int VerticalOffset = 0;
    TQXRTFFloatHorizontalAlignment HorizontalAlignment = qxrtffphalLeft;
    TQXRTFFloatPositionInText PositionInText = qxrtfpitAboveText;
    bool RelativeToCell = true;
    int HorizontalOffset = 0;
};

/// Size and looks of a floating text box. Width and height are EMU for the absolute types.
struct TQXRTFBoxProperties {
    void Reset() { *this = TQXRTFBoxProperties(); }

    int Opacity = 100000; ///< 100000 is opaque.
    int Width = 15000;
    fw::TAlphaColor Color = 0;
    TQXRTFBoxHeightType HeightType = qxrtfbhtAuto;
    TQXTextLayout VAlign = tlTop;
    int Height = 15000;
    TQXRTFBoxWidthType WidthType = qxrtfbwtAbsolute;
    TQXRTFBoxBorderType BorderType = qxrtfbbtNone;
    fw::TAlphaColor BorderColor = QXRTFBlack;
    int BorderWidthEMU = 0;
    int PaddingTopEMU = 0;
    int PaddingLeftEMU = 0;
    int PaddingRightEMU = 0;
    int PaddingBottomEMU = 0;
};

class TQXRTFTextBox {
public:
    void Reset()
    {
        BoxProperties.Reset();
        BoxPosition.Reset();
    }

    TQXRTFBoxProperties BoxProperties;
    TQXRTFBoxPosition BoxPosition;
};

} // namespace folian
