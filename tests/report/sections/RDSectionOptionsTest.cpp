/*
 * Exercises the options of a report section: their defaults, copying, condition formulas and
 * stored forms. RDSectionOptionsInstance carries the plain values, and RDSectionOptions adds
 * formulas, so its record holds the record of the values followed by formula references. Three
 * stored forms are covered: records through CSRecordArchive, an older form read by serialize, and
 * a snapshot written by writeOptionValues and read by readOptionValues. Tests that read short or
 * old data first put odd values into the target, which shows whether a missing field is reset or
 * left alone. Archive calls return a status in which zero means success, and the writing helpers
 * stop at the first other value.
 */
#include "report/sections/RDSectionOptions.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// One row of constructor arguments (kind, header, section) with the defaults expected from them.
// `what` only labels a failing row in the trace.
struct DefaultsCase {
    const char* what;
    uint32_t kind;
    int16_t header;
    int16_t section;
    int16_t newPageBefore;
    int16_t newPageAfter;
    int16_t keepTogether;
    int16_t printAtBottom;
};

TEST_F(ReportTest, OptionDefaultsFollowTheAreaKindHeaderAndSectionFlags)
{
    // The three arguments work together, not one by one. Kind 2 with header 1 gives newPageBefore
    // 1 and keepTogether 0 for an area, but 0 and 1 for a section. Likewise kind 1 without the
    // header flag gets newPageAfter and printAtBottom, while kind 1 with it gets neither.
    const DefaultsCase cases[] = {
        {"detail section", 4, 1, 1, 0, 0, 1, 0},
        {"page footer area", 1, 0, 0, 0, 1, 1, 1},
        {"page header area", 1, 1, 0, 0, 0, 1, 0},
        {"report header area", 2, 1, 0, 1, 0, 0, 0},
        {"report footer area", 2, 0, 0, 0, 1, 0, 0},
        {"report header section", 2, 1, 1, 0, 0, 1, 0},
        {"group footer area", 3, 0, 0, 0, 0, 0, 0},
    };
    for (const DefaultsCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDSectionOptions options(entry.kind, entry.header, entry.section);
        // These two, and the colour and free-form placement below, have no column in the table
        // because they come out the same for every row.
        EXPECT_EQ(options.visible, 1);
        EXPECT_EQ(options.showArea, 1);
        EXPECT_EQ(options.newPageBefore, entry.newPageBefore);
        EXPECT_EQ(options.newPageAfter, entry.newPageAfter);
        EXPECT_EQ(options.keepTogether, entry.keepTogether);
        EXPECT_EQ(options.printAtBottomOfPage, entry.printAtBottom);
        EXPECT_EQ(options.backColour, RDSectionOptionsInstance::NoColour);
        EXPECT_EQ(options.freeFormPlacement, 1);
    }
}

TEST_F(ReportTest, CopiesAndAssignmentsKeepFreeFormPlacementAndEveryOtherValue)
{
    // The values set below differ from what a fresh object is expected to hold where that is
    // known: freeFormPlacement, for example, defaults to 1 and is set to 0. A copy that ran the
    // constructor but skipped the field would therefore show up.
    RDSectionOptions source(4, 1, 1);
    source.freeFormPlacement = 0;
    source.numericOption = 5;
    source.cssClass = u"band";
    source.relativePositions = 1;
    source.spareFlag2 = 9;
    source.changedMask = 0x30;
    RDSectionOptions copy(source);
    // Built from the derived object through the base type, so it takes the values without the
    // formula part.
    RDSectionOptionsInstance instanceCopy(source);
    RDSectionOptions assigned;
    assigned = source;
    // The casts give the list one element type, so one loop can check the derived copy, the base
    // copy and the assigned object.
    for (const RDSectionOptionsInstance* options : {static_cast<const RDSectionOptionsInstance*>(&copy),
             static_cast<const RDSectionOptionsInstance*>(&instanceCopy),
             static_cast<const RDSectionOptionsInstance*>(&assigned)}) {
        EXPECT_EQ(options->freeFormPlacement, 0);
        EXPECT_EQ(options->numericOption, 5);
        EXPECT_EQ(options->cssClass, CString(u"band"));
        EXPECT_EQ(options->relativePositions, 1);
        EXPECT_EQ(options->spareFlag2, 9);
        EXPECT_EQ(options->changedMask, 0x30u);
        EXPECT_EQ(options->areaPairKind, 4u);
    }
    // The flag depends on how the new object is constructed and is not taken over from the source:
    // two copies of the same source differ here. A plain RDSectionOptions copy gets false, a base
    // copy gets true, and the second constructor argument sets it to true for the derived type.
    EXPECT_FALSE(copy.isDeleteWhenUnused());
    EXPECT_TRUE(instanceCopy.isDeleteWhenUnused());
    EXPECT_TRUE(RDSectionOptions(source, true).isDeleteWhenUnused());
}

