/*
 * Gives the bot's players their view of the running game and their hold on its keys. It reads the
 * game's global flow and actor list directly, and one table of bits and words serves both key
 * presses and timeline text, so the two agree.
 */
#include "bot/game_view.h"

#include "actors/player/player_ship.h"
#include "flow/game_flow.h"
#include "headless/headless.h"
#include "settings/key_timeline.h"
#include "shell/entry.h"
#include "world/actor.h"

namespace bot {

namespace {

const struct {
    uint8_t bit;
    const char* word;
} kWords[] = {{BitEnter, "enter"}, {BitShift, "shift"}, {BitCtrl, "ctrl"},   {BitEsc, "esc"},
              {BitLeft, "left"},   {BitUp, "up"},       {BitRight, "right"}, {BitDown, "down"}};

}  // namespace

int32_t Scene() {
    return krolan::activeFlow ? krolan::activeFlow->scene : -1;
}

const krolan::PlayerShip* Ship() {
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        if (a->kind == krolan::KindPlayerShip) return static_cast<const krolan::PlayerShip*>(a);
    }
    return nullptr;
}

void ApplyKeys(uint8_t keys) {
    // Keys are released first because the loop only presses; without this, keys from the last pass
    // would stay down.
    headless::ReleaseAllKeys();
    for (int i = 0; i < 8; ++i) {
        if (keys & kWords[i].bit) headless::SetKey(krolan::KeyCodeOf(kWords[i].word), true);
    }
}

std::string TimelineText(const std::vector<uint8_t>& held) {
    std::string text;
    uint8_t before = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        if (held[i] == before) continue;
        before = held[i];
        // Pass numbers start at 1: held keys {0, 4, 4, 0} give "2 ctrl" and then a bare "4", which
        // releases everything.
        text += std::to_string(i + 1);
        for (const auto& w : kWords) {
            if (before & w.bit) {
                text += ' ';
                text += w.word;
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace bot
