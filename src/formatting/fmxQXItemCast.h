#pragma once

// Casting an item to a class of item where the formatter asks of every item of a line or paragraph: text
// items and list markers make up most of a document, and a failed `dynamic_cast` walks the class tree.

#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"

#include <type_traits>
#include <typeinfo>

namespace folian {

/// `dynamic_cast<T*>(item)`, answered by the exact class alone for an item of class T, a plain text item
/// or a plain list marker.
template <class T> T* QXItemCast(TCustomQXItemInfo* item)
{
    if (!item)
        return nullptr;
    // Text first: it is what most items are.
    const std::type_info& type = typeid(*item);
    if (type == typeid(TQXTextItemInfo)) {
        if constexpr (std::is_base_of_v<T, TQXTextItemInfo>)
            return static_cast<TQXTextItemInfo*>(item);
        else
            return nullptr;
    }
    if (type == typeid(T))
        return static_cast<T*>(item);
    if (type == typeid(TQXMarkerItemInfo)) {
        if constexpr (std::is_base_of_v<T, TQXMarkerItemInfo>)
            return static_cast<TQXMarkerItemInfo*>(item);
        else
            return nullptr;
    }
    return dynamic_cast<T*>(item);
}

} // namespace folian
