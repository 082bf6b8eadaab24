#!/usr/bin/env bash
# Screenshots of the game scene under Xvfb with Mesa's software renderer: the desk, the crowd
# at the checkpoint, the house and the town. Each shot is the Main scene with one more camera
# (in front of the game's own) placed for the view; the scenes for that are written to a
# temporary scene folder beside links to the real ones, so the repository stays untouched.
#   tools/screenshots.sh [OUTPUT_DIR] [BUILD_DIR]   (defaults: /tmp/stavroska-shots, build/test)
#   SHADOWS=on tools/screenshots.sh ...           (sun shadows forced on or off)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-/tmp/stavroska-shots}"
build="${2:-build/test}"
binary="$build/stavroska"
[ -x "$binary" ] || { echo "no $binary: build the game first" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scenes/shots"
for f in scenes/*; do ln -s "$PWD/$f" "$work/scenes/"; done
printf 'store set english int 50\n' > "$work/english.scenario"

# name, camera position, the point it looks at, seconds into the scene. The player starts at
# home: the "Home" banner is up for the first 4 s and the intro line from 5 s for a few more;
# the views away from the house wait both out.
shots=(
  "desk      0,1.47,3.5    0,0.72,2.2   14"
  "crowd     -2.6,2.3,0.9  0.6,0.9,-6   14"
  "house     22.9,1.75,56.9 26.2,0.9,61.2 3"
  "town      5,4.5,29      -1,1,48      14"
)
for shot in "${shots[@]}"; do
  read -r name eye target seconds <<<"$shot"
  python3 - "$name" "$eye" "$target" "$work/scenes" <<'PY'
import json, math, sys
name, eye, target, scenes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
e = [float(v) for v in eye.split(",")]
t = [float(v) for v in target.split(",")]
d = [t[i] - e[i] for i in range(3)]
yaw = math.degrees(math.atan2(d[0], d[2]))
pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))  # positive looks down
main = json.load(open(f"{scenes}/Main.json"))
# The shot camera sees the sky and fog the player's own camera (/Player/Head) sees.
player_camera = {}
for area in main["include"]:
    for root in json.load(open(f"{scenes}/{area}")).get("objects", []):
        if root.get("name") != "Player":
            continue
        for child in root.get("children", []):
            if child.get("name") == "Head":
                player_camera = next(c for c in child["components"] if c["type"] == "Camera")
camera = {"type": "Camera", "depth": 1000, "fieldOfView": 60}
for field in ("clearColor", "fogStart", "fogEnd", "farClip"):
    if field in player_camera:
        camera[field] = player_camera[field]
shot = {"scene": f"shots/{name}", "include": main["include"], "objects": [
    {"name": "ShotCamera", "position": e, "rotation": [round(pitch, 3), round(yaw, 3), 0],
     "components": [camera]}]}
json.dump(shot, open(f"{scenes}/shots/{name}.json", "w"), indent=1)
PY
  data="$work/data-$name"
  mkdir -p "$data"
  # English chosen, as on the menu's language panel, so the texts that follow the language
  # (the place-name banner, hints) show.
  "$binary" --headless --data-dir "$data" --scenario "$work/english.scenario" > /dev/null
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    xvfb-run -a -s "-screen 0 1280x800x24" \
    "$binary" --scene-dir "$work/scenes" --scene "shots/$name" --data-dir "$data" \
    --screenshot-at "$seconds" --screenshot-path "$out/$name.png" \
    ${SHADOWS:+--shadows "$SHADOWS"}
  echo "$out/$name.png"
done
