#!/usr/bin/env bash
# Builds Kaltro for Linux x86-64, Windows x86-64, Windows i386 and Linux
# aarch64, gathers the plug-ins in out/plugins (the aarch64 ones in
# out/plugins/aarch64-linux, its VST 3 binary in the one Kaltro.vst3), and
# renders a demo through the Linux plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build

# The plug-ins, and in the native build the tools the demo is rendered
# with; no tests or benchmarks (scripts/test.sh builds those in the same
# folders).
rm -rf out/plugins
for preset in native win64 win32 arm64; do
  if [ "$preset" = native ]; then tools=ON; else tools=OFF; fi
  cmake --preset "$preset" -DKALTRO_BUILD_TOOLS=$tools -DKALTRO_BUILD_TESTS=OFF -DKALTRO_BUILD_BENCH=OFF >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  cmake --install "build/$preset" --prefix out --component plugins >/dev/null
done

echo "Plug-ins in out/plugins:"
ls -1 out/plugins | sed 's/^/  /'
echo "To install the Linux plug-ins: bash scripts/install.sh --from out/plugins"
echo "(Kaltro.so into ~/.vst, Kaltro.lv2 into ~/.lv2, Kaltro.vst3 into ~/.vst3, Kaltro.clap into ~/.clap);"
echo "on Windows: Kaltro64.dll or Kaltro32.dll into the host's VST folder, Kaltro.vst3 into"
echo "C:\\Program Files\\Common Files\\VST3, Kaltro64.clap or Kaltro32.clap into the CLAP folder."
echo "The aarch64 Linux plug-ins are in out/plugins/aarch64-linux; on a 64-bit ARM machine,"
echo "bash scripts/install.sh --from out/plugins installs those."
echo "The tools are in build/native/bin, their man pages in build/native/man/man1; to install them"
echo "with the plug-ins (into ~/.local/bin): bash scripts/install.sh --from out/plugins --tools"

# The demo: a generated test signal, and the same through the Linux plug-in
# with "Freq" swept up across it.
mkdir -p out/demo
build/native/bin/kaltro-demo-signal out/demo/demo.wav
build/native/bin/kaltro-render --ramp Freq=0.1:0.8 --param Reso=0.7 \
  out/plugins/Kaltro.so out/demo/demo.wav out/demo/demo-kaltro.wav
echo "Demo rendered: out/demo/demo.wav through Kaltro into out/demo/demo-kaltro.wav"

bash scripts/package.sh
