// A form whose host gives values within a block: the block is split where a
// value changes, each stretch gliding to what the form's reading of the
// changes says (stereo_form.h's MidBlock).
#include <vector>

#include "form_support.h"
#include "forms.h"

namespace stereo_forms {
namespace {

template <class Form>
class StereoFormSplit : public ::testing::Test {};
TYPED_TEST_SUITE(StereoFormSplit, FormsWhere<SplitsBlocks>, FormName);

// Each block in turn, the values carried on from the one before; every
// change within its block.
TYPED_TEST(StereoFormSplit, SplitsABlockAtTheChangesWithinIt) {
  const std::vector<Block> blocks = {
      {512, false, {{0, 100, 0.3}, {0, 300, 0.2}, {1, 300, 0.9}, {2, 511, 0.5}}},
      {512, true, {{0, 0, 0.6}, {1, 50, 0.4}, {1, 50, 0.7}, {2, 200, 0.3}}},  // the last change at a frame counts
      {400, false, {{0, 10, 0.6}, {1, 20, 0.7}, {2, 30, 0.3}}},               // the values in force: no cut
      {400, false, {{0, 0, 0.9}, {0, 200, 0.9}, {2, 250, 0.3}}},              // nor for a value given again
      {400, false, {{0, 1, 0.1}, {0, 2, 0.2}, {0, 3, 0.3}, {0, 399, 0.9}}},   // stretches of one frame
      {400, true, {{0, 1, 0.1}, {2, 2, 0.2}, {0, 3, 0.3}, {1, 399, 0.9}}},    // ... each for another value
      {300, true, {{1, 0, 0.2}, {1, 1, 0.8}}},                                // changes at the first two frames
      {300, false, {{2, 100, 0.9}, {2, 200, 0.3}}},                           // back to the value before
      {64, true, {}},
  };
  expectReferenceBits<TypeParam>(blocks, 44100.0, 77);
}

}  // namespace
}  // namespace stereo_forms
