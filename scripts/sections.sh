# Titled sections of a check, each timed: `section TITLE` prints the title and ends the
# section before it, whose seconds go to standard output and, when CI names a file in
# VELMORA_SECTION_TIMES, into it ("seconds<TAB>check: title"), for its table of the
# slowest ones. `end_section` ends the last. Sourced by the Windows checks.
section_title= section_started=
end_section() {
  local now
  now=$(date +%s)
  if [ -n "$section_title" ]; then
    echo "-- $((now - section_started)) s: $section_title"
    if [ -n "${VELMORA_SECTION_TIMES:-}" ]; then
      printf '%s\t%s: %s\n' "$((now - section_started))" "${section_check:-check}" \
        "$section_title" >>"$VELMORA_SECTION_TIMES"
    fi
  fi
  section_title= section_started=$now
}
section() {
  end_section
  section_title=$1
  echo "== $1"
}
