/*
 * Checks the records that carry a field's value and a record's position to a format library: each
 * is built, filled, published and read back through FieldRecordDump, and the decoder's line is
 * compared. A value reaches the formatted value record as a PFFormattedFieldValue with its parts,
 * as raw bytes or as a bare text. The refill tests hold a reused record against a fresh one given
 * a value of the same main text, so anything left over from an earlier fill shows as a difference.
 * A record must come from its Create function before it is filled.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportValueRecords.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

using recordtest::FieldRecordDump;

namespace {

// Publishes the record into a table of its own, so lines of other records never mix in. A decoder
// that refuses marks the test failed but lets it go on; the returned text then holds the decoder's
// error output, which makes the later mismatch readable.
std::string decodedValue(FieldRecordDump::Kind kind, const ExportRecord& record)
{
    FieldRecordDump dump;
    dump.add(kind, record);
    bool failed = false;
    std::string text = dump.decode(failed);
    EXPECT_FALSE(failed) << text;
    return text;
}

// Matches how the decoder prints a text that is present: an empty one gives '' while an absent one
// gives a bare dash. The expected lines below depend on that difference.
std::string quoted(const std::u16string& text)
{
    return "'" + CString(text.c_str()).ToUtf8() + "'";
}

} // namespace

TEST(ExportValueRecordsTest, AFormattedValueRecordCopiesTheValuesPartsInItsOrder)
{
    TestModule module;
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateFormattedValueRecord(record), Status::Ok);
    // A fresh record is not all zero: third and sixth start at 1, and every text is absent rather
    // than empty.
    EXPECT_EQ(decodedValue(FieldRecordDump::FormattedValue, *record),
        "formattedvalue first=0 second=- third=1 empty14=- seventh=0 eighth=- text=- layout=0 ninth=0 tenth=- "
        "empty40=- fourth=0 fifth=- sixth=1\n");

    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    format.getCurrencyFormat().setCurrencySymbolType(1);
    format.getCurrencyFormat().setCurrencyPositionType(3);
    PFFormattedFieldValue value;
    // Currency values are held in hundredths.
    const double amount = -123450;
    ASSERT_EQ(value.formatPlain(7, &amount, format), 0u);
    const NumberTextParts& parts = value.getParts();
    // With all four parts empty the long comparison below would hold trivially and prove nothing
    // about the order of the parts, so the test stops here in that case.
    ASSERT_FALSE(parts.fixedLeadingText.empty() && parts.fixedTrailingText.empty() && parts.floatingLeadingText.empty()
        && parts.floatingTrailingText.empty())
        << "the currency symbol stands in a part of its own";
    ASSERT_EQ(FillFormattedValueRecord(*record, value), Status::Ok);
    // Alignments 0 to 3 go into layout unchanged; a larger one is expected as 0.
    const uint32_t alignment = value.getAlignment();
    EXPECT_EQ(decodedValue(FieldRecordDump::FormattedValue, *record),
        "formattedvalue first=" + std::to_string(parts.fixedLeadingReserve.size()) + " second="
            + quoted(parts.fixedLeadingText) + " third=" + std::to_string(parts.fixedLeadingOutsideSign)
            + " empty14='' seventh=" + std::to_string(parts.floatingLeadingReserve.size())
            + " eighth=" + quoted(parts.floatingLeadingText) + " text='" + value.getFirstLineText().ToUtf8()
            + "' layout=" + std::to_string(alignment <= 3 ? alignment : 0)
            + " ninth=" + std::to_string(parts.floatingTrailingReserve.size()) + " tenth="
            + quoted(parts.floatingTrailingText) + " empty40='' fourth="
            + std::to_string(parts.fixedTrailingReserve.size()) + " fifth=" + quoted(parts.fixedTrailingText)
            + " sixth=" + std::to_string(parts.fixedTrailingOutsideSign) + "\n");
    // -123450 hundredths are -1,234.50. Sign and symbol are left out of the search because their
    // place depends on the format.
    EXPECT_NE(value.getFirstLineText().ToUtf8().find("1,234.50"), std::string::npos) << value.getFirstLineText().ToUtf8();

    // A raw value alone: its bytes at 26, the two flags, nothing else.
    const char16_t raw[] = u"raw";
    // The same record still holds the currency value's parts, so this fill must also take them
    // away. The size counts bytes with the terminator: four 16-bit units, 8 bytes.
    ASSERT_EQ(FillFormattedValueRecord(*record, raw, sizeof raw), Status::Ok);
    EXPECT_EQ(decodedValue(FieldRecordDump::FormattedValue, *record),
        "formattedvalue first=0 second=- third=1 empty14=- seventh=0 eighth=- text='raw' layout=0 ninth=0 tenth=- "
        "empty40=- fourth=0 fifth=- sixth=1\n");
}

TEST(ExportValueRecordsTest, ARecordPositionRecordIsRefilledForEachRecord)
{
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateRecordPositionRecord(record), Status::Ok);
    EXPECT_EQ(decodedValue(FieldRecordDump::RecordPosition, *record),
        "recordposition record=0 headers=0 footers=0 last=0\n");
    // 70000 needs more than 16 bits; a record number cut to that width would come back as 4464.
    FillRecordPositionRecord(*record, 70000, 2, 3, true);
    EXPECT_EQ(decodedValue(FieldRecordDump::RecordPosition, *record),
        "recordposition record=70000 headers=2 footers=3 last=1\n");
    // Each field goes down again, so a fill that skipped zeros or only set the last flag would
    // leave 2, 3 or 1 behind.
    FillRecordPositionRecord(*record, 1, 0, 0, false);
    EXPECT_EQ(decodedValue(FieldRecordDump::RecordPosition, *record),
        "recordposition record=1 headers=0 footers=0 last=0\n");
}

TEST(ExportValueRecordsTest, AValueTextFillsTheRecordAsAValueOfThatMainTextDoes)
{
    TestModule module;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    format.getCurrencyFormat().setCurrencySymbolType(1);
    format.getCurrencyFormat().setCurrencyPositionType(3);
    PFFormattedFieldValue withParts;
    const double amount = -98765;
    ASSERT_EQ(withParts.formatPlain(7, &amount, format), 0u);
    const char16_t raw[] = u"raw";
    // Whatever the record held before (a value with parts, a raw value,
    // another text, a text after a value with parts, a text with a number
    // or a part's text written over it since), refilled with a text it
    // reads as a fresh record filled with a value of that main text.
    enum class Before { Nothing, Parts, Raw, Text, PartsThenText, TextThenNumber, TextThenPartText };
    struct Case {
        Before before;
        const char16_t* text;
    };
    // The empty text follows a raw value, parts and an earlier text, because a fill that took
    // empty for nothing to do would keep what was there.
    const Case cases[] = {{Before::Nothing, u"1,678.00"}, {Before::Parts, u"21-03-27"}, {Before::Raw, u""},
        {Before::Text, u"a text, with \"quotes\"\r\nand a line end"}, {Before::Parts, u""},
        {Before::PartsThenText, u"-98,765"}, {Before::Text, u""}, {Before::TextThenNumber, u"12"},
        {Before::TextThenPartText, u"12"}};
    // The text is given by pointer, or as a string the record may take by
    // exchange.
    for (const bool byExchange : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.text).ToUtf8() + (byExchange ? " by exchange" : " by pointer"));
            std::unique_ptr<ExportRecord> refilled;
            ASSERT_EQ(CreateFormattedValueRecord(refilled), Status::Ok);
            if (c.before == Before::Parts || c.before == Before::PartsThenText) {
                ASSERT_EQ(FillFormattedValueRecord(*refilled, withParts), Status::Ok);
            } else if (c.before == Before::Raw) {
                ASSERT_EQ(FillFormattedValueRecord(*refilled, raw, sizeof raw), Status::Ok);
            }
            // Four states remain here, and each gets a text first. Its 26 characters are more than
            // those of 12 or -98,765, so a tail or length kept from it would show.
            if (c.before != Before::Nothing && c.before != Before::Parts && c.before != Before::Raw) {
                ASSERT_EQ(FillFormattedValueText(*refilled, CString(u"an earlier and longer text")), Status::Ok);
            }
            if (c.before == Before::TextThenNumber) {
                // Changes a number without going through a fill function. The next text has to
                // bring it back to a fresh record's value, although the record last received a
                // bare text.
                refilled->set(XR_ExportFormattedValueRecord_first, 4, 3);
            } else if (c.before == Before::TextThenPartText) {
                ASSERT_EQ(refilled->setText(XR_ExportFormattedValueRecord_fifth, u" kr"), Status::Ok);
            }
            // A new copy for each round: the exchanging overload takes a string it may alter,
            // while c.text must stay intact for the expected side.
            std::u16string given(c.text);
            ASSERT_EQ(byExchange ? FillFormattedValueText(*refilled, given) : FillFormattedValueText(*refilled, c.text),
                Status::Ok);

            std::unique_ptr<ExportRecord> fresh;
            ASSERT_EQ(CreateFormattedValueRecord(fresh), Status::Ok);
            PFFormattedFieldValue value;
            value.setMainText(CString(c.text));
            ASSERT_EQ(FillFormattedValueRecord(*fresh, value), Status::Ok);
            const std::string expected = decodedValue(FieldRecordDump::FormattedValue, *fresh);
            // Without this, two records that both lost the text would agree and the comparison
            // would pass.
            EXPECT_NE(expected.find("text='" + CString(c.text).ToUtf8() + "'"), std::string::npos) << expected;
            EXPECT_EQ(decodedValue(FieldRecordDump::FormattedValue, *refilled), expected);
        }
    }
}

// A one-step republish returns the handle, or 0 when the record is not exactly as a text fill left
// it; the caller then fills and republishes in two steps. Either way the handle must stay the same
// and the published content must equal a fresh record's.
TEST(ExportValueRecordsTest, AValueTextHandedOutInOneStepOnlyWhenTheRecordHoldsATextAloneAsItsFillLeftIt)
{
    TestModule module;
    RDFieldFormat format;
    PFFormattedFieldValue withParts;
    const double amount = -98765;
    ASSERT_EQ(withParts.formatPlain(7, &amount, format), 0u);
    // What was done to the record after the text before it was filled and
    // handed out (the record is handed out again after it), and whether the
    // next text may go in one step then.
    enum class Between { Nothing, Number, PartText, Parts };
    struct Case {
        Between between;
        const char16_t* text;
        bool oneStep;
    };
    const Case cases[] = {{Between::Nothing, u"21-03-27", true}, {Between::Number, u"12", false},
        {Between::PartText, u"13", false}, {Between::Parts, u"14", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        std::unique_ptr<ExportRecord> refilled;
        ASSERT_EQ(CreateFormattedValueRecord(refilled), Status::Ok);
        exportlibs::TableBuilder table;
        std::vector<uint32_t> blocks;
        std::u16string before(u"an earlier and longer text");
        ASSERT_EQ(FillFormattedValueText(*refilled, before), Status::Ok);
        // The first republish settles the handle. Later calls get the same table and blocks, and
        // must return this number again so that whoever holds it finds the new content.
        const uint32_t handle = refilled->republish(table, blocks);
        if (c.between == Between::Number) {
            refilled->set(XR_ExportFormattedValueRecord_first, 4, 3);
        } else if (c.between == Between::PartText) {
            ASSERT_EQ(refilled->setText(XR_ExportFormattedValueRecord_fifth, u" kr"), Status::Ok);
        } else if (c.between == Between::Parts) {
            ASSERT_EQ(FillFormattedValueRecord(*refilled, withParts), Status::Ok);
        }
        // Handed out so, as a value with parts is.
        ASSERT_EQ(refilled->republish(table, blocks), handle);
        std::u16string given(c.text);
        uint32_t again = RepublishFormattedValueText(*refilled, table, blocks, given);
        // Only the untouched record may take the short way. After a number, a part's text or a
        // value with parts, replacing the text alone would leave those fields published.
        EXPECT_EQ(again != 0, c.oneStep);
        if (again == 0) {
            ASSERT_EQ(FillFormattedValueText(*refilled, given), Status::Ok);
            again = refilled->republish(table, blocks);
        }
        EXPECT_EQ(again, handle);

        std::unique_ptr<ExportRecord> fresh;
        ASSERT_EQ(CreateFormattedValueRecord(fresh), Status::Ok);
        PFFormattedFieldValue value;
        value.setMainText(CString(c.text));
        ASSERT_EQ(FillFormattedValueRecord(*fresh, value), Status::Ok);
        EXPECT_EQ(decodedValue(FieldRecordDump::FormattedValue, *refilled),
            decodedValue(FieldRecordDump::FormattedValue, *fresh));
        // The record and its published block are checked separately, since the one-step way could
        // bring one of them up to date and not the other.
        const XRObjectTable* shown = table.table();
        const exportlibs::RecordView view(exportlibs::ResolveBlock(shown, again));
        ASSERT_TRUE(view.valid());
        EXPECT_EQ(view.size(), fresh->size());
        std::u16string text;
        EXPECT_TRUE(exportlibs::ResolveWideString(shown, view.u(XR_ExportFormattedValueRecord_text, 4), text));
        EXPECT_EQ(text, c.text);
        // In the Number case this field was published as 3 before the new text, so it shows
        // whether the block was refreshed beyond its text.
        EXPECT_EQ(view.u(XR_ExportFormattedValueRecord_first, 4), fresh->get(XR_ExportFormattedValueRecord_first, 4));
    }
}
