// The standard properties every unit answers.
#include <cmath>
#include <cstring>
#include <string_view>

#include "ausdk/AUBase.h"
#include "ausdk/PropertyListXML.h"
#include "ausdk/PropertyValue.h"

namespace ausdk {
namespace {

// Guards the properties that belong to the unit as a whole: only element 0 of the global scope
// passes, and a wrong scope is reported before a wrong element.
OSStatus RequireGlobal(AudioUnitScope inScope, AudioUnitElement inElement) {
  if (inScope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  if (inElement != 0) return kAudioUnitErr_InvalidElement;
  return noErr;
}

}  // namespace

// Reached from the default case of DispatchGetPropertyInfo, for IDs the base does not handle
// itself.
OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, UInt32&, bool&) {
  return kAudioUnitErr_InvalidProperty;
}

// Takes no size because DispatchGetProperty calls it only after GetPropertyInfo has accepted the
// ID and the host's buffer has proved large enough for the size given there.
OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*) {
  return kAudioUnitErr_InvalidProperty;
}

// Unlike GetProperty, this gets the host's size unchecked, so code handling a property here has to
// compare it before reading inData.
OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*, UInt32) {
  return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&) {
  return kAudioUnitErr_InvalidParameter;
}

// Called in two ways: with a null pointer to ask only whether the parameter has named values, and
// with a real one to fetch them. An implementation must accept both.
OSStatus AUBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, CFArrayRef*) {
  return kAudioUnitErr_InvalidProperty;
}

bool AUBase::ValidFormat(AudioUnitScope, AudioUnitElement, const AudioStreamBasicDescription& f) {
  // Samples must be native-endian floats with one buffer per channel. Float, packed and
  // non-interleaved together are 1 + 8 + 32 = 41, which has both required bits and neither refused
  // one; 9, the same without non-interleaved, fails. The packed flag itself is not demanded, as
  // the byte counts below already fix 4 bytes per frame.
  const UInt32 required = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
  const UInt32 refused = kAudioFormatFlagIsBigEndian | kAudioFormatFlagIsSignedInteger;
  return f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & required) == required &&
         (f.mFormatFlags & refused) == 0 && f.mBitsPerChannel == 32 && f.mBytesPerFrame == sizeof(Float32) &&
         f.mBytesPerPacket == sizeof(Float32) && f.mFramesPerPacket == 1 && f.mChannelsPerFrame <= kMaxChannels &&
         std::isfinite(f.mSampleRate) && f.mSampleRate > 0.0;
}

// The pointer itself goes into cfNameString, so the string must outlive the host's use of the
// record. It must not be null, since its length is taken below.
void AUBase::FillInParameterName(AudioUnitParameterInfo& ioInfo, CFStringRef inName) {
  ioInfo.cfNameString = inName;
  ioInfo.flags |= kAudioUnitParameterFlag_HasCFNameString;
  // A name too long for the field is cut at a character boundary.
  const std::size_t length = std::strlen(inName);
  // One byte of the field is kept back for the terminator.
  std::size_t n = length < sizeof ioInfo.name - 1 ? length : sizeof ioInfo.name - 1;
  while (n > 0 && n < length && (static_cast<unsigned char>(inName[n]) & 0xC0) == 0x80) --n;
  std::memcpy(ioInfo.name, inName, n);
  ioInfo.name[n] = '\0';
}

