#include "cli/file_formats.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace render {
namespace {

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool holds(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) == SF_TRUE;
}

// The subtypes that are a sample depth rather than a codec.
bool isDepth(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return true;
    default:
      return false;
  }
}

SF_FORMAT_INFO formatInfo(int command, int index) {
  SF_FORMAT_INFO info{};
  info.format = index;
  sf_command(nullptr, command, &info, sizeof info);
  return info;
}

int formatCount(int command) {
  int count = 0;
  sf_command(nullptr, command, &count, sizeof count);
  return count;
}

// Every subtype libsndfile knows, in its own order.
const std::vector<int>& allSubtypes() {
  static const std::vector<int> subtypes = [] {
    std::vector<int> list;
    for (int i = 0; i < formatCount(SFC_GET_FORMAT_SUBTYPE_COUNT); ++i) {
      list.push_back(formatInfo(SFC_GET_FORMAT_SUBTYPE, i).format);
    }
    return list;
  }();
  return subtypes;
}

// Containers libsndfile lists but cannot write into a plain file: Sound
// Designer II keeps its header in a resource fork.
constexpr int kUnwritable[] = {SF_FORMAT_SD2};

// Whether any file of the container can be written: mono or stereo, at
// either common rate.
bool writable(int major) {
  if (std::find(std::begin(kUnwritable), std::end(kUnwritable), major) != std::end(kUnwritable)) return false;
  for (int subtype : allSubtypes()) {
    for (int channels : {1, 2}) {
      for (int rate : {44100, 48000}) {
        if (holds(major | subtype, channels, rate)) return true;
      }
    }
  }
  return false;
}

// The names other audio tools give that libsndfile's lists leave out.
const std::pair<const char*, const char*> kAliases[] = {{"aif", "aiff"}};


// By extension: first libsndfile's common formats, which also tell the
// codec an extension names (an extension all of whose common formats are
// one codec names it), then each container under its own extension; the
// first to claim an extension keeps it (WAV's "wav" over NIST Sphere's).
const std::map<std::string, Container>& extensionTable() {
  static const std::map<std::string, Container> table = [] {
    std::map<std::string, Container> found;
    std::map<std::string, std::vector<int>> commonSubtypes;
    for (int i = 0; i < formatCount(SFC_GET_SIMPLE_FORMAT_COUNT); ++i) {
      const SF_FORMAT_INFO info = formatInfo(SFC_GET_SIMPLE_FORMAT, i);
      if (!info.extension) continue;
      const std::string extension = lowercase(info.extension);
      found.insert({extension, {info.format & SF_FORMAT_TYPEMASK, 0}});
      commonSubtypes[extension].push_back(info.format & SF_FORMAT_SUBMASK);
    }
    for (int i = 0; i < formatCount(SFC_GET_FORMAT_MAJOR_COUNT); ++i) {
      const SF_FORMAT_INFO info = formatInfo(SFC_GET_FORMAT_MAJOR, i);
      if (info.extension) found.insert({lowercase(info.extension), {info.format, 0}});
    }
    for (const auto& [alias, name] : kAliases) {
      if (const auto at = found.find(name); at != found.end()) found.insert({alias, at->second});
    }
    for (auto& [extension, container] : found) {
      const std::vector<int>& subtypes = commonSubtypes[extension];
      const bool oneCodec = !subtypes.empty() && !isDepth(subtypes[0]) &&
                            std::all_of(subtypes.begin(), subtypes.end(), [&](int s) { return s == subtypes[0]; });
      if (oneCodec) container.codec = subtypes[0];
    }
    for (auto at = found.begin(); at != found.end();) {
      at = writable(at->second.major) ? std::next(at) : found.erase(at);
    }
    return found;
  }();
  return table;
}

// "FLAC" of "FLAC (Free Lossless Audio Codec)".
std::string containerName(int major) {
  SF_FORMAT_INFO info{};
  info.format = major;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) return "such";
  const std::string name = info.name;
  return name.substr(0, name.find(" ("));
}

std::string subtypeName(int subtype) {
  SF_FORMAT_INFO info{};
  info.format = subtype;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) return "?";
  return info.name;
}

// "a", "a or b", "a, b or c".
std::string either(const std::vector<std::string>& words, const std::string& joiner) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " " + joiner + " " : ", ";
    text += words[i];
  }
  return text;
}

int sampleBits(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 0;
  }
}

std::string requestName(int subtype) {
  return std::to_string(sampleBits(subtype)) + (subtype == SF_FORMAT_FLOAT ? "-bit float" : "-bit integer");
}

