// A VST 3 module broken in the one way its build names (FAULT_...), for the
// host's defences against such binaries.
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define EXPORT __declspec(dllexport)
#define CALL __stdcall
#else
#define EXPORT __attribute__((visibility("default")))
#define CALL
#endif

#if defined(FAULT_no_factory)

EXPORT int kaltroNoFactory(void) { return 0; }

#elif defined(FAULT_factory_is_data)

EXPORT char GetPluginFactory[64];

#else

// Volatile, so that the compiler cannot see the write goes nowhere.
static int* volatile nowhere = 0;

static int32_t CALL queryInterface(void* self, const uint8_t* iid, void** obj) {
  (void)self, (void)iid;
  *obj = NULL;
  return -1;
}
static uint32_t CALL ref(void* self) { return (void)self, 1; }
static int32_t CALL factoryInfo(void* self, void* info) {
  (void)self, (void)info;
  *nowhere = 1;
  return 0;
}
static int32_t CALL classCount(void* self) { return (void)self, 0; }
static int32_t CALL classInfo(void* self, int32_t index, void* info) { return (void)self, (void)index, (void)info, -1; }
static int32_t CALL createInstance(void* self, const uint8_t* cid, const uint8_t* iid, void** obj) {
  (void)self, (void)cid, (void)iid;
  *obj = NULL;
  return -1;
}

// funknown's three entries, then the factory's four.
static void* const vtable[] = {(void*)queryInterface, (void*)ref,       (void*)ref,          (void*)factoryInfo,
                               (void*)classCount,     (void*)classInfo, (void*)createInstance};
static const void* factory = vtable;

// Not __stdcall, so that the 32-bit DLL exports it undecorated: with no
// arguments the two conventions call alike.
EXPORT void* GetPluginFactory(void) {
#if defined(FAULT_factory_crashes)
  *nowhere = 1;
#elif defined(FAULT_factory_unreadable)
  return (void*)16;
#endif
  return (void*)&factory;
}

#endif
