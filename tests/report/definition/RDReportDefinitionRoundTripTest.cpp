/*
 * Builds report definitions in memory, stores them as records, reads the bytes into a second
 * report and checks that the state comes back. Several tests then store the copy as well and
 * compare its bytes with the first ones, which also catches differences that no single check
 * names. The helpers set up the content: buildReport fills the common parts,
 * addSortAndBurstingFields needs the group that buildReport inserts, and storeDefinition ends the
 * records with a sentinel that the reading side looks for. The remaining tests cover input that
 * has to be refused: a definition without details, a stream cut short, legacy versions and a field
 * the database cannot number.
 */
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/UnPrinter.h"
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <algorithm>
#include <array>
#include <functional>

using namespace reporttest;

namespace {

// A subreport: a sub-document of a main report, with a definition and a
// field manager of its own.
struct TestSubreport {
    // The order follows from the constructors: the document takes the main report's document, the
    // definition takes the new document, and the field manager takes the definition. Each is then
    // set on the object before it, so the subreport does not use the main report's field manager.
    TestSubreport()
    {
        document = new RDReportDocument(main.document, 0);
        definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
    }

    // Held by value, so it is built before the constructor body asks for main.document, and it
    // lives as long as the subreport does.
    TestReport main;
    RDReportDocument* document;
    RDReportDefinition* definition;
};

// The field the group is on: a formula, whose record travels with the
// field manager's records.
RDFieldDefinition* addGroupField(RDReportDefinition& definition)
{
    // Stays null unless createFormulaField fills it in. Callers get null back if the creation
    // fails.
    RDFormulaFieldDefinition* field = nullptr;
    auto* fields = static_cast<RDFieldManager*>(definition.getFieldManager());
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and can
    // only stand in a function returning void. The null check below does the work of stopping
    // early.
    EXPECT_EQ(fields->createFormulaField(u"Region", field, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    if (field)
        field->setFormulaText(u"'East'", 0);
    return field;
}

// A new report as the designer sets it up, given something in every part
// that the file keeps.
void buildReport(RDReportDefinition& definition, bool withPrinter, bool withGroup = true)
{
    // Stays empty for a subreport, so initNew then receives a null printer.
    std::unique_ptr<Printer> printer;
    if (withPrinter)
        printer = std::make_unique<UnPrinter>();
    // An ASSERT that fails here leaves only this helper, not the test that called it. The test
    // goes on with a half-built definition, so the first failure reported is the one to look at.
    ASSERT_EQ(definition.initNew(std::move(printer), true, true), Status::Ok);
    // Without a group the report still has its alerts, options and margins. The test of a stream
    // cut short uses this form.
    if (withGroup) {
        RDFieldDefinition* field = addGroupField(definition);
        // The options are set before the pair is inserted, so the definition receives a group that
        // already has its condition field.
        auto* group = new RDGroupAreaPair(0, &definition);
        group->setGroupOptions(RDGroupOptions(field, 0, 1));
        ASSERT_TRUE(definition.insertGroupAreaPair(group));
    }
    // The order matters: the tests expect "Late orders" at index 0 and "Big orders" at index 1
    // after reading.
    for (const char16_t* name : {u"Late orders", u"Big orders"}) {
        auto* alert = new RDReportAlert(&definition);
        alert->setName(name);
        alert->setDefaultMessage(u"check");
        ASSERT_EQ(definition.addAlert(alert), 1);
    }
    // Options are set explicitly, so that the comparison after reading does not rest only on the
    // values that initNew leaves behind.
    definition.getReportOptions().setZoomMode(RDReportOptions::ZoomFitWidth);
    definition.getReportOptions().setCaseSensitiveSQLData(1);
    // One margin is left at NotSet on purpose: it has to come back as NotSet, not as a measured
    // value, while its three neighbours keep 720, 360 and 1080.
    definition.storePageMargins({720, RDReportDefinition::NotSet, 360, 1080});
    definition.setSuppressPrintingIfNoRecords(true);
    definition.getMultiColumnInfo().detailWidth = 2880;
    // The status is discarded, so a failure here would show only through what the later checks
    // find.
    if (withPrinter)
        (void)definition.endChangingStructure(0);
}

// Returns the definition's records followed by a sentinel. A non-zero status from the store is
// passed on and the sentinel is then not written, so a sentinel in the bytes means the store ran
// to its end.
Bytes storeDefinition(ArchiveKind kind, TestReport* owner, RDReportDefinition& definition)
{
    return writeRecords(kind, owner, [&definition](CSRecordArchive& archive) {
        uint32_t status = definition.store(archive);
        return status ? status : writeSentinel(archive);
    });
}

class DefinitionRoundTripTest : public ReportTest {};

// The individual checks and the byte comparison complement each other. A setting that the store
// left out would be missing from both byte strings and they would still match, so such a loss is
// caught only by reading the value back.
TEST_F(DefinitionRoundTripTest, ANewReportReadsBackAndStoresTheSameBytes)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        TestReport original;
        buildReport(*original.definition, true);
        Bytes first = storeDefinition(kind, &original, *original.definition);

        TestReport copy;
        // The bytes hold only what the definition's store and the sentinel wrote, so the test
        // gives the copy's document its version by hand before reading.
        copy.document->setVersion(12, 0, 0);
        auto reader = readerOf(kind, &copy, first);
        ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok) << kindName(kind);
        // The sentinel has to be the very next thing in the stream. A read that took one record
        // too few or too many would not find it here, even if the values it did read looked right.
        expectSentinel(*reader);

        const RDReportDefinition& read = *copy.definition;
        EXPECT_EQ(read.getNGroups(), 1) << kindName(kind);
        // An ASSERT, because the next statement dereferences the pair.
        ASSERT_NE(read.getGroupAreaPair(0), nullptr);
        // Compared by name, since the copy has a field object of its own and the pointers cannot
        // be equal.
        EXPECT_EQ(read.getGroupAreaPair(0)->getGroupOptions().getConditionField()->getName(),
            original.definition->getGroupAreaPair(0)->getGroupOptions().getConditionField()->getName());
        ASSERT_EQ(read.getNReportAlerts(false), 2) << kindName(kind);
        EXPECT_EQ(read.getReportAlert(0, false)->getName(), CString(u"Late orders"));
        EXPECT_EQ(read.getReportAlert(1, false)->getName(), CString(u"Big orders"));
        EXPECT_EQ(read.getPageMargins(), (std::array<int32_t, 4>{720, RDReportDefinition::NotSet, 360, 1080}));
        EXPECT_TRUE(read.getReportOptions() == original.definition->getReportOptions()) << kindName(kind);
        EXPECT_EQ(read.getStringCompareMode(), 0) << kindName(kind);
        EXPECT_EQ(read.getMultiColumnInfo().detailWidth, 2880);
        // dynamic_cast gives null both for a missing printer and for one of another class, so this
        // single check covers presence and type.
        EXPECT_NE(dynamic_cast<UnPrinter*>(copy.definition->getOwnPrinter()), nullptr) << kindName(kind);
        EXPECT_NE(copy.definition->getFontManager(), nullptr) << kindName(kind);
        EXPECT_EQ(read.getSections().getSize(), original.definition->getSections().getSize());
        // The definition must offer a formula for each of these use kinds after a read, including
        // those for which the stream holds no record: the selection test below shows the two
        // search formulas flagged as not stored.
        for (uint32_t useKind : {RDFormulaFieldDefinition::RecordSelection, RDFormulaFieldDefinition::GroupSelection,
                 RDFormulaFieldDefinition::ViewTimeSelection, RDFormulaFieldDefinition::RecordSearch,
                 RDFormulaFieldDefinition::GroupSearch}) {
            EXPECT_NE(read.getSelectionFormula(useKind), nullptr) << kindName(kind) << " use kind " << useKind;
        }

        // The copy is stored through its own report, so the bytes depend on what was read and not
        // on anything kept in the original.
        Bytes second = storeDefinition(kind, &copy, *copy.definition);
        EXPECT_EQ(first, second) << kindName(kind);
    }
}

