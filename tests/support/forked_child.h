// A child process for the kill tests: it runs a body that reports through a pipe, and the parent
// reads the reports and kills it when it chooses. A child still running when its owner goes
// (a failed assertion) is killed then, so no test leaves one behind.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace testing_support {

class ForkedChild {
 public:
  // Runs `body(reportFd)` in the child, which leaves when the body ends; started() is false when
  // the pipe or the fork failed.
  template <class Body>
  explicit ForkedChild(Body&& body) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      std::forward<Body>(body)(ends[1]);
      ::_exit(0);
    }
    ::close(ends[1]);
    if (pid_ > 0) {
      reports_ = ends[0];
    } else {
      ::close(ends[0]);
    }
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;
  ~ForkedChild() {
    Kill();
    if (reports_ >= 0) ::close(reports_);
  }

  bool started() const { return reports_ >= 0; }
  // The read end of the child's reports; what it wrote before a kill can still be read after it.
  int reports() const { return reports_; }
  // Kills the child and waits for it; false when there was none or it could not be.
  bool Kill() {
    if (pid_ <= 0) return false;
    const pid_t child = std::exchange(pid_, -1);
    return ::kill(child, SIGKILL) == 0 && ::waitpid(child, nullptr, 0) == child;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

}  // namespace testing_support
