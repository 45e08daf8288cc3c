// The body, base and end records a data source keeps in the data-source
// archive: round trips of a table of bodies, records of older writers with
// 16-bit lengths or without the streams' places, the totaller stream's
// form, base records without alert fields, and damaged counts.
#include "data/sources/source/DSDataSourceArchiveRecords.h"

#include "data/sources/source/DSDataSourceBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ArchiveBytes = std::vector<uint8_t>;

// Runs `write` against an archive over a fresh memory file and returns a copy of the bytes it
// produced. The flush comes before the copy, so that nothing the archive still holds is left out.
// The copy is made while the archive is in scope. The check is an EXPECT because a gtest ASSERT
// can only stand in a function that returns void; the lambdas passed in return void, so they may
// use ASSERT, but a failed one leaves only the lambda and this function still returns the bytes
// written so far.
ArchiveBytes archiveRecordsWritten(const std::function<void(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x700, 0);
    write(archive);
    EXPECT_EQ(archive.flush(), Status::Ok);
    return ArchiveBytes(file->data(), file->data() + file->getLength());
}

// Puts `bytes` into a new memory file and hands an archive over it to `read`, whose status is the
// result. The seek is needed because writing leaves the file's position behind the last byte. The
// archive is opened with the same arguments as in archiveRecordsWritten, so both sides agree on
// the form.
uint32_t archiveRecordsRead(const ArchiveBytes& bytes, const std::function<uint32_t(CSRecordArchive&)>& read)
{
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    return read(archive);
}

// What a reader gives back for a body written as `body`.
DSDataSourceBodyRecord archiveRecordsAsRead(DSDataSourceBodyRecord body)
{
    // The version read back is the writer's, whatever the body held before it was stored.
    body.version = DSDataSourceRecords::BodyVersion;
    // The image length is expected to come back as the constant formula's length, so a value set
    // in this field by a case would not survive the trip.
    body.constantFormulaImageLength = body.lengths[DSDataSourceBodyRecord::ConstantFormulaLength];
    // Only the entries are dropped: the list is stored with a count of 0, while hasFormulaOffsets
    // stays as it was. In the OffsetLists case {8, 16} comes back as an empty list with the flag
    // still true.
    body.formulaOffsets.clear();
    // A totaller that is not valid has no stream number or stream version in the record, so the
    // reader supplies 0 and the current version. A body with totallerValid 0 and stream number 9
    // therefore reads back with 0.
    if (body.totallerValid == 0) {
        body.totallerStreamNumber = 0;
        body.totallerStreamVersion = DSDataSourceRecords::TotallerStreamVersion;
    }
    return body;
}

// One round trip: `fill` changes only the fields the case is about, starting from default records.
// The name becomes part of the gtest test name, so it must be unique in the suite and made of
// letters, digits and underscores.
struct ArchiveRecordsCase {
    std::string name;
    std::function<void(DSDataSourceBodyRecord&, DSDataSourceBaseRecord&)> fill;
};

