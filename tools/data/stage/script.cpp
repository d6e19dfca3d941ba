// The stage script: who comes, where and when. The trigger is the camera's x,
// one pixel per step, so 1000 is about 14 seconds. Enemies from the right
// enter at screen x 330..360; those that overtake from behind start left of
// the screen. y is a world y (the world is 400 high, the screen shows 200).
#include "common/files.h"
#include "formats/script_file.h"
#include "stage/scenery.h"

namespace data::scenery {

namespace {

enum RecordType : int32_t {
    FrontCannonCarrier = 6,
    SpreadGunCarrier = 7,
    BackLaserCarrier = 8,
    OptionCarrier = 9,
    SpreadGunship = 30,
    DriftFighter = 31,
    BacktrackGunship = 32,
    OvertakeBomber = 33,
    FanCruiser = 34,
    LaserCruiser = 35,
    StageBoss = 36,
};

// {type, screen x, world y, trigger}, in trigger order.
//
// The ship starts at world y 100 (its body covers 104..112 while the camera
// rests at 0). The first 15 seconds (to 1072) teach: carriers to shoot and
// backtrack gunships that fire straight ahead, above and below that line, so
// a ship that has not moved yet is not hit. Then the waves thicken towards
// the boss; something to shoot arrives at least every 500 steps (7 s), also
// while the cruisers fight, when light fighters keep coming; carriers follow
// every hard stretch so a weapon lost with a ship can be raised again before
// the next. Enemies from behind enter along the top or the bottom of the
// world, away from the middle where the ship mostly flies.
const std::vector<ScriptRecord> kStage = {
    // Warm-up: gunships that shoot straight ahead, above and below the ship,
    // each gone before the next comes the same way, and carriers between them.
    {BacktrackGunship, 340, 20, 100},
    {BacktrackGunship, 340, 196, 300},
    {SpreadGunCarrier, 340, 150, 520},
    {FrontCannonCarrier, 340, 60, 720},
    {BacktrackGunship, 340, 196, 900},
    {SpreadGunCarrier, 340, 150, 1000},

    // The first aimed shots: fighters in pairs, single gunships, a back laser,
    // and the first bomber from behind after a quiet moment.
    {DriftFighter, 340, 60, 1100},
    {DriftFighter, 340, 86, 1116},
    {BacktrackGunship, 340, 250, 1350},
    {DriftFighter, 340, 300, 1500},
    {DriftFighter, 340, 326, 1516},
    {SpreadGunship, 340, 150, 1700},
    {BackLaserCarrier, 340, 220, 1900},
    {DriftFighter, 340, 100, 2050},
    {DriftFighter, 340, 130, 2066},
    {DriftFighter, 340, 160, 2082},
    {BacktrackGunship, 340, 60, 2250},
    {BacktrackGunship, 340, 300, 2270},
    {OvertakeBomber, -120, 340, 2500},
    {SpreadGunship, 340, 90, 2700},
    {DriftFighter, 340, 200, 2850},
    {DriftFighter, 340, 226, 2866},
    {SpreadGunCarrier, 340, 180, 3000},
    {SpreadGunship, 340, 60, 3150},
    {BacktrackGunship, 340, 280, 3180},
    {DriftFighter, 340, 140, 3350},
    {DriftFighter, 340, 170, 3366},
    {BacktrackGunship, 340, 200, 3500},
    {OvertakeBomber, -130, 30, 3650},
    {DriftFighter, 340, 300, 3800},
    {DriftFighter, 340, 330, 3816},
    {OptionCarrier, 340, 170, 3950},
    {BacktrackGunship, 340, 90, 4100},
    {SpreadGunship, 340, 260, 4150},

    // The fan cruiser; light fighters and a carrier while it fights.
    {FanCruiser, 350, 170, 4400},
    {DriftFighter, 340, 40, 4800},
    {DriftFighter, 340, 330, 4816},
    {DriftFighter, 340, 200, 5050},
    {FrontCannonCarrier, 340, 300, 5100},
    {DriftFighter, 340, 60, 5350},
    {DriftFighter, 340, 320, 5366},
    // Carriers to make up for what it cost.
    {SpreadGunCarrier, 340, 160, 5650},
    {DriftFighter, 340, 200, 5800},
    {DriftFighter, 340, 230, 5816},
    {BackLaserCarrier, 340, 120, 6000},

    // Denser mixed waves.
    {SpreadGunship, 340, 130, 6200},
    {BacktrackGunship, 340, 260, 6240},
    {DriftFighter, 340, 330, 6400},
    {DriftFighter, 340, 300, 6416},
    {DriftFighter, 340, 270, 6432},
    {BacktrackGunship, 340, 100, 6500},
    {OvertakeBomber, -140, 350, 6600},
    {SpreadGunship, 340, 80, 6750},
    {SpreadGunship, 340, 220, 6780},
    {DriftFighter, 340, 150, 6950},
    {DriftFighter, 340, 180, 6966},
    {SpreadGunship, 340, 300, 7000},
    {BacktrackGunship, 340, 320, 7100},
    {BacktrackGunship, 340, 60, 7130},
    {SpreadGunCarrier, 340, 200, 7300},
    {SpreadGunship, 340, 290, 7450},
    {DriftFighter, 340, 100, 7470},
    {DriftFighter, 340, 130, 7486},
    {OvertakeBomber, -150, 20, 7650},
    {BacktrackGunship, 340, 180, 7800},
    {SpreadGunship, 340, 40, 7830},
    {DriftFighter, 340, 250, 8000},
    {DriftFighter, 340, 280, 8016},
    {DriftFighter, 340, 310, 8032},
    {FrontCannonCarrier, 340, 150, 8150},
    {SpreadGunship, 340, 100, 8300},
    {SpreadGunship, 340, 300, 8320},
    {BacktrackGunship, 340, 200, 8420},
    {DriftFighter, 340, 60, 8550},
    {DriftFighter, 340, 90, 8566},
    {OvertakeBomber, -120, 360, 8650},
    {BacktrackGunship, 340, 260, 8850},
    // Quieter before the laser cruiser: an option carrier to arm the ship for it.
    {OptionCarrier, 340, 190, 9000},

    // The laser cruiser comes from behind along the top and has the sky to
    // itself for a while; then a carrier and single fighters along the bottom,
    // on the same beat whether it still fights or has gone down early.
    {LaserCruiser, -120, 30, 9250},
    {SpreadGunCarrier, 340, 250, 10100},
    {DriftFighter, 340, 320, 10250},
    {DriftFighter, 340, 180, 10550},
    {DriftFighter, 340, 290, 10850},
    // Carriers to make up for it, then the densest waves.
    {OptionCarrier, 340, 180, 11150},
    {BacktrackGunship, 340, 300, 11250},
    {SpreadGunCarrier, 340, 120, 11350},
    {SpreadGunship, 340, 290, 11500},
    {BacktrackGunship, 340, 100, 11530},
    {DriftFighter, 340, 200, 11560},
    {DriftFighter, 340, 230, 11576},
    {OvertakeBomber, -150, 30, 11750},
    {SpreadGunship, 340, 200, 11900},
    {SpreadGunship, 340, 60, 11930},
    {DriftFighter, 340, 320, 12050},
    {DriftFighter, 340, 290, 12066},
    {DriftFighter, 340, 260, 12082},
    {BacktrackGunship, 340, 140, 12200},
    {BacktrackGunship, 340, 300, 12230},
    {OvertakeBomber, -100, 350, 12350},
    {SpreadGunship, 340, 90, 12450},
    {SpreadGunship, 340, 240, 12480},
    {DriftFighter, 340, 130, 12600},
    {DriftFighter, 340, 160, 12616},
    {DriftFighter, 340, 190, 12632},
    {BacktrackGunship, 340, 60, 12750},
    {SpreadGunship, 340, 320, 12780},
    {DriftFighter, 340, 220, 12900},
    {DriftFighter, 340, 250, 12916},

    // A breather: carriers and two light fighters, one at a time so the sky
    // never empties, then the boss from behind, along the bottom of the world.
    {BackLaserCarrier, 340, 190, 13100},
    {DriftFighter, 340, 80, 13300},
    {SpreadGunCarrier, 340, 150, 13550},
    {DriftFighter, 340, 300, 13650},
    {StageBoss, -180, 280, 13950},
};

}  // namespace

const std::vector<ScriptRecord>& StageScript() {
    return kStage;
}

std::vector<uint8_t> EncodeScript(const std::vector<ScriptRecord>& records) {
    // The layout is in formats/script_file.h.
    static_assert(formats::kScriptRecordSize == 4 * sizeof(int32_t));
    ByteWriter w;
    w.S32(int32_t(records.size()));
    for (const ScriptRecord& r : records) {
        w.S32(r.type);
        w.S32(r.x);
        w.S32(r.y);
        w.S32(r.trigger);
    }
    return w.Data();
}

}  // namespace data::scenery
