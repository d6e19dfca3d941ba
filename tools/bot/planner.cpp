/*
 * Plays the game by trying plans of held keys in forked copies of the process and following the
 * best one. From the idle hook, Decide leads through Search to Try, which forks; a copy returns up
 * the same calls into the game loop, plays its plan and sends an Outcome back through a pipe,
 * while the parent waits and picks a winner. The parent and its copies run the same methods, so
 * child_ has to be checked after any call that may fork. PassTimer is separate: it replays a
 * timeline and measures how long the passes take.
 */
#include "bot/planner.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/player/player_ship.h"
#include "flow/game_flow.h"
#include "headless/headless.h"
#include "replay/hit_points.h"
#include "seam/display.h"
#include "settings/demo.h"
#include "shell/entry.h"
#include "shell/practice.h"
#include "shell/replay_run.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace bot {

namespace {

// Passes a practice goes on after the boss falls.
constexpr int64_t kPracticeAfterBoss = 100;
// Passes the ending runs, with its song, before Escape; and the logo after.
constexpr int32_t kEndingWatch = 400;
constexpr int32_t kLogoWatch = 30;

// Passes between decisions, and how far a plan is looked at.
constexpr int kStep = 8;
// A plan is judged for 48 passes though only its first 8 are played, so moves that lead into a
// dead end show up early.
constexpr int kHorizon = 48;
constexpr int kDeepHorizon = 64;

const krolan::Actor* Boss() {
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        if (a->kind == krolan::KindStageBoss) return a;
    }
    return nullptr;
}

// Owning the options counts as much as one weapon level.
int32_t Power(const krolan::PlayerShip* ship) {
    const krolan::GameState& g = krolan::gameState;
    int32_t power = g.weaponLevel[0] + g.weaponLevel[1] + g.weaponLevel[2];
    if (ship != nullptr && ship->hasOptions) ++power;
    return power;
}

int32_t OwnedWeapons() {
    int32_t n = 0;
    for (int32_t level : krolan::gameState.weaponLevel) n += level > 0;
    return n;
}

bool IsEnemy(int32_t kind) {
    return kind == krolan::KindItemCarrier ||
           (kind >= krolan::KindSpreadGunship && kind <= krolan::KindStageBoss);
}

// Where the bot would like the ship's centre: on a power-up when one is out,
// else level with the weak point of the boss, else level with the nearest
// enemy ahead; always in the left half of the screen, out of the way of what
// comes in from the right. Returns the distance from there.
int32_t Miss(const krolan::PlayerShip* ship) {
    // Without a ship there is no distance to measure, and 0 is reported.
    if (ship == nullptr) return 0;
    const int32_t cx = ship->x + 17, cy = ship->y + 7;
    const int32_t screenX = cx - krolan::stage.cameraX;
    int32_t best = -1;
    int32_t targetY = krolan::stage.cameraY + 100;
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        if (a->kind >= krolan::KindPowerUpFrontCannon && a->kind <= krolan::KindPowerUpOptions) {
            // The first power-up in the list decides, by horizontal plus vertical distance, and
            // enemies are then ignored.
            return std::abs(a->x + 8 - cx) + std::abs(a->y + 8 - cy);
        }
    }
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        if (!IsEnemy(a->kind) || a->hitCount <= 0) continue;
        int box = 0;
        if (a->kind == krolan::KindStageBoss && a->hitCount >= 2) box = 1;  // the weak point
        const krolan::HitBox& h = a->hitBoxes[box];
        const int32_t ex = a->x + (h.left + h.right) / 2, ey = a->y + (h.top + h.bottom) / 2;
        if (ex - krolan::stage.cameraX > 330) continue;  // not on the screen yet
        const int32_t score = std::abs(ey - cy) + (ex < cx ? 200 : 0) +
                              (a->kind == krolan::KindStageBoss ? -1000 : 0);
        if (best < 0 || score < best) {
            best = score;
            targetY = ey;
        }
    }
    const int32_t wantX = 90;
    // Only a horizontal distance above 50 pixels counts, so screen columns 40 to 140 are free:
    // column 160 with the ship 10 pixels off level gives 10 + 20 = 30.
    return std::abs(targetY - cy) + std::max(0, std::abs(screenX - wantX) - 50);
}

