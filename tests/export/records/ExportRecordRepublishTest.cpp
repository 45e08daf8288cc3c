// A record handed out anew for every value takes the same blocks of the
// job's table each time: its texts and sub-records are written again in
// place, and only a record that reaches more blocks than before adds some.
#include "export/records/ExportRecord.h"

#include "engines/exportlibs/ExportRecordBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a text the way a library does: find the record's block by its handle, take the 4-byte
// reference at the offset, and resolve that to a string. A reference that does not resolve is
// reported as a failure, so callers use this only where a text is expected.
std::u16string textAt(const XRObjectTable* table, uint32_t record, uint32_t offset)
{
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table, record));
    std::u16string text;
    EXPECT_TRUE(exportlibs::ResolveWideString(table, view.u(offset, 4), text));
    return text;
}

TEST(ExportRecordRepublishTest, TheSameBlocksCarryEachNewValue)
{
    exportlibs::TableBuilder table;
    // An unrelated block is already in the table. It shows that the record takes blocks of its
    // own, and it accounts for the 1 added to the block count below.
    const uint32_t before = table.addBytes({7});
    ExportRecord record(16);
    // The caller keeps this list between calls. It names the blocks the record has taken so far,
    // with the record's own block first, and handing it back is what lets the next republish write
    // to the same places.
    std::vector<uint32_t> blocks;
    struct Case {
        const char16_t* first;
        const char16_t* second;
        size_t blocks;
    };
    // A second text at 8 adds one block; taking it away again keeps them.
    const Case cases[] = {{u"1,678.00", nullptr, 2}, {u"21-03-27", nullptr, 2}, {u"Blue", u"Cheese", 3},
        {u"", nullptr, 3}, {u"a text longer than any before it", u"x", 3}};
    uint32_t handle = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first, c.first + std::char_traits<char16_t>::length(c.first)));
        ASSERT_EQ(record.setText(4, c.first), 0u);
        // A null text removes the reference at 8, whereas an empty text is still a text and keeps
        // one.
        ASSERT_EQ(record.setText(8, c.second), 0u);
        const uint32_t again = record.republish(table, blocks);
        // Zero means that nothing has been handed out yet. From the second case on the handle must
        // not move, as whoever received it goes on using it.
        if (handle) {
            EXPECT_EQ(again, handle);
        }
        handle = again;
        EXPECT_EQ(blocks.size(), c.blocks);
        EXPECT_EQ(blocks.front(), handle);
        EXPECT_NE(handle, before);
        const XRObjectTable* view = table.table();
        // For "Blue" and "Cheese" the record needs three blocks, its own and one for each text, so
        // the table holds 4. The cases after that stay at 4, even where the second text is gone,
        // because a block once taken is kept for later use.
        EXPECT_EQ(view->blockCount, 1 + c.blocks);
        EXPECT_EQ(textAt(view, handle, 4), c.first);
        if (c.second) {
            EXPECT_EQ(textAt(view, handle, 8), c.second);
        } else {
            // The block that held the second text still exists, so the record itself must say that
            // the text is gone, by a zero reference.
            EXPECT_EQ(exportlibs::RecordView(exportlibs::ResolveBlock(view, handle)).u(8, 4), 0u);
        }
    }
}

// What a library reads of a record of 18 bytes: a number at 2, texts at 6
// and 10 and a raw block at 14.
struct ShownRecord {
    // A plain copy of the values, independent of the table, so that two records published into
    // different tables can be compared although their handles differ.
    uint32_t number = 0;
    std::u16string first;
    std::u16string second;
    std::vector<uint8_t> block;
    bool operator==(const ShownRecord&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails. It gives sizes instead of
// contents, which keeps the message short.
void PrintTo(const ShownRecord& shown, std::ostream* out)
{
    *out << "number " << shown.number << ", texts of " << shown.first.size() << " and " << shown.second.size()
         << " units, a block of " << shown.block.size() << " bytes";
}

// The number is read directly and the other three fields through their references. A missing text
// reads as a failure in textAt only if it does not resolve, while a missing raw block simply
// leaves an empty vector.
ShownRecord shownRecord(const XRObjectTable* table, uint32_t handle)
{
    ShownRecord shown;
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table, handle));
    EXPECT_TRUE(view.valid());
    // The check above does not stop the function, which returns a value, so an invalid view has to
    // be left here before its fields are read.
    if (!view.valid())
        return shown;
    shown.number = view.u(2, 4);
    shown.first = textAt(table, handle, 6);
    shown.second = textAt(table, handle, 10);
    if (const XRBlock* block = exportlibs::ResolveBlock(table, view.u(14, 4)))
        shown.block.assign(block->bytes, block->bytes + block->size);
    return shown;
}

