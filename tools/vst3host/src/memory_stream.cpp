/*
 * Backs a plug-in's stream interface with a byte vector. The vtable's read and write entries find
 * the MemoryStream behind the interface pointer and pass the call to its public methods. Reading
 * moves position forward, while writing appends at the end and leaves position alone.
 */
#include "vst3host/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace vst3host {
namespace {

MemoryStream& streamOf(void* self) { return vst3::ownerOf<MemoryStream>(self); }

v3_result V3_API readEntry(void* self, void* buffer, int32_t size, int32_t* done) {
  return streamOf(self).read(buffer, size, done);
}
v3_result V3_API writeEntry(void* self, void* data, int32_t size, int32_t* done) {
  return streamOf(self).write(data, size, done);
}
v3_result V3_API seekEntry(void*, int64_t, int32_t, int64_t*) { return V3_NOT_IMPLEMENTED; }
v3_result V3_API tellEntry(void* self, int64_t* position) {
  *position = static_cast<int64_t>(streamOf(self).position);
  return V3_OK;
}

constexpr vst3::BstreamVtable kVtable = {vst3::kUnknownEntries, {&readEntry, &writeEntry, &seekEntry, &tellEntry}};

}  // namespace

MemoryStream::MemoryStream(std::vector<unsigned char> b) : bytes(std::move(b)), facet{&kVtable, this} {}

vst3::Facet* MemoryStream::facetFor(const v3_tuid iid) {
  return v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_bstream_iid) ? &facet : nullptr;
}

v3_result MemoryStream::read(void* buffer, int32_t size, int32_t* done) {
  if (done) *done = 0;
  // calls counts up only while a limit is set, and reads and writes share it: with
  // callsBeforeFailure at 2, two calls succeed and the third and later ones fail.
  if (callsBeforeFailure >= 0 && calls++ >= callsBeforeFailure) return V3_INTERNAL_ERR;
  // A short read still succeeds: with 10 bytes, position 8 and size 4, done becomes 2, and at the
  // end it is 0.
  const size_t n = std::min<size_t>({static_cast<size_t>(size), static_cast<size_t>(mostPerCall), bytes.size() - position});
  if (n) std::memcpy(buffer, bytes.data() + position, n);
  position += n;
  if (done) *done = static_cast<int32_t>(n);
  return V3_OK;
}

v3_result MemoryStream::write(const void* data, int32_t size, int32_t* done) {
  if (done) *done = 0;
  if (callsBeforeFailure >= 0 && calls++ >= callsBeforeFailure) return V3_INTERNAL_ERR;
  const size_t n = std::min<size_t>(static_cast<size_t>(size), static_cast<size_t>(mostPerCall));
  const auto* b = static_cast<const unsigned char*>(data);
  bytes.insert(bytes.end(), b, b + n);
  if (done) *done = static_cast<int32_t>(n);
  return V3_OK;
}

}  // namespace vst3host
