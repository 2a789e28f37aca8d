// A CLAP module broken in the one way its build names (FAULT_...), for the
// host's defences against such modules.
#include <stddef.h>

#if defined(_WIN32)
#include <windows.h>
// Builds a module in one of three shapes: a library without clap_entry, one whose clap_entry
// cannot be read, or a full chain from entry to factory to descriptor to plugin with at most one
// link spoilt. In the last shape a host calls entryInit, gets the factory from getFactory, asks
// for the count and descriptor, then creates the plugin. Everything handed out is static, so
// destroy and entryDeinit have nothing to release.
#define EXPORT __attribute__((dllexport))
#else
#include <sys/mman.h>
#define EXPORT __attribute__((visibility("default")))
#endif

#if defined(FAULT_no_entry)

// Gives the library an export of its own, so that it loads but a lookup of clap_entry finds
// nothing.
EXPORT int kaltroNoEntry(void) { return 0; }

#elif defined(FAULT_entry_unreadable)

// A page of its own, taken from the host's reach as the module loads.
EXPORT __attribute__((aligned(4096))) char clap_entry[4096];

// Runs during loading, before the host can look the symbol up: the lookup then succeeds and the
// first read through it faults. Protection applies to whole pages, hence the alignment and size of
// 4096.
__attribute__((constructor)) static void hideEntry(void) {
#if defined(_WIN32)
  DWORD old;
  VirtualProtect(clap_entry, sizeof clap_entry, PAGE_NOACCESS, &old);
#else
  mprotect(clap_entry, sizeof clap_entry, PROT_NONE);
#endif
}

#else

#include <clap/entry.h>
#include <clap/plugin-factory.h>

// Volatile, so that the compiler cannot see the write goes nowhere.
static int* volatile nowhere = 0;

static const char* features[] = {"audio-effect", NULL};
static const clap_plugin_descriptor_t descriptor = {
    CLAP_VERSION_INIT, "com.example.broken", "Broken", "", "", "", "", "1", "", features};

static bool CLAP_ABI init(const clap_plugin_t* plugin) { return (void)plugin, true; }
static void CLAP_ABI destroy(const clap_plugin_t* plugin) { (void)plugin; }
static bool CLAP_ABI activate(const clap_plugin_t* plugin, double rate, uint32_t least, uint32_t most) {
  return (void)plugin, (void)rate, (void)least, (void)most, true;
}
// Fills four slots that share this signature: deactivate, stop_processing, reset and
// on_main_thread.
static void CLAP_ABI pluginCall(const clap_plugin_t* plugin) { (void)plugin; }
static bool CLAP_ABI startProcessing(const clap_plugin_t* plugin) { return (void)plugin, true; }
static clap_process_status CLAP_ABI process(const clap_plugin_t* plugin, const clap_process_t* block) {
  return (void)plugin, (void)block, CLAP_PROCESS_CONTINUE;
}
static const void* CLAP_ABI getExtension(const clap_plugin_t* plugin, const char* id) {
  (void)plugin, (void)id;
#if defined(FAULT_extension_crashes)
  *nowhere = 1;
#endif
  return NULL;
}

// Not const, because the FAULT_null_process build clears its process field in createPlugin.
static clap_plugin_t instance = {&descriptor,     NULL,       init,       destroy, activate,     pluginCall,
                               startProcessing, pluginCall, pluginCall, process, getExtension, pluginCall};

static uint32_t CLAP_ABI pluginCount(const clap_plugin_factory_t* factory) {
  (void)factory;
#if defined(FAULT_bad_count)
  // The largest uint32_t. pluginDescriptor ignores its index, so a host looping up to this count
  // would never be stopped by a NULL.
  return 0xFFFFFFFF;
#else
  return 1;
#endif
}
static const clap_plugin_descriptor_t* CLAP_ABI pluginDescriptor(const clap_plugin_factory_t* factory, uint32_t index) {
  (void)factory, (void)index;
#if defined(FAULT_descriptor_crashes)
  *nowhere = 1;
#elif defined(FAULT_null_descriptor)
  return NULL;
#endif
  return &descriptor;
}
static const clap_plugin_t* CLAP_ABI createPlugin(const clap_plugin_factory_t* factory, const clap_host_t* host,
                                                const char* id) {
  (void)factory, (void)host, (void)id;
#if defined(FAULT_null_process)
  instance.process = NULL;
#endif
  return &instance;
}

static const clap_plugin_factory_t factory = {pluginCount, pluginDescriptor, createPlugin};

static bool CLAP_ABI entryInit(const char* path) {
  (void)path;
#if defined(FAULT_init_fails)
  return false;
#else
  return true;
#endif
}
static void CLAP_ABI entryDeinit(void) {}
static const void* CLAP_ABI getFactory(const char* id) { return (void)id, &factory; }

#if defined(FAULT_foreign_version)
// CLAP counts versions with a major below 1 as incompatible, so 0.9.0 must be turned down although
// the functions behind it work.
EXPORT const clap_plugin_entry_t clap_entry = {{0, 9, 0}, entryInit, entryDeinit, getFactory};
#else
EXPORT const clap_plugin_entry_t clap_entry = {CLAP_VERSION_INIT, entryInit, entryDeinit, getFactory};
#endif

#endif
