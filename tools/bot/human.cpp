/*
 * Plays one game from an idle hook while reacting to a delayed picture of it. An idle call closes
 * a pass, asks Decide for the next keys, records them and holds them; during the stage Decide
 * hands over to Steer. Steer updates the statistics from the game as it is now, then stores a
 * snapshot from Look and steers by an older one, so the delay affects the steering and not the
 * report. A run normally ends inside Decide or Steer, which pass the result of Finish to
 * std::exit.
 */
#include "bot/human.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/player/player_ship.h"
#include "flow/game_flow.h"
#include "headless/headless.h"
#include "shell/entry.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace bot {

namespace {

constexpr int kStepMs = 14;

// How far ahead (in passes) a move is judged, and how long a short move is held.
constexpr int kHorizon = 36;
constexpr int kShortMove = 10;
// Passes between two looks at the same object, to tell how it moves.
constexpr int kMotionSpan = 4;

// Opposite keys cancel out. The 2 is the ship's assumed speed in pixels per pass, used both to
// work out where it is now and to look ahead.
int DeltaX(uint8_t move) {
    return (move & BitRight ? 2 : 0) - (move & BitLeft ? 2 : 0);
}
int DeltaY(uint8_t move) {
    return (move & BitDown ? 2 : 0) - (move & BitUp ? 2 : 0);
}

// Edges are half-open: boxes that merely touch, such as one ending at x = 10 and one starting
// there, don't overlap.
bool Overlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

double Seconds(int64_t passes) {
    return double(passes) * kStepMs / 1000.0;
}

}  // namespace

HumanPlayer::HumanPlayer(const HumanOptions& options)
    : options_(options), rng_(options.seed * 2654435761u + 12345u) {}

// The hook keeps a pointer to this object, so the player must outlive the game loop.
void HumanPlayer::Install() {
    headless::SetIdleHook([this] { OnIdle(); });
}

uint32_t HumanPlayer::Random() {
    rng_ = rng_ * 1664525u + 1013904223u;
    // The low bits of a generator that wraps at a power of two repeat quickly, so the lowest eight
    // are dropped before callers take a remainder.
    return rng_ >> 8;
}

void HumanPlayer::OnIdle() {
    passes_.EndPass();
    const int64_t pass = passes_.Next();
    const uint8_t keys = Decide(pass);
    held_.push_back(keys);
    ApplyKeys(keys);
    passes_.BeginPass();
}

uint8_t HumanPlayer::Decide(int64_t pass) {
    if (pass > options_.limit) std::exit(Finish("the pass limit was reached"));
    const int32_t scene = Scene();
    if (pass == kSkipOpeningPass) return BitEsc;
    if (pass == kStartGamePass) return BitEnter;
    if (scene == krolan::SceneStage) return Steer(pass);
    // The logo also shows before the game starts; a stage must have been played for it to mean
    // that the game is over.
    if (stageStart_ != 0 && scene == krolan::SceneLogo) {
        if (logoPass_ == 0) logoPass_ = pass;
        std::exit(Finish("game over"));
    }
    return 0;
}

