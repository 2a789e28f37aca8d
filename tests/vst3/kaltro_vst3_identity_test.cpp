// What the module tells a host: factory, classes, interfaces, buses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "vst3_host.h"

namespace vst3test {
namespace {

// The ids as released, those a host derives from the VST 2 plug-in's
// identity; a change breaks saved projects.
void idFromHex(const char* hex, v3_tuid id) {
  // Each word takes eight digits, so "5653546B616C746B..." gives 0x5653546B, then 0x616C746B. What
  // sscanf returns is not looked at: the text must be 32 hexadecimal digits, or a word stays
  // unset.
  uint32_t words[4];
  for (int w = 0; w < 4; ++w) std::sscanf(hex + 8 * w, "%8x", &words[w]);
  const v3_tuid formed = V3_ID(words[0], words[1], words[2], words[3]);
  // An id is an array, which cannot be assigned. The size comes from the type because the
  // parameter id is only a pointer here, and sizeof(id) would give a pointer's size.
  std::memcpy(id, formed, sizeof(v3_tuid));
}

// Each unit becomes one byte, which is right for ASCII, and the loop ends at the first zero unit,
// so the text must be terminated.
std::string utf8(const int16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

struct ExpectedClass {
  const char* hexId;
  const char* category;
  const char* name;
  uint32_t flags;
  const char* subCategories;
};
// The order is part of what is tested: the index here is the class index passed to the factory,
// and other tests take entry 0 as the processor and entry 1 as the controller.
const ExpectedClass kClasses[] = {
    {"5653546B616C746B616C74726F000000", "Audio Module Class", "Kaltro", V3_DISTRIBUTABLE, "Fx|Filter"},
    {"5653456B616C746B616C74726F000000", "Component Controller Class", "Kaltro Controller", 0, ""},
};

TEST(KaltroVst3Factory, DescribesTheVendorAndBothClassesInEveryForm) {
  v3_plugin_factory_cpp** f = factory();
  v3_factory_info info;
  ASSERT_EQ(V3_OK, (*f)->v1.get_factory_info(f, &info));
  EXPECT_STREQ("quillmarsh", info.vendor);
  // An assertion that ends the test, since the loop below goes through exactly the two entries of
  // kClasses.
  ASSERT_EQ(2, (*f)->v1.num_classes(f));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kClasses[i].name);
    v3_tuid id;
    idFromHex(kClasses[i].hexId, id);
    v3_class_info c1;
    v3_class_info_2 c2;
    v3_class_info_3 c3;
    ASSERT_EQ(V3_OK, (*f)->v1.get_class_info(f, i, &c1));
    ASSERT_EQ(V3_OK, (*f)->v2.get_class_info_2(f, i, &c2));
    ASSERT_EQ(V3_OK, (*f)->v3.get_class_info_utf16(f, i, &c3));
    // The list holds pointers to the ids, so the bytes must be compared with memcmp; == would
    // compare addresses.
    for (const uint8_t* got : {c1.class_id, c2.class_id, c3.class_id}) EXPECT_EQ(0, std::memcmp(id, got, 16));
    EXPECT_STREQ(kClasses[i].category, c1.category);
    EXPECT_STREQ(kClasses[i].name, c1.name);
    EXPECT_STREQ(kClasses[i].name, c2.name);
    EXPECT_EQ(kClasses[i].name, utf8(c3.name));
    EXPECT_EQ(kClasses[i].flags, c2.class_flags);
    EXPECT_STREQ(kClasses[i].subCategories, c2.sub_categories);
    EXPECT_STREQ(kClasses[i].subCategories, c3.sub_categories);
    EXPECT_STREQ("quillmarsh", c2.vendor);
    EXPECT_EQ("quillmarsh", utf8(c3.vendor));
    EXPECT_STREQ("1.0.0", c2.version);
  }
  v3_class_info c;
  // The valid indices are 0 and 1, so 2 and -1 are the nearest ones outside at either end.
  EXPECT_EQ(V3_INVALID_ARG, (*f)->v1.get_class_info(f, 2, &c));
  EXPECT_EQ(V3_INVALID_ARG, (*f)->v1.get_class_info(f, -1, &c));
}

TEST(KaltroVst3Factory, MakesEachClassOnlyAsTheInterfacesItHas) {
  // The initializer sets three bytes of the unknown id and the language zeroes the rest, which
  // matches neither entry of kClasses.
  v3_tuid processor, controller, unknownClass = {1, 2, 3};
  idFromHex(kClasses[0].hexId, processor);
  idFromHex(kClasses[1].hexId, controller);
  struct Case {
    // The cases only point at the id arrays above, so those must be filled in and stay alive while
    // the loop runs.
    const uint8_t* classId;
    const uint8_t* iid;
    bool made;
  } cases[] = {
      {processor, v3_component_iid, true},       {processor, v3_audio_processor_iid, true},
      {processor, v3_funknown_iid, true},        {processor, v3_process_context_requirements_iid, true},
      {processor, v3_edit_controller_iid, false},
      {controller, v3_edit_controller_iid, true}, {controller, v3_component_iid, false},
      {unknownClass, v3_component_iid, false},
  };
  for (const Case& c : cases) {
    // An object is a pointer to a pointer to its method table, so *object is the table. Each
    // interface's table begins with the v3_funknown methods, which is why the cast below works for
    // whichever interface was asked for.
    void** object = createInstance(c.classId, c.iid);
    // As c is a reference into the array, the subtraction gives the index of the failing case.
    EXPECT_EQ(c.made, object != nullptr) << (&c - cases);
    // Creation hands over one reference, and without this unref the object would never be freed.
    if (object) static_cast<v3_funknown*>(*object)->unref(object);
  }
  v3_plugin_factory_cpp** f = factory();
  // This class and interface are made in the first case above, so the null place for the result is
  // the only cause for refusal.
  EXPECT_EQ(V3_INVALID_ARG, (*f)->v1.create_instance(f, processor, v3_component_iid, nullptr));
}

TEST(KaltroVst3Processor, HasOneStereoBusEachWayAndNamesItsController) {
  auto p = createProcessor();
  ASSERT_TRUE(p);
  // The methods are plain function pointers that know no object, so every call passes self as its
  // first argument.
  auto& comp = p->component->comp;
  auto* self = p->component.object;
  EXPECT_EQ(1, comp.get_bus_count(self, V3_AUDIO, V3_INPUT));
  EXPECT_EQ(1, comp.get_bus_count(self, V3_AUDIO, V3_OUTPUT));
  EXPECT_EQ(0, comp.get_bus_count(self, V3_EVENT, V3_INPUT));
  EXPECT_EQ(0, comp.get_bus_count(self, V3_EVENT, V3_OUTPUT));
  for (int32_t direction : {V3_INPUT, V3_OUTPUT}) {
    v3_bus_info bus;
    ASSERT_EQ(V3_OK, comp.get_bus_info(self, V3_AUDIO, direction, 0, &bus));
    EXPECT_EQ(2, bus.channel_count);
    EXPECT_EQ(V3_MAIN, bus.bus_type);
    EXPECT_EQ(direction, bus.direction);
    EXPECT_TRUE(bus.flags & V3_DEFAULT_ACTIVE);
    // With one audio bus, index 1 is the first past the end; with no event bus, even index 0 is.
    EXPECT_EQ(V3_INVALID_ARG, comp.get_bus_info(self, V3_AUDIO, direction, 1, &bus));
    EXPECT_EQ(V3_INVALID_ARG, comp.get_bus_info(self, V3_EVENT, direction, 0, &bus));
  }
  v3_tuid controller, expected;
  ASSERT_EQ(V3_OK, comp.get_controller_class_id(self, controller));
  idFromHex(kClasses[1].hexId, expected);
  EXPECT_EQ(0, std::memcmp(expected, controller, 16));

  auto& audio = p->audio->proc;
  EXPECT_EQ(V3_OK, audio.can_process_sample_size(p->audio.object, V3_SAMPLE_32));
  EXPECT_EQ(V3_OK, audio.can_process_sample_size(p->audio.object, V3_SAMPLE_64));
  EXPECT_NE(V3_OK, audio.can_process_sample_size(p->audio.object, 2));
  EXPECT_EQ(0u, audio.get_latency_samples(p->audio.object));
  EXPECT_EQ(0xFFFFFFFFu, audio.get_tail_samples(p->audio.object));  // rings on: the host must not cut it off
  // Starting at 0, which is no stereo arrangement, got can only match if the call wrote it.
  v3_speaker_arrangement stereo = V3_SPEAKER_L | V3_SPEAKER_R, mono = V3_SPEAKER_C, got = 0;
  ASSERT_EQ(V3_OK, audio.get_bus_arrangement(p->audio.object, V3_OUTPUT, 0, &got));
  EXPECT_EQ(stereo, got);
  // The arguments are arrays with their lengths, so the address of one variable goes with a count
  // of 1. In the last call below the pointer is good but the count is 0, which leaves the output
  // bus out.
  EXPECT_EQ(V3_OK, audio.set_bus_arrangements(p->audio.object, &stereo, 1, &stereo, 1));
  EXPECT_NE(V3_OK, audio.set_bus_arrangements(p->audio.object, &mono, 1, &stereo, 1));
  EXPECT_NE(V3_OK, audio.set_bus_arrangements(p->audio.object, &stereo, 1, &stereo, 0));

  // Nothing of the host's context is needed.
  void* requirements = nullptr;
  // A successful query adds a reference, which the unref at the end gives back; the processor's
  // own reference stays with p.
  ASSERT_EQ(V3_OK, p->component->query_interface(self, v3_process_context_requirements_iid, &requirements));
  auto** context = static_cast<v3_process_context_requirements_cpp**>(requirements);
  EXPECT_EQ(0u, (*context)->req.get_process_context_requirements(context));
  (*context)->unref(context);
}

}  // namespace
}  // namespace vst3test
