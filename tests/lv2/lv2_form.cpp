/*
 * Makes one plug-in instance at the asked rate, then turns each block into control port writes
 * followed by a single run.
 */
#include "lv2_form.h"

#include <gtest/gtest.h>

namespace stereo_forms {

Lv2Form::Lv2Form(std::optional<double> rate) {
  const LV2_Descriptor* d = kaltro_test::kaltroDescriptor();
  LV2_Handle handle = d->instantiate(d, rate.value_or(44100.0), "", nullptr);
  // A refused rate leaves instance_ empty, so made() must be true before set, process or
  // startAgain, which dereference it.
  if (handle) instance_ = std::make_unique<kaltro_test::Lv2Instance>(handle);
}

template <typename Sample>
bool Lv2Form::process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within) {
  // Decided at compile time, since run takes float pointers and its call would not compile for
  // double.
  if constexpr (sizeof(Sample) != sizeof(float)) {
    ADD_FAILURE() << "LV2 has no 64-bit path";
    return false;
  } else {
    for (const Change& c : within) {
      EXPECT_EQ(0, c.offset) << "an LV2 host sets its control ports only between blocks";
      set(c.id, c.value);
    }
    instance_->run(in ? in[0] : nullptr, in ? in[1] : nullptr, out ? out[0] : nullptr, out ? out[1] : nullptr,
                   static_cast<uint32_t>(frames));
    return true;
  }
}
template bool Lv2Form::process(float* const*, float* const*, int, const std::vector<Change>&);
template bool Lv2Form::process(double* const*, double* const*, int, const std::vector<Change>&);

}  // namespace stereo_forms
