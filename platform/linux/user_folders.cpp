/*
 * Finds the user's folders and name from the environment, the user database and /proc.
 * DesktopFolder builds on ProfileFolder and hands it to XdgDesktopFolder, which needs it to expand
 * $HOME and for its fallback. The one shared object keeps no state, so each call asks the system
 * afresh.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace velmora::platform {

namespace {

// The user database's entry for the process's user, or nothing.
bool LookUpUser(std::string* home, std::string* name) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no size to suggest.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // For an unknown user getpwuid_r returns 0 and leaves found null. The strings it finds lie in
  // buffer, so they are copied out before it goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return false;
  }
  if (home) {
    *home = found->pw_dir ? found->pw_dir : "";
  }
  if (name) {
    *name = found->pw_name ? found->pw_name : "";
  }
  return true;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value ? value : fallback;
}

class TSystemUserFolders final : public TUserFolders {
 public:
  // HOME when it is an absolute path (as Qt and GLib take it), else the user database.
  std::string ProfileFolder() const override {
    const char* env = std::getenv("HOME");
    if (env && env[0] == '/') {
      return env;
    }
    std::string home;
    return LookUpUser(&home, nullptr) ? home : std::string();
  }
  std::string DesktopFolder() const override {
    const std::string home = ProfileFolder();
    if (home.empty()) {
      return {};
    }
    const std::string config = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    return XdgDesktopFolder(config + "/user-dirs.dirs", home);
  }
  std::string UserName() const override {
    std::string name;
    return LookUpUser(nullptr, &name) && !name.empty() ? name : "Desconocido";
  }
  std::string ProgramFolder() const override {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
      return {};
    }
    // readlink writes no terminator, so the length bounds the text.
    const std::string file(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = file.rfind('/');
    // "/usr/bin/x" gives "/usr/bin"; a program in the root gives "/" rather than an empty text.
    return slash == 0 ? "/" : file.substr(0, slash);
  }
  std::string CurrentFolder() const override {
    std::vector<char> path(4096);
    return ::getcwd(path.data(), path.size()) ? std::string(path.data()) : std::string();
  }
};

}  // namespace

std::string XdgDesktopFolder(const std::string& userDirsFile, const std::string& home) {
  std::ifstream in(userDirsFile);
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=";
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
      continue;
    }
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // With home "/home/user", "$HOME/Escritorio" becomes "/home/user/Escritorio".
    if (value.rfind("$HOME", 0) == 0) {
      value = home + value.substr(5);
    }
    // A relative or empty value is passed over and the search goes on.
    if (!value.empty() && value.front() == '/') {
      return value;
    }
  }
  // Also reached when the file cannot be opened, as getline then fails at once.
  return home + "/Desktop";
}

const TUserFolders& SystemUserFolders() {
  static const TSystemUserFolders folders;
  return folders;
}

}  // namespace velmora::platform
