#!/usr/bin/env bash
# Installs Kaltro's Linux plug-ins into the folders Linux hosts scan, for one
# user or for the whole system, and uninstalls exactly what it installed.
set -euo pipefail
shopt -s nullglob

usage() {
  cat <<'EOF'
Usage: bash scripts/install.sh [--tools] [--prefix DIR] [--from DIR] [--force]
       bash scripts/install.sh --uninstall [--prefix DIR]

Builds Kaltro's Linux plug-ins (the native preset) and puts each one where
Linux hosts look for it, those of this machine's processor (x86-64 or
aarch64):
  Kaltro.so    VST 2   ~/.vst
  Kaltro.lv2   LV2     ~/.lv2
  Kaltro.vst3  VST 3   ~/.vst3
  Kaltro.clap  CLAP    ~/.clap
What it installed is listed, with checksums, in ~/.local/share/kaltro/installed.txt.
Running it again upgrades that install. It stops, changing nothing, rather
than overwrite a file it did not install or one changed since it did.

  --tools       install the tools too: kaltro-render, kaltro-vsthost,
                kaltro-auval and kaltro-demo-signal into ~/.local/bin, their
                man pages into ~/.local/share/man/man1 (without --tools, tools
                installed before are left as they are)
  --prefix DIR  install for the whole system instead, into DIR/lib/vst,
                DIR/lib/lv2, DIR/lib/vst3 and DIR/lib/clap (the tools into
                DIR/bin and DIR/share/man/man1), with the list in
                DIR/share/kaltro (e.g. --prefix /usr/local, run with sudo)
  --from DIR    install the plug-ins in DIR (such as out/plugins, after
                scripts/build.sh) instead of building them, and with --tools
                the tools as built in build/native; with sudo, this keeps the
                build folder yours. On an aarch64 machine the plug-ins are
                those in DIR/aarch64-linux, where scripts/build.sh puts them
                (or in DIR itself, without that folder), with the VST 3
                bundle in DIR, which holds a binary for each machine
  --force       overwrite files it did not install, or that changed since
  --uninstall   remove what it installed, and the folders it made if empty;
                files changed since are left where they are
  --help        show this
EOF
}

fail_usage() {
  echo "install.sh: $1" >&2
  echo "Try: bash scripts/install.sh --help" >&2
  exit 2
}

prefix="" from="" force=0 uninstall=0 tools=0
while [ $# -gt 0 ]; do
  case $1 in
    --tools) tools=1; shift ;;
    --prefix | --from)
      if [ $# -lt 2 ] || [ -z "$2" ]; then fail_usage "$1 needs a folder"; fi
      if [ "$1" = --prefix ]; then prefix=$2; else from=$2; fi
      shift 2 ;;
    --force) force=1; shift ;;
    --uninstall) uninstall=1; shift ;;
    --help | -h) usage; exit 0 ;;
    *) fail_usage "unknown option: $1" ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd -P)
build=$root/build/native
if [ -n "$prefix" ]; then
  prefix=$(realpath -m -- "$prefix")
  folder_base="$prefix/lib/"    # + vst, lv2, ...
  tool_base=$prefix
  manifest="$prefix/share/kaltro/installed.txt"
else
  : "${HOME:?is not set}"
  folder_base="$HOME/."         # + vst, lv2, ...
  tool_base=$HOME/.local
  manifest="$HOME/.local/share/kaltro/installed.txt"
fi
bin_dir=$tool_base/bin
man_dir=$tool_base/share/man/man1
tool_names=(kaltro-render kaltro-vsthost kaltro-auval kaltro-demo-signal)

# The manifest, in memory: each file installed with its checksum and what it
# is part of (plugins or tools), and each folder this script made (only
# those are ever removed).
declare -A owned=() part_of=()
made_dirs=()

checksum() { sha256sum <"$1" | cut -d ' ' -f 1; }

load_manifest() {
  local kind sum path
  [ -f "$manifest" ] || return 0
  while read -r kind sum path; do
    case $kind in
      file) owned[$path]=$sum part_of[$path]=plugins ;;
      tool) owned[$path]=$sum part_of[$path]=tools ;;
      dir) made_dirs+=("$path") ;;
    esac
  done <"$manifest"
}

