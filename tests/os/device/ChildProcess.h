#pragma once
// Runs a function in a forked child and gives back what it wrote to its pipe and its exit code,
// for the tests where two processes share a store or a process must end.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace vorta::test {

struct ChildResult {
  std::string output;
  int exitCode = -1;  // -1: killed by a signal or not started
};

class Child {
 public:
  // `body` gets the pipe's write end; the child ends with _exit(body's result).
  explicit Child(const std::function<int(int fd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      int code = body(fds[1]);
      ::close(fds[1]);
      ::_exit(code);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return;
    }
    pid_ = pid;
    fd_ = fds[0];
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { wait(); }

  ChildResult wait() {
    if (pid_ <= 0) return result_;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) result_.output.append(buffer, static_cast<size_t>(n));
    ::close(fd_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result_;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  ChildResult result_;
};

inline void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace vorta::test
