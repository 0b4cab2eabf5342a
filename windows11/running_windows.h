// The running Windows named as its users know it (product, edition, version, build,
// architecture) from what Windows says of itself, and how long Microsoft keeps it up to
// date: one table of servicing dates (running_windows.cpp), each row with its source.
// Knows no platform: Windows' answers come in as facts (facts.h).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "windows11/facts.h"

namespace velmora::windows11 {

struct TRunningWindows {
  std::string product;  // "Windows 10", "Windows 11", "Windows Server 2022", "Windows 7"
  std::string edition;  // "Home", "Pro", "Enterprise", "Education", "LTSC", "IoT LTSC", "Server";
                        // empty unknown
  std::string version;  // "22H2", "24H2", …; empty unknown
  std::string build;    // "26100.2605" (with the revision when known)
  std::string architecture;  // "x64", "ARM64", "x86"; empty unknown
};

// `release`: RtlGetVersion's; `identity`: the registry's values and the native machine;
// `system64Bit`: the system's width, for a Windows too old to name its machine.
TRunningWindows NameRunningWindows(const TWindowsRelease& release,
                                   const std::optional<TWindowsIdentity>& identity,
                                   std::optional<bool> system64Bit);

// Whether Microsoft still updates it on `today`, until when, and what to do otherwise
// (on Windows 11, the newer version only where the machine meets the requirements).
struct TServicing {
  std::optional<bool> updated;                       // none: no published date for it
  std::optional<std::chrono::year_month_day> until;  // the last day of updates
  // The last day of the extended security updates (ESU), where Microsoft sells them.
  std::optional<std::chrono::year_month_day> esuUntil;
  std::string text;    // the report's words
  std::string source;  // the lifecycle page the date comes from
};
TServicing ServicingOf(const TRunningWindows& windows, std::chrono::sys_days today,
                       bool meetsRequirements = true);

// "13 de octubre de 2026".
std::string SpanishDate(std::chrono::year_month_day date);

}  // namespace velmora::windows11
