#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree into a scratch prefix and checks what lands there:
# the programs and nothing else in bin, the manual pages, the bash completions,
# and with the windows the desktop entry, the AppStream metainfo and the icons.
# desktop-file-validate, appstreamcli and man check the files where they are
# installed; a missing tool skips its check.
# Usage: check_install.sh BUILD_DIR WITH_UI BINDIR DATADIR MANDIR DOCDIR
set -euo pipefail
build=$1 with_ui=$2 bindir=$3 datadir=$4 mandir=$5 docdir=$6

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
have() { command -v "$1" >/dev/null; }
expect_file() { [ -f "$prefix/$1" ] || fail "$1 is not installed"; }

# Width and height from a PNG's IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }

programs=(zerbin-cli zerbin-find)
pages=(zerbin-cli.1.gz zerbin-find.1.gz)
if [ "$with_ui" = 1 ]; then
  programs+=(zerbin)
  pages+=(zerbin.1.gz)
fi

# The programs, and no test, benchmark or build tool beside them.
installed=$(cd "$prefix/$bindir" && ls | sort | tr '\n' ' ')
wanted=$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')
[ "$installed" = "$wanted" ] || fail "$bindir holds '$installed', expected '$wanted'"

expect_file "$docdir/copyright"
# One bash completion for each program.
for program in "${programs[@]}"; do
  completion=$datadir/bash-completion/completions/$program
  expect_file "$completion"
  [ -f "$prefix/$completion" ] && { bash -n "$prefix/$completion" || fail "the bash completion of $program does not parse"; }
done

for page in "${pages[@]}"; do
  expect_file "$mandir/man1/$page"
  if have man && [ -f "$prefix/$mandir/man1/$page" ]; then
    # As lintian checks manual pages: any warning fails.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/$mandir/man1/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  fi
done

if [ "$with_ui" = 1 ]; then
  desktop=$datadir/applications/zerbin.desktop
  metainfo=$datadir/metainfo/io.github.zerbin.Zerbin.metainfo.xml
  expect_file "$desktop"
  expect_file "$metainfo"
  expect_file "$datadir/icons/hicolor/scalable/apps/zerbin.svg"
  for size in 16 24 32 48 64 128 256; do
    png=$datadir/icons/hicolor/${size}x${size}/apps/zerbin.png
    expect_file "$png"
    if [ -f "$prefix/$png" ]; then
      got=$(png_size "$prefix/$png")
      [ "$got" = "${size}x${size}" ] || fail "$png is $got"
    fi
  done

  if have desktop-file-validate; then
    # Hints too: the entry must pass without a word.
    out=$(desktop-file-validate "$prefix/$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate says: $out"
  else
    echo "skipped: desktop-file-validate is not installed"
  fi
  if have appstreamcli; then
    # --no-net: the screenshots and the home page point at the project's site,
    # which a build machine need not reach.
    out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"
  else
    echo "skipped: appstreamcli is not installed"
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "install tree OK"
