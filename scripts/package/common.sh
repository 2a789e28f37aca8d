# What every part of scripts/package.sh shares: the version, the date every
# file in a release carries, and where the builds left the plug-ins.
# Sourced from the source tree's root.

# The version, from the one header that holds it.
kaltro_version() {
  local part major minor patch
  for part in MAJOR MINOR PATCH; do
    declare "${part,,}=$(sed -n "s/^#define KALTRO_VERSION_$part \([0-9]*\)$/\1/p" core/include/kaltro/version.h)"
  done
  echo "$major.$minor.$patch"
}
KALTRO_VERSION=$(kaltro_version)
export KALTRO_VERSION

# The last commit's time, unless the caller set one.
if [ -z "${SOURCE_DATE_EPOCH-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "package.sh: cannot read the last commit's time from git; set SOURCE_DATE_EPOCH to date the release" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH

# The plug-ins as the native, win64, win32 and arm64 builds install them,
# gathered in out/stage/plugins, as scripts/build.sh gathers them in
# out/plugins; and the aarch64 Linux forms once more in
# out/stage/linux-aarch64, laid out as the x86-64 ones are (the VST 3
# bundle there holds every binary: each package takes its own).
KALTRO_STAGE=out/stage
export KALTRO_STAGE
stage_plugins() {
  local preset
  rm -rf "$KALTRO_STAGE"
  for preset in native win64 win32 arm64; do
    if [ ! -f "build/$preset/CMakeCache.txt" ]; then
      echo "package.sh: build/$preset is not built: run bash scripts/build.sh first" >&2
      exit 1
    fi
    cmake --install "build/$preset" --prefix "$KALTRO_STAGE" --component plugins >/dev/null
  done
  mkdir "$KALTRO_STAGE/linux-aarch64"
  cp -R "$KALTRO_STAGE/plugins/aarch64-linux/." "$KALTRO_STAGE/plugins/Kaltro.vst3" "$KALTRO_STAGE/linux-aarch64/"
}
