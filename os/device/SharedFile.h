#pragma once
// A file of the device that several processes (the apps of one maker) read and replace whole. A
// reader holds a shared lock and a writer an exclusive one on "<file>.lock" beside it (the file
// itself is replaced by rename, so it cannot carry the lock), and every write goes through a
// temporary file and rename, so nobody sees half a file. Threads of one process exclude each other
// the same way: each lock is its own open file.
#include <string>

namespace os::device {

class SharedFile {
 public:
  enum class Lock { Shared, Exclusive };

  // Creates the folder (0700) and the lock file (0600) when missing, then waits for the lock.
  SharedFile(std::string path, Lock lock);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // False when the folder or the lock file could not be made or locked: nothing may be read or
  // written then.
  bool locked() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  bool exists() const;
  // The whole file; false when it is missing or unreadable.
  bool read(std::string& bytes) const;
  // Replaces the file (mode 0600). Needs the exclusive lock.
  bool write(const std::string& bytes) const;
  // Moves a damaged file out of the way ("<file>.corrupt"), with one log line naming both. `what`
  // names the store in that line.
  void setAside(const char* what) const;

 private:
  std::string path_;
  Lock lock_;
  int fd_ = -1;
};

// "<device root>/Shared", the folder the apps of one maker share (created 0700 on first use).
std::string sharedFolder();

}  // namespace os::device
