// The current user's folders and name, and the program's own folder.
#pragma once

#include <string>

namespace velmora::platform {

// What separates a folder and a name on this platform.
#if defined(_WIN32)
inline constexpr const char* kPathSeparator = "\\";
#else
inline constexpr const char* kPathSeparator = "/";
#endif

// `name` inside `folder`, joined with the platform's separator (none is added after a
// folder that already ends with one, as a drive's or the file system's root does).
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == kPathSeparator[0]) {
    return folder + name;
  }
  return folder + kPathSeparator + name;
}

class TUserFolders {
 public:
  virtual ~TUserFolders() = default;
  // The home folder: on Linux HOME when it is an absolute path, else the user
  // database's; empty when there is none. The desktop folder lies inside it.
  virtual std::string ProfileFolder() const = 0;
  // The XDG desktop folder ("Escritorio" on a Spanish desktop); empty when unknown.
  virtual std::string DesktopFolder() const = 0;
  // The logon name from the user database, "Desconocido" when there is none.
  virtual std::string UserName() const = 0;
  // The running program file's folder (no separator at its end, but for a root).
  virtual std::string ProgramFolder() const = 0;
  // The process's current folder.
  virtual std::string CurrentFolder() const = 0;
};

// The real ones, for this process and user.
const TUserFolders& SystemUserFolders();

#if !defined(_WIN32)
// The desktop folder as the XDG user-dirs file `userDirsFile` names it for the home
// folder `home` ("$HOME/Desktop" when the file does not name one).
std::string XdgDesktopFolder(const std::string& userDirsFile, const std::string& home);
#endif

}  // namespace velmora::platform
