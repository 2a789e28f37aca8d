// kaltro-renderhost.exe: loads one plug-in and serves kaltro-render's
// requests for it over standard input and output, so that a Linux
// kaltro-render renders through Windows plug-ins under wine.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kaltro/version.h"
#include "plugin_guard/crash_report.h"
#include "wine/descriptor_stream.h"
#include "wine/render_host_server.h"

namespace {

const char kUsage[] =
    "usage: kaltro-renderhost.exe PLUGIN SEED\n"
    "  Run by kaltro-render under wine, not by hand: loads PLUGIN (a VST 2 DLL, a\n"
    "  VST 3 bundle or its Windows binary, or a CLAP file, of this host's word\n"
    "  size), with the C library's rand() seeded with SEED just before, and\n"
    "  answers kaltro-render's requests on standard input and output: what the\n"
    "  plug-in is, its parameters' texts, its start, parameter values and blocks.\n"
    "  --help     this text, on standard output\n"
    "  --version  kaltro-renderhost's version, which is Kaltro's\n"
    "Exit status: 0 when the requests end, 1 when PLUGIN cannot be loaded, 2 for a\n"
    "usage error, a malformed request or kaltro-render gone mid-answer, 3 when the\n"
    "plug-in crashed (the message names the call).\n";

// Leaves seed alone unless the text is a decimal number that fits 32 bits. strtoull alone would
// skip leading blanks and accept a sign, so the first character must be a digit, which also
// refuses empty text; "42x" fails because end stops at the x, and 4294967296 is one past the
// largest value let through.
bool parseSeed(const char* text, unsigned& seed) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end || errno == ERANGE || value > 0xFFFFFFFFull) return false;
  seed = static_cast<unsigned>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kaltro-renderhost (Kaltro) %s\n", kaltro::kVersionText);
    return 0;
  }
  unsigned seed = 0;
  // The count is tested first, so argv[2] is parsed only when it was given.
  if (argc != 3 || !parseSeed(argv[2], seed)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The answers get a descriptor of their own; standard output becomes
  // standard error, so that what a plug-in prints cannot garble them.
  const int answers = _dup(1);
  // _dup2 returns 0 on success here, not the new descriptor as on POSIX. The copy in answers has
  // to exist before descriptor 1 is replaced, or the way to the pipe would be lost.
  if (answers < 0 || _dup2(2, 1) != 0) {
    std::fputs("kaltro-renderhost: standard output cannot be set aside for the answers\n", stderr);
    return 2;
  }
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
  // Text mode would turn the bytes 13 10 into 10 on input and 10 into 13 10 on output, so payloads
  // would no longer match the byte counts in their headers.
  _setmode(0, _O_BINARY);
  _setmode(answers, _O_BINARY);
  render::DescriptorStream stream(0, answers);

  // Comes before the load, which already runs code of the plug-in.
  plugin_guard::installCrashReport("kaltro-renderhost");
  std::string error;
  auto plugin = render::loadRenderPlugin(argv[1], seed, error);
  if (!plugin) {
    render::refuseFirstRequest(stream, error);
    return 1;
  }
  render::RenderHostServer server(*plugin);
  return server.serve(stream, error) ? 0 : 2;
}
