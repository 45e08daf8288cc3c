// The decoded forms of code blocks: decoded once per offset, found again by
// their bytes, and never replaced while a run holds them.
#include "formula/interpreter/FLDecodedCode.h"
#include "formula/interpreter/FLRunnableFormula.h"

#include "formula/code/FLCodeWriter.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

// opPushInteger n, opEnd: a block whose bytes differ with n.
std::vector<uint8_t> pushIntegerBlock(uint32_t n)
{
    std::vector<uint8_t> bytes(64);
    FLCodeWriter writer(bytes.data(), bytes.size());
    writer.instruction(opPushInteger, 0, 0);
    writer.u32(n);
    writer.instruction(opEnd, 0, 0);
    bytes.resize(writer.position());
    return bytes;
}

TEST(FLDecodedCodeTest, DecodesEachOffsetOnce)
{
    const std::vector<uint8_t> bytes = pushIntegerBlock(7);
    FLDecodedCode code(bytes);
    const FLInstruction* first = nullptr;
    ASSERT_EQ(code.instructionAt(0, first), 0u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->opcode, opPushInteger);
    EXPECT_EQ(first->operands.at(0).integer, 7u);
    const FLInstruction* again = nullptr;
    ASSERT_EQ(code.instructionAt(0, again), 0u);
    EXPECT_EQ(again, first);
    const FLInstruction* end = nullptr;
    ASSERT_EQ(code.instructionAt(first->next, end), 0u);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->opcode, opEnd);
    EXPECT_EQ(end->next, code.getLength());
    // Nothing fuses at the end: what runs there is the same plain instruction.
    EXPECT_EQ(code.getRunIndex()[first->next], nullptr);
    const FLInstruction* run = nullptr;
    ASSERT_EQ(code.runInstructionAt(first->next, run), 0u);
    EXPECT_EQ(run, end);
    EXPECT_EQ(code.getRunIndex()[first->next], end);
}

TEST(FLDecodedCodeTest, FindsTheSameBytesAgainAndNewBytesAtTheSameAddressAnew)
{
    FLDecodedCodeCache cache;
    std::vector<uint8_t> bytes = pushIntegerBlock(1);
    FLDecodedCode* first = nullptr;
    {
        FLDecodedCodeCache::Hold hold;
        ASSERT_TRUE(cache.find(bytes, 0, hold));
        first = hold.get();
        EXPECT_TRUE(first->isRunning());
    }
    EXPECT_FALSE(first->isRunning());
    FLDecodedCodeCache::Hold same;
    ASSERT_TRUE(cache.find(bytes, 0, same));
    EXPECT_EQ(same.get(), first);
    // A block rewritten in place is not mistaken for its old form.
    const std::vector<uint8_t> other = pushIntegerBlock(2);
    std::copy(other.begin(), other.end(), bytes.begin());
    FLDecodedCodeCache::Hold rewritten;
    ASSERT_TRUE(cache.find(bytes, 0, rewritten));
    EXPECT_NE(rewritten.get(), first);
    EXPECT_TRUE(rewritten.get()->holds(other));
}

TEST(FLDecodedCodeTest, ASerialFindsItsFormWithoutTheBytesCompared)
{
    FLDecodedCodeCache cache;
    std::vector<uint8_t> bytes = pushIntegerBlock(1);
    const uint64_t serial = NextCodeSerial();
    FLDecodedCode* first = nullptr;
    {
        FLDecodedCodeCache::Hold hold;
        ASSERT_TRUE(cache.find(bytes, serial, hold));
        first = hold.get();
    }
    // Code with a serial keeps its bytes; were they rewritten all the same,
    // the serial alone would find the old form: the bytes are not read.
    const std::vector<uint8_t> other = pushIntegerBlock(2);
    std::copy(other.begin(), other.end(), bytes.begin());
    FLDecodedCodeCache::Hold same;
    ASSERT_TRUE(cache.find(bytes, serial, same));
    EXPECT_EQ(same.get(), first);
    // Another serial (or none) compares the bytes and sees the change.
    FLDecodedCodeCache::Hold renewed;
    ASSERT_TRUE(cache.find(bytes, NextCodeSerial(), renewed));
    EXPECT_NE(renewed.get(), first);
    EXPECT_TRUE(renewed.get()->holds(other));
}

