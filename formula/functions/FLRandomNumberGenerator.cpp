#include "formula/functions/FLRandomNumberGenerator.h"

#include "foundation/calendar/EngineClock.h"

#include <algorithm>

namespace {

constexpr int32_t Multiplier = 16807;
// Schrage's factors: Modulus = Multiplier * Quotient + Remainder.
constexpr int32_t Quotient = 127773;
constexpr int32_t Remainder = 2836;
// Modulus / TableSize, rounded up: maps a state onto a table entry.
constexpr int32_t TableDivisor = 67108864;
constexpr double Scale = 4.656612875245797e-10;
constexpr int WarmUpSteps = 8;

} // namespace

int32_t FLRandomNumberGenerator::nextState(int32_t state)
{
    const int32_t high = state / Quotient;
    int32_t next = Multiplier * (state - high * Quotient) - Remainder * high;
    if (next < 0)
        next += Modulus;
    return next;
}

void FLRandomNumberGenerator::seed(int64_t seed)
{
    int64_t magnitude = seed < 0 ? -seed : seed;
    magnitude %= Modulus;
    int32_t state = static_cast<int32_t>(magnitude);
    if (state == 0)
        state = 1;
    for (int i = 0; i < WarmUpSteps; ++i)
        state = nextState(state);
    for (int i = TableSize - 1; i >= 0; --i) {
        state = nextState(state);
        m_table[i] = state;
    }
    m_state = state;
    m_last = state;
}

double FLRandomNumberGenerator::draw()
{
    if (m_last == 0) {
        const EngineClockReading now = EngineClock::now();
        const int32_t seconds = now.hours * 3600 + now.minutes * 60 + now.seconds;
        seed(nextState(seconds == 0 ? 1 : seconds));
    }
    m_state = nextState(m_state);
    const int32_t entry = m_last / TableDivisor;
    m_last = m_table[entry];
    m_table[entry] = m_state;
    return last();
}

double FLRandomNumberGenerator::last() const
{
    return std::min(m_last * Scale, MaxNumber);
}
