#!/bin/sh
# SPDX-License-Identifier: MIT
# zerbin-find's bounds: peak memory (GNU time's maximum resident set size)
# and wall time at 1,000, 100,000 and 1,000,000 cipher letters, without a
# crib and with one at a known place, each under --time-limit; a weak crib
# ('THE COM' at 0, which closes no cycle) on a message of about 680 letters;
# a weak crib at an unknown place in about 100 letters, under a limit of
# WEAK-LIMIT: each place searched again keeps its hits until every place has
# had its first climbs, so memory can grow over the minutes such a search
# takes; and input past the 16 MiB cap.
#
#   bench/find_limits.sh [BUILD] [TIME-LIMIT] [WEAK-LIMIT]   (defaults: build, 5, 30)
set -eu
build=${1:-build}
limit=${2:-5}
weak_limit=${3:-30}
cli="$build/cli/zerbin-cli"
find="$build/cli/zerbin-find"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings="-r III,V,II -p RDX -b RBCDKFGHIJELMQOPNAWXUVSTYZ"

# Held-out prose, typed as one line, repeated to at least N machine letters.
prose() {
  tr '\n' ' ' < "$here/data/heldout.txt" | tr -s ' ' | tr -d '",;:!-' | tr -dc 'A-Za-z .?0-9\047' > "$work/prose"
  : > "$work/clear"
  while [ "$(wc -c < "$work/clear")" -lt "$1" ]; do cat "$work/prose" >> "$work/clear"; done
  head -c "$1" "$work/clear"
}

measure() {  # label, input file, zerbin-find arguments...
  label=$1 input=$2
  shift 2
  /usr/bin/time -f '%M %e' -o "$work/time" "$find" -q --threads 2 --time-limit "$limit" "$@" \
    "$input" > /dev/null 2> "$work/err" && rc=0 || rc=$?
  read -r kb secs <<END
$(tail -n 1 "$work/time")
END
  printf '%-34s %9s letters  exit %s  peak %6.1f MB  wall %6.2f s\n' "$label" \
    "$(tr -dc 'A-Z' < "$input" | wc -c)" "$rc" "$(echo "$kb / 1024" | bc -l)" "$secs"
}

# A code character is three letters: about 10 characters make 14 letters.
for n in 1000 100000 1000000; do
  prose $((n * 10 / 14)) | "$cli" -q -g 5 $settings > "$work/c$n"
  measure "no crib, $n" "$work/c$n"
  measure "crib at 0, $n" "$work/c$n" --crib "$(prose 30 | cut -c1-24)" --at 0
done
prose 484 | "$cli" -q $settings > "$work/weak"
measure "weak crib at 0" "$work/weak" --crib "$(prose 8)" --at 0
# The crib is the eight characters that stand at character 40 of the message.
prose 72 | "$cli" -q $settings > "$work/short"
# A later --time-limit replaces the one measure gives.
measure "weak crib anywhere, ${weak_limit} s" "$work/short" --time-limit "$weak_limit" \
  --crib "$(prose 48 | cut -c41-48)"
head -c 17000000 /dev/zero > "$work/zero"
measure "17 MB of NUL bytes" "$work/zero"
grep -h . "$work/err" | head -1
