// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {

// Gives a test an empty folder of its own under the system's temporary folder and deletes the
// whole tree when the object goes out of scope. Either the constructor leaves path_ naming a
// folder it has just made, or it throws. Write and operator/ build on that path. Copying is off
// because two owners would delete the same folder.
class TTempDir {
 public:
  TTempDir() {
#if defined(_WIN32)
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto candidate =
          std::filesystem::temp_directory_path() / ("velmora-test-" + std::to_string(random()));
      // create_directory gives false when the name is already taken, and the loop then draws
      // another.
      if (std::filesystem::create_directory(candidate)) {
        path_ = candidate;
      }
    }
    if (path_.empty()) {
      throw std::runtime_error("no temporary folder");
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
#endif
  }
  ~TTempDir() {
    std::error_code ignored;
    // A test may have taken away its own rights on the folder, which would stop the removal. The
    // error code keeps both calls from throwing inside a destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& path() const {
    return path_;
  }
  std::string operator/(const std::string& name) const {
    return (path_ / name).string();
  }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string file = *this / name;
    // Makes the folders in between, so a name such as "tables/DMI" works.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::test
