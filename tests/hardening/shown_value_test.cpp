// Values quoted in messages: one line, valid UTF-8, cut to a shown length.
#include "settings/shown_value.h"

#include <gtest/gtest.h>

#include <string>

namespace krolan {
namespace {

TEST(ShownValue, EscapesWhatIsNotPrintableUtf8AndCutsLongValues) {
    const struct {
        std::string value;
        size_t max;
        std::string shown;
    } cases[] = {
        {"settings.ini", 200, "settings.ini"},
        {"Ünïcödé ✓ 𝄞", 200, "Ünïcödé ✓ 𝄞"},
        {"a\nb\tc\rd", 200, "a\\x0ab\\x09c\\x0dd"},
        {"back\\slash", 200, "back\\\\slash"},
        {std::string("nul\0x", 5), 200, "nul\\x00x"},
        {"\xff\xfe", 200, "\\xff\\xfe"},
        {"cut \xc3", 200, "cut \\xc3"},                             // a sequence cut short
        {"over \xc0\xaf", 200, "over \\xc0\\xaf"},                  // an overlong '/'
        {"half \xed\xa0\x80", 200, "half \\xed\\xa0\\x80"},         // a surrogate
        {"far \xf4\x90\x80\x80", 200, "far \\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\x7f", 200, "\\x7f"},
        {std::string(10, 'a'), 10, std::string(10, 'a')},
        {std::string(11, 'a'), 10, std::string(10, 'a') + "..."},
        // A character is never split by the cut, nor an escape.
        {"abcdefghi\xc3\xa9", 10, "abcdefghi..."},
        {"abcdefgh\x01", 10, "abcdefgh..."},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownValue(c.value, c.max), c.shown) << c.value;
}

TEST(ShownValue, AHugeValueBecomesAShortLine) {
    const std::string huge(900 * 1024, '\xff');
    const std::string shown = ShownValue(huge);
    EXPECT_LE(shown.size(), kShownValueLength + 3);
    EXPECT_TRUE(shown.starts_with("\\xff\\xff")) << shown;
    EXPECT_TRUE(shown.ends_with("\\xff...")) << shown;
}

}  // namespace
}  // namespace krolan