// Answers the host's size queries and also serves DispatchGetProperty as its check of ID, scope
// and element. A test dropped here is therefore lost for reads too. Properties count as read-only
// unless their case says otherwise.
OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement, UInt32& outDataSize, bool& outWritable) {
  outWritable = false;
  AUElement* element = nullptr;
  AUIOElement* ioElement = nullptr;
  OSStatus result = noErr;
  switch (inID) {
    case kAudioUnitProperty_ClassInfo:
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      // The size is that of the whole XML text, so the state is written out just to measure it. It
      // can differ by the time the host fetches the state, which is why DispatchGetProperty
      // measures again.
      outDataSize = static_cast<UInt32>(WritePropertyListXML(SaveState()).size());
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_MakeConnection:
    case kAudioUnitProperty_SetRenderCallback:
      if (inScope != kAudioUnitScope_Input) return kAudioUnitErr_InvalidScope;
      if (Input(inElement) == nullptr) return kAudioUnitErr_InvalidElement;
      // The size is the one DispatchSetProperty demands; reading either property is refused in
      // DispatchGetProperty.
      outDataSize = inID == kAudioUnitProperty_MakeConnection ? sizeof(AudioUnitConnection)
                                                              : sizeof(AURenderCallbackStruct);
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
      if ((result = FindIOElement(inScope, inElement, ioElement)) != noErr) return result;
      outDataSize = inID == kAudioUnitProperty_SampleRate ? sizeof(Float64) : sizeof(AudioStreamBasicDescription);
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_ParameterList:
      if ((result = FindElement(inScope, inElement, element)) != noErr) return result;
      // Four bytes per ID: three parameters need 12 bytes, and an element without parameters gives
      // size 0.
      outDataSize = element->GetNumberOfParameters() * static_cast<UInt32>(sizeof(AudioUnitParameterID));
      return noErr;
    case kAudioUnitProperty_ParameterInfo:
      // For this property and the value strings the element argument carries a parameter ID, so it
      // must not be checked as an element number. GetParameterInfo judges the ID when the value is
      // read.
      if (GetScope(inScope) == nullptr) return kAudioUnitErr_InvalidScope;
      outDataSize = sizeof(AudioUnitParameterInfo);
      return noErr;
    case kAudioUnitProperty_ParameterValueStrings:
      if (GetScope(inScope) == nullptr) return kAudioUnitErr_InvalidScope;
      // The null pointer asks only whether strings exist, so a parameter without them is refused
      // before the host makes room for an answer.
      if ((result = GetParameterValueStrings(inScope, inElement, nullptr)) != noErr) return result;
      outDataSize = sizeof(CFArrayRef);
      return noErr;
    case kAudioUnitProperty_ElementCount:
      if (GetScope(inScope) == nullptr) return kAudioUnitErr_InvalidScope;
      outDataSize = sizeof(UInt32);
      return noErr;
    case kAudioUnitProperty_Latency:
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      outDataSize = sizeof(Float64);
      return noErr;
    case kAudioUnitProperty_TailTime:
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      // A unit without tail support reports the property as missing, not as a tail of zero.
      if (!SupportsTail()) return kAudioUnitErr_InvalidProperty;
      outDataSize = sizeof(Float64);
      return noErr;
    case kAudioUnitProperty_MaximumFramesPerSlice:
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      outDataSize = sizeof(UInt32);
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_SupportedNumChannels:
      // No channel table: any equal, non-zero input and output count goes.
      return kAudioUnitErr_InvalidProperty;
    default:
      return GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
  }
}

OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                     void* outData, UInt32& ioDataSize) {
  // Handled apart from the rest because its length varies: the text is written once, and the size
  // check, the copy and the reported size all use that same text. No terminator is added, so the
  // host must go by the returned size.
  if (inID == kAudioUnitProperty_ClassInfo) {
    const OSStatus result = RequireGlobal(inScope, inElement);
    if (result != noErr) return result;
    const std::string text = WritePropertyListXML(SaveState());
    if (ioDataSize < text.size()) return kAudioUnitErr_InvalidPropertyValue;
    std::memcpy(outData, text.data(), text.size());
    ioDataSize = static_cast<UInt32>(text.size());
    return noErr;
  }

  UInt32 size = 0;
  bool writable = false;
  // This settles the ID, scope and element, so the lookups below repeat ones that have just
  // succeeded; that is why their results are ignored and their pointers used without a test.
  OSStatus result = DispatchGetPropertyInfo(inID, inScope, inElement, size, writable);
  if (result != noErr) return result;
  // A larger buffer is accepted; ioDataSize is lowered to the real size at the end.
  if (ioDataSize < size) return kAudioUnitErr_InvalidPropertyValue;

  AUElement* element = nullptr;
  AUIOElement* ioElement = nullptr;
  switch (inID) {
    case kAudioUnitProperty_MakeConnection:
    case kAudioUnitProperty_SetRenderCallback:
      return kAudioUnitErr_InvalidProperty;  // write-only
    case kAudioUnitProperty_SampleRate:
      FindIOElement(inScope, inElement, ioElement);
      WritePropertyValue(outData, ioElement->GetStreamFormat().mSampleRate);
      break;
    case kAudioUnitProperty_StreamFormat:
      FindIOElement(inScope, inElement, ioElement);
      WritePropertyValue(outData, ioElement->GetStreamFormat());
      break;
    case kAudioUnitProperty_ParameterList:
      FindElement(inScope, inElement, element);
      // IDs run from 0 without gaps, so an element with three parameters lists 0, 1 and 2. Each is
      // copied to its byte offset, ID 2 to offset 8, because the host's address may not be aligned
      // for a direct store.
      for (AudioUnitParameterID id = 0; id < element->GetNumberOfParameters(); ++id) {
        WritePropertyValue(static_cast<char*>(outData) + id * sizeof id, id);
      }
      break;
    case kAudioUnitProperty_ParameterInfo: {
      // Zeroed first, so fields that GetParameterInfo never reaches are passed to the host as
      // zero.
      AudioUnitParameterInfo info{};
      // The element argument is the parameter ID here, as in the size query.
      result = GetParameterInfo(inScope, inElement, info);
      // Also on failure: the host sees what was filled in before the check that failed.
      WritePropertyValue(outData, info);
      if (result != noErr) return result;
      break;
    }
    case kAudioUnitProperty_ParameterValueStrings: {
      CFArrayRef strings = nullptr;
      if ((result = GetParameterValueStrings(inScope, inElement, &strings)) != noErr) return result;
      WritePropertyValue(outData, strings);
      break;
    }
    case kAudioUnitProperty_ElementCount:
      WritePropertyValue(outData, GetScope(inScope)->GetNumberOfElements());
      break;
    case kAudioUnitProperty_Latency:
      WritePropertyValue(outData, GetLatency());
      break;
    case kAudioUnitProperty_TailTime:
      WritePropertyValue(outData, GetTailTime());
      break;
    case kAudioUnitProperty_MaximumFramesPerSlice:
      WritePropertyValue(outData, mMaxFramesPerSlice);
      break;
    default:
      if ((result = GetProperty(inID, inScope, inElement, outData)) != noErr) return result;
  }
  // Set last, so a failed read leaves the host's size as it was.
  ioDataSize = size;
  return noErr;
}