HumanPlayer::Snapshot HumanPlayer::Look() const {
    Snapshot s;
    const int32_t cameraX = krolan::stage.cameraX;
    s.cameraY = krolan::stage.cameraY;
    const krolan::PlayerShip* ship = Ship();
    if (ship != nullptr) {
        s.ship = true;
        s.shipScreenX = ship->x - cameraX;
        s.shipWorldY = ship->y;
    }
    int32_t best = -1;
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        const bool shot = a->group == krolan::GroupEnemyShot;
        if (a->kind >= krolan::KindPowerUpFrontCannon && a->kind <= krolan::KindPowerUpOptions) {
            // A power-up sets the target wherever it stands in the list: it overwrites an enemy
            // chosen earlier, and the powerUp check below keeps later enemies from replacing it.
            s.targetY = a->y + 6;
            s.powerUp = true;
            best = 0;
        }
        if (!shot && a->group != krolan::GroupEnemy) continue;
        if (a->hitCount <= 0) continue;
        // The union starts inside out, with left and top far above right and bottom, so the first
        // box replaces all four edges. The hitCount check above guarantees that there is one.
        Thing t{a, a->kind, a->x - cameraX, a->y, 1 << 20, 1 << 20, -(1 << 20), -(1 << 20), shot};
        for (int i = 0; i < a->hitCount && i < krolan::Actor::kMaxHitBoxes; ++i) {
            const krolan::HitBox& h = a->hitBoxes[i];
            t.left = std::min(t.left, h.left);
            t.top = std::min(t.top, h.top);
            t.right = std::max(t.right, h.right);
            t.bottom = std::max(t.bottom, h.bottom);
        }
        // Only what is on the screen can be seen.
        if (t.screenX + t.right < 0 || t.screenX + t.left >= 320) continue;
        if (a->y + t.bottom < s.cameraY || a->y + t.top >= s.cameraY + 200) continue;
        s.things.push_back(t);
        if (shot || s.powerUp) continue;
        // Something to shoot: the nearest enemy ahead, level with it; the
        // boss by its open section.
        int box = 0;
        if (a->kind == krolan::KindStageBoss && a->hitCount >= 2) box = 1;
        const krolan::HitBox& h = a->hitBoxes[box];
        const int32_t ex = t.screenX + (h.left + h.right) / 2;
        const int32_t ey = a->y + (h.top + h.bottom) / 2;
        if (s.ship && ex < s.shipScreenX + 20) continue;
        // Being level counts four times as much as being near. An enemy 40 pixels off level and
        // 100 ahead scores 40 + 25 = 65, and loses to a level one 200 ahead, which scores 50.
        const int32_t score =
            s.ship ? std::abs(ey - (s.shipWorldY + 8)) + (ex - s.shipScreenX) / 4 : ex;
        if (best < 0 || score < best) {
            best = score;
            s.targetY = ey;
        }
    }
    return s;
}

