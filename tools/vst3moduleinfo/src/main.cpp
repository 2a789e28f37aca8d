// kaltro-vst3-moduleinfo BUNDLE: writes BUNDLE/Contents/Resources/
// moduleinfo.json from what the bundle's binary for this platform reports.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "plugin_guard/crash_report.h"
#include "vst3host/vst3_module.h"
#include "vst3moduleinfo/module_info.h"

namespace {

const char kUsage[] =
    "usage: kaltro-vst3-moduleinfo BUNDLE\n"
    "  Loads the binary for this platform of the VST 3 bundle folder BUNDLE\n"
    "  (NAME.vst3) and writes BUNDLE/Contents/Resources/moduleinfo.json: NAME,\n"
    "  and the factory and each of its classes as the factory describes them,\n"
    "  so that hosts can list the bundle without loading it.\n"
    "Exit status: 0 when the file is written, 1 when BUNDLE cannot be loaded\n"
    "or described or the file cannot be written (no file is left then), 2 for\n"
    "a usage error, 3 when the plug-in crashed.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "kaltro-vst3-moduleinfo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  plugin_guard::installCrashReport("kaltro-vst3-moduleinfo");
  namespace fs = std::filesystem;
  const std::string path = argv[1];
  std::error_code error;
  if (!fs::is_directory(path, error)) return fail(path + " is no bundle folder");
  fs::path bundle(path);
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // "Foo.vst3/"

  std::string text;
  {
    std::string why;
    const auto module = vst3host::Vst3Module::load(path, why);
    if (!module) return fail(why);
    const auto classes = module->classes();
    for (const vst3host::ClassInfo& c : classes) {
      if (!c.hasDetails) return fail(module->binary() + ": its factory gives no details of class " + c.name);
    }
    text = vst3moduleinfo::moduleInfoJson(bundle.stem().string(), module->factoryInfo(), classes);
  }

  const fs::path folder = bundle / "Contents" / "Resources";
  const fs::path file = folder / "moduleinfo.json";
  fs::create_directories(folder, error);
  {
    // Binary, so that every build writes the same bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return 0;
  }
  fs::remove(file, error);
  return fail("cannot write " + file.string());
}
