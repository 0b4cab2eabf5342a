#include "capture/document.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/file_reader.h"
#include "windows11/advice.h"

namespace velmora::capture {

namespace {

using nlohmann::json;
using windows11::TFileAnswer;

constexpr const char* kFormatName = "velmora-captura";
constexpr std::size_t kBytesPerLine = 32;

// ---- Writing ----------------------------------------------------------------------

json Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  json lines = json::array();
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
    std::string line;
    for (std::size_t i = at; i < std::min(bytes.size(), at + kBytesPerLine); ++i) {
      line += kDigits[bytes[i] >> 4];
      line += kDigits[bytes[i] & 15];
    }
    lines.push_back(line);
  }
  return lines;
}

std::string Register(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// A leaf on one line: "eax ebx ecx edx", each in eight hexadecimal digits.
json Leaf(const TCpuidLeaf& leaf) {
  return Register(leaf.eax) + " " + Register(leaf.ebx) + " " + Register(leaf.ecx) + " " +
         Register(leaf.edx);
}

template <class T>
json Optional(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// Text that is valid UTF-8 without control bytes other than tab and line ends stays
// text; anything else is hexadecimal.
bool IsPlainText(const std::vector<std::uint8_t>& bytes) {
  try {
    (void)json(std::string(bytes.begin(), bytes.end())).dump();
  } catch (const json::exception&) {
    return false;
  }
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      return false;
    }
  }
  return true;
}

json FileAnswer(const TFileAnswer& answer) {
  switch (answer.kind) {
    case TFileAnswer::TKind::kMissing:
      return {{"missing", true}};
    case TFileAnswer::TKind::kUnreadable:
      return {{"error", answer.error}};
    case TFileAnswer::TKind::kRead:
      break;
  }
  if (IsPlainText(answer.bytes)) {
    return {{"text", std::string(answer.bytes.begin(), answer.bytes.end())}};
  }
  return {{"hex", Hex(answer.bytes)}};
}

const char* FirmwareKey(windows11::TFirmwareAnswer answer) {
  switch (answer) {
    case windows11::TFirmwareAnswer::kUefi:
      return "uefi";
    case windows11::TFirmwareAnswer::kBios:
      return "bios";
    default:
      return "unknown";
  }
}

const char* TpmKey(windows11::TTpmAnswer answer) {
  switch (answer) {
    case windows11::TTpmAnswer::kNotFound:
      return "not_found";
    case windows11::TTpmAnswer::kVersion12:
      return "1.2";
    case windows11::TTpmAnswer::kVersion20:
      return "2.0";
    default:
      return "unknown";
  }
}

const char* StyleKey(windows11::TPartitionStyle style) {
  return style == windows11::TPartitionStyle::kGpt ? "gpt" : "mbr";
}

