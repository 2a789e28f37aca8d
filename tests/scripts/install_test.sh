#!/usr/bin/env bash
# scripts/install.sh on this build's plug-ins, in temporary homes and a
# temporary system prefix (all with spaces in their paths): where each form
# lands, what it refuses to overwrite, and that uninstall takes away exactly
# what it put down; what --from says of what it does not take; the tools
# with --tools; and a copy of the clone whose build folder was configured
# for the original.
# Usage: install_test.sh INSTALL_SH VST_PLUGIN LV2_BUNDLE WORK_DIR
set -uo pipefail
install_sh=$1 vst=$2 lv2=$3 work=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

rm -rf -- "$work"
mkdir -p -- "$work"

# A plugins folder as the build gathers it, with what must stay out of Linux
# hosts' folders (a Windows DLL, the test-only Audio Unit) and stand-ins for
# the VST 3 and CLAP forms.
plugins="$work/plug ins"
make_plugins() {
  rm -rf -- "$plugins"
  mkdir -p -- "$plugins/Kaltro.vst3/Contents/x86_64-linux" "$plugins/KaltroAU.component/Contents"
  cp -- "$vst" "$plugins/Kaltro.so"
  cp -r -- "$lv2" "$plugins/Kaltro.lv2"
  echo "vst3 stand-in" >"$plugins/Kaltro.vst3/Contents/x86_64-linux/Kaltro.so"
  echo "clap stand-in" >"$plugins/Kaltro.clap"
  echo "dll stand-in" >"$plugins/Kaltro64.dll"
  printf 'MZ windows clap stand-in' >"$plugins/Kaltro64.clap"
  echo "au stand-in" >"$plugins/KaltroAU.component/Contents/Info.plist"
}

new_home() {  # new_home NAME: an empty home in $home
  home="$work/$1 home"
  mkdir -p -- "$home"
}

run() {  # run ARGS...: install.sh with $home as HOME; output in $out, exit status in $status
  out=$(HOME=$home bash "$install_sh" "$@" 2>&1)
  status=$?
}