# Rewritten after every change, so that an install cut short still knows
# what it put down.
save_manifest() {
  local dir path kind
  {
    echo "# Installed by Kaltro's scripts/install.sh: folders it made, files with their SHA-256."
    {
      for dir in "${made_dirs[@]}"; do echo "dir - $dir"; done
      for path in "${!owned[@]}"; do
        if [ "${part_of[$path]}" = tools ]; then kind=tool; else kind=file; fi
        echo "$kind ${owned[$path]} $path"
      done
    } | sort -u
  } >"$manifest.new"
  mv -f -- "$manifest.new" "$manifest"
}

is_ours() { [ ! -L "$1" ] && [ -f "$1" ] && [ -n "${owned[$1]+x}" ] && [ "$(checksum "$1")" = "${owned[$1]}" ]; }

make_dir() {
  local dir=$1 missing=()
  while [ ! -d "$dir" ]; do
    missing=("$dir" "${missing[@]}")
    dir=$(dirname -- "$dir")
  done
  for dir in "${missing[@]}"; do
    mkdir -- "$dir"
    made_dirs+=("$dir")
  done
}

uninstall() {
  local path dir
  if [ ! -f "$manifest" ]; then
    echo "Nothing to uninstall: there is no $manifest"
    return 0
  fi
  load_manifest
  while IFS= read -r path; do
    if [ -z "$path" ] || { [ ! -e "$path" ] && [ ! -L "$path" ]; }; then
      continue
    elif is_ours "$path"; then
      rm -f -- "$path"
      echo "removed $path"
    else
      echo "left $path: it has changed since it was installed" >&2
    fi
  done < <(printf '%s\n' "${!owned[@]}" | sort)
  rm -f -- "$manifest"
  # Deepest first, so that a folder is emptied before its parent.
  while IFS= read -r dir; do
    [ -d "$dir" ] || continue
    if rmdir -- "$dir" 2>/dev/null; then
      echo "removed folder $dir"
    else
      echo "left folder $dir: it is not empty" >&2
    fi
  done < <(printf '%s\n' "${made_dirs[@]}" | sort -ru)
}

# The folder CMake configured build/native for, when that is another folder:
# a clone moved or copied with its build folder.
stale_build_of() {
  local cache=$build/CMakeCache.txt home
  [ -f "$cache" ] || return 1
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  [ "$(realpath -m -- "${home:-/}")" != "$root" ] || return 1
  echo "${home:-an unknown folder}"
}

# The native preset's plug-ins (and tools), built as scripts/build.sh builds
# them, the plug-ins gathered by their install rules.
build_plugins() {
  local stage=$1 fresh=() elsewhere tool_option=()
  bash "$root/scripts/deps.sh" build native
  if elsewhere=$(stale_build_of); then
    echo "build/native was configured for $elsewhere, not this folder: configuring it afresh"
    fresh=(--fresh)
  fi
  [ "$tools" -eq 0 ] || tool_option=(-DKALTRO_BUILD_TOOLS=ON)
  (cd "$root" && cmake --preset native "${fresh[@]}" "${tool_option[@]}" -DKALTRO_BUILD_TESTS=OFF \
      -DKALTRO_BUILD_BENCH=OFF >/dev/null &&
    cmake --build --preset native -j "$(nproc)")
  cmake --install "$build" --prefix "$stage" --component plugins >/dev/null
}

# This machine's processor, as the plug-ins' folders name it: the x86-64
# plug-ins lie in the plugins folder itself, the aarch64 ones in its
# aarch64-linux folder; the VST 3 bundle holds a binary for each.
machine_folder() {
  case $(uname -m) in
    x86_64) echo "" ;;
    aarch64 | arm64) echo aarch64-linux ;;
    *) echo "install.sh: Kaltro's Linux plug-ins are built for x86-64 and aarch64 machines, not $(uname -m)" >&2
       return 1 ;;
  esac
}

