// Splitting a scene-script line into words.
#include "app/script_words.h"

#include "host/error.h"

namespace tobira::script {

namespace {
// Carriage return counts as a space, so a line from a CRLF file yields no stray character in its
// last word.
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
    // Reached only where a word would start: in `a #b` the rest is a comment, while `a#b` stays
    // one word.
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
        // Before any other character the backslash is kept as text: `"a\n"` gives a, backslash, n.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        w.text += c;
      }
      if (!closed) throw ScriptError("missing closing quote");
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
        throw ScriptError("text after the closing quote of " + spell(w.text));
    } else {
      while (i < line.size() && !isSpace(line[i])) {
        if (line[i] == '"') throw ScriptError("a quote inside the word " + cutForMessage(w.text + "\""));
        w.text += line[i++];
      }
    }
    // A quoted `""` gets here with empty text and is still pushed, so an empty value counts as a
    // word.
    words.push_back(std::move(w));
  }
  return words;
}

std::string cutForMessage(std::string_view text) {
  return cutText(text);
}

std::string spell(std::string_view raw) {
  bool plain = !raw.empty() && isPrintableText(raw);
  // Quoting a word that merely contains `#` is harmless, since splitWords reads it back the same.
  for (char c : raw)
    if (isSpace(c) || c == '"' || c == '#' || c == '\\' || c == '\n') plain = false;
  if (plain) return cutForMessage(raw);
  // Quoted, with what a terminal would act on or drop (a NUL cuts a message short) escaped.
  return "\"" + echo(raw, kEchoLimit, true) + "\"";
}

}  // namespace tobira::script