TEST(FLDecodedCodeTest, HeldFormsOutliveACacheFilledPastItsCapacity)
{
    FLDecodedCodeCache cache;
    std::vector<std::vector<uint8_t>> blocks;
    for (uint32_t n = 0; n < FLDecodedCodeCache::Capacity + 2; ++n)
        blocks.push_back(pushIntegerBlock(n));
    // As many runs nested as there are blocks, each holding its form.
    std::list<FLDecodedCodeCache::Hold> holds;
    for (const std::vector<uint8_t>& block : blocks) {
        ASSERT_TRUE(cache.find(block, 0, holds.emplace_back()));
    }
    size_t n = 0;
    for (const FLDecodedCodeCache::Hold& hold : holds) {
        EXPECT_TRUE(hold.get()->holds(blocks[n++]));
        EXPECT_TRUE(hold.get()->isRunning());
    }
    // Once the runs end, new blocks take the places of forms no run holds.
    holds.clear();
    const std::vector<uint8_t> next = pushIntegerBlock(1000);
    FLDecodedCodeCache::Hold hold;
    ASSERT_TRUE(cache.find(next, 0, hold));
    EXPECT_TRUE(hold.get()->holds(next));
    FLDecodedCodeCache::Hold again;
    ASSERT_TRUE(cache.find(blocks[1], 0, again));
    EXPECT_TRUE(again.get()->holds(blocks[1]));
}

// Formulas evaluated in turn for every record are each found by their own
// serial, with their own note of whether they name variables; a serial is
// found only while its form was last found for it with its note.
TEST(FLDecodedCodeTest, FormulasRunInTurnAreEachFoundByTheirSerialWithTheirOwnNote)
{
    FLDecodedCodeCache cache;
    struct Formula {
        std::vector<uint8_t> bytes;
        uint64_t serial;
        bool namesVariables;
        FLDecodedCode* form = nullptr;
    };
    std::vector<Formula> formulas;
    for (uint32_t n = 0; n < 4; ++n)
        formulas.push_back({pushIntegerBlock(n), NextCodeSerial(), n % 2 == 1});
    for (Formula& formula : formulas) {
        FLDecodedCodeCache::Hold hold;
        bool namesVariables = false;
        EXPECT_FALSE(cache.findBySerial(formula.serial, hold, namesVariables)) << "not noted yet";
        cache.noteVariables(formula.serial, formula.namesVariables);
        ASSERT_TRUE(cache.find(formula.bytes, formula.serial, hold));
        formula.form = hold.get();
    }
    for (const size_t i : {0, 1, 2, 3, 3, 2, 0, 1, 1, 3}) {
        SCOPED_TRACE(i);
        FLDecodedCodeCache::Hold hold;
        bool namesVariables = !formulas[i].namesVariables;
        ASSERT_TRUE(cache.findBySerial(formulas[i].serial, hold, namesVariables));
        EXPECT_EQ(hold.get(), formulas[i].form);
        EXPECT_TRUE(hold.get()->isRunning());
        EXPECT_EQ(namesVariables, formulas[i].namesVariables);
    }

    // The first form found again by its bytes for a serial without a note:
    // neither serial finds it now, until the new one is noted.
    const uint64_t renewed = NextCodeSerial();
    {
        FLDecodedCodeCache::Hold hold;
        ASSERT_TRUE(cache.find(formulas[0].bytes, renewed, hold));
        EXPECT_EQ(hold.get(), formulas[0].form);
    }
    FLDecodedCodeCache::Hold none;
    bool namesVariables = false;
    EXPECT_FALSE(cache.findBySerial(renewed, none, namesVariables));
    EXPECT_FALSE(cache.findBySerial(formulas[0].serial, none, namesVariables));
    cache.noteVariables(renewed, true);
    {
        FLDecodedCodeCache::Hold hold;
        ASSERT_TRUE(cache.find(formulas[0].bytes, renewed, hold));
    }
    FLDecodedCodeCache::Hold found;
    ASSERT_TRUE(cache.findBySerial(renewed, found, namesVariables));
    EXPECT_EQ(found.get(), formulas[0].form);
    EXPECT_TRUE(namesVariables);

    // A serial whose form made room for others is not found.
    for (uint32_t n = 100; n < 100 + FLDecodedCodeCache::Capacity; ++n) {
        FLDecodedCodeCache::Hold hold;
        ASSERT_TRUE(cache.find(pushIntegerBlock(n), 0, hold));
    }
    FLDecodedCodeCache::Hold gone;
    EXPECT_FALSE(cache.findBySerial(formulas[2].serial, gone, namesVariables));
}

} // namespace
