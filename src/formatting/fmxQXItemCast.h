#pragma once

// Casting an item to a class of non-text item where the formatter asks of every item of a line or
// paragraph: text items make up most of a document, and a failed `dynamic_cast` walks the class tree.

#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"

#include <type_traits>
#include <typeinfo>

namespace folian {

/// `dynamic_cast<T*>(item)`, answered by the exact class alone for a plain text item.
template <class T> T* QXNonTextItemCast(TCustomQXItemInfo* item)
{
    static_assert(!std::is_base_of_v<T, TQXTextItemInfo>, "a text item may be a T");
    if (!item || typeid(*item) == typeid(TQXTextItemInfo))
        return nullptr;
    return dynamic_cast<T*>(item);
}

} // namespace folian
