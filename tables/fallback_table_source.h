// One table source standing in for another when that one has no table to give.
#pragma once

#include "smbios/table_source.h"

namespace velmora::tables {

// A source that asks `first`, and `fallback` when `first` fails or yields nothing.
// `first`'s error is passed on when the fallback has no table either (its own error
// is then dropped: the first source's is the one that explains the failure).
TableSource WithFallback(TableSource first, TableSource fallback);

}  // namespace velmora::tables
