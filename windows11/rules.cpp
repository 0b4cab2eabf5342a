#include "windows11/rules.h"

#include <algorithm>

#include "probe/text_layout.h"
#include "windows11/certificate_update.h"
#include "windows11/processor_rule.h"

namespace velmora::windows11 {

namespace {

constexpr const char* kYes = "S\u00ed";
constexpr const char* kUnknownPrefix = "No se sabe (";

TOutcome Met(const std::string& detail = {}, TAdvice advice = TAdvice::kNone) {
  return {TCheckState::kMet, detail.empty() ? kYes : std::string(kYes) + " (" + detail + ")",
          advice};
}
TOutcome NotMet(const std::string& why, TAdvice advice = TAdvice::kNone) {
  return {TCheckState::kNotMet, "No (" + why + ")", advice};
}
TOutcome CanEnable(const std::string& what, TAdvice advice) {
  return {TCheckState::kCanEnable, "Se puede activar (" + what + ")", advice};
}
TOutcome Unknown(const std::string& why, TAction tell = TAction::kNone,
                 TAdvice advice = TAdvice::kNone) {
  return {TCheckState::kUnknown, kUnknownPrefix + why + ")", advice, tell};
}
template <class T>
TOutcome Unknown(const TMeasured<T>& measured) {
  return Unknown(measured.unknown, measured.tell);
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

TOutcome Processor(const TFacts& f) {
  if (f.windowsIdentity && f.windowsIdentity->nativeMachine == kMachineArm64) {
    // An x86 program on Arm Windows sees the processor its emulator makes up (CPUID, its
    // instructions), not the machine's: nothing here judges an Arm processor.
    return Unknown("Windows corre en un procesador ARM64: un programa x86 solo ve el que emula",
                   TAction::kWindowsTool);
  }
  const TProcessorVerdict verdict =
      JudgeProcessor({f.processor, f.brand, f.platformMask, f.systemProduct});
  if (verdict.state != TCheckState::kNotMet && !f.missing24H2Instructions.empty()) {
    // Windows 11 24H2 and later do not start without them, whatever the family.
    const bool one = f.missing24H2Instructions.size() == 1;
    return NotMet(
        std::string(one ? "le falta " : "le faltan ") + JoinedList(f.missing24H2Instructions) +
            (one ? ", sin la que" : ", sin las que") + " Windows 11 24H2 y posteriores no arrancan",
        f.hypervisor ? TAdvice::kVirtualProcessorModel : TAdvice::kUnsupportedProcessor);
  }
  switch (verdict.state) {
    case TCheckState::kMet:
      return Met();
    case TCheckState::kNotMet:
      return NotMet(verdict.reason, TAdvice::kUnsupportedProcessor);
    default:
      return Unknown(verdict.reason, TAction::kWindowsTool);
  }
}

TOutcome CoresAndSpeed(const TFacts& f) {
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
    return NotMet(shortOf, f.hypervisor ? TAdvice::kVirtualResources : TAdvice::kNoSettingMendsIt);
  }
  if (!cores) {
    return Unknown(f.logicalProcessors);
  }
  if (!mhz) {
    return Unknown(f.maxMhz);
  }
  return Met(std::to_string(*cores) + " procesadores, " + SpeedText(*mhz));
}

TOutcome Memory(const TFacts& f) {
  if (const auto& installed = f.installedBytes.value) {
    if (*installed >= kMinMemoryBytes) {
      return Met(SizeText(*installed) + " instalados");
    }
    return NotMet(SizeText(*installed) + " instalados; pide 4 GB",
                  f.hypervisor ? TAdvice::kVirtualResources : TAdvice::kAddMemory);
  }
  if (const auto& usable = f.usableBytes.value) {
    if (*usable >= kUsableMeaningFourInstalled) {
      // What the system can use is less than what is installed.
      return Met(*usable >= kMinMemoryBytes ? "al menos " + SizeText(*usable)
                                            : SizeText(*usable) + " utilizables: 4 GB instalados");
    }
    if (*usable < kUsableSurelyShort) {
      return NotMet(SizeText(*usable) + " utilizables; pide 4 GB",
                    f.hypervisor ? TAdvice::kVirtualResources : TAdvice::kAddMemory);
    }
    return Unknown(SizeText(*usable) + " utilizables; " + f.installedBytes.unknown,
                   f.installedBytes.tell);
  }
  return f.usableBytes.unknown.empty() ? Unknown(f.installedBytes) : Unknown(f.usableBytes);
}

TOutcome SystemDisk(const TFacts& f) {
  const auto& bytes = f.systemDiskBytes.value;
  if (!bytes) {
    return Unknown(f.systemDiskBytes);
  }
  std::string style;
  if (const auto& s = f.partitionStyle.value) {
    style = *s == TPartitionStyle::kGpt ? ", GPT" : ", MBR";
  }
  if (*bytes < kMinDiskBytes) {
    return NotMet(SizeText(*bytes) + style + "; pide 64 GB",
                  f.hypervisor ? TAdvice::kVirtualResources : TAdvice::kLargerDisk);
  }
  if (f.partitionStyle.value == TPartitionStyle::kMbr) {
    // UEFI boots from GPT only: Windows' own tool converts the disk in place.
    style += "; MBR2GPT de Windows lo pasa a GPT, luego se activa UEFI";
  }
  return Met(SizeText(*bytes) + style);
}

TOutcome Uefi(const TFacts& f) {
  const auto& firmware = f.firmware.value;
  if (!firmware) {
    return Unknown(f.firmware);
  }
  if (*firmware == TFirmware::kUefi) {
    if (f.uefiBits == 32) {
      return NotMet("UEFI de 32 bits: no arranca Windows de 64", TAdvice::kNoSettingMendsIt);
    }
    return Met();
  }
  const TAdvice switchOn = f.hypervisor ? TAdvice::kVirtualUefi : TAdvice::kEnableUefi;
  if (f.firmwareHasUefi == true) {
    return CanEnable("arranca en modo heredado", switchOn);
  }
  if (f.firmwareHasUefi == false) {
    return NotMet("el firmware solo arranca en modo heredado",
                  f.hypervisor ? TAdvice::kVirtualUefi : TAdvice::kNoSettingMendsIt);
  }
  if (f.hypervisor) {
    return Unknown(
        "si hay UEFI: hoy arranca en modo heredado; lo dice la configuraci\u00f3n de la "
        "m\u00e1quina virtual",
        TAction::kVirtualMachine, TAdvice::kVirtualUefi);
  }
  if (f.tableRead) {
    return Unknown(
        "si hay UEFI: hoy arranca en modo heredado; lo dice la configuraci\u00f3n del "
        "firmware",
        TAction::kFirmwareSetup);
  }
  return Unknown(
      "si hay UEFI: hoy arranca en modo heredado; como root lo dice la tabla del "
      "firmware",
      TAction::kMoreRights);
}

bool Holds(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the key databases trust anything of Microsoft's.
bool TrustsMicrosoft(const TSecureBootKeys& keys) {
  for (const char* name : {kKek2011, kKek2023}) {
    if (Holds(keys.kek, name)) {
      return true;
    }
  }
  for (const char* name :
       {kWindowsPca2011, kUefiCa2011, kWindowsCa2023, kUefiCa2023, kOptionRomCa2023}) {
    if (Holds(keys.db, name)) {
      return true;
    }
  }
  return false;
}

TOutcome NotApplicable(const std::string& why) {
  return {TCheckState::kNotApplicable, "No aplica (" + why + ")"};
}

TOutcome SecureBoot(const TFacts& f) {
  switch (Uefi(f).state) {
    case TCheckState::kNotMet: {
      // Whoever brings UEFI brings Secure Boot: a virtual machine's settings, else new
      // hardware (UEFI's own advice says how; no second one here).
      TOutcome outcome = NotMet("necesita UEFI");
      outcome.tell = f.hypervisor ? TAction::kVirtualMachine : TAction::kNone;
      return outcome;
    }
    case TCheckState::kCanEnable:
      return CanEnable("con UEFI", TAdvice::kNone);
    case TCheckState::kUnknown:
    case TCheckState::kNotApplicable:
      return Unknown("depende de UEFI");
    case TCheckState::kMet:
      break;
  }
  const auto& on = f.secureBoot.value;
  if (!on) {
    return Unknown(f.secureBoot);
  }
  if (const auto& keys = f.secureBootKeys.value;
      *on && keys && !(keys->kek.empty() && keys->db.empty()) && !TrustsMicrosoft(*keys)) {
    // Keys that are not Microsoft's: Windows does not start while Secure Boot is on.
    return CanEnable("con las claves de f\u00e1brica: con estas Windows no arranca",
                     TAdvice::kRestoreMicrosoftKeys);
  }
  if (*on) {
    return Met("activado");
  }
  if (f.secureBootCapable == false) {
    return NotMet("el firmware no lo tiene",
                  f.hypervisor ? TAdvice::kVirtualUefi : TAdvice::kNoSettingMendsIt);
  }
  // Windows 11 asks for a machine capable of Secure Boot, not for it switched on.
  return Met("est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed",
             f.setupMode == true ? TAdvice::kRestoreSecureBootKeys : TAdvice::kEnableSecureBoot);
}

// How the 2023 certificates get to this machine: Windows Update on Windows; elsewhere
// the maker's firmware update (fwupd on Linux where the maker offers it).
TAdvice InstallCertificates(const TFacts& f) {
  return f.runningWindows ? TAdvice::kInstall2023Certificates
                          : TAdvice::kInstall2023CertificatesFromMaker;
}

// A state Windows Update cannot leave alone: the maker's firmware must come first.
bool WaitsForMaker(const TCertificateUpdate& update) {
  return update.state == TCertificateUpdateState::kBlockedByFirmware ||
         update.state == TCertificateUpdateState::kWaitingForMakersKek;
}

// The update's reason with the colour Windows Security shows for it.
std::string WithBadge(const TCertificateUpdate& update) {
  return update.badge ? update.text + "; Seguridad de Windows: " + BadgeText(*update.badge)
                      : update.text;
}

// The certificates as Windows' servicing record and System log tell them; none when
// they tell nothing.
std::optional<TOutcome> CertificatesFromServicing(const TFacts& f) {
  const auto update =
      f.certificateServicing ? CertificateUpdateOf(*f.certificateServicing) : std::nullopt;
  if (!update) {
    return std::nullopt;
  }
  switch (update->state) {
    case TCertificateUpdateState::kDone:
      return Met(WithBadge(*update));
    case TCertificateUpdateState::kWindowsCaPresent:
      return Unknown(update->text, TAction::kMoreRights);
    default:
      return NotMet(WithBadge(*update), WaitsForMaker(*update)
                                            ? TAdvice::kMakersFirmwareForCertificates
                                            : InstallCertificates(f));
  }
}

TOutcome SecureBootCertificates(const TFacts& f) {
  if (f.firmware.value == TFirmware::kBios) {
    return NotApplicable("arranca sin UEFI, sin arranque seguro");
  }
  if (!f.firmware.value) {
    return Unknown("depende de UEFI");
  }
  const auto& keys = f.secureBootKeys.value;
  if (!keys) {
    if (auto told = CertificatesFromServicing(f)) {
      return *told;
    }
    TOutcome unknown = f.secureBootKeys.unknown.empty()
                           ? Unknown("no se han le\u00eddo las claves del firmware")
                           : Unknown(f.secureBootKeys);
    if (f.certificateServicing && !f.certificateServicing->eventUnknown.empty()) {
      unknown.text.insert(unknown.text.size() - 1, "; " + f.certificateServicing->eventUnknown);
    }
    return unknown;
  }
  if (keys->kek.empty() && keys->db.empty()) {
    return NotApplicable("el firmware no tiene claves de arranque seguro");
  }
  if (!TrustsMicrosoft(*keys)) {
    return NotMet("el firmware no conf\u00eda en Microsoft", TAdvice::kRestoreMicrosoftKeys);
  }
  const bool kek = Holds(keys->kek, kKek2023);
  const bool windows = Holds(keys->db, kWindowsCa2023);
  if (kek && windows) {
    std::vector<std::string> lacking;
    for (const char* name : {kUefiCa2023, kOptionRomCa2023}) {
      if (!Holds(keys->db, name)) {
        lacking.push_back(name);
      }
    }
    return lacking.empty() ? Met() : Met("sin " + JoinedList(lacking));
  }
  std::string missing =
      !kek && !windows && !Holds(keys->db, kUefiCa2023) && !Holds(keys->db, kOptionRomCa2023)
          ? std::string("solo los de 2011")
      : kek     ? "falta " + std::string(kWindowsCa2023)
      : windows ? std::string("falta el KEK de 2023")
                : "falta el KEK de 2023 y " + std::string(kWindowsCa2023);
  // The keys say what is missing; Windows' own record may say why it stays so.
  if (f.certificateServicing) {
    if (const auto update = CertificateUpdateOf(*f.certificateServicing);
        update && update->state != TCertificateUpdateState::kDone) {
      return NotMet(missing + "; " + WithBadge(*update),
                    WaitsForMaker(*update) ? TAdvice::kMakersFirmwareForCertificates
                                           : InstallCertificates(f));
    }
  }
  return NotMet(missing, InstallCertificates(f));
}

TOutcome Tpm(const TFacts& f) {
  // A TPM 1.2: a firmware update where the maker offers one, else nothing on this machine.
  const TAdvice update = f.tableTpmUpgradable ? TAdvice::kUpdateTpmFirmware
                         : f.hypervisor       ? TAdvice::kVirtualTpm
                                              : TAdvice::kNoSettingMendsIt;
  const auto& found = f.tpmFound.value;
  if (!found) {
    return Unknown(f.tpmFound);
  }
  if (*found) {
    if (f.tpmVersion == 2) {
      return Met("TPM 2.0");
    }
    if (f.tpmVersion == 1) {
      return NotMet("TPM 1.2", update);
    }
    return Unknown("el TPM no dice su versi\u00f3n; Windows la muestra en tpm.msc",
                   TAction::kWindowsTool);
  }
  if (f.tableTpmVersion == 2) {
    return CanEnable("TPM 2.0 desactivado", TAdvice::kEnableTpm);
  }
  if (f.tableTpmVersion) {
    return NotMet("TPM 1.2 desactivado", update);
  }
  // Windows' own check says no to a TPM it cannot see; the firmware may still have one
  // switched off that its table does not describe.
  return NotMet("no se ve ning\u00fan TPM",
                f.hypervisor ? TAdvice::kVirtualTpm : TAdvice::kEnableTpm);
}

constexpr TRequirementRow kRequirements[] = {
    {"processor", "  Procesador compatible :  ", "procesador", Processor},
    {"cores_and_speed", "  N\u00facleos y velocidad   :  ", "n\u00facleos o velocidad",
     CoresAndSpeed},
    {"memory", "  Memoria               :  ", "memoria", Memory},
    {"system_disk", "  Disco del sistema     :  ", "disco", SystemDisk},
    {"uefi", "  UEFI                  :  ", "UEFI", Uefi},
    {"secure_boot", "  Arranque seguro       :  ", "arranque seguro", SecureBoot},
    {"tpm", "  TPM 2.0               :  ", "TPM", Tpm},
};

// Not a requirement: the 2023 certificates leave the verdict as it is.
constexpr TRequirementRow kCertificatesRow = {"secure_boot_certificates",
                                              "  Certificados de 2023  :  ", "certificados de 2023",
                                              SecureBootCertificates};

TRequirementResult Judged(const TRequirementRow& row, const TFacts& facts) {
  const TOutcome outcome = row.rule(facts);
  const TAdviceRow& advice = AdviceOf(outcome.advice);
  TRequirementResult result{row.key,      row.label,   row.noun,     outcome.state,
                            outcome.text, advice.text, advice.action};
  if (outcome.advice == TAdvice::kNone) {
    // A "No" without advice: new hardware, unless the rule names who acts instead.
    result.action = outcome.state == TCheckState::kNotMet
                        ? (outcome.tell != TAction::kNone ? outcome.tell : TAction::kNewHardware)
                    : outcome.state == TCheckState::kUnknown ? outcome.tell
                                                             : TAction::kNone;
  }
  return result;
}

}  // namespace

std::span<const TRequirementRow> RequirementRows() {
  return kRequirements;
}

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
    case TCheckState::kNotApplicable:
      return "not_applicable";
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

std::string WindowsName(const TWindowsRelease& release) {
  if (release.major == 10 && release.minor == 0) {
    return release.build >= 22000 ? "Windows 11" : "Windows 10";
  }
  if (release.major == 6) {
    switch (release.minor) {
      case 0:
        return "Windows Vista";
      case 1:
        return "Windows 7";
      case 2:
        return "Windows 8";
      case 3:
        return "Windows 8.1";
      default:
        break;
    }
  }
  return "";
}

namespace {

// Windows 10 22H2's build (Microsoft's Windows 10 release information): the only
// version that the extended security updates cover.
constexpr unsigned kWindows10_22H2 = 19045;

std::string RunningWindowsNote(const TFacts& facts, TVerdict verdict, bool cleanInstallSaid) {
  const TWindowsRelease& release = *facts.runningWindows;
  const std::string name = WindowsName(release);
  if (name == "Windows 11") {
    if (verdict != TVerdict::kNotCapable) {
      return "Este equipo ya tiene Windows 11: la respuesta vale para sus pr\u00f3ximas "
             "versiones (24H2 y posteriores).";
    }
    // Installed past the requirements: it runs, but on Microsoft's terms.
    if (!facts.missing24H2Instructions.empty()) {
      return "Este Windows 11 se instal\u00f3 sin cumplir los requisitos: sin " +
             JoinedList(facts.missing24H2Instructions) +
             ", Windows 11 24H2 y posteriores no arrancan en este equipo, as\u00ed que no "
             "pasar\u00e1 de la versi\u00f3n que tiene.";
    }
    return "Este Windows 11 se instal\u00f3 sin cumplir los requisitos: funciona, pero "
           "Microsoft no promete actualizaciones en un equipo as\u00ed.";
  }
  if (name == "Windows 10") {
    if (verdict != TVerdict::kNotCapable) {
      return "";
    }
    if (release.build < kWindows10_22H2) {
      return "Las actualizaciones de seguridad ampliadas (ESU) solo cubren Windows 10 22H2: "
             "inst\u00e1lala antes con Windows Update.";
    }
    return std::string("Windows 10 sigue recibiendo actualizaciones de seguridad hasta el ") +
           kWindows10EsuEnd +
           " con las actualizaciones de seguridad ampliadas (ESU): inscr\u00edbete en "
           "Configuraci\u00f3n > Actualizaci\u00f3n y seguridad > Windows Update.";
  }
  if (!name.empty() && !cleanInstallSaid) {
    return "Desde " + name +
           " no hay actualizaci\u00f3n a Windows 11: hace falta una instalaci\u00f3n limpia "
           "(los programas y la configuraci\u00f3n no pasan; guarda antes tus archivos).";
  }
  return "";
}

}  // namespace

TResult Judge(const TFacts& facts) {
  TResult result;
  for (const TRequirementRow& row : kRequirements) {
    result.requirements.push_back(Judged(row, facts));
  }
  result.cleanInstallOnly = facts.system64Bit == false;
  result.certificates = Judged(kCertificatesRow, facts);
  // Every "No" in the rows' order, and those that no setting of a virtual machine mends.
  std::vector<std::string> notMet, failed, unknown, toEnable;
  for (const TRequirementResult& r : result.requirements) {
    if (r.state == TCheckState::kNotMet) {
      notMet.push_back(r.noun);
      if (r.action != TAction::kVirtualMachine) {
        failed.push_back(r.noun);
      }
    } else if (r.state == TCheckState::kUnknown) {
      unknown.push_back(r.noun);
    } else if (r.state == TCheckState::kCanEnable) {
      toEnable.push_back(r.noun);
    }
  }
  // A "No" outweighs the rest, and "no se sabe" outweighs "Sí"; a virtual machine's own
  // settings are a "Sí" after them.
  if (!failed.empty()) {
    result.verdict = TVerdict::kNotCapable;
    result.verdictText = "No (" + JoinedList(notMet) + ")";
  } else if (!unknown.empty()) {
    result.verdict = TVerdict::kUndetermined;
    result.verdictText = kUnknownPrefix + JoinedList(unknown) + ")";
  } else if (!notMet.empty()) {
    // Only the virtual machine's own settings: no hardware to change.
    result.verdict = TVerdict::kCapableAfterSetup;
    result.verdictText = std::string(kYes) +
                         ", tras cambiar la configuraci\u00f3n de la m\u00e1quina virtual (" +
                         JoinedList(notMet) + ")";
  } else if (!toEnable.empty()) {
    result.verdict = TVerdict::kCapableAfterSetup;
    result.verdictText =
        std::string(kYes) + ", tras activar " + JoinedList(toEnable) + " en el firmware";
  } else {
    result.verdict = TVerdict::kCapable;
    result.verdictText = kYes;
  }
  if (facts.runningWindows) {
    result.runningWindowsNote = RunningWindowsNote(facts, result.verdict, result.cleanInstallOnly);
    const TRunningWindows w =
        NameRunningWindows(*facts.runningWindows, facts.windowsIdentity, facts.system64Bit);
    result.runningWindowsLine = w.product;
    for (const std::string* part : {&w.edition, &w.version}) {
      if (!part->empty()) {
        result.runningWindowsLine += " " + *part;
      }
    }
    result.runningWindowsLine +=
        " (" + w.build + (w.architecture.empty() ? "" : ", " + w.architecture) + ")";
    if (facts.today) {
      result.servicing = ServicingOf(w, *facts.today, result.verdict != TVerdict::kNotCapable);
      result.runningWindowsLine += "; " + result.servicing->text;
    }
    if (w.product == "Windows 11") {
      result.question =
          "\u00bfCumple este equipo los requisitos de las pr\u00f3ximas versiones de Windows 11?";
    }
    result.runningWindowsNamed = w;
  }
  return result;
}

}  // namespace velmora::windows11
