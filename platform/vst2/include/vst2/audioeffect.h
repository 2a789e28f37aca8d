// The VST 1 part of the plug-in base: owns the AEffect record, routes the
// record's callbacks and the VST 1 opcodes to virtual operations with the
// interface's default answers. Knows nothing of any particular plug-in.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst2/aeffect.h"

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback host, int32_t numPrograms, int32_t numParams);
  virtual ~AudioEffect() = default;

  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  AEffect* getAeffect() { return &cEffect; }

  // [host threads] Routes one host request; unknown opcodes answer 0.
  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // Lifecycle.
  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  // [audio thread] Processing.
  virtual void processAccumulating(float** /*inputs*/, float** /*outputs*/, int32_t /*sampleFrames*/) {}
  virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;
  virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/, int32_t /*sampleFrames*/) {}

  // [any thread] Parameters and programs.
  virtual void setParameter(int32_t /*index*/, float /*value*/) {}
  virtual float getParameter(int32_t /*index*/) { return 0.0f; }
  virtual void setProgram(int32_t program) { curProgram = program; }
  virtual int32_t getProgram() { return curProgram; }
  virtual void setProgramName(char* /*name*/) {}
  virtual void getProgramName(char* name) { name[0] = 0; }
  virtual void getParameterLabel(int32_t /*index*/, char* /*label*/) {}
  virtual void getParameterDisplay(int32_t /*index*/, char* /*text*/) {}
  virtual void getParameterName(int32_t /*index*/, char* /*text*/) {}
  virtual int32_t getChunk(void** /*data*/, bool /*isPreset*/) { return 0; }
  virtual int32_t setChunk(void* /*data*/, int32_t /*byteSize*/, bool /*isPreset*/) { return 0; }

  // [host main thread] Host settings; read from any thread.
  virtual void setSampleRate(float rate) { sampleRate.store(rate, std::memory_order_relaxed); }
  virtual void setBlockSize(int32_t size) { blockSize.store(size, std::memory_order_relaxed); }
  float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
  int32_t getBlockSize() const { return blockSize.load(std::memory_order_relaxed); }

 protected:
  // Set up during construction.
  void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
  void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
  void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
  void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
  void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }

  intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

  audioMasterCallback audioMaster;
  AEffect cEffect{};
  int32_t curProgram = 0;

 private:
  void setFlag(int32_t flag, bool state);

  std::atomic<float> sampleRate{44100.0f};
  std::atomic<int32_t> blockSize{1024};
};
