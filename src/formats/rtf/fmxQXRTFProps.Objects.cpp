#include "formats/rtf/fmxQXRTFProps.Objects.h"

namespace folian {

void TQXRTFPicture::Reset()
{
    // Type, stored and goal sizes, the bitmap's line width and the suggested size are set by each
    // picture's own keywords and stay.
    PicScaleX = 100;
    PicScaleY = 100;
    MarginLeftEMU = 0;
    MarginTopEMU = 0;
    MarginRightEMU = 0;
    MarginBottomEMU = 0;
    WBMBitsPixel = 1;
    WBMPlanes = 1;
    AltText.clear();
    BackgroundColor = 0;
    BorderColor = QXRTFBlack;
    BorderWidthEMU = 0;
    AlignH = rtf_pa_Inline;
    FData.Clear();
}

} // namespace folian
