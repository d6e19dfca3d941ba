# A key timeline of random play for krolan-replay, the same on every machine
# (a Park-Miller generator, not awk's own rand):
#   awk -v passes=N -v seed=S [-v start=P] -f random_keys.awk
# (lines from pass P on, 1 unless told).
# Stretches of 4 to 160 passes hold a random set of keys: fire most of the
# time, the arrows, weapon switch, Escape for the pause menu and the opening,
# Enter for the menus; now and then the window loses and regains the focus.
# It never chooses "Quit Game": before any Enter that could meet the title's
# cursor on it, the up arrow alone is held for two passes.
function next_random() {
    state = (state * 16807) % 2147483647
    return state
}
function chance(percent) { return next_random() % 100 < percent }
function between(low, high) { return low + next_random() % (high - low + 1) }

BEGIN {
    state = seed % 2147483646 + 1
    cursorMayBeOnQuit = 0
    pass = start > 1 ? start : 1
    while (pass <= passes) {
        keys = ""
        if (chance(70)) keys = keys " ctrl"
        if (chance(30)) keys = keys " up"
        if (chance(30)) keys = keys " down"
        if (chance(30)) keys = keys " left"
        if (chance(30)) keys = keys " right"
        if (chance(8)) keys = keys " shift"
        if (chance(6)) keys = keys " esc"
        enter = chance(7)
        if (enter) {
            if (cursorMayBeOnQuit) {
                print pass, "up"
                pass += 2
                cursorMayBeOnQuit = 0
            }
            keys = keys " enter"
        } else if (keys ~ / down/) {
            cursorMayBeOnQuit = 1
        }
        length_ = between(4, 160)
        # Escape and Enter are presses: held briefly, then let go.
        if (keys ~ /esc|enter/ && length_ > 12) length_ = between(2, 12)
        print pass, substr(keys, 2)
        pass += length_
        if (chance(1)) {
            print pass, "deactivate"
            pass += between(1, 40)
            print pass, "activate"
            pass += 1
        }
    }
}
