/*
 * Gives access to the paragraph styles by index and looks up a style that matches given
 * properties. A read with an index outside the collection yields one shared substitute, built on
 * first need and kept until Dispose. The searches return an index, or -1 when nothing fits;
 * FindSuchStyleEx adds a style instead, so its result is an index in the collection.
 */
#include "style/fmxQXStyle.h"

namespace folian {

TParaInfo* TParaInfos::Items(int index) const
{
    if (index >= 0 && index < Count())
        return static_cast<TParaInfo*>(TCollection::Items(index));
    return InvalidItem();
}

void TParaInfos::SetItem(int index, const TParaInfo& value)
{
    TCollection::Items(index)->Assign(&value);
}

TParaInfo* TParaInfos::Add()
{
    return static_cast<TParaInfo*>(TCollection::Add());
}

TParaInfo* TParaInfos::InvalidItem() const
{
    // Built once, so later edits to style 0 do not reach it.
    if (FInvalidItem)
        return FInvalidItem.get();
    fw::TPersistent* owner = GetOwner();
    if (!owner || !owner->InheritsFrom(TQXStyle::StaticClass()))
        fw::RaiseInvalidCast(owner ? owner->ClassName() : "nil", TQXStyle::StaticClass()->Name);
    auto& style = static_cast<TQXStyle&>(*owner);
    // A wrong index shows as style 0 with a red frame and a little space around it.
    auto item = fw::Make<TErrParaInfo>(&style);
    if (Count() > 0)
        item->Assign(TCollection::Items(0));
    // Set after Assign, which would otherwise overwrite the spacing and the frame.
    TQXStyleLength space = style.StandardPixelsToUnits(3);
    item->SetSpaceBefore(space);
    item->SetSpaceAfter(space);
    item->LeftIndent = space;
    item->RightIndent = space;
    TQXBorder& border = *item->Border();
    border.Color = 0xFFFF0000;
    border.Style = qxbSingle;
    border.Width = style.StandardPixelsToUnits(2);
    border.BorderOffsets()->SetAll(style.StandardPixelsToUnits(1));
    // Stored only when complete: an exception above leaves the field empty, and the next call
    // builds again.
    FInvalidItem = std::move(item);
    return FInvalidItem.get();
}

void TParaInfos::SetInvalidItem(const TParaInfo& value)
{
    TParaInfo* item = InvalidItem();
    if (&value != item)
        item->Assign(&value);
}

// The base style wins over an earlier match: if styles 1 and 4 both fit and baseStyle is 4, the
// result is 4.
int TParaInfos::FindSuchStyle(int baseStyle, const TCustomQXParaInfo& style, TQXParaInfoProperties mask) const
{
    // Only the masked properties count. A base style outside the collection is not tried: it would be
    // compared through the substitute and could be returned as if it were a style.
    TQXParaInfoProperties ignoreList = QXAllParaInfoProperties - mask;
    bool baseValid = baseStyle >= 0 && baseStyle < Count();
    if (baseValid && style.IsEqual(*Items(baseStyle), ignoreList))
        return baseStyle;
    for (int i = 0; i < Count(); ++i)
        if (i != baseStyle && style.IsEqual(*Items(i), ignoreList))
            return i;
    return -1;
}

int TParaInfos::FindSuchStyleEx(int baseStyle, const TCustomQXParaInfo& style, TQXParaInfoProperties mask)
{
    int index = FindSuchStyle(baseStyle, style, mask);
    if (index >= 0)
        return index;
    TParaInfo* added = Add();
    added->Assign(&style);
    added->Standard = false;
    return Count() - 1;
}

int TParaInfos::FindStyleWithAlignment(int paraNo, TQXAlignment alignment) const
{
    const TParaInfo& style = *Items(paraNo);
    if (style.Alignment == alignment)
        return paraNo;
    // Alignment is tested apart because IsEqual is told to ignore it; all else it compares must
    // agree.
    for (int i = 0; i < Count(); ++i)
        if (i != paraNo && Items(i)->Alignment == alignment && style.IsEqual(*Items(i), {qxpiAlignment}))
            return i;
    return -1;
}

void TParaInfos::Dispose()
{
    FInvalidItem.reset();
    TCustomQXInfos::Dispose();
}

} // namespace folian
