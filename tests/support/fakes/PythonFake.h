#pragma once
// A loopback fake written in Python, run as a child process of Debian's python3 on 127.0.0.1 with
// its state written to a file for it, and stopped by its pid. Its control paths switch replies per
// path, read the recorded requests and reset it.
#include <sys/types.h>

#include <string>

#include <nlohmann/json.hpp>

namespace vorta::test {

class PythonFake {
 public:
  PythonFake(const PythonFake&) = delete;
  PythonFake& operator=(const PythonFake&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/" + path (the base ends with "/", as the servers' do).
  std::string url(const std::string& path = "") const;

  // How the next `count` requests to `path` (all of them when count < 0) are answered; what the
  // value may hold is the fake's own.
  void setSwitch(const std::string& path, const nlohmann::json& value, int count = -1);
  // Lets the requests a "hold" switch keeps waiting on `path` be answered; how many there were.
  int release(const std::string& path);
  // The recorded requests, oldest first.
  nlohmann::json log() const;
  void reset();

  // The decoded parameters of one recorded request from one source ("query", "multipart",
  // "form"), by name.
  static nlohmann::json paramsFrom(const nlohmann::json& request, const std::string& source);

 protected:
  PythonFake(const char* script, const char* label, const nlohmann::json& state);
  ~PythonFake();
  // The JSON a GET of one of the fake's control paths answers.
  nlohmann::json control(const std::string& path) const;

 private:
  std::string label_;
  std::string stateFile_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vorta::test
