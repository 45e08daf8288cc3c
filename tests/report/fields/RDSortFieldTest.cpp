/*
 * Checks sort fields, which pair a field with a direction and keep count of their claim on that
 * field. A sort field takes either a use or a hold, registers as a dependant, and must give back
 * the same thing when its field is replaced or it is itself destroyed. The later tests write and
 * read the three stored forms: record 41, the legacy form that can just be read, and the list form
 * that names a field by section, kind and index. The fixtures supply a database field and a
 * formula, and for the list form also a group with summaries.
 */
#include "report/fields/RDSortField.h"

#include "report/sections/RDAreaPair.h"
#include "report/fields/RDBurstingField.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// The three numbers a sort field may change on its field, compared as one value so that a use
// swapped for a hold cannot pass unnoticed.
struct Counts {
    uint16_t uses;
    uint16_t holds;
    int32_t dependants;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const RDFieldDefinition* field)
{
    return {field->getUseCount(), field->getHoldCount(), field->getDependentCount()};
}

// Lets a failed comparison print the three numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    return out << "uses " << counts.uses << " holds " << counts.holds << " dependants " << counts.dependants;
}

// Record 41 as a writer of the format would lay it out.
uint32_t writeRecord41(CSRecordArchive& archive, uint16_t version, const char16_t* name, uint16_t kind, uint16_t index,
    int32_t direction)
{
    // From here on a step runs only while the status is 0, so the first failure is the one
    // returned and nothing is written after it.
    uint32_t status = archive.beginRecord(RDSortField::RecordTag, version, 1);
    status = status ? status : archive.writeString(name);
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(kind));
    status = status ? status : archive.writeWord(index);
    status = status ? status : archive.writePackedWord(direction);
    return status ? status : archive.endRecord();
}

class SortFieldTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Counted only from here on, so that the counts below are the
        // sort fields' alone.
        m_database = new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Region", 11);
        ASSERT_TRUE(m_report.fields->addField(m_database));
        // The formula is the first of its kind in this manager, which is why the record tests
        // expect index 0 for it.
        m_formula = m_report.addFormula(u"Total", u"1");
    }

    TestReport m_report;
    RDDatabaseFieldDefinition* m_database = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
};

// Equality is checked from both sides, since an answer that depended on which object was asked
// would be wrong.
TEST_F(SortFieldTest, EqualityNeedsTheSameFieldAndTheSameDirection)
{
    RDFieldDefinition* other = m_report.addFormula(u"Other");
    RDSortField ascending(m_formula, RDSortField::Ascending);
    // Refers to the same formula but is another type, so sharing a field is not enough to be
    // equal.
    RDBurstingField bursting(m_formula);
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        int32_t direction;
        bool equal;
    };
    const Case cases[] = {
        {"same field and direction", m_formula, RDSortField::Ascending, true},
        {"other direction", m_formula, RDSortField::Descending, false},
        {"other field", other, RDSortField::Ascending, false},
        {"no field", nullptr, RDSortField::Ascending, false},
    };
    for (const Case& c : cases) {
        RDSortField candidate(c.field, c.direction);
        EXPECT_EQ(ascending.isEqual(&candidate) != FALSE, c.equal) << c.what;
        EXPECT_EQ(candidate.isEqual(&ascending) != FALSE, c.equal) << c.what;
    }
    EXPECT_TRUE(ascending.isEqual(&ascending));
    EXPECT_FALSE(ascending.isEqual(&bursting));
    EXPECT_FALSE(ascending.isEqual(nullptr));
}