// Writes a values record by hand so that it can end early. The first 14 fields are written
// whatever `fields` says; 15 adds the short that is read as reserveMinimumPageFooter, and 16 also
// adds the long read as numericOption. Fields are told apart by position alone, so the order of
// the writes is the format.
uint32_t writeRecord254(CSRecordArchive& archive, int fields, uint32_t colour)
{
    if (uint32_t status = archive.beginRecord(RDSectionOptionsInstance::RecordTag, 0x700, 1))
        return status;
    // Field 1, the area pair kind, goes out as a packed word, unlike the plain shorts after it.
    if (uint32_t status = archive.writePackedWord(4))
        return status;
    // The index is the field number. Fields 2 and 3 get 1, then field 4 gets 0, field 5 gets 1,
    // and so on to field 12, which gets 0.
    for (int i = 2; i <= 12; ++i) {
        // isHeader 1, isSectionOptions 1, then the nine flags alternating.
        if (uint32_t status = archive.writeShort(i <= 3 ? 1 : static_cast<int16_t>(i % 2)))
            return status;
    }
    if (uint32_t status = archive.writeDword(colour))
        return status;
    // Field 14 is free-form placement. Zero differs from the default of 1, so the reading test can
    // tell that it came from the record.
    if (uint32_t status = archive.writeShort(0))
        return status;
    if (fields >= 15) {
        if (uint32_t status = archive.writeShort(1))
            return status;
    }
    if (fields >= 16) {
        if (uint32_t status = archive.writeLong(-9))
            return status;
    }
    return archive.endRecord();
}

// Two rules for missing fields meet here. Fields 15 and 16 fall back to 0 when the record ends
// before them, even if the object held something else, whereas the fields after them are left
// untouched.
TEST_F(ReportTest, ShortValueRecordsLeaveTheLaterFieldsAsTheRulesSay)
{
    struct Case {
        int fields;
        int16_t reserve;
        int32_t numeric;
    };
    // With 14 fields both preset sevens must become 0. With 15 the reserve is read as 1 and
    // numericOption is still reset to 0. With 16 the value -9 is read, which also shows that the
    // sign survives.
    for (const Case& entry : {Case{14, 0, 0}, Case{15, 1, 0}, Case{16, 1, -9}}) {
        SCOPED_TRACE(entry.fields);
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return writeRecord254(archive, entry.fields, 0x00112233); });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        RDSectionOptionsInstance read;
        // Presets that the record never contains. Without them, a reset to 0 could not be told
        // from a field the reader did not touch.
        read.reserveMinimumPageFooter = 7;
        read.numericOption = 7;
        read.cssClass = u"kept";
        read.spareFlag1 = 3;
        read.relativePositions = 1;
        ASSERT_EQ(read.readRecord(*reader), Status::Ok);
        EXPECT_EQ(read.areaPairKind, 4u);
        EXPECT_EQ(read.isHeader, 1);
        EXPECT_EQ(read.freeFormPlacement, 0);
        EXPECT_EQ(read.reserveMinimumPageFooter, entry.reserve);
        EXPECT_EQ(read.numericOption, entry.numeric);
        // Fields 17 to 20 keep what the object had.
        EXPECT_EQ(read.cssClass, CString(u"kept"));
        EXPECT_EQ(read.spareFlag1, 3);
        EXPECT_EQ(read.relativePositions, 1);
    }
}

// The stored colour is masked to its low three bytes, except for the one value that stands for no
// colour, which has to come back whole.
TEST_F(ReportTest, BackColourTopByteIsClearedUnlessItMeansNoColour)
{
    for (uint32_t colour : {0x7F00FF00u, RDSectionOptionsInstance::NoColour, 0x00ABCDEFu}) {
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return writeRecord254(archive, 14, colour); });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        RDSectionOptionsInstance read;
        ASSERT_EQ(read.readRecord(*reader), Status::Ok);
        // For example, 0x7F00FF00 is expected as 0x0000FF00, while 0x00ABCDEF has an empty top
        // byte and passes unchanged. NoColour is compared before masking, since masking it first
        // could make it unrecognisable.
        uint32_t expected = colour == RDSectionOptionsInstance::NoColour ? colour : colour & 0x00FFFFFF;
        EXPECT_EQ(read.backColour, expected);
    }
}

