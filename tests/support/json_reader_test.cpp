// The JSON reader takes what RFC 8259 allows and nothing more, so that a
// file the tests read through it is plain JSON.
#include "json_reader.h"

#include <gtest/gtest.h>

namespace kaltro_test {
namespace {

TEST(JsonReader, ReadsEachKindOfValue) {
  std::string error;
  const auto v = parseJson(
      " {\"a\": [1, -2.5e1, 0, true, false, null], \"b\": {}, \"c\": [],\r\n"
      "  \"t\": \"q\\\" s\\\\ \\/ \\b\\f\\n\\r\\t \\u00e9 \\uD834\\uDD1E \xC3\xA9\"}\n",
      error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(Json::Kind::kObject, v->kind);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "t"}), v->keys());
  const Json& a = *v->member("a");
  ASSERT_EQ(6u, a.items.size());
  EXPECT_EQ(1.0, a.items[0].number);
  EXPECT_EQ(-25.0, a.items[1].number);
  EXPECT_EQ(Json::Kind::kNumber, a.items[2].kind);
  EXPECT_TRUE(a.items[3].boolean);
  EXPECT_EQ(Json::Kind::kBoolean, a.items[4].kind);
  EXPECT_FALSE(a.items[4].boolean);
  EXPECT_EQ(Json::Kind::kNull, a.items[5].kind);
  EXPECT_EQ(Json::Kind::kObject, v->member("b")->kind);
  EXPECT_EQ(Json::Kind::kArray, v->member("c")->kind);
  EXPECT_EQ("q\" s\\ / \b\f\n\r\t \xC3\xA9 \xF0\x9D\x84\x9E \xC3\xA9", v->member("t")->text);
  EXPECT_EQ(nullptr, v->member("d"));
}

TEST(JsonReader, RefusesWhatIsNotPlainJson) {
  const char* const cases[] = {
      "",
      "{\"a\": 1,}",  // trailing comma
      "[1, 2,]",
      "{a: 1}",              // JSON5's unquoted key
      "{'a': 1}",            // single quotes
      "{\"a\": 1} // note",  // comment
      "{\"a\": 1, \"a\": 2}",
      "{\"a\" 1}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[tru]",
      "[\"a\tb\"]",  // a control character as it is
      "[\"\\x41\"]",
      "[\"\\u12G4\"]",
      "[\"\\uDD1E\"]",  // lone surrogates
      "[\"\\uD834 \"]",
      "[\"open]",
      "[1] [2]",
      "{\"a\": [1, 2}",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(parseJson(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace kaltro_test
