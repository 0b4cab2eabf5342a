#include "windows11/running_windows.h"

#include <array>

namespace velmora::windows11 {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr year_month_day Date(int y, unsigned m, unsigned d) {
  return year_month_day{year(y), month(m), day(d)};
}

// Windows 10's and 11's versions by build (Microsoft's release information pages).
struct TBuildVersion {
  unsigned build;
  const char* version;
};
constexpr TBuildVersion kVersions[] = {
    {10240, "1507"}, {10586, "1511"}, {14393, "1607"}, {15063, "1703"}, {16299, "1709"},
    {17134, "1803"}, {17763, "1809"}, {18362, "1903"}, {18363, "1909"}, {19041, "2004"},
    {19042, "20H2"}, {19043, "21H1"}, {19044, "21H2"}, {19045, "22H2"}, {22000, "21H2"},
    {22621, "22H2"}, {22631, "23H2"}, {26100, "24H2"}, {26200, "25H2"}};

// Windows Server by build (Microsoft's Windows Server release information).
constexpr TBuildVersion kServers[] = {{14393, "Windows Server 2016"},
                                      {17763, "Windows Server 2019"},
                                      {20348, "Windows Server 2022"},
                                      {26100, "Windows Server 2025"}};

// The servicing channel an edition follows: Home and Pro; Enterprise and Education;
// the long-term channels; Server.
enum class TChannel { kConsumer, kBusiness, kLtsc, kIotLtsc, kServer, kNone };

TChannel ChannelOf(const std::string& edition) {
  if (edition == "Home" || edition == "Pro")
    return TChannel::kConsumer;
  if (edition == "Enterprise" || edition == "Education")
    return TChannel::kBusiness;
  if (edition == "LTSC")
    return TChannel::kLtsc;
  if (edition == "IoT LTSC")
    return TChannel::kIotLtsc;
  if (edition == "Server")
    return TChannel::kServer;
  return TChannel::kNone;
}

// The last day each version gets updates, one row per product, channel and version (or
// build, for the long-term channels and Server), from Microsoft's lifecycle pages.
struct TServicingRow {
  const char* product;
  TChannel channel;
  const char* version;  // empty: any version of that build
  unsigned build;       // 0: any build of that version
  year_month_day end;
  // With extended security updates for Windows 10 22H2 (ESU): their last day.
  std::optional<year_month_day> esuEnd;
  const char* source;
};
constexpr const char* kW11Consumer =
    "learn.microsoft.com/lifecycle/products/windows-11-home-and-pro";
constexpr const char* kW11Business =
    "learn.microsoft.com/lifecycle/products/windows-11-enterprise-and-education";
constexpr const char* kW10Consumer =
    "learn.microsoft.com/lifecycle/products/windows-10-home-and-pro";
constexpr const char* kW10Business =
    "learn.microsoft.com/lifecycle/products/windows-10-enterprise-and-education";
const TServicingRow kServicing[] = {
    {"Windows 11", TChannel::kConsumer, "21H2", 0, Date(2023, 10, 10), {}, kW11Consumer},
    {"Windows 11", TChannel::kConsumer, "22H2", 0, Date(2024, 10, 8), {}, kW11Consumer},
    {"Windows 11", TChannel::kConsumer, "23H2", 0, Date(2025, 11, 11), {}, kW11Consumer},
    {"Windows 11", TChannel::kConsumer, "24H2", 0, Date(2026, 10, 13), {}, kW11Consumer},
    {"Windows 11", TChannel::kConsumer, "25H2", 0, Date(2027, 10, 12), {}, kW11Consumer},
    {"Windows 11", TChannel::kBusiness, "21H2", 0, Date(2024, 10, 8), {}, kW11Business},
    {"Windows 11", TChannel::kBusiness, "22H2", 0, Date(2025, 10, 14), {}, kW11Business},
    {"Windows 11", TChannel::kBusiness, "23H2", 0, Date(2026, 11, 10), {}, kW11Business},
    {"Windows 11", TChannel::kBusiness, "24H2", 0, Date(2027, 10, 12), {}, kW11Business},
    {"Windows 11", TChannel::kBusiness, "25H2", 0, Date(2028, 10, 10), {}, kW11Business},
    {"Windows 11",
     TChannel::kLtsc,
     "",
     26100,
     Date(2029, 10, 9),
     {},
     "learn.microsoft.com/lifecycle/products/windows-11-enterprise-ltsc-2024"},
    {"Windows 11",
     TChannel::kIotLtsc,
     "",
     26100,
     Date(2034, 10, 10),
     {},
     "learn.microsoft.com/lifecycle/products/windows-11-iot-enterprise-ltsc-2024"},
    {"Windows 10", TChannel::kConsumer, "21H2", 0, Date(2023, 6, 13), {}, kW10Consumer},
    {"Windows 10", TChannel::kConsumer, "22H2", 0, Date(2025, 10, 14), Date(2027, 10, 12),
     kW10Consumer},
    {"Windows 10", TChannel::kBusiness, "21H2", 0, Date(2024, 6, 11), {}, kW10Business},
    {"Windows 10", TChannel::kBusiness, "22H2", 0, Date(2025, 10, 14), Date(2028, 10, 10),
     kW10Business},
    {"Windows 10",
     TChannel::kLtsc,
     "",
     19044,
     Date(2027, 1, 12),
     {},
     "learn.microsoft.com/lifecycle/products/windows-10-enterprise-ltsc-2021"},
    {"Windows 10",
     TChannel::kIotLtsc,
     "",
     19044,
     Date(2032, 1, 13),
     {},
     "learn.microsoft.com/lifecycle/products/windows-10-iot-enterprise-ltsc-2021"},
    {"Windows 10",
     TChannel::kLtsc,
     "",
     17763,
     Date(2029, 1, 9),
     {},
     "learn.microsoft.com/lifecycle/products/windows-10-enterprise-ltsc-2019"},
    {"Windows Server 2016",
     TChannel::kServer,
     "",
     14393,
     Date(2027, 1, 12),
     {},
     "learn.microsoft.com/lifecycle/products/windows-server-2016"},
    {"Windows Server 2019",
     TChannel::kServer,
     "",
     17763,
     Date(2029, 1, 9),
     {},
     "learn.microsoft.com/lifecycle/products/windows-server-2019"},
    {"Windows Server 2022",
     TChannel::kServer,
     "",
     20348,
     Date(2031, 10, 14),
     {},
     "learn.microsoft.com/lifecycle/products/windows-server-2022"},
    {"Windows Server 2025",
     TChannel::kServer,
     "",
     26100,
     Date(2034, 11, 14),
     {},
     "learn.microsoft.com/lifecycle/products/windows-server-2025"},
    {"Windows 7",
     TChannel::kNone,
     "",
     0,
     Date(2020, 1, 14),
     {},
     "learn.microsoft.com/lifecycle/products/windows-7"},
    {"Windows 8.1",
     TChannel::kNone,
     "",
     0,
     Date(2023, 1, 10),
     {},
     "learn.microsoft.com/lifecycle/products/windows-81"},
};

std::string Edition(const std::string& id) {
  if (id.rfind("IoTEnterpriseS", 0) == 0)
    return "IoT LTSC";
  if (id.rfind("EnterpriseS", 0) == 0)
    return "LTSC";
  if (id.rfind("Server", 0) == 0)
    return "Server";
  if (id.rfind("Core", 0) == 0)
    return "Home";
  if (id.rfind("Professional", 0) == 0)
    return "Pro";
  if (id.rfind("Education", 0) == 0)
    return "Education";
  if (id.rfind("Enterprise", 0) == 0 || id.rfind("IoTEnterprise", 0) == 0)
    return "Enterprise";
  return id;
}

const char* Find(const TBuildVersion* first, const TBuildVersion* last, unsigned build) {
  for (; first != last; ++first) {
    if (first->build == build)
      return first->version;
  }
  return nullptr;
}

}  // namespace

