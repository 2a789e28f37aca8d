/*
 * Converts a PropertyList to XML property list text and back. Writing walks the tree recursively,
 * with the depth giving the indentation. Reading is a recursive descent with one cursor that moves
 * forward only, and a mismatch anywhere ends the whole read with no value. The reader takes a
 * narrow form of the format: value tags have no attributes, and a tag it does not know is an
 * error.
 */
#include "ausdk/PropertyListXML.h"

#include <cstddef>
#include <limits>

namespace ausdk {
namespace {

// A character's position here is its 6-bit value, used by the writer as an index and by the reader
// as a search.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Nesting deeper than any registration or saved state, so that hostile text
// cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// Text is only ever placed between tags, not in attributes, so quotes need no escaping.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

void AppendBase64(std::string& out, const std::vector<std::uint8_t>& bytes) {
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, which split into four 6-bit indexes: bytes 77, 97, 110 become
    // TWFu.
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  // One or two bytes remain, and the missing ones count as zero. The byte 77 alone gives TQ==,
  // while 77, 97 gives TWE=.
  const std::uint32_t v = (bytes[i] << 16) | (left == 2 ? bytes[i + 1] << 8 : 0);
  out += kBase64[v >> 18];
  out += kBase64[(v >> 12) & 63];
  out += left == 2 ? kBase64[(v >> 6) & 63] : '=';
  out += '=';
}

void AppendValue(std::string& out, const PropertyList& value, int depth) {
  const std::string indent(depth, '\t');
  out += indent;
  switch (value.kind()) {
    case PropertyList::Kind::Integer:
      out += "<integer>" + std::to_string(*value.AsInteger()) + "</integer>\n";
      return;
    case PropertyList::Kind::String:
      out += "<string>";
      AppendEscaped(out, *value.AsString());
      out += "</string>\n";
      return;
    case PropertyList::Kind::Data:
      out += "<data>";
      AppendBase64(out, *value.AsData());
      out += "</data>\n";
      return;
    case PropertyList::Kind::Array:
      if (value.Items().empty()) {
        out += "<array/>\n";
        return;
      }
      out += "<array>\n";
      for (const PropertyList& item : value.Items()) AppendValue(out, item, depth + 1);
      out += indent + "</array>\n";
      return;
    case PropertyList::Kind::Dictionary:
      if (value.Items().empty()) {
        out += "<dict/>\n";
        return;
      }
      out += "<dict>\n";
      // Keys and items are parallel, so one index serves both, and entries are written in the
      // order they were added.
      for (std::size_t i = 0; i < value.Keys().size(); ++i) {
        out += indent + "\t<key>";
        AppendEscaped(out, value.Keys()[i]);
        out += "</key>\n";
        AppendValue(out, value.Items()[i], depth + 1);
      }
      out += indent + "</dict>\n";
      return;
  }
}

// A cursor over the text; every read checks the end first.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The XML declaration and the DOCTYPE may be absent, but the plist element must be there, hold
  // exactly one value and be followed by nothing but space.
  std::optional<PropertyList> Document() {
    SkipSpace();
    if (Consume("<?xml") && !SkipPast("?>")) return std::nullopt;
    SkipSpace();
    if (Consume("<!DOCTYPE") && !SkipPast(">")) return std::nullopt;
    SkipSpace();
    if (!Consume("<plist") || !SkipPast(">")) return std::nullopt;
    std::optional<PropertyList> value = Value(0);
    SkipSpace();
    if (!value || !Consume("</plist>")) return std::nullopt;
    SkipSpace();
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  struct Tag {
    // A view into the text being read, so no copy is made.
    std::string_view name;
    bool empty;  // <name/>
  };

  std::optional<PropertyList> Value(int depth) {
    // The root is at depth 0, so values may nest down to depth 32 and one at 33 is refused.
    if (depth > kMaxDepth) return std::nullopt;
    SkipSpace();
    const std::optional<Tag> tag = OpenTag();
    if (!tag) return std::nullopt;
    if (tag->name == "dict") return tag->empty ? PropertyList::Dictionary() : DictionaryBody(depth);
    if (tag->name == "array") return tag->empty ? PropertyList::Array() : ArrayBody(depth);
    std::string text;
    // An empty tag leaves text empty. That makes a valid string or data value, but ParseInteger
    // refuses it.
    if (!tag->empty && !Text(text, tag->name)) return std::nullopt;
    if (tag->name == "string") return PropertyList::String(std::move(text));
    if (tag->name == "integer") return ParseInteger(text);
    if (tag->name == "data") return DecodeBase64(text);
    return std::nullopt;
  }

  std::optional<PropertyList> DictionaryBody(int depth) {
    PropertyList dict = PropertyList::Dictionary();
    for (;;) {
      SkipSpace();
      if (Consume("</dict>")) return dict;
      std::string key;
      if (!Consume("<key>") || !Text(key, "key")) return std::nullopt;
      std::optional<PropertyList> value = Value(depth + 1);
      if (!value) return std::nullopt;
      // If a key appears twice, the later value wins and takes the place of the earlier one.
      dict.Set(std::move(key), std::move(*value));
    }
  }

  std::optional<PropertyList> ArrayBody(int depth) {
    PropertyList array = PropertyList::Array();
    for (;;) {
      SkipSpace();
      if (Consume("</array>")) return array;
      std::optional<PropertyList> value = Value(depth + 1);
      if (!value) return std::nullopt;
      array.Append(std::move(*value));
    }
  }

  std::optional<Tag> OpenTag() {
    if (!Consume("<")) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= 'a' && text_[pos_] <= 'z') ++pos_;
    const std::string_view name = text_.substr(start, pos_ - start);
    // Also catches a closing tag where a value was expected, because the slash is not a letter.
    if (name.empty()) return std::nullopt;
    if (Consume("/>")) return Tag{name, true};
    if (Consume(">")) return Tag{name, false};
    return std::nullopt;
  }

