#!/bin/sh
# check.sh GENERATOR PROBE NIFXML WORKDIR
# Writes the examples, converts each model with the example template and
# checks sources, template and results with the independent NIF checker.
set -eu
generator=$1 probe=$2 nifxml=$3 work=$4
if [ ! -f "$nifxml" ]; then
  echo "skipped: no NIF checker at $nifxml"
  exit 77
fi
rm -rf "$work"
"$generator" "$work"
mkdir -p "$work/out"
for model in "$work"/Morrowind/*.nif; do
  "$probe" convert "$model" "$work/out/$(basename "$model")" "$work/Templates/vantrel_template.nif" \
    --texture-path 'Textures\vantrel\'
done
python3 "$nifxml" --strict check "$work"/Morrowind/*.nif "$work"/Templates/*.nif "$work"/out/*.nif
