// A small CLAP host for the tests: the built module loaded through
// kaltro_claphost, as the tools load any module (the compile definition
// KALTRO_CLAP_BINARY names it), plug-ins created from its factory, and the
// event lists and streams a host hands over.
#pragma once

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace claptest {

// The module's entry, loaded and initialised once for the test program.
const clap_plugin_entry& entry();
const clap_plugin_factory& factory();

// One plug-in, destroyed with the object; its extensions as it gives them.
struct Plugin {
  const clap_plugin* plugin = nullptr;
  const clap_plugin_audio_ports* ports = nullptr;
  const clap_plugin_latency* latency = nullptr;
  const clap_plugin_params* params = nullptr;
  const clap_plugin_state* state = nullptr;
  ~Plugin();
};
std::unique_ptr<Plugin> createPlugin();

// Events in the order given, whatever their times.
class EventList {
 public:
  void value(uint32_t time, clap_id id, double value);
  // Any header, for events no host should send.
  void raw(const clap_event_header& header);
  const clap_input_events* in() const { return &list; }

 private:
  static uint32_t size(const clap_input_events* list);
  static const clap_event_header* get(const clap_input_events* list, uint32_t index);
  std::vector<clap_event_param_value> events;
  clap_input_events list{this, size, get};
};

// Streams that move at most chunk bytes at a time; the reading one gives its
// bytes and then ends, or fails (-1) where they run out when failAtEnd.
struct OutStream {
  std::vector<unsigned char> bytes;
  uint64_t chunk = UINT64_MAX;
  bool fail = false;
  clap_ostream stream{this, write};
  static int64_t write(const clap_ostream* s, const void* buffer, uint64_t size);
};
struct InStream {
  std::vector<unsigned char> bytes;
  uint64_t chunk = UINT64_MAX;
  bool failAtEnd = false;
  size_t at = 0;
  clap_istream stream{this, read};
  static int64_t read(const clap_istream* s, void* buffer, uint64_t size);
};

}  // namespace claptest
