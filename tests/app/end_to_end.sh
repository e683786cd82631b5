#!/usr/bin/env bash
# Runs the built program on a virtual X server and goes through one pass as a user would:
# Cylinder, sizes 10, 10 and 100, Steric, kT, RUN, then QUIT in the graph window. Passes when
# the program ends with status 0. Leaves a screenshot of each window in the artefact folder.
#
#   end_to_end.sh PROGRAM ARTEFACT_FOLDER
set -euo pipefail

program=$1
artefacts=$2
mkdir -p "$artefacts"

if [ "${VELTRANE_ON_DISPLAY:-}" != 1 ]; then
    # Start again inside a fresh X server of its own, whatever display the caller has.
    export VELTRANE_ON_DISPLAY=1
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x800x24" "$0" "$@"
fi

# The program must talk to the X server, not to the offscreen platform that GUI tests use.
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

# Every wait is bounded, so that a program that misbehaves fails the test instead of hanging it.
wait_for_window() {  # NAME -> window id
    timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true
}

# A click at a point inside a window, in that window's own pixels.
click_at() {  # WINDOW X Y
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
    sleep 0.15
}

# Replaces the text of the entry field at a point: click into it, select all, type.
type_at() {  # WINDOW X Y TEXT
    click_at "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$4"
}

snap() {  # WINDOW FILE
    sleep 0.3
    import -window "$1" "$artefacts/$2"
}

"$program" 2>"$artefacts/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Points inside the widgets: each widget's top-left corner from the layout, plus a few pixels.
input=$(wait_for_window Veltrane)
[ -n "$input" ] || { echo "the input window did not open"; exit 1; }
xdotool windowfocus --sync "$input" || true
snap "$input" input-1-particle-stage.png
click_at "$input" 210 83    # "Cylinder (side by side)" at (200, 75)
click_at "$input" 60 200    # "OK ?" at (40, 190)
snap "$input" input-2-geometry-stage.png

type_at "$input" 145 270 10    # radius1_in at (120, 260)
type_at "$input" 355 270 10    # radius2_in at (330, 260)
type_at "$input" 145 300 100   # length_in at (120, 290)
click_at "$input" 170 364      # "Steric" at (160, 355)
click_at "$input" 470 364      # "kT" at (460, 355)
click_at "$input" 60 410       # "OK ?" at (40, 400)
snap "$input" input-3-parameter-stage.png
click_at "$input" 60 695       # "RUN" at (40, 685)

graph=$(wait_for_window Graph)
[ -n "$graph" ] || { echo "the graph window did not open"; exit 1; }
snap "$graph" graph-window.png
click_at "$graph" 630 700      # "QUIT" at (610, 690)

# The program must end by itself, with success.
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end after QUIT"
    exit 1
fi
trap - EXIT
status=0
wait "$pid" || status=$?
echo "exit status $status"
[ -s "$artefacts/stderr.txt" ] && { echo "standard error:"; cat "$artefacts/stderr.txt"; }
exit "$status"
