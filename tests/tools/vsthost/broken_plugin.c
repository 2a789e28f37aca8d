// A VST 2 plug-in broken in the one way its build names (FAULT_...), for
// the host's defences against such binaries.
#include <stdint.h>

#include "vst2/aeffect.h"

#if defined(_WIN32)
#include <windows.h>
// Exports VSTPluginMain either as plain data or as a function returning an AEffect pointer that
// the chosen build may spoil: a bogus address, an inaccessible page, or a record with a wrong
// field. One build traps inside the entry itself, and another hands out a good record whose
// dispatcher faults later.
#define EXPORT __declspec(dllexport)
#else
#include <sys/mman.h>
#define EXPORT __attribute__((visibility("default")))
#endif

#if defined(FAULT_data_entry)

EXPORT char VSTPluginMain[64];

#else

// Volatile, so that the compiler cannot see the write goes nowhere.
static int* volatile nowhere = 0;
static char notCode[64];

static intptr_t KALTRO_VST_CALL dispatcher(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                          float opt) {
  (void)effect, (void)index, (void)value, (void)ptr, (void)opt;
#if defined(FAULT_dispatcher_crashes)
  // Every other opcode returns 0, so the host gets through opening the plug-in and meets the fault
  // only on asking for a parameter's name; numParams is 1 to give it one to ask for.
  if (opcode == effGetParamName) *nowhere = 1;
#else
  (void)opcode;
#endif
  return 0;
}

static void KALTRO_VST_CALL setParameter(AEffect* effect, int32_t index, float value) {
  (void)effect, (void)index, (void)value;
}
static float KALTRO_VST_CALL getParameter(AEffect* effect, int32_t index) { return (void)effect, (void)index, 0.0f; }

static AEffect record = {.magic = kEffectMagic, .dispatcher = dispatcher, .setParameter = setParameter,
                         .getParameter = getParameter, .numParams = 1, .numInputs = 2, .numOutputs = 2};

EXPORT AEffect* KALTRO_VST_CALL VSTPluginMain(audioMasterCallback host) {
  (void)host, (void)nowhere, (void)notCode, (void)&record;
#if defined(FAULT_entry_returns_one)
  return (AEffect*)1;
#elif defined(FAULT_entry_returns_unreadable)
#if defined(_WIN32)
  return (AEffect*)VirtualAlloc(NULL, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
#else
  return (AEffect*)mmap(NULL, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#endif
#elif defined(FAULT_wrong_magic)
  record.magic = 0x4E6F7065;  // 'Nope'
  return &record;
#elif defined(FAULT_dispatcher_is_data)
  // Non-null and readable, so checks on the pointer's value pass; it is the memory that is data,
  // not code.
  record.dispatcher = (AEffectDispatcherProc)(uintptr_t)notCode;
  return &record;
#elif defined(FAULT_entry_crashes)
  __builtin_trap();
#else
  return &record;
#endif
}

#endif
