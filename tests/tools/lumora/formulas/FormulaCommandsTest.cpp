// `lumora formula disasm`, as the built program runs it: a block listed one
// instruction a line, and bad code refused with its status.
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs formula disasm on hex text and formula parse on formula text, and compares exit status and
// output. Accepted input gives 0, refused code or text gives 1, and a wrong command line gives 2.
// Each run stands alone, with no report or file behind it.
TEST(FormulaCommandsTest, ABlockIsListedOneInstructionALine)
{
    // opPushInteger 7 over 0-1, opMakeRange 3 over 0-9, opEnd.
    const ProgramRun run = RunLumora("formula disasm '20000000' '04 00000000 01000000 07000000' '82 00000000 09000000 03' "
                           "'00 00000000 09000000'");
    EXPECT_EQ(run.status, 0) << run.output;
    // The first four bytes hold the length, low byte first: 20000000 is 32, the sum of the
    // instructions' 13, 10 and 9 bytes. The left column is each one's offset, 0, 13 and 23, and 82
    // in hex is opcode 130.
    EXPECT_EQ(run.output, "     0    4 opPushInteger                            0-1 7\n"
                          "    13  130 opMakeRange                              0-9 flags:0x03\n"
                          "    23    0 opEnd                                    0-9\n");
}

TEST(FormulaCommandsTest, Opcode59AndThoseAbove152AreRefusedWithTheirStatus)
{
    // In decimal these are 59, 153 and 255. The opPop before them takes 9 bytes, so the refused
    // opcode lies at offset 9.
    for (const char* opcode : {"3b", "99", "ff"}) {
        SCOPED_TRACE(opcode);
        const ProgramRun run = RunLumora(std::string("formula disasm 12000000 14000000000a000000 ") + opcode + "0000000000000000");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("opPop"), std::string::npos) << "the instruction before is listed";
        EXPECT_NE(run.output.find("Error in formula code.  Please contact Pellaris. (29331) at offset 9"),
                  std::string::npos)
            << run.output;
    }
}

TEST(FormulaCommandsTest, DamagedInputIsRefusedAndMisuseExplained)
{
    // In turn: no hex digits, half a byte, and lengths of 5 and 1 where 1 and 2 bytes follow.
    for (const char* input : {"zz", "0", "05000000 14", "01000000 1400"}) {
        SCOPED_TRACE(input);
        const ProgramRun run = RunLumora(std::string("formula disasm '") + input + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("(29331)"), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunLumora("formula").status, 2);
    EXPECT_EQ(RunLumora("formula list 00").status, 2);
    EXPECT_NE(RunLumora("help").output.find("formula disasm HEX"), std::string::npos);
}

TEST(FormulaCommandsTest, ParseWritesTheTreeOrTheFirstErrorWithItsSpan)
{
    // The trees pin down precedence: not binds tighter than =, and ^ tighter than the leading
    // minus. Comparisons do not chain, so the third operand is left over from position 6. The --
    // keeps -2^2 from being read as an option, and an empty text parses to an empty line.
    const struct {
        const char* arguments;
        int status;
        const char* output;
    } cases[] = {
        {"formula parse 'not a = b'", 1, "29133 4 5 A number, currency amount, boolean, date, time, date-time, or string is expected here.\n"},
        {"formula parse 'not True = False'", 0, "(= (not True) False)\n"},
        {"formula parse -- '-2^2'", 0, "(neg (^ 2 2))\n"},
        {"formula parse '3 in 1 to 5'", 0, "(in 3 (to 1 5))\n"},
        {"formula parse '1 < 2 < 3'", 1, "29138 6 9 The remaining text does not appear to be part of the formula.\n"},
        {"formula parse 'formula = 1 + _\n 2' --basic", 0, "(seq (assign Formula:28 (+ 1 2)) Formula:28)\n"},
        {"formula parse '{Orders.Amount}'", 1, "29134 0 15 This field name is not known.\n"},
        {"formula parse ''", 0, "\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments);
        const ProgramRun run = RunLumora(row.arguments);
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_EQ(run.output, row.output);
    }
    EXPECT_EQ(RunLumora("formula parse 1 --fast").status, 2);
    EXPECT_NE(RunLumora("help").output.find("formula parse TEXT [--basic]"), std::string::npos);
}

} // namespace
