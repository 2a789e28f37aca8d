# The Debian changelog of the package, from CHANGELOG.md: one entry per
# "## VERSION (YYYY-MM-DD)" section, newest first as there. Each paragraph
# and each "- " item becomes a "  * " item, its lines re-indented.
# The newest section must be the version being packaged; its entry carries
# the date given (the release's SOURCE_DATE_EPOCH), older ones noon UTC of
# their section's day.
# Variables: version, maintainer ("NAME <ADDRESS>"), date (RFC 5322).
function close_entry() {
  if (name == "") return
  if (!items) {
    print "changelog.awk: release " name " in CHANGELOG.md says nothing" >"/dev/stderr"
    failed = 1
    exit 1
  }
  printf "\n -- %s  %s\n", maintainer, entry_date
}

/^## / {
  close_entry()
  name = $2
  day = $3
  gsub(/[()]/, "", day)
  if (name !~ /^[0-9]+\.[0-9]+\.[0-9]+$/ || day !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/) {
    print "changelog.awk: CHANGELOG.md heading is not \"## VERSION (YYYY-MM-DD)\": " $0 >"/dev/stderr"
    failed = 1
    exit 1
  }
  if (entries == 0 && name != version) {
    print "changelog.awk: CHANGELOG.md's newest release is " name ", not " version >"/dev/stderr"
    failed = 1
    exit 1
  }
  if (entries == 0) {
    entry_date = date
  } else {
    command = "date -u -R -d '" day " 12:00'"
    command | getline entry_date
    close(command)
  }
  if (entries++) print ""
  printf "kaltro (%s) unstable; urgency=medium\n\n", name
  items = 0
  in_item = 0
  next
}

name == "" { next }

/^[ \t]*$/ { in_item = 0; next }

/^- / {
  sub(/^- /, "")
  print "  * " $0
  items++
  in_item = 1
  next
}

{
  sub(/^[ \t]+/, "")
  print (in_item ? "    " : "  * ") $0
  if (!in_item) items++
  in_item = 1
}

END {
  if (failed) exit 1
  if (entries == 0) {
    print "changelog.awk: CHANGELOG.md has no release" >"/dev/stderr"
    exit 1
  }
  close_entry()
}
