#include "tables/machine_table_source.h"

#include "tables/sysfs_table_source.h"

namespace velmora::tables {

// The kernel's copy of the table, or what everyone may read of it.
TableSource MachineTableSource() {
  return SysfsTableSource();
}

}  // namespace velmora::tables
