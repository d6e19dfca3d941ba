#!/bin/sh
# The Assists page of the F1 panel in the real window: reached from the
# panel's Assists row, its values changed with the arrows, and the choices
# written to the settings file's [assists] section when the panel closes.
# KEEP_SHOTS=DIR keeps the screenshots.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
x_test "$1" xdotool import convert compare

# The panel's steel-blue rule down the left of its box (as in settings_panel.sh).
panel_shown() {
    [ "$(convert "$1" -crop 2x600+81+200 +repage -scale 1x1\! -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = "96,120,160" ]
}
# The page's heading row, 16 to 24 of the picture: light text only in the
# middle fifth for the short "Assists", across more for "Help and Settings".
heading_light() { light "$1" "$(at "$2" 9 "$3" 8 1280 960 0 32)"; }
assists_page() {
    panel_shown "$1" && [ "$(heading_light "$1" 136 48)" -gt 20 ] && [ "$(heading_light "$1" 96 32)" -eq 0 ]
}
main_page() {
    panel_shown "$1" && [ "$(heading_light "$1" 96 32)" -gt 20 ]
}
# A row's value "< 90 >" at x 170 of the picture, light pixels where text is.
value_changed() {
    [ "$(compare -metric AE "$WORK/assists-page.png" "$1" null: 2>&1)" -gt 50 ] 2>/dev/null
}

cd "$BUILD/data" || fail "no data folder"
start_game --window || fail "no window appeared"
WAIT_NUDGE="press Escape" wait_screen 60 title title_on_screen || fail "the title did not come"

WAIT_NUDGE="press F1" wait_screen 30 f1-main main_page || fail "F1 did not show the panel"
# From the first row up past Close, Best scores and Boss practice to
# Assists, and in.
press Up
press Up
press Up
press Up
press Return
wait_screen 30 assists-page assists_page || fail "the Assists row did not open its page"
press Right
wait_screen 30 assists-speed value_changed || fail "Right did not change the speed"
press Down
press Down
press Right
press Down
press Right
sleep 0.5
import -window root "$WORK/assists-changed.png" 2>/dev/null
press Escape
wait_screen 30 f1-back main_page || fail "Escape did not go back to the first page"
press Escape
i=0
while [ ! -s "$SETTINGS" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$SETTINGS" ] || fail "the assists were not written to $SETTINGS"
sed -n '/^\[assists\]/,$p' "$SETTINGS" >"$WORK/assists"
for line in 'speed = 90' 'ships = 5' 'flashing = limited' 'bullets = high-contrast'; do
    grep -qx "$line" "$WORK/assists" || fail "no '$line' in [assists]: $(cat "$WORK/assists")"
done
kill $GAME_PID; wait $GAME_PID 2>/dev/null
GAME_PID=
grep -q "^krolan-vistre:" "$WORK/stderr" && { cat "$WORK/stderr"; fail "the game wrote to stderr"; }
echo "ok: the Assists page opened, changed speed, flashing and bullets, and wrote them"