json WindowsAnswers(const TWindowsAnswers& w) {
  json out = json::object();
  if (w.logicalProcessors)
    out["logical_processors"] = Optional(*w.logicalProcessors);
  if (w.registryMhz)
    out["registry_mhz"] = Optional(*w.registryMhz);
  if (w.platformMask)
    out["platform_mask"] = Optional(*w.platformMask);
  if (w.installedKib)
    out["installed_kib"] = Optional(*w.installedKib);
  if (w.usableBytes)
    out["usable_bytes"] = Optional(*w.usableBytes);
  if (const auto& v = w.systemVolume) {
    out["system_volume"] = {
        {"bytes", Optional(v->bytes)},
        {"partition_style", v->style ? json(StyleKey(*v->style)) : json(nullptr)},
        {"raw", v->raw},
        {"unknown", v->unknown}};
  }
  if (w.firmware)
    out["firmware"] = FirmwareKey(*w.firmware);
  if (const auto& s = w.secureBoot) {
    out["secure_boot"] = {{"enabled", Optional(s->enabled)}, {"capable", Optional(s->capable)}};
  }
  if (w.tpm)
    out["tpm"] = TpmKey(*w.tpm);
  if (const auto& k = w.secureBootKeys) {
    const char* tell = windows11::ActionKey(k->tell);
    out["secure_boot_keys"] =
        k->value ? json{{"kek", k->value->kek}, {"db", k->value->db}}
                 : json{{"unknown", k->unknown}, {"tell", tell ? json(tell) : json(nullptr)}};
  }
  if (const auto& c = w.certificateServicing) {
    out["certificate_servicing"] =
        *c ? json{{"status", (*c)->status},
                  {"windows_ca_capable", Optional((*c)->windowsCaCapable)},
                  {"available_updates", Optional((*c)->availableUpdates)},
                  {"error", Optional((*c)->error)},
                  {"event", (*c)->event ? json{{"id", (*c)->event->id},
                                               {"time_utc", (*c)->event->timeUtc},
                                               {"skip_reason", (*c)->event->skipReason}}
                                        : json(nullptr)},
                  {"event_unknown", (*c)->eventUnknown}}
           : json(nullptr);
  }
  if (const auto& i = w.identity) {
    out["identity"] = *i ? json{{"edition_id", (*i)->editionId},
                                {"display_version", (*i)->displayVersion},
                                {"installation_type", (*i)->installationType},
                                {"revision", Optional((*i)->revision)},
                                {"native_machine", Optional((*i)->nativeMachine)}}
                         : json(nullptr);
  }
  if (const auto& r = w.release) {
    out["release"] =
        *r ? json{{"major", (*r)->major}, {"minor", (*r)->minor}, {"build", (*r)->build}}
           : json(nullptr);
  }
  return out;
}

json LinuxAnswers(const TLinuxAnswers& l) {
  json out = {{"files", json::object()},
              {"exists", json::object()},
              {"canonical", json::object()},
              {"has_entries", json::object()},
              {"disk_starts", json::object()}};
  for (const auto& [path, answer] : l.files)
    out["files"][path] = FileAnswer(answer);
  for (const auto& [path, answer] : l.exists)
    out["exists"][path] = answer;
  for (const auto& [path, answer] : l.canonical)
    out["canonical"][path] = Optional(answer);
  for (const auto& [path, answer] : l.hasEntries)
    out["has_entries"][path] = answer;
  for (const auto& [path, answer] : l.diskStarts) {
    out["disk_starts"][path] = answer ? Hex(*answer) : json(nullptr);
  }
  return out;
}

// ---- Reading ----------------------------------------------------------------------

[[noreturn]] void Wrong(const std::string& field, const std::string& what) {
  throw ECaptureError("la captura no es válida: «" + field + "» " + what);
}

const json& Field(const json& object, const std::string& path, const char* key) {
  if (!object.is_object()) {
    Wrong(path, "no es un objeto");
  }
  const auto found = object.find(key);
  if (found == object.end()) {
    Wrong(path.empty() ? key : path + "." + key, "falta");
  }
  return *found;
}

std::string Text(const json& value, const std::string& path) {
  if (!value.is_string()) {
    Wrong(path, "no es un texto");
  }
  return value.get<std::string>();
}

bool Boolean(const json& value, const std::string& path) {
  if (!value.is_boolean()) {
    Wrong(path, "no es true ni false");
  }
  return value.get<bool>();
}

template <class T>
T Number(const json& value, const std::string& path) {
  if (!value.is_number_unsigned() &&
      !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    Wrong(path, "no es un número entero positivo");
  }
  const std::uint64_t number = value.get<std::uint64_t>();
  if (number > std::numeric_limits<T>::max()) {
    Wrong(path, "es demasiado grande");
  }
  return static_cast<T>(number);
}

template <class T>
std::optional<T> OptionalNumber(const json& value, const std::string& path) {
  return value.is_null() ? std::nullopt : std::optional<T>(Number<T>(value, path));
}

