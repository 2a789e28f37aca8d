// The dispatcher opcodes by name, for reports of a crash in one.
#pragma once

#include <cstdint>

namespace vsthost {

// "effGetParamName" and the like; "dispatcher" for an opcode not named in
// our interface.
const char* opcodeName(int32_t opcode);

}  // namespace vsthost
