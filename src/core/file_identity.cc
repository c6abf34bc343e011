#include "core/file_identity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <vector>

#include "core/file_roles.h"

namespace fs = std::filesystem;

namespace {

// A name of the run, with what is needed to compare it with the others.
struct RunFile {
  std::string role;
  std::string name;
  bool written;
  std::optional<FileStamp> stamp;  // when the file exists
  fs::path path;                   // when it does not: absolute, normalised
};

// Where a file that does not exist yet will be created: a dangling link is
// followed to its target (a bounded number of times, as the system does),
// then the path is made absolute with every existing link resolved.
fs::path pathToCreate(const std::string& name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  fs::path normal = fs::weakly_canonical(path, error);
  if (error) normal = path.lexically_normal();
#ifdef _WIN32
  // Windows names the same file in any case of its letters.
  std::wstring folded = normal.wstring();
  if (!folded.empty()) CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  normal = folded;
#endif
  return normal;
}

bool sameFile(const RunFile& a, const RunFile& b) {
  if (a.stamp && b.stamp) return a.stamp->sameFileAs(*b.stamp);
  if (!a.stamp && !b.stamp) return a.path == b.path;
  return false;
}

std::string sharedFileMessage(const RunFile& written, const RunFile& other) {
  if (written.name == other.name)
    return std::string("The ") + written.role + " and the " + other.role + " are the same file (" + written.name +
           "): nothing was written.";
  return std::string("The ") + written.role + " (" + written.name + ") and the " + other.role + " (" + other.name +
         ") are the same file: nothing was written.";
}

}  // namespace

#ifdef _WIN32

// The identity of a Windows file is its volume's serial number and its index
// on that volume.
std::optional<FileStamp> stampFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  FileStamp stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) == FILE_TYPE_CHAR) {
    stamp.characterDevice = true;
  } else if (!GetFileInformationByHandle(file, &info)) {
    CloseHandle(file);
    return std::nullopt;
  }
  CloseHandle(file);
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // Modification time in 100-nanosecond steps.
  const long long written =
      (static_cast<long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  stamp.modifiedSeconds = written / 10000000;
  stamp.modifiedNanoseconds = written % 10000000 * 100;
  return stamp;
}

#else

std::optional<FileStamp> stampFile(const std::string& name) {
  struct stat info;
  if (name.empty() || stat(name.c_str(), &info) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modifiedSeconds = info.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
  stamp.characterDevice = S_ISCHR(info.st_mode);
  return stamp;
}

#endif

std::optional<std::string> findSameFile(const std::vector<NamedFile>& named) {
  std::vector<RunFile> files;
  for (const NamedFile& file : named) {
    RunFile& run = files.emplace_back(RunFile{file.role, file.name, file.written, stampFile(file.name), {}});
    if (!run.stamp && !run.name.empty()) run.path = pathToCreate(run.name);
  }

  // Each written file against every file read and every written file
  // before it. An empty name opens nothing; its open failure says so.
  for (std::size_t w = 0; w < files.size(); ++w) {
    const RunFile& written = files[w];
    if (!written.written || written.name.empty()) continue;
    for (std::size_t o = 0; o < files.size(); ++o) {
      const RunFile& other = files[o];
      if (o == w || other.name.empty() || (other.written && o > w)) continue;
      if (other.written && written.stamp && written.stamp->characterDevice) continue;
      if (sameFile(written, other)) return sharedFileMessage(written, other);
    }
  }
  return std::nullopt;
}

std::optional<std::string> findSharedFile(const std::array<std::string, 8>& names,
                                          const std::string& controlFile, const std::string& summaryFile) {
  static constexpr bool kWritten[8] = {true, false, false, true, true, true, true, true};
  // In control-file order, the control file first, the summary last.
  std::vector<NamedFile> files = {{"control file", controlFile, false}};
  for (int i = 0; i < kRunFileCount; ++i) files.push_back({kFileRoles[i], names[i], kWritten[i]});
  if (!summaryFile.empty()) files.push_back({"summary file", summaryFile, true});
  return findSameFile(files);
}
