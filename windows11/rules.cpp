#include "windows11/rules.h"

#include "windows11/processor_rule.h"

namespace velmora::windows11 {

namespace {

constexpr const char* kYes = "S\u00ed";
constexpr const char* kUnknownPrefix = "No se sabe (";

TRequirement Named(const char* key, const char* label, const char* noun) {
  TRequirement r;
  r.key = key;
  r.label = label;
  r.noun = noun;
  return r;
}

TRequirement Met(TRequirement r, const std::string& detail = {}) {
  r.state = TCheckState::kMet;
  r.text = detail.empty() ? kYes : std::string(kYes) + " (" + detail + ")";
  return r;
}
TRequirement NotMet(TRequirement r, const std::string& why) {
  r.state = TCheckState::kNotMet;
  r.text = "No (" + why + ")";
  return r;
}
TRequirement CanEnable(TRequirement r, const std::string& what, std::string advice) {
  r.state = TCheckState::kCanEnable;
  r.text = "Se puede activar (" + what + ")";
  r.advice = std::move(advice);
  return r;
}
TRequirement Unknown(TRequirement r, const std::string& why) {
  r.state = TCheckState::kUnknown;
  r.text = kUnknownPrefix + why + ")";
  return r;
}

// "3,5 GHz", "1 GHz", "800 MHz".
std::string SpeedText(unsigned mhz) {
  if (mhz < 1000) {
    return std::to_string(mhz) + " MHz";
  }
  const unsigned tenths = (mhz + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "") +
         " GHz";
}

TRequirement Processor(const TFacts& f) {
  TRequirement r = Named("processor", "  Procesador compatible :  ", "procesador");
  const TProcessorVerdict verdict =
      JudgeProcessor({f.processor, f.brand, f.platformMask, f.systemProduct});
  switch (verdict.state) {
    case TCheckState::kMet:
      return Met(r);
    case TCheckState::kNotMet:
      return NotMet(r, verdict.reason);
    default:
      return Unknown(r, verdict.reason);
  }
}

TRequirement CoresAndSpeed(const TFacts& f) {
  TRequirement r =
      Named("cores_and_speed", "  N\u00facleos y velocidad   :  ", "n\u00facleos o velocidad");
  const auto& cores = f.logicalProcessors.value;
  const auto& mhz = f.maxMhz.value;
  std::string shortOf;
  if (cores && *cores < kMinLogicalProcessors) {
    shortOf = std::to_string(*cores) + " procesador l\u00f3gico; pide 2";
  }
  if (mhz && *mhz < kMinMhz) {
    shortOf += (shortOf.empty() ? "" : "; ") + SpeedText(*mhz) + "; pide 1 GHz";
  }
  if (!shortOf.empty()) {
    return NotMet(r, shortOf);
  }
  if (!cores) {
    return Unknown(r, f.logicalProcessors.unknown);
  }
  if (!mhz) {
    return Unknown(r, f.maxMhz.unknown);
  }
  return Met(r, std::to_string(*cores) + " procesadores, " + SpeedText(*mhz));
}

TRequirement Memory(const TFacts& f) {
  TRequirement r = Named("memory", "  Memoria               :  ", "memoria");
  if (const auto& installed = f.installedBytes.value) {
    if (*installed >= kMinMemoryBytes) {
      return Met(r, SizeText(*installed) + " instalados");
    }
    return NotMet(r, SizeText(*installed) + " instalados; pide 4 GB");
  }
  if (const auto& usable = f.usableBytes.value) {
    if (*usable >= kUsableMeaningFourInstalled) {
      // What the system can use is less than what is installed.
      return Met(r, *usable >= kMinMemoryBytes
                        ? "al menos " + SizeText(*usable)
                        : SizeText(*usable) + " utilizables: 4 GB instalados");
    }
    if (*usable < kUsableSurelyShort) {
      return NotMet(r, SizeText(*usable) + " utilizables; pide 4 GB");
    }
    return Unknown(r, SizeText(*usable) + " utilizables; " + f.installedBytes.unknown);
  }
  return Unknown(r,
                 f.usableBytes.unknown.empty() ? f.installedBytes.unknown : f.usableBytes.unknown);
}

TRequirement SystemDisk(const TFacts& f) {
  TRequirement r = Named("system_disk", "  Disco del sistema     :  ", "disco");
  const auto& bytes = f.systemDiskBytes.value;
  if (!bytes) {
    return Unknown(r, f.systemDiskBytes.unknown);
  }
  std::string style;
  if (const auto& s = f.partitionStyle.value) {
    style = *s == TPartitionStyle::kGpt ? ", GPT" : ", MBR";
  }
  if (*bytes < kMinDiskBytes) {
    return NotMet(r, SizeText(*bytes) + style + "; pide 64 GB");
  }
  if (f.partitionStyle.value == TPartitionStyle::kMbr) {
    // UEFI boots from GPT only: Windows' own tool converts the disk in place.
    style += "; MBR2GPT de Windows lo pasa a GPT, luego se activa UEFI";
  }
  return Met(r, SizeText(*bytes) + style);
}

constexpr const char* kUefiAdvice =
    "Activa UEFI (y desactiva CSM, el arranque heredado) en la configuraci\u00f3n del firmware; "
    "un disco MBR pasa a GPT antes (MBR2GPT en Windows).";
constexpr const char* kVirtualUefiAdvice =
    "Cambia el firmware de la m\u00e1quina virtual a UEFI en su configuraci\u00f3n (con "
    "arranque seguro); un disco MBR pasa a GPT antes (MBR2GPT en Windows).";

TRequirement Uefi(const TFacts& f) {
  TRequirement r = Named("uefi", "  UEFI                  :  ", "UEFI");
  const auto& firmware = f.firmware.value;
  if (!firmware) {
    return Unknown(r, f.firmware.unknown);
  }
  if (*firmware == TFirmware::kUefi) {
    if (f.uefiBits == 32) {
      return NotMet(r, "UEFI de 32 bits: no arranca Windows de 64");
    }
    return Met(r);
  }
  if (f.firmwareHasUefi == true) {
    return CanEnable(r, "arranca en modo heredado",
                     f.hypervisor ? kVirtualUefiAdvice : kUefiAdvice);
  }
  if (f.firmwareHasUefi == false) {
    TRequirement no = NotMet(r, "el firmware solo arranca en modo heredado");
    if (f.hypervisor) {
      no.advice = kVirtualUefiAdvice;
    }
    return no;
  }
  if (f.hypervisor) {
    TRequirement unknown = Unknown(r,
                                   "arranca en modo heredado; la m\u00e1quina virtual dice en "
                                   "su configuraci\u00f3n si tiene UEFI");
    unknown.advice = kVirtualUefiAdvice;
    return unknown;
  }
  return Unknown(r, f.tableRead ? "arranca en modo heredado; si tiene UEFI se ve en la "
                                  "configuraci\u00f3n del firmware"
                                : "arranca en modo heredado; como root, la tabla del firmware "
                                  "dice si tiene UEFI");
}

TRequirement SecureBoot(const TFacts& f, const TRequirement& uefi) {
  TRequirement r = Named("secure_boot", "  Arranque seguro       :  ", "arranque seguro");
  if (uefi.state == TCheckState::kNotMet) {
    return NotMet(r, "necesita UEFI");
  }
  if (uefi.state == TCheckState::kCanEnable) {
    return CanEnable(r, "con UEFI", {});
  }
  if (uefi.state == TCheckState::kUnknown) {
    return Unknown(r, "depende de UEFI");
  }
  const auto& on = f.secureBoot.value;
  if (!on) {
    return Unknown(r, f.secureBoot.unknown);
  }
  if (*on) {
    return Met(r, "activado");
  }
  if (f.secureBootCapable == false) {
    TRequirement no = NotMet(r, "el firmware no lo tiene");
    if (f.hypervisor) {
      no.advice = kVirtualUefiAdvice;
    }
    return no;
  }
  // Windows 11 asks for a machine capable of Secure Boot, not for it switched on.
  TRequirement met = Met(r, "desactivado");
  met.advice = f.setupMode == true
                   ? "El arranque seguro est\u00e1 en modo de configuraci\u00f3n (sin claves): "
                     "restaura las claves de f\u00e1brica en el firmware y act\u00edvalo."
                   : "El arranque seguro se activa en la configuraci\u00f3n del firmware "
                     "(\"Secure Boot\").";
  return met;
}

constexpr const char* kTpmUpdateAdvice =
    "Un TPM 1.2 que el fabricante declara actualizable pasa a TPM 2.0 con una "
    "actualizaci\u00f3n de su firmware: b\u00fascala en la web del fabricante.";
constexpr const char* kTpmSetupAdvice =
    "Busca \"TPM\", \"Intel PTT\" o \"AMD fTPM\" en la configuraci\u00f3n del firmware y "
    "act\u00edvalo.";
constexpr const char* kVirtualTpmAdvice =
    "A\u00f1ade un TPM 2.0 virtual en la configuraci\u00f3n de la m\u00e1quina virtual.";

TRequirement TpmOneTwo(TRequirement r, const TFacts& f, const char* what) {
  TRequirement no = NotMet(std::move(r), what);
  if (f.tableTpmUpgradable) {
    no.advice = kTpmUpdateAdvice;
  }
  return no;
}

TRequirement Tpm(const TFacts& f) {
  TRequirement r = Named("tpm", "  TPM 2.0               :  ", "TPM");
  const auto& found = f.tpmFound.value;
  if (!found) {
    return Unknown(r, f.tpmFound.unknown);
  }
  if (*found) {
    if (f.tpmVersion == 2) {
      return Met(r, "TPM 2.0");
    }
    if (f.tpmVersion == 1) {
      return TpmOneTwo(r, f, "TPM 1.2");
    }
    return Unknown(r, "el TPM no dice su versi\u00f3n; Windows la muestra en tpm.msc");
  }
  if (f.tableTpmVersion == 2) {
    return CanEnable(r, "TPM 2.0 desactivado", kTpmSetupAdvice);
  }
  if (f.tableTpmVersion) {
    return TpmOneTwo(r, f, "TPM 1.2 desactivado");
  }
  // Windows' own check says no to a TPM it cannot see; the firmware may still have one
  // switched off that its table does not describe.
  TRequirement no = NotMet(r, "no se ve ning\u00fan TPM");
  no.advice = f.hypervisor ? kVirtualTpmAdvice : kTpmSetupAdvice;
  return no;
}

std::string JoinNouns(const std::vector<const char*>& nouns) {
  std::string text;
  for (std::size_t i = 0; i < nouns.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == nouns.size() ? " y " : ", ") + std::string(nouns[i]);
  }
  return text;
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  if (bytes < kGiB) {
    return std::to_string((bytes + kMiB / 2) / kMiB) + " MB";
  }
  const std::uint64_t tenths = (bytes * 10 + kGiB / 2) / kGiB;
  return std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "") +
         " GB";
}