std::string SpanishDate(year_month_day date) {
  static constexpr std::array<const char*, 12> kMonths = {
      "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  return std::to_string(static_cast<unsigned>(date.day())) + " de " +
         kMonths[static_cast<unsigned>(date.month()) - 1] + " de " +
         std::to_string(static_cast<int>(date.year()));
}

TRunningWindows NameRunningWindows(const TWindowsRelease& release,
                                   const std::optional<TWindowsIdentity>& identity,
                                   std::optional<bool> system64Bit) {
  TRunningWindows w;
  const TWindowsIdentity id = identity.value_or(TWindowsIdentity{});
  const bool server = id.installationType == "Server" || id.editionId.rfind("Server", 0) == 0;
  if (release.major == 10 && release.minor == 0) {
    if (server) {
      const char* name = Find(std::begin(kServers), std::end(kServers), release.build);
      w.product = name ? name : "Windows Server";
    } else {
      w.product = release.build >= 22000 ? "Windows 11" : "Windows 10";
    }
    const char* version = Find(std::begin(kVersions), std::end(kVersions), release.build);
    w.version = !id.displayVersion.empty() ? id.displayVersion : version ? version : "";
  } else if (release.major == 6) {
    static constexpr std::array<const char*, 4> kNames = {"Windows Vista", "Windows 7", "Windows 8",
                                                          "Windows 8.1"};
    w.product = release.minor < kNames.size() ? kNames[release.minor] : "";
  }
  w.edition = server ? "Server" : Edition(id.editionId);
  w.build = std::to_string(release.build) +
            (id.revision ? "." + std::to_string(*id.revision) : std::string());
  if (id.nativeMachine) {
    w.architecture = *id.nativeMachine == kMachineAmd64   ? "x64"
                     : *id.nativeMachine == kMachineArm64 ? "ARM64"
                     : *id.nativeMachine == kMachineI386  ? "x86"
                                                          : "";
  } else if (system64Bit) {
    // Before IsWow64Process2 (Windows 10 1511) no ARM64 Windows existed.
    w.architecture = *system64Bit ? "x64" : "x86";
  }
  return w;
}

TServicing ServicingOf(const TRunningWindows& w, std::chrono::sys_days today,
                       bool meetsRequirements) {
  const TChannel channel = ChannelOf(w.edition);
  const unsigned build =
      static_cast<unsigned>(std::stoul("0" + w.build.substr(0, w.build.find('.'))));
  for (const TServicingRow& row : kServicing) {
    const bool product = w.product == row.product;
    const bool kind = row.channel == TChannel::kNone || row.channel == channel;
    const bool which = (*row.version != '\0' && w.version == row.version) ||
                       (row.build != 0 && build == row.build) ||
                       (*row.version == '\0' && row.build == 0);
    if (!product || !kind || !which) {
      continue;
    }
    TServicing s;
    s.source = row.source;
    s.until = row.end;
    s.esuUntil = row.esuEnd;
    s.updated = today <= std::chrono::sys_days(row.end);
    if (*s.updated) {
      s.text = "recibe actualizaciones hasta el " + SpanishDate(row.end);
    } else if (row.esuEnd && today <= std::chrono::sys_days(*row.esuEnd)) {
      s.text = "sin actualizaciones desde el " + SpanishDate(row.end) +
               "; con las de seguridad ampliadas (ESU), hasta el " + SpanishDate(*row.esuEnd);
    } else if (w.product == "Windows 11") {
      s.text =
          "sin actualizaciones desde el " + SpanishDate(row.end) +
          (meetsRequirements ? ": Windows Update instala la versi\u00f3n nueva"
                             : "; la versi\u00f3n nueva pide un equipo que cumpla los requisitos");
    } else {
      s.text = "sin actualizaciones desde el " + SpanishDate(row.end);
    }
    return s;
  }
  TServicing s;
  s.text = "Microsoft no ha publicado hasta cu\u00e1ndo recibe actualizaciones";
  return s;
}

}  // namespace velmora::windows11
