/*
 * Turns a JSON text into a tree of Json values by recursive descent, or gives no value and a
 * message for the first error. parseJson makes one Reader for a text; its value() picks a routine
 * by the first byte, and objects and arrays call value() again for what they hold. The routines
 * share one position in the text, and each leaves it just past what it read. A false return passes
 * straight up to document(), so a partly built tree is never handed out.
 */
#include "json_reader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kaltro_test {
namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  std::optional<Json> document() {
    Json v;
    if (!value(v, 0)) return std::nullopt;
    skipSpace();
    // Only white space may follow the value: "{} x" fails at byte 3.
    if (at_ != s_.size()) return failed("text after the value");
    return v;
  }

  std::string error;

 private:
  // Bounds the recursion, and so the stack a hostile or broken text can use. The outermost value
  // is at depth 0, so 65 arrays one inside another are read and a 66th is refused.
  static constexpr int kMostDepth = 64;

  std::nullopt_t failed(const std::string& why) {
    // The first message stands. The byte is where reading had got to, which may be just past the
    // offending character.
    if (error.empty()) error = "at byte " + std::to_string(at_) + ": " + why;
    return std::nullopt;
  }
  bool fail(const std::string& why) {
    failed(why);
    return false;
  }

  void skipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  // White space is skipped even when c is not found, so a false return can still move the
  // position, though never past a token.
  bool next(char c) {
    skipSpace();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(const char* w) {
    const std::string expected(w);
    // compare() stops at the end of the text, so a cut-off "tru" simply differs. What follows the
    // word is left to the caller: "truex" fails there.
    if (s_.compare(at_, expected.size(), expected) != 0) return fail("expected " + expected);
    at_ += expected.size();
    return true;
  }

  bool value(Json& v, int depth) {
    if (depth > kMostDepth) return fail("nested too deep");
    skipSpace();
    if (at_ == s_.size()) return fail("expected a value");
    switch (s_[at_]) {
      case '{':
        return object(v, depth);
      case '[':
        return array(v, depth);
      case '"':
        v.kind = Json::Kind::kString;
        return string(v.text);
      case 't':
        v.kind = Json::Kind::kBoolean;
        v.boolean = true;
        return word("true");
      case 'f':
        // Only the kind is set here, and nothing at all for null below: the rest stays as a fresh
        // Json has it, so v must come in newly made, as each caller passes it.
        v.kind = Json::Kind::kBoolean;
        return word("false");
      case 'n':
        return word("null");
      default:
        v.kind = Json::Kind::kNumber;
        return number(v.number);
    }
  }

  bool object(Json& v, int depth) {
    v.kind = Json::Kind::kObject;
    ++at_;
    if (next('}')) return true;
    // A comma leads back to the demand for a key, so "{"a":1,}" is refused; array() refuses "[1,]"
    // likewise, since value() finds no value at the bracket.
    do {
      skipSpace();
      if (at_ == s_.size() || s_[at_] != '"') return fail("expected a key in double quotes");
      std::string key;
      if (!string(key)) return false;
      if (v.member(key)) return fail("key \"" + key + "\" given twice");
      if (!next(':')) return fail("expected ':'");
      Json item;
      if (!value(item, depth + 1)) return false;
      v.members.emplace_back(std::move(key), std::move(item));
    } while (next(','));
    return next('}') || fail("expected ',' or '}'");
  }

  bool array(Json& v, int depth) {
    v.kind = Json::Kind::kArray;
    ++at_;
    if (next(']')) return true;
    do {
      Json item;
      if (!value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
    } while (next(','));
    return next(']') || fail("expected ',' or ']'");
  }

  bool hex4(uint32_t& unit) {
    if (at_ + 4 > s_.size()) return fail("short \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return fail("bad \\u escape");
      unit = unit * 16 + static_cast<uint32_t>(digit);
    }
    return true;
  }

  // Lead byte first, then six bits a byte: 0x20AC becomes E2 82 AC. escape() has already refused
  // or joined surrogates, so none arrives here.
  static void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool escape(std::string& out) {
    if (at_ == s_.size()) return fail("unfinished escape");
    const char c = s_[at_++];
    // The two strings run in parallel: 'n' is at index 5 of the first, and a newline at index 5 of
    // the second.
    const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
    if (const auto i = simple.find(c); i != std::string::npos) {
      out += meaning[i];
      return true;
    }
    if (c != 'u') return fail(std::string("bad escape \\") + c);
    uint32_t unit;
    if (!hex4(unit)) return false;
    if (unit >= 0xDC00 && unit < 0xE000) return fail("lone low surrogate");
    if (unit >= 0xD800 && unit < 0xDC00) {
      uint32_t low;
      if (s_.compare(at_, 2, "\\u") != 0) return fail("lone high surrogate");
      at_ += 2;
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low >= 0xE000) return fail("lone high surrogate");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, unit);
    return true;
  }

  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      // The cast matters where char is signed: bytes from 0x80 up would be negative and taken for
      // control characters. They are copied as they stand.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c == '\\') {
        if (!escape(out)) return false;
      } else {
        out += c;
      }
    }
    return fail("unterminated string");
  }

  bool digits() {
    const size_t start = at_;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    return at_ > start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(double& out) {
    const size_t start = at_;
    if (s_[at_] == '-') ++at_;
    // A leading 0 ends the integer part, so "01" leaves its 1 behind for the caller to refuse.
    if (at_ < s_.size() && s_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      // Bytes that start no value end up here too, as value() sends whatever it does not recognise
      // to number().
      return fail("expected a value");
    }
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      if (!digits()) return fail("expected digits after '.'");
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) return fail("expected digits in the exponent");
    }
    // strtod alone would also take hexadecimal, "inf" and leading spaces, so the grammar is
    // checked first and only the matched bytes are passed. A number too large for a double comes
    // out as infinity, not an error.
    out = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  // A reference, not a copy: the text must outlive the Reader.
  const std::string& s_;
  // Never beyond s_.size(), which compare() relies on: it throws for a start past the end.
  size_t at_ = 0;
};

}  // namespace

// Searches in order and returns a pointer into members, good only while members is unchanged; null
// if the key is absent. object() uses it to refuse a repeated key.
const Json* Json::member(const std::string& key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::vector<std::string> Json::keys() const {
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.first);
  return names;
}

std::optional<Json> parseJson(const std::string& text, std::string& error) {
  Reader reader(text);
  std::optional<Json> v = reader.document();
  // Written on success too, when it becomes empty, clearing an earlier message.
  error = reader.error;
  return v;
}

std::optional<Json> readJsonFile(const std::string& path, std::string& error) {
  // Binary mode keeps line ends untranslated, so the byte in an error message is the byte in the
  // file. An empty file opens and then fails in parseJson, at byte 0.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseJson(text, error);
}

}  // namespace kaltro_test
