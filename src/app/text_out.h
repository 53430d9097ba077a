// An output stream that passes whole lines on made printable, so that whatever a message repeats
// from content or a script, the command prints only UTF-8 text.
#pragma once
#include <ostream>
#include <streambuf>
#include <string>

#include "host/error.h"

namespace tobira {

class PrintableLines : public std::streambuf {
 public:
  explicit PrintableLines(std::ostream& to) : to_(to) {}
  ~PrintableLines() override {
    if (!line_.empty()) to_ << printable(line_);
    to_.flush();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    put(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) put(s[i]);
    return n;
  }
  // A partial line waits for its end: cut there, a character could be split in two.
  int sync() override {
    to_.flush();
    return 0;
  }

 private:
  void put(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    to_ << printable(line_) << '\n';
    line_.clear();
  }
  std::ostream& to_;
  std::string line_;
};

}  // namespace tobira
