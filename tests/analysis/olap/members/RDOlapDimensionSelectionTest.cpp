/*
 * Sends OLAP member lists, dimension selections and grid conditions through the record archive and
 * the older legacy archive, and checks what comes back. A test hands the fixture a writer
 * callback, gets bytes, and opens a new reader over them; the helpers reduce lists to plain
 * vectors for comparison. The version in the first record's header shows which form was chosen:
 * 0x700 for the narrow one, 0x701 for the wide one. In several tests a sentinel is written behind
 * the object and expected after the load, so a reader that stops early or runs too far is caught.
 * The remaining tests cover equality, replacement on reload, refused versions and the reference
 * count of a shared selection.
 */
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using reporttest::Bytes;

// The same `report` stands behind writing and reading. Statuses are 0 on success, which is what
// lets the callbacks chain steps as `status ? status : next` and keep the first failure.
class OlapLists : public reporttest::ReportTest {
public:
    // The callback may write several records in a row; the tests use this to put a sentinel after
    // the object under test.
    Bytes write(const std::function<uint32_t(CSRecordArchive&)>& writer)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, writer);
    }
    // Each call starts a new archive at the first record, so the same bytes can be read several
    // times in one test.
    std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    }
    // The version of the first record of `bytes`.
    uint16_t firstVersion(const Bytes& bytes)
    {
        // Reads through an archive of its own: the header consumed here would otherwise be missing
        // for the load that the test does afterwards.
        auto archive = reader(bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        // A fatal assertion cannot be used in a function that returns a value. If the read fails
        // without setting `version`, the 0 returned matches neither expected form, so the caller's
        // comparison fails as well.
        EXPECT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
        return version;
    }
    // Walks the list by index, so the result also fixes the order of the items, not just their
    // presence.
    static std::vector<uint32_t> valuesOf(const RDOlapFieldInfoList& list)
    {
        std::vector<uint32_t> values;
        for (int32_t i = 0; i < list.getCount(); ++i)
            values.push_back(list.getItem(i)->value);
        return values;
    }
    static std::vector<CString> namesOf(const RDOlapFieldInfoList& list)
    {
        std::vector<CString> names;
        for (int32_t i = 0; i < list.getCount(); ++i)
            names.push_back(list.getItem(i)->name);
        return names;
    }

    reporttest::TestReport report;
};

// The values to store, one member each, and the record version that the list must then be written
// with.
struct MemberCase {
    std::vector<uint32_t> values;
    uint16_t version;
};