// Why the container cannot hold the samples asked for, and what it holds.
std::string cannotHold(int major, int wanted, int channels, int sampleRate) {
  std::vector<std::string> integers, floats, codecs;
  for (int subtype : allSubtypes()) {
    if (!holds(major | subtype, channels, sampleRate)) continue;
    const std::string bits = std::to_string(sampleBits(subtype));
    if (!isDepth(subtype)) {
      codecs.push_back(subtypeName(subtype));
    } else if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
      floats.push_back(bits + "-bit");
    } else if (std::find(integers.begin(), integers.end(), bits + "-bit") == integers.end()) {
      integers.push_back(bits + "-bit");
    }
  }
  const std::string name = containerName(major);
  if (integers.empty() && floats.empty()) {
    return name + " files hold " + either(codecs, "or") +
           " data, which has no bit depth: leave out --bits and --float";
  }
  std::vector<std::string> kinds;
  if (!integers.empty()) kinds.push_back(either(integers, "and") + " integer");
  if (!floats.empty()) kinds.push_back(either(floats, "and") + " float");
  return name + " files cannot hold " + requestName(wanted) + " samples: they hold " + either(kinds, "and") +
         " samples";
}

// The depths nearest an input's samples, best first: a codec's own depth,
// and float for double.
std::vector<int> nearestDepths(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_DPCM_8: return {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8};
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_DWVW_16:
    case SF_FORMAT_ALAC_16: return {SF_FORMAT_PCM_16};
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24: return {SF_FORMAT_PCM_24};
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32: return {SF_FORMAT_PCM_32};
    case SF_FORMAT_FLOAT: return {SF_FORMAT_FLOAT};
    case SF_FORMAT_DOUBLE: return {SF_FORMAT_DOUBLE, SF_FORMAT_FLOAT};
    default: return {};
  }
}

// A container's own samples where nothing else decides: 24-bit, enough for
// a filter's output, else what it holds.
constexpr int kDefaultSubtypes[] = {SF_FORMAT_PCM_24, SF_FORMAT_PCM_16, SF_FORMAT_FLOAT, SF_FORMAT_VORBIS,
                                    SF_FORMAT_MPEG_LAYER_III};

}  // namespace

std::optional<Container> containerOfExtension(const std::string& extension) {
  const auto& table = extensionTable();
  const auto found = table.find(lowercase(extension));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::string writableExtensions() {
  std::string list;
  for (const auto& entry : extensionTable()) list += (list.empty() ? "." : " .") + entry.first;
  return list;
}

std::optional<int> outputFormat(const std::string& output, int inputFormat, int channels, int sampleRate,
                                const SampleRequest& request, std::string& error) {
  const int inputMajor = inputFormat & SF_FORMAT_TYPEMASK, inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
  std::string extension = std::filesystem::path(output).extension().string();
  Container container{request.unnamedMajor ? request.unnamedMajor : inputMajor, 0};
  if (!extension.empty()) {
    const auto named = containerOfExtension(extension.substr(1));
    if (!named) {
      error = "cannot tell what to write from " + output + "'s extension " + extension +
              ": the extensions libsndfile writes here are " + writableExtensions();
      return std::nullopt;
    }
    container = *named;
  }
  const int major = container.major;
  const auto held = [&](int subtype) { return subtype != 0 && holds(major | subtype, channels, sampleRate); };

  int subtype = 0, endian = 0;
  if (container.codec != 0) {
    // An extension that names a codec (.ogg, .mp3, .vox) gets that codec.
    if (request.floatSamples || request.bits) {
      error = "." + lowercase(extension.substr(1)) + " files hold " + subtypeName(container.codec) +
              " data, which has no bit depth: leave out --bits and --float";
      return std::nullopt;
    }
    if (!held(container.codec)) {
      error = subtypeName(container.codec) + " cannot hold " + std::to_string(channels) + " channel(s) at " +
              std::to_string(sampleRate) + " Hz";
      return std::nullopt;
    }
    subtype = container.codec;
  } else if (request.floatSamples || request.bits) {
    subtype = request.floatSamples ? SF_FORMAT_FLOAT
              : *request.bits == 16 ? SF_FORMAT_PCM_16
              : *request.bits == 24 ? SF_FORMAT_PCM_24
                                    : SF_FORMAT_PCM_32;
    if (!held(subtype)) {
      error = cannotHold(major, subtype, channels, sampleRate);
      return std::nullopt;
    }
  } else if (major == inputMajor && holds(inputFormat, channels, sampleRate)) {
    subtype = inputSubtype;
    endian = inputFormat & SF_FORMAT_ENDMASK;
  } else {
    std::vector<int> choices = nearestDepths(inputSubtype);
    choices.insert(choices.end(), std::begin(kDefaultSubtypes), std::end(kDefaultSubtypes));
    choices.insert(choices.end(), allSubtypes().begin(), allSubtypes().end());
    const auto first = std::find_if(choices.begin(), choices.end(), held);
    if (first == choices.end()) {
      error = containerName(major) + " files cannot hold " + std::to_string(channels) + " channel(s) at " +
              std::to_string(sampleRate) + " Hz";
      return std::nullopt;
    }
    subtype = *first;
  }
  // Float samples in a plain WAV format chunk draw warnings from readers
  // that expect the extensible one.
  const bool floatWav = major == SF_FORMAT_WAV && (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE);
  return (floatWav ? SF_FORMAT_WAVEX : major) | subtype | endian;
}

bool clipsAtFullScale(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

}  // namespace render
