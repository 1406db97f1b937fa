// The formatter's item cast answers as dynamic_cast does, for the classes it knows by their exact class and
// for those it does not.
#include "formatting/FormattedTestData.h"
#include "formatting/fmxQXItemCast.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXMarker.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace folian {
namespace {

/// Classes that only a dynamic_cast can answer.
class OwnMarker : public TQXMarkerItemInfo {
    FW_CLASS(OwnMarker, TQXMarkerItemInfo)

public:
    using TQXMarkerItemInfo::TQXMarkerItemInfo;
};

class OwnText : public TQXTextItemInfo {
    FW_CLASS(OwnText, TQXTextItemInfo)

public:
    using TQXTextItemInfo::TQXTextItemInfo;
};

template <class T> void ExpectAsDynamicCastTo(TCustomQXItemInfo* item)
{
    EXPECT_EQ(QXItemCast<T>(item), dynamic_cast<T*>(item)) << typeid(T).name();
}

template <class... T> void ExpectAsDynamicCast(TCustomQXItemInfo* item)
{
    (ExpectAsDynamicCastTo<T>(item), ...);
}

TEST(ItemCast, AnswersAsADynamicCast)
{
    auto doc = fw::Make<testing::TestFormattedData>();
    std::vector<fw::Owned<TCustomQXItemInfo>> items;
    items.push_back(fw::Make<TQXTextItemInfo>(doc.get()));
    items.push_back(fw::Make<OwnText>(doc.get()));
    items.push_back(fw::Make<TQXMarkerItemInfo>(doc.get()));
    items.push_back(fw::Make<OwnMarker>(doc.get()));
    items.push_back(fw::Make<TQXRectItemInfo>(doc.get()));
    for (const auto& item : items) {
        const TCustomQXItemInfo& object = *item;
        SCOPED_TRACE(typeid(object).name());
        ExpectAsDynamicCast<TCustomQXItemInfo, TQXTextItemInfo, OwnText, TQXNonTextItemInfo, TQXSimpleRectItemInfo,
            TQXRectItemInfo, TQXMarkerItemInfo, OwnMarker>(item.get());
    }
    EXPECT_EQ(QXItemCast<TQXRectItemInfo>(nullptr), nullptr);
}

} // namespace
} // namespace folian
