// The real velmora-report on QEMU's models of named processors (qemu-x86_64 -cpu MODEL,
// Debian's qemu-user): its x86-64 level agrees with what glibc's ld.so says under the
// same model, and its Windows verdicts with the model's features as QEMU defines them.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ld_so.h"

namespace {

// Standard output of a command run through the shell; the words are ours, not a user's.
std::string Output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      text.append(buffer, got);
    }
    ::pclose(pipe);
  }
  return text;
}

struct ModelCase {
  const char* model;
  std::vector<std::string> windowsMissing;  // from QEMU's definition of the model
  std::vector<std::string> windows24H2Missing;
};

TEST(EmulatedProcessors, LevelAgreesWithLdSoAndVerdictsWithTheModel) {
  if (Output("command -v qemu-x86_64").empty()) {
    GTEST_SKIP() << "qemu-x86_64 (qemu-user) is not installed";
  }
  const ModelCase models[] = {
      {"qemu64", {}, {"POPCNT", "SSE4.2"}},
      {"kvm64", {"LAHF/SAHF"}, {"LAHF/SAHF", "POPCNT", "SSE4.2"}},
      {"Conroe", {"CMPXCHG16B"}, {"CMPXCHG16B", "POPCNT", "SSE4.2"}},
      {"core2duo", {}, {"POPCNT", "SSE4.2"}},
      {"Opteron_G1", {"CMPXCHG16B", "LAHF/SAHF"}, {"CMPXCHG16B", "LAHF/SAHF", "POPCNT", "SSE4.2"}},
      {"Opteron_G3", {}, {"SSE4.2"}},
      {"Nehalem", {}, {}},
      {"SandyBridge", {}, {}},
      {"Haswell", {}, {}},
      {"EPYC", {}, {}},
      // One feature removed from a model that has its level's whole list: the level
      // falls to the one below, as ld.so says under the same model.
      {"Broadwell,-movbe", {}, {}},
      {"Haswell,-abm", {}, {}},  // LZCNT
      {"Haswell,-f16c", {}, {}},
      {"Haswell,-fma", {}, {}},
      {"Haswell,-avx2", {}, {}},
      {"Haswell,-bmi2", {}, {}},
      {"Haswell,-xsave", {}, {}},  // no OSXSAVE: AVX cannot be used
      {"Nehalem,-lahf-lm", {"LAHF/SAHF"}, {"LAHF/SAHF"}},
      {"Nehalem,-popcnt", {}, {"POPCNT"}},
      {"Nehalem,-sse4.2", {}, {"SSE4.2"}},
      {"Nehalem,-cx16", {"CMPXCHG16B"}, {"CMPXCHG16B"}},
      {"Nehalem,-ssse3", {}, {}},
      {"Nehalem,-sse4.1", {}, {}},
      {"Nehalem,-pni", {}, {}},  // SSE3
  };
  int levelsSeen[5] = {};
  for (const ModelCase& m : models) {
    SCOPED_TRACE(m.model);
    const std::string out = Output(std::string("qemu-x86_64 -cpu ") + m.model + " " +
                                   VELMORA_REPORT + " --json 2>/dev/null");
    ASSERT_FALSE(out.empty());
    const nlohmann::json json = nlohmann::json::parse(out);
    const int level = json["x86_64_level"].get<int>();
    EXPECT_EQ(level, velmora::test::LdSoLevel(std::string("qemu-x86_64 -cpu ") + m.model));
    ++levelsSeen[level];
    EXPECT_EQ(json["long_mode"], true);
    EXPECT_EQ(json["requirements"]["windows_64bit"]["missing"], nlohmann::json(m.windowsMissing));
    EXPECT_EQ(json["requirements"]["windows_11_24h2"]["missing"],
              nlohmann::json(m.windows24H2Missing));
  }
  // The models span the levels that QEMU's emulator has (it has no AVX-512).
  EXPECT_GT(levelsSeen[1], 0);
  EXPECT_GT(levelsSeen[2], 0);
  EXPECT_GT(levelsSeen[3], 0);
}

// Three Windows features missing at once: the section says so in Spanish, each line
// within the report's 61 columns.
TEST(EmulatedProcessors, RequisitosForThreeMissingFeaturesStaysWithinTheReport) {
  if (Output("command -v qemu-x86_64").empty()) {
    GTEST_SKIP() << "qemu-x86_64 (qemu-user) is not installed";
  }
  const std::string out = Output(std::string("qemu-x86_64 -cpu Nehalem,-lahf-lm,-popcnt,-cx16 ") +
                                 VELMORA_REPORT + " --requisitos 2>/dev/null");
  const std::string section = out.substr(out.find("  Requisitos del juego de instrucciones\n"));
  EXPECT_NE(section.find("  Instr. Windows 10/11  :  No (faltan CMPXCHG16B y LAHF/SAHF)\n"
                         "  Instr. Win 11 24H2    :  No (faltan CMPXCHG16B, LAHF/SAHF\n"
                         "                           y POPCNT)\n"),
            std::string::npos)
      << section;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    std::size_t columns = 0;
    for (const char c : line) {
      columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    EXPECT_LE(columns, 61u) << line;
    start = end == std::string::npos ? out.size() : end + 1;
  }
  std::cout << section;
}

}  // namespace

namespace {

// Windows 11's processor requirement on a processor whose family and model Windows'
// rule admits (family 6, model 9Eh, stepping Ah: Coffee Lake, the Core i7-8700 in
// Intel's 8th-generation errata documents), with and without the two instructions
// that 24H2 and later need: QEMU's model with them removed, as a virtual machine's
// reduced model hides them.
TEST(EmulatedProcessors, Windows11ProcessorNeedsPopcntAndSse42) {
  if (Output("command -v qemu-x86_64").empty()) {
    GTEST_SKIP() << "qemu-x86_64 (qemu-user) is not installed";
  }
  const std::string coffeeLake =
      "Skylake-Client,family=6,model=158,stepping=10,"
      "model-id=Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
  const struct {
    std::string removed;
    const char* state;
    const char* text;
  } cases[] = {
      {"", "met", "S\u00ed"},
      {",-popcnt,-sse4.2", "not_met",
       "No (le faltan POPCNT y SSE4.2, sin las que Windows 11 24H2 y posteriores no arrancan)"},
      {",-popcnt", "not_met",
       "No (le falta POPCNT, sin la que Windows 11 24H2 y posteriores no arrancan)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    const std::string out = Output("qemu-x86_64 -cpu '" + coffeeLake + c.removed + "' " +
                                   VELMORA_REPORT + " --json 2>/dev/null");
    ASSERT_FALSE(out.empty());
    const nlohmann::json processor = nlohmann::json::parse(out)["windows11"]["processor"];
    EXPECT_EQ(processor["state"], c.state);
    EXPECT_EQ(processor["text"], c.text);
  }
}

}  // namespace
