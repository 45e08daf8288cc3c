#pragma once
// The generator behind Rnd: the minimal standard generator (multiplier
// 16807, modulus 2^31 - 1) with a 32-entry shuffle table. One per
// evaluator; it is seeded from the engine clock on its first draw unless a
// seed was given.
#include <cstdint>

class FLRandomNumberGenerator {
public:
    static constexpr int32_t Modulus = 2147483647;
    static constexpr int32_t TableSize = 32;
    // The largest number a draw gives.
    static constexpr double MaxNumber = 0.99999988;

    // One raw step, s := 16807 s mod (2^31 - 1), without overflow.
    static int32_t nextState(int32_t state);

    // Seeds from |seed| (0 and 2^31 - 1 become 1).
    void seed(int64_t seed);
    // The next number in [0, MaxNumber]; seeds from the clock first when
    // never seeded.
    double draw();
    // The number the last draw gave again; 0 before any draw.
    double last() const;
    bool isSeeded() const { return m_last != 0; }

private:
    int32_t m_last = 0;
    int32_t m_state = 0;
    int32_t m_table[TableSize] = {};
};
