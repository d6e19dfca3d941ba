/*
 * Drives the music player against the headless sequencer, which records each command as text such
 * as "play 2", and compares those records with the player's state after every step. A song's end
 * takes a longer path: the headless side finishes the song, a message is queued, and only its
 * delivery to OnNotify makes the player stop or repeat. Most tests share a fixture with four
 * opened songs. The last two use the game's global player, one through the window procedure and
 * one through a whole failed start in a child process.
 */
#include "audio/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "shell/entry.h"
#include "shell/window_procedure.h"
#include "support/child_process.h"
#include "wave_fixture.h"
#include "world/game_state.h"

namespace krolan {
namespace {

using Commands = std::vector<std::string>;

// Four song files (the headless sequencer only checks that they open), opened
// in slot order so song n has device id n + 1.
class MusicPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the songs are opened, since the expected command strings rely on ids
        // counting from 1.
        headless::Reset();
        for (int32_t song = 0; song < SongCount; ++song) {
            std::string file =
                dir.Write("song" + std::to_string(song) + ".mid", {'M', 'T', 'h', 'd'});
            ASSERT_TRUE(player.Open(song, file.c_str()));
            ASSERT_EQ(song + 1, player.songs[song].deviceId);
        }
    }

    // Takes the queued messages and hands successful song notices to the
    // player, as the window procedure does.
    int DeliverNotices() {
        // Counts the pending messages before each read, so GetMessage is not called on an empty
        // queue. Messages of other kinds are taken and dropped, and the count lets a test demand
        // exactly one notice.
        int delivered = 0;
        platform::Message m;
        while (headless::PendingMessages() > 0 && platform::GetMessage(&m)) {
            if (m.message == platform::kMsgSongNotify && m.wParam == platform::kNotifySuccessful) {
                player.OnNotify();
                ++delivered;
            }
        }
        return delivered;
    }

    // Empties the record as it reads it, so each expectation sees only the commands since the last
    // Take.
    Commands Take() {
        Commands c = headless::SequencerCommands();
        headless::ClearSequencerCommands();
        return c;
    }

    // Declared before the player and so destroyed after it: the player's destructor closes its
    // songs while their directory still exists.
    audio_test::TempDir dir;
    MusicPlayer player;
};

// SongStage is slot 1, hence device id 2 in the command.
TEST_F(MusicPlayerTest, PlayFromStoppedStartsWithoutAStop) {
    EXPECT_EQ(MusicStateStopped, player.state);
    EXPECT_TRUE(player.Play(SongStage, true));
    EXPECT_EQ((Commands{"play 2"}), Take());
    EXPECT_EQ(MusicStatePlaying, player.state);
    EXPECT_EQ(SongStage, player.current);
    EXPECT_TRUE(player.repeat);
}

// Both states must lead to the same commands. SongOpening has id 1 and SongEnding id 3, so the old
// song is stopped and rewound before the new one starts.
TEST_F(MusicPlayerTest, PlayWhilePlayingOrPausedStopsAndRewindsTheOldSongFirst) {
    for (bool pauseFirst : {false, true}) {
        ASSERT_TRUE(player.Play(SongOpening, false));
        if (pauseFirst) {
            ASSERT_TRUE(player.Pause());
        }
        Take();
        EXPECT_TRUE(player.Play(SongEnding, false));
        EXPECT_EQ((Commands{"stop 1", "seek 1", "play 3"}), Take()) << pauseFirst;
        EXPECT_EQ(MusicStatePlaying, player.state);
        EXPECT_EQ(SongEnding, player.current);
        EXPECT_EQ(0u, headless::Song(1)->position) << "the old song is back at its start";
        // Back to stopped, so the second round begins as the first did.
        player.Stop();
        Take();
    }
}

// A call that does not fit the state still returns true, so callers cannot tell from the result
// whether anything was sent.
TEST_F(MusicPlayerTest, PauseAndResumeActOnlyFromTheirStates) {
    // From stopped neither does anything.
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.Resume());
    EXPECT_EQ(MusicStateStopped, player.state);
    EXPECT_TRUE(Take().empty());

    ASSERT_TRUE(player.Play(SongOpening, false));
    Take();
    EXPECT_TRUE(player.Resume()) << "resume while playing does nothing";
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.Pause()) << "a second pause does nothing";
    EXPECT_EQ((Commands{"pause 1"}), Take());
    EXPECT_EQ(MusicStatePaused, player.state);

    EXPECT_TRUE(player.Resume());
    EXPECT_TRUE(player.Resume());
    EXPECT_EQ((Commands{"play 1"}), Take()) << "continues, with no rewind";
    EXPECT_EQ(MusicStatePlaying, player.state);

    EXPECT_TRUE(player.Stop());
    EXPECT_EQ((Commands{"stop 1", "seek 1"}), Take());
    // After a stop, a resume that sent "play 1" would start the song over from its beginning; the
    // stopped state prevents that.
    EXPECT_TRUE(player.Resume());
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(Take().empty()) << "nothing after a stop";
    EXPECT_EQ(MusicStateStopped, player.state);
}