// Round trip of the complete options record, formulas included, through both kinds of archive.
// Formulas travel as references, so the reader needs the same report to turn them back into the
// very objects that were attached.
TEST_F(ReportTest, OptionsRecordCarriesEveryValueAndResolvesItsFormulas)
{
    TestReport report;
    RDFormulaFieldDefinition* suppress = report.addFormula(u"anything", u"{Orders.Amount} > 5");
    RDFormulaFieldDefinition* colour = report.addFormula(u"colour", u"crRed");
    RDSectionOptions options(3, 0, 1);
    options.visible = 0;
    options.underlaySection = 1;
    options.backColour = 0x00FF8000;
    options.numericOption = 12;
    options.cssClass = u"footer";
    options.spareFlag1 = 4;
    options.spareFlag2 = 6;
    options.relativePositions = 1;
    options.reserveMinimumPageFooter = 1;
    options.setConditionFormula(suppress, RDSectionOptions::PrintedFormula);
    options.setConditionFormula(colour, RDSectionOptions::BackColourFormula);
    // The formulas are shared by both rounds. Reading renames them, so the second round starts
    // with the option names already in place.
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &report, [&](CSRecordArchive& archive) {
            if (uint32_t status = options.store(archive))
                return status;
            // Written directly behind the record. Finding it again after the read shows that
            // readRecord stopped at the end of its own record and took nothing that follows.
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &report, bytes);
        RDSectionOptions read;
        ASSERT_EQ(read.readRecord(*reader), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(read.areaPairKind, 3u);
        EXPECT_EQ(read.isHeader, 0);
        EXPECT_EQ(read.visible, 0);
        EXPECT_EQ(read.underlaySection, 1);
        EXPECT_EQ(read.backColour, 0x00FF8000u);
        EXPECT_EQ(read.numericOption, 12);
        EXPECT_EQ(read.cssClass, CString(u"footer"));
        EXPECT_EQ(read.spareFlag1, 4);
        EXPECT_EQ(read.spareFlag2, 6);
        EXPECT_EQ(read.relativePositions, 1);
        EXPECT_EQ(read.reserveMinimumPageFooter, 1);
        // Compared by address: reading has to find the report's existing formula and not make
        // another with the same text.
        EXPECT_EQ(read.getConditionFormula(RDSectionOptions::PrintedFormula), suppress);
        EXPECT_EQ(read.getConditionFormula(RDSectionOptions::BackColourFormula), colour);
        // An option that had no formula is stored as an empty reference and must read back as
        // null.
        EXPECT_EQ(read.getConditionFormula(RDSectionOptions::NewPageAfterFormula), nullptr);
        // A read formula takes the name of its option.
        EXPECT_EQ(suppress->getName(), CString(u"Section_Visibility"));
        EXPECT_EQ(colour->getName(), CString(u"Section_Back_Color"));
    }
}

// The hand-made record holds ten formula references, slots 0 to 9, so a reader that knows slots 10
// and 11 has to stop in time and leave them as they were.
TEST_F(ReportTest, OptionsRecordOfAnOlderWriterEndsBeforeTheLastTwoFormulas)
{
    TestReport report;
    RDFormulaFieldDefinition* colour = report.addFormula(u"colour", u"crRed");
    RDFormulaFieldDefinition* css = report.addFormula(u"css", u"'x'");
    Bytes bytes = writeRecords(ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDSectionOptions::RecordTag, 0x700, 2))
            return status;
        // The values are a complete record of their own inside the outer one, and they come before
        // the references.
        RDSectionOptionsInstance values(1, 1, 1);
        if (uint32_t status = values.store(archive))
            return status;
        for (int32_t slot = 0; slot < 10; ++slot) {
            // Empty slots are written too, as null references. Leaving them out would shift the
            // colour formula from slot 9 to an earlier one.
            if (uint32_t status = RDFieldManager::storeReference(slot == 9 ? colour : nullptr, archive))
                return status;
        }
        if (uint32_t status = archive.endRecord())
            return status;
        return writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::plain, &report, bytes);
    RDSectionOptions read;
    // Slot 11 is filled beforehand to show that a slot missing from the record is kept and not
    // cleared. Slot 10 was never set, so it is null afterwards for that reason alone.
    read.setFormulaAt(11, css);
    ASSERT_EQ(read.readRecord(*reader), Status::Ok);
    expectSentinel(*reader);
    EXPECT_EQ(read.areaPairKind, 1u);
    EXPECT_EQ(read.getFormulaAt(9), colour);
    EXPECT_EQ(colour->getName(), CString(u"Section_Back_Color"));
    EXPECT_EQ(read.getFormulaAt(10), nullptr);
    EXPECT_EQ(read.getFormulaAt(11), css);
}

