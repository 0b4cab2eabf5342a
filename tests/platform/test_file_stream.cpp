// Saving a file on Linux as the windows save the report: replaced through a file beside
// it, which takes the usual permissions and never stays behind, and the reasons a save
// fails, in Spanish.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_stream.h"
#include "support/temp_dir.h"

using namespace velmora;

namespace {

// The folder's entries, for what a save leaves behind.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(FileStream, AReplacedFileIsReadableByAllAndAloneInItsFolder) {
  test::TTempDir dir;
  const mode_t old = ::umask(022);
  platform::ReplaceWholeFile(dir / "informe.txt", "uno");
  platform::ReplaceWholeFile(dir / "informe.txt", "dos");
  ::umask(old);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "informe.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);  // as a file the user saves, not mkstemp's 0600
  EXPECT_EQ(Entries(dir / ""), std::vector<std::string>{"informe.txt"});
}

TEST(FileStream, FailuresSayWhyInSpanish) {
  test::TTempDir dir;
  std::filesystem::create_directory(dir / "carpeta");
  const std::string readOnly = dir.Write("solo-lectura.txt", {'x'});
  ::chmod(readOnly.c_str(), 0444);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir / "carpeta", "es una carpeta"},
      {dir / "no-existe/informe.txt", "la carpeta no existe"},
      {readOnly, "es un archivo de solo lectura"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      platform::ReplaceWholeFile(c.path, "texto");
      ADD_FAILURE() << "saved";
    } catch (const platform::EFCreateError& error) {
      EXPECT_EQ(error.Reason(), c.reason);
      EXPECT_EQ(error.Explained(), "No se puede crear el archivo \"" + c.path + "\": " + c.reason);
      EXPECT_EQ(std::string(error.what()), "Unable to create file \"" + c.path + "\"");
    }
  }
  EXPECT_EQ(Entries(dir / "").size(), 2u) << "nothing left behind";
}

}  // namespace