// Damage that takes a definition's area pairs away (an end record inside
// record 102, a flag that says older fields follow) leaves records that
// read as a definition without details: it is refused as damaged, never
// opened as an empty report that a save would write back.
TEST_F(DefinitionRoundTripTest, ADefinitionWithoutItsDetailsIsRefusedAsDamaged)
{
    // buildReport is left out here, so the definition has no area pairs; the next check makes sure
    // of that, as the test would prove nothing otherwise.
    TestReport original;
    ASSERT_EQ(original.definition->getAreaPairCount(), 0);
    Bytes stored = storeDefinition(ArchiveKind::reportFile, &original, *original.definition);

    TestReport copy;
    copy.document->setVersion(12, 0, 0);
    auto reader = readerOf(ArchiveKind::reportFile, &copy, stored);
    // The refusal belongs to the reading side. The same status must be returned and also recorded
    // as the current error, which is what the next check looks at.
    EXPECT_EQ(copy.definition->readRecords(*reader), Status::InvalidTlvRecord);
    EXPECT_EQ(currentErrorCode(), Status::InvalidTlvRecord);
    // The current error outlives the call that set it, so it is cleared before another test can
    // see it.
    ClearCurrentError();
}

// Reads the same bytes twice: first the header alone, to see that no printer is announced, then
// all the records, to see that none appears in the definition and that the copy stores the same
// bytes.
TEST_F(DefinitionRoundTripTest, ASubreportKeepsNoPrinter)
{
    TestSubreport subreport;
    buildReport(*subreport.definition, false);
    EXPECT_EQ(subreport.definition->getOwnPrinter(), nullptr);
    // storeDefinition takes a TestReport as owner, which a subreport is not. The records are
    // therefore written without an owner, and the archive is pointed at the subreport's own
    // document before the store. No sentinel is added.
    Bytes first = writeRecords(ArchiveKind::reportFile, nullptr, [&](CSRecordArchive& archive) {
        archive.setDocument(&subreport.document->getArchiveState());
        return subreport.definition->store(archive);
    });

    TestSubreport copy;
    copy.document->setVersion(12, 0, 0);
    auto reader = readerOf(ArchiveKind::reportFile, nullptr, first);
    reader->setDocument(&copy.document->getArchiveState());
    RDStoredDefinitionFlags flags;
    // Uses up the header of this reader, so the full read further down needs a new reader that
    // starts at the first byte. It also runs on the same definition, so reading the header must
    // not prevent a complete read afterwards.
    ASSERT_EQ(copy.definition->readHeaderRecord(*reader, flags), Status::Ok);
    EXPECT_EQ(flags.printer, 0);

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
    // The bytes come from a main report, but the archive is tied to the subreport's document. That
    // mismatch is what the test is about.
    auto reader = readerOf(ArchiveKind::reportFile, nullptr, bytes);
    reader->setDocument(&subreport.document->getArchiveState());
    ASSERT_EQ(subreport.definition->readRecords(*reader), Status::Ok);
    EXPECT_EQ(subreport.definition->getOwnPrinter(), nullptr);
    // One group and two alerts are what buildReport put into the main report, so these counts show
    // that the read went on to the end after the printer.
    EXPECT_EQ(subreport.definition->getNGroups(), 1);
    EXPECT_EQ(subreport.definition->getNReportAlerts(false), 2);
}