// Ids 59 to 68 are accepted. Any other id tried here is ignored without an error: setting stores
// nothing and getting returns null.
TEST_F(ReportTest, ConditionFormulasReachOnlyTheIdsOfTheCategory)
{
    TestReport report;
    RDFormulaFieldDefinition* formula = report.addFormula(u"f", u"true");
    RDSectionOptions options;
    // 58 and 69 lie directly outside the accepted range, so they catch a bound that is off by one
    // at either end.
    for (int32_t id : {58, 69, 87, 0}) {
        options.setConditionFormula(formula, id);
        EXPECT_EQ(options.getConditionFormula(id), nullptr) << id;
    }
    EXPECT_FALSE(options.hasFormulas());
    for (int32_t id = 59; id <= 68; ++id) {
        options.setConditionFormula(formula, id);
        EXPECT_EQ(options.getConditionFormula(id), formula) << id;
    }
    // Each accepted id takes a use of its own, even though all ten hold the same formula. The
    // refused ids took none, or the count would be higher.
    EXPECT_EQ(formula->getUseCount(), 10);
}

// An option is certain only while no formula with text can override its flag. With flag 0 and text
// "x", neither test may answer true, because the outcome is known only once the formula runs.
TEST_F(ReportTest, CertainTestsLookAtTheFlagAndWhetherTheFormulaHasText)
{
    TestReport report;
    struct Case {
        int16_t flag;
        const char16_t* formulaText;
        bool certainlyOff;
        bool certainlyOn;
    };
    const Case cases[] = {
        {0, nullptr, true, false},
        {0, u"", true, false},
        {0, u"x", false, false},
        {1, nullptr, false, true},
        {1, u"", false, true},
        {1, u"x", false, false},
    };
    for (const Case& entry : cases) {
        // Fresh options for each row, so that a formula attached for one row cannot influence the
        // next.
        RDSectionOptions options;
        if (entry.formulaText)
            options.setConditionFormula(report.addFormula(u"f", entry.formulaText), RDSectionOptions::UnderlayFormula);
        EXPECT_EQ(options.isCertainlyOff(entry.flag, RDSectionOptions::UnderlayFormula), entry.certainlyOff);
        EXPECT_EQ(options.isCertainlyOn(entry.flag, RDSectionOptions::UnderlayFormula), entry.certainlyOn);
    }
}

// The snapshot is a separate path from the record. Its reader is handed the field manager, from
// which it finds the formula again.
TEST_F(ReportTest, OptionValuesSnapshotKeepsValuesAndFormulas)
{
    TestReport report;
    RDFormulaFieldDefinition* formula = report.addFormula(u"f", u"true");
    RDSectionOptions options(1, 0, 0);
    options.keepTogether = 0;
    options.cssClass = u"x";
    options.setConditionFormula(formula, RDSectionOptions::NewPageAfterFormula);
    LegacyBytes stored([&](CSArchive& archive) { return options.writeOptionValues(archive); });
    RDSectionOptions read;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return read.readOptionValues(archive, report.fields); }), Status::Ok);
    EXPECT_EQ(read.areaPairKind, 1u);
    EXPECT_EQ(read.keepTogether, 0);
    // Not set by hand above: arguments 1, 0, 0 give newPageAfter the default 1, and the snapshot
    // has to carry it like any other value.
    EXPECT_EQ(read.newPageAfter, 1);
    EXPECT_EQ(read.cssClass, CString(u"x"));
    EXPECT_EQ(read.getConditionFormula(RDSectionOptions::NewPageAfterFormula), formula);
}

} // namespace

