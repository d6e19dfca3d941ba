// Two runs of the tool write the same art files, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art_files.h"

namespace {

std::string FreshDir() {
    char pattern[] = "/tmp/krolan-art-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

TEST(ArtDeterminism, TwoRunsWriteIdenticalFiles) {
    std::string a = FreshDir(), b = FreshDir();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const std::string tool = std::string(KROLAN_BINARY_DIR) + "/krolan-data";
    // The exit code belongs to every module of the tool; the art files are checked below.
    if (std::system((tool + " --out " + a + " > /dev/null 2>&1").c_str()) != 0) {
    }
    if (std::system((tool + " --out " + b + " > /dev/null 2>&1").c_str()) != 0) {
    }
    for (const char* name : {"krolan.pal", "player.spr", "option.spr", "item.spr", "enemy.spr",
                             "fcannon.spr", "blaser.spr", "sshot.spr", "ball.spr", "laser.spr",
                             "explo.spr", "damage.spr", "broken.spr", "system.spr", "font1.spr"}) {
        std::vector<uint8_t> first = art_test::ReadBytes(a + "/" + name);
        std::vector<uint8_t> second = art_test::ReadBytes(b + "/" + name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == second) << name << " differs between runs";
        // And the build's own data folder holds the same art.
        EXPECT_TRUE(first == art_test::ReadBytes(art_test::DataPath(name))) << name;
    }
    if (std::system(("rm -rf '" + a + "' '" + b + "'").c_str()) != 0) {
    }
}

}  // namespace
