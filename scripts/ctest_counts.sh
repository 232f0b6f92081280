#!/usr/bin/env bash
# Prints the counts of one ctest run from its output: "PASSED FAILED SKIPPED". ctest's own
# summary counts a skipped test as passed; the skipped ones are those it lists as not run.
# A log without ctest's summary (the run never finished) counts as one failure.
#   ctest_counts.sh LOG
set -euo pipefail
log=$1
line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1 || true)
if [ -z "$line" ]; then
  echo "0 1 0"
  exit 0
fi
failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
# "The following tests did not run:" then one line a test, "  12 - name (Skipped)", up to a
# blank line; a test disabled in CMake is listed there too but not counted in the total.
skipped=$(awk '/^The following tests did not run:/ { listing = 1; next }
               listing && /^[[:space:]]*$/ { listing = 0 }
               listing && /\(Skipped\)[[:space:]]*$/ { n++ }
               END { print n + 0 }' "$log")
echo "$((total - failed - skipped)) $failed $skipped"
