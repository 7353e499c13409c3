#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes screenshots of Vistamond's pop-ups and small dialogs on a real X
# server: starts Xorg with the dummy video driver on a private display (its
# configuration, log and the program's home in a temporary folder), openbox
# as the window manager, and the program on a demo machine of its own; then
# opens the Options menu, the logo browser's Manage pop-up and the "Attach"
# name box of Choose machine..., and saves each window as a PNG in
# docs/screenshots/x11 (or the folder given as the first argument).
# X_SERVER=xvfb takes Debian's Xvfb instead of Xorg, to compare the two.
#
# The pictures are read from the screen itself (ImageMagick's import on the
# root window, cut to the window). `xwd -root` is not used: it rebuilds the
# screen window by window, by colormap, and shows every Qt top-level that lies
# wholly inside another one of the same program (which both have the same
# private colormap) as black, although the screen shows it painted.
set -euo pipefail
extra_packages=(xserver-xorg-core xserver-xorg-video-dummy xvfb openbox xdotool x11-utils imagemagick)
build_targets=(vistamond)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

out=${1:-"$root/docs/screenshots/x11"}
mkdir -p "$out"
work=$(mktemp -d)
pids=()
finish() {
    # Only the processes this script started are ended, newest first.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"

mkdir -p "$work/xorg.conf.d" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/xorg.conf" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 109.62 1280 1336 1472 1720 1024 1025 1028 1061
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024"
        Virtual 1280 1024
    EndSubSection
EndSection
EOF
# Xorg takes a configuration and a log file outside its own folders only
# from root; as another user, X_SERVER=xvfb works.
if [ "${X_SERVER:-xorg}" = xvfb ]; then
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xorg.log" 2>&1 &
else
    Xorg "$DISPLAY" -noreset -nolisten tcp -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
        -logfile "$work/xorg.log" >"$work/xorg.out" 2>&1 &
fi
pids+=($!)
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { cat "$work/xorg.log" >&2; echo "the X server did not start" >&2; exit 1; }

# The window manager and the program keep their settings in the temporary home.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

"$BUILD_DIR/app/vistamond" --machine "$work/machine" >"$work/vistamond.log" 2>&1 &
pids+=($!)

# The window titled to match the pattern, once it is shown and stays: a
# dialog's first window may go again while Qt sets it up.
shown_window() {
    local id
    for _ in $(seq 60); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
        sleep 0.5
        if [ -n "$id" ] && xwininfo -id "$id" >/dev/null 2>&1; then
            echo "$id"
            return 0
        fi
    done
    echo "no window titled $1 is shown" >&2
    return 1
}

# The top-most pop-up of the program that is shown: menus are
# override-redirect windows, which the window manager neither frames nor lists.
shown_popup() {
    local id
    for _ in $(seq 20); do
        sleep 0.3
        # xwininfo lists the top-most window first.
        for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
            xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"vistamond"' || continue
            echo "$id"
            return 0
        done
    done
    echo "no pop-up of the program is shown" >&2
    return 1
}

# Saves window ID (without the window manager's frame) as OUT.png, as the
# screen shows it.
capture() {
    local id=$1 name=$2 x y w h
    [ -n "$id" ] || exit 1
    sleep 0.7
    read -r x y w h < <(xwininfo -id "$id" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
    echo "$out/$name.png: ${w}x${h} at $x,$y"
}

main=$(shown_window '^Vistamond')
sleep 1
xdotool windowactivate --sync "$main"
capture "$main" main-window

# The Options menu, which lies inside the main window.
xdotool key --clearmodifiers alt+o
options=$(shown_popup)
capture "$options" options-menu
capture "$main" main-window-with-options-menu
xdotool key Escape
sleep 0.3

# The logo browser (Logo > Logo browser...) and its Manage pop-up, opened
# from the keyboard at the current file.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key b
browser=$(shown_window '^Logo browser')
xdotool windowactivate --sync "$browser"
capture "$browser" browser
# A click on the empty part of the file view gives it the focus; then into
# the folder of the original logos (below "..") and onto its first file.
xdotool mousemove --window "$browser" 150 150 click 1
sleep 0.3
xdotool key Down Down Return
sleep 0.5
xdotool key Down Down
sleep 0.5
xdotool key --clearmodifiers shift+F10
manage=$(shown_popup)
capture "$manage" browser-manage-menu
# The pop-up on the browser, as the user sees it.
capture "$browser" browser-with-manage-menu
xdotool key Escape
sleep 0.3
xdotool key --clearmodifiers alt+F4
sleep 0.5

# Options > Choose machine..., Attach drive..., a folder, and the name box.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+o
sleep 0.3
xdotool key m
chooser=$(shown_window '^Choose machine')
capture "$chooser" machine-chooser
mkdir -p "$work/drive"
xdotool key --clearmodifiers alt+d
picker=$(shown_window 'Windows drive')
xdotool windowactivate --sync "$picker"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/drive"
xdotool key Return
name_box=$(shown_window '^Attach$')
capture "$name_box" machine-attach-name
capture "$chooser" machine-chooser-with-attach-name
xdotool key Escape
