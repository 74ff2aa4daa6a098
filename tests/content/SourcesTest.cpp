#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Returns the offset of the first byte that breaks UTF-8 (or is NUL), or -1.
long firstBadByte(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return static_cast<long>(i);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2)) return static_cast<long>(i);
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return static_cast<long>(i);
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return static_cast<long>(i);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return -1;
}

}  // namespace

TEST(Sources, TheUtf8CheckCatchesNulAndBrokenSequences) {
    EXPECT_EQ(firstBadByte("plain text, caf\xC3\xA9, 32\xE2\x80\x93" "126"), -1);
    EXPECT_EQ(firstBadByte(std::string("ab\0c", 4)), 2);
    EXPECT_EQ(firstBadByte("ab\xC3"), 2);
    EXPECT_EQ(firstBadByte("a\xFF"), 1);
    EXPECT_EQ(firstBadByte("a\xC0\x80"), 1);
}

TEST(Sources, ContentHoldsOnlyUtf8Text) {
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(DD_CONTENT_DIR)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(firstBadByte(bytes), -1) << item.path();
        ++files;
    }
    EXPECT_GT(files, 40u);
}
