// The user's folders and name, set by a window test instead of read from the system.
#pragma once

#include <string>

#include "platform/user_folders.h"

namespace velmora::test {

class TFakeUserFolders final : public platform::TUserFolders {
 public:
  std::string home, desktop, program, current, user = "usuario";
  std::string ProfileFolder() const override { return home; }
  std::string DesktopFolder() const override { return desktop; }
  std::string UserName() const override { return user; }
  std::string ProgramFolder() const override { return program; }
  std::string CurrentFolder() const override { return current; }
};

}  // namespace velmora::test
