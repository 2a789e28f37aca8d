/*
 * Tells a plug-in's format from its path and turns away paths that cannot hold one, before a
 * loader sees them. formatOfPath always gives an answer and falls back to VST 2;
 * checkedFormatOfPath wraps it, testing first that the path exists and then the folder's layout or
 * a regular file's first bytes. File system errors count as a no instead of being thrown.
 */
#include "vsthost/plugin_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "vst3host/bundle_binary.h"

namespace vsthost {
namespace {

// In any case, as Windows names files.
bool endsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string end = text.substr(text.size() - suffix.size());
  // Only the text's side is lowered, so suffix must be given in lower case; a capital in it would
  // never match.
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Stops at one character, so that / itself stays; Foo.lv2// becomes Foo.lv2.
std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The sound files a user may hand over in the plug-in's place, by the bytes
// they begin with: at the start, or (for the RIFF and IFF families) from
// byte 8, after the chunk size.
struct SoundSignature {
  const char* name;
  const char* bytes;
  size_t at;
};
// The offset plus the length of the bytes must stay within the 12 that soundFileKind reads; a
// signature reaching further would never match.
constexpr SoundSignature kSoundSignatures[] = {
    {"WAV", "WAVE", 8}, {"AIFF", "AIFF", 8}, {"AIFF-C", "AIFC", 8}, {"FLAC", "fLaC", 0}, {"Ogg", "OggS", 0},
    {"MP3", "ID3", 0},  {"CAF", "caff", 0},  {"Sun AU", ".snd", 0}, {"Wave64", "riff", 0},
};

// The kind of sound file path begins as, or null.
const char* soundFileKind(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<size_t>(in.gcount());
  for (const SoundSignature& s : kSoundSignatures) {
    const size_t length = std::strlen(s.bytes);
    // WAVE needs 8 + 4 = 12 bytes, so an 11-byte file is not compared with it. A file that cannot
    // be opened gives a count of 0 and matches nothing.
    if (s.at + length <= got && std::memcmp(head + s.at, s.bytes, length) == 0) return s.name;
  }
  return nullptr;
}

}  // namespace

PluginFormat formatOfPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) {
    // Trailing slashes go first, or Foo.lv2/ would not be seen to end in .lv2.
    if (endsWith(withoutTrailingSlashes(path), ".lv2") || fs::is_regular_file(fs::path(path) / "manifest.ttl", ignored)) {
      return PluginFormat::Lv2;
    }
  } else if (endsWith(path, ".clap")) {
    return PluginFormat::Clap;
  }
  // A path need not exist to get an answer: a missing x.vst3 is VST 3 by its name alone.
  return vst3host::isVst3Path(path) || endsWith(path, ".vst3") ? PluginFormat::Vst3 : PluginFormat::Vst2;
}

const char* formatName(PluginFormat format) {
  switch (format) {
    case PluginFormat::Vst2: return "VST 2";
    case PluginFormat::Vst3: return "VST 3";
    case PluginFormat::Clap: return "CLAP";
    case PluginFormat::Lv2: return "LV2";
  }
  return "?";
}

std::optional<PluginFormat> checkedFormatOfPath(const std::string& path, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::file_status status = fs::status(path, failed);
  if (!fs::exists(status)) {
    problem = path + ": no such file";
    return std::nullopt;
  }
  const PluginFormat format = formatOfPath(path);
  if (fs::is_directory(status)) {
    const std::string folder = withoutTrailingSlashes(path);
    const bool namedBundle = endsWith(folder, ".vst3") || endsWith(folder, ".lv2");
    // Only a VST 3 verdict needs this test, since a folder is called LV2 on the strength of its
    // name or its manifest.ttl.
    if (format == PluginFormat::Vst3 && !namedBundle && !fs::is_directory(fs::path(path) / "Contents", failed)) {
      problem = path +
                " is a folder but no plug-in bundle: a VST 3 bundle ends in .vst3 or holds Contents/, an LV2 "
                "bundle ends in .lv2 or holds manifest.ttl (VST 2 and CLAP plug-ins are files)";
      return std::nullopt;
    }
    return format;
  }
  // Only a regular file is read: a named pipe would hang the check.
  const char* kind = fs::is_regular_file(status) ? soundFileKind(path) : nullptr;
  if (kind) {
    problem = path + " is a sound file (" + kind + "), not a plug-in: are the arguments in the wrong order?";
    return std::nullopt;
  }
  return format;
}

}  // namespace vsthost
