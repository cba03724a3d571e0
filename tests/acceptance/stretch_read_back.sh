#!/usr/bin/env bash
# A saved sheet of one part of a section, checked from outside the program: the file against
# the GPX 1.1 schema, then read back by GDAL's GPX driver, whose point count and first and
# last points must be the part's own (EXPECTED holds "count lon lat lon lat", six decimals,
# as the catalog gives them). Prints what GDAL read.
# usage: stretch_read_back.sh FILE.gpx EXPECTED
set -uo pipefail
# Numbers are read and printed with a full stop, whatever the locale of the run that calls it.
export LC_ALL=C
gpx="$1"
read -r count first_lon first_lat last_lon last_lat <"$2" || { echo "no expectation in $2" >&2; exit 1; }
xmllint --noout --schema "${WAYLEDGER_GPX_XSD:?}" "$gpx" || exit 1
tracks=$(ogrinfo -ro -so "$gpx" tracks | sed -nE 's/^Feature Count: ([0-9]+)$/\1/p')
points=$(ogr2ogr -f CSV /vsistdout/ "$gpx" track_points -lco GEOMETRY=AS_XY \
  -select track_fid,track_seg_point_id) || { echo "GDAL could not read $gpx" >&2; exit 1; }
# X,Y,track_fid,track_seg_point_id; one line a point after the header.
read -r read_count read_first read_last < <(printf '%s\n' "$points" | awk -F, '
  NR == 2 { first = sprintf("%.6f %.6f", $1, $2) }
  NR > 1 { last = sprintf("%.6f %.6f", $1, $2); n++ }
  END { gsub(" ", ":", first); gsub(" ", ":", last); print n, first, last }')
echo "GDAL read $gpx: $tracks track(s), $read_count points, first ${read_first/:/ }, last ${read_last/:/ }"
status=0
[ "$tracks" = 1 ] || { echo "expected one track" >&2; status=1; }
[ "$read_count" = "$count" ] || { echo "expected $count points" >&2; status=1; }
[ "$read_first" = "$first_lon:$first_lat" ] || { echo "expected the first point $first_lon $first_lat" >&2; status=1; }
[ "$read_last" = "$last_lon:$last_lat" ] || { echo "expected the last point $last_lon $last_lat" >&2; status=1; }
exit $status
