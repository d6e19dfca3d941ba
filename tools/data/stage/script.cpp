// The stage script: who comes, where and when. The trigger is the camera's x,
// one pixel per step, so 1000 is about 14 seconds. Enemies from the right
// enter at screen x 330..360; those that overtake from behind start left of
// the screen. y is a world y (the world is 400 high, the screen shows 200).
#include "common/files.h"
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
const std::vector<ScriptRecord> kStage = {
    // Warm-up: light fighters in pairs and threes, the first spread gun.
    {DriftFighter, 340, 150, 180},
    {DriftFighter, 340, 176, 196},
    {DriftFighter, 340, 250, 380},
    {DriftFighter, 340, 276, 396},
    {DriftFighter, 340, 302, 412},
    {DriftFighter, 340, 70, 560},
    {DriftFighter, 340, 96, 576},
    {SpreadGunCarrier, 340, 180, 640},
    {DriftFighter, 340, 130, 820},
    {DriftFighter, 340, 160, 836},
    {DriftFighter, 340, 190, 852},
    {DriftFighter, 340, 300, 1000},
    {DriftFighter, 340, 330, 1016},
    {SpreadGunship, 340, 180, 1150},
    {DriftFighter, 340, 60, 1300},
    {DriftFighter, 340, 90, 1316},
    {DriftFighter, 340, 310, 1330},

    // Gunships: they stop, fire, and peel away; a back laser, a first bomber.
    {SpreadGunship, 340, 110, 1550},
    {SpreadGunship, 340, 260, 1620},
    {BacktrackGunship, 340, 190, 1800},
    {DriftFighter, 340, 60, 1950},
    {DriftFighter, 340, 320, 1960},
    {BackLaserCarrier, 340, 220, 2100},
    {BacktrackGunship, 340, 100, 2250},
    {BacktrackGunship, 340, 290, 2270},
    {SpreadGunship, 340, 60, 2450},
    {SpreadGunship, 340, 320, 2470},
    // A quiet moment, then the bomber overtakes from behind.
    {OvertakeBomber, -120, 200, 2780},
    {DriftFighter, 340, 120, 3020},
    {DriftFighter, 340, 150, 3036},
    {SpreadGunCarrier, 340, 260, 3180},
    {BacktrackGunship, 340, 160, 3350},
    {SpreadGunship, 340, 300, 3400},
    {FrontCannonCarrier, 340, 120, 3560},
    {DriftFighter, 340, 220, 3700},
    {DriftFighter, 340, 250, 3716},
    {DriftFighter, 340, 280, 3732},
    {SpreadGunship, 340, 90, 3850},

    // The option carrier, then the fan cruiser on its own.
    {OptionCarrier, 340, 190, 4150},
    {FanCruiser, 350, 170, 4500},
    // Escorts after it has gone.
    {DriftFighter, 340, 100, 5750},
    {DriftFighter, 340, 130, 5766},
    {BacktrackGunship, 340, 260, 5900},
    {BackLaserCarrier, 340, 160, 6050},
    {SpreadGunship, 340, 300, 6200},
    {DriftFighter, 340, 40, 6330},
    {DriftFighter, 340, 70, 6346},

    // Denser mixed waves, and carriers enough for every weapon's top level.
    {SpreadGunship, 340, 130, 6600},
    {BacktrackGunship, 340, 240, 6640},
    {DriftFighter, 340, 330, 6700},
    {DriftFighter, 340, 300, 6716},
    {SpreadGunCarrier, 340, 200, 6900},
    {OvertakeBomber, -130, 120, 7100},
    {DriftFighter, 340, 260, 7300},
    {DriftFighter, 340, 290, 7316},
    {DriftFighter, 340, 320, 7332},
    {SpreadGunship, 340, 80, 7450},
    {SpreadGunship, 340, 200, 7480},
    {BacktrackGunship, 340, 320, 7600},
    {BacktrackGunship, 340, 60, 7760},
    {SpreadGunCarrier, 340, 280, 8000},
    {DriftFighter, 340, 150, 8150},
    {DriftFighter, 340, 180, 8166},
    {DriftFighter, 340, 210, 8182},
    {OvertakeBomber, -140, 280, 8300},
    {SpreadGunship, 340, 100, 8420},
    {BackLaserCarrier, 340, 180, 8600},
    {BacktrackGunship, 340, 140, 8760},
    {BacktrackGunship, 340, 260, 8790},
    {SpreadGunship, 340, 40, 8950},
    {SpreadGunship, 340, 330, 8970},
    {DriftFighter, 340, 200, 9100},
    {DriftFighter, 340, 230, 9116},
    {FrontCannonCarrier, 340, 220, 9300},

    // The laser cruiser arrives from behind and fights alone (it lives about
    // 1900 steps); bombers and gunships follow it.
    {LaserCruiser, -120, 170, 9600},
    {DriftFighter, 340, 60, 11550},
    {DriftFighter, 340, 320, 11560},
    {OvertakeBomber, -150, 160, 11700},
    {SpreadGunship, 340, 290, 11850},
    {BacktrackGunship, 340, 100, 11900},
    {SpreadGunship, 340, 200, 12050},
    {OvertakeBomber, -100, 300, 12200},
    {BacktrackGunship, 340, 200, 12350},
    {DriftFighter, 340, 130, 12450},
    {DriftFighter, 340, 160, 12466},
    {DriftFighter, 340, 190, 12482},
    {SpreadGunship, 340, 70, 12600},
    {SpreadGunship, 340, 310, 12630},

    // A breather with one last carrier, then the boss from behind.
    {BackLaserCarrier, 340, 190, 13100},
    {StageBoss, -180, 140, 13700},
};

}  // namespace

const std::vector<ScriptRecord>& StageScript() { return kStage; }

std::vector<uint8_t> EncodeScript(const std::vector<ScriptRecord>& records) {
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
