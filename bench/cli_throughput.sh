#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times zerbin-cli on 100 MB of random capitals and of English-like prose,
# and reports the peak memory of each run; then replays the capitals as key
# presses (-k), which must keep the whole cipher text and clear text, and
# reports that run's time and peak memory once.
# Usage: bench/cli_throughput.sh [path/to/zerbin-cli] [megabytes]
set -euo pipefail
cli=${1:-build/cli/zerbin-cli}
mb=${2:-100}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

python3 - "$dir" "$mb" <<'PY'
import random, sys
d, mb = sys.argv[1], int(sys.argv[2])
random.seed(1)
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
block = "".join(random.choice(letters) for _ in range(1 << 20)).encode()
with open(f"{d}/capitals", "wb") as f:
    for _ in range(mb):
        f.write(block)
words = ("the quick brown fox jumps over the lazy dog. It was 1984 and isn't it? "
         "Yes, 42 times. Zerbin's test").split(" ")
out, n = [], 0
while n < (1 << 20):
    w = random.choice(words)
    out.append(w)
    n += len(w) + 1
block = " ".join(out)[: 1 << 20].encode()
with open(f"{d}/prose", "wb") as f:
    for _ in range(mb):
        f.write(block)
PY

for input in capitals prose; do
  best=
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$dir/rss" "$cli" < "$dir/$input" > /dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  printf '%-9s %4d MB  best of 3: %6.3f s  %7.1f MB/s  peak %s KiB\n' "$input" "$mb" "$best" \
    "$(echo "$mb / $best" | bc -l)" "$(cat "$dir/rss")"
done

start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$dir/rss" "$cli" -k < "$dir/capitals" > /dev/null 2>&1
end=$(date +%s.%N)
t=$(echo "$end - $start" | bc -l)
printf '%-9s %4d MB  once:      %6.3f s  %7.1f MB/s  peak %s KiB (%.2f bytes a key)\n' "keys -k" "$mb" \
  "$t" "$(echo "$mb / $t" | bc -l)" "$(cat "$dir/rss")" "$(echo "$(cat "$dir/rss") / ($mb * 1024)" | bc -l)"