// Survival comes first, then the boss's fall, and only then the weighted sum. One level of power
// is worth 100000 points of gain, and a pixel of distance takes off 3: a gain of 500 at distance
// 40 makes 380. The index settles ties, so equal plans always give the same choice.
bool Better(const Outcome& a, const Outcome& b) {
    if (a.lived != b.lived) return a.lived > b.lived;
    if (a.bossDown != b.bossDown) return a.bossDown > b.bossDown;
    const int64_t va = a.power * 100000 + a.gain - 3 * int64_t(a.miss);
    const int64_t vb = b.power * 100000 + b.gain - 3 * int64_t(b.miss);
    if (va != vb) return va > vb;
    return a.index < b.index;
}

int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

Player::Player(const Options& options) : options_(options) {
    // sysconf returns -1 when it can't tell, so at least one copy is allowed.
    if (options_.jobs <= 0) options_.jobs = std::max(1, int(sysconf(_SC_NPROCESSORS_ONLN)));
}

// The hook keeps a pointer to this player, which must therefore live as long as the game loop
// runs.
void Player::Install() {
    headless::SetIdleHook([this] { OnIdle(); });
}

void Player::OnIdle() {
    if (options_.practice && !practiced_) {
        // The practice's approach runs before the first pass the bot plays;
        // the bot's passes count from there.
        practiced_ = true;
        krolan::DemoPlayer approach{krolan::HoldScriptedKeys};
        std::string error;
        if (!krolan::LoadBossApproach(&approach, &error) || !krolan::activeFlow ||
            krolan::StartBossPractice(*krolan::activeFlow, approach, krolan::PracticeChoice{},
                                      &error) < 0) {
            std::fprintf(stderr, "krolan-bot: --practice boss: %s\n", error.c_str());
            std::exit(3);
        }
    }
    // A copy judges the pass that has just ended before it chooses more keys, and this call
    // doesn't return once its trial is over.
    if (passes_.EndPass() && child_) ChildAfterPass();
    const int64_t pass = passes_.Next();
    // A copy must not enter Decide: it would search again and fork copies of its own.
    uint8_t keys = child_ ? 0 : Decide(pass);
    // Decide may have forked: a copy plays its own plan from here on.
    if (child_) {
        // The plan's offsets count from the pass in which the copy was forked, so its first keys
        // are those at offset 0.
        keys = childPlan_.KeysAt(int(pass - childStart_));
    } else {
        held_.push_back(keys);
    }
    ApplyKeys(keys);
    passes_.BeginPass();
}

uint8_t Player::Decide(int64_t pass) {
    // std::exit ends the process from within the hook, and the result of Finish becomes the exit
    // code.
    if (pass > options_.limit) std::exit(Finish("the pass limit was reached"));
    const int32_t scene = Scene();
    if (!options_.practice && pass == kSkipOpeningPass) return BitEsc;
    if (!options_.practice && pass == kStartGamePass) return BitEnter;
    // A practice ends a little after the boss falls.
    if (options_.practice && bossDown_ != 0 && pass - bossDown_ >= kPracticeAfterBoss)
        std::exit(Finish("boss defeated"));
    if (scene == krolan::SceneStage) return PlayKeys(pass);
    if (scene == krolan::SceneEnding) {
        if (endingPass_ == 0) endingPass_ = pass;
        // Escape is pressed for a single pass: escPass_ records it, and from then on no key is
        // held.
        if (escPass_ == 0 && pass - endingPass_ >= kEndingWatch) {
            escPass_ = pass;
            return BitEsc;
        }
        return 0;
    }
    if (scene == krolan::SceneLogo && stageStart_ != 0) {
        // Back at the logo: after the ending, done; without one, the game was lost.
        if (logoPass_ == 0) logoPass_ = pass;
        // escPass_ tells the two ways back to the logo apart, as it is set only once the ending
        // has been watched.
        if (pass - logoPass_ >= kLogoWatch) std::exit(Finish(escPass_ ? "cleared" : "game over"));
    }
    return 0;
}

