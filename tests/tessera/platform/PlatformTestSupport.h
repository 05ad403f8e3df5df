#pragma once
// A fresh app home and application bundle per test, and a fresh FileUtils over them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "tessera/platform/FileUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

namespace vorta::test {

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle_ = home_.dir().path() + "/bundle";
    os::createDirectories(bundle_);
    os::Paths::instance().setBundleRoot(bundle_);
    tessera::FileUtils::destroyInstance();
    files_ = tessera::FileUtils::getInstance();
  }
  void TearDown() override {
    tessera::FileUtils::destroyInstance();
    pool_.drain();
    os::Settings::instance().clearOverrides();
  }

  // Writes a file below the bundle; returns its full path.
  std::string bundleFile(const std::string& relative, const std::string& content = "x") {
    return home_.dir().write("bundle/" + relative, content);
  }
  const std::string& bundle() const { return bundle_; }

  // Writes a file at a full path (creating its folder); returns the path.
  static std::string writeFile(const std::string& path, const std::string& content = "x") {
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos) os::createDirectories(path.substr(0, slash));
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  ScopedAutoreleasePool pool_;
  ScopedAppHome home_;
  std::string bundle_;
  tessera::FileUtils* files_ = nullptr;
};

}  // namespace vorta::test
