#pragma once
// The lenient reader of JSON text. Beyond standard JSON it takes single-quoted strings, bare
// words, hexadecimal and octal integers, ';' between members, a separator right before the
// closing bracket, and empty array slots.
//
// The source is UTF-8 and is read one code point at a time: `index` counts code points, so
// the positions in error texts are characters, not bytes. A code 0 ends the text; a byte
// sequence that is not UTF-8 reads as U+FFFD.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "services/json/json_exception.h"
#include "services/json/json_value.h"

class JSONTokener {
 public:
  // Objects and arrays nested deeper than this fail to read (the reader recurses).
  static constexpr int kMaxDepth = 512;

  explicit JSONTokener(std::string text);
  // Reads the whole stream first; a read failure is a JSONException "IOException;" + reason.
  explicit JSONTokener(std::istream& reader);

  // The next character, 0 at the end.
  char32_t Next();
  // Pushes the last character back; only one step.
  void Back();
  bool More();
  // Reads one character and fails unless it is c.
  char32_t next(char32_t c);
  // The next n characters as UTF-8.
  std::string Next(int n);
  // The next character above code 32, or 0 at the end.
  char32_t NextClean();
  std::string NextString(char32_t quote);
  std::string NextTo(char32_t d);
  std::string NextTo(std::u32string_view delimiters);
  JSONValue NextValue();
  char32_t SkipTo(char32_t to);

  // A new exception (not thrown) with message + ToString().
  JSONException SyntaxError(const std::string& message) const;
  // " at character " + index.
  std::string ToString() const;

  static int Dehexchar(char32_t c);

  int Index() const { return index_; }

  // Nesting bookkeeping of the object and array readers.
  class DepthGuard {
   public:
    explicit DepthGuard(JSONTokener& t);
    ~DepthGuard() { --t_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    JSONTokener& t_;
  };

 private:
  // One code point from the source; 0 at the end (and from then on).
  char32_t ReadSource();
  std::string BareValue(char32_t first);

  std::string text_;
  std::size_t pos_ = 0;  // byte offset of the next unread code point
  bool ended_ = false;
  int index_ = 0;
  char32_t lastChar_ = 0;
  bool useLastChar_ = false;
  int depth_ = 0;
};