uint8_t Player::PlayKeys(int64_t pass) {
    const krolan::GameState& g = krolan::gameState;
    if (stageStart_ == 0) stageStart_ = pass;
    // Losses are read from the falling count of lives. A negative lastLives_ means that there is
    // nothing to compare with yet.
    if (lastLives_ >= 0 && g.lives < lastLives_) {
        ++shipsLost_;
        losses_.push_back(pass);
    }
    lastLives_ = g.lives;
    if (bossSeen_ == 0 && Boss() != nullptr) bossSeen_ = pass;
    if (bossDown_ == 0 && g.bossDefeated) bossDown_ = pass;

    const krolan::PlayerShip* ship = Ship();
    const bool playing = ship != nullptr && g.playState == krolan::PlayStateRunning &&
                         g.nextPlayState == krolan::PlayStateRunning && !g.paused;
    if (!playing) {
        // Drops the current plan, so that play resumes with a new search and not with moves chosen
        // for an earlier situation.
        planStart_ = -1;
        if (ship == nullptr && g.lives == 0 && g.nextPlayState == krolan::PlayStateQuit) {
            // Nothing left to play: the recording stops at the logo.
        }
        return BitCtrl;
    }
    if (planStart_ < 0 || pass - planStart_ >= kStep) {
        plan_ = Search(pass);
        // In a copy the returned plan is empty and OnIdle takes the keys from childPlan_, so the
        // value here doesn't matter.
        if (child_) return 0;
        planStart_ = pass;
    }
    // Progress goes to stderr every 1000 passes of the stage, which keeps stdout for the summary.
    if ((pass - stageStart_) % 1000 == 0) {
        const krolan::Actor* boss = Boss();
        int32_t hp = -1;
        if (boss != nullptr) replay::HitPointsOf(*boss, &hp);
        std::fprintf(stderr,
                     "krolan-bot: pass %lld camera %d score %d lives %d weapons %d/%d/%d "
                     "boss hp %d, %lld copies\n",
                     static_cast<long long>(pass), krolan::stage.cameraX, g.score, g.lives,
                     g.weaponLevel[0], g.weaponLevel[1], g.weaponLevel[2], hp,
                     static_cast<long long>(copies_));
    }
    return plan_.KeysAt(int(pass - planStart_));
}

Plan Player::Search(int64_t /*pass*/) {
    ++searches_;
    ++checkpoints_;
    std::vector<Plan> plans;
    // Nine moves held throughout, plus the eight real ones held for one step and then let go, make
    // 17 plans.
    for (uint8_t move : kMoves) {
        plans.push_back(Plan{move, move, move, kStep});
        if (move != 0) plans.push_back(Plan{move, 0, 0, kStep});
    }
    // Trying another weapon now and then: whichever does more gets kept.
    if (OwnedWeapons() > 1 && checkpoints_ % 4 == 0) {
        for (uint8_t move : kMoves) {
            Plan p{move, move, move, kStep};
            p.shift = true;
            plans.push_back(p);
        }
    }
    std::vector<Outcome> outcomes = Try(plans, kHorizon);
    // A copy also comes back from Try, with results that mean nothing. It has to leave at once, or
    // it would go on to fork the deeper plans.
    if (child_) return Plan{};
    Outcome best = outcomes[0];
    for (const Outcome& o : outcomes) {
        if (Better(o, best)) best = o;
    }
    // A plan that lasts the whole horizon is good enough. The deeper searches cost far more: 9 * 9
    // = 81 copies for two moves and 9 * 9 * 9 = 729 for three.
    if (best.lived >= kHorizon) return plans[best.index];

    // Every simple plan dies: two moves, then three, each for a while.
    ++deepSearches_;
    std::vector<Plan> deep;
    for (uint8_t a : kMoves) {
        for (uint8_t b : kMoves) deep.push_back(Plan{a, b, b, kStep});
    }
    // The longer horizon of 64 passes shows whether a plan with a turn in it escapes or merely
    // dies later.
    outcomes = Try(deep, kDeepHorizon);
    if (child_) return Plan{};
    best = outcomes[0];
    for (const Outcome& o : outcomes) {
        if (Better(o, best)) best = o;
    }
    if (best.lived >= kDeepHorizon) return deep[best.index];
    std::vector<Plan> deeper;
    for (uint8_t a : kMoves) {
        for (uint8_t b : kMoves) {
            for (uint8_t c : kMoves) deeper.push_back(Plan{a, b, c, kStep, 2 * kStep});
        }
    }
    std::vector<Outcome> more = Try(deeper, kDeepHorizon);
    if (child_) return Plan{};
    Outcome bestMore = more[0];
    for (const Outcome& o : more) {
        if (Better(o, bestMore)) bestMore = o;
    }
    if (Better(bestMore, best) || bestMore.lived > best.lived) return deeper[bestMore.index];
    // Even when everything dies, the plan that ranks best is played; the next search, 8 passes on,
    // may find a way out.
    return deep[best.index];
}

