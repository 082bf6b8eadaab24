#!/usr/bin/env bash
# Plays N seeded games of the random and of the careful player, first all in one process (to
# find leaks and state that outlives a game), then one process per game (to find crashes that
# a long process hides). Reports every game's line (its ending or failure, resident memory),
# crashes, hangs and store errors, and the memory growth per game after the first.
#
#   tools/soak.sh N [BUILD_DIR]     (BUILD_DIR defaults to build/release)
set -u
games=${1:?usage: tools/soak.sh N [BUILD_DIR]}
build=${2:-build/release}
binary="$build/stavroska"
[[ -x $binary ]] || { echo "soak: no $binary; build it first" >&2; exit 2; }
# A game that has not ended after this many real seconds has hung.
hang_seconds=${SOAK_HANG_SECONDS:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
failures=0

report_memory() {  # the resident memory of each game line, and the growth after the first
    awk '/resident memory/ { match($0, /resident memory [0-9]+/); kb = substr($0, RSTART + 16, RLENGTH - 16);
                             n++; if (n == 1) first = kb; last = kb }
         END { if (n > 1) printf "soak: memory %d kB after game 1, %d kB after game %d: %.1f kB per game\n",
                                 first, last, n, (last - first) / (n - 1) }' "$1"
}

judge() {  # judge EXIT_CODE WHAT: counts and names a failed, hung or crashed game
    case $1 in
        0) ;;
        1) failures=$((failures + 1)) ;;  # the game's own line says why
        124) echo "soak: HANG: $2"; failures=$((failures + 1)) ;;
        *) echo "soak: CRASH: $2 ended with code $1"; tail -5 "$work/err.log"
           failures=$((failures + 1)) ;;
    esac
}

for policy in random careful; do
    echo "soak: $games $policy games in one process"
    log="$work/$policy-one.log"
    timeout $((hang_seconds * games)) "$binary" --headless --autoplay "$policy" --games "$games" \
        --seed 1 --frame-time 0.05 --data-dir "$work/one-$policy" >"$log" 2>"$work/err.log"
    code=$?
    grep '^autoplay ' "$log"
    report_memory "$log"
    judge $code "the $policy process"

    echo "soak: $games $policy games, one process each"
    for ((seed = 1; seed <= games; seed++)); do
        timeout "$hang_seconds" "$binary" --headless --autoplay "$policy" --seed "$seed" \
            --frame-time 0.05 --data-dir "$work/each-$policy" >"$log" 2>"$work/err.log"
        code=$?
        grep '^autoplay ' "$log"
        judge $code "$policy seed $seed"
    done
done
echo "soak: $failures failures"
[[ $failures -eq 0 ]]