// Does not go through DispatchGetPropertyInfo, so the cases make their own checks. Fixed-size
// values must match their type's size exactly, where a read also accepts a larger buffer.
OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                     const void* inData, UInt32 inDataSize) {
  OSStatus result = noErr;
  switch (inID) {
    case kAudioUnitProperty_ClassInfo: {
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      const std::optional<PropertyList> state =
          ReadPropertyListXML(std::string_view(static_cast<const char*>(inData), inDataSize));
      // Parsing is complete before RestoreState runs, so malformed text changes nothing in the
      // unit.
      if (!state) return kAudioUnitErr_InvalidPropertyValue;
      return RestoreState(*state);
    }
    case kAudioUnitProperty_MakeConnection: {
      if (inScope != kAudioUnitScope_Input) return kAudioUnitErr_InvalidScope;
      AUInputElement* const input = Input(inElement);
      if (input == nullptr) return kAudioUnitErr_InvalidElement;
      if (inDataSize != sizeof(AudioUnitConnection)) return kAudioUnitErr_InvalidPropertyValue;
      const auto connection = ReadPropertyValue<AudioUnitConnection>(inData);
      // The record names its destination input as well, and it must agree with the element
      // addressed. A unit connected to itself would have to render in order to get its own input.
      if (connection.destInputNumber != inElement || connection.sourceAudioUnit == GetComponentInstance()) {
        return kAudioUnitErr_InvalidPropertyValue;
      }
      input->SetConnection(connection);
      return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback: {
      if (inScope != kAudioUnitScope_Input) return kAudioUnitErr_InvalidScope;
      AUInputElement* const input = Input(inElement);
      if (input == nullptr) return kAudioUnitErr_InvalidElement;
      if (inDataSize != sizeof(AURenderCallbackStruct)) return kAudioUnitErr_InvalidPropertyValue;
      // The record is copied out of the host's memory, which may be unaligned.
      input->SetInputCallback(ReadPropertyValue<AURenderCallbackStruct>(inData));
      return noErr;
    }
    case kAudioUnitProperty_SampleRate: {
      AUIOElement* ioElement = nullptr;
      if ((result = FindIOElement(inScope, inElement, ioElement)) != noErr) return result;
      if (inDataSize != sizeof(Float64)) return kAudioUnitErr_InvalidPropertyValue;
      // A new rate is treated as a whole format with one field replaced, so SetStreamFormat
      // applies its usual rules: a rate of zero or NaN is refused, and repeating the current rate
      // succeeds even while initialised.
      AudioStreamBasicDescription format = ioElement->GetStreamFormat();
      format.mSampleRate = ReadPropertyValue<Float64>(inData);
      return SetStreamFormat(inScope, inElement, format);
    }
    case kAudioUnitProperty_StreamFormat:
      if (inDataSize != sizeof(AudioStreamBasicDescription)) return kAudioUnitErr_InvalidPropertyValue;
      // The scope and element are checked inside SetStreamFormat, so a wrong size is reported
      // before either of them.
      return SetStreamFormat(inScope, inElement, ReadPropertyValue<AudioStreamBasicDescription>(inData));
    case kAudioUnitProperty_MaximumFramesPerSlice: {
      if ((result = RequireGlobal(inScope, inElement)) != noErr) return result;
      if (inDataSize != sizeof(UInt32)) return kAudioUnitErr_InvalidPropertyValue;
      const auto frames = ReadPropertyValue<UInt32>(inData);
      if (frames == 0 || frames > kMaxFramesPerSliceLimit) return kAudioUnitErr_InvalidPropertyValue;
      // Comes before the initialised test, so a host may repeat the current value at any time.
      if (frames == mMaxFramesPerSlice) return noErr;
      // The render buffers are made for it at initialisation.
      if (mInitialized) return kAudioUnitErr_Initialized;
      // Used by the next DoInitialize to size the buffers, and by DoRender as its upper limit.
      mMaxFramesPerSlice = frames;
      return noErr;
    }
    case kAudioUnitProperty_ParameterList:
    case kAudioUnitProperty_ParameterInfo:
    case kAudioUnitProperty_ParameterValueStrings:
    case kAudioUnitProperty_ElementCount:
    case kAudioUnitProperty_Latency:
    case kAudioUnitProperty_TailTime:
      // A property that exists but cannot be set gets its own error, whatever the scope; IDs
      // unknown here go on to SetProperty.
      return kAudioUnitErr_PropertyNotWritable;
    default:
      return SetProperty(inID, inScope, inElement, inData, inDataSize);
  }
}

// Both the sample rate and the stream format properties end here, and the stored format is
// replaced only after each test has passed.
OSStatus AUBase::SetStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                 const AudioStreamBasicDescription& inFormat) {
  AUIOElement* ioElement = nullptr;
  const OSStatus result = FindIOElement(inScope, inElement, ioElement);
  if (result != noErr) return result;
  // Comparing bytes is exact because the record has no padding: one 8-byte field and eight 4-byte
  // ones fill its 40 bytes. Standing before the next test, it lets a host set the current format
  // again on an initialised unit.
  if (std::memcmp(&ioElement->GetStreamFormat(), &inFormat, sizeof inFormat) == 0) return noErr;
  // DoInitialize ran with the old format in force, so a real change has to wait until the unit is
  // uninitialised.
  if (mInitialized) return kAudioUnitErr_PropertyNotWritable;
  if (!ValidFormat(inScope, inElement, inFormat)) return kAudioUnitErr_FormatNotSupported;
  ioElement->SetStreamFormat(inFormat);
  return noErr;
}

}  // namespace ausdk
