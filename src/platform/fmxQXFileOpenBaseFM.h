#pragma once

// File choosers for the mobile systems, which have no open and save dialogs that answer a file name. A
// chooser picks a file to open, a file's content, an image, or a place to create a file; every operation
// returns at once and the result comes later through an event, on the main thread.
//
// The Android chooser starts the system's document chooser; the iOS chooser shows the suite's own list of
// the application's documents folder.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <functional>

namespace fw {
class TBitmap;
class TStream;
} // namespace fw

namespace folian {

/// A file was picked to open. `content` holds its bytes where the system hands them over (positioned at
/// their end), else null; `fileName` is a full path where the system has one.
using TQXOpenFileEvent = fw::Event<void(fw::TObject* sender, int requestCode, const TQXUnicodeString& url,
    const TQXUnicodeString& displayName, const TQXUnicodeString& mimeType, const TQXUnicodeString& fileName,
    fw::TStream* content)>;
/// A place to create a file was chosen.
using TQXCreateFileEvent = fw::Event<void(fw::TObject* sender, int requestCode, const TQXUnicodeString& url,
    const TQXUnicodeString& displayName, const TQXUnicodeString& mimeType, const TQXUnicodeString& fileName)>;
/// The picture of a picked image.
using TQXBitmap = TQXRasterGraphicFM;
/// An image was picked; the handler may take the picture, which is freed after the event otherwise.
using TQXOpenImageEvent = fw::Event<void(fw::TObject* sender, fw::Owned<TQXBitmap>& bmp)>;
/// A request failed.
using TQXErrorEvent = fw::Event<void(fw::TObject* sender, int requestCode)>;

// ---- The photo library ----

/// How the photo library's picker is asked for an image.
struct TQXTakePhotoParams {
    int RequiredWidth = 2048;
    int RequiredHeight = 2048;
    bool Editable = false;
    bool NeedSaveToAlbum = false;
    /// Receives the picked image, later, on the main thread.
    std::function<void(const fw::TBitmap&)> OnDidFinishTaking;
    /// Empty: a cancelled pick tells nothing.
    std::function<void()> OnDidCancelTaking;
};

/// The photo library of a mobile host.
class IQXPhotoLibrary {
public:
    /// Shows the library's picker for a control; raises when it cannot be shown.
    virtual void TakeImageFromLibrary(fw::TControl* control, const TQXTakePhotoParams& params) = 0;

protected:
    ~IQXPhotoLibrary() = default;
};

/// Installs the host's photo library (null: there is none). The caller keeps it alive while installed.
void QXSetPhotoLibrary(IQXPhotoLibrary* library);

// ---- The chooser ----

class TCustomQXFileChooser : public fw::TObject {
    FW_CLASS(TCustomQXFileChooser, fw::TObject)

public:
    /// `control` is the one that the photo library's picker is shown for.
    explicit TCustomQXFileChooser(fw::TControl* control = nullptr);

    TQXOpenFileEvent OnOpenFile;
    TQXCreateFileEvent OnCreateFile;
    TQXOpenImageEvent OnOpenImage;
    TQXErrorEvent OnError;

    fw::TControl* Control() const { return FControl.Get(); }
    void SetControl(fw::TControl* control) { FControl = control; }

    /// Picks an existing file; the result comes through `OnOpenFile` or `OnError`.
    virtual void OpenFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter,
        const TQXUnicodeString& caption, int requestCode)
        = 0;
    /// Picks a file's content; the result comes through `OnOpenFile` or `OnError`.
    virtual void GetFileContent(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter,
        const TQXUnicodeString& caption, int requestCode)
        = 0;
    /// Picks an image from the photo library when `OnOpenImage` is assigned and the host has a library
    /// whose picker starts (the image comes through `OnOpenImage`); otherwise picks the content of an image
    /// file ("image/*", "*.jpg;*.jpeg;*.png;*.gif;*.bmp").
    virtual void GetImageFileContent(const TQXUnicodeString& caption, int requestCode);
    /// Chooses where to create a file; the result comes through `OnCreateFile`.
    virtual void CreateFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter,
        const TQXUnicodeString& caption, const TQXUnicodeString& defaultName, int requestCode)
        = 0;

    /// Receives the photo library's image: a copy goes to `OnOpenImage`.
    void DidFinishTaking(const fw::TBitmap& bitmap);

private:
    fw::Weak<fw::TControl> FControl;
};

} // namespace folian
