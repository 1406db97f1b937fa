#include "style/fmxQXStyle.h"

#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.Pending.h"

namespace folian {

// --- TQXFont

TQXFont::TQXFont(fw::UnicodeView name, float size, fw::TFontStyles style, fw::TAlphaColor color)
    : Name(name)
    , Style(style)
    , Color(color)
    , Size(size)
    , FDefName(name)
    , FDefColor(color)
    , FDefSize(size)
    , FDefStyle(style)
{
}

void TQXFont::Publish(fw::Properties<TQXFont>&)
{
    QXStyleNotBuilt("TQXFont::Publish");
}

void TQXFont::Assign(const fw::TPersistent* source)
{
    TPersistent::Assign(source);
}

void TQXFont::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
}

// --- TQXListLevel

TQXListLevel::TQXListLevel(fw::TCollection* collection) : TCollectionItem(collection) { }

TQXListLevel::~TQXListLevel() = default;

void TQXListLevel::Publish(fw::Properties<TQXListLevel>&)
{
    QXStyleNotBuilt("TQXListLevel::Publish");
}

fw::UnicodeString TQXListLevel::DisplayName() const
{
    QXStyleNotBuilt("TQXListLevel::DisplayName");
}

void TQXListLevel::Assign(const fw::TPersistent* source)
{
    TCollectionItem::Assign(source);
}

void TQXListLevel::DefineProperties(fw::TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
}

// --- TQXListInfo

TQXListInfo::TQXListInfo(fw::TCollection* collection)
    : TCustomQXInfo(collection), FLevels(fw::Make<TQXListLevelCollection>(this))
{
}

void TQXListInfo::Publish(fw::Properties<TQXListInfo>&)
{
    QXStyleNotBuilt("TQXListInfo::Publish");
}

void TQXListInfo::Assign(const fw::TPersistent* source)
{
    TCustomQXInfo::Assign(source);
}

bool TQXListInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    QXStyleNotBuilt("TQXListInfo::IsSimpleEqual");
}

bool TQXListInfo::IsSimpleEqualEx(TCustomQXInfo&, const TQXIntegerList&) const
{
    QXStyleNotBuilt("TQXListInfo::IsSimpleEqualEx");
}

int TQXListInfo::SimilarityValue(const TCustomQXInfo&) const
{
    QXStyleNotBuilt("TQXListInfo::SimilarityValue");
}

void TQXListInfo::ConvertToDifferentUnits(TQXStyle&, TQXStyleUnits, TQXStyleUnits)
{
    QXStyleNotBuilt("TQXListInfo::ConvertToDifferentUnits");
}

void TQXListInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXInfo::DefineProperties(filer);
}

} // namespace folian