// Runs the plans in batches of at most jobs copies, so 17 plans with 8 jobs go as 8, 8 and 1. A
// batch shares one pipe, and the index in an Outcome tells which plan it belongs to, whatever
// order the answers come in. The call returns in the parent with the results and also in each
// copy, where child_ is set.
std::vector<Outcome> Player::Try(const std::vector<Plan>& plans, int horizon) {
    // What the copies compare against: the enemies' hit points now.
    tracked_.clear();
    for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
        int32_t hp = 0;
        // The actor addresses stay valid in the copies, since fork duplicates the whole address
        // space.
        if (IsEnemy(a->kind) && replay::HitPointsOf(*a, &hp)) tracked_.push_back({a, a->kind, hp});
    }
    std::vector<Outcome> outcomes(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        outcomes[i].index = int32_t(i);
        outcomes[i].lived = -1;  // a copy that never answers counts as the worst
    }
    // fork also duplicates unwritten output buffers. Emptying them first leaves a copy nothing of
    // the parent's to print a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    for (size_t first = 0; first < plans.size(); first += size_t(options_.jobs)) {
        const size_t last = std::min(plans.size(), first + size_t(options_.jobs));
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("krolan-bot: pipe");
            std::exit(3);
        }
        for (size_t i = first; i < last; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // Only sets up the trial; the plan itself is played after the return, by the
                // normal game loop.
                RunCopy(plans[i], int(i), horizon, fds[1]);
                return outcomes;  // the copy goes back into the game loop
            }
            if (pid < 0) {
                std::perror("krolan-bot: fork");
                std::exit(3);
            }
            ++copies_;
        }
        // The parent must close its own writing end, or the read loop below would never see the
        // end of the pipe.
        close(fds[1]);
        Outcome o;
        // Ends when the last copy of the batch has exited and so closed its end. Pipe writes of up
        // to PIPE_BUF bytes are not split, so Outcome has to stay within that size for the records
        // of several copies not to mix.
        while (read(fds[0], &o, sizeof o) == ssize_t(sizeof o)) {
            if (o.index >= 0 && size_t(o.index) < outcomes.size()) outcomes[size_t(o.index)] = o;
        }
        close(fds[0]);
        // One wait for each fork, so finished copies don't pile up as zombies.
        for (size_t i = first; i < last; ++i) wait(nullptr);
    }
    return outcomes;
}

void Player::RunCopy(const Plan& plan, int index, int horizon, int fd) {
    child_ = true;
    childPlan_ = plan;
    childIndex_ = index;
    childHorizon_ = horizon;
    childFd_ = fd;
    // This is the pass being decided now, as BeginPass has not been called for it yet. Score,
    // lives and power are noted as they stand before the plan's first key.
    childStart_ = passes_.Next();
    childStartScore_ = krolan::gameState.score;
    childStartLives_ = krolan::gameState.lives;
    childStartPower_ = Power(Ship());
    childOutcome_ = Outcome{};
    childOutcome_.index = index;
}

void Player::ChildAfterPass() {
    const int32_t done = int32_t(passes_.Completed() - childStart_ + 1);
    const krolan::GameState& g = krolan::gameState;
    const krolan::PlayerShip* ship = Ship();
    // Fewer lives count as death even if a new ship is already there.
    const bool dead =
        ship == nullptr || g.lives < childStartLives_ || g.nextPlayState == krolan::PlayStateQuit;
    const bool won = g.bossDefeated != 0;
    if (!dead && !won && done < childHorizon_) return;
    Outcome& o = childOutcome_;
    // The pass in which the ship was lost doesn't count: a loss in the third pass gives 2. A copy
    // that beats the boss early gets the full horizon, so winning quickly doesn't look like a
    // short life.
    o.lived = dead ? done - 1 : childHorizon_;
    o.bossDown = won ? 1 : 0;
    o.power = Power(ship) - childStartPower_;
    int64_t damage = 0;
    for (const Tracked& t : tracked_) {
        for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
            int32_t hp = 0;
            // Address and kind must both match, so that an actor of another kind at the same
            // address isn't compared with the old hit points. An enemy gone from the list adds no
            // damage and can count only through the score.
            if (a == t.actor && a->kind == t.kind && replay::HitPointsOf(*a, &hp)) {
                damage += std::max(0, t.hp - hp);
                break;
            }
        }
    }
    // A hit point of damage is worth 4 points of score: 300 points and 20 hit points make 380.
    o.gain = int64_t(g.score - childStartScore_) + 4 * damage;
    o.miss = Miss(ship);
    // After a failed write the parent keeps the preset lived = -1 for this plan, which ranks it
    // last.
    if (write(childFd_, &o, sizeof o) != ssize_t(sizeof o)) _exit(4);
    _exit(0);  // a copy leaves no trace: no flushing, no tear-down
}

