// What the user does with the chat's viewer: clicks on names, links, files, pictures, dates and quotes,
// the mouse cursor over what can be clicked, and the hover sensitivity of links.
//
// A click handler may delete its message or clear the chat: what is needed after a handler is looked up
// again by index or id, never kept as a reference across it.

#include "chat/fmxQXChat.h"

#include "chat/fmxQXChatFileItem.h"
#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItemTypes.h"
#include "viewer/fmxFolian.h"

namespace folian {

void TQXChat::DoClickUser(TQXChatUser* user)
{
    if (OnClickUser)
        OnClickUser(this, user);
}

void TQXChat::DoClickFile(TQXChatMessage* msg, int fileIndex)
{
    if (OnClickFile)
        OnClickFile(this, msg, fileIndex);
}

void TQXChat::DoClickImage(TQXChatMessage* msg, TQXGraphicFM* image, const TQXUnicodeString& imageText)
{
    if (OnClickImage)
        OnClickImage(this, msg, image, imageText);
}

void TQXChat::DoClickDate(fw::TDateTime date)
{
    if (OnClickDate)
        OnClickDate(this, date);
}

void TQXChat::DoClickLink(TCustomQXFormattedData* qxData, int itemNo)
{
    if (OnClickLink)
        OnClickLink(this, qxData, itemNo);
}

void TQXChat::DoQXMouseUp(
    fw::TObject* /*sender*/, fw::TMouseButton button, fw::TShiftState /*shift*/, int itemNo, float /*x*/, float /*y*/)
{
    TCustomQXFormattedData* data = Data();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount() || button != fw::mbLeft || FChatFolian->SelectionExists())
        return;
    TQXChatMessage* msg = GetMessage(itemNo);
    if (GetMessagePartName(itemNo) == u"quote") {
        if (msg && msg->Quote())
            if (TQXChatMessage* source = msg->Quote()->Msg())
                ScrollToMessage(source);
        return;
    }
    TCustomQXItemInfo* item = data->GetItem(itemNo);
    const int styleNo = item->StyleNo;
    if (styleNo == FLinkStyleNo)
        DoClickLink(data, itemNo);
    else if (styleNo == qxikChatFile) {
        if (msg)
            DoClickFile(msg, static_cast<TQXChatFileItemInfo*>(item)->FileIndex());
    } else if (styleNo == qxikPicture) {
        TQXGraphicFM* image = item->AsImage();
        const TQXUnicodeString text = data->GetItemTextW(itemNo);
        DoClickImage(msg, image, text);
    } else if (styleNo == FUserNameStyleNo) {
        if (msg)
            DoClickUser(msg->User());
    } else if (styleNo == FDateStyleNo && OnClickDate) {
        const int next = data->GetLastParaItem(itemNo) + 1;
        if (TQXChatMessage* following = next < data->GetItemCount() ? GetMessage(next) : nullptr)
            DoClickDate(fw::DateOf(following->DateTime));
    }
}

void TQXChat::DoGetItemCursor(fw::TObject* /*sender*/, TCustomQXData* qxData, int itemNo, fw::TCursor& cursor)
{
    TCustomQXFormattedData* data = Data();
    if (!data || qxData != data || itemNo < 0 || itemNo >= data->GetItemCount())
        return;
    if (GetMessagePartName(itemNo) == u"quote") {
        const TQXChatMessage* msg = GetMessage(itemNo);
        if (msg && msg->Quote() && msg->Quote()->Msg())
            cursor = fw::crHandPoint;
        return;
    }
    const int styleNo = data->GetItem(itemNo)->StyleNo;
    const bool clickable = (styleNo == qxikChatFile && OnClickFile) || (styleNo == qxikPicture && OnClickImage)
        || (styleNo == FUserNameStyleNo && OnClickUser) || (styleNo == FLinkStyleNo && OnClickLink)
        || (styleNo == FDateStyleNo && OnClickDate);
    if (clickable)
        cursor = fw::crHandPoint;
}

void TQXChat::DoStyleHoverSensitive(TQXStyle* /*sender*/, int styleNo, bool& sensitive)
{
    sensitive = styleNo == FLinkStyleNo;
}

} // namespace folian
