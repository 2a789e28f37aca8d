/*
 * Answers a plug-in's questions about its host through a constant vtable; one facet serves both
 * the base interface and the host application one.
 */
#include "vst3host/host_application.h"

#include "vst3/utf16_text.h"

namespace vst3host {
namespace {

v3_result V3_API getName(void*, v3_str_128 name) {
  if (!name) return V3_INVALID_ARG;
  vst3::toUtf16("Kaltro test host", name, 128);
  return V3_OK;
}
v3_result V3_API createInstance(void*, v3_tuid, v3_tuid, void** obj) {
  // obj is cleared so that a caller that ignores the result finds null.
  if (obj) *obj = nullptr;
  return V3_NO_INTERFACE;
}

constexpr v3_host_application_cpp kVtable = {vst3::kUnknownEntries, {&getName, &createInstance}};

}  // namespace

HostApplication::HostApplication() : facet{&kVtable, this} {}

vst3::Facet* HostApplication::facetFor(const v3_tuid iid) {
  return v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_host_application_iid) ? &facet : nullptr;
}

}  // namespace vst3host
