/*
 * Works out the app's folders and offers file operations on them. A path set explicitly wins;
 * otherwise documents and caches follow the app home, which follows the device root, which follows
 * the settings or HOME. One mutex guards the stored strings and is not recursive, so a getter that
 * builds on another releases it first. The file helpers work with error codes and report failure
 * as false.
 */
#include "os/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "os/foundation/Settings.h"

namespace fs = std::filesystem;

namespace os {

Paths& Paths::instance() {
  static Paths* p = new Paths();
  return *p;
}

std::string Paths::executableDir() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link falls back to the working directory.
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string Paths::bundleRoot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!bundle_.empty()) return bundle_;
  // Read on each call, so the setting outranks a default remembered earlier.
  std::string s = Settings::instance().getString("paths.bundle");
  if (!s.empty()) return s;
  // Looked for once: text measuring and drawing ask for the bundle on every call.
  if (defaultBundle_.empty()) {
    std::string beside = executableDir() + "/resources";
#ifdef VORTA_SOURCE_RESOURCES
    defaultBundle_ = isDirectory(beside) ? beside : VORTA_SOURCE_RESOURCES;
#else
    defaultBundle_ = beside;
#endif
  }
  return defaultBundle_;
}

std::string Paths::deviceRoot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!deviceRoot_.empty()) return deviceRoot_;
  std::string s = Settings::instance().getString("paths.deviceRoot");
  if (!s.empty()) return s;
  // An unset or empty HOME gives "/tmp/.vorta".
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.vorta";
}

std::string Paths::appHome() const {
  {
    // The inner scope drops the lock before deviceRoot takes the same mutex; holding it longer
    // would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!appHome_.empty()) return appHome_;
  }
  std::string id = Settings::instance().getString("app.bundleId", "com.vorta.game");
  return deviceRoot() + "/Apps/" + id;
}

std::string Paths::documents() const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!documents_.empty()) return documents_;
  }
  // With device root "/d" and bundle id "b" this gives "/d/Apps/b/Documents".
  return appHome() + "/Documents";
}

std::string Paths::library() const { return appHome() + "/Library"; }

std::string Paths::caches() const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!caches_.empty()) return caches_;
  }
  return appHome() + "/Library/Caches";
}

std::string Paths::writable() const { return documents() + "/"; }

void Paths::setBundleRoot(std::string p) { std::lock_guard<std::mutex> l(mutex_); bundle_ = std::move(p); }
void Paths::setDeviceRoot(std::string p) { std::lock_guard<std::mutex> l(mutex_); deviceRoot_ = std::move(p); }
void Paths::setAppHome(std::string p) { std::lock_guard<std::mutex> l(mutex_); appHome_ = std::move(p); }
void Paths::setDocuments(std::string p) { std::lock_guard<std::mutex> l(mutex_); documents_ = std::move(p); }
void Paths::setCaches(std::string p) { std::lock_guard<std::mutex> l(mutex_); caches_ = std::move(p); }

void Paths::reset() {
  std::lock_guard<std::mutex> l(mutex_);
  bundle_.clear();
  // Cleared as well, so the next bundleRoot call looks on the disk again.
  defaultBundle_.clear();
  deviceRoot_.clear();
  appHome_.clear();
  documents_.clear();
  caches_.clear();
}

void Paths::ensureCreated() const {
  createDirectories(documents());
  createDirectories(caches());
  createDirectories(library() + "/Preferences");
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool createDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Judged by the end state, because create_directories returns false for a folder that already
  // exists.
  return fs::is_directory(path, ec);
}

bool removePath(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // A missing path counts as removed: remove_all reports no error for it.
  return !ec;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::random_device rd;
  // Placed beside the target, so the rename stays within one file system and can replace the
  // target in one step.
  std::string tmp = path + ".tmp" + std::to_string(rd()) + std::to_string(::getpid());
  // O_EXCL refuses an existing file, so a name clash returns false and leaves that file alone.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return false;
  ::fchmod(fd, static_cast<mode_t>(mode));  // not narrowed by the umask
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    std::remove(tmp.c_str());
    return false;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // Each step runs even after an earlier one failed, so the stream is closed in every case. The
  // fsync comes before the rename, so the new name does not point at data still waiting to reach
  // the disk.
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Replaces what out held; an empty file gives an empty string and true. If the file cannot be
  // opened, out keeps its old content.
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace os
