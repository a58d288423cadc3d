#!/usr/bin/env bash
# Makes the geography file data/bruvex.geo again from the coastline database
# of the Generic Mapping Tools (GSHHG 2.3.7, full resolution) and the
# Digital Chart of the World that GMT ships (DCW 2.1.1):
#
#   sudo apt-get install gmt gmt-gshhg-full gmt-dcw
#   tools/data/make_geography.sh [BUILD_DIR]       (default: build)
#
# Dumped as text inside the stored range, 35 N to 53 12'15" N and 5 E to
# 23 12'15" E: the shores of levels 1 to 4 (sea, lakes, islands in lakes,
# ponds on them), the national borders (on land only: tools/data/
# land_borders.py drops their stretches over the sea and puts in the closed
# rings of the Vatican and San Marino from DCW and of Campione d'Italia
# from data/campione-d-italia.txt), GSHHG's rivers over the area of the
# data (35 24' N to 47 06' N, 6 36' E to 18 36' E), and the shore level at
# every 64 seconds (where each tile learns its corner's level). bruvex_geography_writer
# (built in BUILD_DIR) turns them into the file. The same packages always
# give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${1:-build}
command -v gmt >/dev/null || { echo "make_geography: gmt is missing (apt-get install gmt gmt-gshhg-full gmt-dcw)" >&2; exit 1; }
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target bruvex_geography_writer -j"$(nproc)" >/dev/null
writer=$build/tools/data/bruvex_geography_writer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# 53 12'15" is 53 + 65535/3600 - 35 degrees north of 35 N; the east edge likewise.
region=5/23.2041667/35/53.2041667
# The levels: 65536 seconds (18.2044444 degrees) in steps of 64, both ends.
levels=5/23.2044444444/35/53.2044444444
# GMT keeps a history file in the directory it runs in: the scratch one.
(
  cd "$scratch"
  gmt coast -R$region -Df -W -M -A0/1/4 >shores.txt
  gmt coast -R$region -Df -N1 -M >wdbii-borders.txt
  gmt coast -EVA,SM -M >rings.txt
  gmt coast -R6.6/18.6/35.4/47.1 -Df -Ia -M >rivers.txt
  gmt grdlandmask -R$levels -I64s -Df -N0/1/2/3/4 -Glevels.nc
  gmt grd2xyz levels.nc >levels.txt
)
python3 "$root/tools/data/land_borders.py" "$scratch/wdbii-borders.txt" "$scratch/rings.txt" \
  "$root/data/campione-d-italia.txt" >"$scratch/borders.txt"
"$writer" "$scratch/shores.txt" "$scratch/borders.txt" "$scratch/rivers.txt" "$scratch/levels.txt" \
  "$root/data/bruvex.geo"
