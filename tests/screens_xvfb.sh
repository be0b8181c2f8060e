#!/bin/sh
# Runs the real game under Xvfb, clicks through the main menu to the scenario
# lists and on into a campaign's first battle with the desktop's own input,
# and saves a screenshot of every window on the way. Arguments: the game, the XWD-to-PNG tool, the data folder, the
# folder for the screenshots, Xvfb's frame-buffer folder.
set -eu
game=$1 xwdpng=$2 gamedir=$3 out=$4 fb=$5
mkdir -p "$out"
cd "$gamedir"
"$game" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wid=$(timeout 20 xdotool search --sync --name '^Tallorn$' | head -n 1)
[ -n "$wid" ] || { echo "no game window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"

shot() {
    sleep "${2:-0.6}"
    "$xwdpng" "$fb/Xvfb_screen0" "$out/$1.png" "$X" "$Y" 800 600
}
click() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.3
}

shot 01_loading 1.0
shot 02_menu 4.5
click 87 65        # NEW MISSION
shot 03_difficulty
click 145 327      # CADET
shot 04_difficulty_cadet
click 400 561      # OK
shot 05_mission_list
click 100 120      # another row
shot 06_mission_row
click 438 576      # BACK TO MENU
click 86 180       # DEATH MATCH
click 400 561      # OK
shot 07_deathmatch_list
click 438 576      # BACK TO MENU
click 88 505       # ABOUT
shot 08_about
click 327 400      # closes the message
click 87 122       # NEW CAMPAIGN
click 400 561      # OK
click 100 95       # the second campaign
shot 09_campaign_list
click 680 576      # START GAME: the nation page
shot 10_nation_page
click 400 561      # OK: the campaign's first briefing
shot 11_briefing 1.5
click 711 562      # OK: the mission picture
shot 12_mission_picture
click 400 300      # the battle, with its turn message
shot 13_turn_message 2.5
click 327 400      # closes the message
shot 14_battle 1.0
xdotool key alt+F4 # "GAME OVER. NEXT TIME USE EXIT BUTTON"
shot 15_game_over
# The box's OK ends the program; on a slow machine a key may come before the
# window it is meant for, so both are sent again until the game has ended.
i=0
while kill -0 $pid 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 20 ] || { echo "the game did not end"; exit 1; }
    xdotool key Return
    sleep 0.5
    kill -0 $pid 2>/dev/null || break
    [ $((i % 3)) -ne 0 ] || xdotool key alt+F4
    sleep 0.3
done
trap - EXIT
wait $pid
