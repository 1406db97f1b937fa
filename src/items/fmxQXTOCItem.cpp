// The table-of-contents item: copying, its extra property and its native-format line.

#include "items/fmxQXTOCItem.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"

namespace folian {

namespace {

// Adds one value, the deepest outline level, to a label item and makes it reachable by number and
// by name. The overrides deal with that value and leave other properties to the label. The name
// written on saving is the one matched on reading, which ends in the numbered setter.
constexpr int TOCPropMaxLevel = 600;
constexpr char MaxLevelName[] = "maxlevel";
constexpr int DefaultMaxLevel = 3;

} // namespace

TQXTOCItemInfo::TQXTOCItemInfo(TCustomQXData* qxData) : TQXTOCItemInfo(qxData, DefaultMaxLevel) { }

TQXTOCItemInfo::TQXTOCItemInfo(TCustomQXData* qxData, int maxLevel)
    : TQXLabelItemInfo(qxData, 0, TQXUnicodeString(QXTOCDisplayText)), MaxLevel(maxLevel)
{
    StyleNo = qxikTableOfContents;
}

int TQXTOCItemInfo::GetQXFExtraPropertyCount()
{
    // Must test the same condition as `SaveQXFExtraProperties`, so that the count equals the lines
    // written: level 3 adds none, level 5 adds one.
    return TQXLabelItemInfo::GetQXFExtraPropertyCount() + (MaxLevel != DefaultMaxLevel ? 1 : 0);
}

void TQXTOCItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXLabelItemInfo::SaveQXFExtraProperties(stream);
    if (MaxLevel != DefaultMaxLevel)
        WriteQXFExtraCustomPropertyInt(stream, MaxLevelName, MaxLevel);
}

void TQXTOCItemInfo::Assign(const fw::TPersistent* source)
{
    // The cast gives null for another kind of source; `MaxLevel` then stays, and the label still
    // copies its part.
    if (auto* toc = dynamic_cast<const TQXTOCItemInfo*>(source))
        MaxLevel = toc->MaxLevel;
    TQXLabelItemInfo::Assign(source);
}

bool TQXTOCItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    if (prop != TOCPropMaxLevel)
        return TQXLabelItemInfo::SetExtraIntPropertyEx(prop, value);
    MaxLevel = value;
    return true;
}

bool TQXTOCItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (prop != TOCPropMaxLevel)
        return TQXLabelItemInfo::GetExtraIntPropertyEx(prop, value);
    value = MaxLevel;
    return true;
}

TQXReformatType TQXTOCItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    return prop == TOCPropMaxLevel ? qxrfNone : TQXLabelItemInfo::GetExtraIntPropertyReformat(prop);
}

bool TQXTOCItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    if (name != MaxLevelName)
        return TQXLabelItemInfo::SetExtraCustomProperty(name, value);
    // The conversion comes first, so text that is no number throws and leaves `MaxLevel`
    // unchanged.
    return SetExtraIntPropertyEx(TOCPropMaxLevel, QXStrToIntW(value));
}

} // namespace folian
