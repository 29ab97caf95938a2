/*
 * Turns text into characters, strings and JSON values for the array and object parsers. NextValue
 * picks a path by the first character: a quoted string, a bare word, or a JSONArray or JSONObject
 * constructor that receives this tokener and calls NextValue again for its contents. Nested
 * parsers therefore share one read position and one depth count. Callers look ahead by reading a
 * character and then calling Back, which undoes a single read. A zero character stands for the end
 * of the text.
 */
#include "services/json/json_tokener.h"

#include <iterator>
#include <sstream>

#include "engine/core/utf8.h"

#include "services/json/json_array.h"
#include "services/json/json_object.h"
#include "services/json/json_text.h"

namespace {

bool IsBareDelimiter(char32_t c) {
  switch (c) {
    case ',': case ':': case ']': case '}': case '/': case '\\': case '"':
    case '[': case '{': case ';': case '=': case '#':
      return true;
    default:
      return false;
  }
}

}  // namespace

JSONTokener::JSONTokener(std::string text) : text_(std::move(text)) {}

JSONTokener::JSONTokener(std::istream& reader) {
  std::ostringstream all;
  all << reader.rdbuf();
  if (reader.bad()) throw JSONException("IOException;the source could not be read");
  text_ = std::move(all).str();
}

// pos_ is an offset in bytes, while index_ counts characters for messages. A U+0000 inside the
// text sets ended_, so whatever follows it is not read.
char32_t JSONTokener::ReadSource() {
  if (ended_ || pos_ >= text_.size()) {
    ended_ = true;
    return 0;
  }
  const char32_t c = eng::NextCodePoint(text_, pos_);
  if (c == 0) ended_ = true;
  return c;
}

char32_t JSONTokener::Next() {
  if (useLastChar_) {
    useLastChar_ = false;
    // Back took this character off index_, so reading it again counts it again.
    if (lastChar_ != 0) ++index_;
    return lastChar_;
  }
  const char32_t c = ReadSource();
  lastChar_ = c;
  if (c != 0) ++index_;
  return c;
}

void JSONTokener::Back() {
  // Only one character is remembered, so a second Back with no read between is refused, as is one
  // before anything was read.
  if (useLastChar_ || index_ <= 0) throw JSONException("Stepping back two steps is not supported");
  useLastChar_ = true;
  --index_;
}

bool JSONTokener::More() {
  if (Next() == 0) return false;
  Back();
  return true;
}

char32_t JSONTokener::next(char32_t c) {
  const char32_t n = Next();
  // The unexpected character is already consumed when this throws.
  if (n != c) {
    std::string message = "Expected '";
    eng::AppendUtf8(message, c);
    message += "' and instead saw '";
    if (n != 0) eng::AppendUtf8(message, n);
    message += "'";
    throw SyntaxError(message);
  }
  return n;
}

std::string JSONTokener::Next(int n) {
  std::string out;
  if (n <= 0) return out;
  int taken = 0;
  char32_t last = 0;
  // A pushed-back character is the first of the n: after Back on the 'a' of "abc", Next(2) gives
  // "ab".
  if (useLastChar_) {
    useLastChar_ = false;
    if (lastChar_ != 0) {
      eng::AppendUtf8(out, lastChar_);
      last = lastChar_;
      ++taken;
    }
  }
  while (taken < n) {
    const char32_t c = ReadSource();
    if (c == 0) break;
    eng::AppendUtf8(out, c);
    last = c;
    ++taken;
  }
  // Counted before the bounds check so that the error names the place where the text ran out.
  index_ += taken;
  if (taken < n) {
    lastChar_ = 0;
    throw SyntaxError("Substring bounds error");
  }
  lastChar_ = last;
  return out;
}

char32_t JSONTokener::NextClean() {
  for (;;) {
    const char32_t c = Next();
    // Zero needs its own test: it is not above a space, and skipping it would loop forever.
    // Control characters are skipped like spaces.
    if (c == 0 || c > ' ') return c;
  }
}