// Two record sort fields (the group's field descending, a formula in the
// records' own order), a group sort field on a formula, and a bursting
// field on a date-time formula.
void addSortAndBurstingFields(RDReportDefinition& definition)
{
    // Requires a definition that buildReport has filled with a group: the first sort field is
    // taken from the group area pair at index 0.
    RDFieldManager& fields = *static_cast<RDFieldManager*>(definition.getFieldManager());
    RDFormulaFieldDefinition* margin = nullptr;
    ASSERT_EQ(fields.createFormulaField(u"Margin", margin, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    RDFormulaFieldDefinition* rank = nullptr;
    ASSERT_EQ(fields.createFormulaField(u"Rank", rank, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    RDFormulaFieldDefinition* shipped = nullptr;
    ASSERT_EQ(fields.createFormulaField(u"Shipped", shipped, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    // The formula has no text here that could give it a type, so the type is set by hand before
    // the bursting field is made on it. The test later expects DateTimeOption from the field that
    // is read back.
    shipped->setValueType(RDFieldDefinition::DateTimeType);
    auto* region
        = static_cast<RDFieldDefinition*>(definition.getGroupAreaPair(0)->getGroupOptions().getConditionField());
    // The insert functions are expected to return 1 on success, unlike the status calls above,
    // where success is Status::Ok.
    ASSERT_EQ(definition.insertRecordSortField(0, new RDSortField(region, RDSortField::Descending)), 1);
    ASSERT_EQ(definition.insertRecordSortField(1, new RDSortField(margin, RDSortField::OriginalOrder)), 1);
    // The direction is passed as the bare number 200. The test compares it after reading, so the
    // number has to survive the round trip unchanged.
    ASSERT_EQ(definition.insertGroupSortField(0, new RDSortField(rank, 200)), 1);
    ASSERT_EQ(definition.insertBurstingField(0, new RDBurstingField(shipped)), 1);
}

// The tags of the top-level records, in stream order, up to the sentinel.
std::vector<uint16_t> recordTags(ArchiveKind kind, TestReport* report, const Bytes& bytes)
{
    // Only top-level tags are collected, because each record is skipped to its end before the next
    // header is read. The list can also end without a sentinel: a header that fails to read stops
    // the loop too, and the tags found so far are returned.
    std::vector<uint16_t> tags;
    auto reader = readerOf(kind, report, bytes);
    for (;;) {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        if (reader->readRecordHeader(tag, version, length) != Status::Ok || tag == kSentinelTag)
            break;
        tags.push_back(tag);
        // Moves the reader past the record's contents. Without it the next header would be looked
        // for inside the record just opened.
        EXPECT_EQ(reader->skipRestOfRecord(), Status::Ok);
    }
    return tags;
}

// Checks the stored form before reading it back: first the counts in the header, then the order of
// the records. Wrong places in the stream are thus reported as such and not only as a failed read.
TEST_F(DefinitionRoundTripTest, SortAndBurstingFieldsAreStoredInTheirPlacesAndReadBack)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        TestReport original;
        buildReport(*original.definition, true);
        addSortAndBurstingFields(*original.definition);
        Bytes first = storeDefinition(kind, &original, *original.definition);

        // The header is read into a separate probe report, which keeps the copy used further down
        // untouched.
        RDStoredDefinitionFlags flags;
        TestReport probe;
        auto header = readerOf(kind, &probe, first);
        ASSERT_EQ(probe.definition->readHeaderRecord(*header, flags), Status::Ok);
        // These are counts, not yes-or-no flags: two record sort fields, one group sort field and
        // one bursting field were added.
        EXPECT_EQ(flags.recordSortFields, 2) << kindName(kind);
        EXPECT_EQ(flags.groupSortFields, 1) << kindName(kind);
        EXPECT_EQ(flags.burstingFields, 1) << kindName(kind);

        // The record and group selections follow the multi-column layout,
        // then the sort fields; the bursting fields come just before the
        // alerts.
        std::vector<uint16_t> tags = recordTags(kind, &original, first);
        auto layout = std::find(tags.begin(), tags.end(), RDReportDefinition::MultiColumnTag);
        // The layout, two selection formulas and three sort fields make six records, so layout + 6
        // may be at most the end of the list. If the layout is missing, the distance is 0 and the
        // test stops before the ranges below are formed.
        ASSERT_GE(tags.end() - layout, 6) << kindName(kind);
        // The half-open range from layout + 1 to layout + 3 holds exactly two tags, the record
        // selection and the group selection, which share the tag of formula records.
        EXPECT_EQ(std::vector<uint16_t>(layout + 1, layout + 3),
            std::vector<uint16_t>(2, RDFormulaFieldDefinition::RecordTag));
        // The three tags are the two record sort fields and the one group sort field. They have
        // the same tag, so this check proves their number and place; which is which is shown by
        // the counts and comparisons after the read.
        EXPECT_EQ(std::vector<uint16_t>(layout + 3, layout + 6), std::vector<uint16_t>(3, RDSortField::RecordTag));
        // The field manager's records come just before the layout.
        auto manager = std::find(tags.begin(), tags.end(), RDFieldManager::RecordTag);
        // Also fails if the field manager's record is missing, since the end of the list does not
        // come before the layout. Passing it means the layout is not the first record, so layout -
        // 1 below is valid.
        ASSERT_LT(manager, layout) << kindName(kind);
        EXPECT_EQ(*(layout - 1), RDFieldManager::EndRecordTag) << kindName(kind);
        auto alert = std::find(tags.begin(), tags.end(), RDReportAlert::RecordTag);
        // Needed for the step back to alert - 1, which would leave the vector if the alert were
        // its first record.
        ASSERT_NE(alert, tags.begin());
        ASSERT_NE(alert, tags.end());
        EXPECT_EQ(*(alert - 1), RDBurstingField::RecordTag) << kindName(kind);
        EXPECT_EQ(std::count(tags.begin(), tags.end(), RDBurstingField::RecordTag), 1) << kindName(kind);

        TestReport copy;
        copy.document->setVersion(12, 0, 0);
        auto reader = readerOf(kind, &copy, first);
        ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok) << kindName(kind);
        expectSentinel(*reader);

        RDReportDefinition& read = *copy.definition;
        const RDReportDefinition& stored = *original.definition;
        ASSERT_EQ(read.getNRecordSortFields(), 2) << kindName(kind);
        ASSERT_EQ(read.getNGroupSortFields(), 1) << kindName(kind);
        ASSERT_EQ(read.getNBurstingFields(), 1) << kindName(kind);
        // Pairs an element that was read with the one it was stored from, so one loop can check
        // record and group sort fields alike.
        struct Expected {
            const RDSortField* read;
            const RDSortField* stored;
        };
        const Expected sorts[] = {
            {read.getRecordSortField(0), stored.getRecordSortField(0)},
            {read.getRecordSortField(1), stored.getRecordSortField(1)},
            {read.getGroupSortField(0), stored.getGroupSortField(0)},
        };
        // Field names are compared with the original, but the owning manager is compared with the
        // copy's. A sort field must point at a field of the report that read it, not at one of the
        // report that stored it.
        for (const Expected& e : sorts) {
            ASSERT_NE(e.read->getField(), nullptr) << kindName(kind);
            EXPECT_EQ(e.read->getField()->getFormulaName(), e.stored->getField()->getFormulaName()) << kindName(kind);
            EXPECT_EQ(e.read->getField()->getFieldManagerInterface(), read.getFieldManager()) << kindName(kind);
            EXPECT_EQ(e.read->getDirection(), e.stored->getDirection()) << kindName(kind);
        }
        RDBurstingField* bursting = read.getBurstingField(0);
        ASSERT_NE(bursting->getField(), nullptr);
        EXPECT_EQ(bursting->getField()->getFormulaName(), stored.getBurstingField(0)->getField()->getFormulaName());
        // Filled in by getOption through a reference. It starts at 0, so the expected option can
        // come only from the call.
        uint32_t option = 0;
        bursting->getOption(option);
        EXPECT_EQ(option, RDBurstingField::DateTimeOption) << kindName(kind);

        // Has to come before the notifications below, which take elements out of the copy's lists
        // and would change what is stored.
        Bytes second = storeDefinition(kind, &copy, *copy.definition);
        EXPECT_EQ(first, second) << kindName(kind);

        // The definition watches what it read: an element that goes away
        // leaves its list.
        read.getRecordSortField(0)->notifyDependents(RDSortField::DestroyedHint, nullptr);
        read.getGroupSortField(0)->notifyDependents(RDSortField::DestroyedHint, nullptr);
        bursting->notifyDependents(RDBurstingField::DestroyedHint, nullptr);
        // Of the two record sort fields only the notified one leaves, so 2 becomes 1; the other
        // two lists held a single element each and become empty.
        EXPECT_EQ(read.getNRecordSortFields(), 1) << kindName(kind);
        EXPECT_EQ(read.getNGroupSortFields(), 0) << kindName(kind);
        EXPECT_EQ(read.getNBurstingFields(), 0) << kindName(kind);
    }
}

} // namespace

namespace {

// Reads through the static readDefinition, which creates the definition itself. The document must
// go over to the new definition after a complete read and keep its previous one after a failed
// read.
TEST_F(DefinitionRoundTripTest, ADefinitionIsAttachedOnlyOnceItsReadSucceeded)
{
    TestReport original;
    buildReport(*original.definition, true, false);
    Bytes whole = storeDefinition(ArchiveKind::reportFile, &original, *original.definition);
    // A file that ends in the middle of the alerts.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4));
    // Keeps three quarters of the bytes, rounded down: of 4001 bytes the first 3000 remain.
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
        std::unique_ptr<RDReportDocument> owner(document);
        // A definition is already attached before the read, so the test can tell whether a failed
        // read leaves the document as it was.
        auto* previous = new RDReportDefinition(document);
        document->setReportDefinition(previous);
        auto reader = readerOf(ArchiveKind::reportFile, nullptr, *c.bytes);
        reader->setDocument(&document->getArchiveState());
        RDReportDefinition* read = nullptr;
        // Reports the outcome in two ways, through the status and through the pointer, and they
        // must agree: the pointer stays null whenever the status is not Ok.
        uint32_t status = RDReportDefinition::readDefinition(*reader, read);
        EXPECT_EQ(status == Status::Ok, c.attached) << c.what;
        EXPECT_EQ(read != nullptr, c.attached) << c.what;
        EXPECT_EQ(document->getReportDefinition(), c.attached ? read : previous) << c.what;
        // Expected to be null in both cases, so the mark that a read is under way has to be
        // removed on the failing path as well.
        EXPECT_EQ(document->getDefinitionBeingRead(), nullptr) << c.what;
        if (read) {
            EXPECT_EQ(read->getNReportAlerts(false), 2) << c.what;
            EXPECT_EQ(read->getFieldManager()->getReportDefinition(), read) << c.what;
        }
        // The short stream leaves an error behind, which must not reach the next case or the next
        // test.
        ClearCurrentError();
    }
}

// Follows the record, view-time and group selections through a round trip. The view-time text has
// no record of its own; it travels inside the record selection, either joined to it or in its
// place.
TEST_F(DefinitionRoundTripTest, SelectionFormulasAreStoredAndReadBack)
{
    // The first three texts are what is set before storing. The last two members say what the
    // record selection must be after reading, which differs from what was set as soon as there is
    // a view-time text.
    struct Case {
        const char* what;
        const char16_t* record;
        const char16_t* viewTime;
        const char16_t* group;
        const char16_t* readRecord;
        uint32_t readRecordUseKind;
    };
    // With "1 > 0" as record text and "2 > 1" as view-time text, the record selection reads back
    // as "(1 > 0) AND (2 > 1)". With only "3 > 2" as view-time text there is nothing to join: the
    // text comes back without brackets, and the formula has the view-time use kind.
    const Case cases[] = {
        {"record and group", u"{Orders.Region} = 'East'", u"", u"Sum ({Orders.Amount}) > 10",
            u"{Orders.Region} = 'East'", RDFormulaFieldDefinition::RecordSelection},
        {"empty", u"", u"", u"", u"", RDFormulaFieldDefinition::RecordSelection},
        {"joined with the view-time selection", u"1 > 0", u"2 > 1", u"", u"(1 > 0) AND (2 > 1)",
            RDFormulaFieldDefinition::RecordSelection},
        {"view-time only", u"", u"3 > 2", u"x", u"3 > 2", RDFormulaFieldDefinition::ViewTimeSelection},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            TestReport original;
            buildReport(*original.definition, true);
            RDReportDefinition& stored = *original.definition;
            // These formulas exist because buildReport has already called initNew; the pointers
            // are used without a check.
            stored.getSelectionFormula(RDFormulaFieldDefinition::RecordSelection)->setFormulaText(c.record, 0);
            stored.getSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection)->setFormulaText(c.viewTime, 0);
            stored.getSelectionFormula(RDFormulaFieldDefinition::GroupSelection)->setFormulaText(c.group, 0);
            Bytes first = storeDefinition(kind, &original, stored);

            RDStoredDefinitionFlags flags;
            TestReport probe;
            auto header = readerOf(kind, &probe, first);
            ASSERT_EQ(probe.definition->readHeaderRecord(*header, flags), Status::Ok);
            // Expected in each case, including the one with empty texts: an empty selection is
            // still stored as a record. The two search formulas are left out instead.
            EXPECT_EQ(flags.recordSelection, 1);
            EXPECT_EQ(flags.groupSelection, 1);
            EXPECT_EQ(flags.recordSearch, 0);
            EXPECT_EQ(flags.groupSearch, 0);

            TestReport copy;
            copy.document->setVersion(12, 0, 0);
            auto reader = readerOf(kind, &copy, first);
            ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok);
            expectSentinel(*reader);

            const RDReportDefinition& read = *copy.definition;
            // Asks for the formula in the record selection's place. In the view-time only case
            // that formula reports ViewTimeSelection as its own use kind, so the place it is kept
            // in and the kind it reports have to be told apart.
            auto* record = static_cast<RDFormulaFieldDefinition*>(
                read.getSelectionFormula(RDFormulaFieldDefinition::RecordSelection));
            auto* group = static_cast<RDFormulaFieldDefinition*>(
                read.getSelectionFormula(RDFormulaFieldDefinition::GroupSelection));
            ASSERT_NE(record, nullptr);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(record->getFormulaText(), CString(c.readRecord));
            EXPECT_EQ(record->getUseKind(), c.readRecordUseKind);
            EXPECT_EQ(group->getFormulaText(), CString(c.group));
            EXPECT_EQ(group->getUseKind(), RDFormulaFieldDefinition::GroupSelection);
            // The formulas read belong to the reading report's field manager.
            EXPECT_EQ(record->getFieldManager(), read.getFieldManager());
            EXPECT_EQ(read.getFieldManager()->getFieldIndex(record),
                RDFieldManager::DefinitionFormulaBase + c.readRecordUseKind);
            // The view-time selection is never stored: it is empty again.
            auto* viewTime = static_cast<RDFormulaFieldDefinition*>(
                read.getSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection));
            ASSERT_NE(viewTime, nullptr);
            EXPECT_TRUE(viewTime->getFormulaText().IsEmpty());
            for (uint32_t useKind : {RDFormulaFieldDefinition::RecordSearch, RDFormulaFieldDefinition::GroupSearch}) {
                ASSERT_NE(read.getSelectionFormula(useKind), nullptr);
                EXPECT_TRUE(read.getSelectionFormula(useKind)->getFormulaText().IsEmpty());
            }
        }
    }
}

