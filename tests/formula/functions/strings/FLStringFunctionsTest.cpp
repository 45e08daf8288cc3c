// The string functions: trims and case mappings, ProperCase word starts,
// cutting by characters with surrogate pairs whole, searches forward and
// backward with both compare modes, Replace, Split, Join and Filter, and
// the errors of their arguments.
#include "tests/formula/functions/BuiltInCallFixture.h"

#include <vector>

namespace {

using builtintest::BuiltInCallTest;

// Function ids for run(). The failure table and the case table below also carry them as data.
constexpr uint16_t Length = 152, TrimLeft = 153, TrimRight = 154, UpperCase = 155, LowerCase = 156,
                   ProperCase = 157, ReplicateString = 164, Mid = 165, InStr = 166, Space = 167, StrCmp = 168,
                   Trim = 169, Left = 170, Right = 171, Filter = 172, Replace = 173, Join = 174, Split = 175,
                   InStrRev = 177, StrReverse = 178, ChrW = 181, AscW = 183;

// U+1D11E MUSICAL SYMBOL G CLEF, one character of two units.
const CString clef(u"\U0001D11E");

class FLStringFunctionsTest : public BuiltInCallTest {
protected:
    // Reports a missing or wrongly typed result with the error code, then gives a marker text so
    // that the caller's comparison fails too. It uses EXPECT because the ASSERT macros return
    // without a value and cannot stand in a function that returns one.
    CString textOf(FLEvalValue* result)
    {
        EXPECT_NE(result, nullptr) << "error " << errorCode();
        EXPECT_EQ(result ? result->kind : 0, FLEvalKind::String);
        return result ? result->text : CString(u"<no result>");
    }
    // Copies the texts out of a string array result. A failed call adds a test failure and gives
    // no pieces, so a row that expects none still fails.
    std::vector<CString> piecesOf(FLEvalValue* result)
    {
        std::vector<CString> pieces;
        EXPECT_NE(result, nullptr) << "error " << errorCode();
        if (!result)
            return pieces;
        EXPECT_EQ(result->kind, FLEvalKind::Array);
        EXPECT_EQ(result->elementKind, FLEvalKind::String);
        for (uint16_t i = 0; i < result->count; ++i)
            pieces.push_back(result->elements[i]->text);
        return pieces;
    }
};

TEST_F(FLStringFunctionsTest, TrimsAndCaseMappings)
{
    struct Case {
        uint16_t id;
        const char16_t* text;
        const char16_t* expected;
    };
    // The trims take blanks and tabs but leave line ends. Case mapping goes one character to one:
    // "ß" stays in upper case and does not become "SS". ProperCase raises a letter that follows
    // anything but a letter and lowers the rest, so the apostrophe, the hyphen and the digit each
    // start a word: "3RD" becomes "3Rd".
    const Case cases[] = {
        {TrimLeft, u" \t ab c \t", u"ab c \t"}, {TrimRight, u" ab c \t", u" ab c"}, {Trim, u"\t ab c  ", u"ab c"},
        {Trim, u"\r\nab\r\n", u"\r\nab\r\n"},   {UpperCase, u"straße ñ", u"STRAßE Ñ"},  {LowerCase, u"ÀB c", u"àb c"},
        {ProperCase, u"o'NEIL 3RD", u"O'Neil 3Rd"}, {ProperCase, u"hello-world", u"Hello-World"},
        {ProperCase, u"ÉCOLE élève", u"École Élève"}, {ProperCase, u"", u""},
    };
    for (const Case& item : cases)
        EXPECT_EQ(textOf(run(item.id, {string(item.text)})), CString(item.expected)) << "function " << item.id;
}

TEST_F(FLStringFunctionsTest, CharactersCountSurrogatePairsWhole)
{
    // The clef takes two UTF-16 units, so a count of units would give 2 here and 4 in the next
    // line.
    EXPECT_DOUBLE_EQ(trueValue(run(Length, {string(clef)})), 1);
    EXPECT_DOUBLE_EQ(trueValue(run(Length, {string(u"a" + clef + u"b")})), 3);
    // The whole code point comes back, not the first surrogate.
    EXPECT_DOUBLE_EQ(trueValue(run(AscW, {string(clef + u"x")})), 0x1D11E);
    EXPECT_DOUBLE_EQ(trueValue(run(AscW, {string(u"A")})), 65);
    EXPECT_DOUBLE_EQ(trueValue(run(AscW, {string(u"")})), 0);
    EXPECT_EQ(textOf(run(ChrW, {number(0x1D11E)})), clef);
    // Code 0 gives an empty text, not a text holding a null character, and AscW of an empty text
    // is 0 in turn.
    EXPECT_EQ(textOf(run(ChrW, {number(0)})), CString());
    // Two characters are three units here. A cut by units would split the pair or lose a letter.
    EXPECT_EQ(textOf(run(Left, {string(u"a" + clef + u"b"), number(2)})), u"a" + clef);
    EXPECT_EQ(textOf(run(Right, {string(u"a" + clef + u"b"), number(2)})), clef + u"b");
    EXPECT_EQ(textOf(run(Mid, {string(u"a" + clef + u"bc"), number(2), number(2)})), clef + u"b");
    // The order of the characters turns round but not the two units of the pair, which would be
    // invalid when swapped.
    EXPECT_EQ(textOf(run(StrReverse, {string(u"a" + clef + u"b")})), u"b" + clef + u"a");
    // 1114112 is 0x110000, one past the last Unicode code point.
    for (double code : {-1.0, 1114112.0, 65.5}) {
        EXPECT_EQ(run(ChrW, {number(code)}), nullptr);
        EXPECT_EQ(errorCode(), 29313u) << code;
    }
}

TEST_F(FLStringFunctionsTest, PiecesAndTheirLimits)
{
    // A length beyond the text is no error: the whole text comes back, and 0 gives an empty one.
    EXPECT_EQ(textOf(run(Left, {string(u"abc"), number(5)})), CString(u"abc"));
    EXPECT_EQ(textOf(run(Left, {string(u"abc"), number(0)})), CString());
    EXPECT_EQ(textOf(run(Right, {string(u"abc"), number(2)})), CString(u"bc"));
    // Position 4 is just past the end of three characters, which gives an empty text. Only starts
    // below 1 or with a fraction are refused, as the failures show.
    EXPECT_EQ(textOf(run(Mid, {string(u"abc"), number(4)})), CString());
    EXPECT_EQ(textOf(run(Mid, {string(u"abcdef"), number(3)})), CString(u"cdef"));
    EXPECT_EQ(textOf(run(Mid, {string(u"abcdef"), number(5), number(9)})), CString(u"ef"));
    EXPECT_EQ(textOf(run(ReplicateString, {string(u"ab"), number(3)})), CString(u"ababab"));
    EXPECT_EQ(textOf(run(Space, {number(3)})), CString(u"   "));
    // The longest text allowed; 65535 is among the failures below.
    EXPECT_EQ(textOf(run(Space, {number(65534)})).GetLength(), 65534);
    // A call that must fail, with the error expected of it.
    struct Failure {
        uint16_t id;
        std::vector<double> numbers; // after the text "abc" (Space: alone)
        uint32_t error;
    };
    // Mid tells its arguments apart: a bad start is 29343 and a bad length 29342. Its length may
    // not be 0, though Left takes 0. For ReplicateString the size of the result decides: 3 * 21845
    // = 65535 units is one too many, while 21844 copies make 65532 and pass at the end of this
    // test.
    const Failure failures[] = {
        {Left, {-1}, 29342},        {Right, {1.5}, 29342},           {Mid, {0}, 29343},
        {Mid, {2.5}, 29343},        {Mid, {2, 0}, 29342},            {ReplicateString, {-1}, 29328},
        {ReplicateString, {21845}, 29328}, {Space, {65535}, 29328},   {Space, {-1}, 29328},
    };
    for (const Failure& item : failures) {
        std::vector<FLEvalValue*> arguments;
        if (item.id != Space)
            arguments.push_back(string(u"abc"));
        for (double x : item.numbers)
            arguments.push_back(number(x));
        // The arguments go to run() as a braced list, so the vector is spelled out by its size.
        // The rows make one to three arguments; a row with three numbers after the text would lose
        // its last one here.
        FLEvalValue* result = arguments.size() == 1   ? run(item.id, {arguments[0]})
                              : arguments.size() == 2 ? run(item.id, {arguments[0], arguments[1]})
                                                      : run(item.id, {arguments[0], arguments[1], arguments[2]});
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(errorCode(), item.error) << "function " << item.id << " with " << item.numbers[0];
    }
    EXPECT_EQ(textOf(run(ReplicateString, {string(u"abc"), number(21844)})).GetLength(), 65532);
}

// A count near 2^31 spun through that many appends of an empty text before
// it answered; a text of any length is held to the string size limit.
TEST_F(FLStringFunctionsTest, ReplicateStringOfTheLargestCountAnswersAtOnce)
{
    constexpr double largestCount = 2147483647.0;
    // An empty text repeated any number of times is still empty, so the size limit does not refuse
    // it. One unit repeated as often is far beyond the limit.
    EXPECT_EQ(textOf(run(ReplicateString, {string(u""), number(largestCount)})), CString());
    EXPECT_EQ(run(ReplicateString, {string(u"a"), number(largestCount)}), nullptr);
    EXPECT_EQ(errorCode(), 29328u);
}

TEST_F(FLStringFunctionsTest, InStrForwardWithOptionalStartAndCompare)
{
    // The start comes before the text and the compare value after the pattern. Either can be left
    // out, so each is a vector of no or one number.
    struct Case {
        std::vector<double> numbersBefore; // a start, when there is one
        const char16_t* text;
        const char16_t* pattern;
        std::vector<double> numbersAfter; // a compare value, when there is one
        double expected;
    };
    // Positions count from the start of the text even when the search begins later: from 4, the
    // "c" of "abcabc" is at 6. Compare 1 ignores case, and 0.6 acts like 1, not like 0. Compare 2
    // is accepted here but finds no "b" in "ABC". An empty pattern is found at the start position,
    // unless that lies past the end.
    const Case cases[] = {
        {{}, u"abcabc", u"c", {}, 3},      {{4}, u"abcabc", u"c", {}, 6},   {{1}, u"ABC", u"b", {1}, 2},
        {{1}, u"ABC", u"b", {2}, 0},       {{1}, u"ABC", u"b", {0.6}, 2},   {{}, u"ABC", u"b", {1}, 2},
        {{7}, u"abcabc", u"c", {}, 0},     {{3}, u"abc", u"", {}, 3},       {{4}, u"abc", u"", {}, 0},
        {{}, u"abc", u"x", {}, 0},
    };
    for (const Case& item : cases) {
        std::vector<FLEvalValue*> arguments;
        for (double x : item.numbersBefore)
            arguments.push_back(number(x));
        arguments.push_back(string(item.text));
        arguments.push_back(string(item.pattern));
        for (double x : item.numbersAfter)
            arguments.push_back(number(x));
        FLEvalValue* result = nullptr;
        // Three arguments can mean a start and two texts or two texts and a compare value. The
        // function has to tell them apart by the kind of the first one.
        switch (arguments.size()) {
        case 2:
            result = run(InStr, {arguments[0], arguments[1]});
            break;
        case 3:
            result = run(InStr, {arguments[0], arguments[1], arguments[2]});
            break;
        default:
            result = run(InStr, {arguments[0], arguments[1], arguments[2], arguments[3]});
            break;
        }
        EXPECT_DOUBLE_EQ(trueValue(result), item.expected) << CString(item.text).ToUtf8() << " / "
                                                           << CString(item.pattern).ToUtf8();
    }
    // The clef counts as one, so "c" is at 3 and not at unit 4.
    EXPECT_DOUBLE_EQ(trueValue(run(InStr, {string(u"a" + clef + u"c"), string(u"c")})), 3) << "in characters";
    // A start below 1 is an error, while one past the end just finds nothing.
    EXPECT_EQ(run(InStr, {number(0), string(u"abc"), string(u"c")}), nullptr);
    EXPECT_EQ(errorCode(), 29343u);
}

TEST_F(FLStringFunctionsTest, InStrRevSearchesBackward)
{
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u"c")})), 6);
    // A match has to end at or before the start position: the "c" at 6 is out of reach from 5, so
    // the one at 3 is found.
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u"c"), number(5)})), 3);
    // -1 searches from the end of the text. The result is still the position of the match's first
    // character, counted from the left.
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u"bc"), number(-1)})), 5);
    // A start past the end finds nothing and is not drawn back to the last character.
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u"c"), number(7)})), 0);
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u"x")})), 0);
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"abcabc"), string(u""), number(4)})), 4);
    // Compare 0 respects case and finds "BC" at 2. Compare 1 ignores it and finds the last match,
    // "bc" at 5.
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"aBCabc"), string(u"BC"), number(-1), number(0)})), 2);
    EXPECT_DOUBLE_EQ(trueValue(run(InStrRev, {string(u"aBCabc"), string(u"BC"), number(-1), number(1)})), 5);
    // -1 is the one negative start accepted here. The others fail, as do 0 and a fraction, and the
    // message names the argument by its place.
    for (double start : {0.0, -2.0, 1.5}) {
        EXPECT_EQ(run(InStrRev, {string(u"abc"), string(u"c"), number(start)}), nullptr);
        EXPECT_EQ(errorCode(), 29355u);
        EXPECT_EQ(errorMessage(), CString(u"Argument #3 of 'InStrRev' is out of range."));
        EXPECT_EQ(error()->getStart(), 30u);
    }
    // Unlike InStr, this function refuses a compare value of 2.
    EXPECT_EQ(run(InStrRev, {string(u"abc"), string(u"c"), number(-1), number(2)}), nullptr);
    EXPECT_EQ(errorCode(), 29341u);
}

