/*
 * Guards a whole-file store with flock on a separate lock file. The constructor does all the
 * acquiring and reports failure through locked() alone; exists, read and write test it and fail
 * without the lock. The lock lasts as long as the object, so a read followed by a write on one
 * exclusive object is a single step for others who use the class.
 */
#include "os/device/SharedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"

namespace fs = std::filesystem;

namespace os::device {

namespace {

bool makePrivateFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The error code is not looked at: what counts is whether the folder is there now, whoever made
  // it.
  if (!isDirectory(dir)) return false;
  ::chmod(dir.c_str(), 0700);
  return true;
}

}  // namespace

std::string sharedFolder() { return Paths::instance().deviceRoot() + "/Shared"; }

SharedFile::SharedFile(std::string path, Lock lock) : path_(std::move(path)), lock_(lock) {
  fs::path parent = fs::path(path_).parent_path();
  if (!makePrivateFolder(parent.string())) {
    log("shared file: cannot create the folder %s", parent.string().c_str());
    return;
  }
  std::string lockPath = path_ + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    log("shared file: cannot open %s (%s)", lockPath.c_str(), std::strerror(errno));
    return;
  }
  int op = lock == Lock::Exclusive ? LOCK_EX : LOCK_SH;
  int rc;
  // flock waits here for as long as another holder keeps a conflicting lock; a signal can
  // interrupt the wait, which then starts again.
  do rc = ::flock(fd, op);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    log("shared file: cannot lock %s (%s)", lockPath.c_str(), std::strerror(errno));
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SharedFile::~SharedFile() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the open file releases the lock
}

bool SharedFile::exists() const { return locked() && fileExists(path_); }

bool SharedFile::read(std::string& bytes) const {
  bytes.clear();
  return locked() && !isDirectory(path_) && readFile(path_, bytes);
}

bool SharedFile::write(const std::string& bytes) const {
  if (!locked() || lock_ != Lock::Exclusive) return false;
  return writeFileAtomically(path_, bytes.data(), bytes.size(), 0600);
}

void SharedFile::setAside(const char* what) const {
  std::string aside = path_ + ".corrupt";
  // rename replaces an earlier set-aside file, so just the latest one is kept.
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    log("%s: %s could not be read; set aside as %s, starting empty", what, path_.c_str(), aside.c_str());
  } else if (errno != ENOENT) {  // ENOENT: another reader set it aside first
    log("%s: %s could not be read and not be set aside as %s (%s)", what, path_.c_str(), aside.c_str(),
        std::strerror(errno));
  }
}

}  // namespace os::device
