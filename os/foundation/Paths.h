#pragma once
// The folders the phone would give the app. Each is settable per test and per run; by default they
// follow the settings "paths.bundle" and "paths.deviceRoot" and the bundle id "app.bundleId".
//   device root  everything the phone keeps (app homes, shared stores, the photo album)
//   app home     <device root>/Apps/<bundle id>/
//   documents    <app home>/Documents   (the writable path is documents + "/")
//   caches       <app home>/Library/Caches
//   bundle       the read-only resources the app ships with
#include <mutex>
#include <string>

namespace os {

class Paths {
 public:
  static Paths& instance();

  std::string bundleRoot() const;
  std::string deviceRoot() const;
  std::string appHome() const;
  std::string documents() const;
  std::string caches() const;
  std::string library() const;
  // documents + "/"
  std::string writable() const;

  void setBundleRoot(std::string path);
  void setDeviceRoot(std::string path);
  void setAppHome(std::string path);
  void setDocuments(std::string path);
  void setCaches(std::string path);
  // Forgets every explicit setting: paths follow the settings again.
  void reset();

  // Creates the app's folders when missing.
  void ensureCreated() const;

  // Folder of the running executable.
  static std::string executableDir();

 private:
  Paths() = default;
  mutable std::mutex mutex_;
  std::string bundle_, deviceRoot_, appHome_, documents_, caches_;
  // The bundle beside the executable (or the source tree's), found on first use.
  mutable std::string defaultBundle_;
};

// File helpers shared by the stand-ins.
bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
bool createDirectories(const std::string& path);
bool removePath(const std::string& path);
// Writes through a temporary file and rename, so readers never see half a file. `mode` is the new
// file's permission (0600 for files that hold the user's session or account data).
bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode = 0644);
bool readFile(const std::string& path, std::string& out);

}  // namespace os
