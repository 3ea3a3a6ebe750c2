#!/usr/bin/env bash
# Writes small seed inputs for the fuzz targets: make-seeds.sh KFA FOLDER
set -euo pipefail
kfa=$1
out=$2
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out/fuzz_archive" "$out/fuzz_records" "$out/fuzz_hotspots" "$out/fuzz_music_order" \
    "$out/fuzz_exif"
demo="$top/resources/demo"
"$kfa" pack -o "$out/fuzz_archive/demo.kfa" "$demo"/*
"$kfa" pack -o "$out/fuzz_archive/records.kfa" "$demo/profile.dat" "$demo/image1.dat"
cp "$demo"/*.dat "$out/fuzz_records/"
cp "$demo/image1.dat" "$out/fuzz_hotspots/"
cp "$demo/profile.dat" "$out/fuzz_music_order/"
cp "$top/fuzz/seeds/fuzz_jpeg"/*.jpg "$out/fuzz_exif/"
# Small pictures of each kind the decoders meet; names say what each is.
for target in fuzz_jpeg fuzz_png fuzz_tiff fuzz_qt_picture fuzz_settings fuzz_version; do
    mkdir -p "$out/$target"
    cp "$top/fuzz/seeds/$target"/* "$out/$target/"
done
