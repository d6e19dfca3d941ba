// A test suite that draws with the game's real pictures: the banks and palette
// krolan-data wrote into the build's data folder, loaded once for the suite.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "video/display.h"
#include "video/sprite_bank.h"

namespace testing_support {

class RealArtSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(0, chdir(KROLAN_DATA_DIR));
        krolan::LoadAllSpriteBanks();
        ASSERT_TRUE(krolan::display.LoadPalette("krolan.pal"));
    }
    static void TearDownTestSuite() { krolan::FreeAllSpriteBanks(); }
};

}  // namespace testing_support
