// The state a VST 2 plug-in saved, as a VST 3 host hands it to the VST 3
// plug-in that takes that plug-in's place in a project: the VST 2 chunk,
// wrapped as a bank or a program, all integers big-endian.
//
//   optional  'VstW' 8 version bypass                          (4 bytes each)
//   'CcnK' size  then either
//     'FBCh' formatVersion pluginId pluginVersion programCount
//            [formatVersion >= 1: currentProgram, 124 reserved bytes]
//     'FPCh' formatVersion pluginId pluginVersion parameterCount name[28]
//   chunkSize chunk
//
// size counts every byte after it, to the end of the chunk.
#pragma once

#include <travesty/bstream.h>

#include <cstdint>

namespace vst3 {

// Whether a state whose first four bytes are these is wrapped as above.
bool startsAsVst2State(const unsigned char* first);

// Reads a wrapped state on from stream, whose first headSize bytes (at
// least 4) the caller has read already into head. V3_OK when it is
// pluginId's and its chunk is exactly chunkSize bytes, which then fill
// chunk; otherwise V3_INVALID_ARG, or the stream's own failure, and chunk
// must not be used.
v3_result readVst2Chunk(v3_bstream** stream, const unsigned char* head, int32_t headSize, uint32_t pluginId,
                        unsigned char* chunk, int32_t chunkSize);

}  // namespace vst3
