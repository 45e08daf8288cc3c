/*
 * Checks that a report definition survives being stored and read, mainly by storing it, reading
 * the bytes into a fresh definition, storing that again and comparing the two results. buildReport
 * fills the source, storeDefinition turns it into bytes, and mirrorFields prepares the target,
 * which has to happen before readRecords because the stored area pairs refer to fields by index.
 * Further tests cover subreports and printers, a read that breaks off, contents that store
 * refuses, and the legacy form's version check.
 */
#include "foundation/FontManager.h"
#include "foundation/UnPrinter.h"
#include "report/RDAreaPair.h"
#include "report/RDGroupNameFieldDefinition.h"
#include "report/RDReportAlert.h"
#include "tests/report/ReportTestSupport.h"

#include <array>

using namespace reporttest;

namespace {

// A subreport: a sub-document of a main report, with a definition and a
// field manager of its own.
struct TestSubreport {
    TestSubreport()
    {
        // The main report is a member, so it is fully built before this body runs and its document
        // can serve as the parent. After that the order is fixed by the arguments: the definition
        // needs the document, and the field manager needs the definition.
        document = new RDReportDocument(main.document, 0);
        definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
    }

    TestReport main;
    RDReportDocument* document;
    RDReportDefinition* definition;
};

// The database field the group is on. The field manager has no stored form
// yet, so a reading report gets the same field made beforehand.
RDFieldDefinition* addGroupField(RDReportDefinition& definition)
{
    auto* field = new RDDatabaseFieldDefinition(definition.getFieldManager(), u"Orders", u"Region", 11);
    // EXPECT is used because the function returns a value; Google Test's ASSERT macros can stand
    // only in functions that return void.
    EXPECT_TRUE(definition.getFieldManager()->addField(field));
    field->addHold();
    return field;
}

// What the field manager's record would bring to the reading report `to`:
// the fields of `from` that the area pairs refer to, at the same indexes
// (the field manager has no stored form yet).
void mirrorFields(const RDReportDefinition& from, RDReportDefinition& to)
{
    addGroupField(to);
    const RDFieldManager& source = *from.getFieldManager();
    RDFieldManager& target = *to.getFieldManager();
    // Goes through the source in index order and creates in that same order, since a field's index
    // is how the stored records find it again. Creating them in another order would connect the
    // area pairs to the wrong formulas.
    for (int32_t i = 0; i < source.getNFields(RDFieldDefinition::FormulaKind); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(source.getField(RDFieldDefinition::FormulaKind, i));
        RDFormulaFieldDefinition* made = nullptr;
        // A failing ASSERT leaves this helper but not the test that called it, so a failure here
        // may be followed by others from the read.
        ASSERT_EQ(target.createFormulaField(formula->getName(), made, formula->getUseKind()), Status::Ok);
    }
    for (int32_t i = 0; i < source.getNGroupNameFields(); ++i) {
        auto* name = static_cast<RDGroupNameFieldDefinition*>(source.getGroupNameFieldAt(i));
        RDGroupNameFieldDefinition* made = nullptr;
        // A group name field is identified by its grid kind and group number, so those two values
        // are enough to get its counterpart in the target.
        ASSERT_EQ(target.getGroupNameField(name->getGridKind(), name->getGroupNumber(), made), Status::Ok);
    }
}

// A new report as the designer sets it up, given something in every part
// that the file keeps.
void buildReport(RDReportDefinition& definition, bool withPrinter, bool withGroup = true)
{
    // Stays empty for a subreport, so initNew is handed a null printer.
    std::unique_ptr<Printer> printer;
    if (withPrinter)
        printer = std::make_unique<UnPrinter>();
    ASSERT_EQ(definition.initNew(std::move(printer), true, true), Status::Ok);
    if (withGroup) {
        RDFieldDefinition* field = addGroupField(definition);
        auto* group = new RDGroupAreaPair(0, &definition);
        group->setGroupOptions(RDGroupOptions(field, 0, 1));
        ASSERT_TRUE(definition.insertGroupAreaPair(group));
    }
    // The order matters: the round-trip test expects the first name at index 0 and the second at
    // index 1.
    for (const char16_t* name : {u"Late orders", u"Big orders"}) {
        auto* alert = new RDReportAlert(&definition);
        alert->setName(name);
        alert->setDefaultMessage(u"check");
        // The expected result is 1 for both alerts, so it tells of success and is neither an index
        // nor a running count.
        ASSERT_EQ(definition.addAlert(alert), 1);
    }
    definition.getReportOptions().setZoomMode(RDReportOptions::ZoomFitWidth);
    definition.getReportOptions().setCaseSensitiveSQLData(1);
    // One of the four margins is left at NotSet, so that the round trip also shows that an unset
    // margin does not come back as a real measure.
    definition.storePageMargins({720, RDReportDefinition::NotSet, 360, 1080});
    definition.setSuppressPrintingIfNoRecords(true);
    definition.getMultiColumnInfo().detailWidth = 2880;
    if (withPrinter)
        (void)definition.endChangingStructure(0);
}

Bytes storeDefinition(ArchiveKind kind, TestReport* owner, RDReportDefinition& definition)
{
    return writeRecords(kind, owner, [&definition](CSRecordArchive& archive) {
        uint32_t status = definition.store(archive);
        // The sentinel follows the definition only if the store succeeded. A reader that finds it
        // right after readRecords has consumed exactly the definition's records, no more and no
        // less.
        return status ? status : writeSentinel(archive);
    });
}

class DefinitionRoundTripTest : public ReportTest {};

TEST_F(DefinitionRoundTripTest, ANewReportReadsBackAndStoresTheSameBytes)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        TestReport original;
        buildReport(*original.definition, true);
        Bytes first = storeDefinition(kind, &original, *original.definition);