TEST_F(FLStringFunctionsTest, StrCmpByTheLocale)
{
    EXPECT_DOUBLE_EQ(trueValue(run(StrCmp, {string(u"apple"), string(u"banana")})), -1);
    EXPECT_DOUBLE_EQ(trueValue(run(StrCmp, {string(u"b"), string(u"a")})), 1);
    EXPECT_DOUBLE_EQ(trueValue(run(StrCmp, {string(u"Abc"), string(u"abc"), number(1)})), 0);
    // Only the difference is checked, since which case sorts first depends on the locale.
    EXPECT_NE(trueValue(run(StrCmp, {string(u"Abc"), string(u"abc"), number(0)})), 0);
    EXPECT_EQ(run(StrCmp, {string(u"a"), string(u"b"), number(3)}), nullptr);
    EXPECT_EQ(errorCode(), 29341u);
}

TEST_F(FLStringFunctionsTest, ReplaceFromAStartAtMostCountTimes)
{
    // The result begins at the start position: from 3 the text is "bXc", so the "aX" before it is
    // dropped and does not come back.
    EXPECT_EQ(textOf(run(Replace, {string(u"aXbXc"), string(u"X"), string(u"-"), number(3)})), CString(u"b-c"));
    EXPECT_EQ(textOf(run(Replace, {string(u"aaa"), string(u"a"), string(u"b"), number(1), number(2)})),
              CString(u"bba"));
    // Without a compare value case counts, so "X" stays. The next call passes count -1, which
    // means no limit, to reach the compare argument.
    EXPECT_EQ(textOf(run(Replace, {string(u"aXbxc"), string(u"x"), string(u"--")})), CString(u"aXb--c"));
    EXPECT_EQ(textOf(run(Replace, {string(u"aXbxc"), string(u"x"), string(u"--"), number(1), number(-1), number(1)})),
              CString(u"a--b--c"));
    // An empty search text replaces nothing, yet the text is still cut at the start.
    EXPECT_EQ(textOf(run(Replace, {string(u"abc"), string(u""), string(u"z"), number(2)})), CString(u"bc"));
    EXPECT_EQ(textOf(run(Replace, {string(u"abc"), string(u"b"), string(u"z"), number(1), number(0)})),
              CString(u"abc"));
    // The start counts characters: 2 is the "a" after the clef, not the clef's second unit.
    EXPECT_EQ(textOf(run(Replace, {string(clef + u"ab"), string(u"b"), string(u"z"), number(2)})), CString(u"az"));
    EXPECT_EQ(run(Replace, {string(u"abc"), string(u"b"), string(u"z"), number(0)}), nullptr);
    EXPECT_EQ(errorMessage(), CString(u"Argument #4 of 'Replace' is out of range."));
    // -1 is the only negative count accepted in these cases; -2 is an error.
    EXPECT_EQ(run(Replace, {string(u"abc"), string(u"b"), string(u"z"), number(1), number(-2)}), nullptr);
    EXPECT_EQ(errorMessage(), CString(u"Argument #5 of 'Replace' is out of range."));
    // 300 copies of a 250-unit replacement pass the string limit.
    EXPECT_EQ(run(Replace, {string(CString(u'a', 300)), string(u"a"), string(CString(u'b', 250))}), nullptr);
    // 300 * 250 = 75000 units, above the 65534 that a text may hold.
    EXPECT_EQ(errorCode(), 29319u);
}

