// What a form says of its parameters: their names and defaults, the texts
// that show a value, and the values that texts a user types give.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "form_support.h"
#include "forms.h"
#include "typed_value_texts.h"

namespace stereo_forms {
namespace {

// Checks what a form tells a host about its parameters, mostly against tables of expected answers.
// Three typed suites cover descriptions, shown texts and typed texts, and each runs only for the
// forms whose driver flags claim that ability, so the others drop out at compile time. Each test
// makes its own form and stops if made() is false. Shown texts are held to fixed strings and to
// the VST 2 form's; typed ones are then read back and shown again.
template <class Form>
class StereoFormParameters : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormParameters, FormsWhere<DescribesParameters>, FormName);

TYPED_TEST(StereoFormParameters, AreFreqResoAndOutputAtTheirDefaults) {
  TypeParam form;
  ASSERT_TRUE(form.made());
  const struct {
    const char* name;
    double defaultValue;
  } expected[] = {{"Freq", 0.5}, {"Reso", 0.5}, {"Output", 1.0}};
  for (int i = 0; i < 3; ++i) {
    const std::optional<ParameterDescription> p = form.parameter(i);
    ASSERT_TRUE(p) << i;
    EXPECT_EQ(expected[i].name, p->name);
    // A form may describe a parameter without giving a default; the value it starts with is still
    // checked below.
    if (p->defaultValue) {
      EXPECT_EQ(expected[i].defaultValue, *p->defaultValue) << i;
    }
    EXPECT_EQ(expected[i].defaultValue, form.value(i)) << i;
  }
  // One past the last index, a negative one and a far one must each give an empty result.
  for (int index : {3, -1, 1000000}) EXPECT_FALSE(form.parameter(index)) << index;
}

template <class Form>
class StereoFormTexts : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormTexts, FormsWhere<ShowsTexts>, FormName);

// Every parameter's value as the raw number, truncated rather than rounded,
// in eight characters.
TYPED_TEST(StereoFormTexts, ShowValuesTruncatedInEightCharacters) {
  TypeParam form;
  ASSERT_TRUE(form.made());
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    // Held as float because the digits depend on it: 0.999999f is really about 0.99999899, which
    // truncates to 0.999998.
    float value;
    // The sign and the point count towards the eight: 12345678 just fits, while -12345678 would
    // need nine and shows as -Huge.
    const char* text;
  } cases[] = {
      {0.5f, "0.500000"},       {1.0f, "1.000000"},      {0.7f, "0.699999"},  // the float just below 0.7
      {1.5f, "1.500000"},       {-0.5f, "-0.50000"},     {0.0f, "0.000000"},
      {-0.0f, "0.000000"},      {1e-9f, "0.000000"},     {0.999999f, "0.999998"},
      {123.456f, "123.4560"},   {1234567.f, "1234567."}, {12345678.f, "12345678"},
      {-1234567.f, "-1234567"}, {123456792.f, "Huge"},   {-12345678.f, "-Huge"},
      {3e38f, "Huge"},          {kInf, "Inf"},           {-kInf, "-Inf"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases)
    for (int id = 0; id < 3; ++id) EXPECT_EQ(std::optional<std::string>(c.text), form.text(id, c.value)) << c.value;
  EXPECT_EQ(std::nullopt, form.text(3, 0.5));
}

// The VST 2 plug-in's display of the same value, for every parameter.
TYPED_TEST(StereoFormTexts, ShowValuesAsTheVst2PluginDoes) {
  TypeParam form;
  Vst2Form vst2;
  ASSERT_TRUE(form.made() && vst2.made());
  const double values[] = {0.0,  0.5,  0.7, 1.0, 0.123456789, 1e-7, 0.99999994, -0.25,
                           2.0, 1e30, std::numeric_limits<double>::quiet_NaN()};
  // Texts are compared, not numbers, so NaN can be in the list.
  for (double v : values)
    for (int id = 0; id < 3; ++id) EXPECT_EQ(vst2.text(id, v), form.text(id, v)) << v;
}

template <class Form>
class StereoFormTypedTexts : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormTypedTexts, FormsWhere<ReadsTexts>, FormName);

TYPED_TEST(StereoFormTypedTexts, ReadBackAsValuesPinnedIntoZeroToOne) {
  TypeParam form;
  ASSERT_TRUE(form.made());
  for (const kaltro_test::TypedValueText& k : kaltro_test::kTypedValueTexts) {
    const std::optional<double> value = form.valueOfText(1, k.text);
    EXPECT_EQ(k.accepted, value.has_value()) << '"' << k.text << '"';
    // A wrongly refused text has already failed above; this keeps the empty optional from being
    // read.
    if (k.accepted && value) {
      EXPECT_EQ(k.value, *value) << '"' << k.text << '"';
    }
  }
  EXPECT_EQ(std::nullopt, form.valueOfText(3, "0.5"));
}

TYPED_TEST(StereoFormTypedTexts, ReadWhatIsShownBackAsWhatIsShown) {
  TypeParam form;
  ASSERT_TRUE(form.made());
  const std::optional<std::string> shown = form.text(0, 0.3);
  ASSERT_TRUE(shown);
  const std::optional<double> value = form.valueOfText(0, shown->c_str());
  ASSERT_TRUE(value) << *shown;
  // Compares texts because showing drops digits. Truncation makes this strict: a value read back
  // slightly under 0.3 could show as 0.299999.
  EXPECT_EQ(shown, form.text(0, *value));
}

}  // namespace
}  // namespace stereo_forms
