/*
 * Owns the memory behind an AudioBufferList with one mono Float32 buffer per channel. Allocate
 * must come before either Prepare method, since both write through mList. PrepareBuffer points the
 * list at the owned samples, while PrepareNullBuffer leaves the pointers null for a source that
 * supplies its own memory.
 */
#include "ausdk/AUBufferList.h"

#include <new>

namespace ausdk {

void AUBufferList::Allocate(UInt32 channels, UInt32 maxFrames) {
  const std::size_t listBytes = offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * (channels ? channels : 1);
  // Rounds up to whole aligned units. With a header of 8 bytes, entries of 16 and units of 16, two
  // channels need 40 bytes, so 3 units.
  const std::size_t words = (listBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  mListStorage = std::make_unique<std::max_align_t[]>(words);
  mList = new (mListStorage.get()) AudioBufferList{};
  mSamples = std::make_unique<Float32[]>(static_cast<std::size_t>(channels) * maxFrames);
  mChannels = channels;
  mMaxFrames = maxFrames;
  PrepareNullBuffer(0);
}

void AUBufferList::Deallocate() {
  mList = nullptr;
  mListStorage.reset();
  mSamples.reset();
  mChannels = 0;
  mMaxFrames = 0;
}

AudioBufferList& AUBufferList::PrepareBuffer(UInt32 frames) {
  PrepareNullBuffer(frames);
  // Channels lie mMaxFrames apart whatever the request: with a maximum of 512, channel 1 starts at
  // sample 512 even for 100 frames. So frames must not exceed that maximum.
  for (UInt32 i = 0; i < mChannels; ++i) mList->mBuffers[i].mData = mSamples.get() + std::size_t{i} * mMaxFrames;
  return *mList;
}

AudioBufferList& AUBufferList::PrepareNullBuffer(UInt32 frames) {
  mList->mNumberBuffers = mChannels;
  for (UInt32 i = 0; i < mChannels; ++i) {
    mList->mBuffers[i].mNumberChannels = 1;
    mList->mBuffers[i].mDataByteSize = frames * static_cast<UInt32>(sizeof(Float32));
    mList->mBuffers[i].mData = nullptr;
  }
  return *mList;
}

bool HoldsFrames(const AudioBufferList& list, UInt32 channels, UInt32 frames) {
  if (list.mNumberBuffers != channels) return false;
  const UInt64 bytes = UInt64{frames} * sizeof(Float32);
  for (UInt32 i = 0; i < channels; ++i) {
    const AudioBuffer& b = list.mBuffers[i];
    if (b.mNumberChannels != 1 || b.mData == nullptr || b.mDataByteSize < bytes) return false;
  }
  return true;
}

}  // namespace ausdk
