#!/usr/bin/env bash
# scripts/install.sh on this build's plug-ins, in temporary homes and a
# temporary system prefix (all with spaces in their paths): where each form
# lands, what it refuses to overwrite, and that uninstall takes away exactly
# what it put down.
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
installed_at "install" "$home" .vst .lv2 .vst3 .clap
[ -f "$home/.local/share/kaltro/installed.txt" ] && ok "manifest written" || fail "no manifest"
# The next version changes the VST 3 form and no longer has a CLAP one.
echo "vst3 stand-in, next version" >"$plugins/Kaltro.vst3/Contents/x86_64-linux/Kaltro.so"
rm -- "$plugins/Kaltro.clap"
run --from "$plugins"
expect "upgrade over its own install" 0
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

# The command line.
run --help
expect "--help" 0 "--force"
expect "--help names --prefix" 0 "--prefix DIR"
run --bogus
expect "unknown option" 2 "unknown option: --bogus"
run --prefix
expect "--prefix with no folder" 2 "--prefix needs a folder"
run --from "$work/no such folder"
expect "--from a missing folder" 1 "no folder"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