uint8_t HumanPlayer::Steer(int64_t pass) {
    const krolan::GameState& g = krolan::gameState;
    if (stageStart_ == 0) stageStart_ = pass;
    // A ship is lost when it leaves the list during play (the last one too,
    // which takes no reserve ship).
    const bool ship = Ship() != nullptr;
    // Compares with the last pass, so one loss is counted once however long the ship stays away. A
    // ship that leaves after the boss has fallen is not a loss.
    if (hadShip_ && !ship && !g.bossDefeated) {
        ++shipsLost_;
        losses_.push_back(pass);
        // Still holds the answer from the pass before, when the ship was last there; the scan
        // below works it out anew.
        if (laserCruiserOnScreen_) ++lossesBesideLaserCruiser_;
    }
    hadShip_ = ship;
    furthestCamera_ = std::max(furthestCamera_, krolan::stage.cameraX);
    bool boss = false;
    int onScreen = 0, hostile = 0;
    laserCruiserOnScreen_ = false;
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        if (a->kind == krolan::KindStageBoss) boss = true;
        if (a->group == krolan::GroupEnemy) {
            const int32_t sx = a->x - krolan::stage.cameraX;
            // The range is wider than the 320-pixel screen, so enemies just entering or leaving
            // still count as something to shoot.
            if (sx < 340 && sx > -100) {
                ++onScreen;
                hostile += a->kind != krolan::KindItemCarrier;
                if (a->kind == krolan::KindLaserCruiser) laserCruiserOnScreen_ = true;
            }
        }
    }
    laserCruiserPasses_ += laserCruiserOnScreen_;
    if (boss && bossSeen_ == 0) bossSeen_ = pass;
    if (g.bossDefeated && bossDown_ == 0) {
        bossDown_ = pass;
        std::exit(Finish("boss destroyed"));
    }
    // Dead air: stretches of the scrolling part with nothing to shoot.
    if (bossSeen_ == 0) {
        ++scrollPasses_;
        if (onScreen == 0) {
            ++emptyPasses_;
            if (++emptyRun_ > longestEmpty_) {
                longestEmpty_ = emptyRun_;
                // Updated whenever the record grows, so it ends up as the camera position at the
                // end of the longest stretch.
                longestEmptyEnd_ = krolan::stage.cameraX;
            }
        } else {
            emptyRun_ = 0;
        }
        // Nothing hostile: no enemy but carriers, after the quiet first 8 s.
        const bool late = stageStart_ != 0 && Seconds(pass - stageStart_) > 8.0;
        if (hostile == 0 && late) {
            if (++lateEmptyRun_ > longestLateEmpty_) {
                longestLateEmpty_ = lateEmptyRun_;
                longestLateEmptyEnd_ = krolan::stage.cameraX;
            }
        } else {
            lateEmptyRun_ = 0;
        }
    }

    seen_.push_back(Look());
    // Rounds the delay to the nearest pass: 250 ms gives (250 + 7) / 14 = 18. Negative delays
    // become 0.
    const size_t delay = size_t(std::max(0, (options_.delayMs + kStepMs / 2) / kStepMs));
    while (seen_.size() > delay + kMotionSpan + 1) seen_.pop_front();
    // With a delay of 18 the queue holds up to 23 snapshots, so the view is index 4 and the one
    // four passes before it is index 0. Until the queue is long enough the oldest snapshot serves,
    // and the view is less late than asked.
    const Snapshot& view = seen_[seen_.size() > delay ? seen_.size() - 1 - delay : 0];
    const Snapshot* before = nullptr;
    const size_t viewIndex = seen_.size() > delay ? seen_.size() - 1 - delay : 0;
    if (viewIndex >= size_t(kMotionSpan)) before = &seen_[viewIndex - kMotionSpan];

    const bool running = g.playState == krolan::PlayStateRunning &&
                         g.nextPlayState == krolan::PlayStateRunning && !g.paused;
    // The ship must be there in the delayed view too, so a new ship just fires until the player
    // could have seen it. Clearing the moves keeps those of the old ship out of the new one's
    // estimated position.
    if (!running || !view.ship) {
        myMoves_.clear();
        move_ = 0;
        return BitCtrl;
    }

    if (pass >= nextDecision_) {
        // Where the ship is now, as far as the player can tell: where it was
        // seen, moved by the keys held since.
        int32_t sx = view.shipScreenX, wy = view.shipWorldY;
        // The view is delay passes old, so exactly that many recent moves are missing from it.
        // Fewer are replayed when play has only just begun.
        const size_t since = std::min(myMoves_.size(), delay);
        for (size_t i = myMoves_.size() - since; i < myMoves_.size(); ++i) {
            // The limits stop the estimate from running past the edge of the playfield while a key
            // is held against it.
            sx = std::clamp(sx + DeltaX(myMoves_[i]), 4, 284);
            wy = std::clamp(wy + DeltaY(myMoves_[i]), 10, 380);
        }
        // How each thing seen was moving, per pass.
        struct Motion {
            const Thing* thing;
            double vx, vy;
            bool known;
        };
        std::vector<Motion> motions;
        for (const Thing& t : view.things) {
            // A thing without an earlier sighting gets a guess: shots stand still, enemies drift
            // left by 2 pixels a pass.
            Motion m{&t, t.shot ? 0.0 : -2.0, 0.0, false};
            if (before != nullptr) {
                for (const Thing& b : before->things) {
                    // The kind is compared as well as the address, because an actor of another
                    // kind may have taken over the same address in between.
                    if (b.id == t.id && b.kind == t.kind) {
                        m.vx = double(t.screenX - b.screenX) / kMotionSpan;
                        m.vy = double(t.worldY - b.worldY) / kMotionSpan;
                        m.known = true;
                        break;
                    }
                }
            }
            motions.push_back(m);
        }
        int64_t bestCost = 0;
        uint8_t bestMove = move_;
        bool first = true;
        for (uint8_t move : kMoves) {
            for (int hold : {kShortMove, kHorizon}) {
                // Standing still is the same plan for both hold times, so it is judged once. That
                // leaves 17 plans.
                if (move == 0 && hold == kShortMove) continue;
                int64_t cost = 0;
                int32_t px = sx, py = wy;
                for (int t = 1; t <= kHorizon; ++t) {
                    if (t <= hold) {
                        px = std::clamp(px + DeltaX(move), 4, 284);
                        py = std::clamp(py + DeltaY(move), 10, 380);
                    }
                    // Judging every second pass halves the work; the ship moves at most 4 pixels
                    // on an axis in between.
                    if (t % 2) continue;
                    // Things are known as they were delay passes ago, so their movement covers the
                    // delay as well as the look ahead: at a delay of 18 and t = 2 that is 20
                    // passes.
                    const double age = double(delay) + t;
                    for (const Motion& m : motions) {
                        const Thing& th = *m.thing;
                        // The ship is judged larger than it is, to allow for wrong guesses. Shots
                        // with unknown motion get the widest margin.
                        const int margin = th.shot ? (m.known ? 3 : 6) : 5;
                        const int qx = th.screenX + int(m.vx * age),
                                  qy = th.worldY + int(m.vy * age);
                        if (Overlap(px + 1 - margin, py + 4 - margin, px + 32 + margin,
                                    py + 12 + margin, qx + th.left, qy + th.top, qx + th.right,
                                    qy + th.bottom)) {
                            // Early collisions cost most: 33333 at t = 2 and 5000 at t = 36. Even
                            // a late one normally outweighs the wishes about position below.
                            cost += 200000 / (t + 4);
                        }
                    }
                }
                // Where the player would like to be: level with the target, in
                // the left half of the screen, away from the world's edges.
                const int32_t targetY = view.targetY >= 0 ? view.targetY : view.cameraY + 100;
                cost += 3 * std::abs(py + 8 - targetY);
                // Columns 40 to 120 cost nothing. With a power-up out the free range reaches 280,
                // so the ship may cross the screen for it.
                cost += 4 * std::max(0, std::abs(px - 80) - (view.powerUp ? 200 : 40));
                if (py < 24 || py > 366) cost += 80;
                // The random part makes the play vary with the seed, and the bonus for the current
                // move keeps the ship from wavering between plans of nearly equal cost.
                cost += Random() % 60;
                if (move == move_) cost -= 40;
                if (first || cost < bestCost) {
                    bestCost = cost;
                    bestMove = move;
                    first = false;
                }
            }
        }
        move_ = bestMove;
        // The next choice comes 4 to 8 passes later, about 56 to 112 ms; until then the same move
        // stays held.
        nextDecision_ = pass + 4 + Random() % 5;
    }
    myMoves_.push_back(move_);
    while (myMoves_.size() > delay + 1) myMoves_.pop_front();
    return uint8_t(move_ | BitCtrl);
}