// The border lies at the largest signed 16-bit number: 32767 still goes into the narrow form,
// 32768 does not. One large value is enough to widen the whole list, as {1, 32768} shows, and its
// position does not matter, as {0x7FFFFFFF, 3} shows.
TEST_F(OlapLists, AMemberListWritesTheWideFormOnlyWhenAValueNeedsIt)
{
    const MemberCase cases[] = {
        {{}, 0x700},
        {{0, 12, 32767}, 0x700},
        {{1, 32768}, 0x701},
        {{40000}, 0x701},
        {{0x7FFFFFFF, 3}, 0x701},
    };
    for (const MemberCase& c : cases) {
        RDOlapFieldInfoList stored;
        // Names are built from the index, "ma" for 0, "mb" for 1 and so on, so an item restored at
        // the wrong place shows up in the name comparison.
        for (size_t i = 0; i < c.values.size(); ++i)
            ASSERT_TRUE(stored.setItem(static_cast<int32_t>(i), u"m" + CString(std::u16string(1, static_cast<char16_t>(u'a' + i))), c.values[i]));
        const Bytes bytes = write([&](CSRecordArchive& archive) {
            const uint32_t status = stored.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        EXPECT_EQ(firstVersion(bytes), c.version);
        RDOlapFieldInfoList read;
        auto archive = reader(bytes);
        // The count starts at 0 and must have grown after the load, even for the empty list of the
        // first case, which has no item to count.
        uint32_t counted = 0;
        ASSERT_EQ(read.loadRecord(*archive, counted), Status::Ok);
        reporttest::expectSentinel(*archive);
        EXPECT_GT(counted, 0u);
        EXPECT_EQ(valuesOf(read), c.values);
        EXPECT_EQ(namesOf(read), namesOf(stored));
        EXPECT_TRUE(read.equals(stored));
    }
}

// Here the number of items forces the wide form: 70000 is more than the 65535 a 16-bit word can
// count, while the value 1 would fit the narrow form.
TEST_F(OlapLists, AListOfMoreMembersThanAWordCountsWritesTheWideForm)
{
    RDOlapFieldInfoList stored;
    const int32_t count = 70000;
    // All items share one name, so the list must accept duplicates at different indexes and still
    // count each of them.
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(stored.setItem(i, u"x", 1));
    ASSERT_EQ(stored.getCount(), count);
    EXPECT_TRUE(stored.needsWideForm());
    const Bytes bytes = write([&](CSRecordArchive& archive) { return stored.store(archive); });
    EXPECT_EQ(firstVersion(bytes), 0x701);
    RDOlapFieldInfoList read;
    auto archive = reader(bytes);
    uint32_t counted = 0;
    ASSERT_EQ(read.loadRecord(*archive, counted), Status::Ok);
    EXPECT_EQ(read.getCount(), count);
}

// Loading writes over the items by index and does not empty the list first. Two stored items
// replace indexes 0 and 1 of the three present, and index 2, "Oldest", stays. The second load
// repeats this and must not append anything.
TEST_F(OlapLists, ReadingAMemberListTwiceReplacesTheEarlierItems)
{
    RDOlapFieldInfoList stored;
    ASSERT_TRUE(stored.setItem(0, u"North", 1));
    ASSERT_TRUE(stored.setItem(1, u"South", 2));
    const Bytes bytes = write([&](CSRecordArchive& archive) { return stored.store(archive); });
    RDOlapFieldInfoList read;
    ASSERT_TRUE(read.setItem(0, u"Old", 9));
    ASSERT_TRUE(read.setItem(1, u"Older", 8));
    ASSERT_TRUE(read.setItem(2, u"Oldest", 7));
    uint32_t counted = 0;
    auto archive = reader(bytes);
    ASSERT_EQ(read.loadRecord(*archive, counted), Status::Ok);
    auto again = reader(bytes);
    ASSERT_EQ(read.loadRecord(*again, counted), Status::Ok);
    EXPECT_EQ(namesOf(read), (std::vector<CString>{u"North", u"South", u"Oldest"}));
    // The replaced items are gone from the name index too.
    EXPECT_EQ(read.findByName(u"Old"), nullptr);
    // The item beyond the loaded ones keeps its entry in the name index, just as it keeps its
    // place in the list.
    EXPECT_NE(read.findByName(u"Oldest"), nullptr);
}

// The value is put both on the selection itself and on its member, so both have to survive on
// either side of the 32767 border. The version compared is that of the selection's own record, the
// first one written.
TEST_F(OlapLists, ASelectionKeepsItsValuesThroughTheRecords)
{
    for (uint32_t value : {32767u, 32768u, 40000u}) {
        std::unique_ptr<RDOlapDimensionSelection> stored(RDOlapDimensionSelection::createNamed(u"Geography"));
        // The second index is negative so that a reader losing the sign would be noticed.
        stored->setIndexes(2, -1);
        stored->setSelectionValue(value);
        ASSERT_TRUE(stored->getMembers().setItem(0, u"Canada", value));
        const Bytes bytes = write([&](CSRecordArchive& archive) {
            const uint32_t status = stored->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        EXPECT_EQ(firstVersion(bytes), value > 32767 ? 0x701 : 0x700) << value;
        RDOlapDimensionSelection* read = nullptr;
        auto archive = reader(bytes);
        ASSERT_EQ(RDOlapDimensionSelection::createFromRecord(*archive, read), Status::Ok);
        // The object made by the reader belongs to the caller; it is wrapped as soon as the load
        // is known to have succeeded.
        std::unique_ptr<RDOlapDimensionSelection> owned(read);
        reporttest::expectSentinel(*archive);
        EXPECT_TRUE(read->equals(*stored)) << value;
        EXPECT_EQ(read->getSelectionValue(), value);
        EXPECT_EQ(read->getFirstIndex(), 2);
        EXPECT_EQ(read->getSecondIndex(), -1);
    }
}

// Member names compare with regard to case, so "Q1" and "q1" make two selections differ. Assigning
// must therefore take over the exact spelling. A reset empties the members and sets the first
// index back to -1.
TEST_F(OlapLists, SelectionsDifferingInTheCaseOfAMemberAreNotEqual)
{
    std::unique_ptr<RDOlapDimensionSelection> first(RDOlapDimensionSelection::createNamed(u"Time"));
    std::unique_ptr<RDOlapDimensionSelection> second(RDOlapDimensionSelection::createNamed(u"Time"));
    ASSERT_TRUE(first->getMembers().setItem(0, u"Q1", 1));
    ASSERT_TRUE(second->getMembers().setItem(0, u"q1", 1));
    EXPECT_FALSE(first->equals(*second));
    ASSERT_TRUE(second->assign(*first));
    EXPECT_TRUE(first->equals(*second));
    second->reset();
    EXPECT_EQ(second->getMembers().getCount(), 0);
    EXPECT_EQ(second->getFirstIndex(), -1);
}

// Writes the old layout by hand: version word, dimension name, first index, second index,
// selection value, then the hierarchies. The reader expects this order, and the members of all
// hierarchies end up in the selection's single list.
TEST_F(OlapLists, AnOldSelectionJoinsTheMembersOfItsHierarchiesInOrder)
{
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(RDOlapDimensionSelection::LegacyVersion);
        status = status ? status : archive.writeStringSafe(u"Product");
        status = status ? status : archive.writeShortSafe(int16_t{1});
        status = status ? status : archive.writeShortSafe(int16_t{2});
        // The selection value is only a short here. Its -1 is sign-extended on reading and comes
        // back as 0xFFFFFFFF, as checked below.
        status = status ? status : archive.writeShortSafe(int16_t{-1});
        RDOlapDimensionHierarchyList hierarchies;
        const std::vector<std::vector<const char16_t*>> levels = {{u"a", u"b", u"c"}, {u"d", u"e"}};
        for (const auto& names : levels) {
            auto* hierarchy = new RDOlapDimensionHierarchy;
            for (size_t i = 0; i < names.size(); ++i)
                EXPECT_TRUE(hierarchy->getMembers().setItem(static_cast<int32_t>(i), names[i], static_cast<uint32_t>(i)));
            EXPECT_TRUE(hierarchies.add(hierarchy));
        }
        // The hierarchies are written only if the fields before them went through; otherwise the
        // first failure is passed on.
        return status ? status : hierarchies.serialize(archive);
    });
    RDOlapDimensionSelection read;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getDimensionName(), CString(u"Product"));
    EXPECT_EQ(read.getFirstIndex(), 1);
    EXPECT_EQ(read.getSecondIndex(), 2);
    EXPECT_EQ(read.getSelectionValue(), 0xFFFFFFFFu);
    EXPECT_EQ(namesOf(read.getMembers()), (std::vector<CString>{u"a", u"b", u"c", u"d", u"e"}));
    // The values are kept as each hierarchy stored them and are not renumbered across the join: 0,
    // 1, 2 from the first, then 0, 1 from the second.
    EXPECT_EQ(valuesOf(read.getMembers()), (std::vector<uint32_t>{0, 1, 2, 0, 1}));
}

// `storeLegacy` and `serialize` are the two halves of the legacy form: what one writes the other
// must restore, here including members whose values differ from their indexes.
TEST_F(OlapLists, TheLegacySelectionOfVersion501CarriesItsMemberList)
{
    std::unique_ptr<RDOlapDimensionSelection> stored(RDOlapDimensionSelection::createNamed(u"Time"));
    stored->setIndexes(0, 1);
    stored->setSelectionValue(5);
    ASSERT_TRUE(stored->getMembers().setItem(0, u"1997", 3));
    ASSERT_TRUE(stored->getMembers().setItem(1, u"1998", 4));
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored->storeLegacy(archive); });
    RDOlapDimensionSelection read;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_TRUE(read.equals(*stored));
}