TEST_F(FLStringFunctionsTest, SplitIntoPieces)
{
    using Pieces = std::vector<CString>;
    // Two delimiters side by side enclose an empty piece.
    EXPECT_EQ(piecesOf(run(Split, {string(u"a,b,,c"), string(u",")})), (Pieces{u"a", u"b", u"", u"c"}));
    // With a limit of 2 the last piece takes the rest of the text, delimiters included.
    EXPECT_EQ(piecesOf(run(Split, {string(u"a b c"), string(u" "), number(2)})), (Pieces{u"a", u"b c"}));
    EXPECT_EQ(piecesOf(run(Split, {string(u"a b c")})), (Pieces{u"a", u"b", u"c"}));
    // An empty text gives no pieces at all, not one empty piece. An empty delimiter gives the
    // whole text as one piece.
    EXPECT_EQ(piecesOf(run(Split, {string(u"")})), Pieces{});
    EXPECT_EQ(piecesOf(run(Split, {string(u"a,b"), string(u"")})), Pieces{u"a,b"});
    EXPECT_EQ(piecesOf(run(Split, {string(u"a,b"), string(u","), number(1)})), Pieces{u"a,b"});
    EXPECT_EQ(piecesOf(run(Split, {string(u"1x2X3"), string(u"X"), number(-1), number(1)})),
              (Pieces{u"1", u"2", u"3"}));
    EXPECT_EQ(piecesOf(run(Split, {string(u"1x2X3"), string(u"X"), number(-1), number(0)})), (Pieces{u"1x2", u"3"}));
    // 1000 commas would make 1001 pieces, one more than an array may hold. Without the first comma
    // there are 1000, which pass.
    CString thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += u",";
    EXPECT_EQ(run(Split, {string(thousand), string(u",")}), nullptr);
    EXPECT_EQ(errorCode(), 29353u);
    EXPECT_EQ(piecesOf(run(Split, {string(thousand.Mid(1)), string(u",")})).size(), 1000u);
    EXPECT_EQ(run(Split, {string(u"a"), string(u","), number(-3)}), nullptr);
    EXPECT_EQ(errorMessage(), CString(u"Argument #3 of 'Split' is out of range."));
}