// One step: what the record is given, then what else writes into the
// table before it is handed out again.
struct RepublishStep {
    // The values are the complete contents of the record at this step, not just the part that
    // changes. A null text means no reference, and an empty block stands for the block taken away.
    const char* what;
    uint32_t number;
    const char16_t* first;
    const char16_t* second;
    std::vector<uint8_t> block;
    // The meddling is done after the step has been checked, so it is the following step that has
    // to cope with it.
    enum Meddling {
        None,
        OtherRecordInTheSameBlocks,
        FieldOfTheRecordRewritten,
        TextBlockRewritten,
        OtherBlocksWritten
    } meddling;
};

TEST(ExportRecordRepublishTest, ARecordHandedOutAgainShowsWhatAFreshPublishShowsWhateverChangedBetween)
{
    // Order matters here, since each step starts from what the one before left in the table. The
    // early steps change one field at a time, with "21-03-27" to "21-03-28" keeping the length so
    // that only the contents differ. Later ones repeat the same values after a block was
    // overwritten, when skipping the write as unchanged would show stale data. The last ones
    // remove and restore references, so that a raw block or text moves to another position among
    // the record's references.
    const RepublishStep steps[] = {
        {"first fill", 5, u"1,678.00", u"", {1, 2}, RepublishStep::None},
        {"the same again", 5, u"1,678.00", u"", {1, 2}, RepublishStep::None},
        {"only the main text", 5, u"21-03-27", u"", {1, 2}, RepublishStep::None},
        {"only the number", 9, u"21-03-27", u"", {1, 2}, RepublishStep::None},
        {"a text of the same length", 9, u"21-03-28", u"", {1, 2}, RepublishStep::None},
        {"only the second text", 9, u"21-03-28", u"Blue", {1, 2}, RepublishStep::None},
        {"only the block", 9, u"21-03-28", u"Blue", {2, 1}, RepublishStep::None},
        {"both texts and the block", 9, u"21-03-27", u"", {1, 2}, RepublishStep::None},
        {"unchanged, then other blocks of the table written", 9, u"21-03-28", u"", {1, 2},
            RepublishStep::OtherBlocksWritten},
        {"the main text after other blocks were written", 9, u"21-03-29", u"", {1, 2}, RepublishStep::None},
        {"the second text, then another record in the blocks", 9, u"21-03-28", u"Cheese", {1, 2},
            RepublishStep::OtherRecordInTheSameBlocks},
        {"unchanged after the other record", 9, u"21-03-28", u"Cheese", {1, 2}, RepublishStep::None},
        {"unchanged after its number was overwritten", 9, u"21-03-28", u"Cheese", {1, 2},
            RepublishStep::FieldOfTheRecordRewritten},
        {"unchanged after a text block was overwritten", 9, u"21-03-28", u"Cheese", {1, 2},
            RepublishStep::TextBlockRewritten},
        {"the second text taken away", 9, u"21-03-28", nullptr, {1, 2}, RepublishStep::None},
        {"the block changed", 9, u"", nullptr, {3, 4, 5}, RepublishStep::None},
        {"the block taken away, the second text back", 0, u"a longer text than any before", u"x", {},
            RepublishStep::None},
        {"the block back after it, in the last block", 0, u"a longer text than any before", u"x", {6},
            RepublishStep::None},
        {"the second text taken away again", 0, u"a longer text than any before", nullptr, {6},
            RepublishStep::None},
        {"then only the block, now second of the record's references", 0, u"a longer text than any before",
            nullptr, {7, 8}, RepublishStep::None},
        {"then only the main text", 0, u"short", nullptr, {7, 8}, RepublishStep::None},
    };
    exportlibs::TableBuilder table;
    ExportRecord record(18);
    // It has the same size and layout as the first record, and texts at the same offsets, so
    // published into the same list it overwrites the same blocks with believable but wrong values.
    ExportRecord other(18);
    ASSERT_EQ(other.setText(6, u"another record's text"), 0u);
    ASSERT_EQ(other.setText(10, u"and its second"), 0u);
    other.set(2, 4, 77);
    std::vector<uint32_t> blocks;
    for (const RepublishStep& step : steps) {
        SCOPED_TRACE(step.what);
        // Every field is set again at every step, even to the value it has. Whether anything must
        // be written is therefore for the record to find out, and cannot be read from which
        // setters were called.
        record.set(2, 4, step.number);
        ASSERT_EQ(record.setText(6, step.first), 0u);
        ASSERT_EQ(record.setText(10, step.second), 0u);
        ASSERT_EQ(record.setBytes(14, step.block.data(), step.block.size()), 0u);
        const uint32_t handle = record.republish(table, blocks);
        ASSERT_NE(handle, 0u);

        // The expected values come from a new record published into an empty table, which has no
        // earlier state to reuse. Whatever shortcuts the reused record takes, a library must read
        // the same from both.
        ExportRecord fresh(18);
        fresh.set(2, 4, step.number);
        ASSERT_EQ(fresh.setText(6, step.first), 0u);
        ASSERT_EQ(fresh.setText(10, step.second), 0u);
        ASSERT_EQ(fresh.setBytes(14, step.block.data(), step.block.size()), 0u);
        exportlibs::TableBuilder freshTable;
        std::vector<uint32_t> freshBlocks;
        const uint32_t freshHandle = fresh.republish(freshTable, freshBlocks);
        const ShownRecord expected = shownRecord(freshTable.table(), freshHandle);
        EXPECT_EQ(shownRecord(table.table(), handle), expected);

        switch (step.meddling) {
        case RepublishStep::OtherRecordInTheSameBlocks:
            // The same block list is passed for the other record, so it gets the same handle and
            // now shows the number 77. The next step gives the first record its old values again,
            // and they must replace these.
            ASSERT_EQ(other.republish(table, blocks), handle);
            break;
        case RepublishStep::FieldOfTheRecordRewritten:
            // Only the table's copy of the number changes; the record itself still holds 9.
            // Comparing the record with its own earlier values would find no difference, yet the
            // next republish has to restore the 9.
            table.set(handle, 2, 4, 12345);
            break;
        case RepublishStep::TextBlockRewritten: {
            // These bytes are one 16-bit letter, low byte first, and its terminator, so they read
            // as the valid text "w". A missed rewrite then appears as a wrong text instead of one
            // that cannot be resolved.
            const std::vector<uint8_t> wrong{'w', 0, 0, 0};
            table.assign(exportlibs::RecordView(exportlibs::ResolveBlock(table.table(), handle)).u(6, 4),
                wrong.data(), wrong.size());
            break;
        }
        case RepublishStep::OtherBlocksWritten: {
            // These blocks are added by the table itself and never enter the record's list, so
            // writing them must leave the record's blocks and handle as they are.
            const uint32_t elsewhere = table.addRecord(8);
            table.set(elsewhere, 2, 4, 4321);
            const std::vector<uint8_t> bytes{'e', 0, 0, 0};
            table.assign(table.addRecord(4), bytes.data(), bytes.size());
            break;
        }
        case RepublishStep::None:
            break;
        }
    }
}