// Expects the opening quote to be read already and consumes the closing one. The other kind of
// quote is ordinary text inside the string.
std::string JSONTokener::NextString(char32_t quote) {
  std::string out;
  char32_t high = 0;  // a \u high surrogate waiting for its low half
  auto flush_high = [&] {
    if (high) eng::AppendUtf8(out, eng::kReplacementCharacter);
    high = 0;
  };
  for (;;) {
    // Plain ASCII runs are copied in one go; they read exactly as Next() would.
    if (!useLastChar_ && !ended_) {
      const std::size_t start = pos_;
      std::size_t p = pos_;
      while (p < text_.size()) {
        const auto b = static_cast<unsigned char>(text_[p]);
        if (b < 0x20 || b >= 0x80 || b == '\\' || b == quote) break;
        ++p;
      }
      if (p > start) {
        flush_high();
        out.append(text_, start, p - start);
        // The run bypasses Next(), so index_ and lastChar_ are brought up to date by hand.
        index_ += static_cast<int>(p - start);
        lastChar_ = static_cast<unsigned char>(text_[p - 1]);
        pos_ = p;
      }
    }
    char32_t c = Next();
    switch (c) {
      case 0:
      case '\n':
      case '\r':
        throw SyntaxError("Unterminated string");
      case '\\': {
        c = Next();
        char32_t e;
        switch (c) {
          case 'b': e = 8; break;
          case 't': e = 9; break;
          case 'n': e = 10; break;
          case 'f': e = 12; break;
          case 'r': e = 13; break;
          case '"': case '\'': case '/': case '\\': e = c; break;
          case 'u': {
            const std::string hex = Next(4);
            char32_t code = 0;
            for (char h : hex) {
              const int d = Dehexchar(static_cast<unsigned char>(h));
              if (d < 0)
                throw std::invalid_argument("Could not find any recognizable digits in the \\u escape \"" + hex + "\"");
              code = code * 16 + static_cast<char32_t>(d);
            }
            if (code >= 0xDC00 && code <= 0xDFFF && high) {
              eng::AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00));
              high = 0;
              continue;
            }
            flush_high();
            if (code >= 0xD800 && code <= 0xDBFF) {
              high = code;
              continue;
            }
            eng::AppendUtf8(out, code);  // a lone low half becomes U+FFFD
            continue;
          }
          default:
            throw SyntaxError("Illegal escape.");
        }
        flush_high();
        eng::AppendUtf8(out, e);
        break;
      }
      default:
        // Comes before the quote test so that an unpaired high half at the very end of the string
        // still yields U+FFFD.
        flush_high();
        if (c == quote) return out;
        eng::AppendUtf8(out, c);
    }
  }
}

std::string JSONTokener::NextTo(char32_t d) { return NextTo(std::u32string_view(&d, 1)); }

std::string JSONTokener::NextTo(std::u32string_view delimiters) {
  std::string out;
  for (;;) {
    const char32_t c = Next();
    if (c == 0 || c == '\n' || c == '\r' || delimiters.find(c) != std::u32string_view::npos) {
      // The character that stopped the scan stays available to the next read.
      if (c != 0) Back();
      return TrimWhiteSpace(out);
    }
    eng::AppendUtf8(out, c);
  }
}

std::string JSONTokener::BareValue(char32_t c) {
  std::string out;
  // Spaces do not end the word, so "a b ," gives "a b" once trimmed. A control character does, and
  // so does the zero at the end.
  while (c >= ' ' && !IsBareDelimiter(c)) {
    eng::AppendUtf8(out, c);
    c = Next();
  }
  Back();
  out = TrimWhiteSpace(out);
  if (out.empty()) throw SyntaxError("Missing value");
  return out;
}

JSONValue JSONTokener::NextValue() {
  const char32_t c = NextClean();
  switch (c) {
    case '"':
    case '\'':
      return JSONValue(NextString(c));
    case '[':
    case '(':
      // The constructor checks for its own opening bracket, so that character is put back first.
      Back();
      return JSONValue(std::make_shared<JSONArray>(*this));
    case '{':
      Back();
      return JSONValue(std::make_shared<JSONObject>(*this));
    default:
      return JSONObject::StringToValue(BareValue(c));
  }
}

char32_t JSONTokener::SkipTo(char32_t to) {
  const int start = index_;
  for (;;) {
    const char32_t c = Next();
    if (c == 0) {
      index_ = start;
      return 0;
    }
    // The match is put back, so the next read returns it.
    if (c == to) {
      Back();
      return c;
    }
  }
}

// Returns the exception and leaves the throw to the caller, but building it already writes the log
// line.
JSONException JSONTokener::SyntaxError(const std::string& message) const { return JSONException(message + ToString()); }

std::string JSONTokener::ToString() const { return " at character " + std::to_string(index_); }

int JSONTokener::Dehexchar(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

JSONTokener::DepthGuard::DepthGuard(JSONTokener& t) : t_(t) {
  // Limits the recursion between NextValue and the two parsing constructors. A depth of exactly
  // kMaxDepth passes; one more is refused before its bracket is read.
  if (++t_.depth_ > kMaxDepth) {
    // A destructor does not run for an object whose constructor throws, so the count is undone
    // here.
    --t_.depth_;
    throw t_.SyntaxError("Nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  }
}