# The processor an ELF file is built for (x86-64, aarch64, i386, or its
# e_machine number); nothing for another file.
elf_machine() {
  [ "$(head -c 4 -- "$1" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || return 0
  local machine
  machine=$(od -An -tu2 -j 18 -N 2 -- "$1" | tr -d ' \n')
  case $machine in
    62) echo x86-64 ;;
    183) echo aarch64 ;;
    3) echo i386 ;;
    *) echo "machine $machine" ;;
  esac
}

# Each plug-in's host folder, by its file's extension: what is not a Linux
# plug-in form (the Windows DLLs, the test-only Audio Unit) has none.
host_folder() {
  case $1 in
    *.so) echo "${folder_base}vst" ;;
    *.lv2 | *.vst3 | *.clap) echo "$folder_base${1##*.}" ;;
    *) return 1 ;;
  esac
}

# What is to be installed, file by file, with what each is part of; and what
# to say once it is, one line for each plug-in or tool.
sources=() dests=() parts=() installed_lines=() notes=()
declare -A planned=() installing=()

plan_file() {  # plan_file SOURCE DEST PART
  sources+=("$1") dests+=("$2") parts+=("$3") planned[$2]=1
}

# What the notes say of the files of a form that are not this machine's,
# given as NAME:WHAT, comma-separated: " (A is WHAT)", " (A and B are
# Windows binaries)" where all are alike.
elsewhere_text() {
  local entry entries=() names=() whats=()
  [ -n "$1" ] || return 0
  IFS=',' read -ra entries <<<"${1//, /,}"
  for entry in "${entries[@]}"; do
    names+=("${entry%%:*}")
    whats+=("${entry#*:}")
  done
  if [ ${#names[@]} -eq 1 ]; then
    echo " (${names[0]} is ${whats[0]})"
  elif [ "$(printf '%s\n' "${whats[@]}" | sort -u | wc -l)" -eq 1 ] && [ "${whats[0]}" = "a Windows binary" ]; then
    local joined
    joined=$(printf '%s and ' "${names[@]}")
    echo " (${joined% and } are Windows binaries)"
  else
    local parts
    parts=$(for entry in "${entries[@]}"; do printf '%s is %s; ' "${entry%%:*}" "${entry#*:}"; done)
    echo " (${parts%; })"
  fi
}

plan_plugins() {
  local plugins=$1 item name folder target src rel form why machine here items
  declare -A found=() elsewhere=()
  installing[plugins]=1
  here=$(machine_folder) || exit 1
  items=("$plugins"/*)
  if [ -n "$here" ] && [ -d "$plugins/$here" ]; then items=("$plugins/$here"/* "$plugins"/*.vst3); fi
  case $here in
    "") here=x86-64 ;;
    *) here=${here%-linux} ;;
  esac
  for item in "${items[@]}"; do
    name=$(basename -- "$item")
    folder=$(host_folder "$name") || continue
    form=${name##*.}
    # The Windows builds' CLAP files share the extension; another Linux
    # machine's binaries share the names.
    if [ -f "$item" ] && [ "$(head -c 2 -- "$item")" = MZ ]; then
      elsewhere[$form]+="${elsewhere[$form]:+, }$name:a Windows binary"
      continue
    fi
    machine=""
    if [ -f "$item" ]; then
      machine=$(elf_machine "$item")
    elif [ "$form" = lv2 ]; then
      for src in "$item"/*.so; do [ -n "$machine" ] || machine=$(elf_machine "$src"); done
    fi
    if [ -n "$machine" ] && [ "$machine" != "$here" ]; then
      elsewhere[$form]+="${elsewhere[$form]:+, }$name:for $machine"
      continue
    fi
    found[$form]=1
    target="$folder/$name"
    if [ -d "$item" ] && [ -e "$target" ] && [ ! -d "$target" ]; then
      refused+=("$target: it is not a folder")
    fi
    while IFS= read -r -d '' src; do
      rel=${src#"$item"}
      plan_file "$src" "$target$rel" plugins
    done < <(find "$item" -type f -print0 | sort -z)
    installed_lines+=("installed $name -> $target")
  done
  [ ${#found[@]} -gt 0 ] || { echo "install.sh: no Linux plug-in for this machine ($here) in $plugins" >&2; exit 1; }
  for form in so:VST\ 2 lv2:LV2 vst3:VST\ 3 clap:CLAP; do
    [ -z "${found[${form%%:*}]+x}" ] || continue
    why=$(elsewhere_text "${elsewhere[${form%%:*}]-}")
    notes+=("no Linux ${form#*:} plug-in in $plugins$why: not installed")
  done
}

# The tools as the native build made them, with their man pages where
# help2man made them.
plan_tools() {
  local name tool page elsewhere
  installing[tools]=1
  if elsewhere=$(stale_build_of); then
    echo "install.sh: build/native was configured for $elsewhere, not this folder, so its tools are not this folder's;" >&2
    echo "build them here (bash scripts/build.sh), or run this without --from to build them." >&2
    exit 1
  fi
  for name in "${tool_names[@]}"; do
    tool=$build/bin/$name page=$build/man/man1/$name.1
    if [ ! -f "$tool" ]; then
      echo "install.sh: $tool is not built: build the tools (bash scripts/build.sh), or run this without --from to build them." >&2
      exit 1
    fi
    plan_file "$tool" "$bin_dir/$name" tools
    if [ -f "$page" ]; then
      plan_file "$page" "$man_dir/$name.1" tools
      installed_lines+=("installed $name -> $bin_dir/$name (man page: $man_dir/$name.1)")
    else
      installed_lines+=("installed $name -> $bin_dir/$name (no man page: build/native was built without help2man)")
    fi
  done
  case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) notes+=("$bin_dir is not on your PATH: add it (in ~/.profile, for one) to run the tools by their names") ;;
  esac
}

refused=()
install_planned() {
  local dst why path i
  load_manifest
  for dst in "${dests[@]}"; do
    if [ -d "$dst" ] && [ ! -L "$dst" ]; then
      refused+=("$dst: it is a folder")
    elif { [ -e "$dst" ] || [ -L "$dst" ]; } && ! is_ours "$dst"; then
      if [ -n "${owned[$dst]+x}" ]; then
        why="it has changed since it was installed"
      else
        why="it was not installed by this script"
      fi
      if [ "$force" -eq 1 ]; then
        echo "overwriting $dst (--force): $why"
      else
        refused+=("$dst: $why")
      fi
    fi
  done
  if [ ${#refused[@]} -gt 0 ]; then
    printf 'install.sh: will not overwrite %s\n' "${refused[@]}" >&2
    echo "Nothing was installed: move them away, or run again with --force to overwrite the files." >&2
    exit 1
  fi

  make_dir "$(dirname -- "$manifest")"
  save_manifest
  # Files an earlier version installed that this one no longer has, of the
  # parts installed now: without --tools, the tools stay as they are.
  for path in "${!owned[@]}"; do
    [ -n "${installing[${part_of[$path]}]+x}" ] && [ -z "${planned[$path]+x}" ] || continue
    if is_ours "$path"; then
      rm -f -- "$path"
      echo "removed $path (no longer part of Kaltro)"
    elif [ -e "$path" ]; then
      echo "left $path: no longer part of Kaltro, but changed since it was installed" >&2
    fi
    unset 'owned[$path]' 'part_of[$path]'
    save_manifest
  done

  for i in "${!dests[@]}"; do
    dst=${dests[$i]}
    make_dir "$(dirname -- "$dst")"
    # A symbolic link in the way is replaced, not written through.
    cp -T --remove-destination -- "${sources[$i]}" "$dst"
    owned[$dst]=$(checksum "$dst") part_of[$dst]=${parts[$i]}
    save_manifest
  done

  printf '%s\n' "${installed_lines[@]}"
  [ ${#notes[@]} -eq 0 ] || printf '%s\n' "${notes[@]}"
  echo "The list of what was installed is in $manifest"
}

if [ "$uninstall" -eq 1 ]; then
  uninstall
  exit 0
elif [ -n "$from" ]; then
  [ -d "$from" ] || { echo "install.sh: no folder $from" >&2; exit 1; }
  plan_plugins "$from"
else
  stage=$(mktemp -d)
  trap 'rm -rf -- "$stage"' EXIT
  build_plugins "$stage"
  plan_plugins "$stage/plugins"
fi
[ "$tools" -eq 0 ] || plan_tools
install_planned
