#!/usr/bin/env bash
# Runs every benchmark, natively and under Wine, and prints the table of figures: what is
# measured, our time, what it is compared with, the ratio, the goal and whether it is met.
# Every comparison is measured side by side in the same run and reported as a median.
#
#   bash scripts/bench.sh            # the table on stdout, also in build/bench-results/table.md
#   bash scripts/bench.sh --readme   # and put it into bench/README.md
#   bash scripts/bench.sh --table    # the table again from the last run's results
#
# Runs: WAYLEDGER_BENCH_REPETITIONS (native, default 5), WAYLEDGER_BENCH_ROUNDS (search under
# Wine, default 21), WAYLEDGER_BENCH_STARTS (start-ups per program, default 21).
# The measuring runs on a SYNTHETIC full-scale container built here from the real catalog
# (bench/synthetic_catalog.cpp); it is never part of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
update_readme=0
measure=1
[ "${1:-}" = "--readme" ] && update_readme=1
[ "${1:-}" = "--table" ] && measure=0

results=build/bench-results
if [ "$measure" = 1 ]; then
bash scripts/setup.sh >/dev/null
source scripts/wine_env.sh
repetitions=${WAYLEDGER_BENCH_REPETITIONS:-5}
rounds=${WAYLEDGER_BENCH_ROUNDS:-21}
starts=${WAYLEDGER_BENCH_STARTS:-21}
mkdir -p "$results"
rm -f "$results"/*.txt "$results"/*.json

echo "== native build (build/linux)" >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target road_catalog synthetic_catalog_file wayledger_benchmarks \
  catalog_builder gdal_read_all >&2
echo "== windows build (build/windows)" >&2
cmake --preset windows >/dev/null
cmake --build --preset windows --target Wayledger wayledger_synthetic search_bench startup_bench \
  bare_window bare_window_resources controls_window >&2

echo "== native benchmarks ($repetitions repetitions, interleaved)" >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^(gpx|catalog|section)/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/native.json" \
  --benchmark_out_format=json >&2
jq -r '.benchmarks[] | select(.aggregate_name == "median")
       | (.run_name | sub("/iterations:1"; "") | sub("/real_time"; "")) as $name
       | ("RESULT\tnative." + $name + "\t" + (.real_time | tostring) + "\t" + .time_unit
          + "\t" + (.label // "")),
         (if .per_point then "RESULT\tnative." + $name + ".per_point\t"
            + ((.per_point * 1e9) | tostring) + "\tns\t" + (.label // "") else empty end)' \
  "$results/native.json" > "$results/native.txt"

echo "== under Wine ($rounds search rounds, $starts starts per program)" >&2
# A prefix of the benchmarks' own. Under Xvfb there is no window manager, and Wine waits
# about two seconds for one whenever a managed window is shown; unmanaged windows show at
# once, so that start-up measures the programs and not that wait.
export WINEPREFIX="$PWD/build/bench-prefix"
bash scripts/wine_prefix.sh "$WINEPREFIX" >&2
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
winpath() { local p="$PWD/$1"; echo "Z:${p//\//\\}"; }
synthetic_exe=$(winpath build/windows/bench/Wayledger-SYNTHETIC-full-scale.exe)
with_display bash -c "
  wine build/windows/bench/search_bench.exe '$synthetic_exe' $rounds > '$results/search.txt'
  wine build/windows/bench/startup_bench.exe $starts \
    bare '$(winpath build/windows/bench/bare_window.exe)' Wayledger.BareWindow \
    bare_resources '$(winpath build/windows/bench/bare_window_resources.exe)' Wayledger.BareWindow \
    controls '$(winpath build/windows/bench/controls_window.exe)' Wayledger.ControlsWindow \
    real '$(winpath build/windows/Wayledger.exe)' Wayledger.Main \
    full_scale '$synthetic_exe' Wayledger.Main > '$results/startup.txt'
" >&2
wineserver -k 2>/dev/null || true
fi

# ---- the table ----
cat "$results"/native.txt "$results"/search.txt "$results"/startup.txt |
  grep '^RESULT' > "$results/all.txt"
value() {
  local v
  v=$(awk -F'\t' -v k="$1" '$2 == k { print $3; exit }' "$results/all.txt")
  if [ -z "$v" ]; then echo "bench.sh: no result $1" >&2; echo nan; else echo "$v"; fi
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

table="$results/table.md"
{
  echo "| Figure | Ours | Compared with | Ratio | Goal | Met |"
  echo "|---|---|---|---|---|---|"
} > "$table"
# row <figure> <ours> <comparison text> <ratio> <goal text> <met: 1/0/->
row() {
  local met="—"
  [ "$6" = 1 ] && met="yes"
  [ "$6" = 0 ] && met="**no**"
  echo "| $1 | $2 | $3 | $4 | $5 | $met |" >> "$table"
}
# at_most <figure> <ours ms> <base ms> <base text> <limit>: ours ≤ limit × base
at_most() {
  local r
  r=$(calc "%.2f" "$2 / $3")
  row "$1" "$(calc %.1f "$2") ms" "$4 $(calc %.1f "$3") ms" "${r}×" "≤ $5×" \
    "$(calc %d "($2 <= $5 * $3) ? 1 : 0")"
}
# faster <figure> <ours ms> <other ms> <other text> <factor>: other ≥ factor × ours
faster() {
  local r
  r=$(calc "%.1f" "$3 / $2")
  row "$1" "$(calc %.1f "$2") ms" "$4 $(calc %.1f "$3") ms" "${r}× faster" "≥ ${5}× faster" \
    "$(calc %d "($3 >= $5 * $2) ? 1 : 0")"
}

fill=$(value wine.fill_ms)
for t in all few none; do
  case $t in
    all) what="a text matching every row (\" \", 13,789 rows)" ;;
    few) what="a text matching a few (\"state loop 288\", 12 rows)" ;;
    none) what="a text matching none (\"xyzzy\")" ;;
  esac
  at_most "Keystroke (refreshResults), $what" "$(value wine.refresh.${t}_ms)" "$fill" \
    "filling the list box with all 13,789 rows" 1.25
  at_most "State switch CA → TX (reloadCatalog), $what" "$(value wine.switch.${t}_ms)" "$fill" \
    "filling the list box with all 13,789 rows" 1.25
done
# against_frame <figure> <ms>: a reported time beside one 60 Hz frame
against_frame() {
  local where=within
  [ "$(calc %d "($2 <= 16.7) ? 1 : 0")" = 0 ] && where=over
  row "$1, against one 60 Hz frame" "$(calc %.1f "$2") ms" "one frame 16.7 ms" \
    "$(calc %.2f "$2 / 16.7")× ($where)" "reported" -
}
for t in all few none; do
  for k in refresh switch; do
    label="Keystroke"
    [ $k = switch ] && label="State switch"
    against_frame "$label, text matching $t" "$(value wine.$k.${t}_ms)"
  done
done
against_frame "Filling the list box with all 13,789 rows alone" "$fill"
for t in empty accented; do
  v=$(value wine.refresh.${t}_ms)
  [ $t = empty ] && what="the empty text (every row, no name test)"
  [ $t = accented ] && what="\"peña\" (FindNLSStringEx for every name)"
  row "Keystroke, $what, for the record" "$(calc %.1f "$v") ms" \
    "filling the list box $(calc %.1f "$fill") ms" "$(calc %.2f "$v / $fill")×" "—" -
done
v=$(value wine.findnls_every_name_ms)
row "FindNLSStringEx on all 13,789 names (\" \"), for the record" "$(calc %.1f "$v") ms" "—" "—" "—" -

for sheet in real_largest_block full_scale_largest_block; do
  ours=$(value native.gpx/ours/$sheet)
  [ $sheet = real_largest_block ] && what="every section of the real largest block (CO, 376,511 points)"
  [ $sheet = full_scale_largest_block ] && what="every section of the SYNTHETIC largest block (CA, 2,016,546 points)"
  ogr=$(calc %.3f "$(value native.gpx/ogr2ogr/$sheet) - $(value native.gpx/ogr2ogr_read/$sheet)")
  babel=$(calc %.3f "$(value native.gpx/gpsbabel/$sheet) - $(value native.gpx/gpsbabel_read/$sheet)")
  faster "GPX of $what: writeGpxDocument" "$ours" "$ogr" "ogr2ogr writing (run less read-only run)" 10
  faster "GPX of $what: writeGpxDocument" "$ours" "$babel" "GPSBabel writing (run less read-only run)" 10
  faster "GPX of $what: writeGpxDocument" "$ours" "$(value native.gpx/plain/$sheet)" \
    "one snprintf per line" 3
  whole=$(value native.gpx/gpsbabel/$sheet)
  row "GPX of $what, GPSBabel's whole run, for the record" "$(calc %.1f "$ours") ms" \
    "GPSBabel whole run $(calc %.1f "$whole") ms" "$(calc %.1f "$whole / $ours")× faster" "—" -
done

bare=$(value wine.start.bare_ms)
at_most "Start-up to the first painted window, real catalog" "$(value wine.start.real_ms)" "$bare" \
  "a bare window" 1.5
at_most "Start-up to the first painted window, SYNTHETIC full-scale catalog" \
  "$(value wine.start.full_scale_ms)" "$bare" "a bare window" 1.5
resources=$(value wine.start.bare_resources_ms)
row "Start-up of the bare window with the program's icon, manifest and version block, for the record" \
  "$(calc %.1f "$resources") ms" "a bare window $(calc %.1f "$bare") ms" \
  "$(calc %.2f "$resources / $bare")×" "—" -
full=$(value wine.start.full_scale_ms)
controls=$(value wine.start.controls_ms)
row "Start-up, SYNTHETIC full-scale catalog, beside the same window, controls and icon without the program, for the record" \
  "$(calc %.1f "$full") ms" "the controls alone $(calc %.1f "$controls") ms" \
  "$(calc %.2f "$full / $controls")×" "—" -
for k in real full_scale; do
  ours=$(value wine.private.${k}_mb)
  base=$(value wine.private.bare_mb)
  what="real catalog"
  [ $k = full_scale ] && what="SYNTHETIC full-scale catalog"
  row "Private memory, $what" "$(calc %.1f "$ours") MB" "a bare window $(calc %.1f "$base") MB" \
    "+$(calc %.1f "$ours - $base") MB" "≤ +20 MB" "$(calc %d "($ours - $base <= 20) ? 1 : 0")"
done

at_most "Catalog build from ../shared/data/roads (catalog_builder)" \
  "$(value native.catalog/build/catalog_builder)" "$(value native.catalog/build/gdal_read_all)" \
  "reading every feature of the same files through GDAL" 2
build=$(value native.catalog/build/catalog_builder)
summaries=$(value native.catalog/build/ogrinfo_summary)
row "Catalog build, beside \`ogrinfo -ro -al -so\` of each TIGER/Line file, for the record" \
  "$(calc %.1f "$build") ms" "18 ogrinfo runs $(calc %.1f "$summaries") ms" \
  "$(calc %.2f "$build / $summaries")×" "—" -

for k in decode_and_measure project; do
  n=$(value native.section/$k/longest.per_point)
  what="Decoding and measuring"
  [ $k = project ] && what="Projecting for the preview"
  row "$what the longest section (6,536 points), natively, per point" "$(calc %.1f "$n") ns" \
    "—" "—" "reported" -
done
for k in decode length project; do
  v=$(value wine.part.${k}_ms)
  row "The longest section under Wine: $k, per point" "$(calc %.1f "$v * 1e6 / 6536") ns" \
    "—" "—" "reported" -
done

echo >&2
cat "$table"

if [ "$update_readme" = 1 ]; then
  awk -v table="$table" '
    /<!-- bench-table-start -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- bench-table-end -->/ { skip = 0 }
    !skip { print }' bench/README.md > "$results/README.md"
  cp "$results/README.md" bench/README.md
  echo "bench/README.md updated" >&2
fi