  // Character data up to the closing tag, with the five XML entities.
  bool Text(std::string& out, std::string_view name) {
    while (pos_ < text_.size() && text_[pos_] != '<') {
      if (text_[pos_] != '&') {
        out += text_[pos_++];
        continue;
      }
      static constexpr struct {
        std::string_view entity;
        char c;
      } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool known = false;
      for (const auto& e : kEntities) {
        if (Consume(e.entity)) {
          out += e.c;
          known = true;
          break;
        }
      }
      // An ampersand that starts none of these entities is an error, and that includes numeric
      // character references.
      if (!known) return false;
    }
    return Consume("</") && Consume(name) && Consume(">");
  }

  static std::optional<PropertyList> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++i;
    if (i == text.size()) return std::nullopt;
    // Accumulate as a negative number: its range holds the most negative value.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      const int digit = text[i] - '0';
      // Tests for overflow before it happens. At -922337203685477580 a further digit 8 still fits
      // and gives the minimum, while a 9 is refused.
      if (value < (kMin + digit) / 10) return std::nullopt;
      value = value * 10 - digit;
    }
    if (!negative) {
      // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign is
      // out of range.
      if (value == kMin) return std::nullopt;
      value = -value;
    }
    return PropertyList::Integer(value);
  }

  static std::optional<PropertyList> DecodeBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;    // sextets in bits
    int padding = 0;  // '=' seen; nothing but padding and space may follow
    for (char c : text) {
      // Space is ignored between any two characters, so data may be wrapped over several lines.
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
      if (c == '=') {
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;
      const char* at = nullptr;
      for (const char* p = kBase64; *p; ++p) {
        if (*p == c) at = p;
      }
      if (at == nullptr) return std::nullopt;
      bits = (bits << 6) | static_cast<std::uint32_t>(at - kBase64);
      // Four sextets make 24 bits, which are three whole bytes, so the group is written out and
      // the next starts from zero.
      if (++count == 4) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
        bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
        bytes.push_back(static_cast<std::uint8_t>(bits));
        bits = 0;
        count = 0;
      }
    }
    // A final group of 2 or 3 sextets carries 1 or 2 bytes and is padded to 4.
    if (count == 1 || (count == 0 && padding != 0) || (count != 0 && count + padding != 4)) return std::nullopt;
    // Two sextets hold 12 bits, and the low 4 are filler: TQ== gives 1232, which shifted right by
    // 4 is 77.
    if (count == 2) bytes.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
      // Three sextets hold 18 bits, of which the low 2 are filler. TWE= gives the bytes 77 and 97.
      bytes.push_back(static_cast<std::uint8_t>(bits >> 10));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return PropertyList::Data(std::move(bytes));
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Moves the cursor only on a match, so callers can try one alternative after another.
  bool Consume(std::string_view s) {
    if (text_.substr(pos_, s.size()) != s) return false;
    pos_ += s.size();
    return true;
  }

  bool SkipPast(std::string_view s) {
    const std::size_t at = text_.find(s, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + s.size();
    return true;
  }

  std::string_view text_;
  // Never goes past the end of text_, which substr in Consume depends on, as it throws for a start
  // beyond the end.
  std::size_t pos_ = 0;
};

}  // namespace

std::string WritePropertyListXML(const PropertyList& value) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  AppendValue(out, value, 0);
  out += "</plist>\n";
  return out;
}

std::optional<PropertyList> ReadPropertyListXML(std::string_view text) { return Reader(text).Document(); }

}  // namespace ausdk