TEST(ExportRecordRepublishTest, ATextSetAgainAfterTheRecordsReferencesChangedIsItsOwn)
{
    // Texts set again and again at one place, between references taken
    // away, or made a block or a record there, or set at another place.
    enum Kind { Text, Clear, Block, Record };
    struct Step {
        Kind kind;
        uint32_t offset;
        const char16_t* text;
    };
    // The two offsets are used in turn so that the place of a text among the references keeps
    // changing. For example, the text "a" at 4 is replaced by "bb", cleared, and set again as "c",
    // then gives way to a raw block. A text found by a remembered position instead of its offset
    // would end up in the wrong reference.
    const Step steps[] = {{Text, 4, u"a"}, {Text, 4, u"bb"}, {Clear, 4, nullptr}, {Text, 4, u"c"}, {Block, 4, nullptr},
        {Text, 4, u"dd"}, {Text, 8, u"e"}, {Text, 4, u"f"}, {Text, 8, u"gg"}, {Record, 4, nullptr}, {Text, 4, u"h"},
        {Text, 8, nullptr}, {Text, 4, u"ii"}, {Text, 8, u"j"}};
    ExportRecord record(12);
    exportlibs::TableBuilder table;
    std::vector<uint32_t> blocks;
    // The expected texts by offset. It holds no entry where the record has no text, whether the
    // reference was cleared or now leads to a block or a record.
    std::map<uint32_t, std::u16string> texts;
    for (const Step& step : steps) {
        const std::string what = std::to_string(&step - steps) + " at " + std::to_string(step.offset);
        SCOPED_TRACE(what);
        // Whatever the step does, it replaces what was at its offset, so the old text is forgotten
        // first. Only a step that sets a text puts an entry back; the text at the other offset
        // stays expected.
        texts.erase(step.offset);
        switch (step.kind) {
        case Text:
            ASSERT_EQ(record.setText(step.offset, step.text), 0u);
            if (step.text)
                texts[step.offset] = step.text;
            break;
        case Clear:
            record.clearReference(step.offset);
            break;
        case Block: {
            const uint8_t bytes[] = {1, 2};
            ASSERT_EQ(record.setBytes(step.offset, bytes, sizeof bytes), 0u);
            break;
        }
        case Record:
            ASSERT_EQ(record.setRecord(step.offset, std::make_unique<ExportRecord>(6)), 0u);
            break;
        }
        // Raw blocks are used at offset 4 only, and the step after the block puts a text there
        // again. The bytes must therefore be present right after the block step and gone at the
        // next one.
        EXPECT_EQ(record.getBytes(4) != nullptr, step.kind == Block);
        const uint32_t handle = record.republish(table, blocks);
        // Both offsets are checked after every step, not just the one touched, to catch a change
        // at one that disturbs the other. Where a text is expected, the record and the table must
        // agree on it.
        for (const uint32_t offset : {4u, 8u}) {
            const auto expected = texts.find(offset);
            const std::u16string* text = record.getText(offset);
            ASSERT_EQ(text != nullptr, expected != texts.end()) << offset;
            if (text) {
                EXPECT_EQ(*text, expected->second) << offset;
                EXPECT_EQ(textAt(table.table(), handle, offset), expected->second) << offset;
            }
        }
    }
}

} // namespace

