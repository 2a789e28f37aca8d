/*
 * Loads the CLAP module once per test program and hands out its entry and factory, from which
 * createPlugin makes an initialised plug-in with its extensions already looked up. The event list
 * and the two streams are C callback tables whose ctx points back at the C++ object, so the
 * plug-in's calls land in the static functions here. Those objects must therefore stay in place
 * and alive while the plug-in uses them.
 */
#include "clap_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "claphost/clap_module.h"
#include "claphost/host_context.h"

namespace claptest {
namespace {

// Loaded, its entry checked and initialised and its factory found by our
// CLAP host, as the tools load any module.
const claphost::ClapModule& module() {
  // A function-local static is initialised once, on first use, even when several threads arrive
  // together.
  static const std::unique_ptr<claphost::ClapModule> loaded = [] {
    std::string error;
    auto m = claphost::ClapModule::load(KALTRO_CLAP_BINARY, error);
    if (!m) ADD_FAILURE() << error;
    return m;
  }();
  // Callers get a reference, so without a module there is nothing to return and the whole program
  // stops.
  if (!loaded) std::abort();
  return *loaded;
}

}  // namespace

const clap_plugin_entry& entry() { return *module().entry(); }
const clap_plugin_factory& factory() { return *module().factory(); }

Plugin::~Plugin() {
  if (plugin) plugin->destroy(plugin);
}

std::unique_ptr<Plugin> createPlugin() {
  auto p = std::make_unique<Plugin>();
  p->plugin = factory().create_plugin(&factory(), claphost::host(), "com.quillmarsh.kaltro");
  // When init fails, p already owns the plug-in, so returning null still destroys it.
  if (!p->plugin || !p->plugin->init(p->plugin)) {
    ADD_FAILURE() << "no plug-in";
    return nullptr;
  }
  // Extensions may be asked for only after init; one the plug-in does not offer stays null.
  auto ext = [&](const char* id) { return p->plugin->get_extension(p->plugin, id); };
  p->ports = static_cast<const clap_plugin_audio_ports*>(ext(CLAP_EXT_AUDIO_PORTS));
  p->latency = static_cast<const clap_plugin_latency*>(ext(CLAP_EXT_LATENCY));
  p->params = static_cast<const clap_plugin_params*>(ext(CLAP_EXT_PARAMS));
  p->state = static_cast<const clap_plugin_state*>(ext(CLAP_EXT_STATE));
  return p;
}

void EventList::value(uint32_t time, clap_id id, double value) {
  clap_event_param_value e{};
  e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  e.param_id = id;
  // In CLAP -1 matches any note, port, channel and key, so the change applies to the whole
  // plug-in.
  e.note_id = -1, e.port_index = -1, e.channel = -1, e.key = -1;
  e.value = value;
  events.push_back(e);
}

// A full-sized event is stored whatever size the header claims; its value 0.25 would show up in
// parameter 0 if the plug-in applied it.
void EventList::raw(const clap_event_header& header) {
  clap_event_param_value e{};
  e.header = header;
  e.value = 0.25;
  events.push_back(e);
}

uint32_t EventList::size(const clap_input_events* list) {
  return static_cast<uint32_t>(static_cast<const EventList*>(list->ctx)->events.size());
}

// The pointer leads into the vector, so it holds only until another event is added.
const clap_event_header* EventList::get(const clap_input_events* list, uint32_t index) {
  const auto& events = static_cast<const EventList*>(list->ctx)->events;
  return index < events.size() ? &events[index].header : nullptr;
}

int64_t OutStream::write(const clap_ostream* s, const void* buffer, uint64_t size) {
  auto& o = *static_cast<OutStream*>(s->ctx);
  if (o.fail) return -1;
  // With a chunk of 5, a 12-byte write takes three calls, accepting 5, 5 and 2 bytes.
  const uint64_t n = size < o.chunk ? size : o.chunk;
  o.bytes.insert(o.bytes.end(), static_cast<const unsigned char*>(buffer), static_cast<const unsigned char*>(buffer) + n);
  return static_cast<int64_t>(n);
}

int64_t InStream::read(const clap_istream* s, void* buffer, uint64_t size) {
  auto& i = *static_cast<InStream*>(s->ctx);
  uint64_t n = i.bytes.size() - i.at;
  // All bytes are delivered before the end (0) or the failure (-1) is reported.
  if (n == 0) return i.failAtEnd ? -1 : 0;
  if (n > size) n = size;
  if (n > i.chunk) n = i.chunk;
  std::memcpy(buffer, i.bytes.data() + i.at, n);
  i.at += n;
  return static_cast<int64_t>(n);
}

}  // namespace claptest