namespace {

// The legacy form of the values: version word, kind, the eleven flags, the
// colour, free-form placement at version 0x501; then a word that is not the
// options'.
LegacyBytes legacyValues(uint16_t version, int16_t kind)
{
    // Each step runs only while the status is still zero, so the first failure is what the caller
    // gets and nothing more is written after it.
    return LegacyBytes([=](CSArchive& archive) -> uint32_t {
        uint32_t status = archive.writeWordSafe(version);
        status = status ? status : archive.writeShortSafe(kind);
        // Flags alternate from 0: the first is 0, the second 1, and the eleventh 0 again.
        // Neighbouring fields therefore differ, and a reader that slips by one place is noticed.
        for (int16_t flag = 0; flag < 11 && !status; ++flag)
            status = archive.writeShortSafe(static_cast<int16_t>(flag % 2));
        status = status ? status : archive.writeDwordSafe(0x7F123456);
        // Only 0x501 gets this field. The bytes made for 0x502 have the same layout as 0x500,
        // which does not matter because the reader refuses that version.
        if (version == 0x501)
            status = status ? status : archive.writeShortSafe(0);
        return status ? status : archive.writeWordSafe(0xBEEF);
    });
}

// Version 0x500 ends after the colour and 0x501 adds free-form placement. The reader has to choose
// the length from the version word, as this form has no record end to stop it.
TEST_F(ReportTest, LegacyValuesEndAfterTheColourOrFreeFormPlacementByVersion)
{
    for (uint16_t version : {uint16_t{0x500}, uint16_t{0x501}}) {
        SCOPED_TRACE(version);
        // The kind is a signed 16-bit value in this form and is widened with its sign, so -2
        // arrives as 0xFFFFFFFE and not as 0x0000FFFE.
        LegacyBytes bytes = legacyValues(version, -2);
        RDSectionOptionsInstance read;
        read.numericOption = 5;
        read.cssClass = u"kept";
        uint16_t after = 0;
        ASSERT_EQ(bytes.read([&](CSArchive& archive) {
            uint32_t status = read.serialize(archive);
            // Reads the next word straight after the values. It is 0xBEEF only if serialize took
            // exactly the bytes that belong to its version.
            return status ? status : archive.readWordSafe(after);
        }),
            Status::Ok);
        EXPECT_EQ(after, 0xBEEF);
        EXPECT_EQ(read.areaPairKind, 0xFFFFFFFEu);
        // Listed in the order in which the legacy form stores them, so that the index matches the
        // alternating pattern.
        const int16_t flags[] = {read.isHeader, read.isSectionOptions, read.visible, read.showArea,
            read.newPageBefore, read.newPageAfter, read.keepTogether, read.suppressBlankSection,
            read.resetPageNumberAfter, read.printAtBottomOfPage, read.underlaySection};
        for (int16_t i = 0; i < 11; ++i)
            EXPECT_EQ(flags[i], i % 2) << i;
        EXPECT_EQ(read.backColour, 0x00123456u);
        // At 0x500 the field is absent and the object keeps its default 1; at 0x501 the stored 0
        // replaces it.
        EXPECT_EQ(read.freeFormPlacement, version == 0x501 ? 0 : 1);
        EXPECT_EQ(read.numericOption, 5);
        EXPECT_EQ(read.cssClass, CString(u"kept"));
    }
    // One version above the newest accepted one is refused with a status.
    LegacyBytes newer = legacyValues(0x502, 1);
    RDSectionOptionsInstance read;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::BadVersion);
}

