/*
 * Presents a table of class descriptions to a VST 3 host as a plug-in factory. The host calls the
 * free functions in kVtable with the facet's address as self; those that need the object find the
 * Factory behind it and forward to its method. The info methods copy texts from the description
 * into the host's records, while createInstance looks up a class id, has the entry make an object
 * and asks it for the wanted interface. The description is held by reference, so it must outlive
 * the factory.
 */
#include "vst3/factory.h"

#include <cstring>
#include <new>

#include "vst3/utf16_text.h"

namespace vst3 {
namespace {

// The interface level our vtables follow, as hosts read it from class info.
constexpr const char* kInterfaceVersion = "VST 3.7.0";
// Class texts are also given as UTF-16 (the third factory interface).
constexpr int32_t kFactoryUnicode = 1 << 4;
// Any number of instances of a class.
constexpr int32_t kManyInstances = 0x7FFFFFFF;

// Zeroing first leaves the field empty for a null text, and copying at most N - 1 characters keeps
// a terminator: a field of 64 chars takes 63.
template <size_t N>
void copyText(char (&out)[N], const char* text) {
  std::memset(out, 0, N);
  if (text) std::strncpy(out, text, N - 1);
}

// What the three class-info records hold alike: the id, the instance
// count and the category.
template <typename Info>
void fillIdentity(Info& info, const ClassEntry& e) {
  std::memcpy(info.class_id, *e.id, sizeof(v3_tuid));
  info.cardinality = kManyInstances;
  copyText(info.category, e.category);
}

// The cast inside ownerOf holds because kVtable is installed only in a Factory's facet.
Factory& factoryOf(void* self) { return ownerOf<Factory>(self); }

v3_result V3_API getFactoryInfo(void* self, v3_factory_info* info) { return factoryOf(self).factoryInfo(info); }
int32_t V3_API numClasses(void* self) { return factoryOf(self).classCount(); }
v3_result V3_API getClassInfo(void* self, int32_t index, v3_class_info* info) {
  return factoryOf(self).classInfo(index, info);
}
v3_result V3_API createInstance(void* self, const v3_tuid classId, const v3_tuid iid, void** instance) {
  return factoryOf(self).createInstance(classId, iid, instance);
}
v3_result V3_API getClassInfo2(void* self, int32_t index, v3_class_info_2* info) {
  return factoryOf(self).classInfo2(index, info);
}
v3_result V3_API getClassInfoUtf16(void* self, int32_t index, v3_class_info_3* info) {
  return factoryOf(self).classInfoUtf16(index, info);
}
// Nothing here needs the host's context.
v3_result V3_API setHostContext(void*, v3_funknown**) { return V3_OK; }

// Hosts call these by position, so the order of groups and entries is part of the binary interface
// and must not change.
constexpr v3_plugin_factory_cpp kVtable = {
    kUnknownEntries,
    {&getFactoryInfo, &numClasses, &getClassInfo, &createInstance},
    {&getClassInfo2},
    {&getClassInfoUtf16, &setHostContext},
};

}  // namespace

Factory::Factory(const FactoryDescription& description) : description(description), facet{&kVtable, this} {}

Facet* Factory::facetFor(const v3_tuid iid) {
  // Each later factory interface extends the one before in the same vtable.
  const bool known = v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_factory_iid) ||
                     v3_tuid_match(iid, v3_plugin_factory_2_iid) || v3_tuid_match(iid, v3_plugin_factory_3_iid);
  return known ? &facet : nullptr;
}

// A negative index, or one equal to classCount or above, gives null, which the class-info methods
// answer with V3_INVALID_ARG.
const ClassEntry* Factory::entry(int32_t index) const {
  return index >= 0 && index < description.classCount ? &description.classes[index] : nullptr;
}

v3_result Factory::factoryInfo(v3_factory_info* info) const {
  if (!info) return V3_INVALID_ARG;
  copyText(info->vendor, description.vendor);
  copyText(info->url, description.url);
  copyText(info->email, description.email);
  info->flags = kFactoryUnicode;
  return V3_OK;
}

v3_result Factory::classInfo(int32_t index, v3_class_info* info) const {
  const ClassEntry* e = entry(index);
  if (!e || !info) return V3_INVALID_ARG;
  fillIdentity(*info, *e);
  copyText(info->name, e->name);
  return V3_OK;
}

v3_result Factory::classInfo2(int32_t index, v3_class_info_2* info) const {
  const ClassEntry* e = entry(index);
  if (!e || !info) return V3_INVALID_ARG;
  fillIdentity(*info, *e);
  copyText(info->name, e->name);
  info->class_flags = e->flags;
  copyText(info->sub_categories, e->subCategories);
  copyText(info->vendor, description.vendor);
  copyText(info->version, description.version);
  copyText(info->sdk_version, kInterfaceVersion);
  return V3_OK;
}

v3_result Factory::classInfoUtf16(int32_t index, v3_class_info_3* info) const {
  const ClassEntry* e = entry(index);
  if (!e || !info) return V3_INVALID_ARG;
  fillIdentity(*info, *e);
  // The 64 counts UTF-16 units with the terminator, so at most 63 characters are kept.
  toUtf16(e->name, info->name, 64);
  info->class_flags = e->flags;
  copyText(info->sub_categories, e->subCategories);
  toUtf16(description.vendor, info->vendor, 64);
  toUtf16(description.version, info->version, 64);
  toUtf16(kInterfaceVersion, info->sdk_version, 64);
  return V3_OK;
}

v3_result Factory::createInstance(const v3_tuid classId, const v3_tuid iid, void** instance) const {
  if (!instance) return V3_INVALID_ARG;
  *instance = nullptr;
  if (!classId || !iid) return V3_INVALID_ARG;
  for (int32_t i = 0; i < description.classCount; ++i) {
    const ClassEntry& e = description.classes[i];
    // If two entries share an id, the first one is used.
    if (!v3_tuid_match(classId, *e.id)) continue;
    Unknown* object = e.create();
    if (!object) return V3_NOMEM;
    // The host's reference is the one queryInterface adds; ours goes.
    const v3_result result = object->queryInterface(iid, instance);
    // After a successful query the count goes from 2 to 1 and the host holds the object; after a
    // failed one it goes from 1 to 0, which deletes an object with the default lastReferenceGone
    // and leaves *instance null.
    object->unref();
    return result;
  }
  return V3_NO_INTERFACE;
}

}  // namespace vst3
