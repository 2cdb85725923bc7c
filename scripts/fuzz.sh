#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) into build-fuzz/ and runs each
# for FUZZ_SECONDS seconds (default 15) from the seed corpus in fuzz/corpus/. New inputs go to a
# scratch folder, never into the repository. A longer run: FUZZ_SECONDS=3600 bash scripts/fuzz.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-15}"
targets="${FUZZ_TARGETS:-elements data_request log_statement insert_fields ini language}"
cd "$root"
# Quiet when it builds; the whole output when it does not.
quiet() { local out; out="$("$@" 2>&1)" || { printf '%s\n' "$out"; echo "fuzz build failed: $*"; exit 1; }; }
[ -f build-fuzz/build.ninja ] || CXX=clang++ quiet cmake -S fuzz -B build-fuzz -G Ninja
quiet cmake --build build-fuzz -j "$(nproc)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for t in $targets; do
  mkdir -p "$scratch/$t"
  log="$scratch/$t.log"
  if ! build-fuzz/fuzz_$t -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
        -artifact_prefix="$scratch/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$t: FAILED (reproducer: $(ls "$scratch"/$t-* 2>/dev/null | head -1))"
    cp "$scratch"/$t-* "$root/build-fuzz/" 2>/dev/null || true
    exit 1
  fi
  echo "fuzz_$t: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
done
