/*
 * Chains two sources in one closure, holding the first one's exception until the second has
 * answered.
 */
#include "tables/fallback_table_source.h"

#include <exception>

namespace velmora::tables {

TableSource WithFallback(TableSource first, TableSource fallback) {
  return [first = std::move(first),
          fallback = std::move(fallback)]() -> std::optional<TRawSMBiosTable> {
    std::exception_ptr firstError;
    try {
      if (std::optional<TRawSMBiosTable> table = first()) {
        return table;
      }
    } catch (const std::exception&) {
      // Kept for later because the fallback may still succeed; an empty first answer leaves this
      // null, so two empty answers give nullopt.
      firstError = std::current_exception();
    }
    std::optional<TRawSMBiosTable> table;
    try {
      table = fallback();
    } catch (const std::exception&) {
      table.reset();
    }
    if (!table && firstError) {
      std::rethrow_exception(firstError);
    }
    return table;
  };
}

}  // namespace velmora::tables