// Checks that a formula's reference to a parameter is rebuilt as a link to the parameter in the
// copy's own field manager, with its prompt, default value and description.
TEST_F(DefinitionRoundTripTest, AParameterUsedByAFormulaComesBackWithTheUse)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        SCOPED_TRACE(kindName(kind));
        TestReport original;
        buildReport(*original.definition, true);
        auto* fields = static_cast<RDFieldManager*>(original.definition->getFieldManager());
        // 1300 is the number under which the copy's parameter is looked up after the read, so it
        // has to be stored along with the name.
        auto* parameter = new RDPromptingVarFieldDefinition(fields, u"Region", 1300, RDFieldDefinition::StringType);
        ASSERT_TRUE(fields->addField(parameter));
        parameter->setPromptText(u"Which region?");
        // A report parameter reads back without a null value.
        parameter->setEnableNullValue(0);
        // Kept in a local variable because the value read back is compared with it as a whole,
        // including isNull.
        RDPromptingVarFieldDefinition::Value east;
        east.isNull = false;
        east.text = u"East";
        parameter->addDefaultValue(east, u"Eastern states");
        RDFormulaFieldDefinition* formula = original.addFormula(u"InRegion", u"{Orders.Region} = {?Region}");
        // The reference is set by hand through an array and does not depend on how the formula's
        // text is compiled.
        CSObjectArray used;
        ASSERT_TRUE(used.add(parameter));
        ASSERT_TRUE(formula->setReferencedFields(used));
        // The local array lets go of the parameter, which belongs with the field manager it was
        // added to and must still be there for the store.
        used.setSize(0);
        Bytes first = storeDefinition(kind, &original, *original.definition);

        TestReport copy;
        copy.document->setVersion(12, 0, 0);
        auto reader = readerOf(kind, &copy, first);
        ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok);
        expectSentinel(*reader);
        auto* read = static_cast<RDFieldManager*>(copy.definition->getFieldManager());
        // Exactly one, so the use in the formula must not bring in a second parameter beside the
        // one in the field manager.
        ASSERT_EQ(read->getNFields(RDFieldDefinition::ParameterKind), 1);
        auto* readParameter = read->getParameterField(1300);
        ASSERT_NE(readParameter, nullptr);
        EXPECT_EQ(readParameter->getFormulaName(), CString(u"?Region"));
        EXPECT_EQ(readParameter->getPromptText(), CString(u"Which region?"));
        ASSERT_EQ(readParameter->getDefaultValues().size(), 1u);
        EXPECT_EQ(readParameter->getDefaultValues()[0], east);
        EXPECT_EQ(readParameter->getValueDescriptions()[0], CString(u"Eastern states"));
        RDFormulaFieldDefinition* readFormula = read->findFormulaField(u"InRegion");
        ASSERT_NE(readFormula, nullptr);
        ASSERT_EQ(readFormula->getNReferencedFields(), 1);
        // Compares pointers: the formula must refer to the very object that the lookup by number
        // returned, not to another one with the same name.
        EXPECT_EQ(readFormula->getReferencedField(0), readParameter);
        // What was read stores the same bytes again.
        EXPECT_EQ(storeDefinition(kind, &copy, *copy.definition), first);
    }
}

} // namespace

