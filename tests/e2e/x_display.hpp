// A private X display (Xvfb) for end-to-end tests with real terminal emulators, and the
// programs run on it (the terminal, xdotool).
//
//   XDisplay x;                       // Xvfb on the first free display from :121 on
//   if (!x.ok()) GTEST_SKIP() << x.why_not();
//   pid_t term = x.spawn({"xterm", "-e", "..."}, folder);
//   x.run({"xdotool", "mousemove", "100", "100"});
//
// Other tests and other people may run X servers on the machine too: displays whose lock file
// or socket exists are passed over, and a server that fails to start (another took its
// number meanwhile) is followed by the next number.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace lumo::e2e {

class XDisplay {
  public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return number_ >= 0; }
    const std::string& why_not() const { return why_not_; }
    std::string name() const { return ":" + std::to_string(number_); }

    // A program on this display, in folder; killed (with its process group) by the
    // destructor if it still runs.
    pid_t spawn(const std::vector<std::string>& argv, const std::string& folder = "");
    // A program on this display, waited for; its exit status, or -1.
    int run(const std::vector<std::string>& argv);
    // Its standard output as well.
    std::string output(const std::vector<std::string>& argv);
    // Whether a spawned program has ended (reaped here).
    bool ended(pid_t pid);

  private:
    int number_ = -1;
    pid_t server_ = -1;
    std::string why_not_;
    std::vector<pid_t> children_;
};

// Whether every program is on the PATH.
bool programs_found(const std::vector<std::string>& names, std::string& missing);

}  // namespace lumo::e2e