TEST_F(SortFieldTest, AUseOrAHoldIsCountedAndTheSameOneIsGivenBack)
{
    struct Case {
        const char* what;
        std::function<RDSortField*(RDFieldDefinition*)> make;
        // What the sort field adds to the field's counts while it exists, as uses, holds and
        // dependants, on top of what was there before.
        Counts whileAlive;
        bool held;
    };
    const Case cases[] = {
        {"constructed", [](RDFieldDefinition* f) { return new RDSortField(f, 1); }, {1, 0, 1}, false},
        {"set as a use",
            [](RDFieldDefinition* f) {
                auto* s = new RDSortField;
                s->setField(f);
                return s;
            },
            {1, 0, 1}, false},
        {"set as a hold",
            [](RDFieldDefinition* f) {
                auto* s = new RDSortField;
                s->setFieldHeld(f);
                return s;
            },
            {0, 1, 1}, true},
        {"held, then used",
            [](RDFieldDefinition* f) {
                auto* s = new RDSortField;
                s->setFieldHeld(f);
                // Asking for a use of a field already held has to trade the hold for the use. The
                // counts go from 0, 1, 1 to 1, 0, 1, and the single registration stays single.
                s->setField(f);
                return s;
            },
            {1, 0, 1}, false},
        {"used, then held",
            [](RDFieldDefinition* f) {
                auto* s = new RDSortField(f, 0);
                // The same trade the other way round: the use taken by the constructor must be
                // gone once the hold is taken.
                s->setFieldHeld(f);
                return s;
            },
            {0, 1, 1}, true},
        {"copy of a held one",
            [](RDFieldDefinition* f) {
                RDSortField original;
                original.setFieldHeld(f);
                // A copy takes a use even when the original had a hold. The original is destroyed
                // on return and gives back its hold, so the remaining counts belong to the copy
                // alone.
                return new RDSortField(original);
            },
            {1, 0, 1}, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a count left over by one case does not spoil the next.
        const Counts before = countsOf(m_database);
        RDSortField* sortField = c.make(m_database);
        EXPECT_EQ(countsOf(m_database),
            (Counts{static_cast<uint16_t>(before.uses + c.whileAlive.uses),
                static_cast<uint16_t>(before.holds + c.whileAlive.holds), before.dependants + c.whileAlive.dependants}))
            << c.what;
        EXPECT_EQ(sortField->isHeld(), c.held) << c.what;
        EXPECT_EQ(sortField->getField(), m_database) << c.what;
        delete sortField;
        // Destroying the sort field must bring all three numbers back, whichever way they were
        // taken.
        EXPECT_EQ(countsOf(m_database), before) << c.what;
    }
}

// Runs the same steps once with uses and once with holds: the old field must drop to zero as the
// new one gains its count, and setting null must release the last one.
TEST_F(SortFieldTest, ReplacingTheFieldMovesTheCountAndTheRegistration)
{
    for (bool held : {false, true}) {
        RDSortField sortField;
        auto set = [&](RDFieldDefinition* field) { held ? sortField.setFieldHeld(field) : sortField.setField(field); };
        set(m_database);
        set(m_formula);
        // A hold shows as 0, 1, 1 and a use as 1, 0, 1; the dependant is registered in both.
        Counts taken = held ? Counts{0, 1, 1} : Counts{1, 0, 1};
        EXPECT_EQ(countsOf(m_database), (Counts{0, 0, 0})) << held;
        EXPECT_EQ(countsOf(m_formula), taken) << held;
        set(nullptr);
        EXPECT_EQ(countsOf(m_formula), (Counts{0, 0, 0})) << held;
        EXPECT_EQ(sortField.getField(), nullptr);
    }
}

TEST_F(SortFieldTest, ADeletedFieldDropsOutAndTheDependantsHearIt)
{
    for (bool held : {false, true}) {
        auto* field = m_report.addFormula(u"Doomed");
        RDSortField sortField;
        held ? sortField.setFieldHeld(field) : sortField.setField(field);
        // Set to something other than the default the loop might leave, to show below that losing
        // the field does not touch the direction.
        sortField.setDirection(RDSortField::Descending);
        HintListener listener;
        // The listener is told which object to watch before it is registered, so no hint can reach
        // it unprepared.
        listener.watched = &sortField;
        sortField.addDependent(&listener);
        // The field is taken out of its manager first, because the test deletes it and the manager
        // must not keep the pointer.
        ASSERT_TRUE(m_report.fields->removeField(field));
        delete field;
        EXPECT_EQ(sortField.getField(), nullptr) << held;
        // Exactly one hint is expected, so the dependants are not told twice about the same loss.
        EXPECT_EQ(listener.hints, (std::vector<int32_t>{RDSortField::DestroyedHint})) << held;
        EXPECT_EQ(sortField.getDirection(), RDSortField::Descending);
        // The listener is declared after the sort field and so is destroyed first. It must be
        // unregistered before that, or the sort field would keep a pointer to a dead object.
        sortField.removeDependent(&listener);
    }
}

// A sort field drops its field only when both the sender and the hint match. The first call has
// the right sender with another hint, the second the right hint from a stranger; neither may
// change the field or be passed on.
TEST_F(SortFieldTest, OtherNewsFromTheFieldOrNewsFromOthersIsIgnored)
{
    RDSortField sortField(m_formula, 0);
    HintListener listener;
    listener.watched = &sortField;
    sortField.addDependent(&listener);
    RDSortField stranger(m_formula, 1);
    sortField.update(m_formula, RDFieldDefinition::ValueTypeChangedHint, nullptr);
    sortField.update(&stranger, RDSortField::DestroyedHint, nullptr);
    EXPECT_EQ(sortField.getField(), m_formula);
    EXPECT_TRUE(listener.hints.empty());
    sortField.removeDependent(&listener);
}

TEST_F(SortFieldTest, ASortFieldInTheDefinitionLeavesItsListWhenItsFieldIsDeleted)
{
    // The sort fields are handed over to the definition here, and the test never deletes them. The
    // return value 1 means the insertion went through.
    ASSERT_EQ(m_report.definition->insertRecordSortField(0, new RDSortField(m_formula, 0)), 1);
    auto* doomed = m_report.addFormula(u"Doomed");
    ASSERT_EQ(m_report.definition->insertRecordSortField(1, new RDSortField(doomed, 1)), 1);
    ASSERT_TRUE(m_report.fields->removeField(doomed));
    // Deleting the field is enough to take its sort field off the definition's list; the one at
    // index 0 stays.
    delete doomed;
    ASSERT_EQ(m_report.definition->getNRecordSortFields(), 1);
    EXPECT_EQ(m_report.definition->getRecordSortField(0)->getField(), m_formula);
}

// A sort field stores no document of its own to answer with: without a field the answer is null.
TEST_F(SortFieldTest, TheDocumentIsTheFieldsReportsDocument)
{
    RDSortField withField(m_formula, 0);
    RDSortField without;
    EXPECT_EQ(withField.getDocument(), m_report.document);
    EXPECT_EQ(without.getDocument(), nullptr);
}

TEST_F(SortFieldTest, Record41LaysOutTheReferenceAndThePackedDirection)
{
    struct Case {
        int32_t direction;
        Bytes directionBytes;
    };
    // A direction of 1 packs into one byte and 200 into two. The negative direction is written as
    // 0, so -1 does not survive being stored.
    const Case cases[] = {
        {1, {0x01}},
        {200, {0x80, 0xC8}},
        {-1, {0x00}},
    };
    for (const Case& c : cases) {
        RDSortField sortField(m_formula, c.direction);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return sortField.store(a); });
        // "@Total", kind 1 packed, index 0 as a word, then the direction.
        Bytes content{'@', 'T', 'o', 't', 'a', 'l', 0x00, 0x01, 0x00, 0x00};
        // The fixed part is 10 bytes: seven for the name with its ending zero, one for the kind
        // and two for the index. The length byte below is thus 11 for a one-byte direction and 12
        // for 200.
        content.insert(content.end(), c.directionBytes.begin(), c.directionBytes.end());
        // One-byte length and a version word (0x701 is not the archive's).
        Bytes expected{0x60, 0x29, 0x07, 0x01, static_cast<uint8_t>(content.size())};
        expected.insert(expected.end(), content.begin(), content.end());
        EXPECT_EQ(bytes, expected) << c.direction;
    }
}

