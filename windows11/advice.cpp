#include "windows11/advice.h"

namespace velmora::windows11 {

const TAdviceRow& AdviceOf(TAdvice advice) {
  static const TAdviceRow kNothing{TAction::kNone, ""};
  static const TAdviceRow kEnableUefi{
      TAction::kFirmwareSetup,
      "Activa UEFI (y desactiva CSM, el arranque heredado) en la configuraci\u00f3n del "
      "firmware."};
  static const TAdviceRow kVirtualUefi{
      TAction::kVirtualMachine,
      "Cambia el firmware de la m\u00e1quina virtual a UEFI en su configuraci\u00f3n (con "
      "arranque seguro)."};
  static const TAdviceRow kEnableSecureBoot{
      TAction::kFirmwareSetup,
      "El arranque seguro se activa en la configuraci\u00f3n del firmware (\"Secure Boot\")."};
  static const TAdviceRow kRestoreKeys{
      TAction::kFirmwareSetup,
      "El arranque seguro est\u00e1 en modo de configuraci\u00f3n (sin claves): restaura las "
      "claves de f\u00e1brica en el firmware y act\u00edvalo."};
  static const TAdviceRow kEnableTpm{
      TAction::kFirmwareSetup,
      "Busca \"TPM\", \"Intel PTT\" o \"AMD fTPM\" en la configuraci\u00f3n del firmware y "
      "act\u00edvalo."};
  static const TAdviceRow kVirtualTpm{
      TAction::kVirtualMachine,
      "A\u00f1ade un TPM 2.0 virtual en la configuraci\u00f3n de la m\u00e1quina virtual."};
  static const TAdviceRow kUpdateTpm{
      TAction::kFirmwareUpdate,
      "Un TPM 1.2 que el fabricante declara actualizable pasa a TPM 2.0 con una "
      "actualizaci\u00f3n de su firmware: b\u00fascala en la web del fabricante."};
  static const TAdviceRow kVirtualProcessorModel{
      TAction::kVirtualMachine,
      "Da a la m\u00e1quina virtual el modelo de procesador del anfitri\u00f3n (\"host\") o uno "
      "con x86-64-v2 en su configuraci\u00f3n."};
  static const TAdviceRow kRestoreMicrosoftKeys{
      TAction::kFirmwareSetup,
      "Restaura las claves de f\u00e1brica del arranque seguro en la configuraci\u00f3n del "
      "firmware: con las de ahora Windows no arranca con el arranque seguro activado."};
  static const TAdviceRow kInstall2023Certificates{
      TAction::kWindowsTool,
      "Windows Update instala los certificados de 2023 en un Windows con soporte (Windows 11, "
      "o Windows 10 con ESU); si no puede poner el KEK nuevo, hace falta una actualizaci\u00f3n "
      "del firmware del fabricante."};
  // Without Windows Update: the maker's firmware brings them, through fwupd on Linux
  // where the maker publishes its updates on LVFS (fwupd also offers Microsoft's KEK and
  // db updates themselves where the firmware takes them).
  static const TAdviceRow kInstall2023CertificatesFromMaker{
      TAction::kFirmwareUpdate,
      "Los certificados de 2023 llegan con una actualizaci\u00f3n del firmware del fabricante: "
      "en Linux, \"fwupdmgr refresh\" y \"fwupdmgr update\" la instalan cuando el fabricante "
      "la publica en LVFS (y las de KEK y db donde fwupd las ofrece); si no, en la web del "
      "fabricante."};
  static const TAdviceRow kMakersFirmwareForCertificates{
      TAction::kFirmwareUpdate,
      "Windows Update no puede terminar en este firmware: instala la actualizaci\u00f3n del "
      "firmware (BIOS/UEFI) que publique el fabricante del equipo; despu\u00e9s Windows Update "
      "sigue solo."};
  // No setting changes the processor: the person decides what comes next.
  static const TAdviceRow kUnsupportedProcessor{
      TAction::kNewHardware,
      "Ning\u00fan ajuste cambia el procesador: lo que queda es seguir con el sistema de "
      "ahora mientras reciba actualizaciones, otro sistema (Linux, por ejemplo) o un equipo "
      "nuevo."};
  // The other parts a machine lacks: what can be added, else what is left.
  static const TAdviceRow kNoSettingMendsIt{
      TAction::kNewHardware,
      "Ning\u00fan ajuste lo arregla en este equipo: lo que queda es seguir con el sistema "
      "de ahora mientras reciba actualizaciones, otro sistema (Linux, por ejemplo) o un "
      "equipo nuevo."};
  static const TAdviceRow kAddMemory{
      TAction::kNewHardware,
      "Windows 11 pide 4 GB de memoria: en muchos equipos se a\u00f1ade un m\u00f3dulo (el "
      "manual del equipo dice cu\u00e1l); si no se puede, otro equipo."};
  static const TAdviceRow kLargerDisk{
      TAction::kNewHardware,
      "Windows 11 pide un disco de 64 GB: cambia el disco del sistema por uno mayor (un SSD "
      "de 128 GB o m\u00e1s) e instala Windows en \u00e9l."};
  static const TAdviceRow kVirtualResources{
      TAction::kVirtualMachine,
      "Da a la m\u00e1quina virtual al menos 2 procesadores, 4 GB de memoria y un disco de "
      "64 GB en su configuraci\u00f3n."};
  switch (advice) {
    case TAdvice::kNoSettingMendsIt:
      return kNoSettingMendsIt;
    case TAdvice::kAddMemory:
      return kAddMemory;
    case TAdvice::kLargerDisk:
      return kLargerDisk;
    case TAdvice::kVirtualResources:
      return kVirtualResources;
    case TAdvice::kUnsupportedProcessor:
      return kUnsupportedProcessor;
    case TAdvice::kRestoreMicrosoftKeys:
      return kRestoreMicrosoftKeys;
    case TAdvice::kInstall2023Certificates:
      return kInstall2023Certificates;
    case TAdvice::kInstall2023CertificatesFromMaker:
      return kInstall2023CertificatesFromMaker;
    case TAdvice::kMakersFirmwareForCertificates:
      return kMakersFirmwareForCertificates;
    case TAdvice::kVirtualProcessorModel:
      return kVirtualProcessorModel;
    case TAdvice::kEnableUefi:
      return kEnableUefi;
    case TAdvice::kVirtualUefi:
      return kVirtualUefi;
    case TAdvice::kEnableSecureBoot:
      return kEnableSecureBoot;
    case TAdvice::kRestoreSecureBootKeys:
      return kRestoreKeys;
    case TAdvice::kEnableTpm:
      return kEnableTpm;
    case TAdvice::kVirtualTpm:
      return kVirtualTpm;
    case TAdvice::kUpdateTpmFirmware:
      return kUpdateTpm;
    case TAdvice::kNone:
      break;
  }
  return kNothing;
}

const char* ActionKey(TAction action) {
  switch (action) {
    case TAction::kFirmwareSetup:
      return "firmware_setup";
    case TAction::kFirmwareUpdate:
      return "firmware_update";
    case TAction::kWindowsTool:
      return "windows_tool";
    case TAction::kNewHardware:
      return "new_hardware";
    case TAction::kVirtualMachine:
      return "virtual_machine";
    case TAction::kMoreRights:
      return "more_rights";
    case TAction::kNone:
      break;
  }
  return nullptr;
}

const char* ActionText(TAction action) {
  switch (action) {
    case TAction::kFirmwareSetup:
      return "t\u00fa, en la configuraci\u00f3n del firmware (UEFI/BIOS)";
    case TAction::kFirmwareUpdate:
      return "el fabricante del equipo, con una actualizaci\u00f3n del firmware";
    case TAction::kWindowsTool:
      return "t\u00fa, con una herramienta de Windows";
    case TAction::kNewHardware:
      return "t\u00fa, con una pieza nueva o con otro equipo";
    case TAction::kVirtualMachine:
      return "quien administra la m\u00e1quina virtual, en su configuraci\u00f3n";
    case TAction::kMoreRights:
      return "quien pueda hacer la comprobaci\u00f3n como administrador (root)";
    case TAction::kNone:
      break;
  }
  return "";
}

}  // namespace velmora::windows11
