#include "windows11/certificate_update.h"

#include <cstdio>

#include "windows11/rules.h"

namespace velmora::windows11 {

namespace {

bool Newest(const TCertificateServicing& s, unsigned id) {
  return s.event && s.event->id == id;
}

// The steps AvailableUpdates still asks for, but the lasting condition bit.
std::uint32_t StepsLeft(const TCertificateServicing& s) {
  return s.availableUpdates.value_or(0) & ~kAvailableUpdatesBootManagerCondition;
}

TCertificateUpdate Update(TCertificateUpdateState state, std::optional<TSecurityBadge> badge,
                          std::string text) {
  return {state, badge, std::move(text)};
}

}  // namespace

std::optional<TCertificateUpdate> CertificateUpdateOf(const TCertificateServicing& s) {
  using S = TCertificateUpdateState;
  if (s.status == "Updated") {
    return Update(S::kDone, TSecurityBadge::kGreen, "seg\u00fan Windows Update");
  }
  if (Newest(s, 1808)) {
    return Update(S::kDone, TSecurityBadge::kGreen, "seg\u00fan Windows Update, evento 1808");
  }
  if (Newest(s, 1802)) {
    const std::string reason = s.event->skipReason.empty()
                                   ? std::string("un problema conocido del firmware")
                                   : "el problema conocido " + s.event->skipReason;
    return Update(S::kBlockedByFirmware, TSecurityBadge::kRed,
                  "Windows no los instala en este firmware por " + reason + ", evento 1802");
  }
  if (Newest(s, 1803) || (s.availableUpdates && StepsLeft(s) == kAvailableUpdatesKek)) {
    return Update(S::kWaitingForMakersKek, TSecurityBadge::kYellow,
                  std::string("falta un KEK de 2023 firmado por el fabricante del equipo") +
                      (Newest(s, 1803) ? ", evento 1803" : ""));
  }
  if (s.error.value_or(0) != 0) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(*s.error));
    return Update(S::kFailed, TSecurityBadge::kYellow,
                  std::string("Windows Update no pudo instalarlos: error ") + code);
  }
  if (s.status == "InProgress" || StepsLeft(s) != 0) {
    return Update(S::kInProgress, TSecurityBadge::kYellow,
                  "Windows Update los est\u00e1 instalando");
  }
  if (Newest(s, 1801)) {
    return Update(S::kWaitingForUpdate, TSecurityBadge::kYellow,
                  "faltan, y Windows Update a\u00fan no los ha instalado, evento 1801");
  }
  if (s.windowsCaCapable == 0u) {
    return Update(S::kWindowsCaMissing, TSecurityBadge::kYellow,
                  std::string("seg\u00fan Windows Update falta ") + kWindowsCa2023);
  }
  if (s.windowsCaCapable) {
    return Update(S::kWindowsCaPresent, std::nullopt,
                  std::string(kWindowsCa2023) + " est\u00e1; del KEK solo sabe un administrador");
  }
  return std::nullopt;
}

const char* CertificateUpdateKey(TCertificateUpdateState state) {
  switch (state) {
    case TCertificateUpdateState::kDone:
      return "done";
    case TCertificateUpdateState::kInProgress:
      return "in_progress";
    case TCertificateUpdateState::kWaitingForUpdate:
      return "waiting_for_windows_update";
    case TCertificateUpdateState::kBlockedByFirmware:
      return "blocked_by_firmware";
    case TCertificateUpdateState::kWaitingForMakersKek:
      return "waiting_for_makers_kek";
    case TCertificateUpdateState::kFailed:
      return "failed";
    case TCertificateUpdateState::kWindowsCaMissing:
      return "windows_uefi_ca_2023_missing";
    case TCertificateUpdateState::kWindowsCaPresent:
      break;
  }
  return "windows_uefi_ca_2023_present";
}

const char* BadgeKey(TSecurityBadge badge) {
  switch (badge) {
    case TSecurityBadge::kGreen:
      return "green";
    case TSecurityBadge::kYellow:
      return "yellow";
    case TSecurityBadge::kRed:
      break;
  }
  return "red";
}

const char* BadgeText(TSecurityBadge badge) {
  switch (badge) {
    case TSecurityBadge::kGreen:
      return "verde";
    case TSecurityBadge::kYellow:
      return "amarillo";
    case TSecurityBadge::kRed:
      break;
  }
  return "rojo";
}

}  // namespace velmora::windows11
