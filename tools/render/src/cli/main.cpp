// kaltro-render: processes an audio file through a VST 2 plug-in binary, a
// VST 3 bundle, a CLAP module or an LV2 bundle, here or, for a Windows
// binary, under wine; or lists a plug-in's parameters.
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/audio_file.h"
#include "cli/file_formats.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/output_target.h"
#include "cli/parameter_list.h"
#include "cli/parameters.h"
#include "cli/progress.h"
#include "cli/render.h"
#include "cli/signal_cleanup.h"
#include "cli/staged_output.h"
#include "formats/render_plugin.h"
#include "kaltro/version.h"
#include "plugin_guard/crash_report.h"
#include "vsthost/plugin_format.h"
#include "wine/wine_render_plugin.h"

namespace {

constexpr int kExitFailed = 1;  // something that cannot be done
constexpr int kExitUsage = 2;   // a bad command line

// Hands status back so that a caller can report and return in one statement.
int fail(int status, const std::string& message) {
  std::fprintf(stderr, "kaltro-render: %s\n", message.c_str());
  return status;
}

// What the render needs of the plug-in, checked before any output exists.
bool fitsPlugin(render::RenderPlugin& plugin, int fileChannels, render::Precision precision, std::string& error) {
  const std::string counts = std::to_string(plugin.inputs()) + " input(s) and " +
                             std::to_string(plugin.outputs()) + " output(s)";
  // An instrument without inputs, for example, stops here. This also guarantees one channel each
  // way for the next check.
  if (plugin.inputs() < 1 || plugin.outputs() < 1) {
    error = "the plug-in has " + counts + ": it is no audio effect to render a file through";
    return false;
  }
  // run() lets only mono and stereo files through, and one channel each way is certain by now, so
  // only a stereo file can fail here. A plug-in with more channels than the file passes.
  if (plugin.inputs() < fileChannels || plugin.outputs() < fileChannels) {
    error = "the plug-in has " + counts + ": too few for a stereo file";
    return false;
  }
  // An empty reason means that the plug-in can process at this precision.
  error = plugin.cannotProcess(precision);
  return error.empty();
}

// How --list heads a parameter's number in each format.
const char* numberName(vsthost::PluginFormat format) {
  switch (format) {
    case vsthost::PluginFormat::Vst2: return "index";
    case vsthost::PluginFormat::Lv2: return "port";
    default: return "id";
  }
}

// Loads the plug-in without starting it, and needs neither an input nor an output file.
int list(const render::Options& options) {
  std::string error;
  const auto format = vsthost::checkedFormatOfPath(options.plugin, error);
  if (!format) return fail(kExitFailed, error);
  auto plugin = render::loadPluginForRender(options, error);
  if (!plugin) return fail(kExitFailed, error);
  const std::vector<render::ParamListing> parameters = plugin->listParameters();
  // An empty list is a valid result, printed as 0 parameters, unless the plug-in also reports a
  // failure.
  if (parameters.empty() && !plugin->failure().empty()) return fail(kExitFailed, plugin->failure());

  const int bits = render::wineBits(options);
  // 0 bits means no wine, and the note is left out; 32 would give " (32-bit Windows, under wine)".
  const std::string where = bits ? " (" + std::to_string(bits) + "-bit Windows, under wine)" : "";
  std::printf("%s: %s plug-in%s, %zu parameter(s)%s\n", options.plugin.c_str(), vsthost::formatName(*format),
              where.c_str(), parameters.size(), parameters.empty() ? "" : ", each set from 0 to 1 (--param NAME=VALUE)");
  if (!parameters.empty()) std::fputs(render::parameterTable(parameters, numberName(*format)).c_str(), stdout);
  return 0;
}

// Works in an order that lets a bad job fail early: files and formats are checked before the
// plug-in is loaded, and the plug-in is started and its parameters resolved before any output is
// staged. An error up to there needs no mention of the old output, while later ones go through
// failKeeping.
int run(const render::Options& options) {
  std::string error;
  // Only the check matters here; unlike list(), nothing below uses the format itself.
  if (!vsthost::checkedFormatOfPath(options.plugin, error)) return fail(kExitFailed, error);
  auto input = render::SoundFile::openRead(options.input, error);
  if (!input) return fail(kExitFailed, error);
  if (input->channels() > 2) {
    return fail(kExitFailed, options.input + " has " + std::to_string(input->channels()) +
                                 " channels: only mono and stereo files can be rendered");
  }
  // The plug-in is compared as well as the input, because naming its binary as the output would
  // replace it. An output that does not exist yet matches neither.
  for (const std::string* source : {&options.input, &options.plugin}) {
    if (render::sameFile(options.output, *source)) {
      return fail(kExitFailed, "will not overwrite " + *source + ": " + options.output + " is the same file");
    }
  }
  const auto target = render::findOutputTarget(options.output, error);
  if (!target) return fail(kExitFailed, error);
  const auto chosenFormat = render::outputFormat(options.output, input->format(), input->channels(),
                                                 input->sampleRate(), options.samples, error);
  // Reported as a usage error, since the output's extension and the sample options decide this
  // format.
  if (!chosenFormat) return fail(kExitUsage, error);
  // The length can change the choice, so both values are kept: their difference later tells
  // openWrite that RF64 was picked for length and not by request.
  const auto format = render::formatForLength(*chosenFormat, input->channels(), input->frames(), error);
  if (!format) return fail(kExitUsage, error);

  auto plugin = render::loadPluginForRender(options, error);
  if (!plugin) return fail(kExitFailed, error);
  if (!fitsPlugin(*plugin, input->channels(), options.precision, error)) return fail(kExitFailed, error);

  // A rate from the options goes to the plug-in only; the output file is still written with the
  // input's rate.
  const double rate = options.sampleRate.value_or(static_cast<double>(input->sampleRate()));
  if (!plugin->start(rate, options.blockSize, options.precision, error)) return fail(kExitFailed, error);
  render::ResolvedParams params;
  // Resolved against the parameters of the started plug-in. A failure here counts as a bad command
  // line.
  if (!render::resolveParams(plugin->parameters(), options, params, error)) return fail(kExitUsage, error);
  for (const render::FixedParam& p : params.fixed) plugin->setParameter(p.number, p.value);
  // Ramped parameters are put at their starting values before the first block; the ramps
  // themselves go to the render job.
  for (const render::RampedParam& r : params.ramps) plugin->setParameter(r.number, r.from);

  render::Progress progress(std::filesystem::path(options.output).filename().string(), input->frames(),
                            input->sampleRate(), options.quiet);
  // Whatever OUTPUT held stays as it was until the whole render has worked.
  const auto failKeeping = [&](const std::string& message) {
    // Cleared first, so that the message does not land on the progress display.
    progress.clear();
    return fail(kExitFailed, message + (target->exists ? " (" + options.output + " is left as it was)" : ""));
  };
  // Declared before output so that it is destroyed after it: on an early return, the SoundFile's
  // destructor may still write through this descriptor.
  auto staged = render::StagedOutput::create(*target, error);
  if (!staged) return failKeeping(error);
  // An RF64 only for a WAV too long for one; one asked for by name stays RF64.
  auto output = render::SoundFile::openWrite(staged->descriptor(), options.output, *format, input->channels(),
                                             input->sampleRate(), *format != *chosenFormat, error);
  if (!output) return failKeeping(error);
  render::OutputLevels levels(render::clipsAtFullScale(*format));
  const render::RenderJob job{*plugin, *input, *output, options.blockSize, options.precision,
                              params.ramps, options.settle, progress, levels};
  if (!render::renderFile(job, error)) return failKeeping(error);
  // The order matters: close() lets libsndfile finish the file, and only then may commit() put it
  // in place. If close() fails, commit() is never reached and the old output stays.
  if (!output->close(error) || !staged->commit(error)) return failKeeping(error);
  progress.finish(levels);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  render::Options options;
  std::string error;
  const render::ParseOutcome outcome = render::parseOptions(argc, argv, options, error);
  switch (outcome) {
    case render::ParseOutcome::Help:
      std::fputs(render::usage().c_str(), stdout);
      return 0;
    case render::ParseOutcome::Version:
      std::printf("kaltro-render (Kaltro) %s\n", kaltro::kVersionText);
      return 0;
    case render::ParseOutcome::Error:
      // A bare command gets the whole usage text, on stderr because it is still an error; any
      // other mistake gets its own message and a pointer to the help. Both exit with 2.
      if (argc == 1) {
        std::fputs(render::usage().c_str(), stderr);
      } else {
        std::fprintf(stderr, "kaltro-render: %s\n(kaltro-render --help tells the options)\n", error.c_str());
      }
      return kExitUsage;
    case render::ParseOutcome::Run:
    case render::ParseOutcome::List:
      // Both leave the switch, so the handlers below are installed before any plug-in code is
      // loaded. Help, version and errors return without them.
      break;
  }
  // The crash report first: the cleanup removes the new file on a crash and
  // then hands the fault on to it.
  plugin_guard::installCrashReport("kaltro-render");
  render::installSignalCleanup();
  return outcome == render::ParseOutcome::List ? list(options) : run(options);
}