expect() {  # expect NAME STATUS [PATTERN]: the last run's exit status and output
  if [ "$status" -ne "$2" ] || { [ $# -ge 3 ] && ! grep -qF -- "$3" <<<"$out"; }; then
    fail "$1: exit $status (expected $2${3:+, output with \"$3\"}), output:"
    echo "$out" | head -20
  else
    ok "$1"
  fi
}

says_nothing_of() {  # says_nothing_of NAME PATTERN: the last run's output has no line with it
  if grep -qE -- "$2" <<<"$out"; then fail "$1:"; grep -E -- "$2" <<<"$out" | head -5; else ok "$1"; fi
}

snapshot() {  # every path under $1, with its type, link target and content
  (cd "$1" && find . -printf '%y %p -> %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

same_tree() {  # same_tree NAME BEFORE DIR
  local now
  now=$(snapshot "$3")
  if [ "$2" = "$now" ]; then ok "$1"; else fail "$1:"; diff <(echo "$2") <(echo "$now") | head -20; fi
}

installed_at() {  # installed_at NAME ROOT VST_DIR LV2_DIR VST3_DIR CLAP_DIR: each form there, as built
  local root=$2 stray
  if cmp -s -- "$plugins/Kaltro.so" "$root/$3/Kaltro.so" &&
     diff -r -- "$plugins/Kaltro.lv2" "$root/$4/Kaltro.lv2" >/dev/null &&
     diff -r -- "$plugins/Kaltro.vst3" "$root/$5/Kaltro.vst3" >/dev/null &&
     cmp -s -- "$plugins/Kaltro.clap" "$root/$6/Kaltro.clap"; then
    ok "$1: every Linux form in its folder"
  else
    fail "$1: not every form is in its folder, as built:"; (cd "$root" && find . | sort)
  fi
  stray=$(find "$root" -name '*.dll' -o -name '*.component' -o -name 'Kaltro64.clap')
  [ -z "$stray" ] && ok "$1: no Windows DLL or Audio Unit" || fail "$1: installed $stray"
}

# A home with other plug-ins in it: install, upgrade, uninstall.
make_plugins
new_home "user"
mkdir -p -- "$home/.vst" "$home/.lv2/Other.lv2"
echo "another plug-in" >"$home/.vst/Other.so"
echo "another bundle" >"$home/.lv2/Other.lv2/manifest.ttl"
before=$(snapshot "$home")
run --from "$plugins"
expect "install" 0 "installed Kaltro.so -> $home/.vst/Kaltro.so"
expect "install says where the LV2 bundle went" 0 "installed Kaltro.lv2 -> $home/.lv2/Kaltro.lv2"
says_nothing_of "--from says nothing of what no Linux host loads" "Kaltro64|KaltroAU|skipped|not installed"
installed_at "install" "$home" .vst .lv2 .vst3 .clap
[ -f "$home/.local/share/kaltro/installed.txt" ] && ok "manifest written" || fail "no manifest"
# The next version changes the VST 3 form and no longer has a CLAP one.
echo "vst3 stand-in, next version" >"$plugins/Kaltro.vst3/Contents/x86_64-linux/Kaltro.so"
rm -- "$plugins/Kaltro.clap"
run --from "$plugins"
expect "upgrade over its own install" 0
expect "--from names the form it did not find" 0 \
  "no Linux CLAP plug-in in $plugins (Kaltro64.clap is a Windows binary): not installed"
if cmp -s -- "$plugins/Kaltro.vst3/Contents/x86_64-linux/Kaltro.so" "$home/.vst3/Kaltro.vst3/Contents/x86_64-linux/Kaltro.so" &&
   [ ! -e "$home/.clap/Kaltro.clap" ]; then
  ok "upgrade replaces changed files and removes dropped ones"
else
  fail "upgrade left the earlier version's files"
fi
run --uninstall
expect "uninstall" 0 "removed $home/.vst/Kaltro.so"
same_tree "uninstall leaves the home as it was, other plug-ins and all" "$before" "$home"
run --uninstall
expect "uninstall with nothing installed" 0 "Nothing to uninstall"

# What is in the way and was not installed by the script: refused, untouched,
# and nothing else installed; overwritten only with --force.
put_file() { echo "someone else's" >"$home/.vst/Kaltro.so"; }
put_in_bundle() { mkdir -p -- "$home/.lv2/Kaltro.lv2"; echo "someone else's" >"$home/.lv2/Kaltro.lv2/manifest.ttl"; }
put_link() { echo "someone else's" >"$work/elsewhere"; ln -s -- "$work/elsewhere" "$home/.vst/Kaltro.so"; }
check_foreign() {  # check_foreign NAME SETUP PATH_IN_HOME OURS_IN_PLUGINS
  local name=$1 setup=$2 path=$3 ours=$4
  new_home "$setup"
  mkdir -p -- "$home/.vst"
  "$setup"
  before=$(snapshot "$home")
  run --from "$plugins"
  expect "$name: refused" 1 "will not overwrite $home/$path"
  expect "$name: names --force" 1 "--force"
  same_tree "$name: nothing changed" "$before" "$home"
  run --from "$plugins" --force
  expect "$name: --force" 0 "overwriting $home/$path"
  if [ ! -L "$home/$path" ] && cmp -s -- "$plugins/$ours" "$home/$path"; then
    ok "$name: --force installs ours"
  else
    fail "$name: --force did not install ours"
  fi
  if [ -e "$work/elsewhere" ]; then
    [ "$(cat -- "$work/elsewhere")" = "someone else's" ] && ok "$name: not written through" ||
      fail "$name: wrote through the link"
  fi
  run --uninstall
  expect "$name: uninstall after --force" 0 "removed $home/$path"
  rm -f -- "$work/elsewhere"
}
make_plugins
check_foreign "a foreign VST 2 binary" put_file .vst/Kaltro.so Kaltro.so
check_foreign "a foreign file in the bundle" put_in_bundle .lv2/Kaltro.lv2/manifest.ttl Kaltro.lv2/manifest.ttl
check_foreign "a link to a file elsewhere" put_link .vst/Kaltro.so Kaltro.so

# A file changed since it was installed: kept by a new install and by uninstall.
new_home "changed"
run --from "$plugins"
echo "# the user's own line" >>"$home/.lv2/Kaltro.lv2/kaltro.ttl"
changed=$(snapshot "$home/.lv2/Kaltro.lv2" | grep kaltro.ttl)
run --from "$plugins"
expect "reinstall over a changed file: refused" 1 "$home/.lv2/Kaltro.lv2/kaltro.ttl: it has changed since it was installed"
run --uninstall
expect "uninstall leaves a changed file" 0 "left $home/.lv2/Kaltro.lv2/kaltro.ttl"
if [ "$changed" = "$(snapshot "$home/.lv2/Kaltro.lv2" | grep kaltro.ttl)" ] &&
   [ "$(cd "$home" && find . -type f)" = "./.lv2/Kaltro.lv2/kaltro.ttl" ]; then
  ok "uninstall removed all else, and the manifest"
else
  fail "uninstall after a change left:"; (cd "$home" && find . | sort)
fi

# For the whole system, under a prefix: the home stays out of it.
new_home "system"
before=$(snapshot "$home")
mkdir -p -- "$work/sys root"
prefix="$work/sys root/usr"
run --prefix "$prefix" --from "$plugins"
expect "install under a prefix" 0 "installed Kaltro.so -> $prefix/lib/vst/Kaltro.so"
installed_at "prefix" "$prefix" lib/vst lib/lv2 lib/vst3 lib/clap
[ -f "$prefix/share/kaltro/installed.txt" ] && ok "prefix: manifest in share/kaltro" || fail "prefix: no manifest"
same_tree "prefix: home untouched" "$before" "$home"
run --uninstall --prefix "$prefix"
expect "uninstall under a prefix" 0 "removed $prefix/lib/vst/Kaltro.so"
[ ! -e "$prefix" ] && [ -d "$work/sys root" ] && ok "prefix: uninstall removed the folders it made, only those" ||
  fail "prefix: uninstall left $(find "$work/sys root")"

# A clone of the source tree, as far as install.sh sees one: the script, a
# deps.sh that has nothing to install, and a build/native configured for
# CACHE_HOME whose tools and man pages are stand-ins. A cmake stand-in on
# the clone's PATH logs how it is called and gathers $plugins as the
# plug-ins' install rules would.
new_clone() {  # new_clone NAME CACHE_HOME: the clone in $clone
  clone="$work/$1 clone"
  rm -rf -- "$clone"
  mkdir -p -- "$clone/scripts" "$clone/build/native/bin" "$clone/build/native/man/man1" "$clone/stand-ins"
  cp -- "$install_sh" "$clone/scripts/install.sh"
  echo 'exit 0' >"$clone/scripts/deps.sh"
  echo "CMAKE_HOME_DIRECTORY:INTERNAL=${2//CLONE/$clone}" >"$clone/build/native/CMakeCache.txt"
  for tool in kaltro-render kaltro-vsthost kaltro-auval kaltro-demo-signal; do
    printf '#!/bin/sh\necho "%s stand-in"\n' "$tool" >"$clone/build/native/bin/$tool"
    chmod +x "$clone/build/native/bin/$tool"
    echo ".TH ${tool^^} 1" >"$clone/build/native/man/man1/$tool.1"
  done
  cat >"$clone/stand-ins/cmake" <<'CMAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$CMAKE_LOG"
if [ "$1" = --install ]; then  # --install BUILD --prefix STAGE --component plugins
  mkdir -p "$4/plugins" && cp -r "$STAND_IN_PLUGINS/." "$4/plugins/"
fi
CMAKE
  chmod +x "$clone/stand-ins/cmake"
}

run_clone() {  # run_clone ARGS...: as run, with the clone's install.sh
  out=$(HOME=$home PATH="$clone/stand-ins:$PATH" CMAKE_LOG="$clone/cmake.log" STAND_IN_PLUGINS=$plugins \
    bash "$clone/scripts/install.sh" "$@" 2>&1)
  status=$?
}

# --tools: the tools and their man pages beside the plug-ins, in the same
# list; a later install without --tools leaves them, and an upgrade drops a
# page the build no longer has.
make_plugins
new_home "tools"
mkdir -p -- "$home/.local/bin"
echo "another tool" >"$home/.local/bin/other-tool"
before=$(snapshot "$home")
new_clone "tools" CLONE
run_clone --from "$plugins" --tools
expect "--tools" 0 "installed kaltro-render -> $home/.local/bin/kaltro-render (man page: $home/.local/share/man/man1/kaltro-render.1)"
expect "--tools installs the plug-ins too" 0 "installed Kaltro.so -> $home/.vst/Kaltro.so"
expect "--tools says when the tools are not on PATH" 0 "$home/.local/bin is not on your PATH"
bad_tools=""
for tool in kaltro-render kaltro-vsthost kaltro-auval kaltro-demo-signal; do
  [ "$("$home/.local/bin/$tool" 2>&1)" = "$tool stand-in" ] &&
    cmp -s -- "$clone/build/native/man/man1/$tool.1" "$home/.local/share/man/man1/$tool.1" || bad_tools+=" $tool"
done
[ -z "$bad_tools" ] && ok "--tools: each tool runs from ~/.local/bin, its page in ~/.local/share/man/man1" ||
  fail "--tools: not installed as built:$bad_tools"
grep -q "^tool [0-9a-f]* $home/.local/bin/kaltro-vsthost$" "$home/.local/share/kaltro/installed.txt" &&
  ok "--tools: the tools are in the list" || fail "--tools: kaltro-vsthost is not in the list"
run_clone --from "$plugins"
expect "an install without --tools" 0
[ -x "$home/.local/bin/kaltro-render" ] && ok "an install without --tools leaves the tools" ||
  fail "an install without --tools removed the tools"
rm -- "$clone/build/native/man/man1/kaltro-auval.1"
run_clone --from "$plugins" --tools
expect "an upgrade says which tool has no page" 0 \
  "installed kaltro-auval -> $home/.local/bin/kaltro-auval (no man page: build/native was built without help2man)"
expect "an upgrade removes the page the build no longer has" 0 \
  "removed $home/.local/share/man/man1/kaltro-auval.1 (no longer part of Kaltro)"
run --uninstall
expect "uninstall removes the tools" 0 "removed $home/.local/bin/kaltro-render"
same_tree "uninstall after --tools leaves the home as it was" "$before" "$home"

# A tool of someone else's where one goes: refused, and taken over only with --force.
new_home "foreign tool"
mkdir -p -- "$home/.local/share/man/man1"
echo "someone else's page" >"$home/.local/share/man/man1/kaltro-vsthost.1"
before=$(snapshot "$home")
run_clone --from "$plugins" --tools
expect "a foreign man page: refused" 1 \
  "will not overwrite $home/.local/share/man/man1/kaltro-vsthost.1: it was not installed by this script"
same_tree "a foreign man page: nothing changed" "$before" "$home"
run_clone --from "$plugins" --tools --force
expect "a foreign man page: --force" 0 "overwriting $home/.local/share/man/man1/kaltro-vsthost.1 (--force)"

# Under a prefix, and on PATH.
new_home "tools system"
prefix="$work/tools root/usr"
PATH="$prefix/bin:$PATH" run_clone --prefix "$prefix" --from "$plugins" --tools
expect "--tools under a prefix" 0 "installed kaltro-vsthost -> $prefix/bin/kaltro-vsthost (man page: $prefix/share/man/man1/kaltro-vsthost.1)"
says_nothing_of "--tools on PATH says nothing of PATH" "not on your PATH"
run --uninstall --prefix "$prefix"
[ ! -e "$prefix" ] && ok "--tools under a prefix: uninstall removes them" || fail "left $(find "$prefix")"

# Tools it cannot take from the build folder.
new_home "no tools"
rm -- "$clone/build/native/bin/kaltro-demo-signal"
run_clone --from "$plugins" --tools
expect "a tool not built" 1 "install.sh: $clone/build/native/bin/kaltro-demo-signal is not built"
[ ! -e "$home/.vst" ] && ok "a tool not built: nothing installed" || fail "a tool not built: installed $(find "$home")"
new_clone "copied" "/elsewhere/kaltro"
run_clone --from "$plugins" --tools
expect "tools of a build configured elsewhere" 1 "build/native was configured for /elsewhere/kaltro, not this folder"

# Building, in a copied clone whose build/native still names the original:
# configured afresh, with a message; in its own clone, as it is.
new_home "copied clone"
new_clone "copied" "/elsewhere/kaltro"
run_clone
expect "a copied clone" 0 "build/native was configured for /elsewhere/kaltro, not this folder: configuring it afresh"
grep -q "^cmake --preset native --fresh " "$clone/cmake.log" && ok "a copied clone: configured with --fresh" ||
  fail "a copied clone: cmake was run as: $(cat "$clone/cmake.log")"
expect "a copied clone: installs what it built" 0 "installed Kaltro.so -> $home/.vst/Kaltro.so"
new_home "own clone"
new_clone "own" CLONE
run_clone --tools
says_nothing_of "its own clone: no message" "configuring it afresh"
if grep -q -- "--fresh" "$clone/cmake.log" || ! grep -q "^cmake --preset native -DKALTRO_BUILD_TOOLS=ON " "$clone/cmake.log"; then
  fail "its own clone: cmake was run as: $(cat "$clone/cmake.log")"
else
  ok "its own clone: configured as it is, with the tools"
fi

# On an aarch64 machine (a uname on PATH says so): the plug-ins of the
# aarch64-linux folder and the VST 3 bundle beside it, which holds a binary
# for each machine; and no x86-64 binary, whatever folder it is given in.
elf_header() {  # elf_header MACHINE (octal escapes): enough of a shared library for its machine to be read
  printf "\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\003\000$1\000"
  head -c 44 /dev/zero
}
mkdir -p -- "$work/arm bin"
printf '#!/bin/sh\necho aarch64\n' >"$work/arm bin/uname"
chmod +x -- "$work/arm bin/uname"
run_on_arm() { out=$(PATH="$work/arm bin:$PATH" HOME=$home bash "$install_sh" "$@" 2>&1); status=$?; }
make_plugins
mkdir -p -- "$plugins/aarch64-linux/Kaltro.lv2" "$plugins/Kaltro.vst3/Contents/aarch64-linux"
elf_header '\267' >"$plugins/aarch64-linux/Kaltro.so"
elf_header '\267' >"$plugins/aarch64-linux/Kaltro.clap"
elf_header '\267' >"$plugins/aarch64-linux/Kaltro.lv2/kaltro.so"
cp -- "$lv2/manifest.ttl" "$plugins/aarch64-linux/Kaltro.lv2/"
elf_header '\267' >"$plugins/Kaltro.vst3/Contents/aarch64-linux/Kaltro.so"
new_home "aarch64"
run_on_arm --from "$plugins"
expect "aarch64: its plug-ins" 0 "installed Kaltro.so -> $home/.vst/Kaltro.so"
if cmp -s -- "$plugins/aarch64-linux/Kaltro.so" "$home/.vst/Kaltro.so" &&
   cmp -s -- "$plugins/aarch64-linux/Kaltro.clap" "$home/.clap/Kaltro.clap" &&
   cmp -s -- "$plugins/aarch64-linux/Kaltro.lv2/kaltro.so" "$home/.lv2/Kaltro.lv2/kaltro.so" &&
   cmp -s -- "$plugins/Kaltro.vst3/Contents/aarch64-linux/Kaltro.so" \
     "$home/.vst3/Kaltro.vst3/Contents/aarch64-linux/Kaltro.so"; then
  ok "aarch64: the aarch64 binaries, and the whole VST 3 bundle"
else
  fail "aarch64: not the aarch64 binaries"
fi
run_on_arm --uninstall
expect "aarch64: uninstall" 0 "removed $home/.vst/Kaltro.so"
rm -rf -- "$plugins/aarch64-linux" "$plugins/Kaltro.vst3" "$plugins/Kaltro.clap"
run_on_arm --from "$plugins"
expect "aarch64: x86-64 plug-ins are not its own" 1 "no Linux plug-in for this machine (aarch64) in $plugins"
printf '#!/bin/sh\necho riscv64\n' >"$work/arm bin/uname"
run_on_arm --from "$plugins"
expect "another processor" 1 "built for x86-64 and aarch64 machines, not riscv64"

# The command line.
run --help
expect "--help" 0 "--force"
expect "--help names --prefix" 0 "--prefix DIR"
expect "--help names --tools" 0 "--tools"
run --bogus
expect "unknown option" 2 "unknown option: --bogus"
run --prefix
expect "--prefix with no folder" 2 "--prefix needs a folder"
run --from "$work/no such folder"
expect "--from a missing folder" 1 "no folder"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
