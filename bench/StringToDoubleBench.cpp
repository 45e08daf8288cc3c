// StringToDouble against the C library's strtod on the same number texts,
// side by side (SideBySide.h): 65,536 signed decimals of 1 to 15
// significant digits with up to six decimals, as report fields and
// parameters hold them. Each side reads every text and returns each value
// with whether the whole text was a number (for strtod: whether it stopped
// at the end), and the two must agree to the bit. `number_text_bench
// [ROUNDS]`, 40 rounds by default.
#include "foundation/strings/NumberText.h"

#include "SideBySide.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t textCount = 65536;

struct Inputs {
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
};

Inputs makeInputs()
{
    Inputs inputs;
    std::mt19937_64 random(1129);
    std::uniform_int_distribution<int> digits(1, 15);
    std::uniform_int_distribution<int> decimals(0, 6);
    std::uniform_int_distribution<int> digit(0, 9);
    for (size_t i = 0; i < textCount; ++i) {
        std::string text = (random() & 1) ? "-" : "";
        const int count = digits(random);
        const int places = std::min(decimals(random), count - 1);
        for (int d = 0; d < count; ++d) {
            if (d == count - places)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        inputs.narrow.push_back(text);
        inputs.wide.emplace_back(text.begin(), text.end());
    }
    return inputs;
}

// A value read and whether the whole text was read; values compare by
// their bits, so that a last digit rounded otherwise shows.
struct Reading {
    double value = 0;
    bool whole = false;

    bool operator==(const Reading& other) const
    {
        return std::memcmp(&value, &other.value, sizeof value) == 0 && whole == other.whole;
    }
};

// Each side's loop is kept out of line, so that callgrind counts the two
// apart.
[[gnu::noinline]] void readOurs(const std::vector<std::u16string>& texts, std::vector<Reading>& readings)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        int16_t valid = 0;
        readings[i].value = StringToDouble(texts[i].c_str(), u'.', &valid);
        readings[i].whole = valid != 0;
    }
}

[[gnu::noinline]] void readStrtod(const std::vector<std::string>& texts, std::vector<Reading>& readings)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        char* end = nullptr;
        readings[i].value = std::strtod(texts[i].c_str(), &end);
        readings[i].whole = *end == '\0';
    }
}

// One side: the readings' vector is made before the timing starts.
template <class Text, void (*read)(const std::vector<Text>&, std::vector<Reading>&)>
auto side(const std::vector<Text>& texts)
{
    return [&texts](sidebyside::Stopwatch& watch) {
        std::vector<Reading> readings(texts.size());
        watch.restart();
        read(texts, readings);
        return readings;
    };
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const Inputs inputs = makeInputs();
    sidebyside::Comparison comparison("Number texts", "StringToDouble", "strtod");
    comparison.run({"decimals of 1 to 15 digits", rounds, textCount}, side<std::u16string, readOurs>(inputs.wide),
        side<std::string, readStrtod>(inputs.narrow));
    comparison.print();
}
