// The stereo forms this build makes, as the shared suite's type lists: each
// suite runs against those forms whose drivers say they have what it tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>

#include "clap_form.h"
#include "vst2_form.h"
#include "vst3_form.h"
#if KALTRO_TEST_LV2_FORM
#include "lv2_form.h"
#endif

namespace stereo_forms {

using Forms = std::tuple<Vst2Form, Vst3Form, ClapForm
#if KALTRO_TEST_LV2_FORM
                         ,
                         Lv2Form
#endif
                         >;

template <template <class> class Keep, class Tuple>
struct Kept;
template <template <class> class Keep, class... All>
struct Kept<Keep, std::tuple<All...>> {
  using type =
      decltype(std::tuple_cat(std::declval<std::conditional_t<Keep<All>::value, std::tuple<All>, std::tuple<>>>()...));
};
template <class Tuple>
struct TypesOf;
template <class... Form>
struct TypesOf<std::tuple<Form...>> {
  using type = ::testing::Types<Form...>;
};

// The forms for which Keep<Form>::value holds.
template <template <class> class Keep>
using FormsWhere = typename TypesOf<typename Kept<Keep, Forms>::type>::type;

template <class Form>
struct Every : std::true_type {};
template <class Form>
struct Takes64 : std::bool_constant<Form::kTakes64> {};
template <class Form>
struct SplitsBlocks : std::bool_constant<Form::kMidBlock != MidBlock::None> {};
template <class Form>
struct StartsAgain : std::bool_constant<!Form::kWaysToStartAgain.empty()> {};
template <class Form>
struct HasState : std::bool_constant<Form::kHasState> {};
template <class Form>
struct DescribesParameters : std::bool_constant<Form::kDescribesParameters> {};
template <class Form>
struct ShowsTexts : std::bool_constant<Form::kShowsTexts> {};
template <class Form>
struct ReadsTexts : std::bool_constant<Form::kReadsTexts> {};

// Each test named by its form: StereoFormProcess/Vst3.InPlace...
struct FormName {
  template <class Form>
  static std::string GetName(int) {
    return Form::kName;
  }
};

}  // namespace stereo_forms
