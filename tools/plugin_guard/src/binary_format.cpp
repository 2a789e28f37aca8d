/*
 * Tells from a file's first bytes whether it is an ELF, PE or Mach-O binary, and for which word
 * size and machine. readKind alone touches the file and leaves the format kUnknown whenever a
 * check fails; both public functions start from its result. That result is compared with constants
 * fixed when the host is built, and describe words it for the message. Nothing is kept between
 * calls, so each one opens the file anew.
 */
#include "plugin_guard/binary_format.h"

#include <cstdint>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace plugin_guard {
namespace {

enum class Format { kUnknown, kElf, kPe, kMachO };

struct BinaryKind {
  Format format = Format::kUnknown;
  int bits = 0;
  std::string machine;
};

#if defined(_WIN32)
constexpr Format kHostFormat = Format::kPe;
#else
constexpr Format kHostFormat = Format::kElf;
#endif
#if defined(__x86_64__) || defined(_M_X64)
constexpr int kHostBits = 64;
// Must be spelled just as elfMachine and peMachine spell it: otherPlatformReason compares the
// texts, and a different spelling would make the host's own binaries look foreign.
const char kHostMachine[] = "x86-64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr int kHostBits = 32;
const char kHostMachine[] = "i386";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr int kHostBits = 64;
const char kHostMachine[] = "ARM64";
#else
#error "name this host's machine"
#endif

std::string elfMachine(unsigned code) {
  switch (code) {
    case 3: return "i386";
    case 40: return "ARM";
    case 62: return "x86-64";
    case 183: return "ARM64";
    case 243: return "RISC-V";
    default: return "machine " + std::to_string(code);
  }
}

// The word size follows from the machine code here, unlike ELF, whose header states it. An
// unlisted code sets bits to 0, which describe leaves out of its text.
std::string peMachine(unsigned code, int& bits) {
  switch (code) {
    case 0x14C: bits = 32; return "i386";
    case 0x1C0:
    case 0x1C4: bits = 32; return "ARM";
    case 0x8664: bits = 64; return "x86-64";
    case 0xAA64: bits = 64; return "ARM64";
    default: bits = 0; return "machine " + std::to_string(code);
  }
}

unsigned little16(const unsigned char* p) { return p[0] | p[1] << 8; }
// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would not
// fit an int. Bytes 00 01 00 00 give 256.
std::uint32_t little32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads exactly count bytes at offset, or nothing.
bool readAt(std::ifstream& in, std::uint32_t offset, unsigned char* bytes, std::streamsize count) {
  // seekg does nothing on a stream still marked as failed, so the state is reset first.
  in.clear();
  in.seekg(offset);
  return in.read(reinterpret_cast<char*>(bytes), count) && in.gcount() == count;
}

BinaryKind readKind(const std::string& path) {
  BinaryKind kind;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[64] = {};
  // 20 bytes reach just past the ELF machine field at 18 and 19; a missing or shorter file stays
  // kUnknown.
  if (!in || !readAt(in, 0, header, 20)) return kind;
  if (header[0] == 0x7F && header[1] == 'E' && header[2] == 'L' && header[3] == 'F') {
    // Byte 4 is the ELF class, 1 for 32-bit and 2 for 64-bit. The format is set only after this
    // check, so another value leaves the file kUnknown.
    if (header[4] != 1 && header[4] != 2) return kind;
    kind.format = Format::kElf;
    kind.bits = header[4] == 1 ? 32 : 64;
    // Byte 5 is 2 for big-endian files, whose machine field has its high byte first. In a
    // little-endian file 3E 00 gives 62, x86-64.
    kind.machine = elfMachine(header[5] == 2 ? (header[18] << 8 | header[19]) : little16(header + 18));
  } else if (header[0] == 'M' && header[1] == 'Z') {
    // The PE header lies where the DOS header's last field says; real files
    // put it within the first few hundred bytes.
    constexpr std::uint32_t kFurthestPeHeader = 1 << 20;
    unsigned char pe[6];
    if (!readAt(in, 0, header, 64)) return kind;
    const std::uint32_t at = little32(header + 0x3C);
    // The order matters: pe holds nothing until readAt succeeds. A plain DOS program, without the
    // PE signature, stays kUnknown.
    if (at > kFurthestPeHeader || !readAt(in, at, pe, 6) || pe[0] != 'P' || pe[1] != 'E' || pe[2] || pe[3]) {
      return kind;
    }
    kind.format = Format::kPe;
    kind.machine = peMachine(little16(pe + 4), kind.bits);
  } else {
    // Both byte orders of the 32-bit and 64-bit magics are accepted. Bits and machine stay unset,
    // as describe does not use them for Mach-O.
    const std::uint32_t magic = little32(header);
    const bool machO = magic == 0xFEEDFACE || magic == 0xFEEDFACF || magic == 0xCEFAEDFE || magic == 0xCFFAEDFE ||
                       magic == 0xBEBAFECA;  // the last: a universal binary
    if (machO) kind.format = Format::kMachO;
  }
  return kind;
}

std::string describe(const BinaryKind& kind) {
  const std::string bits = kind.bits ? std::to_string(kind.bits) + "-bit " : "";
  switch (kind.format) {
    case Format::kElf: return "a " + bits + "(" + kind.machine + ") ELF library";
    case Format::kPe: return "a " + bits + "(" + kind.machine + ") DLL";
    case Format::kMachO: return "a macOS (Mach-O) binary";
    case Format::kUnknown: break;
  }
  return "";
}

#if defined(_WIN32)
// The program that was run (kaltro-vsthost.exe, the render host), whose
// build for the other word size loads a DLL of that word size.
std::string programName() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut short; it then counts as empty, as on failure, and
  // so does the name.
  const std::string full(path, length < MAX_PATH ? length : 0);
  const size_t slash = full.find_last_of("\\/");
  return full.substr(slash == std::string::npos ? 0 : slash + 1);
}
#endif

}  // namespace

int x86DllBits(const std::string& path) {
  const BinaryKind kind = readKind(path);
  const bool x86 = kind.machine == "x86-64" || kind.machine == "i386";
  // The format is tested too because an ELF library can have the same machine names; it gives 0.
  return kind.format == Format::kPe && x86 ? kind.bits : 0;
}

std::string otherPlatformReason(const std::string& path) {
  const BinaryKind kind = readKind(path);
  if (kind.format == Format::kUnknown) return "";
  // All three must match: an ARM64 library has the word size of an x86-64 host but not its
  // machine.
  if (kind.format == kHostFormat && kind.bits == kHostBits && kind.machine == kHostMachine) return "";
  std::string remedy =
      std::string("this host loads ") + kHostMachine + (kHostFormat == Format::kPe ? " DLLs" : " Linux libraries");
#if defined(_WIN32)
  const bool otherX86 = (kind.machine == "i386" || kind.machine == "x86-64") && kind.machine != kHostMachine;
  if (kind.format == Format::kPe && otherX86) {
    remedy = "this host is " + std::to_string(kHostBits) + "-bit: use the " + std::to_string(kind.bits) + "-bit " +
             programName();
  }
#endif
  return path + " is " + describe(kind) + "; " + remedy;
}

}  // namespace plugin_guard
