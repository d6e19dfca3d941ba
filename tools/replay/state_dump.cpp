/*
 * Builds the one-line JSON snapshot of the game by reading its global state and appending to a
 * single string. DumpState opens the outer object, writes the loose values itself and hands the
 * same writer to the helpers, each of which adds one named member. The order of these calls is the
 * order of the members in the text. Nothing checks nesting, so every Open needs its matching
 * Close, and a helper may run only while the outer object is open.
 */
#include "replay/state_dump.h"

#include <cstdio>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/game_flow.h"
#include "replay/hit_points.h"
#include "shell/entry.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace replay {

namespace {

// Places commas through one flag instead of a stack of levels. Open('{'), Key("pass"), Int(5),
// Key("scene"), Int(-1) gives {"pass":5,"scene":-1 with a comma only before the second key. Keys
// are written without escaping, so they must be plain text.
class Json {
  public:
    void Raw(const char* s) { out_ += s; }
    void Key(const char* key) {
        Separator();
        out_ += '"';
        out_ += key;
        out_ += "\":";
        // The value after the colon must not get a comma.
        fresh_ = true;
    }
    void Int(int64_t v) {
        Separator();
        out_ += std::to_string(v);
    }
    void Bool(bool v) {
        Separator();
        out_ += v ? "true" : "false";
    }
    void Open(char c) {
        Separator();
        out_ += c;
        fresh_ = true;
    }
    void Close(char c) {
        out_ += c;
        // A closed container counts as a finished value, even an empty one, so what follows []
        // still gets its comma.
        fresh_ = false;
    }
    // Moves the text out, so this is the last call on a writer.
    std::string Take() { return std::move(out_); }

  private:
    void Separator() {
        if (!fresh_) out_ += ',';
        fresh_ = false;
    }
    std::string out_;
    bool fresh_ = true;
};

// Compares only the first voice of each slot, so a duplicate must be passed as the voice it came
// from. Gives -1 when no slot matches.
int32_t SlotOfVoice(platform::VoiceId original) {
    for (int32_t slot = 0; slot < krolan::SoundSlotCount; ++slot) {
        if (krolan::soundBank.slots[slot].voices[0] == original) return slot;
    }
    return -1;
}

void DumpGame(Json& j) {
    const krolan::GameState& g = krolan::gameState;
    j.Key("game");
    j.Open('{');
    j.Key("score");
    j.Int(g.score);
    j.Key("lives");
    j.Int(g.lives);
    j.Key("currentWeapon");
    j.Int(g.currentWeapon);
    j.Key("weaponLevel");
    j.Open('[');
    for (int32_t level : g.weaponLevel) j.Int(level);
    j.Close(']');
    j.Key("paused");
    j.Int(g.paused);
    j.Key("pauseChoice");
    j.Int(g.pauseChoice);
    j.Key("respawnDelay");
    j.Int(g.respawnDelay);
    j.Key("shipPending");
    j.Int(g.shipPending);
    j.Key("bossDefeated");
    j.Int(g.bossDefeated);
    j.Key("playState");
    j.Int(g.playState);
    j.Key("countdown");
    j.Int(g.countdown);
    j.Key("nextPlayState");
    j.Int(g.nextPlayState);
    j.Key("frameCounter");
    j.Int(g.frameCounter);
    j.Key("playerCenter");
    j.Open('[');
    j.Int(g.playerCenterX);
    j.Int(g.playerCenterY);
    j.Close(']');
    j.Key("stagePass");
    j.Int(g.stagePass);
    j.Key("jitterCount");
    j.Int(g.jitterCount);
    j.Key("startLives");
    j.Int(g.startLives);
    j.Close('}');
}

void DumpActors(Json& j) {
    j.Key("actors");
    j.Open('[');
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        j.Open('{');
        j.Key("kind");
        j.Int(a->kind);
        j.Key("x");
        j.Int(a->x);
        j.Key("y");
        j.Int(a->y);
        int32_t hp = 0;
        // An actor for which this returns false gets no "hp" member, which keeps it distinct from
        // one with 0.
        if (replay::HitPointsOf(*a, &hp)) {
            j.Key("hp");
            j.Int(hp);
        }
        j.Close('}');
    }
    j.Close(']');
}

void DumpSounds(Json& j, const std::vector<SoundStart>& sounds) {
    j.Key("sounds");
    j.Open('[');
    for (const SoundStart& s : sounds) {
        j.Open('[');
        // Each effect is a pair: slot 3 with pan 0 becomes [3,0].
        j.Int(SlotOfVoice(s.original));
        j.Int(s.pan);
        j.Close(']');
    }
    j.Close(']');
}

void DumpMusic(Json& j) {
    j.Key("music");
    j.Open('{');
    j.Key("state");
    j.Int(krolan::musicPlayer.state);
    j.Key("current");
    j.Int(krolan::musicPlayer.current);
    j.Key("repeat");
    j.Bool(krolan::musicPlayer.repeat);
    j.Close('}');
}

}  // namespace

std::string DumpState(int64_t pass, const std::vector<SoundStart>& sounds) {
    Json j;
    j.Open('{');
    j.Key("pass");
    j.Int(pass);
    // Null when no flow is active; the scene is then -1 and the other flow values 0, so the
    // members stay the same.
    const krolan::GameFlow* flow = krolan::activeFlow;
    j.Key("scene");
    j.Int(flow ? flow->scene : -1);
    j.Key("frameCount");
    j.Int(flow ? flow->frameCount : 0);
    j.Key("menuChoice");
    j.Int(flow ? flow->menuChoice : 0);
    j.Key("running");
    j.Int(flow ? flow->running : 0);
    j.Key("camera");
    j.Open('[');
    j.Int(krolan::stage.cameraX);
    j.Int(krolan::stage.cameraY);
    j.Close(']');
    DumpGame(j);
    j.Key("fade");
    j.Int(krolan::display.fadeLevel);
    DumpActors(j);
    DumpSounds(j, sounds);
    DumpMusic(j);
    j.Key("rand");
    j.Int(krolan::RandSeed());
    j.Close('}');
    return j.Take();
}

}  // namespace replay
