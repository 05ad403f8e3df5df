/*
 * Finds the test folders and swaps process-wide state for the length of a scope. The folders come
 * from environment variables with compiled-in defaults. The scoped objects replace the log sink,
 * the clock or the app's home when constructed and undo it when destroyed; the sink and clock
 * guards each put back what they found, so nested ones must end in reverse order.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "os/foundation/Paths.h"
#include "os/foundation/UserDefaults.h"
#include "os/foundation/RunLoop.h"

namespace fs = std::filesystem;

namespace vorta::test {

std::string sourceDir() {
  const char* s = std::getenv("VORTA_SOURCE_DIR");
  // A variable that is set but empty counts as unset.
  return s && *s ? s : VORTA_SOURCE_DIR_DEFAULT;
}

std::string fixturePath(const std::string& relative) { return sourceDir() + "/tests/fixtures/" + relative; }

std::string outputDir() {
  const char* s = std::getenv("VORTA_TEST_OUTPUT");
  std::string dir = s && *s ? s : VORTA_TEST_OUTPUT_DEFAULT;
  std::error_code ec;
  // A folder that already exists is no error, and the error_code form does not throw.
  fs::create_directories(dir, ec);
  return dir;
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vorta-test-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  char* made = ::mkdtemp(buf.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(path_) / name;
  std::error_code ec;
  // Lets `name` contain subfolders, such as "a/b.txt".
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p.string();
}

ScopedLogCapture::ScopedLogCapture() {
  // Lines go here instead of to the previous sink. The callback holds `this`, so the destructor
  // has to take it out. The mutex lets other threads log while a test reads.
  previous_ = os::setLogSink([this](os::LogStream, std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(line);
  });
}

ScopedLogCapture::~ScopedLogCapture() { os::setLogSink(std::move(previous_)); }

std::vector<std::string> ScopedLogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::string ScopedLogCapture::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Separates lines without a trailing newline: "a" and "b" give "a\nb".
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

bool ScopedLogCapture::contains(const std::string& fragment) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Each line is searched alone, so a fragment spanning two lines never matches.
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void ScopedLogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

ScopedManualClock::ScopedManualClock(double start) : clock_(start) {
  // The main run loop is reset before each clock swap, here and in the destructor.
  os::RunLoop::main().reset();
  previous_ = os::setClock(&clock_);
}

ScopedManualClock::~ScopedManualClock() {
  os::RunLoop::main().reset();
  os::setClock(previous_);
}

// The app's defaults live in its home: a new home (and the old one back) reads them again.
ScopedAppHome::ScopedAppHome() {
  os::UserDefaults::resetStandard();
  auto& p = os::Paths::instance();
  p.reset();
  p.setDeviceRoot(dir_.path() + "/device");
  p.ensureCreated();
}

// dir_ is a member, so its folder is removed only after this body has let go of the paths into it.
ScopedAppHome::~ScopedAppHome() {
  os::UserDefaults::resetStandard();
  os::Paths::instance().reset();
}

}  // namespace vorta::test