TEST_F(SortFieldTest, Record41ReadsBackTheFieldAndTheDirection)
{
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        int32_t direction;
    };
    const Case cases[] = {
        {"formula, specified order", m_formula, RDSortField::SpecifiedOrder},
        {"database field, large direction", m_database, 300},
        {"no field", nullptr, RDSortField::Descending},
    };
    // Both kinds of archive must give the same result from the same sort fields.
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            RDSortField sortField(c.field, c.direction);
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = sortField.store(archive);
                // Placed behind the record to show that reading it stops exactly at its end.
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &m_report, bytes);
            RDSortField* read = nullptr;
            ASSERT_EQ(RDSortField::createSortFieldFromRecord(*reader, read), Status::Ok) << c.what;
            expectSentinel(*reader);
            EXPECT_EQ(read->getField(), c.field) << c.what;
            EXPECT_EQ(read->getDirection(), c.direction) << c.what;
            // A field read from a record is taken as a use, whatever the sort field that was
            // stored had.
            EXPECT_FALSE(read->isHeld()) << c.what;
            EXPECT_TRUE(read->isEqual(&sortField)) << c.what;
            delete read;
        }
    }
}

TEST_F(SortFieldTest, ADamagedRecord41IsAStatusAndNoSortField)
{
    // Writes an undamaged record apart from the values passed in, so a case differs from the good
    // one in just the part it is about.
    auto whole = [this](uint16_t version, const char16_t* name, uint16_t index) {
        return writeRecords(ArchiveKind::plain, &m_report, [=](CSRecordArchive& archive) {
            return writeRecord41(archive, version, name, RDFieldDefinition::FormulaKind, index, 1);
        });
    };
    Bytes good = whole(RDSortField::RecordVersion, u"@Total", 0);
    // A whole, valid record follows the stop tag. The reader must give up at the tag and not go on
    // to find it.
    Bytes stopFirst = writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDSortField::StopTag, 0x700, 1);
        status = status ? status : archive.endRecord();
        return status ? status : writeRecord41(archive, RDSortField::RecordVersion, u"@Total", 1, 0, 1);
    });
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t status; // 0: any failure
    };
    std::vector<Case> cases = {
        {"newer version", whole(0x702, u"@Total", 0), Status::BadVersion},
        {"names no field", whole(RDSortField::RecordVersion, u"@Gone", 7), Status::BadVersion},
        {"stop tag first", stopFirst, Status::TslvRecordNotFound},
        {"empty", Bytes{}, 0},
    };
    // Cuts the good record at each length from one byte up to one short of the whole. The length
    // zero is the separate "empty" case.
    for (size_t cut = 1; cut < good.size(); ++cut)
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), 0});
    for (const Case& c : cases) {
        auto reader = readerOf(ArchiveKind::plain, &m_report, c.bytes);
        // The result pointer starts at a real object, so finding it null afterwards proves that
        // the failed read cleared it.
        RDSortField stale;
        RDSortField* read = &stale;
        uint32_t status = RDSortField::createSortFieldFromRecord(*reader, read);
        if (c.status)
            EXPECT_EQ(status, c.status) << c.what << " " << c.bytes.size();
        else
            EXPECT_NE(status, Status::Ok) << c.what << " " << c.bytes.size();
        EXPECT_EQ(read, nullptr) << c.what;
        // The error is shared state; it is cleared so that the next case starts without one.
        ClearCurrentError();
    }
    // A failed read gives back the count it took.
    EXPECT_EQ(countsOf(m_formula).uses, 0);
    // The uncut record still reads, which shows that the failures above came from the damage and
    // not from the way the bytes were built.
    auto reader = readerOf(ArchiveKind::plain, &m_report, good);
    RDSortField* read = nullptr;
    ASSERT_EQ(RDSortField::createSortFieldFromRecord(*reader, read), Status::Ok);
    EXPECT_EQ(read->getField(), m_formula);
    delete read;
}