const char* StateKey(TCheckState state) {
  switch (state) {
    case TCheckState::kMet:
      return "met";
    case TCheckState::kNotMet:
      return "not_met";
    case TCheckState::kCanEnable:
      return "can_enable";
    default:
      return "unknown";
  }
}

const char* VerdictKey(TVerdict verdict) {
  switch (verdict) {
    case TVerdict::kCapable:
      return "capable";
    case TVerdict::kCapableAfterSetup:
      return "capable_after_setup";
    case TVerdict::kNotCapable:
      return "not_capable";
    default:
      return "undetermined";
  }
}

TResult Judge(const TFacts& facts) {
  TResult result;
  const TRequirement uefi = Uefi(facts);
  result.requirements = {Processor(facts),
                         CoresAndSpeed(facts),
                         Memory(facts),
                         SystemDisk(facts),
                         uefi,
                         SecureBoot(facts, uefi),
                         Tpm(facts)};
  result.cleanInstallOnly = facts.system64Bit == false;
  std::vector<const char*> failed, unknown, toEnable;
  for (const TRequirement& r : result.requirements) {
    if (r.state == TCheckState::kNotMet) {
      failed.push_back(r.noun);
    } else if (r.state == TCheckState::kUnknown) {
      unknown.push_back(r.noun);
    } else if (r.state == TCheckState::kCanEnable) {
      toEnable.push_back(r.noun);
    }
  }
  // A "No" outweighs the rest, and "no se sabe" outweighs "Sí".
  if (!failed.empty()) {
    result.verdict = TVerdict::kNotCapable;
    result.verdictText = "No (" + JoinNouns(failed) + ")";
  } else if (!unknown.empty()) {
    result.verdict = TVerdict::kUndetermined;
    result.verdictText = kUnknownPrefix + JoinNouns(unknown) + ")";
  } else if (!toEnable.empty()) {
    result.verdict = TVerdict::kCapableAfterSetup;
    result.verdictText =
        std::string(kYes) + ", tras activar " + JoinNouns(toEnable) + " en el firmware";
  } else {
    result.verdict = TVerdict::kCapable;
    result.verdictText = kYes;
  }
  return result;
}

}  // namespace velmora::windows11
