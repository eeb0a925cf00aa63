#!/bin/sh
# generated-table.sh PYTHON GENERATOR NIFXML TABLE
# Fails when GENERATOR, run on NIFXML, does not write exactly TABLE.
set -eu
python=$1 generator=$2 nifxml=$3 table=$4
if [ ! -f "$nifxml" ]; then
  echo "skipped: no nif.xml at $nifxml"
  exit 77
fi
if [ -z "$python" ] || ! command -v "$python" >/dev/null; then
  echo "skipped: no python3"
  exit 77
fi
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$python" "$generator" "$nifxml" >"$made"
if ! diff -u "$table" "$made"; then
  echo "$table is not what $(basename "$generator") makes from $nifxml; regenerate it"
  exit 1
fi
