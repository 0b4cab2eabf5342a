// The machine's and the running Linux's names: the host name as uname(2) gives it, the
// system's from os-release, as os-release(5) lets a system write it.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "platform/host_name.h"
#include "platform/os_release.h"
#include "support/temp_dir.h"

namespace velmora::platform {
namespace {

void Write(const test::TTempDir& root, const std::string& name, const std::string& text) {
  root.Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(OsRelease, NamesTheSystemAsOsReleaseWritesIt) {
  const struct {
    const char* text;
    const char* name;
    const char* version;
  } cases[] = {
      // Debian 12's own file.
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
       "VERSION_ID=\"12\"\n",
       "Debian GNU/Linux 12 (bookworm)", "12"},
      // os-release(5): values bare, in single quotes, or with backslash escapes.
      {"PRETTY_NAME='Fedora Linux 41'\nVERSION_ID=41\n", "Fedora Linux 41", "41"},
      {"PRETTY_NAME=\"Mi \\\"sistema\\\"\"\n", "Mi \"sistema\"", ""},
      // A system that says neither.
      {"NAME=Alpine\n", "", ""},
  };
  for (const auto& c : cases) {
    test::TTempDir root;
    Write(root, "etc/os-release", c.text);
    const TSystemName system = OsRelease(root.path().string());
    EXPECT_EQ(system.name, c.name) << c.text;
    EXPECT_EQ(system.version, c.version) << c.text;
  }
  // Without /etc/os-release, /usr/lib/os-release; without either, nothing.
  test::TTempDir root;
  Write(root, "usr/lib/os-release", "PRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\n");
  EXPECT_EQ(OsRelease(root.path().string()).name, "Ubuntu 24.04.1 LTS");
  test::TTempDir empty;
  EXPECT_EQ(OsRelease(empty.path().string()).name, "");
}

TEST(HostName, IsTheNodeNameWhole) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(HostName(), names.nodename);
}

}  // namespace
}  // namespace velmora::platform
