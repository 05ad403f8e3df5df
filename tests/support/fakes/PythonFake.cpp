/*
 * Runs a Python script as a child process and drives it over loopback HTTP. The constructor hands
 * the script its state through a temporary file and waits for the port it prints, so a constructed
 * object has a port to talk to. The control calls then go to paths under /__fake__/, each over a
 * fresh client, and a failed call or a status other than 200 becomes a runtime_error that starts
 * with the label.
 */
#include "tests/support/fakes/PythonFake.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <httplib.h>

namespace vorta::test {

namespace {

httplib::Client controlClient(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  return client;
}

}  // namespace

PythonFake::PythonFake(const char* script, const char* label, const nlohmann::json& state) : label_(label) {
  // mkstemp replaces the X's in place, so this must be a writable array.
  char name[] = "/tmp/vorta-fake-state-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error(label_ + ": no state file");
  close(fd);
  stateFile_ = name;
  // The temporary stream closes at the end of this statement, so the state is on file before the
  // child starts.
  std::ofstream(stateFile_) << state.dump();

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error(label_ + ": no pipe");
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(label_ + ": no process");
  if (pid_ == 0) {
    // The fake ends with a test that crashes: left running, it would hold the test's output
    // open, and the crash would look like a hang to the test runner.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after prctl; a changed parent pid shows that
    // it died before.
    if (getppid() != parent) _exit(127);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl("/usr/bin/python3", "python3", script, stateFile_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this write end left open, the read below would never see end of file if the child died
  // without printing its port.
  close(out[1]);
  FILE* output = fdopen(out[0], "r");
  if (output == nullptr || std::fscanf(output, "PORT %d", &port_) != 1) {
    if (output) std::fclose(output);
    // A throwing constructor gets no destructor call, so the child is stopped and reaped here.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error(label_ + ": it did not start");
  }
  std::fclose(output);
}

PythonFake::~PythonFake() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!stateFile_.empty()) std::remove(stateFile_.c_str());
}

nlohmann::json PythonFake::paramsFrom(const nlohmann::json& request, const std::string& source) {
  nlohmann::json out = nlohmann::json::object();
  // When a key repeats within one source, the last value wins; other sources are skipped.
  for (const auto& param : request["params"])
    if (param["source"] == source) out[param["key"].get<std::string>()] = param["value"];
  return out;
}

std::string PythonFake::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void PythonFake::setSwitch(const std::string& path, const nlohmann::json& value, int count) {
  nlohmann::json request = {{"name", "/" + path}, {"value", value}};
  // A negative count is left out of the request rather than sent.
  if (count >= 0) request["count"] = count;
  auto result = controlClient(port_).Post("/__fake__/switch", request.dump(), "application/json");
  if (!result || result->status != 200) throw std::runtime_error(label_ + ": switch refused");
}

int PythonFake::release(const std::string& path) {
  nlohmann::json request = {{"name", "/" + path}};
  auto result = controlClient(port_).Post("/__fake__/release", request.dump(), "application/json");
  if (!result || result->status != 200) throw std::runtime_error(label_ + ": release refused");
  return nlohmann::json::parse(result->body).value("released", 0);
}

nlohmann::json PythonFake::log() const {
  auto result = controlClient(port_).Get("/__fake__/log");
  if (!result || result->status != 200) throw std::runtime_error(label_ + ": no log");
  return nlohmann::json::parse(result->body);
}

nlohmann::json PythonFake::control(const std::string& path) const {
  auto result = controlClient(port_).Get("/__fake__/" + path);
  if (!result || result->status != 200) throw std::runtime_error(label_ + ": no " + path);
  return nlohmann::json::parse(result->body);
}

void PythonFake::reset() {
  auto result = controlClient(port_).Post("/__fake__/reset", "", "application/json");
  if (!result || result->status != 200) throw std::runtime_error(label_ + ": reset refused");
}

}  // namespace vorta::test
