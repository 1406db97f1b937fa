#pragma once

// The document item that shows one file of a chat message: the icon of the file's type (the picture set
// for it, or a drawn round icon), the display name, and under it the size. Its size follows the document
// width and the chat's fonts, so it is measured anew at every formatting.
//
// The item links to its message through a weak link, and finds the chat as the owner of the message's
// collection: once the message is gone the item measures and draws nothing.

#include "chat/fmxQXChat.h"

#include "items/fmxQXItem.Rect.h"

namespace folian {

/// The item kind of a chat file. It is not registered with the item factory: a chat document saved in the
/// native format does not bring its file items back.
inline constexpr int qxikChatFile = -212;

class TQXChatFileItemInfo : public TQXRectItemInfo {
    FW_CLASS(TQXChatFileItemInfo, TQXRectItemInfo)

public:
    explicit TQXChatFileItemInfo(TCustomQXData* qxData);
    TQXChatFileItemInfo(TCustomQXData* qxData, TQXChatMessage* msg, int fileIndex);

    /// The message; null once it is gone.
    TQXChatMessage* Msg() const { return FMsg.Get(); }
    /// The index of the file in the message's files.
    int FileIndex() const { return FFileIndex; }

    /// True for `qxbpDrawingChangesFont`.
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    void Assign(const fw::TPersistent* source) override;

private:
    /// The chat and the file of the message, or nulls once either is gone.
    TQXChat* Chat() const;
    const TQXChatFileItem* File() const;
    /// The icon's width and height in pixels at `ppi`.
    fw::TSizeF IconSize(const TQXChat& chat, const TQXStyle& style, float ppi) const;

    fw::Weak<TQXChatMessage> FMsg;
    int FFileIndex = 0;
    float FWidth = 0;
    float FHeight = 0;
    float FTextYOffs = 0;
};

} // namespace folian
