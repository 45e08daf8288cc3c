// The lexer: tokens of the default syntax, literals and their limits,
// date-time literals with the 1899 rule, field references, the order in
// which names resolve, and that only the first error is kept.
#include "formula/lexer/FLParser.h"

#include "formula/lexer/DateTimeLiteral.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <string>
#include <vector>

namespace {

// Both helpers run one whole parse, from beginParse to endParse, and then clear the current error,
// so a text that fails on purpose leaves nothing behind for the next parse or test.
class FLParserTest : public parsertest::ParserTest {
protected:
    // The codes of every token of `text` up to the end of the text.
    std::vector<uint32_t> codes(const char16_t* text)
    {
        FLParser lexer(m_environment.get());
        EXPECT_TRUE(lexer.beginParse(text, m_formula));
        std::vector<uint32_t> found;
        // The bound keeps a lexer that never reaches NK_End or an error from hanging the test.
        // After 100 tokens the list is returned as it stands and fails its comparison.
        for (int guard = 0; guard < 100; ++guard) {
            lexer.nextToken();
            // The code is stored before the check, so the one that stops the loop is in the result
            // too. That is why the expected lists close with 1.
            found.push_back(lexer.getTokenCode());
            if (lexer.getTokenCode() == NK_End || lexer.getFirstError() != 0)
                break;
        }
        lexer.endParse();
        ClearCurrentError();
        return found;
    }