        TestReport copy;
        copy.document->setVersion(12, 0, 0);
        // Must come before readRecords: the group's condition field and the formulas that the area
        // pairs refer to have to be in place when their indexes are looked up.
        mirrorFields(*original.definition, *copy.definition);
        auto reader = readerOf(kind, &copy, first);
        ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok) << kindName(kind);
        expectSentinel(*reader);

        const RDReportDefinition& read = *copy.definition;
        EXPECT_EQ(read.getNGroups(), 1) << kindName(kind);
        ASSERT_NE(read.getGroupAreaPair(0), nullptr);
        // Compared by name, because the two reports hold separate field objects and the pointers
        // would differ.
        EXPECT_EQ(read.getGroupAreaPair(0)->getGroupOptions().getConditionField()->getName(),
            original.definition->getGroupAreaPair(0)->getGroupOptions().getConditionField()->getName());
        ASSERT_EQ(read.getNReportAlerts(false), 2) << kindName(kind);
        EXPECT_EQ(read.getReportAlert(0, false)->getName(), CString(u"Late orders"));
        EXPECT_EQ(read.getReportAlert(1, false)->getName(), CString(u"Big orders"));
        EXPECT_EQ(read.getPageMargins(), (std::array<int32_t, 4>{720, RDReportDefinition::NotSet, 360, 1080}));
        EXPECT_TRUE(read.getReportOptions() == original.definition->getReportOptions()) << kindName(kind);
        EXPECT_EQ(read.getStringCompareMode(), 0) << kindName(kind);
        EXPECT_EQ(read.getMultiColumnInfo().detailWidth, 2880);
        // Checks the kind of printer as well as its presence: a missing printer and one of another
        // class both give null from the cast.
        EXPECT_NE(dynamic_cast<UnPrinter*>(read.getOwnPrinter()), nullptr) << kindName(kind);
        EXPECT_NE(copy.definition->getFontManager(), nullptr) << kindName(kind);
        EXPECT_EQ(read.getSections().getSize(), original.definition->getSections().getSize());
        for (uint32_t useKind : {RDFormulaFieldDefinition::RecordSelection, RDFormulaFieldDefinition::GroupSelection,
                 RDFormulaFieldDefinition::ViewTimeSelection, RDFormulaFieldDefinition::RecordSearch,
                 RDFormulaFieldDefinition::GroupSearch}) {
            EXPECT_NE(read.getSelectionFormula(useKind), nullptr) << kindName(kind) << " use kind " << useKind;
        }

        // Comparing the bytes catches stored values that the checks above do not look at. It
        // cannot reveal a value that store leaves out both times, which is why those checks are
        // needed too.
        Bytes second = storeDefinition(kind, &copy, *copy.definition);
        EXPECT_EQ(first, second) << kindName(kind);
    }
}