int HumanPlayer::Finish(const char* how) {
    if (!options_.out.empty()) {
        std::string text = "# Played by krolan-bot --human " + std::to_string(options_.delayMs) +
                           " --seed " + std::to_string(options_.seed) + ".\n" + TimelineText(held_);
        FILE* out = std::fopen(options_.out.c_str(), "w");
        if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::fprintf(stderr, "krolan-bot: cannot write %s\n", options_.out.c_str());
        }
        if (out) std::fclose(out);
    }
    // Pass 0 means that the event never happened and is reported as -1; other passes become
    // seconds since the stage began.
    auto since = [&](int64_t pass) { return pass > 0 ? Seconds(pass - stageStart_) : -1.0; };
    std::printf(
        "{\"end\":\"%s\",\"delayMs\":%d,\"seed\":%u,\"shipsLost\":%d,\"furthestCameraX\":%d,"
        "\"firstLossSeconds\":%.2f,\"bossSeenSeconds\":%.2f,\"bossDownSeconds\":%.2f,"
        "\"score\":%d,\"longestEmptySeconds\":%.2f,\"longestEmptyEndsAtCameraX\":%d,"
        "\"emptyShare\":%.3f,\"longestNoHostileAfter8Seconds\":%.2f,"
        "\"longestNoHostileEndsAtCameraX\":%d,\"laserCruiserSeconds\":%.2f,"
        "\"lossesBesideLaserCruiser\":%d,\"losses\":[",
        how, options_.delayMs, options_.seed, shipsLost_, furthestCamera_,
        losses_.empty() ? -1.0 : since(losses_[0]), since(bossSeen_), since(bossDown_),
        krolan::gameState.score, Seconds(longestEmpty_), longestEmptyEnd_,
        scrollPasses_ ? double(emptyPasses_) / double(scrollPasses_) : 0.0,
        Seconds(longestLateEmpty_), longestLateEmptyEnd_, Seconds(laserCruiserPasses_),
        lossesBesideLaserCruiser_);
    for (size_t i = 0; i < losses_.size(); ++i)
        std::printf("%s%.2f", i ? "," : "", since(losses_[i]));
    std::printf("]}\n");
    std::fflush(stdout);
    // Becomes the exit code: reaching the boss is enough for 0, even if the game was lost to it.
    return bossSeen_ != 0 ? 0 : 1;
}

}  // namespace bot
