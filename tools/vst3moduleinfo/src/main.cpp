// kaltro-vst3-moduleinfo BUNDLE: writes BUNDLE/Contents/Resources/
// moduleinfo.json from what the bundle's binary for this platform reports.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "plugin_guard/crash_report.h"
#include "tool_cli/command_line.h"
#include "vst3host/vst3_module.h"
#include "vst3moduleinfo/module_info.h"

namespace {

const char kHelp[] =
    "Usage: kaltro-vst3-moduleinfo BUNDLE\n"
    "Write the moduleinfo.json of the VST 3 bundle folder BUNDLE (NAME.vst3): load\n"
    "its binary for this platform and write BUNDLE/Contents/Resources/\n"
    "moduleinfo.json, with NAME, and the factory and each of its classes as the\n"
    "factory describes them, so that hosts can list the bundle without loading\n"
    "it. Kaltro's build runs it on Kaltro.vst3.\n"
    "\n"
    "Exit status:\n"
    "  0  the file is written\n"
    "  1  BUNDLE cannot be loaded or described, or the file cannot be written\n"
    "     (no file is left then)\n"
    "  2  the command line is wrong\n"
    "  3  the plug-in crashed\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "kaltro-vst3-moduleinfo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int exitStatus = 0;
  const std::optional<std::string> operand = tool_cli::singleOperand(argc, argv, "kaltro-vst3-moduleinfo", "BUNDLE", kHelp, exitStatus);
  // Without an operand there is nothing to load; the status to end with is the one singleOperand
  // left in exitStatus.
  if (!operand) return exitStatus;
  plugin_guard::installCrashReport("kaltro-vst3-moduleinfo");
  namespace fs = std::filesystem;
  const std::string& path = *operand;
  std::error_code error;
  if (!fs::is_directory(path, error)) return fail(path + " is no bundle folder");
  fs::path bundle(path);
  // A trailing slash leaves the file name empty, and stem() below would then give no name.
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // "Foo.vst3/"

  // Declared outside the block because it must outlive the module, which goes out of scope before
  // the file is opened.
  std::string text;
  {
    std::string why;
    const auto module = vst3host::Vst3Module::load(path, why);
    if (!module) return fail(why);
    const auto classes = module->classes();
    for (const vst3host::ClassInfo& c : classes) {
      // One class without details fails the whole run before the file is touched, so a partial
      // list is never written.
      if (!c.hasDetails) return fail(module->binary() + ": its factory gives no details of class " + c.name);
    }
    // stem() drops the ending: Foo.vst3 gives the name Foo.
    text = vst3moduleinfo::moduleInfoJson(bundle.stem().string(), module->factoryInfo(), classes);
  }

  const fs::path folder = bundle / "Contents" / "Resources";
  const fs::path file = folder / "moduleinfo.json";
  // The error is not looked at here: without the folder, opening the file fails and leads to the
  // message at the end.
  fs::create_directories(folder, error);
  {
    // Binary, so that every build writes the same bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test after it also catches a write that fails only then,
    // as on a full disk.
    out.close();
    if (out) return 0;
  }
  // Takes away a half-written file, which a host could otherwise read as the bundle's description.
  fs::remove(file, error);
  return fail("cannot write " + file.string());
}
