// What the processor and the firmware's own table tell the Windows 11 check, the same
// on every system: the processor's identity, its maximum speed, the memory installed,
// UEFI support, the TPM device and the machine's model.
#pragma once

#include <cstdint>
#include <optional>

#include "probe/cpuid_snapshot.h"
#include "smbios/uSMBIOS.h"
#include "windows11/facts.h"

namespace velmora::windows11 {

// What CPUID tells of the processor: its signature, brand string and whether a
// hypervisor runs the system.
TFacts ProcessorIdentityFacts(const TCpuidSnapshot& processor);

// The first processor's Max Speed; none when the table does not give it.
std::optional<unsigned> TableMaxMhz(const TSMBios& table);

// The memory devices' sizes added up; unknown with the reason when there is no table,
// it describes no memory, or a module's size is missing and the rest is under 4 GB.
TMeasured<std::uint64_t> TableInstalledBytes(const TSMBios* table);

// The firmware's UEFI support and its TPM device (seen even when switched off).
void AddTableFirmwareFacts(TFacts& facts, const TSMBios& table);

}  // namespace velmora::windows11