TEST_F(SortFieldTest, TheLegacyFormIsReadOnly)
{
    struct Case {
        const char* what;
        uint16_t version;
        uint16_t direction;
        uint32_t status;
        int32_t readDirection;
    };
    // The direction is a 16-bit word read as signed, so 0xFFFE becomes -2. Another version is
    // refused before anything changes, and the direction stays at the 0 it was constructed with.
    const Case cases[] = {
        {"descending", RDSortField::LegacyVersion, 1, Status::Ok, 1},
        {"sign-extended", RDSortField::LegacyVersion, 0xFFFE, Status::Ok, -2},
        {"other version", 0x501, 1, Status::BadVersion, 0},
    };
    for (const Case& c : cases) {
        LegacyBytes bytes([&c](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(c.version);
            // Stands for the field reference. Reading it replaces the formula the sort field began
            // with by no field.
            status = status ? status : archive.writeObjectSafe(nullptr);
            return status ? status : archive.writeWordSafe(c.direction);
        });
        RDSortField sortField(m_formula, 0);
        uint32_t status = bytes.read([&](CSArchive& archive) { return sortField.serialize(archive); });
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(sortField.getDirection(), c.readDirection) << c.what;
        // A null object reference leaves no field.
        EXPECT_EQ(sortField.getField() == nullptr, c.status == Status::Ok) << c.what;
        ClearCurrentError();
    }
    CSMemFile file;
    CSArchive storing(&file, CArchive::store, 4096);
    RDSortField sortField(m_formula, 1);
    // The form cannot be written: serialize refuses a storing archive with a status.
    EXPECT_EQ(sortField.serialize(storing), Status::NotSupported);
    // Gives up the archive without flushing it, since nothing in it is meant to be kept.
    storing.Abort();
}

