// Who has to act on a requirement, and the fix text of each situation: one row per
// advice, so that the report's lines and the JSON's "advice" and "action" say the same.
#pragma once

namespace velmora::windows11 {

// Who acts: nobody; the user in the firmware setup; the maker, with a firmware update;
// the user, with a Windows tool; nobody can, short of new hardware; the virtual machine's
// owner, in its settings; whoever may run the check with more rights (root).
enum class TAction {
  kNone,
  kFirmwareSetup,
  kFirmwareUpdate,
  kWindowsTool,
  kNewHardware,
  kVirtualMachine,
  kMoreRights
};

enum class TAdvice {
  kNone,
  kEnableUefi,
  kVirtualUefi,
  kEnableSecureBoot,
  kRestoreSecureBootKeys,
  kEnableTpm,
  kVirtualTpm,
  kUpdateTpmFirmware,
  kVirtualProcessorModel,
  kRestoreMicrosoftKeys,
  kInstall2023Certificates,
  kInstall2023CertificatesFromMaker,
  kMakersFirmwareForCertificates,
  kUnsupportedProcessor,
  kNoSettingMendsIt,
  kAddMemory,
  kLargerDisk,
  kVirtualResources
};

struct TAdviceRow {
  TAction action;
  const char* text;  // a sentence, in Spanish; empty for kNone
};

const TAdviceRow& AdviceOf(TAdvice advice);

// The action's name in the JSON ("firmware_setup", ...); null for kNone.
const char* ActionKey(TAction action);

// Who acts, as a person reads it after "Quién: " ("tú, en la configuración del
// firmware"); empty for kNone.
const char* ActionText(TAction action);

}  // namespace velmora::windows11
