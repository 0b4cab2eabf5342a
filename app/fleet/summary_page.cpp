#include <algorithm>

#include "app/fleet/labels.h"
#include "app/fleet/summary.h"

namespace velmora::fleet {

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::size_t At(const std::map<std::string, std::size_t>& counts, const std::string& key) {
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

// "2026-12-18T11:40:00Z" as a reader scans it: "2026-12-18 11:40".
std::string When(const std::string& utc) {
  return utc.size() >= 16 && utc[10] == 'T' ? utc.substr(0, 10) + " " + utc.substr(11, 5) : utc;
}

struct TBar {
  std::string label;
  std::size_t value;
};

// A bar chart in SVG, each bar with its label above it and its number beside it (in text,
// never colour alone), named for screen readers; and beside it the same as a table.
std::string Chart(const std::string& id, const std::string& title, const std::string& unit,
                  const std::vector<TBar>& bars) {
  std::size_t most = 1;
  for (const TBar& bar : bars) {
    most = std::max(most, bar.value);
  }
  constexpr int kRow = 44, kBarWidth = 300;
  const int height = static_cast<int>(bars.size()) * kRow + 8;
  std::string description;
  for (const TBar& bar : bars) {
    description += (description.empty() ? "" : "; ") + bar.label + ": " + std::to_string(bar.value);
  }
  std::string svg = "<svg viewBox=\"0 0 400 " + std::to_string(height) +
                    "\" role=\"img\" aria-labelledby=\"" + id + "-t " + id + "-d\">\n<title id=\"" +
                    id + "-t\">" + Escape(title) + "</title>\n<desc id=\"" + id + "-d\">" +
                    Escape(description) + "</desc>\n";
  int y = 4;
  for (const TBar& bar : bars) {
    const int width =
        bar.value == 0 ? 0 : std::max<int>(2, static_cast<int>(kBarWidth * bar.value / most));
    svg += "<text x=\"0\" y=\"" + std::to_string(y + 14) + "\" class=\"label\">" +
           Escape(bar.label) + "</text>\n<rect x=\"0\" y=\"" + std::to_string(y + 20) +
           "\" width=\"" + std::to_string(width) + "\" height=\"16\" class=\"bar\"/>\n<text x=\"" +
           std::to_string(width + 6) + "\" y=\"" + std::to_string(y + 33) + "\" class=\"value\">" +
           std::to_string(bar.value) + "</text>\n";
    y += kRow;
  }
  svg += "</svg>";
  std::string table = "<div class=\"scroll\"><table><caption>" + Escape(title) +
                      "</caption><thead><tr><th scope=\"col\"></th><th scope=\"col\" "
                      "class=\"n\">" +
                      Escape(unit) + "</th></tr></thead><tbody>";
  for (const TBar& bar : bars) {
    table += "<tr><th scope=\"row\">" + Escape(bar.label) + "</th><td class=\"n\">" +
             std::to_string(bar.value) + "</td></tr>";
  }
  table += "</tbody></table></div>";
  return "<section class=\"chart\" aria-labelledby=\"" + id + "-h\"><h2 id=\"" + id + "-h\">" +
         Escape(title) + "</h2><div class=\"pair\"><figure>" + svg + "</figure>" + table +
         "</div></section>\n";
}

constexpr const char* kStyle = R"(
:root { color-scheme: light; }
body { font-family: system-ui, "DejaVu Sans", sans-serif; color: #1b1b1b; margin: 0 auto;
  max-width: 75rem; padding: 1rem; line-height: 1.4; }
h1 { font-size: 1.6rem; margin: 0 0 .5rem; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .5rem; }
.tiles { display: grid; grid-template-columns: repeat(auto-fit, minmax(9rem, 1fr)); gap: .75rem;
  list-style: none; padding: 0; margin: 0; }
.tile { border: 1px solid #b8b8b8; border-radius: .5rem; padding: .6rem .8rem; }
.tile .count { display: block; font-size: 2rem; font-weight: 700; }
.tile .share { color: #444; }
.pair { display: grid; grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); gap: 1rem;
  align-items: start; }
@media (max-width: 44rem) {
  .pair { grid-template-columns: minmax(0, 1fr); }
  /* On a phone each machine is a card: every cell on its own line, named. */
  #equipos thead { position: absolute; width: 1px; height: 1px; overflow: hidden;
    clip-path: inset(50%); }
  #equipos tr { display: block; border-bottom: 1px solid #b8b8b8; padding: .4rem 0; }
  #equipos td { display: block; border: 0; padding: .1rem 0; }
  #equipos td::before { content: attr(data-label) ": "; font-weight: 700; }
}
figure { margin: 0; }
svg { width: 100%; height: auto; max-width: 32rem; }
svg .label { font-size: 14px; fill: #1b1b1b; }
svg .value { font-size: 14px; font-weight: 700; fill: #1b1b1b; }
svg .bar { fill: #3c6e9f; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; }
caption { text-align: left; font-weight: 700; padding-bottom: .25rem; }
.pair caption { position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
th, td { padding: .3rem .5rem; border-bottom: 1px solid #d0d0d0; text-align: left;
  vertical-align: top; }
.n { text-align: right; }
#equipos td { min-width: 7rem; }
th button { font: inherit; font-weight: 700; border: 0; background: none; padding: 0;
  cursor: pointer; text-decoration: underline dotted; }
.problems li { overflow-wrap: anywhere; }
@media print {
  @page { size: A4; margin: 14mm; }
  body { max-width: none; font-size: 10pt; padding: 0; }
  .scroll { overflow: visible; }
  th button { text-decoration: none; }
  section, tr { break-inside: avoid; }
}
)";

// Where scripts run, each heading of the machines' table sorts it by a click (a second
// click the other way); elsewhere the table reads as it is.
constexpr const char* kScript = R"(
document.querySelectorAll("table.sortable").forEach(function (table) {
  table.querySelectorAll("thead th").forEach(function (th, column) {
    var button = document.createElement("button");
    button.type = "button";
    button.textContent = th.textContent;
    th.textContent = "";
    th.appendChild(button);
    button.addEventListener("click", function () {
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var down = th.getAttribute("aria-sort") !== "ascending";
      rows.sort(function (a, b) {
        var x = a.cells[column].textContent, y = b.cells[column].textContent;
        return (down ? 1 : -1) * x.localeCompare(y, "es", {numeric: true});
      });
      rows.forEach(function (row) { body.appendChild(row); });
      table.querySelectorAll("thead th").forEach(function (other) { other.removeAttribute("aria-sort"); });
      th.setAttribute("aria-sort", down ? "ascending" : "descending");
    });
  });
});
)";

}  // namespace

std::string SummaryPage(const TFleet& fleet, std::chrono::system_clock::time_point now) {
  const TCounts c = Count(fleet, IsoDay(now));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Velmora: resumen de " +
      std::to_string(c.machines) + " equipos</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<main>\n<h1>Resumen de Velmora: " + std::to_string(c.machines) +
      (c.machines == 1 ? " equipo" : " equipos") + "</h1>\n<p>";
  if (fleet.olderDuplicates > 0) {
    page += std::to_string(fleet.olderDuplicates) +
            " respuestas m\u00e1s antiguas de un mismo equipo no se cuentan. ";
  }
  if (!fleet.problems.empty()) {
    page += std::to_string(fleet.problems.size()) +
            (fleet.problems.size() == 1 ? " archivo no se pudo leer"
                                        : " archivos no se pudieron leer") +
            " (al final). ";
  }
  page += Escape(OldestLine(fleet, now)) + "</p>\n";

  // The verdicts as tiles: each its count and share in text.
  page +=
      "<section aria-labelledby=\"veredicto-h\"><h2 id=\"veredicto-h\">\u00bfPuede pasar a "
      "Windows 11?</h2>\n<ul class=\"tiles\" role=\"list\">\n";
  for (const std::string& group : VerdictGroups()) {
    const std::size_t n = At(c.verdicts, group);
    if (n == 0 && (group == "none" || group == "windows11")) {
      continue;
    }
    page += "<li class=\"tile\"><span class=\"count\">" + std::to_string(n) + "</span>" +
            Escape(VerdictLabel(group)) + " <span class=\"share\">(" + Share(n, c.machines) +
            " %)</span></li>\n";
  }
  page += "</ul></section>\n";

  std::vector<TBar> reasons, unknown, actions, certificates;
  for (const std::string& key : RequirementKeys()) {
    reasons.push_back({RequirementLabel(key) + " (" + MicrosoftCode(key) + ")", At(c.notMet, key)});
    unknown.push_back(
        {RequirementLabel(key) + " (" + MicrosoftCode(key) + ")", At(c.unknown, key)});
  }
  for (const std::string& key : ActionKeys()) {
    actions.push_back({ActionLabel(key), At(c.actions, key)});
  }
  for (const std::string& state : CertificateStates()) {
    certificates.push_back({CertificateLabel(state), At(c.certificates, state)});
  }
  page += Chart("razones", "Requisitos que no se cumplen (c\u00f3digo de Microsoft)", "Equipos",
                reasons);
  page += Chart("desconocidos", "Requisitos que no se saben", "Equipos", unknown);
  page += Chart("acciones", "Qui\u00e9n act\u00faa", "Equipos", actions);
  page += Chart("certificados", "Certificados de arranque seguro de 2023", "Equipos", certificates);
  if (!c.releases.empty()) {
    std::vector<TBar> updates;
    for (const std::string& state : UpdatesStates()) {
      updates.push_back({UpdatesLabel(state), At(c.updates, state)});
    }
    page +=
        Chart("actualizaciones", "Windows de los equipos: actualizaciones hoy", "Equipos", updates);
    page +=
        "<section aria-labelledby=\"versiones-h\"><h2 id=\"versiones-h\">Versiones de "
        "Windows</h2><div class=\"scroll\"><table id=\"versiones\"><thead><tr><th "
        "scope=\"col\">Windows</th><th scope=\"col\" class=\"n\">Equipos</th><th "
        "scope=\"col\">Actualizaciones</th></tr></thead><tbody>\n";
    for (const TCounts::TRelease& release : c.releases) {
      page += "<tr><th scope=\"row\">" + Escape(release.name) + "</th><td class=\"n\">" +
              std::to_string(release.machines) + "</td><td>" + Escape(UpdatesText(release)) +
              "</td></tr>\n";
    }
    page += "</tbody></table></div></section>\n";
  }

  page +=
      "<section aria-labelledby=\"modelos-h\"><h2 id=\"modelos-h\">Fabricantes y modelos</h2>"
      "<div class=\"scroll\"><table id=\"modelos\"><thead><tr><th scope=\"col\">Modelo</th>"
      "<th scope=\"col\" class=\"n\">Equipos</th>";
  for (const std::string& group : VerdictGroups()) {
    page += "<th scope=\"col\" class=\"n\">" + Escape(VerdictLabel(group)) + "</th>";
  }
  page += "</tr></thead><tbody>\n";
  for (const TCounts::TModel& model : c.models) {
    page += "<tr><th scope=\"row\">" + Escape(model.name) + "</th><td class=\"n\">" +
            std::to_string(model.machines) + "</td>";
    for (const std::string& group : VerdictGroups()) {
      page += "<td class=\"n\">" + std::to_string(At(model.verdicts, group)) + "</td>";
    }
    page += "</tr>\n";
  }
  page += "</tbody></table></div></section>\n";

  page += "<section aria-labelledby=\"equipos-h\"><h2 id=\"equipos-h\">Equipos (" +
          std::to_string(c.machines) +
          ")</h2><div class=\"scroll\"><table id=\"equipos\" class=\"sortable\"><thead><tr>"
          "<th scope=\"col\">Equipo</th><th scope=\"col\">Modelo</th><th scope=\"col\">Sistema</th>"
          "<th scope=\"col\">Actualizaciones</th><th scope=\"col\">Veredicto</th><th "
          "scope=\"col\">Razones</th><th scope=\"col\">Qu\u00e9 "
          "hacer</th><th scope=\"col\">Fecha (UTC)</th></tr></thead><tbody>\n";
  const std::string today = IsoDay(now);
  for (const TMachine& m : fleet.machines) {
    const std::string updates = UpdatesState(m, today);
    std::string why;
    for (const std::string& key : m.notMet) {
      why += (why.empty() ? "" : "; ") + RequirementLabel(key) + " (" + MicrosoftCode(key) + ")";
    }
    for (const std::string& key : m.unknown) {
      why += (why.empty() ? "" : "; ") + RequirementLabel(key) + ": no se sabe";
    }
    std::string advice;
    for (const std::string& text : m.advice) {
      advice += (advice.empty() ? "" : "<br>") + Escape(text);
    }
    page += "<tr><td data-label=\"Equipo\">" + Escape(m.host.empty() ? m.file : m.host) +
            "</td><td data-label=\"Modelo\">" + Escape(m.maker + " " + m.model) +
            "</td><td data-label=\"Sistema\">" +
            Escape(m.windowsRelease.empty() ? m.runningSystem : m.windowsRelease) +
            "</td><td data-label=\"Actualizaciones\">" +
            Escape(updates.empty() ? "" : UpdatesLabel(updates)) +
            "</td><td data-label=\"Veredicto\">" + Escape(VerdictLabel(VerdictGroup(m))) +
            "</td><td data-label=\"Razones\">" + Escape(why) +
            "</td><td data-label=\"Qu\u00e9 hacer\">" + advice +
            "</td><td data-label=\"Fecha (UTC)\">" + Escape(When(m.madeUtc)) + "</td></tr>\n";
  }
  page += "</tbody></table></div></section>\n";
  if (!fleet.problems.empty()) {
    page +=
        "<section aria-labelledby=\"problemas-h\"><h2 id=\"problemas-h\">Archivos que no se "
        "pudieron leer (" +
        std::to_string(fleet.problems.size()) + ")</h2><ul class=\"problems\">\n";
    for (const TProblem& problem : fleet.problems) {
      page += "<li>" + Escape(problem.file) + ": " + Escape(problem.reason) + "</li>\n";
    }
    page += "</ul></section>\n";
  }
  page += "</main>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace velmora::fleet
