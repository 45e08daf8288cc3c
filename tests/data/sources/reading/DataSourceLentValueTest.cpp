// A value a rowset lends is placed in the record exactly as the same value
// copied into a row value is: the same bytes in the place and around it,
// the same value-present bit, the same long text beside the record and the
// same refusals.
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSMemoValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Which lent form a case's value takes.
enum class LentForm { Null, Units, Ascii, Raw };

struct LentPlacingCase {
    const char* name;
    DSReadingField field;
    LentForm form;
    std::u16string text;
    std::vector<uint8_t> raw;
};

// A record part of 40 + 1100 bytes, filled with a pattern so that a byte
// the placing leaves alone or writes wrongly shows.
std::vector<uint8_t> patternedRecordPart()
{
    std::vector<uint8_t> buffer(1140);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(0x5A ^ (i * 7));
    return buffer;
}

std::vector<uint8_t> rawOfDouble(double value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The memo values' field keys and bytes, in order.
std::vector<std::pair<int16_t, std::vector<uint8_t>>> memoContents(const DSMemoValCollection& memos)
{
    std::vector<std::pair<int16_t, std::vector<uint8_t>>> contents;
    for (int32_t i = 0; i < memos.getSize(); ++i) {
        void* bytes = nullptr;
        memos.getAt(i)->getValue(bytes);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        contents.emplace_back(memos.getAt(i)->getMemoIndex(),
            std::vector<uint8_t>(begin, begin + memos.getAt(i)->getValueSize()));
    }
    return contents;
}

TEST(DataSourceLentValueTest, ALentValueIsPlacedAsTheSameValueCopied)
{
    const std::u16string longText(300, u'L');
    const std::u16string smile = u"abcd\U0001F600";
    // Fields: a wide text that spills its long texts, a narrow one that
    // cuts them, a narrow one of a long field (too narrow for the mark), a
    // number, a number cut to 4 bytes, a 32-bit integer in 8 bytes, and a
    // place beyond the record part.
    const DSReadingField wide{2, 40, 1024, DSValueType::String, nullptr, 0};
    const DSReadingField narrow{3, 20, 12, DSValueType::String, nullptr, 12};
    const DSReadingField narrowOfLong{4, 20, 12, DSValueType::String, nullptr, 600};
    const DSReadingField number{5, 4, 8, DSValueType::Number, nullptr, 0};
    const DSReadingField cutNumber{6, 4, 4, DSValueType::Number, nullptr, 0};
    const DSReadingField integer{7, 12, 8, DSValueType::Int32, nullptr, 0};
    const DSReadingField beyond{9, 1136, 8, DSValueType::Number, nullptr, 0};
    const int32_t whole = -123456;
    const std::vector<uint8_t> wholeRaw(reinterpret_cast<const uint8_t*>(&whole),
        reinterpret_cast<const uint8_t*>(&whole) + sizeof whole);
    const std::vector<LentPlacingCase> cases = {
        {"empty ASCII text", wide, LentForm::Ascii, u"", {}},
        {"short ASCII text", wide, LentForm::Ascii, u"Germany", {}},
        {"short text of units", wide, LentForm::Units, u"Caf\u00e9 M\u00fcller", {}},
        {"ASCII text that just stays", wide, LentForm::Ascii, std::u16string(255, u'x'), {}},
        {"long ASCII text beside the record", wide, LentForm::Ascii, longText, {}},
        {"long text of units beside the record", wide, LentForm::Units, longText + u"\u00e9", {}},
        {"ASCII text cut to its place", narrow, LentForm::Ascii, u"abcdefghij", {}},
        {"text cut before a surrogate pair", narrow, LentForm::Units, smile, {}},
        {"text that fills its place", narrow, LentForm::Units, u"abcde", {}},
        {"long text of a field too narrow for the mark", narrowOfLong, LentForm::Ascii, longText, {}},
        {"null text", wide, LentForm::Null, u"", {}},
        {"number", number, LentForm::Raw, u"", rawOfDouble(1995.0)},
        {"number cut to its place", cutNumber, LentForm::Raw, u"", rawOfDouble(-0.5)},
        {"integer in a wider place", integer, LentForm::Raw, u"", wholeRaw},
        {"null number", number, LentForm::Null, u"", {}},
        {"place beyond the record part", beyond, LentForm::Raw, u"", rawOfDouble(1.0)},
    };
    for (const LentPlacingCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::string ascii(test.text.begin(), test.text.end());
        DSLentValue lent;
        DSRowValue copied;
        switch (test.form) {
        case LentForm::Null:
            lent.kind = DSLentValue::Kind::Null;
            copied = DSRowValue::null();
            break;
        case LentForm::Units:
            lent.kind = DSLentValue::Kind::Units;
            lent.units = test.text.data();
            lent.count = test.text.size();
            copied = DSRowValue::ofText(test.text);
            break;
        case LentForm::Ascii:
            lent.kind = DSLentValue::Kind::Ascii;
            lent.ascii = reinterpret_cast<const uint8_t*>(ascii.data());
            lent.count = ascii.size();
            copied = DSRowValue::ofText(test.text);
            break;
        case LentForm::Raw:
            lent.kind = DSLentValue::Kind::Raw;
            std::memcpy(lent.raw, test.raw.data(), test.raw.size());
            lent.count = test.raw.size();
            copied = DSRowValue::ofBytes(test.raw);
            break;
        }
        std::vector<uint8_t> placedLent = patternedRecordPart();
        std::vector<uint8_t> placedCopied = patternedRecordPart();
        DSMemoValCollection lentMemos;
        DSMemoValCollection copiedMemos;
        DSRowValue spare = DSRowValue::ofText(u"left from an earlier field");
        const uint32_t lentStatus = DSDataSource::placeLentValue(test.field, lent, placedLent, lentMemos, spare);
        const uint32_t copiedStatus = DSDataSource::placeValue(test.field, copied, placedCopied, copiedMemos);
        ClearCurrentError();
        EXPECT_EQ(lentStatus, copiedStatus);
        EXPECT_EQ(placedLent, placedCopied);
        EXPECT_EQ(memoContents(lentMemos), memoContents(copiedMemos));
    }
}

// The engine reads a text up to its first zero unit: a text that holds NUL
// characters is placed without them, lent or copied, as the same text
// without them is, rather than cut at the first.
TEST(DataSourceLentValueTest, ATextHoldingNulsIsPlacedWithoutThemRatherThanCut)
{
    const DSReadingField wide{2, 40, 1024, DSValueType::String, nullptr, 0};
    const DSReadingField narrow{3, 20, 12, DSValueType::String, nullptr, 12};
    const std::u16string nul(1, u'\0');
    const std::u16string longText(300, u'L');
    const struct {
        const char* name;
        DSReadingField field;
        LentForm form;
        std::u16string text;
        std::u16string kept;
    } cases[] = {
        {"a NUL inside an ASCII text", wide, LentForm::Ascii, u"Blue Cheese" + nul + u"X", u"Blue CheeseX"},
        {"NULs inside a text of units", wide, LentForm::Units, u"Caf\u00e9" + nul + nul + u" M\u00fcller",
            u"Caf\u00e9 M\u00fcller"},
        {"a NUL first and last", wide, LentForm::Units, nul + u"abcdefgh" + nul, u"abcdefgh"},
        {"NULs alone", wide, LentForm::Ascii, nul + nul, u""},
        {"cut to its place once without them", narrow, LentForm::Ascii, u"ab" + nul + u"cdefg", u"abcde"},
        {"a long text beside the record", wide, LentForm::Ascii, longText + nul + u"end", longText + u"end"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string ascii(test.text.begin(), test.text.end());
        DSLentValue lent;
        lent.kind = test.form == LentForm::Ascii ? DSLentValue::Kind::Ascii : DSLentValue::Kind::Units;
        lent.ascii = reinterpret_cast<const uint8_t*>(ascii.data());
        lent.units = test.text.data();
        lent.count = test.text.size();
        std::vector<uint8_t> placedLent = patternedRecordPart();
        std::vector<uint8_t> placedCopied = patternedRecordPart();
        std::vector<uint8_t> placedKept = patternedRecordPart();
        DSMemoValCollection lentMemos;
        DSMemoValCollection copiedMemos;
        DSMemoValCollection keptMemos;
        DSRowValue spare;
        EXPECT_EQ(DSDataSource::placeLentValue(test.field, lent, placedLent, lentMemos, spare), Status::Ok);
        EXPECT_EQ(
            DSDataSource::placeValue(test.field, DSRowValue::ofText(test.text), placedCopied, copiedMemos), Status::Ok);
        EXPECT_EQ(
            DSDataSource::placeValue(test.field, DSRowValue::ofText(test.kept), placedKept, keptMemos), Status::Ok);
        EXPECT_EQ(placedLent, placedKept);
        EXPECT_EQ(placedCopied, placedKept);
        EXPECT_EQ(memoContents(lentMemos), memoContents(keptMemos));
        EXPECT_EQ(memoContents(copiedMemos), memoContents(keptMemos));
    }
}

TEST(DataSourceLentValueTest, AnAsciiTextIsWidenedUnitForUnitWhateverItsLengthAndAlignment)
{
    // Every ASCII byte, NUL and DEL among them, each once, in a scrambled
    // order, so that a unit taken from the wrong byte or written to the
    // wrong lane shows.
    std::string every(128, '\0');
    for (size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<char>((i * 37 + 11) % 128);
    // Places at even and odd offsets, ones that cut the texts (an odd width
    // among them) and one that holds them all.
    const std::vector<DSReadingField> places = {
        {2, 40, 300, DSValueType::String, nullptr, 0},
        {3, 41, 300, DSValueType::String, nullptr, 0},
        {4, 41, 17, DSValueType::String, nullptr, 17},
        {5, 40, 20, DSValueType::String, nullptr, 20},
    };
    for (const DSReadingField& field : places) {
        for (size_t from : {size_t{0}, size_t{3}}) {
            for (size_t length = 0; length <= 40; ++length) {
                SCOPED_TRACE(testing::Message() << "offset " << field.offset << ", width " << field.width
                                                << ", bytes " << from << " to " << from + length);
                DSLentValue lent;
                lent.kind = DSLentValue::Kind::Ascii;
                lent.ascii = reinterpret_cast<const uint8_t*>(every.data()) + from;
                lent.count = length;
                std::u16string text;
                for (size_t i = 0; i < length; ++i)
                    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(every[from + i])));
                std::vector<uint8_t> placedLent = patternedRecordPart();
                std::vector<uint8_t> placedCopied = patternedRecordPart();
                DSMemoValCollection lentMemos;
                DSMemoValCollection copiedMemos;
                DSRowValue spare;
                EXPECT_EQ(DSDataSource::placeLentValue(field, lent, placedLent, lentMemos, spare), Status::Ok);
                EXPECT_EQ(DSDataSource::placeValue(field, DSRowValue::ofText(text), placedCopied, copiedMemos),
                    Status::Ok);
                EXPECT_EQ(placedLent, placedCopied);
            }
        }
    }
}

TEST(DataSourceLentValueTest, APlacedValueThatCannotBeHeldIsRefusedAsItsCopy)
{
    const DSReadingField narrowOfLong{4, 20, 12, DSValueType::String, nullptr, 600};
    const DSReadingField beyond{9, 1136, 8, DSValueType::Number, nullptr, 0};
    const std::string longText(300, 'L');
    DSLentValue lent;
    lent.kind = DSLentValue::Kind::Ascii;
    lent.ascii = reinterpret_cast<const uint8_t*>(longText.data());
    lent.count = longText.size();
    std::vector<uint8_t> buffer = patternedRecordPart();
    DSMemoValCollection memos;
    DSRowValue spare;
    EXPECT_EQ(DSDataSource::placeLentValue(narrowOfLong, lent, buffer, memos, spare), Status::NotSupported);
    EXPECT_EQ(DSDataSource::placeLentValue(beyond, lent, buffer, memos, spare), Status::NotSupported);
    EXPECT_EQ(memos.getSize(), 0);
    // A value left for getValue is not placed at all.
    const DSReadingField number{5, 4, 8, DSValueType::Number, nullptr, 0};
    const std::vector<uint8_t> before = buffer;
    DSLentValue unlent;
    EXPECT_EQ(DSDataSource::placeLentValue(number, unlent, buffer, memos, spare), Status::NotSupported);
    EXPECT_EQ(buffer, before);
    ClearCurrentError();
}

} // namespace
