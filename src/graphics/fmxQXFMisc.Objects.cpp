/*
 * Saves pictures and streamed components as encoded text or as binary data, and loads them back.
 * Saving writes into a memory stream that is then turned into text, or straight into the caller's
 * stream between the begin and end calls of a binary block. Loading turns the input into a stream
 * and either fills an object the caller has or makes a new one. The overloads for controls pass
 * through the component versions and check the type of what comes back.
 */
#include "graphics/fmxQXFMisc.Objects.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFMisc.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwComponent.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"

namespace folian {

// Read each time a control is written, so a change affects all later saves, in text and in binary.
bool FolianWriteControlIgnoreChildren = false;

// Pictures

namespace {

/// The bytes of a block at the stream's position, its size checked against what remains.
TQXRawByteString ReadBlock(fw::TStream& stream)
{
    std::int32_t size = stream.ReadInt32();
    // The position is already past the size field here, so the size is compared with what follows
    // it: a size of 100 with 40 bytes left throws before anything is read. A size of 0 is
    // accepted.
    if (size < 0 || size > stream.Size() - stream.Position())
        throw fw::EReadError("A picture block is longer than its stream");
    return stream.ReadBytes(size);
}

} // namespace

TQXRawByteString QXFSavePicture(const TQXGraphicFM* picture, bool allowFormatFallback)
{
    if (!picture)
        return {};
    TQXMemoryStream stream;
    picture->SaveToStream(stream, allowFormatFallback);
    return QXFStream2TextString(stream);
}

// The result is the picture data alone, without a length, which is the form QXFLoadPictureBinary
// takes. A null picture gives an empty string.
TQXRawByteString QXFSavePictureBinaryWithoutSize(const TQXGraphicFM* picture, bool allowFormatFallback)
{
    if (!picture)
        return {};
    TQXMemoryStream stream;
    picture->SaveToStream(stream, allowFormatFallback);
    return TQXRawByteString(stream.View());
}

void QXFSavePictureBinary(fw::TStream& stream, const TQXGraphicFM* picture)
{
    // Must be tested before the block is begun, since it describes where the caller's stream stood
    // on entry.
    bool appending = stream.Position() == stream.Size();
    std::int64_t start = QXFBeginBinaryBlock(stream);
    // A null picture still gets its block, only with no picture data in it, so the begin and end
    // calls stay paired.
    if (picture) {
        picture->SaveToStream(stream, true);
        // A picture that leaves the position elsewhere must not shorten the block.
        if (appending)
            stream.Seek(0, fw::soEnd);
    }
    QXFEndBinaryBlock(stream, start);
}

// Returns false only for text that cannot be decoded, and `picture` is then untouched. Exceptions
// from loading the picture itself are not caught here.
bool QXFLoadPicture(fw::ByteView text, TQXGraphicFM& picture)
{
    TQXMemoryStream stream;
    if (!QXFTextString2Stream(text, stream))
        return false;
    // Decoding has written to the stream, so it is rewound for the picture to read from the first
    // byte.
    stream.SetPosition(0);
    picture.LoadFromStream(stream, true);
    return true;
}

// Leaves making the picture object to the graphic handler, and gives null for text that cannot be
// decoded.
fw::Owned<TQXGraphicFM> QXFLoadPictureEx(fw::ByteView text)
{
    TQXMemoryStream stream;
    if (!QXFTextString2Stream(text, stream))
        return nullptr;
    stream.SetPosition(0);
    return QXGraphicHandler().LoadFromStream(stream);
}

// Treats all of `bytes` as picture data, with no size in front. The stream reads from the caller's
// memory, which must stay valid during the call.
void QXFLoadPictureBinary(fw::ByteView bytes, TQXGraphicFM& picture)
{
    fw::TByteViewStream stream(bytes);
    picture.LoadFromStream(stream, true);
}

fw::Owned<TQXGraphicFM> QXFLoadPictureBinaryEx(fw::ByteView bytes)
{
    fw::TByteViewStream stream(bytes);
    return QXGraphicHandler().LoadFromStream(stream);
}

void QXFLoadPictureBinary2(fw::TStream& stream, TQXGraphicFM& picture)
{
    // The block is a temporary that lives until the end of this statement, so the view of it stays
    // valid for the whole load.
    QXFLoadPictureBinary(ReadBlock(stream), picture);
}

fw::Owned<TQXGraphicFM> QXFLoadPictureBinary2Ex(fw::TStream& stream)
{
    return QXFLoadPictureBinaryEx(ReadBlock(stream));
}

// Controls

namespace {

void WriteControl(fw::TStream& stream, fw::TComponent& control)
{
    TQXWriter writer(stream);
    writer.SetIgnoreChildren(FolianWriteControlIgnoreChildren);
    // The null argument means there is no ancestor to compare the control with.
    writer.WriteDescendent(control, nullptr);
}

void SetControlParent(fw::TComponent* component, fw::TControl* parent)
{
    // The cast gives null both for a null component and for one that is not a control, and nothing
    // happens in either case.
    if (auto* control = dynamic_cast<fw::TControl*>(component))
        control->SetParent(parent);
}

// Reads into the control when there is one, and otherwise lets the reader make it from the stream.
// Any std::exception becomes a false result rather than reaching the caller.
bool LoadControl(fw::TStream& stream, fw::Owned<fw::TComponent>& control, fw::TControl* parent,
    const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure)
{
    try {
        stream.SetPosition(0);
        fw::TReader reader(stream);
        reader.OnError = onError;
        if (control)
            reader.ReadRootComponent(*control);
        else
            control = reader.ReadRootComponent();
    } catch (const std::exception&) {
        // Without this flag the caller keeps the control, which may have been read only in part.
        if (freeOnFailure)
            control.reset();
        return false;
    }
    // A control that the reader has just made was not there when PrepareControl set the parent, so
    // it gets its parent here.
    if (parent)
        SetControlParent(control.get(), parent);
    return true;
}

/// Makes the control of a class named by the caller and parents it; false when none can be made.
bool PrepareControl(fw::Owned<fw::TComponent>& control, std::string_view className, fw::TControl* parent)
{
    // With a class name, a new control replaces and frees whatever `control` held; if the class is
    // not found, the old one stays. With an empty name the control is kept as it is, and may be
    // null, in which case LoadControl makes it.
    if (!className.empty()) {
        try {
            auto componentClass = fw::FindClassRef<fw::TComponent>(className);
            if (!componentClass)
                return false;
            control = componentClass.Create(nullptr);
        } catch (const std::exception&) {
            return false;
        }
    }
    // Passes on a null parent as well, unlike LoadControl, which leaves the parent alone in that
    // case.
    SetControlParent(control.get(), parent);
    return true;
}

/// Runs a load over the control as a component and hands back what it leaves, if that is a control.
template <class Load> bool LoadAsControl(fw::Owned<fw::TControl>& control, Load load)
{
    // Ownership moves to `component` for the load, so `control` is empty until the result is
    // handed back.
    fw::Owned<fw::TComponent> component(control.release());
    bool ok = load(component);
    // A loaded component that is not a control is freed and counts as a failure, which makes the
    // static_cast below valid. A null result passes through as null.
    if (component && !dynamic_cast<fw::TControl*>(component.get())) {
        component.reset();
        ok = false;
    }
    control.reset(static_cast<fw::TControl*>(component.release()));
    return ok;
}

} // namespace

TQXRawByteString QXFSaveControl(fw::TComponent& control)
{
    TQXMemoryStream stream;
    WriteControl(stream, control);
    return QXFStream2TextString(stream);
}

// The control is written inside a binary block, whose start is needed again to finish it.
void QXFSaveControlBinary(fw::TStream& stream, fw::TComponent& control)
{
    std::int64_t start = QXFBeginBinaryBlock(stream);
    WriteControl(stream, control);
    QXFEndBinaryBlock(stream, start);
}

bool QXFLoadControl(fw::ByteView text, fw::Owned<fw::TComponent>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure)
{
    if (!PrepareControl(control, className, parent))
        return false;
    TQXMemoryStream stream;
    if (!QXFTextString2Stream(text, stream))
        return false;
    return LoadControl(stream, control, parent, onError, freeOnFailure);
}

// Expects `bytes` to begin with the component data itself; no block size is read here.
bool QXFLoadControlBinary(fw::ByteView bytes, fw::Owned<fw::TComponent>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure)
{
    if (!PrepareControl(control, className, parent))
        return false;
    fw::TByteViewStream stream(bytes);
    return LoadControl(stream, control, parent, onError, freeOnFailure);
}

bool QXFLoadControl(fw::ByteView text, fw::Owned<fw::TControl>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure)
{
    return LoadAsControl(control, [&](fw::Owned<fw::TComponent>& component) {
        // `component` is an owned TComponent, so this picks the other overload and does not call
        // itself.
        return QXFLoadControl(text, component, className, parent, onError, freeOnFailure);
    });
}

bool QXFLoadControlBinary(fw::ByteView bytes, fw::Owned<fw::TControl>& control, std::string_view className,
    fw::TControl* parent, const fw::TReader::TReaderErrorEvent& onError, bool freeOnFailure)
{
    return LoadAsControl(control, [&](fw::Owned<fw::TComponent>& component) {
        return QXFLoadControlBinary(bytes, component, className, parent, onError, freeOnFailure);
    });
}

} // namespace folian
