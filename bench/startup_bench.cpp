// The client's start against the least program that does the same and against LÖVE, in one run:
// each side is started as a process that shows N frames (1: the first frame, 2: the second) and
// ends, and the time from the start of the process to its end is taken. The sides' runs are
// interleaved round by round; printed are the medians and the ratios (client / other side), of
// wall time and of the process's CPU time (user and system; steadier on a loaded machine).
//   headless: the client (--headless --frames N) against startup_bare --headless N (a surfaceless
//             EGL context clearing a frame buffer of the client's size);
//   windowed (needs a display): the client (--windowed --frames N) against startup_bare
//             --windowed N (an SDL2 window with an OpenGL ES 2 context swapping cleared frames),
//             and against LÖVE (`love`, bench/startup/love) when it is installed; both headless
//             and windowed client runs are also set against LÖVE's windowed start.
// VORTA_STARTUP_ROUNDS sets the number of rounds (5).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  std::string name;  // the row's name
  std::vector<std::string> argv;
  std::vector<std::string> env;  // NAME=value set (or NAME= unset) for this side
};

struct Timing {
  double wall = -1;  // seconds from the spawn to the end; negative when it did not end with 0
  double cpu = 0;    // the process's user and system seconds
};

Timing timed(const Run& run) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string item = *e;
    bool replaced = false;
    for (const std::string& set : run.env) {
      if (item.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0) replaced = true;
    }
    if (!replaced) envText.push_back(item);
  }
  for (const std::string& set : run.env) {
    if (set.back() != '=') envText.push_back(set);
  }
  std::vector<char*> envp, argv;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = run.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  Timing t;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.wall = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
  auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
  t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (std::size_t at = 0; at <= rest.size();) {
    std::size_t end = rest.find(':', at);
    if (end == std::string::npos) end = rest.size();
    std::string candidate = rest.substr(at, end - at) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

int main() {
  const char* roundsText = std::getenv("VORTA_STARTUP_ROUNDS");
  const int rounds = std::max(1, roundsText ? std::atoi(roundsText) : 5);
  const char* display = std::getenv("DISPLAY");
  const bool windowed = display && *display;
  const bool love = windowed && onPath("love");
  if (!windowed) std::printf("startup: no display (DISPLAY): the windowed rows and LÖVE are left out (run under xvfb-run -a)\n");
  else if (!love) std::printf("startup: LÖVE (love) is not installed: its rows are left out (scripts/setup.sh bench installs it)\n");

  const std::vector<std::string> headlessEnv = {"EGL_PLATFORM=surfaceless"};
  const std::vector<std::string> windowEnv = {"EGL_PLATFORM="};
  std::vector<Run> runs;
  for (int frames : {1, 2}) {
    const std::string n = std::to_string(frames);
    runs.push_back({"client headless " + n, {VORTA_CLIENT, "--headless", "--frames", n}, headlessEnv});
    runs.push_back({"bare headless " + n, {VORTA_STARTUP_BARE, "--headless", n}, headlessEnv});
    if (windowed) {
      runs.push_back({"client windowed " + n, {VORTA_CLIENT, "--windowed", "--frames", n}, windowEnv});
      runs.push_back({"bare windowed " + n, {VORTA_STARTUP_BARE, "--windowed", n}, windowEnv});
    }
    if (love) {
      std::vector<std::string> env = windowEnv;
      env.push_back("VORTA_STARTUP_FRAMES=" + n);
      runs.push_back({"love windowed " + n, {"love", VORTA_STARTUP_LOVE_GAME}, env});
    }
  }
  for (const Run& run : runs) {  // warm the file cache
    if (timed(run).wall < 0) {
      std::fprintf(stderr, "startup: %s did not run (%s)\n", run.name.c_str(), run.argv[0].c_str());
      return 1;
    }
  }
  std::map<std::string, std::vector<double>> seconds, cpuSeconds;
  for (int r = 0; r < rounds; ++r) {
    for (const Run& run : runs) {
      Timing t = timed(run);
      if (t.wall < 0) {
        std::fprintf(stderr, "startup: %s failed\n", run.name.c_str());
        return 1;
      }
      seconds[run.name].push_back(t.wall);
      cpuSeconds[run.name].push_back(t.cpu);
    }
  }
  auto ms = [&](const std::string& name) { return median(seconds[name]) * 1000; };
  auto cpuMs = [&](const std::string& name) { return median(cpuSeconds[name]) * 1000; };
  for (const char* frame : {"1", "2"}) {
    const std::string n = frame;
    const char* which = n == "1" ? "first" : "second";
    auto row = [&](const std::string& mode, const std::string& other) {
      const std::string client = "client " + mode + " " + n, against = other + " " + n;
      if (!seconds.count(client) || !seconds.count(against)) return;
      std::printf("%s frame, client %s %.1f ms, %s %.1f ms, ratio %.3f (CPU %.1f ms / %.1f ms, ratio %.3f)\n",
                  which, mode.c_str(), ms(client), against.substr(0, against.size() - 2).c_str(), ms(against),
                  ms(client) / ms(against), cpuMs(client), cpuMs(against), cpuMs(client) / cpuMs(against));
    };
    row("headless", "bare headless");
    row("windowed", "bare windowed");
    row("headless", "love windowed");
    row("windowed", "love windowed");
  }
  std::printf("(medians of %d interleaved rounds, process start to end)\n", rounds);
  return 0;
}
