#!/usr/bin/env bash
# Sets up and builds as scripts/build.sh does, then runs the whole test suite:
#   1. the g++ build's tests,
#   2. the same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. each libFuzzer target for a short, fixed time,
# after checking that every source is formatted as .clang-format says (scripts/check_format.sh).
# GUI tests run on a virtual X display started here, whatever DISPLAY says, so they never touch
# the screen or the clipboard of the user's own session. The last line counts the tests that
# passed, failed and were skipped.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
fuzz_seconds=${VEZIROZA_FUZZ_SECONDS:-20}
passed=0
failed=0
skipped=0
logs=build/test-logs
mkdir -p "$logs"
# Nothing a test runs may write into the source tree, Python's byte-code caches included.
export PYTHONDONTWRITEBYTECODE=1
tree_before=$(git status --porcelain 2>/dev/null)

summary() { echo "tests: $passed passed, $failed failed, $skipped skipped"; }

count_ctest() { # adds the counts of one ctest run to the totals
  local counts p f s
  counts=$(bash scripts/ctest_counts.sh "$1")
  read -r p f s <<<"$counts"
  [ "$f" -gt 0 ] && ! grep -q "tests passed" "$1" && echo "test: no ctest summary in $1"
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
}

if ! bash scripts/build.sh; then
  echo "test: the g++ build failed"
  failed=1
  summary
  exit 1
fi

echo "== clang-format over every source, tests included"
if bash scripts/check_format.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

xvfb_pid=""
unset DISPLAY WAYLAND_DISPLAY
# The server takes the first free display itself and writes its number once it accepts clients:
# a number picked here could be taken by another run starting at the same moment, and the two
# runs' GUI tests would then share one screen and one clipboard.
rm -f "$logs/xvfb.display"
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$logs/xvfb.display" \
    >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do [ -s "$logs/xvfb.display" ] && break; sleep 0.1; done
fi
if [ -s "$logs/xvfb.display" ]; then
  export DISPLAY=":$(head -n 1 "$logs/xvfb.display")"
else
  # Without a display of their own the GUI tests fail; they never fall back to the user's.
  echo "test: Xvfb did not start"; cat "$logs/xvfb.log" 2>/dev/null
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT

echo "== g++ build: tests"
(cd build/gcc && ctest -j "$jobs" --output-on-failure --timeout 300) 2>&1 | tee "$logs/gcc.log" | tail -n 15
count_ctest "$logs/gcc.log"

echo "== clang build with AddressSanitizer and UndefinedBehaviorSanitizer: tests"
if cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
     -DVEZIROZA_SANITIZE=ON >/dev/null && cmake --build build/asan >"$logs/asan-build.log" 2>&1; then
  # GTK+ 2 keeps much of its memory until exit by design, so leak reports would only be noise.
  (cd build/asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
     UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     ctest -j "$jobs" --output-on-failure --timeout 600) 2>&1 | tee "$logs/asan.log" | tail -n 15
  count_ctest "$logs/asan.log"
else
  tail -n 30 "$logs/asan-build.log"
  echo "test: the sanitizer build failed"
  failed=$((failed + 1))
fi

echo "== libFuzzer targets, ${fuzz_seconds}s each"
if cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
     -DVEZIROZA_FUZZ=ON -DVEZIROZA_TESTS=OFF -DVEZIROZA_EDITOR=OFF >/dev/null \
   && cmake --build build/fuzz >"$logs/fuzz-build.log" 2>&1; then
  for target in $(find build/fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort); do
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    if (cd "$(mktemp -d)" && "$root/$target" -max_total_time="$fuzz_seconds" -timeout=10 \
          -rss_limit_mb=2048 "$corpus") >"$logs/$name.log" 2>&1; then
      echo "fuzz $name: passed ($(grep -Eo 'Done [0-9]+ runs' "$logs/$name.log" | tail -n 1))"
      passed=$((passed + 1))
    else
      echo "fuzz $name: FAILED"; tail -n 30 "$logs/$name.log"
      failed=$((failed + 1))
    fi
    rm -rf "$corpus"
  done
else
  tail -n 30 "$logs/fuzz-build.log"
  echo "test: the fuzzer build failed"
  failed=$((failed + 1))
fi

changed=$(diff <(echo "$tree_before") <(git status --porcelain 2>/dev/null) | sed -n 's/^> //p')
if [ -n "$changed" ]; then
  echo "test: the tests left files in the source tree:"; echo "$changed"
  failed=$((failed + 1))
fi

summary
[ "$failed" -eq 0 ]