// Adds a group with two summaries of the same field, one belonging to the group and one to the
// whole report, because the list form tells them apart by section.
class SortFieldListFormTest : public SortFieldTest {
protected:
    void SetUp() override
    {
        SortFieldTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        // The group was inserted after the default areas were made, so the section list is rebuilt
        // here; the section numbers in the list form come from it.
        m_report.definition->rebuildSectionList();
        m_groupSummary = new RDSummaryFieldDefinition(m_report.fields, u"Sum of Region", m_database, m_group);
        ASSERT_TRUE(m_report.fields->addField(m_groupSummary));
        // Passing no group is what makes this a grand total.
        m_grandTotal = new RDSummaryFieldDefinition(m_report.fields, u"Total of Region", m_database, nullptr);
        ASSERT_TRUE(m_report.fields->addField(m_grandTotal));
    }

    RDGroupAreaPair* m_group = nullptr;
    RDSummaryFieldDefinition* m_groupSummary = nullptr;
    RDSummaryFieldDefinition* m_grandTotal = nullptr;
};

TEST_F(SortFieldListFormTest, TheListFormRoundTripsAndNamesTheGroupSectionOfASummary)
{
    // A group summary is named by the first section of its group's footer, so the expected number
    // is asked from the definition and not written down as a constant.
    const int32_t footerSection = m_report.definition->getSectionIndex(m_group->getFooterArea()->getSection(0));
    ASSERT_GE(footerSection, 0);
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        int32_t direction;
        int32_t section;
    };
    // Section -1 means the field belongs to no group section. The 0 in the last row is never
    // compared, because nothing more is written when there is no field.
    const Case cases[] = {
        {"group summary", m_groupSummary, RDSortField::Descending, footerSection},
        {"grand total", m_grandTotal, RDSortField::Ascending, -1},
        {"formula", m_formula, RDSortField::OriginalOrder, -1},
        {"no field", nullptr, RDSortField::SpecifiedOrder, 0},
    };
    for (const Case& c : cases) {
        RDSortField sortField(c.field, c.direction);
        LegacyBytes bytes([&](CSArchive& archive) { return sortField.storeSortFieldLegacy(archive); });
        // What a reader of the form finds, field by field.
        uint32_t status = bytes.read([&](CSArchive& archive) {
            uint16_t direction = 0;
            uint16_t absent = 0;
            int32_t section = 0;
            int16_t kind = -1;
            uint16_t index = 0;
            // The form starts with the direction and a word that is 1 when there is no field.
            // Section, kind and index follow only if that word is 0.
            uint32_t result = archive.readWordSafe(direction);
            result = result ? result : archive.readWordSafe(absent);
            EXPECT_EQ(direction, c.direction) << c.what;
            EXPECT_EQ(absent, c.field ? 0 : 1) << c.what;
            if (c.field && !result) {
                result = archive.readLongSafe(section);
                result = result ? result : archive.readShortSafe(kind);
                result = result ? result : archive.readWordSafe(index);
                EXPECT_EQ(section, c.section) << c.what;
                EXPECT_EQ(kind, c.field->getFieldKind()) << c.what;
                EXPECT_EQ(index, m_report.fields->getFieldIndex(c.field)) << c.what;
            }
            // Trying to read one more byte must fail, which proves that the form ends here. The
            // error this leaves is cleared straight away, as it is the expected outcome.
            uint8_t extra = 0;
            EXPECT_NE(archive.readByteSafe(extra), Status::Ok) << c.what << ": nothing follows";
            ClearCurrentError();
            return result;
        });
        EXPECT_EQ(status, Status::Ok) << c.what;

        RDSortField* read = nullptr;
        // Reads the same bytes a second time, now through the real loader, which needs the
        // definition to turn section, kind and index back into a field.
        status = bytes.read([&](CSArchive& archive) {
            return RDSortField::loadSortFieldLegacy(archive, m_report.definition, read);
        });
        ASSERT_EQ(status, Status::Ok) << c.what;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getField(), c.field) << c.what;
        EXPECT_EQ(read->getDirection(), c.direction) << c.what;
        delete read;
    }
}

