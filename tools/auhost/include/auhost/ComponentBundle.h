// What the system does for a host before and around a unit: read a unit
// bundle's registration from Contents/Info.plist, load its binary, and
// open and close instances through the entry the registration names.
#pragma once

#include <string>
#include <vector>

#include "ausdk/AUComponent.h"
#include "ausdk/PropertyList.h"

namespace auhost {

// One entry of the bundle's AudioComponents list.
struct AudioComponentRegistration {
  AudioComponentDescription description{};
  std::string name;
  UInt32 version = 0;
  std::string entryName;
  AudioComponentEntryProc entry = nullptr;
  std::string binary;  // the loaded file, named in reports of a crash in the unit
};

class ComponentBundle {
 public:
  // Throws std::runtime_error that says what is missing or malformed, or
  // why the binary, which must lie inside the bundle, does not load, or
  // that an entry it names is not code.
  explicit ComponentBundle(const std::string& bundlePath);
  ComponentBundle(const ComponentBundle&) = delete;
  ComponentBundle& operator=(const ComponentBundle&) = delete;
  ~ComponentBundle();

  const ausdk::PropertyList& InfoPlist() const { return mInfo; }
  const std::vector<AudioComponentRegistration>& Components() const { return mComponents; }

 private:
  ausdk::PropertyList mInfo = ausdk::PropertyList::Dictionary();
  std::vector<AudioComponentRegistration> mComponents;
  void* mLibrary = nullptr;
};

// "aufx" as its code; throws std::runtime_error unless text is four characters.
OSType FourCharCode(const std::string& text);

// A new, open instance in *outInstance; nothing is left behind on failure.
// component must outlive the instance. Once the host has installed plug-in
// crash reports, each call into the instance is marked with its name.
OSStatus AudioComponentInstanceNew(const AudioComponentRegistration& component,
                                   AudioComponentInstance* outInstance);
// Closes the unit and frees the instance record.
OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance);

}  // namespace auhost
