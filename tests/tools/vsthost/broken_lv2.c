// An LV2 plug-in binary for the host's crash report: one plug-in whose
// instantiate faults, one whose connect_port faults once given a buffer.
// lv2_info_test.sh writes the bundles' descriptions around it.
#include <lv2/core/lv2.h>
#include <stddef.h>

// Volatile, so that the compiler cannot see the write goes nowhere.
static int* volatile nowhere = 0;

static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* bundle,
                              const LV2_Feature* const* features) {
  (void)d, (void)rate, (void)bundle, (void)features;
  *nowhere = 1;
  return NULL;
}
static void connectPort(LV2_Handle h, uint32_t port, void* data) { (void)h, (void)port, (void)data; }
static void run(LV2_Handle h, uint32_t frames) { (void)h, (void)frames; }
static void cleanup(LV2_Handle h) { (void)h; }

static int instance;
static LV2_Handle instantiateFine(const LV2_Descriptor* d, double rate, const char* bundle,
                                  const LV2_Feature* const* features) {
  (void)d, (void)rate, (void)bundle, (void)features;
  return &instance;
}
// The loader first connects every port to nothing, which is harmless.
static void connectPortFaulting(LV2_Handle h, uint32_t port, void* data) {
  (void)h, (void)port;
  if (data) *nowhere = 1;
}

static const LV2_Descriptor descriptors[] = {
    {"urn:example:lv2:crashes", instantiate, connectPort, NULL, run, NULL, cleanup, NULL},
    {"urn:example:lv2:crashes-connecting", instantiateFine, connectPortFaulting, NULL, run, NULL, cleanup, NULL},
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index < 2 ? &descriptors[index] : NULL; }