// The bytes hold nothing but a version word, so the refusal has to rest on that word alone.
TEST_F(OlapLists, LegacyReadersRefuseOtherVersionsAndWritingArchives)
{
    reporttest::LegacyBytes newer([&](CSArchive& archive) { return archive.writeWordSafe(uint16_t{0x502}); });
    RDOlapDimensionSelection selection;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return selection.serialize(archive); }), Status::BadVersion);
    RDOlapFieldInfoList members;
    reporttest::LegacyBytes older([&](CSArchive& archive) { return archive.writeWordSafe(uint16_t{0x501}); });
    EXPECT_EQ(older.read([&](CSArchive& archive) { return members.serialize(archive); }), Status::BadVersion);
    // The callback runs on an archive open for writing. Both `serialize` methods only read and
    // answer NotSupported there, and the callback returns Ok because writing nothing is intended.
    reporttest::LegacyBytes writing([&](CSArchive& archive) {
        EXPECT_EQ(selection.serialize(archive), Status::NotSupported);
        EXPECT_EQ(members.serialize(archive), Status::NotSupported);
        return Status::Ok;
    });
}

// A selection is shared by reference count. The condition and the list hold it together at a count
// of 2; when the list goes, the count falls to 1 and the condition's pointer stays valid.
TEST_F(OlapLists, ASelectionHeldByAConditionOutlivesItsList)
{
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Store");
    auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
    condition->adoptSelection(selection);
    {
        // The inner scope ends the list's life while the condition still holds the selection.
        RDOlapDimensionSelectionList list;
        ASSERT_TRUE(list.addSelection(selection));
        EXPECT_EQ(selection->getReferenceCount(), 2u);
    }
    EXPECT_EQ(selection->getReferenceCount(), 1u);
    EXPECT_EQ(condition->getSelection(), selection);
    EXPECT_EQ(selection->getDimensionName(), CString(u"Store"));
}