int Player::Finish(const char* how) {
    // The exit code hangs on these exact words, so they must match the ones Decide passes in.
    const bool cleared = std::strcmp(how, "cleared") == 0 || std::strcmp(how, "boss defeated") == 0;
    std::string text =
        options_.practice
            ? "# Played by krolan-bot in the boss practice (krolan-replay --practice boss\n"
              "# --keys THIS_FILE): every weapon at level 3, the boss fought to its fall.\n"
            : "# Played by krolan-bot from power-on: the opening skipped, a game started,\n"
              "# the stage played to the end, the ending shown and left with Escape.\n";
    text += TimelineText(held_);
    FILE* out = std::fopen(options_.out.c_str(), "w");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        std::fprintf(stderr, "krolan-bot: cannot write %s\n", options_.out.c_str());
        if (out) std::fclose(out);
        // Without its timeline the run has no result: 3 is returned and the summary is left out.
        return 3;
    }
    std::fclose(out);
    std::printf(
        "{\"end\":\"%s\",\"passes\":%lld,\"stageStart\":%lld,\"bossSeen\":%lld,"
        "\"bossDown\":%lld,\"ending\":%lld,\"escape\":%lld,\"score\":%d,"
        "\"shipsLost\":%d,\"losses\":[",
        how, static_cast<long long>(held_.size()), static_cast<long long>(stageStart_),
        static_cast<long long>(bossSeen_), static_cast<long long>(bossDown_),
        static_cast<long long>(endingPass_), static_cast<long long>(escPass_),
        krolan::gameState.score, shipsLost_);
    for (size_t i = 0; i < losses_.size(); ++i) {
        std::printf("%s%lld", i ? "," : "", static_cast<long long>(losses_[i]));
    }
    std::printf("],\"searches\":%lld,\"deepSearches\":%lld,\"copies\":%lld}\n",
                static_cast<long long>(searches_), static_cast<long long>(deepSearches_),
                static_cast<long long>(copies_));
    std::fflush(stdout);
    return cleared ? 0 : 1;
}

PassTimer::PassTimer(const Options& options, const krolan::KeyTimeline& timeline)
    : options_(options), timeline_(timeline) {}

void PassTimer::Install() {
    headless::SetIdleHook([this] { OnIdle(); });
    // Room for the whole run is set aside now, so that the list doesn't have to grow and move
    // between timed passes.
    samples_.reserve(size_t(options_.limit));
}

// The time between two idle calls is one whole pass: its logic step, its
// drawing and its present, and the headless platform's bookkeeping.
void PassTimer::OnIdle() {
    // The clock is read before anything else, so the counting below isn't charged to the pass.
    const int64_t now = NowNs();
    if (passes_.EndPass()) {
        Sample s{now - startNs_, 0, 0, 0, 0, Scene()};
        for (const krolan::Actor* a = krolan::actorList.head; a != nullptr; a = a->next) {
            ++s.actors;
            if (a->kind == krolan::KindEnemyBullet || a->kind == krolan::KindEnemyLaser)
                ++s.bullets;
            if (a->kind == krolan::KindStageBoss) s.boss = 1;
        }
        // Part of a headless pass is the headless platform's flip, which keeps a
        // copy of the picture for the tests to look at (the real build flips
        // through SDL). Flipping the same picture once more, timed, tells the
        // game's own share of the pass apart.
        const int64_t flipStart = NowNs();
        platform::DisplayFlip();
        s.flipNs = NowNs() - flipStart;
        samples_.push_back(s);
        if (passes_.Completed() >= options_.limit) std::exit(Report());
    }
    // Takes all lines due by the next pass. The cursor only moves forward, so the lines have to be
    // in order of their pass.
    while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= passes_.Next()) {
        tools::HoldKeys(timeline_.lines[cursor_++]);
    }
    passes_.BeginPass();
    startNs_ = NowNs();  // the hook's own work is left out
}

