#!/bin/sh
# Runs the real game in its data folder under Xvfb and drives it with the
# desktop's own input at three window sizes: from the main menu through the
# difficulty page and the scenario lists, the campaign's nation page, briefing
# and mission picture into its first battle, where a ship moves and the
# headquarters opens. Each size leaves another way, so that every way out is
# taken: the headquarters' EXIT TO MENU and then the menu's EXIT GAME (800 x 600),
# the headquarters' EXIT TO WINDOWS (1200 x 900), Alt+F4 in the battle window
# (1600 x 1200). The game must end by itself with code 0. A screenshot of every
# window on the way goes to OUT/<width>x<height>/; at a whole multiple of
# 800 x 600 each one must show the screen scaled pixel for pixel.
# Arguments: the game, the XWD-to-PNG tool, the data folder, the folder for the
# screenshots, Xvfb's frame-buffer folder (its screen 1700 x 1300).
set -eu
game=$1 xwdpng=$2 gamedir=$3 out=$4 fb=$5
screen=$fb/Xvfb_screen0
mkdir -p "$out"
rm -f "$out"/*.png  # left from an older layout of the folder
cd "$gamedir"

pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true' EXIT

fail() {
    echo "${W}x$H, $step: $*" >&2
    exit 1
}

# The frame buffer's checksum. The pointer is parked in the screen's far corner,
# outside the game's window, so that neither it nor a hint is in the picture.
sum() { cksum <"$screen" | cut -d' ' -f1; }
park() { xdotool mousemove 1699 1299; }

# settle [CHANGE] [STILL] [CAP] [blinks]: waits until the screen differs from
# $before (at most CHANGE tenths of a second), then until it has held still for
# STILL tenths, which it must do within CAP tenths. The battle window blinks its
# selected unit and never holds still: with "blinks" it is enough to wait CAP.
settle() {
    n=0
    while [ "$(sum)" = "$before" ]; do
        n=$((n + 1))
        [ $n -le "${1:-150}" ] || fail "the screen did not change"
        sleep 0.1
    done
    last=$(sum) still=0 n=0
    while [ $still -lt "${2:-5}" ]; do
        n=$((n + 1))
        if [ $n -gt "${3:-100}" ]; then
            [ "${4:-}" = blinks ] || fail "the screen did not hold still"
            break
        fi
        sleep 0.1
        now=$(sum)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
    done
}

shot() {
    "$xwdpng" "$screen" "$dir/$1.png" "$X" "$Y" "$W" "$H" "$block" || fail "not scaled pixel for pixel"
}

# The cruiser's hull where the battle starts, cut from the screen into FILE.
hull() {
    "$xwdpng" "$screen" "$dir/$1" $((X + 515 * W / 800)) $((Y + 184 * H / 600)) $((65 * W / 800)) $((11 * H / 600))
}

# A click at a point of the game's 800 x 600 screen, scaled to the window.
click() {
    xdotool mousemove $((X + $1 * W / 800 + W / 1600)) $((Y + $2 * H / 600 + H / 1200)) click "${3:-1}"
    park
}

# act NAME X Y [BUTTON] [CHANGE] [BLINKS]: clicks, waits for the screen (see
# settle; in the battle window at most BLINKS tenths) and saves it as NAME.
act() {
    step=$1
    before=$(sum)
    click "$2" "$3" "${4:-1}"
    if [ -n "${6:-}" ]; then settle "${5:-150}" 5 "$6" blinks; else settle "${5:-150}"; fi
    shot "$1"
}

# run W H WAY: one play-through at a window of W x H, leaving by WAY.
run() {
    W=$1 H=$2 way=$3 step=start
    dir=$out/${W}x$H block=1
    [ $((W % 800)) -ne 0 ] || [ $((W * 3)) -ne $((H * 4)) ] || block=$((W / 800))
    rm -rf "$dir"
    mkdir -p "$dir"
    park
    before=$(sum)
    "$game" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Tallorn$' | head -n 1)
    [ -n "$wid" ] || fail "no game window"
    # No window manager here: the window is moved and sized directly.
    xdotool windowmove "$wid" 0 0 windowsize "$wid" "$W" "$H"
    n=0
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [ "$WIDTH" != "$W" ] || [ "$HEIGHT" != "$H" ] || [ "$X" != 0 ] || [ "$Y" != 0 ] || break
        n=$((n + 1))
        [ $n -le 100 ] || fail "the window is ${WIDTH}x$HEIGHT at $X,$Y"
        sleep 0.1
    done

    step=01_loading
    settle 200 5 30 blinks  # it may still be loading
    shot 01_loading
    # The loading window ends with a pause of 2.5 s and closes by itself: the
    # menu is the first picture after it that holds still for longer.
    step=02_menu before=$(sum)
    settle 300 30 300
    shot 02_menu
    act 03_difficulty 87 65          # NEW MISSION
    act 04_difficulty_cadet 145 327  # CADET
    act 05_mission_list 400 561      # OK
    act 06_mission_row 100 120       # the third mission
    act 07_menu 438 576              # BACK TO MENU
    act 08_deathmatch_difficulty 86 180
    act 09_deathmatch_list 400 561   # OK
    act 10_menu 438 576              # BACK TO MENU
    act 11_about 88 505              # ABOUT
    act 12_menu 327 400              # closes the message
    act 13_campaign_difficulty 87 122
    act 14_campaign_list 400 561     # OK
    act 15_campaign_row 100 95       # the second campaign
    act 16_nation_page 680 576       # START GAME
    act 17_briefing 400 561          # OK: the campaign's first briefing
    act 18_mission_picture 711 562   # OK
    act 19_turn_message 400 300 1 300 # the battle, with its turn message
    act 20_battle 327 400 1 150 15   # closes the message; the cruiser is selected
    hull before.png
    # A right click two cells to its west and one north, inside its range, moves it.
    act 21_ship_moved 441 147 3 150 20
    hull after.png
    ! cmp -s "$dir/before.png" "$dir/after.png" || fail "the cruiser did not move"
    rm -f "$dir/before.png" "$dir/after.png"
    act 22_headquarters 783 478      # HQ
    case $way in
    menu)
        act 23_exit_to_menu 668 440      # "Are you sure you want to quit the mission?"
        act 24_mission_aborted 358 334   # Yes
        act 25_menu 766 12               # OK
        step=exit_game
        click 88 557                     # EXIT GAME
        ;;
    windows)
        act 23_exit_to_windows 667 487   # "Are you sure you want to quit the game?"
        step=yes
        click 358 334                    # Yes
        ;;
    altf4)
        act 23_back_to_battle 666 535 1 150 15 # RETURN TO GAME
        step=24_game_over before=$(sum)
        xdotool windowfocus "$wid" key alt+F4
        settle
        shot 24_game_over                # "GAME OVER. NEXT TIME USE EXIT BUTTON"
        step=ok
        click 400 325                    # its OK
        ;;
    esac
    n=0
    while kill -0 $pid 2>/dev/null; do
        n=$((n + 1))
        [ $n -le 200 ] || fail "the game did not end"
        sleep 0.1
    done
    rc=0
    wait $pid || rc=$?
    pid=
    [ $rc -eq 0 ] || fail "the game ended with code $rc"
    # The next run must not find this one's window.
    n=0
    while xdotool search --name '^Tallorn$' >/dev/null 2>&1; do
        n=$((n + 1))
        [ $n -le 50 ] || fail "the game's window stayed"
        sleep 0.1
    done
}

run 800 600 menu
run 1200 900 windows
run 1600 1200 altf4
