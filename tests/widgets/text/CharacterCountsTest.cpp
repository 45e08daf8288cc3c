// The counts are checked against two independent walks: python's UTF-16
// encoder and ICU's U16_FWD_N over the same strings.
#include "widgets/text/CharacterCounts.h"

#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>
#include <unicode/utf16.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// For each string: its UTF-16 units, then the units of its first n
// characters for n = 0 to characters + 1, then the characters that end
// within its first n units for n = 0 to units + 1.
constexpr const char* characterCountsPython = R"(strings = ['a', '\U0001F600x', 'x\U0001F600', 'plain', '',
           '\U00010348\U0001F600\u00e9\U0010FFFF', '\u00e9\u4e2d']
for s in strings:
    data = s.encode('utf-16-le')
    units = [int.from_bytes(data[i:i + 2], 'little') for i in range(0, len(data), 2)]
    print(len(units), *units)
    print(*[len(s[:n].encode('utf-16-le')) // 2 for n in range(len(s) + 2)])
    ends = []
    offset = 0
    for ch in s:
        offset += len(ch.encode('utf-16-le')) // 2
        ends.append(offset)
    print(*[sum(1 for end in ends if end <= n) for n in range(len(units) + 2)])
)";

// One string with its expected results. unitsForFirst is indexed by a number of characters and
// charsWithin by a number of units, each running one past the end. For an emoji followed by x,
// which is 3 units, they are 0 2 3 3 and 0 0 1 2 2.
struct CharacterCountsCase {
    std::u16string text;
    std::vector<int32_t> unitsForFirst;
    std::vector<int32_t> charsWithin;
};

// Reads until no further number can be parsed; an empty line gives an empty vector.
std::vector<int32_t> characterCountsNumbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<int32_t> numbers;
    int32_t number = 0;
    while (in >> number)
        numbers.push_back(number);
    return numbers;
}

// Tries the interpreters in turn and takes the cases from the first one that yields output. The
// result is empty if neither does, which the caller treats as a missing tool.
std::vector<CharacterCountsCase> characterCountsFromPython()
{
    std::vector<CharacterCountsCase> cases;
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const auto output = storagetest::RunCommand(std::string(python) + " -c "
                                                    + storagetest::Quoted(characterCountsPython));
        if (!output)
            continue;
        std::istringstream in(*output);
        std::string units;
        std::string forward;
        std::string within;
        // Each string takes three lines, so an incomplete group at the end is dropped.
        while (std::getline(in, units) && std::getline(in, forward) && std::getline(in, within)) {
            CharacterCountsCase c;
            const auto numbers = characterCountsNumbers(units);
            // The first number is the unit count, so the text starts at index 1. The empty string
            // prints just 0 and still becomes a case with empty text.
            for (size_t i = 1; i < numbers.size(); ++i)
                c.text.push_back(static_cast<char16_t>(numbers[i]));
            c.unitsForFirst = characterCountsNumbers(forward);
            c.charsWithin = characterCountsNumbers(within);
            cases.push_back(c);
        }
        break;
    }
    return cases;
}

TEST(CharacterCountsTest, SurrogatePairCountsAsOneCharacter)
{
    // The first two units are one surrogate pair, so the text has 2 characters in 3 units.
    const char16_t text[] = {0xD83D, 0xDE00, u'a', 0};
    EXPECT_EQ(unitsForChars(text, 2), 3);
    EXPECT_EQ(charsInUnits(text, 3), 2);
    EXPECT_EQ(unitsForChars(text, 1), 2);
    // A count that cuts a pair after its high surrogate leaves that character out.
    EXPECT_EQ(charsInUnits(text, 1), 0);
}

TEST(CharacterCountsTest, NullTextZeroCountsAndTheTerminator)
{
    // Null text gives -1, which keeps it apart from a valid count of 0. A count larger than the
    // text stops at the terminator: 10 requested from "ab" gives 2.
    EXPECT_EQ(unitsForChars(nullptr, 3), -1);
    EXPECT_EQ(charsInUnits(nullptr, 3), -1);
    EXPECT_EQ(unitsForChars(u"abc", 0), 0);
    EXPECT_EQ(charsInUnits(u"abc", 0), 0);
    EXPECT_EQ(unitsForChars(u"ab", 10), 2);
    EXPECT_EQ(charsInUnits(u"ab", 10), 2);
    // A lone high surrogate at the end takes its one unit only.
    const char16_t lone[] = {u'a', 0xD83D, 0};
    // One unit for the letter and one for the lone surrogate; the terminator is not taken as its
    // second half.
    EXPECT_EQ(unitsForChars(lone, 5), 2);
}

TEST(CharacterCountsTest, CountsAgreeWithPythonAndIcu)
{
    const auto cases = characterCountsFromPython();
    if (cases.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const int32_t length = static_cast<int32_t>(c.text.size());
        for (size_t n = 0; n < c.unitsForFirst.size(); ++n) {
            const int32_t characters = static_cast<int32_t>(n);
            EXPECT_EQ(unitsForChars(c.text.c_str(), characters), c.unitsForFirst[n]) << n;
            // U16_FWD_N moves this offset forward from where it stands, so it has to start at 0
            // for each n. It stops at length, which matches counts past the end.
            int32_t icuUnits = 0;
            U16_FWD_N(c.text.c_str(), icuUnits, length, characters);
            EXPECT_EQ(unitsForChars(c.text.c_str(), characters), icuUnits) << n;
        }
        // Only Python checks this direction; the ICU walk above covers unitsForChars alone.
        for (size_t n = 0; n < c.charsWithin.size(); ++n)
            EXPECT_EQ(charsInUnits(c.text.c_str(), static_cast<int32_t>(n)), c.charsWithin[n]) << n;
    }
}

} // namespace
