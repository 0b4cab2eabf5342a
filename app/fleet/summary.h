// The fleet's summary in its three forms: text for the terminal (Spanish, at most 79
// columns), CSV (a row per machine, labels beside the keys and Microsoft's codes) and one
// self-contained page (summary_page.cpp).
#pragma once

#include <chrono>
#include <string>

#include "app/fleet/fleet.h"

namespace velmora::fleet {

// `now` gives the oldest answer's age in days, and which Windows still get updates.
std::string SummaryText(const TFleet& fleet, std::chrono::system_clock::time_point now);
std::string SummaryCsv(const TFleet& fleet, std::chrono::system_clock::time_point now);
std::string SummaryPage(const TFleet& fleet, std::chrono::system_clock::time_point now);

// Shared by the three: a share as Spanish writes it ("41,7"); the oldest answer's line
// ("La respuesta más antigua es del 2026-11-02 (46 días).", empty when none says).
std::string Share(std::size_t part, std::size_t whole);
// A Windows release's updates in a few words: "hasta el 2027-10-12", "terminaron el
// 2026-10-13", "solo ESU, hasta el 2027-10-12", "sin fecha publicada".
std::string UpdatesText(const TCounts::TRelease& release);
std::string OldestLine(const TFleet& fleet, std::chrono::system_clock::time_point now);

}  // namespace velmora::fleet