namespace {

// Tests both edges of the version range. 0x4FF and 0x504 lie just outside it and give BadVersion;
// 0x500 and 0x503 are its first and last versions and get past that check, but end in
// NotSupported.
TEST_F(DefinitionRoundTripTest, TheLegacyFormChecksItsVersionAndRefusesWhatItCannotReadYet)
{
    struct Case {
        uint16_t version;
        uint32_t status;
    };
    const Case cases[] = {
        {0x4FF, Status::BadVersion},
        {0x500, Status::NotSupported},
        {0x503, Status::NotSupported},
        {0x504, Status::BadVersion},
    };
    for (const Case& c : cases) {
        TestReport report;
        LegacyBytes bytes([&c](CSArchive& archive) {
            // Writes the version and then three more words. After the first failure the remaining
            // writes are skipped and that status is returned.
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
        // Every case here ends in an error status, so the error is cleared before the next one
        // starts.
        ClearCurrentError();
    }
    // The other direction: storing in the legacy form is refused too. The file is declared before
    // the archive and so outlives it.
    TestReport report;
    CSMemFile file;
    CSArchive storing(&file, CArchive::store, 4096);
    EXPECT_EQ(report.definition->serialize(storing), Status::NotSupported);
    // Gives the archive up after the refused store, so that it is not closed in the normal way
    // when it goes out of scope.
    storing.Abort();
}

} // namespace

namespace {

// A database field is stored by its column's number, which only the
// report's database can give: without a database layer the store fails
// with its status.
TEST_F(DefinitionRoundTripTest, AReportWhoseDatabaseCannotNumberItsFieldsIsNotStored)
{
    // Each case adds its own content to a report that is otherwise complete, so a failing store
    // can be put down to that addition.
    struct Case {
        const char* what;
        std::function<void(RDReportDefinition&)> add;
    };
    const Case cases[] = {
        {"a group on a database field",
            [](RDReportDefinition& definition) {
                auto* field = new RDDatabaseFieldDefinition(static_cast<RDFieldManager*>(definition.getFieldManager()),
                    u"Orders", u"Region", 11);
                // The field is registered with the field manager before the group uses it as its
                // condition.
                ASSERT_TRUE(definition.getFieldManager()->addField(field));
                auto* group = new RDGroupAreaPair(0, &definition);
                group->setGroupOptions(RDGroupOptions(field, 0, 1));
                ASSERT_TRUE(definition.insertGroupAreaPair(group));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        TestReport report;
        buildReport(*report.definition, true);
        c.add(*report.definition);
        // Rules out another reason for the refusal: the definition does not count the database
        // field among the fields without records, so the status below comes from the store itself.
        EXPECT_FALSE(report.definition->holdsFieldsWithoutRecords());
        // The archive is made by hand because storeDefinition returns only bytes, whereas here the
        // status of the store is the result to check.
        auto* file = new CSMemFile(1 << 12);
        auto archive = makeArchive(ArchiveKind::reportFile, file);
        archive->setDocument(&report.document->getArchiveState());
        EXPECT_EQ(report.definition->store(*archive), Status::NotSupported);
        ClearCurrentError();
    }
}

} // namespace

namespace {

// A summary depends on two other objects, the field it sums up and the group it belongs to. After
// reading, both must be objects of the copy.
TEST_F(DefinitionRoundTripTest, AGroupSummaryFindsItsFieldAndItsGroupAgain)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        SCOPED_TRACE(kindName(kind));
        TestReport original;
        buildReport(*original.definition, true);
        auto* condition = static_cast<RDFieldDefinition*>(
            original.definition->getGroupAreaPair(0)->getGroupOptions().getConditionField());
        // Uses the group's condition field as the summarized field and the same group as the area
        // pair, so buildReport must have inserted the group first.
        ASSERT_TRUE(original.fields->addField(new RDSummaryFieldDefinition(
            original.fields, u"Sum of group", condition, original.definition->getGroupAreaPair(0))));
        ASSERT_FALSE(original.definition->holdsFieldsWithoutRecords());
        Bytes first = storeDefinition(kind, &original, *original.definition);

        TestReport copy;
        copy.document->setVersion(12, 0, 0);
        auto reader = readerOf(kind, &copy, first);
        ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok);
        expectSentinel(*reader);
        auto* fields = static_cast<RDFieldManager*>(copy.definition->getFieldManager());
        ASSERT_EQ(fields->getNFields(RDFieldDefinition::SummaryKind), 1);
        auto* summary = static_cast<RDSummaryFieldDefinition*>(fields->getField(RDFieldDefinition::SummaryKind, 0));
        // An ASSERT, because the checks after it dereference the field.
        ASSERT_NE(summary->getSummarizedField(), nullptr);
        EXPECT_EQ(summary->getSummarizedField()->getName(), condition->getName());
        EXPECT_EQ(summary->getSummarizedField()->getFieldManager(), fields);
        // Compares with the copy's own pair at index 0. The name check above could not show which
        // report the objects belong to; this and the field manager check do.
        EXPECT_EQ(summary->getAreaPair(), copy.definition->getGroupAreaPair(0));
        EXPECT_EQ(storeDefinition(kind, &copy, *copy.definition), first);
    }
}

} // namespace

namespace {

// The fields a formula refers to, in order.
std::vector<const RDFieldDefinitionInterface*> referencedFields(const RDFieldDefinitionInterface* formula)
{
    // A null formula gives an empty list. A missing order formula therefore fails the comparison
    // in the test instead of crashing it.
    std::vector<const RDFieldDefinitionInterface*> fields;
    for (int32_t i = 0; formula && i < formula->getNReferencedFields(); ++i)
        fields.push_back(formula->getReferencedField(i));
    return fields;
}

// A group on a formula with a name, without one, or on one that refers to
// one of the definition's own formulas (which the definition reads after
// its fields; the view-time selection, which earlier files refer to, it does
// not read at all): what is saved opens again, with the formula's name,
// text and references, and the group's order formula refers to the group's
// field, {@} included.
TEST_F(DefinitionRoundTripTest, AGroupOnAFormulaWithOrWithoutANameReadsBackAsItWasStored)
{
    struct Case {
        const char* name;
        const char16_t* formulaName;
        const char16_t* text;
        // The definition's own formula that the group's formula refers to,
        // given by hand as a file holds it, whatever the compiler makes of
        // the text; 0 for none.
        uint32_t refersTo;
    };
    const Case cases[] = {
        {"a formula with a name", u"Region", u"'East'", 0},
        {"a formula without a name", u"", u"'East'", 0},
        {"a formula on the record selection", u"Picked", u"{@Record Selection}",
            RDFormulaFieldDefinition::RecordSelection},
        {"a formula without a name on the record selection", u"", u"{@Record Selection}",
            RDFormulaFieldDefinition::RecordSelection},
        {"a formula without a name on the view-time selection", u"", u"'East'",
            RDFormulaFieldDefinition::ViewTimeSelection},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + kindName(kind));
            TestReport original;
            // Calls initNew directly instead of buildReport, whose group is on a fixed formula
            // named "Region"; here the formula changes with each case.
            ASSERT_EQ(original.definition->initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
            RDFormulaFieldDefinition* formula = original.addFormula(c.formulaName, c.text);
            auto* group = new RDGroupAreaPair(0, original.definition);
            group->setGroupOptions(RDGroupOptions(formula, 0, 1));
            ASSERT_TRUE(original.definition->insertGroupAreaPair(group));
            ASSERT_EQ(group->getGroupOptions().getConditionField(), formula);
            // The array is filled with one of the definition's own selection formulas and emptied
            // again once the group's formula has its reference.
            if (c.refersTo) {
                CSObjectArray fields;
                ASSERT_TRUE(fields.add(static_cast<RDFormulaFieldDefinition*>(
                    original.definition->getSelectionFormula(c.refersTo))));
                ASSERT_TRUE(formula->setReferencedFields(fields));
                fields.setSize(0);
                EXPECT_EQ(referencedFields(formula), (std::vector<const RDFieldDefinitionInterface*>{
                    original.definition->getSelectionFormula(c.refersTo)}));
            } else {
                EXPECT_TRUE(referencedFields(formula).empty());
            }
            // The test does not create an order formula itself. Once the pair is inserted the
            // group must have one, and its only reference must be the condition field.
            EXPECT_EQ(referencedFields(group->getGroupOptions().getOrderFormulaField()),
                (std::vector<const RDFieldDefinitionInterface*>{formula}));
            const Bytes first = storeDefinition(kind, &original, *original.definition);

            TestReport copy;
            copy.document->setVersion(12, 0, 0);
            auto reader = readerOf(kind, &copy, first);
            ASSERT_EQ(copy.definition->readRecords(*reader), Status::Ok);
            expectSentinel(*reader);
            ASSERT_EQ(copy.definition->getNGroups(), 1);
            const RDGroupOptions& options = copy.definition->getGroupAreaPair(0)->getGroupOptions();
            const RDFieldDefinitionInterface* read = options.getConditionField();
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(read->isFormulaField());
            EXPECT_EQ(read->getUseKind(), RDFormulaFieldDefinition::ReportFormula);
            // A formula stored without a name must come back without one; no name may be made up
            // for it while reading.
            EXPECT_EQ(read->getName(), CString(c.formulaName));
            EXPECT_EQ(read->getFormulaText(), CString(c.text));
            // The expected formula is looked up in the copy, so the reference has to be resolved
            // within the reading definition. For the view-time selection this holds although no
            // record of that formula is in the stream.
            if (c.refersTo) {
                EXPECT_EQ(referencedFields(read), (std::vector<const RDFieldDefinitionInterface*>{
                    copy.definition->getSelectionFormula(c.refersTo)}));
            } else {
                EXPECT_TRUE(referencedFields(read).empty());
            }
            // The order formula must point at the same field object that the group's options
            // return, which for a formula without a name cannot be told from the name.
            EXPECT_EQ(referencedFields(options.getOrderFormulaField()),
                (std::vector<const RDFieldDefinitionInterface*>{read}));
            EXPECT_EQ(storeDefinition(kind, &copy, *copy.definition), first);
        }
    }
}

} // namespace
