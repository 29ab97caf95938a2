#pragma once
// A virtual X display of the test's own (Debian's Xvfb), for tests of the desktop window:
// started on a free display number, named in DISPLAY for this process, ended with the object.

#include <string>
#include <sys/types.h>

namespace eng::testing {

class XvfbDisplay {
 public:
  // Starts Xvfb with one screen of the size given; Ok() tells whether it runs, and Why()
  // says why not (no Xvfb installed, or it did not start) for the test's skip message.
  explicit XvfbDisplay(int width = 1280, int height = 1024);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Ok() const { return pid_ > 0; }
  const std::string& Why() const { return why_; }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string why_;
  std::string old_display_;
  bool had_display_ = false;
};

}  // namespace eng::testing
