// SMBIOS information classes that the program only indexes and keeps: each is a view
// of one structure, with the field reads of TInformationRecord.
#pragma once

#include "smbios/records/information_record.h"

namespace velmora {

// clang-format off
class TBiosInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                       // type 0
class TSystemInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                     // type 1
class TEnclosureInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                  // type 3
class TMemoryControllerInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };           // type 5
class TMemoryModuleInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };               // type 6
class TCacheInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                      // type 7
class TPortConnectorInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };              // type 8
class TSystemSlotInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                 // type 9
class TOnBoardSystemInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };              // type 10
class TOEMStringsInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                 // type 11
class TSystemConfInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                 // type 12
class TBIOSLanguageInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };               // type 13
class TGroupAssociationsInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };          // type 14
class TPhysicalMemoryArrayInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };        // type 16
class TMemoryArrayMappedAddressInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };   // type 19
class TMemoryDeviceMappedAddressInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };  // type 20
class TBuiltInPointingDeviceInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };      // type 21
class TBatteryInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };                    // type 22
class TVoltageProbeInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };               // type 26
class TCoolingDeviceInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };              // type 27
class TTemperatureProbeInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };           // type 28
class TElectricalCurrentProbeInformation final : public TInformationRecord { using TInformationRecord::TInformationRecord; };     // type 29
// clang-format on

}  // namespace velmora