TEST_F(FLStringFunctionsTest, JoinAndFilter)
{
    using Pieces = std::vector<CString>;
    // Without a delimiter the pieces are joined by a blank.
    EXPECT_EQ(textOf(run(Join, {strings({u"a", u"b", u"c"})})), CString(u"a b c"));
    EXPECT_EQ(textOf(run(Join, {strings({u"a", u"b"}), string(u", ")})), CString(u"a, b"));
    EXPECT_EQ(textOf(run(Join, {strings({})})), CString());
    // The pieces alone are 40000 + 25534 = 65534 units and would just fit. The default blank
    // between them makes 65535.
    EXPECT_EQ(run(Join, {array(FLEvalKind::String, {string(CString(u'a', 40000)), string(CString(u'b', 25534))})}),
              nullptr);
    EXPECT_EQ(errorCode(), 29319u) << "the delimiter passes the limit";
    EXPECT_EQ(run(Join, {numbers({1})}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    // Filter keeps the pieces that contain the pattern anywhere. With false it keeps the others,
    // in their order.
    EXPECT_EQ(piecesOf(run(Filter, {strings({u"apple", u"Banana", u"cherry"}), string(u"an")})), Pieces{u"Banana"});
    EXPECT_EQ(piecesOf(run(Filter, {strings({u"apple", u"Banana", u"cherry"}), string(u"an"), boolean(false)})),
              (Pieces{u"apple", u"cherry"}));
    // Case counts by default, so "An" is not found in "BANANA". The next call passes compare 1 and
    // finds it.
    EXPECT_EQ(piecesOf(run(Filter, {strings({u"apple", u"BANANA", u"cherry"}), string(u"An"), boolean(true)})),
              Pieces{});
    EXPECT_EQ(piecesOf(run(Filter, {strings({u"apple", u"BANANA", u"cherry"}), string(u"An"), boolean(true),
                                    number(1)})),
              Pieces{u"BANANA"});
    EXPECT_EQ(piecesOf(run(Filter, {strings({}), string(u"a")})), Pieces{});
}

} // namespace
