#pragma once
// Shared helpers for the test executables.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"

namespace vorta::test {

// The repository root (fixtures live in tests/fixtures/).
std::string sourceDir();
std::string fixturePath(const std::string& relative);
// Folder for files a test leaves for inspection (PNG dumps of failed pixel checks).
std::string outputDir();

// A fresh temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `content` to `name` (creating folders); returns the full path.
  std::string write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// Captures every log line (both streams) while alive.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  std::vector<std::string> lines() const;
  std::string text() const;  // lines joined with '\n'
  bool contains(const std::string& fragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  os::LogSink previous_;
};

// Installs a manual clock for the scope and gives the main run loop a clean state.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(double start = 1000.0);
  ~ScopedManualClock();
  os::ManualClock& clock() { return clock_; }

 private:
  os::ManualClock clock_;
  os::Clock* previous_;
};

// A fresh app home (documents, caches, the app's defaults) and device root in a temporary folder,
// for the scope.
class ScopedAppHome {
 public:
  ScopedAppHome();
  ~ScopedAppHome();
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

}  // namespace vorta::test