// The snapshot and the record are written by different code, so a field added to one has to be
// added to the other as well. Both are checked against the same source by the same comparison.
TEST_F(ReportTest, ValuesSnapshotAndRecordCarryTheSameFields)
{
    RDSectionOptionsInstance options(3, 1, 1);
    int16_t next = 2;
    // Every flag gets its own number, 2 for isHeader up to 17 for relativePositions, so two
    // swapped fields cannot hide behind equal values. Numbers above 1 also show that flags are
    // stored as they are and not reduced to 0 or 1.
    for (int16_t* flag : {&options.isHeader, &options.isSectionOptions, &options.visible, &options.showArea,
             &options.newPageBefore, &options.newPageAfter, &options.keepTogether, &options.suppressBlankSection,
             &options.resetPageNumberAfter, &options.printAtBottomOfPage, &options.underlaySection,
             &options.freeFormPlacement, &options.reserveMinimumPageFooter, &options.spareFlag1, &options.spareFlag2,
             &options.relativePositions})
        *flag = next++;
    options.areaPairKind = 4;
    options.backColour = 0x00ABCDEF;
    options.numericOption = -77;
    options.cssClass = u"banner";
    auto expectSame = [&](const RDSectionOptionsInstance& read) {
        EXPECT_EQ(read.areaPairKind, options.areaPairKind);
        EXPECT_EQ(read.backColour, options.backColour);
        EXPECT_EQ(read.numericOption, options.numericOption);
        EXPECT_EQ(read.cssClass, options.cssClass);
        // Pointers to members let one loop compare the flags. The index printed on a mismatch
        // counts from 0 in this list.
        const int16_t RDSectionOptionsInstance::*flags[] = {&RDSectionOptionsInstance::isHeader,
            &RDSectionOptionsInstance::isSectionOptions, &RDSectionOptionsInstance::visible,
            &RDSectionOptionsInstance::showArea, &RDSectionOptionsInstance::newPageBefore,
            &RDSectionOptionsInstance::newPageAfter, &RDSectionOptionsInstance::keepTogether,
            &RDSectionOptionsInstance::suppressBlankSection, &RDSectionOptionsInstance::resetPageNumberAfter,
            &RDSectionOptionsInstance::printAtBottomOfPage, &RDSectionOptionsInstance::underlaySection,
            &RDSectionOptionsInstance::freeFormPlacement, &RDSectionOptionsInstance::reserveMinimumPageFooter,
            &RDSectionOptionsInstance::spareFlag1, &RDSectionOptionsInstance::spareFlag2,
            &RDSectionOptionsInstance::relativePositions};
        for (size_t i = 0; i < std::size(flags); ++i)
            EXPECT_EQ(read.*flags[i], options.*flags[i]) << i;
    };
    {
        SCOPED_TRACE("snapshot");
        LegacyBytes stored([&](CSArchive& archive) { return options.writeOptionValues(archive); });
        RDSectionOptionsInstance read;
        // The plain values hold no formulas, so no field manager is needed to read them.
        ASSERT_EQ(stored.read([&](CSArchive& archive) { return read.readOptionValues(archive, nullptr); }),
            Status::Ok);
        expectSame(read);
    }
    {
        SCOPED_TRACE("record");
        Bytes bytes = writeRecords(
            ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return options.store(archive); });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        RDSectionOptionsInstance read;
        ASSERT_EQ(read.readRecord(*reader), Status::Ok);
        expectSame(read);
    }
}

} // namespace

// Copying options makes new formula objects, and those need the value class and value type of the
// originals. The second case shows why neither can be worked out from the text: "true" is used for
// a formula whose type is a number.
TEST_F(ReportTest, CopiedOptionsKeepTheResultTypeOfTheirConditionFormulas)
{
    TestReport report;
    const struct {
        int32_t formulaId;
        uint32_t valueClass;
        int32_t valueType;
    } cases[] = {
        {RDSectionOptions::PrintedFormula, 22, RDFieldDefinition::BooleanType},
        {RDSectionOptions::BackColourFormula, 2, RDFieldDefinition::NumberType},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.formulaId);
        RDFormulaFieldDefinition* made = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.fields, u"true", entry.valueClass, entry.formulaId, nullptr,
                      made), Status::Ok);
        RDSectionOptions original(4, 1, 1);
        original.setConditionFormula(made, entry.formulaId);
        // Drops the use held since creation; the options took their own in the call before.
        // Releasing first could end the formula's life before the options hold it.
        made->releaseUse();
        const RDSectionOptions copy(original);
        // Given the same arguments as the original, so that assignment is tested on an object that
        // already has its values.
        RDSectionOptions assigned(4, 1, 1);
        assigned = original;
        const RDSectionOptions* copies[] = {&copy, &assigned};
        for (const RDSectionOptions* options : copies) {
            const auto* formula
                = dynamic_cast<const RDFormulaFieldDefinition*>(options->getConditionFormula(entry.formulaId));
            // Covers both a missing formula and one of another class, since the cast gives null in
            // either case. It has to stop the test because the lines below use the pointer.
            ASSERT_NE(formula, nullptr);
            EXPECT_NE(formula, made) << "a copy holds a formula of its own";
            EXPECT_EQ(formula->getFormatValueClass(), entry.valueClass);
            EXPECT_EQ(formula->getValueType(), entry.valueType);
            EXPECT_EQ(formula->getFormulaText(), CString(u"true"));
        }
    }
}