    // The first token of `text`, copied, with the first error.
    FLNodePtr firstToken(const std::u16string& text, uint32_t& error)
    {
        FLParser lexer(m_environment.get());
        EXPECT_TRUE(lexer.beginParse(CString(text), m_formula));
        lexer.nextToken();
        // The error is read while the parse is still open. It is overwritten on each call, with 0
        // on success, so a shared variable tells about the latest call alone.
        error = lexer.getFirstError();
        FLNodePtr copy;
        // The token is copied before endParse and before the lexer goes out of scope, so the
        // caller can still read it after both.
        EXPECT_EQ(FLParseTreeNode::makeCopy(lexer.getToken(), copy), 0u);
        lexer.endParse();
        ClearCurrentError();
        return copy;
    }
};

TEST_F(FLParserTest, SymbolsGiveTheirTokens)
{
    // Two-character symbols must win over their first character: ">=" is 59, not 58 followed by
    // 61. The run skips 37 and 42 because those codes belong to the words "not" and "mod".
    EXPECT_EQ(codes(u":= ; ( ) [ ] , % * / ^ \\ & + - $ < > >= <= = <> :"),
              (std::vector<uint32_t>{29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 43, 44, 45, 46, 57, 58, 59, 60,
                                     61, 62, 89, 1}));
    // The comment ends with its line, so the 2 after the line break is still read as a second
    // number.
    EXPECT_EQ(codes(u"1 // rest\n2"), (std::vector<uint32_t>{3, 3, 1}));
    // A stray character gives code 0 without setting an error. With an error, codes() would have
    // stopped after the first one. A point with no digit beside it is not a number.
    EXPECT_EQ(codes(u"? ."), (std::vector<uint32_t>{0, 0, 1}));
}

TEST_F(FLParserTest, NamesResolveInTheirOrder)
{
    // Keyword, declarator, boolean, function, unprefixed constant, custom
    // function, unknown name.
    EXPECT_EQ(codes(u"IF numbervar yes abs RED tax nothing"), (std::vector<uint32_t>{68, 20, 4, 8, 8, 8, 11, 1}));
    uint32_t error = 0;
    FLNodePtr constant = firstToken(u"red", error);
    // The short name carries the id of its prefixed form, so "red" and "LMRED" cannot be told
    // apart by id.
    EXPECT_EQ(constant->getFunctionId(), 222u);
    EXPECT_EQ(firstToken(u"LMRED", error)->getFunctionId(), 222u);
    // "date" is also a Basic keyword with code 23. In the default syntax it is function 117
    // instead, the id it shares with CDate.
    EXPECT_EQ(firstToken(u"Date", error)->getFunctionId(), 117u);
    EXPECT_EQ(firstToken(u"Previous", error)->getFunctionId(), 4u);
    FLNodePtr custom = firstToken(u"Tax", error);
    // Custom functions share one id, so the definition itself has to be compared to know which
    // function was named.
    EXPECT_EQ(custom->getFunctionId(), FLCustomFunctionId);
    EXPECT_EQ(custom->getCustomFunction(), m_function);
    // Basic keywords are plain names in the default syntax.
    EXPECT_EQ(codes(u"dim wend"), (std::vector<uint32_t>{11, 11, 1}));
}

TEST_F(FLParserTest, ACustomFunctionDoesNotNameItselfInsideItsOwnText)
{
    FLParser lexer(m_environment.get());
    // The owner passed here makes the difference: the same name read for m_formula gives a
    // function token, but read for m_function it is a plain identifier.
    ASSERT_TRUE(lexer.beginParse(u"Tax", m_function));
    lexer.nextToken();
    EXPECT_EQ(lexer.getTokenCode(), uint32_t{NK_Identifier});
    lexer.endParse();
}

TEST_F(FLParserTest, NumberLiteralsHoldHundredths)
{
    // The stored number is the written one times 100, and it keeps fractions of a hundredth: 0.125
    // becomes 12.5, not 12 or 13. Digits may be missing on either side of the point, and leading
    // zeros do not count.
    const struct {
        const char16_t* text;
        double hundredths;
    } cases[] = {{u"1.5", 150}, {u".5", 50}, {u"5.", 500}, {u"12", 1200}, {u"0.125", 12.5}, {u"007", 700}};
    for (const auto& row : cases) {
        uint32_t error = 0;
        FLNodePtr token = firstToken(row.text, error);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(token->getKind(), uint32_t{NK_NumberConst});
        EXPECT_DOUBLE_EQ(token->getNumber(), row.hundredths) << CString(row.text).ToUtf8();
    }
}

TEST_F(FLParserTest, StringLiteralsDoubleTheirQuoteAndStopAtTheirLimit)
{
    uint32_t error = 0;
    // Inside a literal, two of its own quotes stand for one, so 'it''s' has four characters of
    // text. The other kind of quote needs no doubling, as the third case shows.
    EXPECT_EQ(firstToken(u"'it''s'", error)->getText(), CString(u"it's"));
    EXPECT_EQ(firstToken(u"\"say \"\"hi\"\"\"", error)->getText(), CString(u"say \"hi\""));
    EXPECT_EQ(firstToken(u"\"it's\"", error)->getText(), CString(u"it's"));
    // The size is in bytes and has room for a terminator: (3 + 1) * 2 = 8.
    EXPECT_EQ(firstToken(u"'abc'", error)->getValueSize(), 8u);

    // 65534 characters is the longest text accepted. One more sets error 29124, and the token
    // returned for it is ignored.
    const std::u16string longest(65534, u'a');
    FLNodePtr accepted = firstToken(u"'" + longest + u"'", error);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(accepted->getText().GetLength(), 65534);
    firstToken(u"'" + longest + u"a'", error);
    EXPECT_EQ(error, 29124u);
}

// The offsets count from the start of the text, and end is exclusive: an unclosed 'abc spans 0 to
// 4. The text is an owning string because some rows are built by joining long runs.
struct LexicalErrorCase {
    std::u16string text;
    uint32_t id;
    uint32_t start;
    uint32_t end;
};

TEST_F(FLParserTest, LexicalErrorsSpanTheTokenReadSoFar)
{
    // Rows in pairs fix the limits. A reference with 256 characters between its braces is read
    // whole, 258 with the braces, and fails as an unknown field. With 257 the lexer gives up at
    // offset 257, before the last character. Date literals do the same at 254 and 255. A line
    // break ends a string's span before the break itself.
    const LexicalErrorCase cases[] = {
        {u"'abc", 29121, 0, 4},
        {u"\"abc\n\"", 29122, 0, 4},
        {u"{Orders.Amount", 29123, 0, 14},
        {u"{Orders.Nothing}", 29134, 0, 16},
        {u"{" + std::u16string(257, u'a') + u"}", 29125, 0, 257},
        {u"{" + std::u16string(256, u'a') + u"}", 29134, 0, 258},
        {std::u16string(255, u'a'), 29127, 0, 255},
        {u"#" + std::u16string(255, u'1') + u"#", 29140, 0, 255},
        {u"#" + std::u16string(254, u'1') + u"#", 29141, 0, 256},
        {u"#hello#", 29141, 0, 7},
        {u"#1/1/2000", 29142, 0, 9},
    };
    for (const LexicalErrorCase& row : cases) {
        // A new lexer for each row keeps the first error of one text from standing in for that of
        // the next.
        FLParser lexer(m_environment.get());
        ASSERT_TRUE(lexer.beginParse(CString(row.text), m_formula));
        lexer.nextToken();
        // The outcome is taken before endParse, while the error of this parse is still current. No
        // tree exists here, hence the null.
        const parsertest::ParseOutcome outcome = parsertest::describeParse(lexer.getFirstError(), nullptr);
        lexer.endParse();
        EXPECT_EQ(outcome.status, row.id) << CString(row.text).Left(20).ToUtf8();
        EXPECT_EQ(outcome.start, row.start) << CString(row.text).Left(20).ToUtf8();
        EXPECT_EQ(outcome.end, row.end) << CString(row.text).Left(20).ToUtf8();
    }
    uint32_t error = 0;
    // 254 characters is the longest name accepted, the same limit IsValidFormulaName keeps.
    firstToken(std::u16string(254, u'a'), error);
    EXPECT_EQ(error, 0u);
}

TEST_F(FLParserTest, FieldReferencesHoldTheirField)
{
    uint32_t error = 0;
    // The reference is found without regard to case, yet the field reports its own spelling. The
    // end offset counts both braces: 13 + 2 = 15.
    FLNodePtr field = firstToken(u"{orders.amount}", error);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(field->getKind(), uint32_t{NK_Field});
    ASSERT_NE(field->getField(), nullptr);
    EXPECT_EQ(field->getField()->getFormulaName(), CString(u"Orders.Amount"));
    EXPECT_EQ(field->getEnd(), 15u);
}

// Year 0 marks a literal without a date, for which day number -1 is expected. The seconds count
// from midnight.
struct DateCase {
    const char16_t* text;
    int32_t year;
    uint16_t month;
    uint16_t day;
    uint32_t seconds;
};

TEST_F(FLParserTest, DateTimeLiteralsReadUnitedStatesDates)
{
    // Two-digit years turn at 30: 29 is 2029, but 30 is 1930. Noon and midnight are the odd hours:
    // "12 am" is 0, while "12:05 PM" is 43200 + 300 = 43500.
    const DateCase cases[] = {
        {u"12/31/2003", 2003, 12, 31, 0},
        {u"2003-12-31", 2003, 12, 31, 0},
        {u"Dec 31, 2003", 2003, 12, 31, 0},
        {u"31 December 2003 10:30 pm", 2003, 12, 31, 22 * 3600 + 1800},
        {u"Wednesday, December 31, 2003", 2003, 12, 31, 0},
        {u"1/2/29", 2029, 1, 2, 0},
        {u"1/2/30", 1930, 1, 2, 0},
        {u"12/30/1899", 1899, 12, 30, 0},
        {u"1899-12-30 06:00:01", 1899, 12, 30, 21601},
        {u"3/1/1500", 1500, 3, 1, 0},
        {u"12 am", 0, 0, 0, 0},
        {u"10:30:15", 0, 0, 0, 37815},
        {u"12:05 PM", 0, 0, 0, 12 * 3600 + 300},
    };
    for (const DateCase& row : cases) {
        int32_t dayNumber = 0;
        // 99 is a value no row expects, so the rows that want 0 also prove that the seconds are
        // written when the text has no time.
        uint32_t seconds = 99;
        ASSERT_TRUE(ParseDateTimeLiteral(row.text, dayNumber, seconds)) << CString(row.text).ToUtf8();
        const int32_t expected = row.year == 0 ? -1 : DateToDayNumber(static_cast<int16_t>(row.year), row.month, row.day);
        EXPECT_EQ(dayNumber, expected) << CString(row.text).ToUtf8();
        EXPECT_EQ(seconds, row.seconds) << CString(row.text).ToUtf8();
    }
    // A bare hour needs am or pm: "12 am" is read above, but "5" is refused. The other texts are
    // out of range, such as 30 February or hour 25, or have too many parts.
    for (const char16_t* text : {u"", u"hello", u"13/1/2000", u"2/30/2000", u"25:00", u"10:61", u"13 pm", u"1/2/3/4",
                                 u"5", u"10:30 xm", u"1:2:3:4"}) {
        int32_t dayNumber = 0;
        uint32_t seconds = 0;
        EXPECT_FALSE(ParseDateTimeLiteral(text, dayNumber, seconds)) << CString(text).ToUtf8();
    }
}

TEST_F(FLParserTest, ADateTimeTokenWithoutADateHasNone)
{
    uint32_t error = 0;
    FLNodePtr onlyTime = firstToken(u"#10:30#", error);
    EXPECT_EQ(onlyTime->getKind(), uint32_t{NK_DateTimeConst});
    // Word 0 is the day number and word 1 the seconds. The -1 of a missing date shows up here as
    // an unsigned word with all bits set.
    EXPECT_EQ(onlyTime->getWord(0), 0xFFFFFFFFu);
    EXPECT_EQ(onlyTime->getWord(1), 37800u);
    FLNodePtr origin = firstToken(u"#Dec 30 1899#", error);
    EXPECT_EQ(origin->getWord(0), static_cast<uint32_t>(DateToDayNumber(1899, 12, 30)));
    // "##" is one "#" of the literal's text, which then is no date.
    firstToken(u"#1/1/2000###", error);
    // Of the three closing signs the first two make one "#" and the third ends the literal,
    // leaving "1/1/2000#" as its text. Error 29141, not 29142, shows that it did end.
    EXPECT_EQ(error, 29141u);
}

TEST_F(FLParserTest, TokensLeaveHoldCountsAsTheyWereAndTreesHoldTheirFields)
{
    RDFieldDefinition* amount = nullptr;
    ASSERT_EQ(m_environment->findFieldByFormulaName(u"Orders.Amount", amount), 0u);
    const uint16_t before = amount->getHoldCount();
    const uint16_t customBefore = m_function->getHoldCount();
    {
        // The inner block destroys the lexer before the counts are compared, so a hold kept until
        // destruction would not show.
        FLParser lexer(m_environment.get());
        ASSERT_TRUE(lexer.beginParse(u"{Orders.Amount} Tax {Orders.Amount}", m_formula));
        // Four calls read the three names and the end of the text.
        for (int i = 0; i < 4; ++i)
            lexer.nextToken();
        lexer.endParse();
    }
    EXPECT_EQ(amount->getHoldCount(), before);
    EXPECT_EQ(m_function->getHoldCount(), customBefore);
    uint32_t error = 0;
    FLNodePtr copy = firstToken(u"{Orders.Amount}", error);
    // The copied token holds its field once, even after its lexer is gone, and gives that hold
    // back when it is destroyed.
    EXPECT_EQ(amount->getHoldCount(), before + 1);
    copy.reset();
    EXPECT_EQ(amount->getHoldCount(), before);
}

TEST_F(FLParserTest, OnlyTheFirstErrorIsKept)
{
    FLParser lexer(m_environment.get());
    ASSERT_TRUE(lexer.beginParse(u"'abc", m_formula));
    lexer.nextToken();
    EXPECT_EQ(lexer.getFirstError(), 29121u);
    // The second error is refused with false, and the first one stays.
    EXPECT_FALSE(lexer.setParseError(29138));
    EXPECT_EQ(lexer.getFirstError(), 29121u);
    lexer.endParse();
    ClearCurrentError();
}

TEST_F(FLParserTest, LineEndsOfEveryKindReadAsOne)
{
    FLFormulaStream stream(u"a\r\nb\n\rc\rd\n");
    uint32_t offset = 0;
    std::u16string read;
    // readChar returns 0 at the end of the text, which ends the loop. Both "\r\n" and "\n\r" come
    // back as one "\n". The line end that closes the text gives no character, though the offset
    // still counts it: 10 units are passed for 7 characters read.
    while (char16_t c = stream.readChar(offset))
        read.push_back(c);
    EXPECT_EQ(read, u"a\nb\nc\nd");
    EXPECT_EQ(offset, 10u);
}

} // namespace
