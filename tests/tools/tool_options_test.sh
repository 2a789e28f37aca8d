#!/usr/bin/env bash
# The command line every tool shares, and each tool's own refusals: what
# goes to standard output and what to standard error, and the exit status.
# Usage: tool_options_test.sh TOOL VERSION WORK_DIR -- COMMAND...
#   TOOL      the tool's name (kaltro-vsthost, ...); the rows for it and
#             those for every tool (*) are run
#   VERSION   Kaltro's version, as its --version must print it
#   WORK_DIR  a folder the test may fill; the commands run in it
set -uo pipefail
tool=$1 version=$2 work=$3
shift 4
command=("$@")
source "$(dirname "$0")/expect_output.sh"

rm -rf -- "$work"
mkdir -p -- "$work"

# TOOL | ARGS (split at spaces) | exit status | standard output | standard error
# The outputs are extended regexes, one line of the stream each (a stream
# with "" must be empty); TOOL and VERSION in them stand for the tool's.
cases="*|--help|0|^Usage: TOOL |
*|-h|0|^Usage: TOOL |
*|--help|0|^  -h, --help +show this help and exit$|
*|--help|0|^  --version +show the version and exit$|
*|--version|0|^TOOL \(Kaltro\) VERSION$|
*|--bogus|2||^TOOL: unknown option --bogus$
*|--bogus|2||^Try 'TOOL --help'\.$
*||2||^Try 'TOOL --help'\.$
kaltro-vsthost||2||^kaltro-vsthost: no command given$
kaltro-vsthost|list plugin.so|2||^kaltro-vsthost: unknown command list$
kaltro-vsthost|info|2||^kaltro-vsthost: info needs a PLUGIN$
kaltro-vsthost|info a.so b.so|2||^kaltro-vsthost: info takes one PLUGIN, not also b\.so$
kaltro-vsthost|info a.so --bogus|2||^kaltro-vsthost: unknown option --bogus$
kaltro-vsthost|info a.so --can-do|2||^kaltro-vsthost: --can-do needs a value$
kaltro-vsthost|info a.so --uri=|2||^kaltro-vsthost: --uri needs a value$
kaltro-vsthost|info a.clap --can-do plugAsSend|2||^kaltro-vsthost: --can-do is for VST 2 plug-ins$
kaltro-vsthost|info a.so --uri=urn:x|2||^kaltro-vsthost: --uri is for LV2 bundles$
kaltro-vsthost|info a.so --help|0|^Usage: kaltro-vsthost info |
kaltro-auval||2||^kaltro-auval: no BUNDLE given$
kaltro-auval|a.component b.component|2||^kaltro-auval: one BUNDLE only, not also b\.component$
kaltro-vst3-moduleinfo||2||^kaltro-vst3-moduleinfo: no BUNDLE given$
kaltro-vst3-moduleinfo|a.vst3 b.vst3|2||^kaltro-vst3-moduleinfo: one BUNDLE only, not also b\.vst3$
kaltro-vst3-moduleinfo|none.vst3|1||^kaltro-vst3-moduleinfo: none\.vst3 is no bundle folder$
kaltro-lv2-ttl||2||^kaltro-lv2-ttl: no OUT given$
kaltro-lv2-ttl|a.ttl b.ttl|2||^kaltro-lv2-ttl: one OUT only, not also b\.ttl$
kaltro-lv2-ttl|-- -named.ttl|0||"

in_work() { (cd -- "$work" && "$@"); }
while IFS='|' read -r who args expected out err; do
  [ "$who" = "*" ] || [ "$who" = "$tool" ] || continue
  out=${out//TOOL/$tool} err=${err//TOOL/$tool}
  out=${out//VERSION/${version//./\\.}} err=${err//VERSION/${version//./\\.}}
  # shellcheck disable=SC2086  # the arguments are words
  expect_streams "$tool $args" "$expected" "$out" "$err" in_work "${command[@]}" $args
done <<<"$cases"

expect_done
