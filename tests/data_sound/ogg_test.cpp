// The songs as krolan-data renders them to Ogg Vorbis for the browser build:
// decoded again with libvorbisfile, each is the song as the game's synthesiser
// renders it (same length, same loudness on each side, heard in every second),
// says where the song ends, and is the same file on every run.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_files.h"

namespace {

constexpr const char* kSongNames[] = {"opening", "stage1", "ending", "gameover"};

struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long songEnd = -1;  // the SONGEND comment, frames
    std::vector<float> left, right;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return d;
    vorbis_info* info = ov_info(&file, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    if (const char* end = vorbis_comment_query(ov_comment(&file, -1), "SONGEND", 0)) {
        d.songEnd = std::atol(end);
    }
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return d;
        }
        if (n == 0) break;
        d.left.insert(d.left.end(), pcm[0], pcm[0] + n);
        d.right.insert(d.right.end(), pcm[d.channels > 1 ? 1 : 0], pcm[d.channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&file);
    d.ok = true;
    return d;
}

double Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

class DataSoundOgg : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new std::string(sound_test::MakeTempDir());
        ASSERT_FALSE(dir_->empty());
        const std::string tool = std::string("'") + KROLAN_BINARY_DIR + "/krolan-data'";
        ASSERT_TRUE(sound_test::Run(std::string("cd '") + KROLAN_DATA_DIR + "' && " + tool +
                                    " --ogg '" + *dir_ + "/a' && " + tool + " --ogg '" + *dir_ +
                                    "/b' && " + tool + " --render '" + *dir_ + "/wav'"));
    }
    static void TearDownTestSuite() {
        sound_test::Run("rm -rf '" + *dir_ + "'");
        delete dir_;
    }
    static std::string* dir_;
};

std::string* DataSoundOgg::dir_ = nullptr;

TEST_F(DataSoundOgg, IsTheSongTheSynthesiserRenders) {
    for (const char* name : kSongNames) {
        SCOPED_TRACE(name);
        Decoded ogg = Decode(*dir_ + "/a/" + name + ".ogg");
        ASSERT_TRUE(ogg.ok);
        EXPECT_EQ(ogg.channels, 2);
        sound_test::Wav wav =
            sound_test::ParseWav(sound_test::ReadBytes(*dir_ + "/wav/" + name + ".wav"));
        ASSERT_TRUE(wav.ok);
        EXPECT_EQ(ogg.rate, long(wav.sampleRate));
        const size_t frames = wav.data.size() / 4;
        ASSERT_EQ(ogg.left.size(), frames) << "not the rendered length";

        std::vector<float> left(frames), right(frames);
        for (size_t i = 0; i < frames; ++i) {
            left[i] = float(int16_t(wav.data[4 * i] | wav.data[4 * i + 1] << 8)) / 32768.0f;
            right[i] = float(int16_t(wav.data[4 * i + 2] | wav.data[4 * i + 3] << 8)) / 32768.0f;
        }
        // Lossy, but each side as loud as the synthesiser made it, second by
        // second: a swapped or dropped channel, a wrong gain or a shifted
        // song shows.
        const size_t second = size_t(ogg.rate);
        for (size_t at = 0; at + second <= frames; at += second) {
            const double wl = Rms(left, at, at + second), wr = Rms(right, at, at + second);
            EXPECT_NEAR(Rms(ogg.left, at, at + second), wl, 0.1 * wl + 0.002)
                << "left, s " << at / second;
            EXPECT_NEAR(Rms(ogg.right, at, at + second), wr, 0.1 * wr + 0.002)
                << "right, s " << at / second;
        }
    }
}

// The song ends where its last event falls: before the ring-out (at most
// 1.5 s, and the render stops once it is quiet), never after the file's end.
TEST_F(DataSoundOgg, SaysWhereTheSongEnds) {
    for (const char* name : kSongNames) {
        SCOPED_TRACE(name);
        Decoded ogg = Decode(*dir_ + "/a/" + name + ".ogg");
        ASSERT_TRUE(ogg.ok);
        ASSERT_GT(ogg.songEnd, 0);
        const long frames = long(ogg.left.size());
        EXPECT_LE(ogg.songEnd, frames);
        EXPECT_GE(ogg.songEnd, frames - long(1.5 * double(ogg.rate)) - 512);
        // The song is heard up to its end.
        EXPECT_GT(
            Rms(ogg.left, size_t(ogg.songEnd) - size_t(ogg.rate / 2), size_t(ogg.songEnd)) +
                Rms(ogg.right, size_t(ogg.songEnd) - size_t(ogg.rate / 2), size_t(ogg.songEnd)),
            0.002);
    }
}

TEST_F(DataSoundOgg, IsTheSameOnEveryRun) {
    for (const char* name : kSongNames) {
        const std::string file = std::string(name) + ".ogg";
        std::vector<uint8_t> a = sound_test::ReadBytes(*dir_ + "/a/" + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == sound_test::ReadBytes(*dir_ + "/b/" + file)) << file;
    }
}

}  // namespace
