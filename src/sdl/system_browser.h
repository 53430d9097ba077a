// Opens web addresses in the system's browser.
#pragma once
#include <ostream>

#include "host/services.h"

namespace tobira::sdl {

class SystemBrowser : public Browser {
 public:
  explicit SystemBrowser(std::ostream& warnings) : warnings_(warnings) {}

 protected:
  // Reached only for checked http and https addresses; SDL hands them to the desktop's opener
  // as one argument, never through a shell.
  void launch(const std::string& address) override;

 private:
  std::ostream& warnings_;
};

}  // namespace tobira::sdl
