/*
 * Turns a bundle on disk into registrations that can be opened, then makes and frees instances
 * from them. The constructor reads Info.plist, resolves and loads the binary, and looks up each
 * entry function by name. The registrations hold raw function pointers into that library, so they
 * and the instances made from them must not be used once the ComponentBundle is gone.
 */
#include "auhost/ComponentBundle.h"

#include <dlfcn.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "BundleExecutable.h"
#include "InstanceRecord.h"
#include "ausdk/AudioUnitCalls.h"
#include "ausdk/PropertyListXML.h"
#include "plugin_guard/binary_format.h"
#include "plugin_guard/foreign_memory.h"

namespace auhost {

using ausdk::PropertyList;
using ausdk::ReadPropertyListXML;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reference points into dict, so dict must outlive its use. A missing key and a value that is
// not a string give the same error.
const std::string& StringAt(const PropertyList& dict, const char* key, const std::string& where) {
  const PropertyList* value = dict.Find(key);
  if (value == nullptr || value->AsString() == nullptr) throw std::runtime_error(where + ": no string \"" + key + "\"");
  return *value->AsString();
}

AudioComponentRegistration ReadRegistration(const PropertyList& entry, void* library, const std::string& binary) {
  const std::string where = "AudioComponents entry";
  AudioComponentRegistration r;
  r.description.componentType = FourCharCode(StringAt(entry, "type", where));
  r.description.componentSubType = FourCharCode(StringAt(entry, "subtype", where));
  r.description.componentManufacturer = FourCharCode(StringAt(entry, "manufacturer", where));
  r.name = StringAt(entry, "name", where);
  const PropertyList* version = entry.Find("version");
  // Checked before the cast to UInt32, which would otherwise wrap: 0x100000000 would become 0.
  if (version == nullptr || version->AsInteger() == nullptr || *version->AsInteger() < 0 ||
      *version->AsInteger() > 0xFFFFFFFF) {
    throw std::runtime_error(where + ": no 32-bit integer \"version\"");
  }
  r.version = static_cast<UInt32>(*version->AsInteger());
  r.entryName = StringAt(entry, "factoryFunction", where);
  void* symbol = dlsym(library, r.entryName.c_str());
  if (symbol == nullptr) throw std::runtime_error("the binary exports no " + r.entryName);
  // dlsym finds data symbols as well as functions, so the address is checked before it is cast to
  // something callable.
  if (!plugin_guard::isCode(symbol)) throw std::runtime_error(binary + ": entry " + r.entryName + " is not code");
  r.entry = reinterpret_cast<AudioComponentEntryProc>(symbol);
  r.binary = binary;
  return r;
}

}  // namespace

OSType FourCharCode(const std::string& text) {
  if (text.size() != 4) throw std::runtime_error("\"" + text + "\" is not a four-character code");
  OSType code = 0;
  // Each character moves the earlier ones up a byte, so "aufx" gives 0x61756678. The unsigned char
  // keeps a byte above 0x7F from being sign-extended over the others.
  for (unsigned char c : text) code = (code << 8) | c;
  return code;
}

ComponentBundle::ComponentBundle(const std::string& bundlePath) {
  const std::string infoPath = bundlePath + "/Contents/Info.plist";
  std::optional<PropertyList> info = ReadPropertyListXML(ReadFile(infoPath));
  if (!info || info->kind() != PropertyList::Kind::Dictionary) {
    throw std::runtime_error(infoPath + " is not a property list dictionary");
  }
  mInfo = std::move(*info);

  const std::string binary = BundleExecutable(bundlePath, infoPath, StringAt(mInfo, "CFBundleExecutable", infoPath));
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL keeps
  // the bundle's symbols from resolving those of libraries loaded later.
  mLibrary = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (mLibrary == nullptr) {
    // Copied at once, since a later call to the loader may replace the message.
    const std::string loader = dlerror();
    const std::string reason = plugin_guard::otherPlatformReason(binary);
    throw std::runtime_error(!reason.empty() ? reason : "cannot load " + binary + ": " + loader);
  }

  // The destructor does not run when a constructor throws, so a bad registration has to close the
  // library here.
  try {
    const PropertyList* components = mInfo.Find("AudioComponents");
    if (components == nullptr || components->kind() != PropertyList::Kind::Array || components->Items().empty()) {
      throw std::runtime_error(infoPath + ": no AudioComponents list");
    }
    for (const PropertyList& entry : components->Items()) {
      mComponents.push_back(ReadRegistration(entry, mLibrary, binary));
    }
  } catch (...) {
    dlclose(mLibrary);
    throw;
  }
}

ComponentBundle::~ComponentBundle() { dlclose(mLibrary); }

OSStatus AudioComponentInstanceNew(const AudioComponentRegistration& component,
                                   AudioComponentInstance* outInstance) {
  // The record must exist before the open call, which is made on it. If the unit refuses to open,
  // the record is deleted and *outInstance is left as it was.
  ComponentInstanceRecord* instance = NewInstanceRecord(component);
  const OSStatus result = CallComponentOpen(instance);
  if (result != noErr) {
    DeleteInstanceRecord(instance);
    return result;
  }
  *outInstance = instance;
  return noErr;
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance) {
  // The record is freed even when the close call fails, so the instance must not be used again
  // whatever is returned.
  const OSStatus result = CallComponentClose(instance);
  DeleteInstanceRecord(instance);
  return result;
}

}  // namespace auhost
