// What is LV2's own: the descriptor, and control ports a host leaves
// unconnected. What every stereo form shares is tests/stereo_forms'.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "lv2_form.h"
#include "lv2_instance.h"

namespace kaltro_test {
namespace {

TEST(KaltroLv2, DescribesOnePlugin) {
  const LV2_Descriptor* d = kaltroDescriptor();
  EXPECT_STREQ("urn:quillmarsh:lv2:kaltro", d->URI);
  EXPECT_EQ(nullptr, d->extension_data("urn:example:anything"));
}

// An instance whose control ports were never connected sounds as one whose
// ports hold the defaults.
TEST(KaltroLv2, UnconnectedControlsReadTheirDefaults) {
  std::srand(3);
  stereo_forms::Lv2Form connected;
  ASSERT_TRUE(connected.made());
  std::srand(3);
  const LV2_Descriptor* d = kaltroDescriptor();
  LV2_Handle bare = d->instantiate(d, 44100.0, "", nullptr);
  ASSERT_NE(nullptr, bare);
  d->activate(bare);
  std::vector<float> x(300);
  for (int i = 0; i < 300; ++i) x[i] = static_cast<float>(0.6 * std::sin(0.06 * i + 0.0002 * i * i));
  for (int i = 150; i < 190; ++i) x[i] = 0.0f;  // the guard's territory
  std::vector<float> a(300), b(300), c(300), e(300);
  float* in[] = {x.data(), x.data()};
  float* out[] = {a.data(), b.data()};
  ASSERT_TRUE(connected.process(in, out, 300));
  d->connect_port(bare, 0, x.data());
  d->connect_port(bare, 1, x.data());
  d->connect_port(bare, 2, c.data());
  d->connect_port(bare, 3, e.data());
  d->run(bare, 300);
  d->cleanup(bare);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, e);
}

}  // namespace
}  // namespace kaltro_test
