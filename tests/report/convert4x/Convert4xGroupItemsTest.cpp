// The group items of a 4.x report: the group item's two lengths and the
// others that leave the group as made, and the specified groups' ranges.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xGroupItems.h"
#include "tests/report/convert4x/Read4xItems.h"
#include "tests/report/convert4x/Report4xWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace convert4x {
namespace {

// Checks that group items yield options only at the lengths the reader knows, and that
// specified-group items split into two texts. Both tests write one item per row, read it through a
// TLVDescriptor and compare the outputs, which start empty for each row. A known tag with another
// length is a success that leaves the group unset, whereas a wrong tag is an error.
TEST(Report4xGroup, TheLongAndShortFormsGiveOptionsAndOtherLengthsNone)
{
    struct Case {
        std::vector<uint16_t> words;
        uint16_t tag;
        uint32_t status;
        std::optional<Convert4xGroup> expected;
    };
    // The two leading 9s are skipped and appear in no result. Eight words fill all six members;
    // four words fill the first two, here 4 and 1, and leave the rest 0. Six or nine words give no
    // group.
    const Case cases[] = {
        {{9, 9, 4, 3, 2, 1, 5, 1}, 0x1012, Status::Ok, Convert4xGroup {4, 3, 2, 1, 5, 1}},
        {{9, 9, 4, 1}, 0x1012, Status::Ok, Convert4xGroup {4, 1, 0, 0, 0, 0}},
        {{9, 9, 4, 1, 2, 3}, 0x1012, Status::Ok, std::nullopt},
        {{9, 9, 4, 1, 2, 3, 4, 5, 6}, 0x1012, Status::Ok, std::nullopt},
        {{9, 9, 4, 1}, 0x1011, Status::InvalidTlvRecord, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words.size() << " words, tag " << c.tag);
        report4x::ItemWriter items;
        items.words(c.tag, c.words);
        std::optional<Convert4xGroup> group;
        EXPECT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xGroup(d, group); }), c.status);
        // This also runs for the refused tag, where the group must stay unset. It has to stop the
        // test on a mismatch because the lines below dereference both optionals.
        ASSERT_EQ(group.has_value(), c.expected.has_value());
        if (!group)
            continue;
        EXPECT_EQ(group->condition, c.expected->condition);
        EXPECT_EQ(group->sortDirection, c.expected->sortDirection);
        EXPECT_EQ(group->specifiedGroupCount, c.expected->specifiedGroupCount);
        EXPECT_EQ(group->othersOption, c.expected->othersOption);
        EXPECT_EQ(group->topN, c.expected->topN);
        EXPECT_EQ(group->discardOthers, c.expected->discardOthers);
    }
}

TEST(Report4xGroup, ASpecifiedGroupHoldsTwoTextsInTheirOrder)
{
    struct Case {
        std::string bytes;
        const char* first;
        const char* second;
    };
    // The explicit lengths keep the embedded zeros, which a plain C string constructor would stop
    // at: 6 + 1 + 4 + 1 = 12 for the first row. The end of the item also ends a text, so "open"
    // needs no zero and an empty item gives two empty texts.
    const Case cases[] = {
        {std::string("Berlin\0Bonn\0", 12), "Berlin", "Bonn"},
        {std::string("A\0", 2), "A", ""},
        {std::string("\0Z\0", 3), "", "Z"},
        {std::string("open", 4), "open", ""},
        {std::string(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        report4x::ItemWriter items;
        items.item(0x103D, report4x::Bytes(c.bytes.begin(), c.bytes.end()));
        CString first;
        CString second;
        ASSERT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xSpecifiedGroup(d, first, second); }),
            Status::Ok);
        EXPECT_EQ(first, CString::FromUtf8(c.first));
        EXPECT_EQ(second, CString::FromUtf8(c.second));
    }
    // A neighbouring tag is refused even though its content is ordinary text.
    report4x::ItemWriter wrong;
    wrong.text(0x103E, "Others");
    CString first;
    CString second;
    EXPECT_EQ(report4x::readItems(wrong, [&](TLVDescriptor& d) { return Read4xSpecifiedGroup(d, first, second); }),
        Status::InvalidTlvRecord);
}

} // namespace
} // namespace convert4x