TEST(ExportRecordRepublishTest, ATextTakenByExchangeIsPublishedAndTheStringGetsTheTextBefore)
{
    // One record through a run of values, and one string refilled for each
    // as the supervisor refills its value: each step's record is the one
    // the step before left.
    exportlibs::TableBuilder table;
    ExportRecord record(16);
    std::vector<uint32_t> blocks;
    struct Step {
        std::u16string given;
        std::u16string published;
        std::u16string left;
        bool unchanged;
    };
    // The length is given explicitly, since a string made from the literal alone would end at the
    // inner terminator and hold just "ab".
    const std::u16string withTerminator(u"ab\0cd", 5);
    // Where texts are swapped, the string comes back with the text of the step before: giving
    // "21-03-27" returns "1,678.00". The string with an inner terminator is the exception. Only
    // "ab" is taken from it and it keeps its five units, so the step after gets "ab" back.
    const Step steps[] = {
        // No text at the field yet: a copy, the string kept.
        {u"1,678.00", u"1,678.00", u"1,678.00", false},
        {u"21-03-27", u"21-03-27", u"1,678.00", false},
        {u"21-03-27", u"21-03-27", u"21-03-27", true},
        {u"a text longer than any before it", u"a text longer than any before it", u"21-03-27", false},
        {u"x", u"x", u"a text longer than any before it", false},
        {withTerminator, u"ab", withTerminator, false},
        {u"", u"", u"ab", false},
        {u"Cheese", u"Cheese", u"", false},
    };
    std::u16string given;
    size_t index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        given.assign(step.given);
        // The mark is set before the exchange, so the test for changes covers this exchange alone.
        // It stays unchanged only where "21-03-27" is given a second time.
        record.mark();
        ASSERT_EQ(record.exchangeText(4, given), 0u);
        EXPECT_EQ(record.isUnchangedSinceMark(), step.unchanged);
        EXPECT_EQ(given, step.left);
        ASSERT_NE(record.getText(4), nullptr);
        EXPECT_EQ(*record.getText(4), step.published);
        const uint32_t handle = record.republish(table, blocks);
        EXPECT_EQ(textAt(table.table(), handle, 4), step.published);
    }
}

