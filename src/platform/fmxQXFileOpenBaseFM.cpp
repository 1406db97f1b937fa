/*
 * Asks the host's photo library for an image and falls back to picking an image file when there is
 * no handler, no library or no picker. The library answers through `DidFinishTaking`, which may
 * run after the request has returned.
 */
#include "platform/fmxQXFileOpenBaseFM.h"

#include "framework/controls/fwControl.h"
#include "framework/drawing/fwBitmap.h"

namespace folian {

namespace {

IQXPhotoLibrary* GPhotoLibrary = nullptr;

} // namespace

void QXSetPhotoLibrary(IQXPhotoLibrary* library)
{
    GPhotoLibrary = library;
}

TCustomQXFileChooser::TCustomQXFileChooser(fw::TControl* control) : FControl(control) { }

void TCustomQXFileChooser::GetImageFileContent(const TQXUnicodeString& caption, int requestCode)
{
    if (OnOpenImage && GPhotoLibrary) {
        TQXTakePhotoParams params;
        // The pick can end after the chooser is gone; the weak reference then tests false and the
        // image is dropped.
        fw::Weak<TCustomQXFileChooser> self(this);
        params.OnDidFinishTaking = [self](const fw::TBitmap& bitmap) {
            if (self)
                self->DidFinishTaking(bitmap);
        };
        try {
            GPhotoLibrary->TakeImageFromLibrary(Control(), params);
            return;
        } catch (...) {
            // The picker cannot be shown: an image file is picked instead.
        }
    }
    GetFileContent(u"image/*", u"*.jpg;*.jpeg;*.png;*.gif;*.bmp", caption, requestCode);
}

void TCustomQXFileChooser::DidFinishTaking(const fw::TBitmap& bitmap)
{
    // The handler may have been removed between the request and the answer.
    if (!OnOpenImage)
        return;
    fw::Owned<TQXRasterGraphicFM> picture = fw::Make<TQXRasterGraphicFM>(bitmap);
    // The handler gets the owner by reference and may move the picture out; what it leaves is
    // freed on return.
    OnOpenImage(this, picture);
}

} // namespace folian
