// Splitting a scene-script line into words.
#include "app/script_words.h"

#include "host/error.h"

namespace tobira::script {

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

std::vector<Word> splitWords(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        w.text += c;
      }
      if (!closed) throw ScriptError("missing closing quote");
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
        throw ScriptError("text after the closing quote of " + spell(w.text));
    } else {
      while (i < line.size() && !isSpace(line[i])) {
        if (line[i] == '"') throw ScriptError("a quote inside the word " + w.text + "\"");
        w.text += line[i++];
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

std::string spell(std::string_view text) {
  // Messages repeat a word cut to a sane length (whole characters only); the command's output
  // escapes what is not printable.
  std::string cut;
  std::size_t chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > kEchoLimit) break;
  }
  if (i < text.size()) {
    cut = std::string(text.substr(0, i)) + "\xE2\x80\xA6";
    text = cut;
  }
  bool plain = !text.empty();
  for (char c : text)
    if (isSpace(c) || c == '"' || c == '#' || c == '\\') plain = false;
  if (plain) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace tobira::script