namespace {

// One value's step: what else changes before its main text is handed out
// in one step, and whether that step may be taken.
struct OneStepText {
    const char* what;
    // The event happens before the text is handed out, in contrast to the meddling above, so the
    // taken value in the same step tells how republishText must react to it.
    enum Before {
        Nothing,
        NumberChanged,
        SecondTextChanged,
        BlockChanged,
        SecondTextTakenAway,
        OtherBlocksWritten,
        OtherRecordInTheSameBlocks,
        TextBlockRewritten,
        PublishedIntoAnotherTable
    } before;
    std::u16string main;
    // True where republishText must do the work alone and return a handle; false where it must
    // decline with 0 and leave the value to the slower path.
    bool taken;
};

} // namespace

TEST(ExportRecordRepublishTest, AMainTextHandedOutInOneStepShowsWhatAFreshPublishShows)
{
    const std::u16string withTerminator(u"ab\0cd", 5);
    // The one step handles a new main text and nothing else. It is declined while the record has
    // never been published, when another field has changed, when one of its blocks was
    // overwritten, or when its last publish went into a different table. Length is no obstacle, as
    // both the longer and the empty text are taken. After each refusal a full republish brings
    // record and table together again, so the next plain step is taken.
    const OneStepText steps[] = {
        {"never published", OneStepText::Nothing, u"1,678.00", false},
        {"only the main text", OneStepText::Nothing, u"21-03-27", true},
        {"the same text again", OneStepText::Nothing, u"21-03-27", true},
        {"a longer text than any before", OneStepText::Nothing, u"a text longer than any before it", true},
        {"a shorter one", OneStepText::Nothing, u"x", true},
        {"an empty one", OneStepText::Nothing, u"", true},
        {"after the number changed", OneStepText::NumberChanged, u"12", false},
        {"then the main text alone", OneStepText::Nothing, u"13", true},
        {"after the second text changed", OneStepText::SecondTextChanged, u"14", false},
        {"after the block changed", OneStepText::BlockChanged, u"15", false},
        {"after other blocks of the table were written", OneStepText::OtherBlocksWritten, u"16", true},
        {"after another record took the same blocks", OneStepText::OtherRecordInTheSameBlocks, u"17", false},
        {"after its text block was overwritten", OneStepText::TextBlockRewritten, u"18", false},
        {"a text with a terminator inside", OneStepText::Nothing, withTerminator, false},
        {"after it", OneStepText::Nothing, u"19", true},
        {"after the second text was taken away", OneStepText::SecondTextTakenAway, u"20", false},
        {"then the main text alone again", OneStepText::Nothing, u"21", true},
        {"after it was published into another table", OneStepText::PublishedIntoAnotherTable, u"22", false},
        {"and after that", OneStepText::Nothing, u"23", true},
    };
    exportlibs::TableBuilder table;
    ExportRecord record(18);
    ExportRecord other(18);
    ASSERT_EQ(other.setText(6, u"another record's text"), 0u);
    ASSERT_EQ(other.setText(10, u"and its second"), 0u);
    std::vector<uint32_t> blocks;
    // What the record is to hold, kept beside it.
    uint32_t number = 5;
    const char16_t* second = u"";
    std::vector<uint8_t> block{1, 2};
    std::u16string shownBefore;
    record.set(2, 4, number);
    ASSERT_EQ(record.setText(10, second), 0u);
    ASSERT_EQ(record.setBytes(14, block.data(), block.size()), 0u);
    // Stays zero until the first step has been published; from then on it is the handle that each
    // later step has to return, by whichever path.
    uint32_t handle = 0;
    for (const OneStepText& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.before) {
        case OneStepText::NumberChanged:
            number = 9;
            record.set(2, 4, number);
            break;
        case OneStepText::SecondTextChanged:
            second = u"Blue";
            ASSERT_EQ(record.setText(10, second), 0u);
            break;
        case OneStepText::BlockChanged:
            block = {3, 4, 5};
            ASSERT_EQ(record.setBytes(14, block.data(), block.size()), 0u);
            break;
        case OneStepText::SecondTextTakenAway:
            second = nullptr;
            ASSERT_EQ(record.setText(10, second), 0u);
            break;
        case OneStepText::OtherBlocksWritten: {
            table.set(table.addRecord(8), 2, 4, 4321);
            const std::vector<uint8_t> bytes{'e', 0, 0, 0};
            table.assign(table.addRecord(4), bytes.data(), bytes.size());
            break;
        }
        case OneStepText::OtherRecordInTheSameBlocks:
            // Besides changing the blocks, this checks that they are still the ones in the list,
            // since the other record must get the same handle.
            ASSERT_EQ(other.republish(table, blocks), handle);
            break;
        case OneStepText::TextBlockRewritten: {
            const std::vector<uint8_t> wrong{'w', 0, 0, 0};
            table.assign(exportlibs::RecordView(exportlibs::ResolveBlock(table.table(), handle)).u(6, 4),
                wrong.data(), wrong.size());
            break;
        }
        case OneStepText::PublishedIntoAnotherTable: {
            exportlibs::TableBuilder elsewhere;
            std::vector<uint32_t> elsewhereBlocks;
            // The other table and its list are gone at the end of this block. The record must not
            // take that publish as proof that the first table is up to date, so the step expects a
            // refusal.
            ASSERT_NE(record.republish(elsewhere, elsewhereBlocks), 0u);
            break;
        }
        case OneStepText::Nothing:
            break;
        }
        // As the supervisor hands out a value: in one step, or else by
        // exchange and a republish.
        std::u16string given = step.main;
        // A return of 0 means declined, not failed. The given string must still hold the new text
        // then, because the exchange below takes it from there.
        uint32_t again = record.republishText(table, blocks, 6, given);
        EXPECT_EQ(again != 0, step.taken);
        if (again == 0) {
            ASSERT_EQ(record.exchangeText(6, given), 0u);
            again = record.republish(table, blocks);
        } else {
            // On success the string has been swapped for the text shown before. After "21-03-27"
            // replaces "1,678.00", for instance, it holds "1,678.00", as it would after an
            // exchange.
            EXPECT_EQ(given, shownBefore);
        }
        ASSERT_NE(again, 0u);
        if (handle) {
            EXPECT_EQ(again, handle);
        }
        handle = again;
        // Going through the C string cuts the value at an inner terminator, so the five-unit text
        // is expected as "ab". The same shortened text is what the next step must get back in its
        // string.
        const std::u16string shown(step.main.c_str());
        shownBefore = shown;

        ExportRecord fresh(18);
        fresh.set(2, 4, number);
        ASSERT_EQ(fresh.setText(6, shown.c_str()), 0u);
        ASSERT_EQ(fresh.setText(10, second), 0u);
        ASSERT_EQ(fresh.setBytes(14, block.data(), block.size()), 0u);
        exportlibs::TableBuilder freshTable;
        ExportPublishedHandles freshHandles;
        // The reference record uses publish with handles of its own, so the comparison does not
        // depend on the reuse of blocks that is being tested.
        const uint32_t freshHandle = fresh.publish(freshTable, freshHandles);
        const ShownRecord expected = shownRecord(freshTable.table(), freshHandle);
        EXPECT_EQ(shownRecord(table.table(), handle), expected);
        // The record itself holds what it showed: published anew elsewhere
        // it shows the same.
        exportlibs::TableBuilder scratch;
        ExportPublishedHandles scratchHandles;
        // The table could be right while the record still held an old text. Publishing the record
        // into a scratch table reads its own contents. As steps marked Nothing are still taken
        // after this, a publish of this kind must not disturb what the record knows of the first
        // table.
        const uint32_t scratchHandle = record.publish(scratch, scratchHandles);
        EXPECT_EQ(shownRecord(scratch.table(), scratchHandle), expected);
    }
}