// The member value 32768 would make the selection's record wide, yet the condition's own record
// stays at 0x700: the form is chosen record by record.
TEST_F(OlapLists, AConditionKeepsItsMemberAndSelectionThroughBothForms)
{
    RDOlapGridQualifyDimCondition stored;
    ASSERT_TRUE(stored.setMemberName(u"Canada", 7));
    stored.setParameterName(u"Region");
    stored.setParameterValue(u"CA");
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Geography");
    ASSERT_TRUE(selection->getMembers().setItem(0, u"Canada", 32768));
    // The condition now holds the selection. The raw pointer stays usable for the comparison below
    // because `stored` lives to the end of the test.
    stored.adoptSelection(selection);

    const Bytes bytes = write([&](CSRecordArchive& archive) { return stored.store(archive); });
    EXPECT_EQ(firstVersion(bytes), 0x700);
    RDOlapGridQualifyDimCondition* read = nullptr;
    auto archive = reader(bytes);
    ASSERT_EQ(RDOlapGridQualifyDimCondition::createFromRecord(*archive, read), Status::Ok);
    std::unique_ptr<RDOlapGridQualifyDimCondition> owned(read);
    EXPECT_EQ(read->getMemberName(), CString(u"Canada"));
    EXPECT_EQ(read->getMemberFlags(), 7u);
    EXPECT_EQ(read->getUsesMemberFields(), 0);
    EXPECT_EQ(read->getParameterName(), CString(u"Region"));
    EXPECT_EQ(read->getParameterValue(), CString(u"CA"));
    ASSERT_NE(read->getSelection(), nullptr);
    EXPECT_TRUE(read->getSelection()->equals(*selection));

    // The legacy form needs the report's fields on both sides, so the same collection is passed
    // for writing and for reading.
    reporttest::LegacyBytes legacy(
        [&](CSArchive& legacyArchive) { return stored.storeLegacy(legacyArchive, report.fields); });
    RDOlapGridQualifyDimCondition* fromLegacy = nullptr;
    ASSERT_EQ(legacy.read([&](CSArchive& legacyArchive) {
        return RDOlapGridQualifyDimCondition::createFromLegacy(legacyArchive, report.fields, fromLegacy);
    }),
        Status::Ok);
    std::unique_ptr<RDOlapGridQualifyDimCondition> legacyOwned(fromLegacy);
    EXPECT_EQ(fromLegacy->getMemberName(), CString(u"Canada"));
    EXPECT_EQ(fromLegacy->getParameterValue(), CString(u"CA"));
    ASSERT_NE(fromLegacy->getSelection(), nullptr);
    // The condition is the only holder of the selection it read, so no reference is left over from
    // the loading.
    EXPECT_EQ(fromLegacy->getSelection()->getReferenceCount(), 1u);
    EXPECT_EQ(fromLegacy->getSelection()->getMembers().getItem(0)->name, CString(u"Canada"));
}

} // namespace
