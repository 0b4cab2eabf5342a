// SMBIOS information classes that the program only indexes and keeps: each is a view
// of one structure of the type it names, with the field reads of TInformationRecord.
#pragma once

#include "smbios/records/information_record.h"

namespace velmora {

// clang-format off
class TEnclosureInformation final : public TTypedRecord<3> { using TTypedRecord::TTypedRecord; };
// The inherited constructor takes the view that FillRecords passes; without it,
// std::make_unique<T>(StructureAt(offset)) would not compile.
class TMemoryControllerInformation final : public TTypedRecord<5> { using TTypedRecord::TTypedRecord; };
class TMemoryModuleInformation final : public TTypedRecord<6> { using TTypedRecord::TTypedRecord; };
// Processors hold plain pointers to these objects. ParseStructures matches their cache handle
// words against Handle() here: header bytes 07 00 05 00 give handle 0005h, which a processor's
// word 05 00 finds.
class TCacheInformation final : public TTypedRecord<7> { using TTypedRecord::TTypedRecord; };
class TPortConnectorInformation final : public TTypedRecord<8> { using TTypedRecord::TTypedRecord; };
class TSystemSlotInformation final : public TTypedRecord<9> { using TTypedRecord::TTypedRecord; };
class TOnBoardSystemInformation final : public TTypedRecord<10> { using TTypedRecord::TTypedRecord; };
// The byte at offset 04h is a count, not a string number: with a count of 3, StringField(0x04)
// returns only the third string.
class TOEMStringsInformation final : public TTypedRecord<11> { using TTypedRecord::TTypedRecord; };
class TSystemConfInformation final : public TTypedRecord<12> { using TTypedRecord::TTypedRecord; };
class TBIOSLanguageInformation final : public TTypedRecord<13> { using TTypedRecord::TTypedRecord; };
class TGroupAssociationsInformation final : public TTypedRecord<14> { using TTypedRecord::TTypedRecord; };
// Memory devices point here in the same way, by handle, so this list must be filled before they
// are linked and must not change while they are in use.
class TPhysicalMemoryArrayInformation final : public TTypedRecord<16> { using TTypedRecord::TTypedRecord; };
class TMemoryArrayMappedAddressInformation final : public TTypedRecord<19> { using TTypedRecord::TTypedRecord; };
class TMemoryDeviceMappedAddressInformation final : public TTypedRecord<20> { using TTypedRecord::TTypedRecord; };
class TBuiltInPointingDeviceInformation final : public TTypedRecord<21> { using TTypedRecord::TTypedRecord; };
class TBatteryInformation final : public TTypedRecord<22> { using TTypedRecord::TTypedRecord; };
class TVoltageProbeInformation final : public TTypedRecord<26> { using TTypedRecord::TTypedRecord; };
class TCoolingDeviceInformation final : public TTypedRecord<27> { using TTypedRecord::TTypedRecord; };
class TTemperatureProbeInformation final : public TTypedRecord<28> { using TTypedRecord::TTypedRecord; };
// The template argument alone decides which structures fill the list, through kType and
// OffsetsOfType; a wrong number still compiles and yields another type's structures.
class TElectricalCurrentProbeInformation final : public TTypedRecord<29> { using TTypedRecord::TTypedRecord; };
// clang-format on

}  // namespace velmora
