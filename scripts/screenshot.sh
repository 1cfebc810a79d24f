#!/usr/bin/env bash
# Remakes the README's picture, doc/screenshot.svg: the viewer on the tour
# sample in a real 80 x 25 terminal (tmux), captured with its colours and
# drawn as SVG by scripts/ansi2svg.pl. Run it again whenever the screen
# changes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" tmux perl
cmake -S "$top" -B "$top/build" > /dev/null
cmake --build "$top/build" -j "$(nproc)" --target kelmot > /dev/null

server="kelmot-screenshot-$$"
tmux_() { tmux -L "$server" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
tmux_ new-session -d -s shot -x 80 -y 25 \
    "env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 $top/build/kelmot $top/samples/tour.hobeta; sleep 5"
tmux_ set-option -g status off > /dev/null
for _ in $(seq 100); do
    tmux_ capture-pane -p -t shot | grep -q 'NAME:' && break
    sleep 0.05
done
tmux_ capture-pane -p -e -N -t shot | perl "$top/scripts/ansi2svg.pl" 80 25 > "$top/doc/screenshot.svg"
tmux_ send-keys -t shot F10
echo "wrote doc/screenshot.svg"
