// The program's scratch folder ("temp" in the user's home folder). The folder may be
// the user's own: only what the program wrote there is ever removed, and the folder
// itself only when the program created it and it is empty then.
#pragma once

#include <string>
#include <vector>

namespace velmora {

class TScratchFolder {
 public:
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Path() const { return path_; }

  // Creates the folder (one level) when it is missing; failures are ignored.
  void Create();
  // Notes a file that the program wrote into the folder.
  void RecordFile(const std::string& name);
  // Removes the recorded files, then the folder if the program created it and nothing
  // else is in it. Failures are ignored.
  void RemoveOwn();

 private:
  std::string path_;
  bool created_ = false;
  std::vector<std::string> files_;
};

}  // namespace velmora
