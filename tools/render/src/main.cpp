// kaltro-render: processes an audio file through a VST 2 plug-in binary.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio_file.h"
#include "options.h"
#include "output_format.h"
#include "output_target.h"
#include "parameters.h"
#include "plugin_guard/crash_report.h"
#include "progress.h"
#include "render.h"
#include "signal_cleanup.h"
#include "staged_output.h"
#include "vsthost/hosted_effect.h"

namespace {

constexpr int kExitFailed = 1;  // something that cannot be done
constexpr int kExitUsage = 2;   // a bad command line

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "kaltro-render: %s\n", message.c_str());
  return status;
}

// What the render needs of the plug-in's record, checked before any output
// exists.
bool fitsPlugin(const AEffect& record, int fileChannels, render::Precision precision, std::string& error) {
  // Checked apart from the file's channels so that an instrument without inputs, say, gets a
  // message that fits it.
  if (record.numInputs < 1 || record.numOutputs < 1) {
    error = "the plug-in has " + std::to_string(record.numInputs) + " inputs and " +
            std::to_string(record.numOutputs) + " outputs: it is no audio effect to render a file through";
    return false;
  }
  // run has turned away files of more than 2 channels and the check above guarantees one each way,
  // so only a stereo file can fail here: 2 file channels against 1 input, for example.
  if (record.numInputs < fileChannels || record.numOutputs < fileChannels) {
    error = "the plug-in has " + std::to_string(record.numInputs) + " input(s) and " +
            std::to_string(record.numOutputs) + " output(s): too few for a stereo file";
    return false;
  }
  if (precision == render::Precision::Double) {
    // Both are needed, as the flag may be set while the function pointer is null.
    if (!(record.flags & effFlagsCanDoubleReplacing) || !record.processDoubleReplacing) {
      error = "the plug-in cannot process 64-bit samples: use --precision 32";
      return false;
    }
  } else if (!record.processReplacing) {
    error = "the plug-in has no 32-bit replacing process call";
    return false;
  }
  return true;
}

// Goes from checks of the files to loading the plug-in, and creates the staged output only once
// the parameters are resolved, so a failure before that leaves nothing to clean up. A failure
// gives status 1, except for parameters that do not resolve, which give 2.
int run(const render::Options& options) {
  std::string error;
  auto input = render::SoundFile::openRead(options.input, error);
  if (!input) return fail(kExitFailed, error);
  if (input->channels() > 2) {
    return fail(kExitFailed, options.input + " has " + std::to_string(input->channels()) +
                                 " channels: only mono and stereo files can be rendered");
  }
  // Both sources are compared with OUTPUT before anything is written, since a finished render
  // takes OUTPUT's place.
  for (const std::string* source : {&options.input, &options.plugin}) {
    if (render::sameFile(options.output, *source)) {
      return fail(kExitFailed, "will not overwrite " + *source + ": " + options.output + " is the same file");
    }
  }
  const auto target = render::findOutputTarget(options.output, error);
  if (!target) return fail(kExitFailed, error);
  // Without --float-wav the output keeps the format of the input, which may be one that can be
  // read but not written.
  const int chosenFormat = options.floatWav ? (SF_FORMAT_WAV | SF_FORMAT_FLOAT) : input->format();
  if (!render::SoundFile::canWrite(chosenFormat, input->channels(), input->sampleRate())) {
    return fail(kExitFailed, "cannot write " + render::formatName(chosenFormat) + " files: use --float-wav");
  }
  // The length has a say in the format, so the output is opened with this result and not with
  // chosenFormat.
  const auto format = render::formatForLength(chosenFormat, input->channels(), input->frames(), error);
  if (!format) return fail(kExitFailed, error);

  // Declared before the effect, so that the effect is destroyed first on every return below.
  auto module = vsthost::PluginModule::load(options.plugin, error);
  if (!module) return fail(kExitFailed, error);
  // Plug-ins that seed noise from rand() then render the same every time.
  std::srand(options.seed);
  auto effect = vsthost::HostedEffect::create(*module, error);
  if (!effect) return fail(kExitFailed, error);
  if (!fitsPlugin(effect->record(), input->channels(), options.precision, error)) return fail(kExitFailed, error);

  const bool doublePrecision = options.precision == render::Precision::Double;
  // A sample rate option changes only what the plug-in is told. With a 44100 Hz file and an option
  // of 96000 the plug-in is started at 96000, while the output is still opened with 44100.
  const double rate = options.sampleRate.value_or(static_cast<double>(input->sampleRate()));
  effect->start(static_cast<float>(rate), options.blockSize,
                doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  render::ResolvedParams params;
  // A wrong name or index is a mistake on the command line, hence the usage status, though it
  // shows only once the plug-in can be asked for its names.
  if (!render::resolveParams(*effect, options, params, error)) return fail(kExitUsage, error);
  // Set after start, so that a plug-in that resets its parameters on starting still ends up with
  // these values.
  for (const render::FixedParam& p : params.fixed) effect->setParameter(p.index, p.value);
  // Puts each ramped parameter at its first value before rendering begins. No parameter is in both
  // lists, as resolveParams refuses duplicates, so the order of the two loops does not matter.
  for (const render::RampedParam& r : params.ramps) effect->setParameter(r.index, r.from);

  // Whatever OUTPUT held stays as it was until the whole render has worked.
  const auto failKeeping = [&](const std::string& message) {
    // The note is added only where OUTPUT existed before; otherwise there is nothing that was
    // kept.
    return fail(kExitFailed, message + (target->exists ? " (" + options.output + " is left as it was)" : ""));
  };
  // Has to outlive output, which writes through its descriptor; being declared first, it is
  // destroyed last.
  auto staged = render::StagedOutput::create(*target, error);
  if (!staged) return failKeeping(error);
  auto output = render::SoundFile::openWrite(staged->descriptor(), options.output, *format, input->channels(),
                                             input->sampleRate(), error);
  if (!output) return failKeeping(error);
  render::Progress progress(options.input, input->frames(), input->sampleRate(), options.quiet);
  const render::RenderJob job{*effect, *input, *output, options.blockSize, options.precision, params.ramps, progress};
  if (!render::renderFile(job, error)) return failKeeping(error);
  // Closing comes first because it can still write to the file. If it fails, the commit is skipped
  // and OUTPUT is not replaced.
  if (!output->close(error) || !staged->commit(error)) return failKeeping(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  render::Options options;
  std::string error;
  switch (render::parseOptions(argc, argv, options, error)) {
    case render::ParseOutcome::Help:
      // Help that was asked for is a success and goes to stdout; the same text goes to stderr,
      // with the usage status, when the program is run without arguments.
      std::fputs(render::kUsage, stdout);
      return 0;
    case render::ParseOutcome::Error:
      if (argc == 1) {
        std::fputs(render::kUsage, stderr);
      } else {
        std::fprintf(stderr, "kaltro-render: %s\n(kaltro-render --help tells the options)\n", error.c_str());
      }
      return kExitUsage;
    case render::ParseOutcome::Run:
      break;
  }
  // The crash report first: the cleanup removes the new file on a crash and
  // then hands the fault on to it.
  plugin_guard::installCrashReport("kaltro-render");
  render::installSignalCleanup();
  return run(options);
}
