#!/usr/bin/env bash
# Makes the geography file data/bruvex.geo again from the coastline database
# of the Generic Mapping Tools (GSHHG 2.3.7, full resolution):
#
#   sudo apt-get install gmt gmt-gshhg-full
#   tools/data/make_geography.sh [BUILD_DIR]       (default: build)
#
# Shores of levels 1 to 4 (sea, lakes, islands in lakes, ponds on them) and
# the national borders are dumped as text inside the stored range,
# 35 N to 53 12'15" N and 5 E to 23 12'15" E, and bruvex_geography_writer
# (built in BUILD_DIR) turns them into the file. The same packages always
# give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${1:-build}
command -v gmt >/dev/null || { echo "make_geography: gmt is missing (apt-get install gmt gmt-gshhg-full)" >&2; exit 1; }
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target bruvex_geography_writer -j"$(nproc)" >/dev/null
writer=$build/tools/data/bruvex_geography_writer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# 53 12'15" is 53 + 65535/3600 - 35 degrees north of 35 N; the east edge likewise.
region=5/23.2041667/35/53.2041667
# GMT keeps a history file in the directory it runs in: the scratch one.
(cd "$scratch" && gmt coast -R$region -Df -W -M -A0/1/4 >shores.txt && gmt coast -R$region -Df -N1 -M >borders.txt)
"$writer" "$scratch/shores.txt" "$scratch/borders.txt" "$root/data/bruvex.geo"
