#!/usr/bin/env bash
# Runs every benchmark, natively and under Wine, and prints the table of figures: what is
# measured, our time, what it is compared with, the ratio, the goal and whether it is met.
# Every comparison is measured side by side in the same run and reported as a median.
# A figure whose result is missing, or whose benchmark failed, prints as "missing" and never
# as met; the script then ends with status 1, after the table.
#
#   bash scripts/bench.sh            # the table on stdout, also in build/bench-results/table.md
#   bash scripts/bench.sh --readme   # and put it into bench/README.md
#   bash scripts/bench.sh --table    # the table again from the last run's results
#
# Runs: WAYLEDGER_BENCH_REPETITIONS (native, default 5), WAYLEDGER_BENCH_ROUNDS (search under
# Wine, default 21), WAYLEDGER_BENCH_STARTUP_ROUNDS and WAYLEDGER_BENCH_STARTS (start-up rounds,
# default 11, of starts per program each, default 3), WAYLEDGER_BENCH_OPEN_ROUNDS (saved-sheet
# opens under Wine, default 7).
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
startup_rounds=${WAYLEDGER_BENCH_STARTUP_ROUNDS:-11}
starts=${WAYLEDGER_BENCH_STARTS:-3}
open_rounds=${WAYLEDGER_BENCH_OPEN_ROUNDS:-7}
mkdir -p "$results"
rm -f "$results"/*.txt "$results"/*.json

echo "== native build (build/linux)" >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target road_catalog synthetic_catalog_file wayledger_benchmarks \
  catalog_builder gdal_read_all >&2
echo "== windows build (build/windows)" >&2
cmake --preset windows >/dev/null
cmake --build --preset windows --target Wayledger wayledger_synthetic search_bench startup_bench \
  open_sheet_bench bare_window bare_window_resources controls_window >&2

# The benchmark programs that failed, by name; each one's figures print as missing.
failed=()
echo "== native benchmarks ($repetitions repetitions, interleaved)" >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^(gpx|catalog|section|open)/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/native.json" \
  --benchmark_out_format=json >&2 || failed+=(wayledger_benchmarks)
# A benchmark that skips with an error still lets the program end with 0: its runs say so.
if [ -f "$results/native.json" ]; then
  jq -r '.benchmarks[] | select(.error_occurred == true) | "\(.name): \(.error_message)"' \
    "$results/native.json" | sort -u > "$results/native-errors.txt"
  if [ -s "$results/native-errors.txt" ]; then
    sed 's/^/bench.sh: benchmark failed: /' "$results/native-errors.txt" >&2
    failed+=(wayledger_benchmarks)
  fi
  # The median of each benchmark, and of its counters (per_point in ns).
  # The standard deviation of each benchmark's repetitions, for the spread of a difference.
  jq -r '.benchmarks[] | select(.aggregate_name == "stddev" and (.error_occurred | not))
         | "RESULT\tnative." + (.run_name | sub("/iterations:1"; "") | sub("/real_time"; ""))
           + ".stddev\t" + (.real_time | tostring) + "\t" + .time_unit + "\t"' \
    "$results/native.json" > "$results/native-stddev.txt"
  jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
         | (.run_name | sub("/iterations:1"; "") | sub("/real_time"; "")) as $name
         | (.label // "") as $note
         | ("RESULT\tnative." + $name + "\t" + (.real_time | tostring) + "\t" + .time_unit
            + "\t" + $note),
           (if .per_point then "RESULT\tnative." + $name + ".per_point\t"
              + ((.per_point * 1e9) | tostring) + "\tns\t" + $note else empty end),
           (. as $b | ["cpu_ms", "tracks", "points", "bytes", "names_same", "coordinates_same"][]
              | select($b[.] != null)
              | "RESULT\tnative." + $name + "." + . + "\t" + ($b[.] | tostring) + "\t\t"
                + $note)' \
    "$results/native.json" > "$results/native.txt"
  cat "$results/native-stddev.txt" >> "$results/native.txt"
fi

# ---- the state map's portable work (bench/map_bench.cpp), a run of its own ----
echo "== native benchmarks of the state map ($repetitions repetitions, interleaved)" >&2
cmake --build --preset linux --target outline_resource >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^map/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/map.json" \
  --benchmark_out_format=json >&2 || failed+=("the map benchmarks")
if [ -f "$results/map.json" ]; then
  if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' "$results/map.json" \
    >/dev/null; then
    jq -r '.benchmarks[] | select(.error_occurred == true) | "bench.sh: benchmark failed: \(.name): \(.error_message)"' \
      "$results/map.json" | sort -u >&2
    failed+=("the map benchmarks")
  fi
  # The median of each, in ms, and of its counters; the slowest pick is the largest of the
  # repetitions' slowest (the "max" statistic of the pick benchmark).
  jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
         | (.run_name | sub("/iterations:[0-9]+"; "")) as $name
         | ("RESULT\tnative." + $name + "\t" + (.real_time | tostring) + "\tms"),
           (. as $b | ["bytes", "points", "pixels", "counties", "found"][] | select($b[.] != null)
              | "RESULT\tnative." + $name + "." + . + "\t" + ($b[.] | tostring))' \
    "$results/map.json" > "$results/map.txt"
  jq -r '.benchmarks[] | select((.run_name | sub("/iterations:[0-9]+"; "")) == "map/pick/full_scale_tx"
                          and .aggregate_name == "max")
         | "RESULT\tnative.map/pick/full_scale_tx.max_ms\t\(.max_ms)"' \
    "$results/map.json" >> "$results/map.txt"
fi

# ---- sheets of stretches beside whole sections (bench/stretch_bench.cpp), a run of its own ----
echo "== native benchmarks of stretches ($repetitions repetitions, interleaved)" >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^stretch/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/stretch.json" \
  --benchmark_out_format=json >&2 || failed+=("the stretch benchmarks")
if [ -f "$results/stretch.json" ]; then
  if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' \
    "$results/stretch.json" >/dev/null; then
    jq -r '.benchmarks[] | select(.error_occurred == true) | "bench.sh: benchmark failed: \(.name): \(.error_message)"' \
      "$results/stretch.json" | sort -u >&2
    failed+=("the stretch benchmarks")
  fi
  # The median wall time per written point and per row, in ns.
  jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
         | "RESULT\tnative." + (.run_name | sub("/real_time"; "")) + ".per_point\t"
             + ((.per_point * 1e9) | tostring) + "\tns",
           "RESULT\tnative." + (.run_name | sub("/real_time"; "")) + ".per_row\t"
             + ((.per_row * 1e9) | tostring) + "\tns"' \
    "$results/stretch.json" > "$results/stretch.txt"
fi

# ---- a recorded drive cut at state lines (bench/state_lines_bench.cpp), a run of its own ----
echo "== native benchmarks of the state lines ($repetitions repetitions, interleaved)" >&2
cmake --build --preset linux --target state_lines_resource >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^state_lines/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/state_lines.json" \
  --benchmark_out_format=json >&2 || failed+=("the state-line benchmarks")
if [ -f "$results/state_lines.json" ]; then
  if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' \
    "$results/state_lines.json" >/dev/null; then
    jq -r '.benchmarks[] | select(.error_occurred == true) | "bench.sh: benchmark failed: \(.name): \(.error_message)"' \
      "$results/state_lines.json" | sort -u >&2
    failed+=("the state-line benchmarks")
  fi
  # The median points a second, and the cut distances (the same in every repetition).
  jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
         | (.run_name | sub("/iterations:[0-9]+"; "")) as $name
         | (if .items_per_second then "RESULT\tnative." + $name + ".points_per_second\t"
              + (.items_per_second | tostring) else empty end),
           (. as $b | ["points", "parts", "cuts", "largest_m", "mean_m"][]
              | select($b[.] != null)
              | "RESULT\tnative." + $name + "." + . + "\t" + ($b[.] | tostring))' \
    "$results/state_lines.json" > "$results/state_lines.txt"
fi

# ---- reading a recorded drive (bench/recording_read_bench.cpp), a run of its own ----
echo "== native benchmarks of reading recorded drives ($repetitions repetitions, interleaved)" >&2
build/linux/bench/wayledger_benchmarks --benchmark_filter='^recording/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/recording.json" \
  --benchmark_out_format=json >&2 || failed+=("the recording benchmarks")
if [ -f "$results/recording.json" ]; then
  if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' \
    "$results/recording.json" >/dev/null; then
    jq -r '.benchmarks[] | select(.error_occurred == true) | "bench.sh: benchmark failed: \(.name): \(.error_message)"' \
      "$results/recording.json" | sort -u >&2
    failed+=("the recording benchmarks")
  fi
  # The median points a second, and the counters (memory, accuracy).
  jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
         | (.run_name | sub("/iterations:[0-9]+"; "") | sub("/manual_time"; "")) as $name
         | (if .items_per_second then "RESULT\tnative." + $name + ".points_per_second\t"
              + (.items_per_second | tostring) else empty end),
           (. as $b | ["points", "heap_bytes_per_point", "points_per_second",
                       "worst_error_percent", "worst_state_error_percent", "park_10min_miles",
                       "worst_cut_metres", "drives"][]
              | select($b[.] != null)
              | "RESULT\tnative." + $name + "." + . + "\t" + ($b[.] | tostring))' \
    "$results/recording.json" > "$results/recording.txt"
fi

echo "== under Wine ($rounds search rounds, $startup_rounds start-up rounds of $starts starts per program)" >&2
# A prefix of the benchmarks' own. Under Xvfb there is no window manager, and Wine waits
# about two seconds for one whenever a managed window is shown; unmanaged windows show at
# once, so that start-up measures the programs and not that wait.
export WINEPREFIX="$PWD/build/bench-prefix"
bash scripts/wine_prefix.sh "$WINEPREFIX" >&2
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
winpath() { local p="$PWD/$1"; echo "Z:${p//\//\\}"; }
synthetic_exe=$(winpath build/windows/bench/Wayledger-SYNTHETIC-full-scale.exe)
# Both programs under one display; each one's failure is named, and the other still runs.
with_display bash -c "
  status=0
  wine build/windows/bench/search_bench.exe '$synthetic_exe' $rounds > '$results/search.txt' ||
    { echo search_bench >> '$results/wine-failed.txt'; status=1; }
  wine build/windows/bench/open_sheet_bench.exe '$(winpath build/windows/Wayledger.exe)' \
    $open_rounds > '$results/open.txt' ||
    { echo open_sheet_bench >> '$results/wine-failed.txt'; status=1; }
  wine build/windows/bench/startup_bench.exe $startup_rounds $starts \
    bare '$(winpath build/windows/bench/bare_window.exe)' Wayledger.BareWindow \
    bare_resources '$(winpath build/windows/bench/bare_window_resources.exe)' Wayledger.BareWindow \
    controls '$(winpath build/windows/bench/controls_window.exe)' Wayledger.ControlsWindow \
    real '$(winpath build/windows/Wayledger.exe)' Wayledger.Main \
    full_scale '$synthetic_exe' Wayledger.Main > '$results/startup.txt' ||
    { echo startup_bench >> '$results/wine-failed.txt'; status=1; }
  exit \$status
" >&2 || [ -s "$results/wine-failed.txt" ] || failed+=("the Wine run")
[ -s "$results/wine-failed.txt" ] && mapfile -t -O "${#failed[@]}" failed < "$results/wine-failed.txt"
wineserver -k 2>/dev/null || true
printf '%s\n' "${failed[@]}" | sort -u | sed '/^$/d' > "$results/failed.txt"

# ---- the state map (under Wine): its own build, run and results, beside the others ----
echo "== the state map under Wine ($rounds rounds)" >&2
cmake --build --preset windows --target map_draw_bench >&2
with_display wine build/windows/bench/map_draw_bench.exe "$synthetic_exe" "$rounds" \
  > "$results/map_window.txt" || echo map_draw_bench >> "$results/failed.txt"
wineserver -k 2>/dev/null || true
fi

# ---- the table ----
cat "$results"/native.txt "$results"/search.txt "$results"/open.txt "$results"/startup.txt \
  "$results"/map.txt "$results"/stretch.txt "$results"/state_lines.txt \
  "$results"/recording.txt 2>/dev/null |
  grep '^RESULT' > "$results/all.txt" || true
# A result as a number, or "missing" when there is none or it is not a finite number.
value() {
  local v
  v=$(awk -F'\t' -v k="$1" '$2 == k { print $3; exit }' "$results/all.txt")
  if [[ "$v" =~ ^-?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$ ]]; then
    echo "$v"
  else
    echo "bench.sh: no result $1" >&2
    echo missing
  fi
}
# calc <format> <expression>: the expression's value, or "missing" when it takes a missing
# result or cannot be worked out (a division by zero).
calc() {
  local v
  if [[ "$2" == *missing* ]]; then echo missing; return; fi
  v=$(awk "BEGIN { printf \"$1\", $2 }" 2>/dev/null) || v=missing
  [[ "$v" =~ ^-?[0-9]+(\.[0-9]*)?$ ]] || v=missing  # inf and nan are missing too
  echo "$v"
}
# num <format> <value> <unit>: "12.3 ms", "1.10×", or "missing".
num() {
  local v
  v=$(calc "$1" "$2")
  case "$v:${3:-}" in
    missing:*) echo missing ;;
    *:) echo "$v" ;;
    *:×*) echo "$v$3" ;;
    *) echo "$v $3" ;;
  esac
}

table="$results/table.md"
{
  echo "| Figure | Ours | Compared with | Ratio | Goal | Met |"
  echo "|---|---|---|---|---|---|"
} > "$table"
missing_rows=0
# row <figure> <ours> <comparison text> <ratio> <goal text> <met: 1/0/->: a row that takes a
# missing figure is "missing", whatever it would have said.
row() {
  local met="—"
  [ "$6" = 1 ] && met="yes"
  [ "$6" = 0 ] && met="**no**"
  if [[ "$2 | $3 | $4 | $6" == *missing* ]]; then
    met="**missing**"
    missing_rows=$((missing_rows + 1))
  fi
  echo "| $1 | $2 | $3 | $4 | $5 | $met |" >> "$table"
}
# at_most <figure> <ours ms> <base ms> <base text> <limit>: ours ≤ limit × base
at_most() {
  row "$1" "$(num %.1f "$2" ms)" "$4 $(num %.1f "$3" ms)" "$(num %.2f "$2 / $3" ×)" "≤ $5×" \
    "$(calc %d "($2 <= $5 * $3) ? 1 : 0")"
}
# faster <figure> <ours ms> <other ms> <other text> <factor>: other ≥ factor × ours
faster() {
  row "$1" "$(num %.1f "$2" ms)" "$4 $(num %.1f "$3" ms)" "$(num %.1f "$3 / $2" "× faster")" \
    "≥ ${5}× faster" "$(calc %d "($3 >= $5 * $2) ? 1 : 0")"
}

fill=$(value wine.fill_ms)
for t in all few none; do
  case $t in
    all) what="a text matching every row (\" \", 13,789 rows)" ;;
    few) what="a text matching a few (\"state loop 288\", 12 rows)" ;;
    none) what="a text matching none (\"xyzzy\")" ;;
  esac
  at_most "Keystroke (refreshResults), $what" "$(value wine.refresh.${t}_ms)" "$fill" \
    "filling the list box with all 13,789 rows (it held TX's rows)" 1.15
  # Like for like: the switch empties California's rows, and so does its baseline.
  at_most "State switch CA → TX (reloadCatalog), $what" "$(value wine.switch.${t}_ms)" \
    "$(value wine.fill_after_other_ms)" \
    "filling the list box with all 13,789 rows where it held CA's 10,830" 1.15
done
# against_frame <figure> <ms>: a reported time beside one 60 Hz frame
against_frame() {
  local where=within
  [ "$(calc %d "($2 <= 16.7) ? 1 : 0")" = 0 ] && where=over
  row "$1, against one 60 Hz frame" "$(num %.1f "$2" ms)" "one frame 16.7 ms" \
    "$(num %.2f "$2 / 16.7" "× ($where)")" "reported" -
}
for t in all few none; do
  for k in refresh switch; do
    label="Keystroke"
    [ $k = switch ] && label="State switch"
    against_frame "$label, text matching $t" "$(value wine.$k.${t}_ms)"
  done
done
against_frame "Filling the list box with all 13,789 rows alone" "$fill"
# ms_spread <key without _ms>: "12.3 ms (min 11.0, max 14.1)", a median with its spread
ms_spread() {
  echo "$(num %.1f "$(value "$1_ms")" ms) (min $(num %.1f "$(value "$1_min_ms")"), max $(num %.1f "$(value "$1_max_ms")"))"
}
fill_text="filling the list box with all 13,789 rows $(ms_spread wine.fill)"
limit=$(value wine.refresh.limit_ms)
row "Keystroke at the search box's limit (100 units), the slowest of the texts of letters, digits, spaces and ASCII punctuation, accented or not (listed below)" \
  "$(num %.1f "$limit" ms)" "$fill_text" "$(num %.2f "$limit / $fill" ×)" "≤ 1.25×" \
  "$(calc %d "($limit <= 1.25 * $fill) ? 1 : 0")"
for t in accented capitals latin spaces_accent marks mixed; do
  case $t in
    accented) what="100 × \"é\"" ;;
    capitals) what="\"ÀÉÎÕÜÇÑẾ\" repeated" ;;
    latin) what="\"Peña Blvd 12-A, O'Neil Rd. Saint-Émile Ave; Ñandú #7 (Ạ) \" repeated" ;;
    spaces_accent) what="99 spaces and \"é\"" ;;
    marks) what="\"e\" and 99 combining acute accents (gaps: FindNLSStringEx for most names), for the record" ;;
    mixed) what="accents, emoji, combining and right-to-left marks, for the record" ;;
  esac
  v=$(value wine.refresh.limit_${t}_ms)
  row "Keystroke at the limit, $what" "$(ms_spread wine.refresh.limit_$t)" "$fill_text" \
    "$(num %.2f "$v / $fill" ×)" "—" -
done
# The typed letters, each repeated to the limit: the goal for the slowest, each one's row
# named by the benchmark itself (its note), so that the table follows its list of letters.
letters=$(value wine.refresh.limit_letters_ms)
row "Keystroke at the limit, the slowest of the typed letters each repeated to the limit (Latin letters with no decomposition, ligatures, other scripts; listed below)" \
  "$(num %.1f "$letters" ms)" "$fill_text" "$(num %.2f "$letters / $fill" ×)" "≤ 1.25×" \
  "$(calc %d "($letters <= 1.25 * $fill) ? 1 : 0")"
while IFS=$'\t' read -r key note; do
  v=$(value "$key")
  row "Keystroke at the limit, $note" "$(ms_spread "${key%_ms}")" "$fill_text" \
    "$(num %.2f "$v / $fill" ×)" "—" -
done < <(awk -F'\t' '$2 ~ /^wine\.refresh\.limit_letter_.*_ms$/ && $2 !~ /_(min|max)_ms$/ { print $2 "\t" $5 }' \
  "$results/all.txt")
for t in empty accented one_accent; do
  v=$(value wine.refresh.${t}_ms)
  [ $t = empty ] && what="the empty text (every row, no name test)"
  [ $t = accented ] && what="\"peña\" (FindNLSStringEx for the names with \"pena\")"
  [ $t = one_accent ] && what="\"é\" (FindNLSStringEx for the names with an \"e\", 8,407 rows)"
  row "Keystroke, $what, for the record" "$(ms_spread wine.refresh.$t)" \
    "filling the list box $(num %.1f "$fill" ms)" "$(num %.2f "$v / $fill" ×)" "—" -
done
v=$(value wine.findnls_every_name_ms)
row "FindNLSStringEx on all 13,789 names (\" \"), for the record" "$(num %.1f "$v" ms)" "—" "—" "—" -
check=$(value wine.check_points_ms)
switch=$(value wine.switch.all_ms)
row "State switch CA → TX, every row, if every point's range were checked at load (+$(num %.1f "$check" ms) for TX's 1,518,938 points), for the record" \
  "$(num %.1f "$switch + $check" ms)" "filling the list box $(num %.1f "$fill" ms)" \
  "$(num %.2f "($switch + $check) / $fill" ×)" "—" -

# Opening a saved sheet: under Wine in the real window, shown, from the request until the last
# row is in and painted, against the program saving the same sheet in the same round (the
# flush to the disk and the rename of that save told apart); natively the reader alone.
for sheet in copies distinct colorado small; do
  case $sheet in
    copies) what="the real catalog's longest section repeated (765 rows, 5,000,040 points)" ;;
    distinct) what="every section of the real catalog (79,290 rows, 3,921,567 points)" ;;
    colorado) what="every section of the real Colorado (2,944 rows, 376,511 points)" ;;
    small) what="5 sections of the real Colorado" ;;
  esac
  ours=$(value wine.open.${sheet}_ms)
  write=$(value wine.open.$sheet.write_ms)
  flush=$(value wine.open.$sheet.flush_ms)
  saving="saving the same sheet $(ms_spread wine.open.$sheet.write), of it the flush and the rename $(num %.1f "$flush" ms)"
  if [ $sheet = small ]; then
    # A save of a few rows is its flush, about a millisecond: what an open costs whatever
    # the sheet shows beside it, for the record.
    row "Opening a saved sheet in the shown window under Wine, $what (what every open costs), for the record" \
      "$(ms_spread wine.open.$sheet)" "$saving" "$(num %.2f "$ours / $write" ×)" "—" -
  else
    row "Opening a saved sheet in the shown window under Wine, $what" "$(ms_spread wine.open.$sheet)" \
      "$saving" "$(num %.2f "$ours / $write" ×)" "≤ 2×" "$(calc %d "($ours <= 2 * $write) ? 1 : 0")"
  fi
  slowest=$(value wine.open.$sheet.slowest_answer_max_ms)
  row "The window's slowest answer (WM_NULL sent again and again) during the whole open, $what, slowest of every round" \
    "$(num %.1f "$slowest" ms) (median round $(num %.1f "$(value wine.open.$sheet.slowest_answer_ms)" ms))" \
    "one frame 16.0 ms" "$(num %.2f "$slowest / 16" ×)" "≤ 16 ms" \
    "$(calc %d "($slowest <= 16) ? 1 : 0")"
  longest=$(value wine.open.$sheet.longest_message_max_ms)
  row "The longest the shown window's thread spends on one message during that open (a slice of rows, the list shown, the outcome, a paint), $what, slowest of every round" \
    "$(num %.1f "$longest" ms) (median round $(num %.1f "$(value wine.open.$sheet.longest_message_ms)" ms); the outcome's message $(num %.1f "$(value wine.open.$sheet.outcome_message_ms)" ms))" \
    "one frame 16.0 ms" "$(num %.2f "$longest / 16" ×)" "≤ 16 ms" \
    "$(calc %d "($longest <= 16) ? 1 : 0")"
  row "Reading it alone under Wine (readSavedSheetFile on one thread, lengths on helpers), $what, for the record" \
    "$(ms_spread wine.open.$sheet.read)" "saving the same sheet $(num %.1f "$write" ms)" \
    "$(num %.2f "$(value wine.open.${sheet}.read_ms) / $write" ×)" "—" -
  case $sheet in colorado | small) continue ;; esac
  nours=$(value native.open/$sheet)
  nwrite=$(value native.open/${sheet}_write)
  row "Opening it natively (readSavedSheet from the file), $what" "$(num %.1f "$nours" ms)" \
    "writing the same sheet natively $(num %.1f "$nwrite" ms); reading its bytes alone $(num %.1f "$(value native.open/${sheet}_read_only)" ms)" \
    "$(num %.2f "$nours / $nwrite" ×)" "≤ 1×" "$(calc %d "($nours <= $nwrite) ? 1 : 0")"
done

# A recording another program wrote, read, matched to the catalog and on the sheet in the real
# window: a ten-hour drive at a point a second, against the two seconds the user waits at most,
# and the window's answers during it against the 50 ms the user feels as a stall.
drive="a ten-hour recording (36,000 points at 1 s) read, matched to the roads and on the sheet"
ours=$(value wine.open.recording_10h_ms)
row "Opening $drive in the window under Wine, median round" "$(ms_spread wine.open.recording_10h)" \
  "the goal 2,000 ms" "$(num %.2f "$ours / 2000" ×)" "≤ 2 s" "$(calc %d "($ours <= 2000) ? 1 : 0")"
first=$(value wine.open.recording_10h.first_ms)
row "The same, the session's first drive (its state's road network built with it)" \
  "$(num %.1f "$first" ms)" "the goal 2,000 ms" "$(num %.2f "$first / 2000" ×)" "≤ 2 s" \
  "$(calc %d "($first <= 2000) ? 1 : 0")"
slowest=$(value wine.open.recording_10h.slowest_answer_max_ms)
row "The window's slowest answer (WM_NULL sent again and again) while $drive, slowest of every round" \
  "$(num %.1f "$slowest" ms) (median round $(num %.1f "$(value wine.open.recording_10h.slowest_answer_ms)" ms))" \
  "the goal 50 ms" "$(num %.2f "$slowest / 50" ×)" "≤ 50 ms" "$(calc %d "($slowest <= 50) ? 1 : 0")"
# Its private memory (PagefileUsage): the most above the reading before the open, read by the
# WM_NULL thread between its messages, and what is left after it with the rows on the sheet,
# "nothing" taken as under 1 MB (the heap's own granularity). The first drive's state network
# stays built for the session, and is given apart.
before=$(value wine.open.recording_10h.private_before_mb)
for round in "" first.; do
  added=$(value wine.open.recording_10h.${round}private_added_most_mb)
  left=$(value wine.open.recording_10h.${round}private_added_after_mb)
  what="median warm round, above $(num %.1f "$before" MB)"
  [ -n "$round" ] && what="the session's first drive, its state's road network built and kept"
  row "Private memory the open of $drive adds while it runs ($what)" \
    "$(num %.1f "$added" MB)" "the goal 50 MB" "$(num %.2f "$added / 50" ×)" "≤ 50 MB" \
    "$(calc %d "($added <= 50) ? 1 : 0")"
  row "Private memory left after it, the rows on the sheet ($what)" "$(num %.1f "$left" MB)" \
    "nothing (under 1 MB)" "$(num %.2f "$left / 1" ×)" "≤ 1 MB" "$(calc %d "($left <= 1) ? 1 : 0")"
done

# mb <bytes>: "16.4 MB"
mb() { num %.1f "$1 / 1e6" MB; }
for sheet in real_largest_block full_scale_largest_block; do
  ours=$(value native.gpx/ours/$sheet)
  [ $sheet = real_largest_block ] && what="every section of the real largest block (CO, 376,511 points)"
  [ $sheet = full_scale_largest_block ] && what="every section of the SYNTHETIC largest block (CA, 2,016,546 points)"
  ogr=$(calc %.3f "$(value native.gpx/ogr2ogr/$sheet) - $(value native.gpx/ogr2ogr_read/$sheet)")
  babel=$(calc %.3f "$(value native.gpx/gpsbabel/$sheet) - $(value native.gpx/gpsbabel_read/$sheet)")
  # A difference of two medians: its spread from the two runs' standard deviations.
  sd() { calc %.1f "sqrt($(value native.gpx/$1/$sheet.stddev)^2 + $(value native.gpx/${1}_read/$sheet.stddev)^2)"; }
  ogr_sd=$(sd ogr2ogr)
  babel_sd=$(sd gpsbabel)
  # The files each writer made, read back through GDAL: the benchmark fails (and its figures
  # are missing) unless each holds the sheet's tracks and points.
  ours_file=$(mb "$(value native.gpx/ours/$sheet.bytes)")
  ogr_file=$(mb "$(value native.gpx/ogr2ogr/$sheet.bytes)")
  babel_file=$(mb "$(value native.gpx/gpsbabel/$sheet.bytes)")
  files="files: ours $ours_file"
  faster "GPX of $what: writeGpxDocument" "$ours" "$ogr" \
    "ogr2ogr writing (run less read-only run, interleaved; ± $ogr_sd ms; $files, ogr2ogr's $ogr_file)" 10
  faster "GPX of $what: writeGpxDocument" "$ours" "$babel" \
    "GPSBabel writing (run less read-only run, interleaved; ± $babel_sd ms; $files, GPSBabel's $babel_file)" 20
  faster "GPX of $what: writeGpxDocument" "$ours" "$(value native.gpx/plain/$sheet)" \
    "one snprintf per line" 8
  whole=$(value native.gpx/gpsbabel/$sheet)
  row "GPX of $what, GPSBabel's whole run, for the record" "$(num %.1f "$ours" ms)" \
    "GPSBabel whole run $(num %.1f "$whole" ms)" "$(num %.1f "$whole / $ours" "× faster")" "—" -
  counts() {
    echo "$(num %d "$(value native.gpx/$1/$sheet.tracks)" tracks), $(num %d "$(value native.gpx/$1/$sheet.points)" points), $(num %d "$(value native.gpx/$1/$sheet.names_same)" "names") and $(num %d "$(value native.gpx/$1/$sheet.coordinates_same)" "coordinates") as the sheet's"
  }
  row "GPX of $what: the files read back through GDAL" "ours $(counts ours), $ours_file" \
    "ogr2ogr's $(counts ogr2ogr), $ogr_file; GPSBabel's $(counts gpsbabel), $babel_file" "—" \
    "the same tracks, names and coordinates (bit for bit)" "$(calc %d "($(value native.gpx/ogr2ogr/$sheet.coordinates_same) == 2 * $(value native.gpx/ours/$sheet.points) && $(value native.gpx/gpsbabel/$sheet.coordinates_same) == 2 * $(value native.gpx/ours/$sheet.points) && $(value native.gpx/ours/$sheet.coordinates_same) == 2 * $(value native.gpx/ours/$sheet.points) && $(value native.gpx/ogr2ogr/$sheet.points) == $(value native.gpx/ours/$sheet.points) && $(value native.gpx/gpsbabel/$sheet.points) == $(value native.gpx/ours/$sheet.points) && $(value native.gpx/ogr2ogr/$sheet.tracks) == $(value native.gpx/ours/$sheet.tracks) && $(value native.gpx/gpsbabel/$sheet.tracks) == $(value native.gpx/ours/$sheet.tracks)) ? 1 : 0")"
done

# spread <key>: "63.8 ms (min 60.1, max 70.2)", the median and the spread of a program's starts
spread() {
  echo "$(num %.1f "$(value wine.start.${1}_ms)" ms) (min $(num %.1f "$(value wine.start.${1}_min_ms)"), max $(num %.1f "$(value wine.start.${1}_max_ms)"))"
}
# start_row <figure> <ours key> <base key> <base text> <limit or ->
# The ratio is the median of the two programs' starts divided round by round (starts of one
# round lie close together, so the machine's load weighs on both alike); the ratio of the two
# medians is shown beside it.
start_row() {
  local ours base paired ratio met rounds
  ours=$(value wine.start.${2}_ms)
  base=$(value wine.start.${3}_ms)
  paired=$(value wine.start.${2}_per_${3})
  ratio="$(num %.2f "$paired" ×) (of the medians $(num %.2f "$ours / $base" ×))"
  if [ "$5" != - ]; then
    # How many of the rounds (each the median of its starts' paired ratios) met the goal.
    read -r met rounds < <(awk -F'\t' -v k="wine.start.${2}_per_${3}.round_" -v limit="$5" '
      index($2, k) == 1 { n++; if ($3 + 0 <= limit + 0) m++ } END { print m + 0, n + 0 }' \
      "$results/all.txt")
    if [ "$rounds" -gt 0 ]; then
      ratio="$(num %.2f "$paired" ×) (of the medians $(num %.2f "$ours / $base" ×); ≤ $5× in $met of $rounds rounds)"
    else
      ratio="$ratio; rounds missing"
    fi
  fi
  if [ "$5" = - ]; then
    row "$1" "$(spread "$2")" "$4 $(spread "$3")" "$ratio" "—" -
  else
    row "$1" "$(spread "$2")" "$4 $(spread "$3")" "$ratio" "≤ $5×" \
      "$(calc %d "($paired <= $5) ? 1 : 0")"
  fi
}
controls_text="the same window, controls, fonts, manifest and tray icon without the program"
start_row "Start-up to the first painted window (its lists painted too), real catalog" \
  real controls "$controls_text" 1.10
start_row "Start-up to the first painted window (its lists painted too), SYNTHETIC full-scale catalog" \
  full_scale controls "$controls_text" 1.10
start_row "Start-up, real catalog, beside a bare window, for the record" real bare "a bare window" -
start_row "Start-up, SYNTHETIC full-scale catalog, beside a bare window, for the record" \
  full_scale bare "a bare window" -
start_row "Start-up of the bare window with the program's icon, manifest and version block, for the record" \
  bare_resources bare "a bare window" -
for k in real full_scale; do
  ours=$(value wine.private.${k}_mb)
  base=$(value wine.private.bare_mb)
  what="real catalog"
  [ $k = full_scale ] && what="SYNTHETIC full-scale catalog"
  row "Private memory, $what" "$(num %.1f "$ours" MB)" "a bare window $(num %.1f "$base" MB)" \
    "+$(num %.1f "$ours - $base" MB)" "≤ +20 MB" "$(calc %d "($ours - $base <= 20) ? 1 : 0")"
done

# The builder builds states side by side; GDAL's read runs on one thread. Like with like: both
# on the same one processor, by processor time (user and system) of the whole process.
one=native.catalog/build/catalog_builder_one_processor
read=native.catalog/build/gdal_read_all
at_most "Catalog build from ../shared/data/roads (catalog_builder) on one processor, processor time" \
  "$(value $one.cpu_ms)" "$(value $read.cpu_ms)" \
  "reading every feature of the same files through GDAL on the same processor" 2
row "Catalog build on one processor, wall time, for the record" "$(num %.1f "$(value $one)" ms)" \
  "the same read on the same processor $(num %.1f "$(value $read)" ms)" \
  "$(num %.2f "$(value $one) / $(value $read)" ×)" "—" -
build=$(value native.catalog/build/catalog_builder)
row "Catalog build on every processor, wall time (processor time $(num %.1f "$(value native.catalog/build/catalog_builder.cpu_ms)" ms)), for the record" \
  "$(num %.1f "$build" ms)" "the read on one processor $(num %.1f "$(value $read)" ms)" \
  "$(num %.2f "$build / $(value $read)" ×)" "—" -
summaries=$(value native.catalog/build/ogrinfo_summary)
row "Catalog build on every processor, beside \`ogrinfo -ro -al -so\` of each TIGER/Line file, for the record" \
  "$(num %.1f "$build" ms)" "18 ogrinfo runs $(num %.1f "$summaries" ms)" \
  "$(num %.2f "$build / $summaries" ×)" "—" -

for k in decode_and_measure project; do
  n=$(value native.section/$k/longest.per_point)
  what="Decoding and measuring"
  [ $k = project ] && what="Projecting for the preview"
  row "$what the longest section (6,536 points), natively, per point" "$(num %.1f "$n" ns)" \
    "—" "—" "reported" -
done
for k in decode length project; do
  v=$(value wine.part.${k}_ms)
  row "The longest section under Wine: $k, per point" "$(num %.1f "$v * 1e6 / 6536" ns)" \
    "—" "—" "reported" -
done

# ---- the state map (bench/map_bench.cpp): SYNTHETIC full-scale Texas, its real outlines ----
# within <figure> <ours ms> <budget ms>: ours ≤ budget
within() {
  row "$1" "$(num %.3f "$2" ms)" "budget $3 ms" "$(num %.2f "$2 / $3" ×)" "≤ $3 ms" \
    "$(calc %d "($2 <= $3) ? 1 : 0")"
}
tx="SYNTHETIC TX (13,789 sections, 1,518,938 points)"
within "Map pick, natively: the nearest of every section of $tx to a cursor on a road, at the fitted view (1000 × 700, 5 px)" \
  "$(value native.map/pick/full_scale_tx)" 1
within "Map pick, the slowest of 10,000 picks (the slowest of the runs)" \
  "$(value native.map/pick/full_scale_tx.max_ms)" 1
switch=$(value wine.switch.all_ms)
index=$(value native.map/pick_index/full_scale_tx)
# The index is built on the map's own thread after a switch, so what it adds to the switch is
# the row of the switch with the map open against it closed; its build time is for the record.
row "Map pick index built when $tx loads, natively ($(mb "$(value native.map/pick_index/full_scale_tx.bytes)")), on the map's own thread: what it adds to a switch is the row \"the state switch CA → TX with the map open\", for the record" \
  "$(num %.1f "$index" ms)" "state switch CA → TX, every row, under Wine $(num %.1f "$switch" ms)" \
  "$(num %.2f "$index / $switch" ×)" "—" -
load=$(value native.map/state_load/full_scale_tx)
row "Everything the map builds when $tx loads (outlines read, lines, pick and county indexes), natively, for the record" \
  "$(num %.1f "$load" ms)" "the same state switch $(num %.1f "$switch" ms)" \
  "$(num %.2f "$load / $switch" ×)" "—" -
lines=$(value native.map/lines/full_scale_tx)
row "The map's lines of $tx (every point decoded into the state's plane), natively, for the record" \
  "$(num %.1f "$lines" ms)" "reading TX's block natively $(num %.1f "$(value native.map/read_block/full_scale_tx)" ms)" \
  "$(num %.2f "$lines / $(value native.map/read_block/full_scale_tx)" ×)" "—" -
row "Decimating every section of $tx at the fitted view into PolyPolyline runs, natively, for the record" \
  "$(num %.1f "$(value native.map/decimate/full_scale_tx)" ms)" \
  "$(num %d "$(value native.map/decimate/full_scale_tx.points)" points) drawn of 1,518,938" "—" "—" -
row "The same, leaving out the pixels already drawn (DrawnPixels), natively, for the record" \
  "$(num %.1f "$(value native.map/decimate_shared/full_scale_tx)" ms)" \
  "$(num %d "$(value native.map/decimate_shared/full_scale_tx.points)" points) drawn of 1,518,938" "—" "—" -
row "Those runs stepped into the map's one-bit mask (paint/line_mask), natively, for the record" \
  "$(num %.1f "$(value native.map/line_mask/full_scale_tx)" ms)" \
  "$(num %d "$(value native.map/line_mask/full_scale_tx.pixels)" pixels) set, many more than once" "—" "—" -
within "The candidate's counties, natively: Dalton Hwy #165 (AK, 6,536 points, real)" \
  "$(value native.map/counties/dalton_165)" 1
# ---- the state map's rows ----
grep '^RESULT' "$results/map_window.txt" >> "$results/all.txt" 2>/dev/null || true
map_base=$(value wine.map.baseline_ms)
at_most "State map: drawing Texas (13,789 sections, 1.52 million points) at the fitted view" \
  "$(value wine.map.draw_fitted_ms)" "$map_base" \
  "one bare PolyPolyline of all its points, projected beforehand, in the same window" 1.0
for z in 0 4 8; do
  case $z in 0) where="at the fitted view" ;; 4) where="zoomed in about 5×" ;; *) where="zoomed in about 26×" ;; esac
  at_most "State map: a pan step (arrow key) $where" "$(value wine.map.pan_z${z}_ms)" "$map_base" \
    "the same bare PolyPolyline" 1.0
  at_most "State map: a zoom step (+ key) $where" "$(value wine.map.zoom_z${z}_ms)" "$map_base" \
    "the same bare PolyPolyline" 1.0
done
# The picture with the search lighting rows, against the bare PolyPolyline of every point into
# a picture of the same size, the kind of target the map draws into.
for size in first full; do
  case $size in first) area="at the first size (720 × 560)" ;; *) area="nearly full screen (1892 × 1107)" ;; esac
  for lit in none us hwy; do
    case $lit in
      none) what="an empty search (nothing lit)" ;;
      us) what="the search \"us \" (about 5,000 rows lit)" ;;
      *) what="the search \"hwy\" (about 10,000 rows lit)" ;;
    esac
    at_most "State map: drawing Texas with $what $area" \
      "$(value wine.map.lit_${lit}_${size}_draw_ms)" "$(value wine.map.lit_${lit}_${size}_floor_ms)" \
      "the bare PolyPolyline of all its points into a picture of the same size" 1.0
  done
done
drag=$(value wine.map.drag_frame_ms)
row "State map: one frame of a drag (the drawn picture blitted)" "$(num %.1f "$drag" ms)" \
  "one 60 Hz frame 16.7 ms" "$(num %.2f "$drag / 16.7" ×)" "≤ 1 frame" \
  "$(calc %d "($drag <= 16.7) ? 1 : 0")"
added=$(value wine.map.private_added_full_mb)
row "State map: private memory added by the open map of Texas nearly full screen (1892 × 1107)" "$(num %.1f "$added" MB)" \
  "the main window alone $(num %.1f "$(value wine.map.private_main_alone_mb)" MB)" "—" \
  "≤ 30 MB" "$(calc %d "($added <= 30) ? 1 : 0")"
row "State map: the same at the first size (720 × 560), for the record" \
  "$(num %.1f "$(value wine.map.private_added_mb)" MB)" "the main window alone" "—" "—" -
row "State map: the most private memory over the main window alone during a switch CA → TX with the map open (720 × 560), beside the settled figure, for the record" \
  "$(num %.1f "$(value wine.map.switch_peak_added_mb)" MB)" "settled $(num %.1f "$(value wine.map.private_added_mb)" MB)" "—" "—" -
switch_closed=$(value wine.map.switch_closed_ms)
at_most "State map: the state switch CA → TX (reloadCatalog) with the map open" \
  "$(value wine.map.switch_open_ms)" "$switch_closed" "the same switch with the map closed" 1.10
for k in drawn pick_index; do
  what="has drawn Texas"
  [ $k = pick_index ] && what="has built its pick index (picks scan until then)"
  row "State map: from the start of that switch until the map $what, for the record" \
    "$(num %.1f "$(value wine.map.switch_until_${k}_ms)" ms)" \
    "the switch with the map closed $(num %.1f "$switch_closed" ms)" \
    "$(num %.2f "$(value wine.map.switch_until_${k}_ms) / $switch_closed" ×)" "—" -
done

# ---- stretches (bench/stretch_bench.cpp): the real catalog's longest section ----
for op in save open; do
  ours=$(value native.stretch/$op/stretches.per_point)
  whole=$(value native.stretch/$op/whole.per_point)
  row "${op^} a sheet of stretches (the middle half of the longest section, 2 M points), natively, per point" \
    "$(num %.1f "$ours" ns)" "whole sections of as many points $(num %.1f "$whole" ns)" \
    "$(num %.2f "$ours / $whole" ×)" "≤ 1.1×" "$(calc %d "($ours <= 1.1 * $whole) ? 1 : 0")"
done
# Short rows: what a stretch's row costs beyond its points against a whole section's row of as
# many points; of short sections (their two more points walked too), and of the longest section
# taken a piece at a time (a stretch of it, the next from where it ends, and so on).
for op in save open; do
  whole=$(value native.stretch/$op/short_whole.per_row)
  for k in short_stretches pieces; do
    what="short stretches (10 points each, of sections of 12; 200,000 rows)"
    [ $k = pieces ] && what="the longest section a piece at a time (stretches of 10 points, each from where the one before ends; 200,000 rows)"
    ours=$(value native.stretch/$op/$k.per_row)
    row "${op^} a sheet of $what, natively, per row" \
      "$(num %.0f "$ours" ns)" "whole sections of 10 points $(num %.0f "$whole" ns)" \
      "$(num %.2f "$ours / $whole" ×)" "≤ 1.25×" "$(calc %d "($ours <= 1.25 * $whole) ? 1 : 0")"
  done
done

# ---- a recorded drive cut at state lines (bench/state_lines_bench.cpp) ----
split=$(value native.state_lines/split.points_per_second)
gdal=$(value native.state_lines/gdal_intersection.points_per_second)
row "Cut a recorded drive at state lines ($(num %.0f "$(value native.state_lines/split.points)") points, 16 states), natively, points a second" \
  "$(num %.1f "$split / 1e6" "M/s")" "GDAL (GEOS) intersecting it with the same outlines $(num %.2f "$gdal / 1e6" "M/s")" \
  "$(num %.1f "$split / $gdal" "× faster")" "≥ 2 M/s with reading" \
  "$(calc %d "($split >= 2e6) ? 1 : 0")"
for stride in 1 700; do
  steps="29 m steps"
  [ $stride = 700 ] && steps="20 km steps (gaps bridged)"
  largest=$(value native.state_lines/cut_distance/$stride.largest_m)
  row "A cut's distance from where the step meets the outline, $steps, largest of $(num %.0f "$(value native.state_lines/cut_distance/$stride.cuts)")" \
    "$(num %.2f "$largest" "m")" "mean $(num %.2f "$(value native.state_lines/cut_distance/$stride.mean_m)" "m")" "—" \
    "≤ 10 m" "$(calc %d "($largest <= 10) ? 1 : 0")"
done

# ---- reading a recorded drive (bench/recording_read_bench.cpp) ----
read=$(value native.recording/read_gpx_2M.points_per_second)
gdal=$(value native.recording/gdal_read_gpx_2M.points_per_second)
row "Read a recorded drive (2,000,000 points, GPX with times), natively, points a second of processor time" \
  "$(num %.1f "$read / 1e6" "M/s")" "GDAL's GPX driver reading it (ogr2ogr into memory) $(num %.2f "$gdal / 1e6" "M/s")" \
  "$(num %.1f "$read / $gdal" "× faster")" "≥ 2 M/s" "$(calc %d "($read >= 2e6) ? 1 : 0")"
whole=$(value native.recording/read_clean_split_gpx_2M.points_per_second)
row "Read it, clean it and cut it at state lines, natively, points a second" \
  "$(num %.1f "$whole / 1e6" "M/s")" "—" "—" "≥ 2 M/s" "$(calc %d "($whole >= 2e6) ? 1 : 0")"
heap=$(value native.recording/read_gpx_30M.heap_bytes_per_point)
row "Heap held while reading 30 million points, per point" "$(num %.1f "$heap" B)" \
  "read at $(num %.1f "$(value native.recording/read_gpx_30M.points_per_second) / 1e6" "M/s")" \
  "—" "≤ 40 B" "$(calc %d "($heap <= 40) ? 1 : 0")"
state=$(value native.recording/state_miles_accuracy.worst_state_error_percent)
row "Each state's miles of made drives over a state line (a point a second, 5 m noise, a 10-minute park), worst of $(num %.0f "$(value native.recording/state_miles_accuracy.drives)")" \
  "$(num %.2f "$state" %)" "the worst road's miles $(num %.2f "$(value native.recording/cleaning_accuracy.worst_error_percent)" %)" \
  "—" "≤ 0.5%" "$(calc %d "($state <= 0.5) ? 1 : 0")"
park=$(value native.recording/cleaning_accuracy.park_10min_miles)
row "What 10 minutes parked (5 m noise) add, most of 20" "$(num %.4f "$park" mi)" "—" "—" \
  "< 0.01 mi" "$(calc %d "($park < 0.01) ? 1 : 0")"

echo >&2
cat "$table"

failures=$(cat "$results/failed.txt" 2>/dev/null || true)
status=0
if [ -n "$failures" ]; then
  echo "bench.sh: failed: $(echo $failures)" >&2
  status=1
fi
if [ "$missing_rows" -gt 0 ]; then
  echo "bench.sh: $missing_rows rows missing" >&2
  status=1
fi

if [ "$update_readme" = 1 ]; then
  if [ "$status" = 0 ]; then
    awk -v table="$table" '
      /<!-- bench-table-start -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
      /<!-- bench-table-end -->/ { skip = 0 }
      !skip { print }' bench/README.md > "$results/README.md"
    cp "$results/README.md" bench/README.md
    echo "bench/README.md updated" >&2
  else
    echo "bench/README.md left as it was: the table is not complete" >&2
  fi
fi
exit $status
