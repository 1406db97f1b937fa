#pragma once

// The route by which the table's own files outside its class change the grid; everyone else reads it
// through `TQXTableItemInfo::Rows`.

#include "tables/fmxQXTable.h"

namespace folian {

class TQXTableGridAccess {
public:
    static TQXTableRows& Grid(const TQXTableItemInfo& table) { return *table.Grid(); }
};

} // namespace folian