TEST_F(SortFieldListFormTest, AFieldTheListFormCannotNameIsAStatus)
{
    // A field outside any field manager has no identity.
    RDFormulaFieldDefinition loose(nullptr, u"Loose", RDFormulaFieldDefinition::ReportFormula);
    RDSortField sortField(&loose, 1);
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    EXPECT_EQ(sortField.storeSortFieldLegacy(archive), ReportStatus::FieldReferenceFailed);
    // The failed store leaves the archive unfinished, so it is dropped without flushing.
    archive.Abort();
    ClearCurrentError();

    struct Case {
        const char* what;
        std::function<uint32_t(CSArchive&)> write;
        // As in the test of damaged records, 0 accepts whatever failure is reported, because
        // running out of bytes has no status fixed here.
        uint32_t status; // 0: any failure
    };
    const Case cases[] = {
        {"identity of no field",
            [](CSArchive& a) {
                uint32_t s = a.writeWordSafe(static_cast<uint16_t>(1));
                s = s ? s : a.writeWordSafe(static_cast<uint16_t>(0));
                s = s ? s : a.writeLongSafe(-1);
                s = s ? s : a.writeShortSafe(static_cast<int16_t>(RDFieldDefinition::FormulaKind));
                // The identity is well formed, but the manager has no formula at index 40, so the
                // lookup fails and not the reading.
                return s ? s : a.writeWordSafe(static_cast<uint16_t>(40));
            },
            ReportStatus::FieldReferenceFailed},
        {"ends after the null word",
            [](CSArchive& a) {
                // Direction 1 and a word saying that a field follows, and then nothing: the loader
                // runs out where the section should be. The case after it ends sooner, with one
                // byte of the two-byte direction.
                uint32_t s = a.writeWordSafe(static_cast<uint16_t>(1));
                return s ? s : a.writeWordSafe(static_cast<uint16_t>(0));
            },
            0},
        {"ends in the direction", [](CSArchive& a) { return a.writeByteSafe(1); }, 0},
    };
    for (const Case& c : cases) {
        LegacyBytes bytes(c.write);
        RDSortField stale;
        // Starts at a real object for the same reason as before: a failed load must set the result
        // to null itself.
        RDSortField* read = &stale;
        uint32_t status = bytes.read([&](CSArchive& a) {
            return RDSortField::loadSortFieldLegacy(a, m_report.definition, read);
        });
        if (c.status)
            EXPECT_EQ(status, c.status) << c.what;
        else
            EXPECT_NE(status, Status::Ok) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        ClearCurrentError();
    }
}

} // namespace