TEST_F(DefinitionRoundTripTest, ASubreportKeepsNoPrinter)
{
    TestSubreport subreport;
    buildReport(*subreport.definition, false);
    EXPECT_EQ(subreport.definition->getOwnPrinter(), nullptr);
    Bytes first = writeRecords(ArchiveKind::reportFile, nullptr, [&](CSRecordArchive& archive) {
        // The owner argument is null because the helper takes a TestReport, which a subreport is
        // not; the archive is tied to the subreport's document by hand instead.
        archive.setDocument(&subreport.document->getArchiveState());
        return subreport.definition->store(archive);
    });

    TestSubreport copy;
    copy.document->setVersion(12, 0, 0);
    mirrorFields(*subreport.definition, *copy.definition);
    auto reader = readerOf(ArchiveKind::reportFile, nullptr, first);
    reader->setDocument(&copy.document->getArchiveState());
    RDStoredDefinitionFlags flags;
    // The header is read by itself first, to look at the printer flag that is otherwise consumed
    // inside readRecords.
    ASSERT_EQ(copy.definition->readHeaderRecord(*reader, flags), Status::Ok);
    EXPECT_EQ(flags.printer, 0);

    // A second reader over the same bytes is needed, because the first has already moved past the
    // header, and readRecords expects to start there.
    auto again = readerOf(ArchiveKind::reportFile, nullptr, first);
    again->setDocument(&copy.document->getArchiveState());
    ASSERT_EQ(copy.definition->readRecords(*again), Status::Ok);
    EXPECT_EQ(copy.definition->getOwnPrinter(), nullptr);
    EXPECT_EQ(copy.definition->getNGroups(), 1);
    Bytes second = writeRecords(ArchiveKind::reportFile, nullptr, [&](CSRecordArchive& archive) {
        archive.setDocument(&copy.document->getArchiveState());
        return copy.definition->store(archive);
    });
    EXPECT_EQ(first, second);
}

// A subreport's record that says a printer follows (as a main report's
// file would): the printer is read so that the records after it line up,
// then deleted.
TEST_F(DefinitionRoundTripTest, APrinterReadForASubreportIsDeleted)
{
    TestReport main;
    buildReport(*main.definition, true);
    Bytes bytes = storeDefinition(ArchiveKind::reportFile, &main, *main.definition);

    TestSubreport subreport;
    mirrorFields(*main.definition, *subreport.definition);
    // The bytes came from a main report, but the reader is tied to the subreport's document, so
    // the definition sees a printer record that its own kind of report would not have written.
    auto reader = readerOf(ArchiveKind::reportFile, nullptr, bytes);
    reader->setDocument(&subreport.document->getArchiveState());
    ASSERT_EQ(subreport.definition->readRecords(*reader), Status::Ok);
    EXPECT_EQ(subreport.definition->getOwnPrinter(), nullptr);
    // One group and two alerts are what buildReport put in, so dropping the printer cost none of
    // them.
    EXPECT_EQ(subreport.definition->getNGroups(), 1);
    EXPECT_EQ(subreport.definition->getNReportAlerts(false), 2);
}

} // namespace

