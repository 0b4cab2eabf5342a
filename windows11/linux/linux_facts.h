// The Windows 11 check's facts as Linux shows them, from files only (no process is
// started): /proc for the processors, the memory and the mounts, /sys for the disks,
// the firmware, its variables and the TPM, /run for udev's database, /dev for a disk's
// partition table. Each root can be pointed at a fixture tree. What cannot be read, or
// reads oddly, is "unknown" with the reason, never a wrong "no".
#pragma once

#include <optional>
#include <string>

#include "probe/cpuid_snapshot.h"
#include "smbios/table_source.h"
#include "windows11/facts.h"
#include "windows11/linux/linux_files.h"

namespace velmora::windows11 {

struct TLinuxRoots {
  std::string proc = "/proc";
  std::string sys = "/sys";
  std::string run = "/run";
  std::string dev = "/dev";
};

// `table`: the machine's firmware table as its source gave it (none when there is none
// or it could not be read); a table the kernel made from its attributes is no firmware
// table and counts as none.
// `files` answers every question asked of the files under the roots: this machine's,
// or a capture's.
TFacts GatherLinuxFacts(const TLinuxRoots& roots, const std::optional<TRawSMBiosTable>& table,
                        const TCpuidSnapshot& processor, const TLinuxFiles& files);

}  // namespace velmora::windows11
