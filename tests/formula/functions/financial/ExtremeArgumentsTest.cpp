// Every financial function under arguments at the edges of what a formula
// can hand it: zero, negative, huge and tiny numbers, null dates and day
// numbers at the ends of 32 bits, empty and mixed arrays. Each call must
// either give a finite result or fail with one of the financial errors.
#include "tests/formula/functions/financial/FinancialCallFixture.h"

#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace {

using namespace financialtest;

// The kinds a function takes, one letter per argument: N number, D date,
// B boolean, A array of numbers, T array of dates.
const std::map<uint16_t, const char*>& Signatures()
{
    static const std::map<uint16_t, const char*> signatures = {
        {27, "NNNNN"},     {28, "NNNNN"},    {29, "NNNNNN"},   {30, "AN"},      {31, "ANN"},       {32, "NNNNN"},
        {33, "NA"},        {34, "NNNNN"},    {35, "NNNNNN"},   {36, "NNNNN"},   {37, "NNNNNN"},    {38, "NNN"},
        {81, "NNNN"},      {39, "NNNNN"},    {40, "NN"},       {41, "NN"},      {42, "NNNNNN"},    {43, "NNNNNN"},
        {44, "NA"},        {45, "DDNNN"},    {46, "DDNN"},     {47, "DDNN"},    {48, "DDNN"},      {49, "DDN"},
        {50, "DDN"},       {51, "DDN"},      {52, "NN"},       {53, "NN"},      {54, "NNNN"},      {55, "ATN"},
        {56, "NAT"},       {57, "DDNNN"},    {58, "DDN"},      {59, "DDN"},     {60, "DDN"},       {61, "DDDNNNN"},
        {62, "DDNNN"},     {63, "DDB"},      {64, "DDNNN"},    {65, "DDNNNN"},  {66, "DDNNNN"},    {67, "DDNNNNN"},
        {68, "DDNNN"},     {69, "DDDNNN"},   {70, "DDNNNNN"},  {71, "DDNNN"},   {72, "DDDNNN"},    {73, "DDN"},
        {74, "NDDNNNN"},   {75, "NDDNNNN"},  {76, "NNNNNNB"},  {77, "DDDDNNNNN"}, {78, "DDDDNNNNN"},
        {79, "DDDNNNNN"},  {80, "DDDNNNNN"},
    };
    return signatures;
}

Argument DateArgument(int32_t day)
{
    Argument a;
    a.kind = Argument::Kind::date;
    a.date = day;
    return a;
}

std::vector<Argument> Choices(char kind)
{
    switch (kind) {
    case 'N':
        return {Num(0), Num(-1), Num(1e300), Num(-1e300), Num(1e-300), Num(0.5), Num(4), Num(2), Num(1e9), Num(100)};
    case 'D':
        return {DateArgument(-1), DateArgument(INT_MAX), DateArgument(INT_MIN), DateArgument(0), Day(2010, 1, 1),
                Day(2011, 6, 30), Day(9999, 12, 31), Day(1, 1, 1)};
    case 'B':
        return {Bool(false), Bool(true)};
    case 'A':
        return {Numbers({}), Numbers({1e300, -1e300}), Numbers({-1, 1}), Numbers({-100, 0, 150})};
    default:
        return {Dates({}), Dates({INT_MAX, INT_MIN}), Dates({DateToDayNumber(2010, 1, 1), DateToDayNumber(2011, 1, 1)}),
                Dates({-1, DateToDayNumber(2010, 1, 1), DateToDayNumber(2012, 1, 1)})};
    }
}

class ExtremeArgumentsTest : public FinancialCallTest {};

TEST_F(ExtremeArgumentsTest, EveryCallEndsInAFiniteResultOrAFinancialError)
{
    const std::set<uint32_t> errors = {29313, 29331, 29351, 29352, 29355, 29356, 29357, 29361, 29362};
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const auto& [id, signature] : Signatures()) {
        for (int round = 0; round < 200; ++round) {
            std::vector<Argument> arguments;
            for (const char* kind = signature; *kind; ++kind) {
                const std::vector<Argument> choices = Choices(*kind);
                arguments.push_back(choices[next() % choices.size()]);
            }
            // Optional arguments are left off now and then.
            if (next() % 3 == 0 && arguments.size() > 3)
                arguments.pop_back();
            const Outcome outcome = run(id, arguments);
            if (outcome.succeeded) {
                // The French methods do not test their results.
                if (id != 74 && id != 75) {
                    EXPECT_TRUE(std::isfinite(outcome.value)) << "id " << id << " round " << round;
                }
            } else {
                EXPECT_TRUE(errors.count(outcome.code)) << "id " << id << " round " << round << " code "
                                                        << outcome.code;
            }
        }
    }
}

TEST_F(ExtremeArgumentsTest, LongDepreciationWalksStopAtTheLoopLimit)
{
    const std::u16string text = u"A loop was evaluated more than the maximum number of times allowed.";
    const Outcome db = run(39, {Num(1000), Num(1), Num(1e300), Num(2e9)});
    EXPECT_EQ(db.code, 29352u);
    EXPECT_EQ(db.message, text);
    const Outcome vdb = run(76, {Num(1), Num(2), Num(1e300), Num(0), Num(1e300)});
    EXPECT_EQ(vdb.code, 29352u);
    EXPECT_EQ(vdb.message, text);
    EXPECT_TRUE(run(39, {Num(1000), Num(1), Num(1e6), Num(1e6)}).succeeded);
}

} // namespace
