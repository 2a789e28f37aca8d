// The sound file formats an output can take, as libsndfile lists them here,
// told by the output's extension as other audio tools tell them; and the
// sample format it is written in: the one asked for, else the input's where
// the container holds it, else the container's own.
#pragma once

#include <optional>
#include <string>

namespace render {

// --bits and --float: what the user asked the samples to be, if anything.
struct SampleRequest {
  std::optional<int> bits;    // integer samples of 16, 24 or 32 bits
  bool floatSamples = false;  // 32-bit float samples
  // The container of an output without an extension (--float-wav's WAV);
  // 0 for the input's.
  int unnamedMajor = 0;
};

// What an extension names: a libsndfile container (major format) and, for
// an extension that names a codec as well (ogg: Vorbis, opus: Opus, mp3:
// MPEG layer III), that codec; 0 where the extension leaves it open.
struct Container {
  int major;
  int codec;
};

// The container of an extension given without its dot, in any case.
// Nullopt for one that libsndfile does not write here.
std::optional<Container> containerOfExtension(const std::string& extension);

// Every extension libsndfile writes here, sorted, each with its dot and a
// space between them: ".aif .aifc .aiff .au ...".
std::string writableExtensions();

// The libsndfile format to write output in, for a file of inputFormat with
// channels and sampleRate:
// - the container is output's extension's; an output without one keeps the
//   input's, or takes request.unnamedMajor;
// - the samples are as request asks, else the input's where the container
//   holds them (an input 24-bit WAV to .wav stays 24-bit), else of the
//   nearest depth it holds (float to FLAC: 24-bit), else the container's
//   own (Vorbis for Ogg);
// - a WAV of float samples has the extensible format chunk (WAVEX).
// Nullopt, with a reason, for an extension libsndfile does not write (the
// reason lists those it does), or samples the container cannot hold.
std::optional<int> outputFormat(const std::string& output, int inputFormat, int channels, int sampleRate,
                                const SampleRequest& request, std::string& error);

// Whether a format holds its samples in fixed point: all but float and
// double, whose samples past full scale are clipped there.
bool clipsAtFullScale(int format);

}  // namespace render
