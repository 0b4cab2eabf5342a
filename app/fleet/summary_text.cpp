#include <cstdio>

#include "app/fleet/labels.h"
#include "app/fleet/summary.h"

namespace velmora::fleet {

namespace {

// Characters, not bytes: each UTF-8 character has one leading byte.
std::size_t Columns(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) {
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return n;
}

// `text` cut to `width` characters (the last one "…" when cut), then padded with spaces.
std::string Cell(std::string text, std::size_t width) {
  if (Columns(text) > width) {
    std::string cut;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      if (lead && ++n == width) {
        break;
      }
      cut += text[i];
    }
    text = cut + "\u2026";
  }
  return text + std::string(width - Columns(text), ' ');
}

std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > Columns(text) ? width - Columns(text) : 0, ' ') + text;
}

std::string Number(std::size_t n) {
  return std::to_string(n);
}

std::size_t At(const std::map<std::string, std::size_t>& counts, const std::string& key) {
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

}  // namespace

std::string UpdatesText(const TCounts::TRelease& release) {
  if (release.state == "updated") {
    return "hasta el " + release.until;
  }
  if (release.state == "esu") {
    return "solo ESU, hasta el " + release.esuUntil;
  }
  if (release.state == "ended") {
    return "terminaron el " + release.until;
  }
  return "sin fecha publicada";
}

std::string Share(std::size_t part, std::size_t whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", whole == 0 ? 0.0 : 100.0 * double(part) / double(whole));
  std::string share = text;
  share[share.find('.')] = ',';
  return share;
}

std::string OldestLine(const TFleet& fleet, std::chrono::system_clock::time_point now) {
  int year = 0;
  unsigned month = 0, day = 0;
  if (fleet.oldestUtc.size() < 10 ||
      std::sscanf(fleet.oldestUtc.c_str(), "%4d-%2u-%2u", &year, &month, &day) != 3) {
    return "";
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) {
    return "";
  }
  const auto days =
      (std::chrono::floor<std::chrono::days>(now) - std::chrono::sys_days(date)).count();
  return "La respuesta m\u00e1s antigua es del " + fleet.oldestUtc.substr(0, 10) + " (" +
         std::to_string(days) + (days == 1 ? " d\u00eda)." : " d\u00edas).");
}

std::string SummaryText(const TFleet& fleet, std::chrono::system_clock::time_point now) {
  const TCounts c = Count(fleet, IsoDay(now));
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\n"; };
  line("Resumen de Velmora: " + Number(c.machines) + (c.machines == 1 ? " equipo" : " equipos"));
  if (fleet.olderDuplicates > 0) {
    line("  " + Number(fleet.olderDuplicates) +
         " respuestas m\u00e1s antiguas de un mismo equipo no se cuentan");
  }
  if (!fleet.problems.empty()) {
    line("  " + Number(fleet.problems.size()) +
         (fleet.problems.size() == 1 ? " archivo no se pudo leer"
                                     : " archivos no se pudieron leer") +
         " (en la salida de errores)");
  }
  if (const std::string oldest = OldestLine(fleet, now); !oldest.empty()) {
    line("  " + oldest);
  }

  line("");
  line(Cell("\u00bfPuede pasar a Windows 11?", 56) + Right("equipos", 10) + Right("%", 8));
  for (const std::string& group : VerdictGroups()) {
    if (At(c.verdicts, group) == 0 && (group == "none" || group == "windows11")) {
      continue;
    }
    line("  " + Cell(VerdictLabel(group), 54) + Right(Number(At(c.verdicts, group)), 10) +
         Right(Share(At(c.verdicts, group), c.machines), 8));
  }

  line("");
  line(Cell("Requisitos que no se cumplen", 40) + Cell("Microsoft", 12) + Right("no", 8) +
       Right("no se sabe", 14));
  for (const std::string& key : RequirementKeys()) {
    line("  " + Cell(RequirementLabel(key), 38) + Cell(MicrosoftCode(key), 12) +
         Right(Number(At(c.notMet, key)), 8) + Right(Number(At(c.unknown, key)), 14));
  }

  line("");
  line(Cell("Qui\u00e9n act\u00faa", 66) + Right("equipos", 10));
  for (const std::string& key : ActionKeys()) {
    line("  " + Cell(ActionLabel(key), 64) + Right(Number(At(c.actions, key)), 10));
  }

  line("");
  line(Cell("Certificados de arranque seguro de 2023", 66) + Right("equipos", 10));
  for (const std::string& state : CertificateStates()) {
    line("  " + Cell(CertificateLabel(state), 64) + Right(Number(At(c.certificates, state)), 10));
  }

  if (!c.releases.empty()) {
    line("");
    line(Cell("Windows de los equipos: actualizaciones hoy", 66) + Right("equipos", 10));
    for (const std::string& state : UpdatesStates()) {
      line("  " + Cell(UpdatesLabel(state), 64) + Right(Number(At(c.updates, state)), 10));
    }
    line("");
    line(Cell("Versiones de Windows", 36) + Right("equipos", 7) + "  actualizaciones");
    for (const TCounts::TRelease& release : c.releases) {
      line("  " + Cell(release.name, 34) + Right(Number(release.machines), 7) + "  " +
           UpdatesText(release));
    }
  }

  line("");
  line(Cell("Fabricantes y modelos", 38) + Right("equipos", 8) + Right("s\u00ed", 6) +
       Right("ajuste", 8) + Right("no", 6) + Right("\u00bf?", 6) + Right("W11", 6));
  for (const TCounts::TModel& model : c.models) {
    line("  " + Cell(model.name, 36) + Right(Number(model.machines), 8) +
         Right(Number(At(model.verdicts, "capable")), 6) +
         Right(Number(At(model.verdicts, "capable_after_setup")), 8) +
         Right(Number(At(model.verdicts, "not_capable")), 6) +
         Right(Number(At(model.verdicts, "undetermined")), 6) +
         Right(Number(At(model.verdicts, "windows11")), 6));
  }
  return out;
}

}  // namespace velmora::fleet