TEST_F(MusicPlayerTest, ASongPlayedOnceStopsAndRewindsAtItsEnd) {
    ASSERT_TRUE(player.Play(SongGameOver, false));
    Take();
    // Finishing the song only queues the notice. The player does not know of the end until
    // DeliverNotices hands it over.
    headless::FinishSong(4);
    EXPECT_EQ(1, DeliverNotices());
    EXPECT_EQ((Commands{"stop 4", "seek 4"}), Take());
    EXPECT_EQ(MusicStateStopped, player.state);
    EXPECT_EQ(0u, headless::Song(4)->position);

    EXPECT_TRUE(player.Play(SongOpening, false));
    EXPECT_EQ((Commands{"play 1"}), Take()) << "already stopped: no stop is sent";
}

TEST_F(MusicPlayerTest, ARepeatedSongStartsAgainFromItsBeginning) {
    ASSERT_TRUE(player.Play(SongStage, true));
    // Several laps, because each restart has to keep repeat set: if it were lost, the first lap
    // would still pass and the next end would stop the song.
    for (int lap = 0; lap < 3; ++lap) {
        Take();
        headless::FinishSong(2);
        EXPECT_EQ(1, DeliverNotices());
        EXPECT_EQ((Commands{"stop 2", "seek 2", "play 2"}), Take()) << lap;
        EXPECT_EQ(MusicStatePlaying, player.state);
        EXPECT_EQ(SongStage, player.current);
        EXPECT_TRUE(player.repeat);
    }
}

TEST_F(MusicPlayerTest, AFailingStopSkipsTheRewindButStillStops) {
    ASSERT_TRUE(player.Play(SongStage, true));
    Take();
    // A refused stop is not recorded, and the missing "seek 2" shows that the player gave up
    // before the rewind. The state still becomes stopped, so a later Play would send no stop for
    // this song.
    headless::SetFailure(headless::OpSequencerStop, true);
    EXPECT_FALSE(player.Stop());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(MusicStateStopped, player.state);
}

// The state follows what was asked and the return value tells what the device did: each call here
// fails, yet the player moves to playing, paused and stopped in turn.
TEST_F(MusicPlayerTest, AnUnopenedSongFailsItsCommandsButKeepsTheStates) {
    headless::Reset();
    MusicPlayer fresh;
    EXPECT_FALSE(fresh.Open(SongStage, dir.Path("absent.mid").c_str()));
    EXPECT_FALSE(fresh.songs[SongStage].isOpen);
    EXPECT_FALSE(fresh.Play(SongStage, true));
    EXPECT_EQ(MusicStatePlaying, fresh.state);
    EXPECT_FALSE(fresh.Pause());
    EXPECT_EQ(MusicStatePaused, fresh.state);
    EXPECT_FALSE(fresh.Stop());
    EXPECT_EQ(MusicStateStopped, fresh.state);
    EXPECT_TRUE(headless::SequencerCommands().empty());
    EXPECT_TRUE(fresh.Close(SongStage)) << "a closed slot closes at once";
}

// isOpen is cleared only when the device has closed the song, so a failed close can be tried
// again.
TEST_F(MusicPlayerTest, AFailingCloseKeepsTheSlotOpen) {
    headless::SetFailure(headless::OpSequencerClose, true);
    EXPECT_FALSE(player.Close(SongEnding));
    EXPECT_TRUE(player.songs[SongEnding].isOpen);
    headless::SetFailure(headless::OpSequencerClose, false);
    EXPECT_TRUE(player.Close(SongEnding));
    EXPECT_FALSE(player.songs[SongEnding].isOpen);
}

TEST_F(MusicPlayerTest, TearDownStopsThenClosesEverySongInOrder) {
    {
        // The inner block is there for its end, where the destructor runs and sends the commands
        // expected below. Only the playing song, the third of this player and so id 7, is stopped
        // and rewound; then all four are closed.
        MusicPlayer local;
        for (int32_t song = 0; song < SongCount; ++song) {
            ASSERT_TRUE(local.Open(song, dir.Path("song" + std::to_string(song) + ".mid").c_str()));
        }
        ASSERT_TRUE(local.Play(SongEnding, false));
        headless::ClearSequencerCommands();
    }
    // The fixture's player holds ids 1..4, so this one's are 5..8.
    EXPECT_EQ((Commands{"stop 7", "seek 7", "close 5", "close 6", "close 7", "close 8"}), Take());
}

