/*
 * Runs Xvfb as a child process and waits until it reports its display number through a pipe. Only
 * then are pid_ and name_ set and DISPLAY changed, so a failed start leaves pid_ at -1 and the
 * destructor does nothing. Otherwise the destructor ends the child, reaps it and restores the
 * earlier DISPLAY.
 */
#include "engine/testing/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace eng::testing {
namespace {

constexpr int kStartMilliseconds = 10000;  // Xvfb starts in well under a second

// Reads the display number Xvfb writes once it accepts clients; empty on a time-out or EOF.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  for (int waited = 0; waited < kStartMilliseconds;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      // Only polls without data count towards the limit: 100 of them at 100 ms make the 10 s.
      waited += 100;
      continue;
    }
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) {
    why_ = "Xvfb is not installed (Debian's xvfb package)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "cannot make a pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string displayfd = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0), dup2(null, 1), dup2(null, 2);
    }
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", displayfd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
          "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execl failed; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // The parent must drop its write end, or a child that dies would not show up as EOF and the read
  // would wait for the full time-out.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    why_ = "cannot start Xvfb";
    return;
  }
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    why_ = "Xvfb did not start";
    return;
  }
  pid_ = pid;
  name_ = ":" + number;
  if (const char* old = std::getenv("DISPLAY")) {
    had_display_ = true;
    old_display_ = old;
  }
  setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  if (had_display_)
    setenv("DISPLAY", old_display_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace eng::testing