namespace {

TEST_F(DefinitionRoundTripTest, ADefinitionIsAttachedOnlyOnceItsReadSucceeded)
{
    // Without a group: its fields would have to be in the file.
    TestReport original;
    buildReport(*original.definition, true, false);
    Bytes whole = storeDefinition(ArchiveKind::reportFile, &original, *original.definition);
    // A file that ends in the middle of the alerts.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4));
    // A case points to one of the two byte buffers above, which therefore have to outlive the
    // loop.
    struct Case {
        const char* what;
        const Bytes* bytes;
        bool attached;
    };
    const Case cases[] = {
        {"whole", &whole, true},
        {"cut short", &cut, false},
    };
    for (const Case& c : cases) {
        auto* document = new RDReportDocument;
        // Owns the document, so it is deleted at the end of each pass, even if a check fails. The
        // raw pointer beside it is for convenience.
        std::unique_ptr<RDReportDocument> owner(document);
        // Attached before the read, to show whether a failed read leaves the document with the
        // definition it already had.
        auto* previous = new RDReportDefinition(document);
        document->setReportDefinition(previous);
        auto reader = readerOf(ArchiveKind::reportFile, nullptr, *c.bytes);
        reader->setDocument(&document->getArchiveState());
        // Starts as null, so the check below can tell that a failed read handed out no definition.
        RDReportDefinition* read = nullptr;
        uint32_t status = RDReportDefinition::readDefinition(*reader, read);
        EXPECT_EQ(status == Status::Ok, c.attached) << c.what;
        EXPECT_EQ(read != nullptr, c.attached) << c.what;
        // After a successful read the earlier definition may no longer exist, so its pointer is
        // compared only in the failing case and is not followed in either.
        EXPECT_EQ(document->getReportDefinition(), c.attached ? read : previous) << c.what;
        // The mark for a definition in progress has to be gone after success and failure alike.
        EXPECT_EQ(document->getDefinitionBeingRead(), nullptr) << c.what;
        if (read) {
            EXPECT_EQ(read->getNReportAlerts(false), 2) << c.what;
            EXPECT_EQ(read->getFieldManager()->getReportDefinition(), read) << c.what;
        }
        // Clears whatever error this pass left behind, so that it cannot colour the next one.
        ClearCurrentError();
    }
}

TEST_F(DefinitionRoundTripTest, WhatTheFileCannotKeepYetIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(RDReportDefinition&)> change;
    };
    const Case cases[] = {
        {"record selection text",
            [](RDReportDefinition& d) {
                d.getSelectionFormula(RDFormulaFieldDefinition::RecordSelection)->setFormulaText(u"1 > 0", 0);
            }},
        {"view-time selection text",
            [](RDReportDefinition& d) {
                d.getSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection)->setFormulaText(u"1 > 0", 0);
            }},
        {"group selection text",
            [](RDReportDefinition& d) {
                d.getSelectionFormula(RDFormulaFieldDefinition::GroupSelection)->setFormulaText(u"1 > 0", 0);
            }},
        {"record sort field", [](RDReportDefinition& d) { d.insertRecordSortField(0, new RDSortField(nullptr, 0)); }},
        {"bursting field", [](RDReportDefinition& d) { d.insertBurstingField(0, new RDBurstingField(nullptr)); }},
    };
    for (const Case& c : cases) {
        // A fresh report for each case leaves a single change as the possible cause of the
        // refusal.
        TestReport report;
        buildReport(*report.definition, true);
        c.change(*report.definition);
        auto* file = new CSMemFile(1 << 12);
        auto archive = makeArchive(ArchiveKind::reportFile, file);
        archive->setDocument(&report.document->getArchiveState());
        EXPECT_EQ(report.definition->store(*archive), Status::NotSupported) << c.what;
        // Flushing comes before the length is looked at. Bytes still waiting in the archive's
        // buffer would not show in the file, and a length of 0 would then prove nothing.
        EXPECT_EQ(archive->flush(), Status::Ok);
        EXPECT_EQ(file->getLength(), 0u) << c.what;
        ClearCurrentError();
    }
}

} // namespace

namespace {

TEST_F(DefinitionRoundTripTest, TheLegacyFormChecksItsVersionAndRefusesWhatItCannotReadYet)
{
    struct Case {
        uint16_t version;
        uint32_t status;
    };
    // The cases sit on both sides of each limit: 0x500 and 0x503 are the ends of the range whose
    // version is recognised, though its contents are refused, while 0x4FF and 0x504 lie just
    // outside and fail on the version itself.
    const Case cases[] = {
        {0x4FF, Status::BadVersion},
        {0x500, Status::NotSupported},
        {0x503, Status::NotSupported},
        {0x504, Status::BadVersion},
    };
    for (const Case& c : cases) {
        TestReport report;
        LegacyBytes bytes([&c](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(c.version);
            for (int16_t value : {1, 4, 2})
                status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(value));
            return status;
        }, report.document);
        uint32_t status = bytes.read([&report](CSArchive& archive) { return report.definition->serialize(archive); },
            report.document);
        EXPECT_EQ(status, c.status) << std::hex << c.version;
        // Nothing after the version is taken into the definition.
        EXPECT_EQ(report.definition->getReportKind(), 0) << std::hex << c.version;
        ClearCurrentError();
    }
    TestReport report;
    CSMemFile file;
    // Storing in the legacy form is refused as well. The file is declared first, so it outlives
    // the archive that points to it.
    CSArchive storing(&file, CArchive::store, 4096);
    EXPECT_EQ(report.definition->serialize(storing), Status::NotSupported);
    // Abandons the archive after the refused store, so that its destructor has nothing left to
    // write out.
    storing.Abort();
}

} // namespace
