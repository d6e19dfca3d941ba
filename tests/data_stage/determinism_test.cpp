// krolan-data writes the same scenery bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "scenery_files.h"

namespace scenery_test {
namespace {

std::string RunInto(const char* tag) {
    std::string dir = std::string(::testing::TempDir()) + "krolan-scenery-" + tag + "-" +
                      std::to_string(getpid());
    std::string cmd =
        std::string(KROLAN_BINARY_DIR) + "/krolan-data --out " + dir + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

TEST(Determinism, TwoRunsWriteIdenticalScenery) {
    std::string a = RunInto("a"), b = RunInto("b");
    for (const char* name : {"staff.spr", "lchar.spr", "logo.spr", "opening.img", "stage1_1.tle",
                             "stage1_1.map", "stage1_2.tle", "stage1_2.map", "stage1.stg"}) {
        std::vector<uint8_t> first = ReadBytes(a + "/" + name), second = ReadBytes(b + "/" + name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, second) << name;
        // And the build's own copy is what the tool writes now.
        EXPECT_EQ(first, ReadBytes(DataPath(name))) << name;
    }
    std::system(("rm -rf " + a + " " + b).c_str());
}

}  // namespace
}  // namespace scenery_test
