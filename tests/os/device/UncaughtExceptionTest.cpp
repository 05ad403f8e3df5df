/*
 * Runs each case in a child process, because an exception that leaves a thread uncaught ends the
 * whole process. The parent picks the report path before the child starts, so both sides use the
 * same file. The child installs a terminate handler, then two report handlers, and throws on a
 * thread. The parent then checks the exit code, the captured stderr and the report.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "os/foundation/Paths.h"
#include "os/foundation/UncaughtException.h"
#include "tests/os/device/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace {

std::string g_reportPath;

void writeReport(const os::UncaughtException& e) {
  if (FILE* f = std::fopen(g_reportPath.c_str(), "w")) {
    // The frame count comes last so the parent can compare the fixed part as a prefix and parse
    // what follows, as in "int||12".
    std::fprintf(f, "%s|%s|%zu", e.name.c_str(), e.reason.c_str(), e.callStackSymbols.size());
    std::fclose(f);
  }
}

void firstHandler(const os::UncaughtException&) {}

// The terminate handler a crash reporter installed before the process's own handler.
[[noreturn]] void earlierTerminate() {
  static const char line[] = "earlier terminate handler ran\n";
  (void)!::write(2, line, sizeof line - 1);
  ::_exit(7);
}

TEST(UncaughtExceptionTest, TheHandlerWritesItsReportAndTheEarlierTerminateHandlerStillRuns) {
  vorta::test::TempDir dir;
  struct Case {
    const char* what;
    void (*raise)();
    std::string report;
  } cases[] = {
      {"named", [] { throw os::Exception("请重写此方法", "the reason"); }, "请重写此方法|the reason|"},
      {"standard", [] { throw std::runtime_error("out of range"); }, "std::runtime_error|out of range|"},
      {"other", [] { throw 42; }, "int||"},
  };
  for (const auto& c : cases) {
    g_reportPath = dir.file(std::string(c.what) + ".txt");
    vorta::test::Child child([&](int fd) {
      // The child's stderr goes to the pipe, so the earlier handler's line can be checked.
      ::dup2(fd, 2);
      std::set_terminate(earlierTerminate);
      // Each setter call returns the handler it replaced, null at first. The codes 2 to 4 tell
      // which check failed and stay apart from the 7 of earlierTerminate.
      if (os::setUncaughtExceptionHandler(firstHandler) != nullptr) return 2;
      if (os::setUncaughtExceptionHandler(writeReport) != firstHandler) return 3;
      if (os::uncaughtExceptionHandler() != writeReport) return 4;
      // A thread's exception that nothing catches ends the process.
      std::thread([&] { c.raise(); }).join();
      // Reached only if the process outlives the throw; the 0 then fails the parent's check for 7.
      return 0;
    });
    auto result = child.wait();
    EXPECT_EQ(result.exitCode, 7) << c.what;
    EXPECT_NE(result.output.find("earlier terminate handler ran"), std::string::npos) << c.what;
    std::string report;
    ASSERT_TRUE(os::readFile(g_reportPath, report)) << c.what;
    EXPECT_EQ(report.substr(0, c.report.size()), c.report) << c.what;
    EXPECT_GT(std::stoul(report.substr(c.report.size())), 2u) << report;
  }
}

}  // namespace
