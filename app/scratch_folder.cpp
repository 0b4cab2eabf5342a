/*
 * Remembers the names recorded and whether Create made the folder, so that RemoveOwn can leave
 * everything else alone.
 */
#include "app/scratch_folder.h"

#include <algorithm>
#include <filesystem>

namespace velmora {

namespace fs = std::filesystem;

void TScratchFolder::Create() {
  if (path_.empty()) {
    return;
  }
  std::error_code error;
  // For a folder that already exists this returns false, so created_ is not set by it.
  if (fs::create_directory(path_, error)) {
    created_ = true;
  }
}

void TScratchFolder::RecordFile(const std::string& name) {
  if (std::find(files_.begin(), files_.end(), name) == files_.end()) {
    files_.push_back(name);
  }
}

void TScratchFolder::RemoveOwn() {
  std::error_code error;
  if (path_.empty() || !fs::is_directory(path_, error)) {
    return;
  }
  for (const std::string& name : files_) {
    // Only a plain file: a folder or a link put there since is not ours.
    const fs::path file = fs::path(path_) / name;
    // symlink_status does not follow links, so a link fails this test and stays.
    if (fs::is_regular_file(fs::symlink_status(file, error))) {
      fs::remove(file, error);
    }
  }
  files_.clear();
  if (created_ && fs::is_empty(path_, error) && !error) {
    fs::remove(path_, error);
    created_ = false;
  }
}

}  // namespace velmora
