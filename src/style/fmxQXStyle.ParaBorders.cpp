#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

// --- TQXRect

void TQXRect::Publish(fw::Properties<TQXRect>&)
{
    QXStyleNotBuilt("TQXRect::Publish");
}

void TQXRect::Assign(const fw::TPersistent* source)
{
    TPersistent::Assign(source);
}

// --- TQXBooleanRect

void TQXBooleanRect::Publish(fw::Properties<TQXBooleanRect>&)
{
    QXStyleNotBuilt("TQXBooleanRect::Publish");
}

void TQXBooleanRect::Assign(const fw::TPersistent* source)
{
    TPersistent::Assign(source);
}

// --- TQXBorder

void TQXBorder::Publish(fw::Properties<TQXBorder>&)
{
    QXStyleNotBuilt("TQXBorder::Publish");
}

void TQXBorder::Init()
{
    TPersistent::Init();
    FVisibleBorders = fw::Make<TQXBooleanRect>(true);
    FBorderOffsets = CreateBorderOffsets();
}

fw::Owned<TQXRect> TQXBorder::CreateBorderOffsets()
{
    return fw::Make<TQXRect>(this);
}

void TQXBorder::Assign(const fw::TPersistent* source)
{
    TPersistent::Assign(source);
}

void TQXBorder::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
}

// --- TQXBackgroundRect

void TQXBackgroundRect::Publish(fw::Properties<TQXBackgroundRect>&)
{
    QXStyleNotBuilt("TQXBackgroundRect::Publish");
}

void TQXBackgroundRect::Init()
{
    TPersistent::Init();
    FBorderOffsets = CreateBorderOffsets();
}

fw::Owned<TQXRect> TQXBackgroundRect::CreateBorderOffsets()
{
    return fw::Make<TQXRect>(this);
}

void TQXBackgroundRect::Assign(const fw::TPersistent* source)
{
    TPersistent::Assign(source);
}

void TQXBackgroundRect::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
}

} // namespace folian