// Slides a window over the samples, adding the newest pass and taking off the one that drops out,
// which finds the heaviest stretch in a single walk. With w = 3, i = 5 covers samples 3 to 5.
// Passes without the boss add 0, and on a tie the earliest window stays.
int PassTimer::Report() {
    // The heaviest stretch: the window of the boss fight with the most
    // enemy shots alive, summed over its passes.
    const size_t n = samples_.size();
    const size_t w = std::min(size_t(options_.window), n);
    int64_t bestSum = -1;
    size_t bestStart = 0;
    int64_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += samples_[i].boss ? samples_[i].bullets : 0;
        if (i >= w) sum -= samples_[i - w].boss ? samples_[i - w].bullets : 0;
        if (i + 1 >= w && sum > bestSum) {
            bestSum = sum;
            bestStart = i + 1 - w;
        }
    }
    auto describe = [&](const char* name, size_t from, size_t count) {
        std::vector<int64_t> ns, game, flip;
        int32_t mostBullets = 0, mostActors = 0;
        for (size_t i = from; i < from + count && i < n; ++i) {
            ns.push_back(samples_[i].ns);
            // The flip is taken off pass by pass before sorting. Subtracting one median from the
            // other would mix different passes.
            game.push_back(samples_[i].ns - samples_[i].flipNs);
            flip.push_back(samples_[i].flipNs);
            mostBullets = std::max(mostBullets, samples_[i].bullets);
            mostActors = std::max(mostActors, samples_[i].actors);
        }
        if (ns.empty()) return;
        std::sort(ns.begin(), ns.end());
        const double step = 14e6;  // the 14 ms step, in ns
        const int64_t median = ns[ns.size() / 2], worst = ns.back();
        // For 200 passes this is index 198, the second largest. The bound keeps the index inside
        // the list.
        const int64_t p99 = ns[std::min(ns.size() - 1, ns.size() * 99 / 100)];
        std::sort(game.begin(), game.end());
        std::sort(flip.begin(), flip.end());
        const int64_t flipNs = flip[flip.size() / 2];
        const int64_t gameMedian = game[game.size() / 2], gameWorst = game.back();
        std::printf(
            "{\"stretch\":\"%s\",\"from\":%zu,\"passes\":%zu,\"mostBullets\":%d,"
            "\"mostActors\":%d,\"medianUs\":%.1f,\"p99Us\":%.1f,\"worstUs\":%.1f,"
            "\"medianShare\":%.4f,\"worstShare\":%.4f,\"headlessFlipUs\":%.1f,"
            "\"withoutFlipMedianUs\":%.1f,\"withoutFlipWorstUs\":%.1f,"
            "\"withoutFlipMedianShare\":%.4f,\"withoutFlipWorstShare\":%.4f}\n",
            name, from + 1, ns.size(), mostBullets, mostActors, median / 1e3, p99 / 1e3,
            worst / 1e3, 100.0 * median / step, 100.0 * worst / step, flipNs / 1e3,
            gameMedian / 1e3, gameWorst / 1e3, 100.0 * gameMedian / step, 100.0 * gameWorst / step);
    };
    // Left out when no enemy shot was alive in any pass with the boss.
    if (bestSum > 0) describe("boss fight, most enemy shots", bestStart, w);
    size_t stageFrom = n, stageTo = 0;
    for (size_t i = 0; i < n; ++i) {
        if (samples_[i].scene == krolan::SceneStage) {
            // The stretch runs from the first stage pass to the last, including any other scene in
            // between.
            stageFrom = std::min(stageFrom, i);
            stageTo = i + 1;
        }
    }
    if (stageTo > stageFrom) describe("whole stage", stageFrom, stageTo - stageFrom);
    describe("whole run", 0, n);
    std::fflush(stdout);
    return 0;
}

}  // namespace bot
