#!/usr/bin/env bash
# scripts/ctest_counts.sh on the output of a real ctest run of a small project with tests that
# pass, fail, skip by exit code and by a gtest "[  SKIPPED ]" line, are disabled, or cannot run
# because their fixture failed: skipped tests are counted apart, not as passed.
#   ctest_counts_test.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(counts NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME passes_too COMMAND true)
add_test(NAME fails COMMAND false)
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skips_in_gtest COMMAND sh -c "echo '[  SKIPPED ] no private mount namespace here'")
set_tests_properties(skips_in_gtest PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME disabled COMMAND false)
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
add_test(NAME broken_setup COMMAND false)
add_test(NAME needs_setup COMMAND true)
set_tests_properties(broken_setup PROPERTIES FIXTURES_SETUP setup)
set_tests_properties(needs_setup PROPERTIES FIXTURES_REQUIRED setup)
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null || { echo "FAILED: cmake"; exit 1; }
(cd "$work/build" && ctest -j 4 >"$work/ctest.log" 2>&1)

counts=$(bash "$src/scripts/ctest_counts.sh" "$work/ctest.log")
# Passed: passes, passes_too; failed: fails, broken_setup, needs_setup; skipped: skips,
# skips_in_gtest; the disabled test is in none.
[ "$counts" = "2 3 2" ] || fail "counted \"$counts\", expected \"2 3 2\" from: $(cat "$work/ctest.log")"

# All passing: nothing skipped, nothing failed.
sed -i '/fails\|skips\|disabled\|setup/d' "$work/CMakeLists.txt"
cmake -S "$work" -B "$work/build" >/dev/null || fail "cmake again"
(cd "$work/build" && ctest >"$work/ctest.log" 2>&1)
counts=$(bash "$src/scripts/ctest_counts.sh" "$work/ctest.log")
[ "$counts" = "2 0 0" ] || fail "all passing counted \"$counts\""

# A run that never printed its summary is one failure.
printf 'Test project %s\n' "$work/build" >"$work/cut.log"
counts=$(bash "$src/scripts/ctest_counts.sh" "$work/cut.log")
[ "$counts" = "0 1 0" ] || fail "a cut-off log counted \"$counts\""

[ $failed -eq 0 ] && echo "ctest counts: all checks passed"
exit $failed
