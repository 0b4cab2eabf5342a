// The user's folders on Linux: one home folder, from HOME when it is an absolute path,
// else from the user database, and the desktop inside that same home.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <filesystem>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/user_folders.h"
#include "support/temp_dir.h"

using namespace velmora;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class TScopedEnv {
 public:
  // A null value unsets the variable, which differs from setting it to an empty string. Only the
  // name's pointer is kept, so the name must outlive the object.
  TScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied, since the setenv below may invalidate what getenv returned.
      old_ = old;
    }
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~TScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  // Empty when the variable was not set, so the destructor unsets it instead of leaving an empty
  // value.
  std::optional<std::string> old_;
};

// Gives an empty string when the user has no database entry. HOME plays no part, so the cases
// below can change it freely.
std::string DatabaseHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

TEST(UserFolders, OneJoinForEveryFolderAndTheProgramsFolderHasNoTrailingSeparator) {
  EXPECT_EQ(platform::JoinPath("/home/ana", "temp"), "/home/ana/temp");
  EXPECT_EQ(platform::JoinPath("/home/ana/", "temp"), "/home/ana/temp");
  EXPECT_EQ(platform::JoinPath("/", "velmora"), "/velmora");
  EXPECT_EQ(platform::JoinPath("", "informe.txt"), "informe.txt");
  const std::string program = platform::SystemUserFolders().ProgramFolder();
  // Stops the test here, as back() on an empty string is undefined.
  ASSERT_FALSE(program.empty());
  EXPECT_NE(program.back(), '/');
  // Holds only while the test binary keeps this file name.
  EXPECT_TRUE(std::filesystem::exists(platform::JoinPath(program, "test_user_folders")));
}

TEST(UserFolders, HomeIsHomeWhenAbsoluteElseTheUserDatabase) {
  // Unset so that a setting of whoever runs the tests cannot move user-dirs.dirs away from the
  // home's .config.
  const TScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const struct {
    const char* home;
    std::string expected;
  } cases[] = {
      {"/srv/casa de Ana", "/srv/casa de Ana"},
      {"relativa/casa", DatabaseHome()},
      {"", DatabaseHome()},
      {nullptr, DatabaseHome()},
  };
  for (const auto& c : cases) {
    // Restored at the end of each pass. The expectations need HOME to be read afresh each time,
    // not remembered.
    const TScopedEnv home("HOME", c.home);
    SCOPED_TRACE(c.home ? c.home : "(unset)");
    const platform::TUserFolders& folders = platform::SystemUserFolders();
    EXPECT_EQ(folders.ProfileFolder(), c.expected);
    // Checks which home and file are used, not how the file is parsed; the next test covers its
    // $HOME.
    EXPECT_EQ(folders.DesktopFolder(),
              platform::XdgDesktopFolder(c.expected + "/.config/user-dirs.dirs", c.expected));
  }
}

TEST(UserFolders, DesktopComesFromTheSameHomesUserDirs) {
  test::TTempDir dir;
  const std::string home = dir / "home";
  const std::string dirs = "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n";
  dir.Write("home/.config/user-dirs.dirs", {dirs.begin(), dirs.end()});
  const TScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const TScopedEnv env("HOME", home.c_str());
  EXPECT_EQ(platform::SystemUserFolders().ProfileFolder(), home);
  EXPECT_EQ(platform::SystemUserFolders().DesktopFolder(), home + "/Escritorio");
}