// The game's own window procedure with its global player: notices other than
// a successful end change nothing, and the activation handling starts no
// music that was not playing.
TEST(MusicWindowProcedureTest, NoticesAndActivationReachThePlayerOnlyAsTheyShould) {
    headless::Reset();
    audio_test::TempDir dir;
    std::string file = dir.Write("stage1.mid", {'M', 'T', 'h', 'd'});
    ASSERT_TRUE(musicPlayer.Open(SongStage, file.c_str()));
    // Read from the player, not assumed, and used to build the expected strings.
    platform::SongId id = musicPlayer.songs[SongStage].deviceId;
    std::string n = std::to_string(id);

    // The first argument is 0 for losing activation and 1 for gaining it.
    WindowProcedure(platform::kMsgActivateApp, 0, 0);
    WindowProcedure(platform::kMsgActivateApp, 1, 0);
    EXPECT_TRUE(headless::SequencerCommands().empty()) << "no song was playing";
    EXPECT_EQ(MusicStateStopped, musicPlayer.state);

    ASSERT_TRUE(musicPlayer.Play(SongStage, false));
    headless::ClearSequencerCommands();
    // Three codes other than kNotifySuccessful, sent while the song plays, so that a wrongly
    // handled one would show as a stop and a rewind.
    for (uintptr_t code : {uintptr_t(2), uintptr_t(4), uintptr_t(8)}) {
        WindowProcedure(platform::kMsgSongNotify, code, id);
    }
    EXPECT_TRUE(headless::SequencerCommands().empty());
    EXPECT_EQ(MusicStatePlaying, musicPlayer.state);

    WindowProcedure(platform::kMsgActivateApp, 0, 0);
    WindowProcedure(platform::kMsgActivateApp, 1, 0);
    EXPECT_EQ((Commands{"pause " + n, "play " + n}), headless::SequencerCommands());
    headless::ClearSequencerCommands();

    // The song was started without repeat, so a successful end stops and rewinds it and sends no
    // new play.
    WindowProcedure(platform::kMsgSongNotify, platform::kNotifySuccessful, id);
    EXPECT_EQ((Commands{"stop " + n, "seek " + n}), headless::SequencerCommands());
    EXPECT_EQ(MusicStateStopped, musicPlayer.state);

    // The player and applicationActive are globals that outlive this test, so the song is closed
    // and the flag cleared for whatever runs next in the process.
    ASSERT_TRUE(musicPlayer.Close(SongStage));
    applicationActive = 0;
}

// A failed sound start destroys the window, whose deactivation pauses the game
// (which asks for the menu effect) and the music; with nothing loaded and no
// song playing, neither may reach the devices.
TEST(FailedStartUpTest, TheDeactivationOnTheWayOutSoundsNothing) {
    // GameMain runs in a child process, so the forced failure and the changed globals do not reach
    // other tests. Each check has its own exit code, and the game's code is added to 20: a return
    // of 1 arrives as 21, apart from 10 to 13.
    auto result = testing_support::RunInChild([] {
        headless::SetFailure(headless::OpSoundCreate, true);
        // The checks after the child ends search its log for the names of the calls.
        headless::SetVerbose(true);
        int code = GameMain(GameAlone());
        // Without this check the test could pass for the wrong reason: if no deactivation came,
        // silence would prove nothing.
        if (gameState.paused == 0) return 12;  // the deactivation did arrive
        if (musicPlayer.state != MusicStateStopped) return 13;
        if (!headless::SequencerCommands().empty()) return 10;
        if (!headless::EffectStarts().empty()) return 11;
        return 20 + code;
    });
    EXPECT_EQ(21, result.exitCode) << "a failed start ends with code 1";
    int box = testing_support::FindLine(result.log, "MessageBox DirectSound Initialize Failed");
    ASSERT_GE(box, 0);
    // The search starts at the message box's line, so this holds only if the window is destroyed
    // after the message is shown.
    EXPECT_GT(testing_support::FindLine(result.log, "DestroyMainWindow", box), box);
    EXPECT_EQ(-1, testing_support::FindLine(result.log, "SoundPlayVoice"));
    // -1 means no such line: start-up ended before a song was even opened.
    EXPECT_EQ(-1, testing_support::FindLine(result.log, "SequencerOpen"));
}

}  // namespace
}  // namespace krolan