class ArchiveRecords : public ::testing::TestWithParam<ArchiveRecordsCase> {
protected:
    // The current error is state outside the fixture, so it is cleared before each test to keep an
    // earlier one from carrying over.
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

// Stores a body with its base record and then the end record, loads them in the same order, and
// compares both records whole. The body is compared with archiveRecordsAsRead's version and not
// with the original, because some fields are not kept as given.
TEST_P(ArchiveRecords, BodyAndBaseReadBackEqual)
{
    DSDataSourceBodyRecord body;
    DSDataSourceBaseRecord base;
    GetParam().fill(body, base);
    const ArchiveBytes bytes = archiveRecordsWritten([&](CSRecordArchive& archive) {
        ASSERT_EQ(DSDataSourceRecords::storeBody(archive, body, base), Status::Ok);
        ASSERT_EQ(DSDataSourceRecords::storeEnd(archive), Status::Ok);
    });
    DSDataSourceBodyRecord readBody;
    DSDataSourceBaseRecord readBase;
    ASSERT_EQ(archiveRecordsRead(bytes,
                  [&](CSRecordArchive& archive) {
                      // A status other than zero counts as failure here, so the end record is
                      // looked for only once the body has been read.
                      if (const uint32_t status = DSDataSourceRecords::loadBody(archive, readBody, readBase))
                          return status;
                      return DSDataSourceRecords::loadEnd(archive);
                  }),
        Status::Ok);
    EXPECT_EQ(readBody, archiveRecordsAsRead(body));
    DSDataSourceBaseRecord expectedBase = base;
    // The reader gives one count per alert name, and 1 where none was stored. With two names and
    // counts {3, 12} this changes nothing, and without names the list stays empty.
    expectedBase.alertCounts.resize(base.alertNames.size(), 1);
    EXPECT_EQ(readBase, expectedBase);
    // What the current writer stores must never be taken for an old form; the older bodies further
    // down cover the cases where these flags are set.
    EXPECT_FALSE(readBody.totallerOldForm);
    EXPECT_FALSE(readBody.constantOldForm);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ArchiveRecords,
    ::testing::Values(
        ArchiveRecordsCase{"Empty", [](DSDataSourceBodyRecord&, DSDataSourceBaseRecord&) {}},
        ArchiveRecordsCase{"LayoutAndDates",
            [](DSDataSourceBodyRecord& body, DSDataSourceBaseRecord&) {
                body.counts = {3, 7, 1, 2, 5, 16};
                // 70000 and 65536 do not fit in 16 bits: cut to a word they would come back as
                // 4464 and 0, so the case holds only if lengths are stored as dwords.
                body.lengths = {70000, 1234, 99, 65536, 3090};
                body.recordsSaved = 4321;
                body.dataDate = 739000;
                body.dataTime = 45296;
                body.savedRecordsValid = 1;
                body.formulasValid = 1;
                body.sortValid = 1;
            }},
        ArchiveRecordsCase{"TotallerAndStreams",
            [](DSDataSourceBodyRecord& body, DSDataSourceBaseRecord&) {
                // With the totaller valid its stream number, 17, must survive; the next case sets
                // the flag to 0 and expects the number to be lost. The places all differ, so a
                // swap of two fields would show.
                body.totallerValid = 1;
                body.totallerStreamNumber = 17;
                body.constantStreamNumber = 18;
                body.totallerStart = 512;
                body.totallerLength = 2048;
                body.constantStart = 40;
                body.constantLength = 3;
                body.savedFormulaStateFollows = 1;
            }},
        ArchiveRecordsCase{"TotallerInvalidDropsItsStream",
            [](DSDataSourceBodyRecord& body, DSDataSourceBaseRecord&) {
                body.totallerValid = 0;
                body.totallerStreamNumber = 9;
            }},
        ArchiveRecordsCase{"OffsetLists",
            [](DSDataSourceBodyRecord& body, DSDataSourceBaseRecord&) {
                body.hasDatabaseOffsets = true;
                // The last offset, 0x10000, is one more than a word can hold, so the entries must
                // be stored wider than that.
                body.databaseOffsets = {2, 14, 30, 0x10000};
                body.hasFormulaOffsets = true;
                body.formulaOffsets = {8, 16};
            }},
        ArchiveRecordsCase{"ChildrenAndAlerts",
            [](DSDataSourceBodyRecord&, DSDataSourceBaseRecord& base) {
                // Two children share the first number and differ only in the second, and the third
                // has -1 there, so the second number must keep its sign. The two converted flags
                // below differ as well, so that one cannot stand in for the other unnoticed.
                base.children = {{4, 0}, {4, 1}, {11, -1}};
                base.recordsConverted = 1;
                base.totallerConverted = 0;
                base.alertNames = {CString(u"Late orders"), CString(u"Überfällig")};
                base.alertCounts = {3, 12};
            }}),
    [](const ::testing::TestParamInfo<ArchiveRecordsCase>& info) { return info.param.name; });

// A body record of `version` written by hand: the base record with no
// children, six counts, the lengths as `wide` says, then fields 13 to 24
// and, with `places`, that many of the stream places.
ArchiveBytes archiveRecordsOlderBody(uint16_t version, bool wide, int places, uint16_t totallerVersion)
{
    // The base record is nested in the body record: the first endRecord closes the base and the
    // last one closes the body. The order of the writes is the format itself, as nothing in the
    // bytes names a field, so moving one line shifts the meaning of all that follow.
    return archiveRecordsWritten([&](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, version, 4), Status::Ok);
        ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0700, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        for (uint16_t count : {1, 2, 3, 4, 5, 6})
            ASSERT_EQ(archive.writeWord(count), Status::Ok);
        // The values are small enough for a word, so narrow and wide records are expected to load
        // as the same five lengths.
        for (uint32_t length : {100u, 200u, 300u, 400u, 500u})
            ASSERT_EQ(wide ? archive.writeDword(length) : archive.writeWord(static_cast<uint16_t>(length)), Status::Ok);
        ASSERT_EQ(archive.writeDword(77), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        // The constant stream's number comes first and the totaller's second, followed by the
        // totaller stream's version.
        ASSERT_EQ(archive.writeDword(5), Status::Ok);
        ASSERT_EQ(archive.writeDword(6), Status::Ok);
        ASSERT_EQ(archive.writeWord(totallerVersion), Status::Ok);
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // Place i holds 1000 + i, so a value read back tells which place it came from: 1002 is the
        // third.
        for (int i = 0; i < places; ++i)
            ASSERT_EQ(archive.writeDword(static_cast<uint32_t>(1000 + i)), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
}

// Loads hand-written records into `body` and `base`, which live for the whole test. Tests that
// load in a loop reuse them, so the loaders must reset or overwrite every field that is checked
// and not leave values from the round before.
class ArchiveRecordsOlder : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    uint32_t load(const ArchiveBytes& bytes)
    {
        return archiveRecordsRead(bytes,
            [&](CSRecordArchive& archive) { return DSDataSourceRecords::loadBody(archive, body, base); });
    }
    TestModule m_module;
    DSDataSourceBodyRecord body;
    DSDataSourceBaseRecord base;
};

TEST_F(ArchiveRecordsOlder, NarrowLengthsBeforeWideLengthsAndOldFormFlags)
{
    struct Case {
        uint16_t version;
        bool wide;
        int places;
        bool totallerOldForm;
        bool constantOldForm;
    };
    // The version decides the width of the lengths: words in 0x0700 and 0x0701, dwords from 0x0702
    // on. The old-form flags follow the places present instead: fewer than two make the totaller
    // old, fewer than four the constants, which is why 0x0700 with two places has a new-form
    // totaller. The third case has no places and comes after one with two, so totallerStart must
    // go from 1000 back to 0.
    for (const Case& c : {Case{0x0701, false, 0, true, true}, Case{0x0700, false, 2, false, true},
             Case{0x0702, true, 0, true, true}, Case{0x0900, true, 2, false, true},
             Case{0x0900, true, 4, false, false}}) {
        SCOPED_TRACE(testing::Message() << "version " << std::hex << c.version << " places " << c.places);
        ASSERT_EQ(load(archiveRecordsOlderBody(c.version, c.wide, c.places, 0x0900)), Status::Ok);
        EXPECT_EQ(body.version, c.version);
        EXPECT_EQ(body.counts, (std::array<uint16_t, 6>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(body.lengths, (std::array<uint32_t, 5>{100, 200, 300, 400, 500}));
        EXPECT_EQ(body.recordsSaved, 77u);
        EXPECT_EQ(body.constantStreamNumber, 5u);
        EXPECT_EQ(body.totallerStreamNumber, 6u);
        EXPECT_EQ(body.totallerOldForm, c.totallerOldForm);
        EXPECT_EQ(body.constantOldForm, c.constantOldForm);
        // The totaller's start is the first place and the constants' start the third, the second
        // place lying between them.
        EXPECT_EQ(body.totallerStart, c.places >= 2 ? 1000u : 0u);
        EXPECT_EQ(body.constantStart, c.places >= 4 ? 1002u : 0u);
        EXPECT_EQ(body.constantFormulaImageLength, 300u) << "no field 33: the constant formula length";
        EXPECT_FALSE(body.hasDatabaseOffsets);
    }
}

TEST_F(ArchiveRecordsOlder, TheTotallerStreamFormDecidesWhetherTheTotallerHolds)
{
    // The bodies differ in the form word alone, so it decides the outcome. This is a choice of
    // known forms and not a range: 0x0501 and 0x0900 hold, but 0x0700 between them does not.
    for (const auto& [form, valid] : std::vector<std::pair<uint16_t, int16_t>>{
             {0x0900, 1}, {0x0501, 1}, {0x0700, 0}, {0x0901, 0}, {0, 0}}) {
        SCOPED_TRACE(form);
        // An unknown form does not fail the load. The body is still read, the form is reported as
        // found, and only totallerValid is turned off.
        ASSERT_EQ(load(archiveRecordsOlderBody(0x0900, true, 4, form)), Status::Ok);
        EXPECT_EQ(body.totallerStreamVersion, form);
        EXPECT_EQ(body.totallerValid, valid);
    }
}

TEST_F(ArchiveRecordsOlder, ABaseRecordWithoutAlertFieldsTakesTheRecordsConvertedFlagForTheTotaller)
{
    // Both values are tried so that a fixed default for totallerConverted would fail one round.
    // `base` is reused, so the second load must replace the child list; appending would give two
    // children.
    for (const int16_t converted : {int16_t{0}, int16_t{1}}) {
        const ArchiveBytes bytes = archiveRecordsWritten([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
            // One child, made of a dword and a short, then the converted flag, and the record ends
            // there.
            ASSERT_EQ(archive.writeWord(1), Status::Ok);
            ASSERT_EQ(archive.writeDword(8), Status::Ok);
            ASSERT_EQ(archive.writeShort(2), Status::Ok);
            ASSERT_EQ(archive.writeShort(converted), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
        // A base record can also be loaded on its own, without a body record around it.
        ASSERT_EQ(archiveRecordsRead(bytes,
                      [&](CSRecordArchive& archive) { return DSDataSourceRecords::loadBase(archive, base); }),
            Status::Ok);
        EXPECT_EQ(base.children, (std::vector<DSDataSourceBaseRecord::Child>{{8, 2}}));
        EXPECT_TRUE(base.alertNames.empty());
        EXPECT_TRUE(base.alertCounts.empty());
        EXPECT_EQ(base.recordsConverted, converted);
        EXPECT_EQ(base.totallerConverted, converted);
    }
}

TEST_F(ArchiveRecordsOlder, AlertCountsAbsentAreOneEach)
{
    const ArchiveBytes bytes = archiveRecordsWritten([&](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        // The records' flag is 1 and the totaller's flag after the names is 0, so the last check
        // fails if the totaller's flag is copied from the records' one although it is present.
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        ASSERT_EQ(archive.writeWord(2), Status::Ok);
        ASSERT_EQ(archive.writeString(u"a"), Status::Ok);
        ASSERT_EQ(archive.writeString(u"b"), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // The record ends after the totaller's flag, with no counts for the two names, and each of
        // them is then taken to have fired once.
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    ASSERT_EQ(
        archiveRecordsRead(bytes, [&](CSRecordArchive& archive) { return DSDataSourceRecords::loadBase(archive, base); }),
        Status::Ok);
    EXPECT_EQ(base.alertNames, (std::vector<CString>{CString(u"a"), CString(u"b")}));
    EXPECT_EQ(base.alertCounts, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(base.totallerConverted, 0);
}

TEST_F(ArchiveRecordsOlder, AFormulaOffsetListWithEntriesIsRead)
{
    DSDataSourceBodyRecord written;
    written.hasDatabaseOffsets = true;
    written.databaseOffsets = {6};
    written.hasFormulaOffsets = true;
    ArchiveBytes bytes = archiveRecordsWritten([&](CSRecordArchive& archive) {
        ASSERT_EQ(DSDataSourceRecords::storeBody(archive, written, DSDataSourceBaseRecord()), Status::Ok);
    });
    // Field 31 is written with a count of 0 and then field 33; a writer
    // that kept the offsets put n entries there instead.
    const ArchiveBytes tail{0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Without this check, stepping back ten bytes from the end of a shorter vector would leave its
    // bounds.
    ASSERT_GE(bytes.size(), tail.size());
    ASSERT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));
    // The stored bytes served only to pin the writer's form; from here on `bytes` is a body
    // written by hand whose formula offset list has entries.
    bytes = archiveRecordsWritten([&](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, 0x0900, 4), Status::Ok);
        ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(archive.writeWord(0), Status::Ok);
        // Five lengths and the count of saved records, six dwords in a row.
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // Only the constant stream's number is written. The flags above are 0, so the totaller is
        // not valid and its stream number and version are absent; archiveRecordsOlderBody, with
        // the flags at 1, writes them at this point.
        ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(archive.writeDword(0), Status::Ok);
        // A word of 0 means no database offsets, and nothing follows it. The word of 1 after it
        // announces the formula offsets: a count of 2, then the entries 12 and 0.
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.writeWord(1), Status::Ok);
        ASSERT_EQ(archive.writeDword(2), Status::Ok);
        ASSERT_EQ(archive.writeDword(12), Status::Ok);
        ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.writeDword(42), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    ASSERT_EQ(load(bytes), Status::Ok);
    EXPECT_TRUE(body.hasFormulaOffsets);
    // An entry of 0 counts like any other and does not end the list.
    EXPECT_EQ(body.formulaOffsets, (std::vector<uint32_t>{12, 0}));
    // The lengths in this record are all 0, so 42 can only come from the field after the offsets
    // and not from the fallback to the constant formula's length.
    EXPECT_EQ(body.constantFormulaImageLength, 42u);
}

TEST_F(ArchiveRecordsOlder, DamageAndNewerRecordsAreRefused)
{
    // One damaged or newer archive and the status that loading a body from it must give.
    struct Case {
        const char* name;
        std::function<void(CSRecordArchive&)> write;
        uint32_t status;
    };
    const std::vector<Case> cases{
        {"newer body",
            [](CSRecordArchive& archive) {
                // The record is empty, so BadVersion shows that the version is judged before any
                // field is read.
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, 0x0901, 4), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            Status::BadVersion},
        {"newer base",
            [](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, 0x0900, 4), Status::Ok);
                // The body's own version is accepted here; the refusal comes from the nested base
                // record and must reach the caller of loadBody unchanged.
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0702, 4), Status::Ok);
                ASSERT_EQ(archive.writeWord(0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            Status::BadVersion},
        {"children beyond the record",
            [](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, 0x0900, 4), Status::Ok);
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
                // A child takes six bytes, so 65535 of them would need 393210, while four follow.
                // The status expected differs from that of a plain read past the end in the next
                // case, so the count itself has to be refused.
                ASSERT_EQ(archive.writeWord(0xFFFF), Status::Ok);
                ASSERT_EQ(archive.writeDword(1), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            Status::InvalidTlvRecord},
        {"body cut after the counts",
            [](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BodyTag, 0x0900, 4), Status::Ok);
                ASSERT_EQ(archive.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
                ASSERT_EQ(archive.writeWord(0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                // The six counts are complete and the record ends where the first length should
                // be.
                for (int i = 0; i < 6; ++i)
                    ASSERT_EQ(archive.writeWord(1), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            Status::ReadPastEndOfTslvRecord},
        {"no body before the end record",
            [](CSRecordArchive& archive) { ASSERT_EQ(DSDataSourceRecords::storeEnd(archive), Status::Ok); },
            Status::TslvRecordNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, and each case here ends in an error, so the state is
        // cleared again before the next one.
        ClearCurrentError();
        EXPECT_EQ(load(archiveRecordsWritten(c.write)), c.status);
    }
}

// Compares the record from writeKindRecord with ones built field by field, then reads it back. The
// kind is a packed word and the value a plain word, and the reader must take them in that order
// and form.
TEST(ArchiveKindRecord, RecordFiftyFourHasAOneByteLengthAndReadsBack)
{
    struct Case {
        uint16_t kind;
        uint16_t value;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        // The trace number joins both fields: kind 2 with value 1 shows as 21.
        SCOPED_TRACE(c.kind * 10 + c.value);
        const ArchiveBytes written = archiveRecordsWritten(
            [&](CSRecordArchive& archive) { ASSERT_EQ(DSDataSourceBase::writeKindRecord(archive, c.kind, c.value), Status::Ok); });
        // The same fields are written with a length of one byte and of four. The first must match
        // byte for byte; the second must be exactly 4 - 1 = 3 bytes longer, which shows that the
        // width of the length is the only difference in size.
        for (const uint16_t lengthSize : {uint16_t{1}, uint16_t{4}}) {
            const ArchiveBytes expected = archiveRecordsWritten([&](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(DSDataSourceBase::KindRecordTag, DSDataSourceBase::RecordVersion, lengthSize),
                    Status::Ok);
                ASSERT_EQ(archive.writePackedWord(static_cast<uint32_t>(c.kind)), Status::Ok);
                ASSERT_EQ(archive.writeWord(c.value), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            });
            if (lengthSize == 1)
                EXPECT_EQ(written, expected);
            else
                EXPECT_EQ(written.size() + 3, expected.size());
        }
        uint16_t kind = 0;
        uint16_t value = 0;
        ASSERT_EQ(archiveRecordsRead(written,
                      [&](CSRecordArchive& archive) {
                          uint16_t version = DSDataSourceBase::RecordVersion;
                          uint32_t length = 0;
                          if (const uint32_t status = archive.findRecord(DSDataSourceBase::KindRecordTag, version, 0, length))
                              return status;
                          if (const uint32_t status = archive.readPackedWord(kind))
                              return status;
                          if (const uint32_t status = archive.readWord(value))
                              return status;
                          // Closing the record gives the final status, so a failure there fails
                          // the read even though both values were already taken.
                          return archive.endRecordRead();
                      }),
            Status::Ok);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(value, c.value);
    }
}

} // namespace
