#include "map/map_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/file_identity.h"
#include "core/file_roles.h"

#include "map/site_reader.h"
#include "map/site_svg.h"

namespace {

// The picture changes none of the run's files: refused when its path (or a
// link there) is the control file or one of the eight.
void refuseRunFile(const std::filesystem::path& directory, const std::filesystem::path& picture) {
  const auto names = readRunFileNames(directory);
  std::vector<NamedFile> files = {{"control file", (directory / "tarnk.ctl").string()}};
  for (int i = 0; i < kRunFileCount; ++i) files.push_back({kFileRoles[i], (directory / names[i]).string()});
  files.push_back({"site picture", picture.string(), true});
  if (const auto shared = findSameFile(files)) throw MapError(*shared);
}

// The system's reason why the folder cannot be entered, or 0.
int cannotEnter(const std::filesystem::path& directory) {
  struct stat folder;
  if (stat(directory.c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (access(directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

}  // namespace

int runMapProgram(const std::filesystem::path& directory, std::ostream& out, std::ostream& err) {
  if (const int error = cannotEnter(directory)) {
    err << "tarnwick-map: cannot change to the directory " << directory.string() << ": " << std::strerror(error)
        << "\n";
    return 2;  // as tarnwick -C: a usage error
  }
  try {
    const std::string svg = renderSiteSvg(readRunSite(directory));
    const std::filesystem::path path = directory / "tarnwick-map.svg";
    refuseRunFile(directory, path);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!(file << svg) || !file.flush()) throw MapError("cannot write " + path.string());
    out << "Site picture written to " << std::filesystem::absolute(path).lexically_normal().string() << "\n";
    return 0;
  } catch (const MapError& error) {
    err << "tarnwick-map: " << error.what() << "\n";
    return 1;
  }
}