std::optional<bool> OptionalBoolean(const json& value, const std::string& path) {
  return value.is_null() ? std::nullopt : std::optional<bool>(Boolean(value, path));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::vector<std::uint8_t> Bytes(const json& value, const std::string& path) {
  if (!value.is_array()) {
    Wrong(path, "no es una lista de líneas hexadecimales");
  }
  std::vector<std::uint8_t> bytes;
  for (const json& line : value) {
    const std::string text = Text(line, path);
    if (text.size() % 2 != 0) {
      Wrong(path, "tiene una línea de longitud impar");
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
      const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
      if (high < 0 || low < 0) {
        Wrong(path, "tiene algo que no es hexadecimal");
      }
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
  }
  return bytes;
}

std::uint32_t RegisterValue(const json& value, const std::string& path) {
  const std::string text = Text(value, path);
  if (text.size() != 8) {
    Wrong(path, "no tiene ocho cifras hexadecimales");
  }
  std::uint32_t number = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) {
      Wrong(path, "tiene algo que no es hexadecimal");
    }
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

TCpuidLeaf ReadLeaf(const json& value, const std::string& path) {
  const std::string text = Text(value, path);
  if (text.size() != 35 || text[8] != ' ' || text[17] != ' ' || text[26] != ' ') {
    Wrong(path, "no son los cuatro registros EAX, EBX, ECX y EDX");
  }
  return {RegisterValue(text.substr(0, 8), path), RegisterValue(text.substr(9, 8), path),
          RegisterValue(text.substr(18, 8), path), RegisterValue(text.substr(27, 8), path)};
}

std::vector<std::string> Texts(const json& value, const std::string& path) {
  if (!value.is_array()) {
    Wrong(path, "no es una lista de textos");
  }
  std::vector<std::string> texts;
  for (const json& item : value) {
    texts.push_back(Text(item, path));
  }
  return texts;
}

template <class Enum>
Enum Keyed(const json& value, const std::string& path,
           std::initializer_list<std::pair<const char*, Enum>> keys) {
  const std::string text = Text(value, path);
  for (const auto& [key, answer] : keys) {
    if (text == key) {
      return answer;
    }
  }
  Wrong(path, "tiene un valor desconocido: «" + text + "»");
}

TFileAnswer ReadFileAnswer(const json& value, const std::string& path) {
  if (!value.is_object() || value.size() != 1) {
    Wrong(path, "no es uno de missing, error, text o hex");
  }
  if (value.contains("missing")) {
    return TFileAnswer::Missing();
  }
  if (value.contains("error")) {
    return TFileAnswer::Unreadable(Text(value["error"], path + ".error"));
  }
  if (value.contains("text")) {
    const std::string text = Text(value["text"], path + ".text");
    return TFileAnswer::Read({text.begin(), text.end()});
  }
  if (value.contains("hex")) {
    return TFileAnswer::Read(Bytes(value["hex"], path + ".hex"));
  }
  Wrong(path, "no es uno de missing, error, text o hex");
}

template <class Answer, class Read>
void ReadMap(const json& object, const std::string& path, std::map<std::string, Answer>& into,
             Read read) {
  if (!object.is_object()) {
    Wrong(path, "no es un objeto");
  }
  for (const auto& [key, value] : object.items()) {
    into[key] = read(value, path + "[" + key + "]");
  }
}

TLinuxAnswers ReadLinux(const json& l) {
  TLinuxAnswers out;
  ReadMap(Field(l, "linux", "files"), "linux.files", out.files, ReadFileAnswer);
  ReadMap(Field(l, "linux", "exists"), "linux.exists", out.exists, Boolean);
  ReadMap(Field(l, "linux", "canonical"), "linux.canonical", out.canonical,
          [](const json& v, const std::string& p) {
            return v.is_null() ? std::nullopt : std::optional<std::string>(Text(v, p));
          });
  ReadMap(Field(l, "linux", "has_entries"), "linux.has_entries", out.hasEntries, Boolean);
  ReadMap(Field(l, "linux", "disk_starts"), "linux.disk_starts", out.diskStarts,
          [](const json& v, const std::string& p) {
            return v.is_null() ? std::nullopt
                               : std::optional<std::vector<std::uint8_t>>(Bytes(v, p));
          });
  return out;
}

TWindowsAnswers ReadWindows(const json& w) {
  if (!w.is_object()) {
    Wrong("windows", "no es un objeto");
  }
  TWindowsAnswers out;
  const auto has = [&](const char* key) { return w.contains(key); };
  const auto path = [](const char* key) { return std::string("windows.") + key; };
  if (has("logical_processors"))
    out.logicalProcessors =
        OptionalNumber<unsigned>(w["logical_processors"], path("logical_processors"));
  if (has("registry_mhz"))
    out.registryMhz = OptionalNumber<unsigned>(w["registry_mhz"], path("registry_mhz"));
  if (has("platform_mask"))
    out.platformMask = OptionalNumber<unsigned>(w["platform_mask"], path("platform_mask"));
  if (has("installed_kib"))
    out.installedKib = OptionalNumber<std::uint64_t>(w["installed_kib"], path("installed_kib"));
  if (has("usable_bytes"))
    out.usableBytes = OptionalNumber<std::uint64_t>(w["usable_bytes"], path("usable_bytes"));
  if (has("system_volume")) {
    const json& v = w["system_volume"];
    const std::string p = path("system_volume");
    windows11::TSystemVolume volume;
    volume.bytes = OptionalNumber<std::uint64_t>(Field(v, p, "bytes"), p + ".bytes");
    const json& style = Field(v, p, "partition_style");
    if (!style.is_null()) {
      volume.style = Keyed<windows11::TPartitionStyle>(
          style, p + ".partition_style",
          {{"gpt", windows11::TPartitionStyle::kGpt}, {"mbr", windows11::TPartitionStyle::kMbr}});
    }
    volume.raw = Boolean(Field(v, p, "raw"), p + ".raw");
    volume.unknown = Text(Field(v, p, "unknown"), p + ".unknown");
    out.systemVolume = volume;
  }
  if (has("firmware")) {
    out.firmware =
        Keyed<windows11::TFirmwareAnswer>(w["firmware"], path("firmware"),
                                          {{"uefi", windows11::TFirmwareAnswer::kUefi},
                                           {"bios", windows11::TFirmwareAnswer::kBios},
                                           {"unknown", windows11::TFirmwareAnswer::kUnknown}});
  }
  if (has("secure_boot")) {
    const json& s = w["secure_boot"];
    const std::string p = path("secure_boot");
    out.secureBoot =
        windows11::TSecureBootAnswer{OptionalBoolean(Field(s, p, "enabled"), p + ".enabled"),
                                     OptionalBoolean(Field(s, p, "capable"), p + ".capable")};
  }
  if (has("tpm")) {
    out.tpm = Keyed<windows11::TTpmAnswer>(w["tpm"], path("tpm"),
                                           {{"unknown", windows11::TTpmAnswer::kUnknown},
                                            {"not_found", windows11::TTpmAnswer::kNotFound},
                                            {"1.2", windows11::TTpmAnswer::kVersion12},
                                            {"2.0", windows11::TTpmAnswer::kVersion20}});
  }
  if (has("secure_boot_keys")) {
    const json& k = w["secure_boot_keys"];
    const std::string p = path("secure_boot_keys");
    if (k.is_object() && k.contains("kek")) {
      out.secureBootKeys = windows11::TMeasured<windows11::TSecureBootKeys>::Of(
          {Texts(k["kek"], p + ".kek"), Texts(Field(k, p, "db"), p + ".db")});
    } else {
      windows11::TAction tell = windows11::TAction::kNone;
      const json& told = Field(k, p, "tell");
      if (!told.is_null()) {
        tell = Keyed<windows11::TAction>(told, p + ".tell",
                                         {{"firmware_setup", windows11::TAction::kFirmwareSetup},
                                          {"firmware_update", windows11::TAction::kFirmwareUpdate},
                                          {"windows_tool", windows11::TAction::kWindowsTool},
                                          {"new_hardware", windows11::TAction::kNewHardware},
                                          {"virtual_machine", windows11::TAction::kVirtualMachine},
                                          {"more_rights", windows11::TAction::kMoreRights}});
      }
      out.secureBootKeys = windows11::TMeasured<windows11::TSecureBootKeys>::Unknown(
          Text(Field(k, p, "unknown"), p + ".unknown"), tell);
    }
  }
  if (has("certificate_servicing")) {
    const json& c = w["certificate_servicing"];
    const std::string p = path("certificate_servicing");
    out.certificateServicing.emplace();
    if (!c.is_null()) {
      out.certificateServicing->emplace();
      windows11::TCertificateServicing& servicing = **out.certificateServicing;
      servicing.status = Text(Field(c, p, "status"), p + ".status");
      servicing.windowsCaCapable = OptionalNumber<std::uint32_t>(Field(c, p, "windows_ca_capable"),
                                                                 p + ".windows_ca_capable");
      // Captures made before Velmora read the update's steps and the System log lack
      // the rest.
      const auto later = [&](const char* key) {
        return c.contains(key) ? OptionalNumber<std::uint32_t>(c[key], p + "." + key)
                               : std::nullopt;
      };
      servicing.availableUpdates = later("available_updates");
      servicing.error = later("error");
      if (c.contains("event_unknown")) {
        servicing.eventUnknown = Text(c["event_unknown"], p + ".event_unknown");
      }
      if (c.contains("event") && !c["event"].is_null()) {
        const json& e = c["event"];
        const std::string q = p + ".event";
        servicing.event =
            windows11::TSecureBootEvent{Number<unsigned>(Field(e, q, "id"), q + ".id"),
                                        Text(Field(e, q, "time_utc"), q + ".time_utc"),
                                        Text(Field(e, q, "skip_reason"), q + ".skip_reason")};
      }
    }
  }
  if (has("identity")) {
    const json& i = w["identity"];
    const std::string p = path("identity");
    out.identity.emplace();
    if (!i.is_null()) {
      *out.identity = windows11::TWindowsIdentity{
          Text(Field(i, p, "edition_id"), p + ".edition_id"),
          Text(Field(i, p, "display_version"), p + ".display_version"),
          Text(Field(i, p, "installation_type"), p + ".installation_type"),
          OptionalNumber<unsigned>(Field(i, p, "revision"), p + ".revision"),
          OptionalNumber<unsigned>(Field(i, p, "native_machine"), p + ".native_machine")};
    }
  }
  if (has("release")) {
    const json& r = w["release"];
    const std::string p = path("release");
    out.release.emplace();
    if (!r.is_null()) {
      *out.release =
          windows11::TWindowsRelease{Number<unsigned>(Field(r, p, "major"), p + ".major"),
                                     Number<unsigned>(Field(r, p, "minor"), p + ".minor"),
                                     Number<unsigned>(Field(r, p, "build"), p + ".build")};
    }
  }
  return out;
}

TCpuidSnapshot ReadProcessor(const json& c) {
  TCpuidSnapshot s;
  s.hasCpuid = Boolean(Field(c, "cpuid", "has_cpuid"), "cpuid.has_cpuid");
  s.basic = ReadLeaf(Field(c, "cpuid", "00000000"), "cpuid.00000000");
  s.features = ReadLeaf(Field(c, "cpuid", "00000001"), "cpuid.00000001");
  s.structured = ReadLeaf(Field(c, "cpuid", "00000007"), "cpuid.00000007");
  s.highestExtended =
      RegisterValue(Field(c, "cpuid", "highest_extended"), "cpuid.highest_extended");
  s.extendedFeatures = ReadLeaf(Field(c, "cpuid", "80000001"), "cpuid.80000001");
  const json& brand = Field(c, "cpuid", "brand");
  if (!brand.is_null()) {
    if (!brand.is_array() || brand.size() != 3) {
      Wrong("cpuid.brand", "no son las tres hojas 80000002h a 80000004h");
    }
    s.brand = std::array<TCpuidLeaf, 3>{ReadLeaf(brand[0], "cpuid.brand"),
                                        ReadLeaf(brand[1], "cpuid.brand"),
                                        ReadLeaf(brand[2], "cpuid.brand")};
  }
  const json& xcr0 = Field(c, "cpuid", "xcr0");
  if (!xcr0.is_null()) {
    const std::string text = Text(xcr0, "cpuid.xcr0");
    if (text.size() != 16) {
      Wrong("cpuid.xcr0", "no tiene dieciséis cifras hexadecimales");
    }
    s.xcr0 = (std::uint64_t{RegisterValue(text.substr(0, 8), "cpuid.xcr0")} << 32) |
             RegisterValue(text.substr(8), "cpuid.xcr0");
  }
  return s;
}

TTableAnswer ReadTable(const json& t) {
  TTableAnswer answer;
  if (t.is_null()) {
    return answer;
  }
  if (t.is_object() && t.contains("error")) {
    answer.error = Text(t["error"], "smbios.error");
    return answer;
  }
  TRawSMBiosTable table;
  const json& version = Field(t, "smbios", "version");
  if (!version.is_array() || version.size() != 3) {
    Wrong("smbios.version", "no es [mayor, menor, revisión]");
  }
  table.MajorVersion = Number<std::uint8_t>(version[0], "smbios.version");
  table.MinorVersion = Number<std::uint8_t>(version[1], "smbios.version");
  table.DmiRevision = Number<std::uint8_t>(version[2], "smbios.version");
  table.Origin = Text(Field(t, "smbios", "origin"), "smbios.origin");
  table.Data = Bytes(Field(t, "smbios", "data"), "smbios.data");
  // The length the system gave: a table cut or lengthened by hand no longer has it.
  const std::size_t length = Number<std::size_t>(Field(t, "smbios", "length"), "smbios.length");
  if (length != table.Data.size()) {
    throw ECaptureError("la tabla SMBIOS de la captura dice medir " + std::to_string(length) +
                        " bytes y trae " + std::to_string(table.Data.size()) +
                        ": está cortada o editada");
  }
  answer.table = std::move(table);
  return answer;
}

}  // namespace

std::string CaptureText(const TCapture& c) {
  json document = {
      {"format", kFormatName},
      {"format_version", c.formatVersion},
      {"velmora_version", c.velmoraVersion},
      {"made_utc", c.madeUtc},
      {"system", c.system == TSystemKind::kWindows ? "windows" : "linux"},
      {"program_bits", c.programBits},
      {"hostname", c.hostName},
      {"os_64bit", c.operatingSystemIs64Bit},
      {"operating_system", {{"name", c.runningSystem.name}, {"version", c.runningSystem.version}}},
  };
  const TCpuidSnapshot& p = c.processor;
  json brand = nullptr;
  if (p.brand) {
    brand = json::array({Leaf((*p.brand)[0]), Leaf((*p.brand)[1]), Leaf((*p.brand)[2])});
  }
  document["cpuid"] = {{"has_cpuid", p.hasCpuid},
                       {"00000000", Leaf(p.basic)},
                       {"00000001", Leaf(p.features)},
                       {"00000007", Leaf(p.structured)},
                       {"highest_extended", Register(p.highestExtended)},
                       {"80000001", Leaf(p.extendedFeatures)},
                       {"brand", brand},
                       {"xcr0", p.xcr0 ? json(Register(static_cast<std::uint32_t>(*p.xcr0 >> 32)) +
                                              Register(static_cast<std::uint32_t>(*p.xcr0)))
                                       : json(nullptr)}};
  if (c.table.error) {
    document["smbios"] = {{"error", *c.table.error}};
  } else if (const auto& t = c.table.table) {
    document["smbios"] = {{"origin", t->Origin},
                          {"version", {t->MajorVersion, t->MinorVersion, t->DmiRevision}},
                          {"length", t->Data.size()},
                          {"data", Hex(t->Data)}};
  } else {
    document["smbios"] = nullptr;
  }
  document["system_processors"] =
      c.systemProcessorsOrigin
          ? json{{"origin", *c.systemProcessorsOrigin}, {"names", c.systemProcessorNames}}
          : json(nullptr);
  if (c.linuxAnswers) {
    document["linux"] = LinuxAnswers(*c.linuxAnswers);
  }
  if (c.windowsAnswers) {
    document["windows"] = WindowsAnswers(*c.windowsAnswers);
  }
  // ASCII (\u escapes), as the JSON report: the same bytes on every console and editor.
  return document.dump(1, ' ', true, json::error_handler_t::replace) + "\n";
}

TCapture ReadCapture(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    throw ECaptureError("la captura está vacía");
  }
  json document;
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error& error) {
    throw ECaptureError("la captura no es JSON válido (byte " + std::to_string(error.byte) +
                        "): está cortada o dañada");
  } catch (const json::exception&) {
    // A number past what JSON's readers hold (1e999), and the like.
    throw ECaptureError("la captura no es JSON válido: tiene un número fuera de rango");
  }
  if (!document.is_object() || !document.contains("format") || document["format"] != kFormatName) {
    throw ECaptureError("el archivo no es una captura de Velmora (falta «format»: «" +
                        std::string(kFormatName) + "»)");
  }
  TCapture c;
  c.formatVersion = Number<int>(Field(document, "", "format_version"), "format_version");
  if (c.formatVersion < 1 || c.formatVersion > kFormatVersion) {
    throw ECaptureError("la captura es de la versión " + std::to_string(c.formatVersion) +
                        " del formato; esta versión de Velmora lee hasta la " +
                        std::to_string(kFormatVersion) + ": hace falta una versión más nueva");
  }
  c.velmoraVersion = Text(Field(document, "", "velmora_version"), "velmora_version");
  c.madeUtc = Text(Field(document, "", "made_utc"), "made_utc");
  c.system =
      Keyed<TSystemKind>(Field(document, "", "system"), "system",
                         {{"linux", TSystemKind::kLinux}, {"windows", TSystemKind::kWindows}});
  c.programBits = Number<int>(Field(document, "", "program_bits"), "program_bits");
  if (c.programBits != 32 && c.programBits != 64) {
    Wrong("program_bits", "no es 32 ni 64");
  }
  c.hostName = Text(Field(document, "", "hostname"), "hostname");
  c.operatingSystemIs64Bit = Boolean(Field(document, "", "os_64bit"), "os_64bit");
  if (document.contains("operating_system")) {  // kept since a later 1.0.0 build
    const json& system = document["operating_system"];
    c.runningSystem = {
        Text(Field(system, "operating_system", "name"), "operating_system.name"),
        Text(Field(system, "operating_system", "version"), "operating_system.version")};
  }
  c.processor = ReadProcessor(Field(document, "", "cpuid"));
  c.table = ReadTable(Field(document, "", "smbios"));
  const json& processors = Field(document, "", "system_processors");
  if (!processors.is_null()) {
    c.systemProcessorsOrigin =
        Text(Field(processors, "system_processors", "origin"), "system_processors.origin");
    c.systemProcessorNames =
        Texts(Field(processors, "system_processors", "names"), "system_processors.names");
  }
  if (c.system == TSystemKind::kLinux) {
    c.linuxAnswers = ReadLinux(Field(document, "", "linux"));
  } else {
    c.windowsAnswers = ReadWindows(Field(document, "", "windows"));
  }
  return c;
}

TCapture ReadCaptureFile(const std::string& path) {
  platform::TFileContents file;
  try {
    file = platform::ReadSmallFile(path, kMaxCaptureBytes);
  } catch (const platform::EFileError& error) {
    throw ECaptureError(error.what());
  }
  return ReadCapture(file.Bytes);
}

}  // namespace velmora::capture
