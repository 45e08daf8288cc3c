// The cross-tab object: the limit of cross-tabs in a report, records 185
// and 186 with their parts, the clipboard form, the grid lines that
// continue hidden grand totals, pivoting and the expert's description.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/VSumLabelFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/MessageBox.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <functional>
#include <string>

namespace {

using crosstabtest::CrossTabReport;
using reporttest::ArchiveKind;
using reporttest::Bytes;

// The fixture fills a cross-tab, sends it through its records with save() and load(), and reduces
// a definition to a list of field pointers with shape(), so that two cross-tabs, or one before and
// after a change, can be compared in one step. Objects from makeFilled() and load() belong to
// `made`; the tests only borrow them.
class CrossTabObjectTest : public CrossTabReport {
protected:
    // Two row groupings (country, region) by one column grouping (order
    // date; the quantity too for a square one), summing the amount and
    // counting the quantity.
    RDCrossTabObject* makeFilled(bool square = false)
    {
        // The groupings and the grand totals give 3 rows by 2 columns, 6 cells; the square form
        // has 3 by 3, 9 cells. Several tests count on these numbers.
        RDCrossTabObject* object = make();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        EXPECT_EQ(definition.addRowGrouping(country), Status::Ok);
        EXPECT_EQ(definition.addRowGrouping(region), Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
        if (square) {
            EXPECT_EQ(definition.addColumnGrouping(quantity), Status::Ok);
        }
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        EXPECT_EQ(definition.addSummary(quantity, 6, nullptr, 0, 0, 0), Status::Ok);
        return object;
    }
    // The cross-tab written stays, as the fields it made stay in a report
    // being read, but gives its number up so that the one read can keep it.
    static void stepAside(RDCrossTabObject& object)
    {
        // Call this after saving: the bytes must still hold the old number, which is then free for
        // the object read from them. The number is kept to a byte, so 255 would become 0.
        object.setGridIdentifier(static_cast<uint8_t>(object.getGridIdentifier() + 1));
    }
    Bytes save(RDCrossTabObject& object)
    {
        return reporttest::writeRecords(ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
            return object.store(archive);
        });
    }
    RDCrossTabObject* load(const Bytes& bytes)
    {
        auto archive = reporttest::readerOf(ArchiveKind::plain, &report, bytes);
        // Starts as null so that a failed read can be told from a good one. The caller then gets
        // null and has to check it before use.
        RDReportObject* read = nullptr;
        EXPECT_EQ(createObjectFromRecord(*archive, section, read), Status::Ok);
        return read ? keep(read) : nullptr;
    }
    // The groupings' fields, rows then columns, and the summarized fields.
    std::vector<const RDFieldDefinitionInterface*> shape(const RDCrossTabDefinition& definition)
    {
        // For makeFilled() the list is country, region, null, orderDate, null, amount, quantity.
        // The nulls mark where rows and columns end: without them, moving region from the last row
        // grouping to the first column grouping would give the same list.
        std::vector<const RDFieldDefinitionInterface*> fields;
        for (int32_t i = 0; i < definition.countRowGroupings(); ++i)
            fields.push_back(definition.getRowGroupCondition(i)->getConditionField());
        fields.push_back(nullptr);
        for (int32_t i = 0; i < definition.countColumnGroupings(); ++i)
            fields.push_back(definition.getColumnGroupCondition(i)->getConditionField());
        fields.push_back(nullptr);
        for (const RDFieldDefinition* field : summarizedFields(definition))
            fields.push_back(field);
        return fields;
    }
};

// Goes up to the limit in two steps, 254 and then one more, so that both sides of the boundary are
// seen: the 255th is made and the next request gives null without changing the count.
TEST_F(CrossTabObjectTest, AReportHoldsAtMost255CrossTabs)
{
    for (int32_t i = 0; i < 254; ++i)
        ASSERT_NE(make(), nullptr) << i;
    ASSERT_EQ(report.definition->getCrossTabObjectCount(), 254);
    RDCrossTabObject* last = make();
    ASSERT_NE(last, nullptr) << "the 255th is made";
    EXPECT_EQ(report.definition->getCrossTabObjectCount(), 255);
    EXPECT_EQ(RDCrossTabObject::createCrossTab(section), nullptr) << "none beyond";
    EXPECT_EQ(report.definition->getCrossTabObjectCount(), 255) << "and nothing left behind";
    // Each has a number of its own among the report's cross-tabs.
    std::vector<bool> taken(256, false);
    for (int32_t i = 0; i < report.definition->getCrossTabObjectCount(); ++i) {
        const int32_t number = report.definition->getCrossTabObjectAt(i)->getGridIdentifier();
        // This has to stop the test, since a negative number cast to size_t would index far
        // outside `taken`.
        ASSERT_GE(number, 0);
        EXPECT_FALSE(taken[static_cast<size_t>(number)]) << number;
        taken[static_cast<size_t>(number)] = true;
    }
    // Destroying the last cross-tab takes it out of the report's list, which brings the count back
    // to 254 and makes room for one more.
    made.pop_back();
    EXPECT_NE(make(), nullptr) << "a place freed is taken again";
}

TEST_F(CrossTabObjectTest, RecordsReadBackWriteTheSameBytes)
{
    RDCrossTabObject* object = makeFilled();
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    // The values set here differ from those a new cross-tab or a short record would give, so a
    // field that is dropped, swapped or read with the wrong sign shows up below.
    style.suppressColumnGrandTotals = 1;
    style.rowOption = 7;
    style.columnOption = -3;
    style.gridLineFlags = {0, 1, 0, 1};
    // A set flag goes with its line shown.
    style.formattingOptions.setShown(17, true);
    style.formattingOptions.setShown(19, true);
    style.showSummaryLabels = 1;
    ASSERT_EQ(object->getCrossTabDefinition()->ensureSummaryLabels(true), Status::Ok);
    object->setColumnGrandTotalColour(0x00336699);
    object->getCrossTabDefinition()->getRowGroupingAt(1)->setAlias(u"Region");
    // The shape and the number are noted before the save, because stepAside() changes the number
    // of the original afterwards.
    const auto expectedShape = shape(*object->getCrossTabDefinition());
    const int32_t number = object->getGridIdentifier();
    // As a designer's last change leaves it.
    object->layout();
    const Bytes first = save(*object);
    ASSERT_FALSE(first.empty());
    stepAside(*object);

    RDCrossTabObject* read = load(first);
    ASSERT_NE(read, nullptr);
    const RDCrossTabDefinition& definition = *read->getCrossTabDefinition();
    EXPECT_EQ(shape(definition), expectedShape);
    // Two row groupings and the grand total make 3 rows, one column grouping and the grand total
    // make 2 columns, and 3 by 2 gives the 6 cells.
    EXPECT_EQ(definition.countRows(), 3);
    EXPECT_EQ(definition.countColumns(), 2);
    EXPECT_EQ(definition.getCellCount(), 6);
    EXPECT_EQ(read->getGridIdentifier(), number) << "a free number is kept";
    EXPECT_EQ(report.definition->getCrossTabObjectCount(), 2);
    const RDCrossTabStyle& readStyle = *read->getCrossTabStyle();
    EXPECT_EQ(readStyle.suppressColumnGrandTotals, 1);
    EXPECT_EQ(readStyle.suppressRowGrandTotals, 0);
    EXPECT_EQ(readStyle.rowOption, 7);
    EXPECT_EQ(readStyle.columnOption, -3);
    EXPECT_EQ(readStyle.gridLineFlags, (std::array<uint16_t, 4>{0, 1, 0, 1}));
    EXPECT_EQ(readStyle.showSummaryLabels, 1);
    EXPECT_EQ(read->getColumnGrandTotalColour(), 0x00336699u);
    EXPECT_EQ(definition.getRowGroupingAt(1)->getAlias(), CString(u"Region"));
    for (int32_t r = 0; r < definition.countRows(); ++r)
        EXPECT_EQ(definition.row(r)->countSummaryLabels(), 2) << r;
    // The formats of the grid's objects that follow the locale took its
    // values when read: from then on the records read back to the same bytes.
    const Bytes settled = save(*read);
    // `read` has to give its number up as well. If it kept it, the next object would take another
    // one and its records would differ from `settled` in that number.
    stepAside(*read);
    RDCrossTabObject* readAgain = load(settled);
    ASSERT_NE(readAgain, nullptr);
    const Bytes again = save(*readAgain);
    // Finds the first offset at which the two differ, so a failure says where to look. Reaching
    // settled.size() proves only that `settled` is a prefix of `again`; the size check after it
    // catches extra bytes at the end.
    size_t differ = 0;
    while (differ < again.size() && differ < settled.size() && again[differ] == settled[differ])
        ++differ;
    EXPECT_EQ(differ, settled.size()) << "the bytes differ from offset " << differ;
    EXPECT_EQ(again.size(), settled.size());
}

// One object from a cell and one heading are given a link text without a kind, and both have to
// come back from the records with the text intact and a kind that is no longer undefined. The
// column heading, left without a link, is the counterexample.
TEST_F(CrossTabObjectTest, ObjectsInTheGridReadWithAnUndefinedHyperlinkKindTakeTheOneTheirTextShows)
{
    RDCrossTabObject* object = makeFilled();
    const RDCrossTabDefinition& written = *object->getCrossTabDefinition();
    RDReportObject* summary = written.getCellAt(0)->getSummaryObject(0);
    RDReportObject* heading = written.getRowGroupingAt(0)->getHeading();
    for (RDReportObject* inGrid : {summary, heading}) {
        ASSERT_TRUE(inGrid->setHyperlinkText(u"https://example.org/orders", false));
        // As older files hold it: a text without its kind (the format's
        // own setter would drop the text with the kind).
        auto* format = dynamic_cast<RDReportObjectFormat*>(inGrid->getDesignObjectFormat());
        ASSERT_NE(format, nullptr);
        // The qualified name calls the base class's setter directly and so passes by the one in
        // RDReportObjectFormat. The two checks that follow confirm that the text is there while
        // the kind is undefined.
        format->RDReportObjectFormatInstance::setHyperlinkKindValue(RDReportObject::HyperlinkUndefined);
        ASSERT_EQ(inGrid->getHyperlinkKind(), RDReportObject::HyperlinkUndefined);
        ASSERT_TRUE(inGrid->hasHyperlinkText());
    }
    const Bytes bytes = save(*object);
    stepAside(*object);
    RDCrossTabObject* read = load(bytes);
    ASSERT_NE(read, nullptr);
    const RDCrossTabDefinition& definition = *read->getCrossTabDefinition();
    for (const RDReportObject* inGrid :
        {definition.getCellAt(0)->getSummaryObject(0), definition.getRowGroupingAt(0)->getHeading()}) {
        CString text;
        bool formula = true;
        inGrid->getHyperlinkText(text, formula);
        EXPECT_EQ(text, CString(u"https://example.org/orders"));
        EXPECT_NE(inGrid->getHyperlinkKind(), RDReportObject::HyperlinkUndefined);
    }
    // An object without a hyperlink keeps its kind undefined.
    EXPECT_EQ(definition.getColumnGroupingAt(0)->getHeading()->getHyperlinkKind(), RDReportObject::HyperlinkUndefined);
}

TEST_F(CrossTabObjectTest, ASetFlagShowsItsGrandTotalLine)
{
    RDCrossTabObject* object = make();
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    style.gridLineFlags = {0, 1, 0, 0};
    for (int32_t line = 16; line < 20; ++line)
        style.formattingOptions.setShown(line, false);
    const Bytes bytes = save(*object);
    stepAside(*object);
    RDCrossTabObject* read = load(bytes);
    ASSERT_NE(read, nullptr);
    const RDGridObjectFormattingOptions& lines = read->getCrossTabStyle()->formattingOptions;
    EXPECT_FALSE(lines.isShown(16));
    EXPECT_TRUE(lines.isShown(17));
    EXPECT_FALSE(lines.isShown(18));
    EXPECT_FALSE(lines.isShown(19));
}

// The record is written by hand and ends early; the load must still succeed. The two words present
// are taken from it, and the options that would follow them get -1, zero flags and no summary
// labels.
TEST_F(CrossTabObjectTest, AnOlderRecordEndingAfterTheGrandTotalsTakesTheDefaults)
{
    RDCrossTabObject* object = make();
    object->getCrossTabStyle()->suppressRowGrandTotals = 1;
    // Record 185 as an older release wrote it: the grid object's record and
    // the two grand-total words.
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDCrossTabObject::RecordTag, 0x700, 2);
        // The qualified call writes the base class's part alone, so what the cross-tab itself adds
        // can be written in the short form here.
        status = status ? status : object->RDGridObject::storeRecord(archive);
        // The column word comes first and the row word second: the 1 in second place is read back
        // as suppressRowGrandTotals.
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.endRecord();
        // These go after endRecord because they are not part of record 185; only that record is
        // shortened.
        status = status ? status : object->storePlacement(archive);
        return status ? status : object->storeAfterPlacement(archive);
    });
    stepAside(*object);
    RDCrossTabObject* read = load(bytes);
    ASSERT_NE(read, nullptr);
    const RDCrossTabStyle& style = *read->getCrossTabStyle();
    EXPECT_EQ(style.suppressRowGrandTotals, 1);
    EXPECT_EQ(style.rowOption, -1);
    EXPECT_EQ(style.columnOption, -1);
    EXPECT_EQ(style.gridLineFlags, (std::array<uint16_t, 4>{}));
    EXPECT_EQ(style.showSummaryLabels, 0);
}

TEST_F(CrossTabObjectTest, ADamagedRecordIsAStatusNotACrash)
{
    RDCrossTabObject* object = makeFilled();
    const Bytes whole = save(*object);
    stepAside(*object);
    // Every shorter prefix fails to read, and nothing of it stays in the
    // report.
    for (size_t length = 0; length < whole.size(); length += 7) {
        // Lengths go up in steps of 7, from 0 to below the whole size, so the cuts fall at many
        // different places inside the records without trying every byte.
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        auto archive = reporttest::readerOf(ArchiveKind::plain, &report, prefix);
        RDReportObject* read = nullptr;
        EXPECT_NE(createObjectFromRecord(*archive, section, read), Status::Ok) << length;
        EXPECT_EQ(read, nullptr);
        // The one left is `object` itself: a read that fails must take its half-made cross-tab out
        // of the report's list again.
        EXPECT_EQ(report.definition->getCrossTabObjectCount(), 1) << length;
    }
}

// ---- the clipboard ----

class CrossTabClipboardTest : public CrossTabObjectTest {
protected:
    // The clipboard form of `copied`, pasted into a new cross-tab of `into`.
    uint32_t paste(RDCrossTabObject& copied, RDSection* into, RDCrossTabObject*& pasted)
    {
        // Plays both sides of a paste through one memory file: `copied` is stored, the file is
        // rewound, and a new cross-tab is loaded from it. Storing has a block of its own, so its
        // archive is closed and gone before the loading one opens.
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(copied.storeLegacy(archive), Status::Ok);
            archive.Close();
        }
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        // The stored form begins with its class, which has to be read before the object's own
        // part; otherwise loadLegacyForPaste would start at the wrong place.
        EXPECT_EQ(archive.readClassSafe(kind, schema), Status::Ok);
        EXPECT_EQ(kind, RUNTIME_CLASS(RDCrossTabObject));
        // This local hides the fixture's `made`, so the test does not own the new object. `pasted`
        // is set before loading, and the caller has to keep or delete the object whatever the
        // status.
        auto* made = new RDCrossTabObject;
        pasted = made;
        const uint32_t status = made->loadLegacyForPaste(archive, nullptr, into);
        archive.Abort();
        return status;
    }
};

TEST_F(CrossTabClipboardTest, APasteIntoTheSameReportRebuildsTheCrossTab)
{
    RDCrossTabObject* copied = makeFilled();
    RDCrossTabStyle& style = *copied->getCrossTabStyle();
    style.suppressRowGrandTotals = 1;
    style.rowOption = 12;
    ASSERT_EQ(copied->getCrossTabDefinition()->setSummaryOrientation(RDCrossTabDefinition::SideBySide, true),
        Status::Ok);
    RDCrossTabObject* pasted = nullptr;
    // The status is checked only after keep(), since a failing ASSERT would leave the test with
    // the pasted object owned by nobody.
    const uint32_t status = paste(*copied, section, pasted);
    keep(pasted);
    ASSERT_EQ(status, Status::Ok);
    const RDCrossTabDefinition& definition = *pasted->getCrossTabDefinition();
    EXPECT_EQ(shape(definition), shape(*copied->getCrossTabDefinition()));
    // The lists hold pointers, so equality means that the pasted cells use the same summary field
    // definitions as the copied ones, and not equal copies of them.
    EXPECT_EQ(summariesOfCells(definition), summariesOfCells(*copied->getCrossTabDefinition()))
        << "the same summary fields, found again";
    EXPECT_EQ(definition.getSummaryOrientation(), RDCrossTabDefinition::SideBySide);
    EXPECT_EQ(pasted->getCrossTabStyle()->suppressRowGrandTotals, 1);
    EXPECT_EQ(pasted->getCrossTabStyle()->rowOption, 12);
    // No stepAside() here: the copied cross-tab still holds its number, so the pasted one must get
    // another.
    EXPECT_NE(pasted->getGridIdentifier(), copied->getGridIdentifier());
    EXPECT_EQ(report.definition->getCrossTabObjectCount(), 2);
}

// The refusal has three signs: the status UserCancelled, exactly one message with the expected
// text, and a target report whose list holds no cross-tab.
TEST_F(CrossTabClipboardTest, APasteIntoAnotherReportIsRefusedAndTheHostIsTold)
{
    RDCrossTabObject* copied = makeFilled();
    reporttest::TestReport other;
    ASSERT_EQ(other.definition->createDefaultAreaPairs(), Status::Ok);
    // SetUp() prepares only the fixture's report, so the second one gets its sections and font
    // manager by hand.
    other.definition->setFontManager(std::make_unique<FontManager>());
    RDSection* otherSection = other.definition->getSection(4, 0, 0, true);
    ASSERT_NE(otherSection, nullptr);
    // Empties the sink so that the count of one below is this paste's message alone.
    GetHeadlessMessageSink().clear();
    RDCrossTabObject* pasted = nullptr;
    EXPECT_EQ(paste(*copied, otherSection, pasted), Status::UserCancelled);
    // Not in `made`, so it is deleted by hand, while `other` and the section it was pasted into
    // still exist. The count of cross-tabs at the end is read after that.
    delete pasted;
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text,
        std::u16string(u"The report object(s) selected cannot be pasted across reports."));
    EXPECT_EQ(other.definition->getCrossTabObjectCount(), 0);
}

// ---- grid lines ----

TEST_F(CrossTabObjectTest, LinesContinuingAHiddenGrandTotalHaveNoWidthUnlessShown)
{
    RDCrossTabObject* object = make();
    // All lines start with the same width, so each answer of getGridLineWidth is either the stored
    // 30 or a 0 that comes from the hiding rule.
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        style.formattingOptions.setWidth(line, 30);
    struct Case {
        const char* what;
        bool suppressColumns;
        bool suppressRows;
        std::vector<int32_t> hidden; // lines shown off
        int32_t line;
        int32_t width;
    };
    const Case cases[] = {
        {"nothing hidden", false, false, {}, 18, 30},
        {"column grand total hidden, its lines shown", true, false, {}, 18, 30},
        {"column grand total hidden with lines 1 and 13 off", true, false, {0, 1, 13}, 18, 0},
        {"the same for line 19", true, false, {0, 1, 13}, 19, 0},
        {"line 13 shown keeps them", true, false, {0, 1}, 18, 30},
        {"row grand total hidden with lines 6 and 12 off", false, true, {6, 7, 12}, 16, 0},
        {"an unrelated line", true, true, {0, 1, 13, 6, 7, 12}, 14, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One cross-tab serves all the cases, so the lines the previous case turned off are shown
        // again first.
        for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
            style.formattingOptions.setShown(line, true);
        for (int32_t line : c.hidden)
            style.formattingOptions.setShown(line, false);
        style.suppressColumnGrandTotals = c.suppressColumns ? 1 : 0;
        style.suppressRowGrandTotals = c.suppressRows ? 1 : 0;
        EXPECT_EQ(object->getGridLineWidth(c.line), c.width);
    }
}

// ---- pivoting ----

// Label formats are kept by the label's place in display order, so a
// square cross-tab, whose every place exists in both shapes, gets each
// label's format back.
TEST_F(CrossTabObjectTest, PivotingTwiceGivesTheCrossTabBack)
{
    // The square form has 3 rows and 3 columns both before and after a pivot. With three summaries
    // that means 9 row labels in either shape, so no label's place is lost in between.
    RDCrossTabObject* object = makeFilled(true);
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    // A second sum of the amount: the same formula name, told apart by its
    // count in the label keys.
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 3, 0, 0), Status::Ok);
    ASSERT_EQ(definition.getSummaryField(0)->getFormulaName(), definition.getSummaryField(2)->getFormulaName());
    RDCrossTabStyle& style = *definition.getCrossTabStyle();
    style.showSummaryLabels = 1;
    style.suppressColumnGrandTotals = 1;
    style.indentRowLabels = 1;
    style.rowOption = 4;
    style.columnOption = 9;
    ASSERT_EQ(definition.ensureSummaryLabels(true), Status::Ok);
    // Every label gets a format of its own: its row and summary in the
    // object format's text.
    auto formatLabels = [&](bool mark) {
        // With `mark` set, each label first gets the text 100 * r + j, so label 1 of row 2 becomes
        // 201; without it the labels are only read. Either way the marks come back row by row,
        // which lets the same lambda both set up and check.
        std::vector<uint32_t> marks;
        for (int32_t r = 0; r < definition.countRows(); ++r)
            for (int32_t j = 0; j < definition.row(r)->countSummaryLabels(); ++j) {
                RDReportObject* label = definition.row(r)->getSummaryLabel(j);
                auto* format = dynamic_cast<RDReportObjectFormat*>(label->getDesignObjectFormat());
                EXPECT_NE(format, nullptr);
                if (!format)
                    continue;
                if (mark) {
                    // The change is made on a copy that is then given to the label, so it goes
                    // through setObjectFormat and its status can be checked.
                    RDReportObjectFormat changed(*format);
                    changed.setToolTipTextValue(CString::FromUtf8(std::to_string(100 * r + j).c_str()));
                    EXPECT_EQ(label->setObjectFormat(changed), Status::Ok);
                }
                const auto* now = dynamic_cast<const RDReportObjectFormat*>(label->getDesignObjectFormat());
                const std::string text = now ? now->getToolTipText().ToUtf8() : std::string();
                // A label without text counts as 9999, a mark no label is given. It also keeps the
                // empty string away from std::stoul, which would throw.
                marks.push_back(text.empty() ? 9999 : static_cast<uint32_t>(std::stoul(text)));
            }
        return marks;
    };
    const std::vector<uint32_t> before = formatLabels(true);
    // Makes sure there are nine distinct marks before anything is pivoted; if some were equal,
    // labels that changed places could go unnoticed.
    ASSERT_EQ(before, (std::vector<uint32_t>{0, 1, 2, 100, 101, 102, 200, 201, 202}));
    const auto shapeBefore = shape(definition);

    // One pivot swaps the axes together with the settings that belong to them: the fields, the
    // suppressed grand totals, and the options, where row 4 and column 9 become row 9 and column
    // 4.
    ASSERT_EQ(object->pivot(), Status::Ok);
    EXPECT_EQ(definition.countRows(), 3);
    EXPECT_EQ(definition.countColumns(), 3);
    EXPECT_EQ(definition.getRowGroupCondition(1)->getConditionField(), quantity);
    EXPECT_EQ(definition.getColumnGroupCondition(0)->getConditionField(), country);
    EXPECT_EQ(style.suppressRowGrandTotals, 1);
    EXPECT_EQ(style.suppressColumnGrandTotals, 0);
    EXPECT_EQ(style.rowOption, 9);
    EXPECT_EQ(style.columnOption, 4);
    EXPECT_EQ(definition.getRowGroupCondition(0)->getConditionField(), orderDate);
    for (int32_t r = 0; r < definition.countRows(); ++r)
        EXPECT_EQ(definition.row(r)->countSummaryLabels(), 3) << "the new rows are labelled";
    // The labels stay with the rows after a pivot and do not move to the columns along with the
    // groupings.
    for (int32_t c = 0; c < definition.countColumns(); ++c)
        EXPECT_FALSE(definition.column(c)->hasSummaryLabels());

    ASSERT_EQ(object->pivot(), Status::Ok);
    EXPECT_EQ(shape(definition), shapeBefore);
    EXPECT_EQ(style.suppressRowGrandTotals, 0);
    EXPECT_EQ(style.suppressColumnGrandTotals, 1);
    EXPECT_EQ(style.rowOption, 4);
    EXPECT_EQ(style.columnOption, 9);
    EXPECT_EQ(formatLabels(false), before) << "each label has its own format again, the repeated sum's included";
    const auto cells = summariesOfCells(definition);
    // The size is asserted first because the loop compares every cell with cells[0]. All nine must
    // hold the same summary fields in the same order.
    ASSERT_EQ(cells.size(), 9u);
    for (const auto& cell : cells)
        EXPECT_EQ(cell, cells[0]);
}

// ---- the expert's description ----

TEST_F(CrossTabObjectTest, ADescriptionFilledAndAppliedUnchangedChangesNothing)
{
    RDCrossTabObject* object = makeFilled();
    // The settings are given values that can be recognised later, so applying a description that
    // failed to carry one of them would change it visibly.
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    style.repeatRowLabels = 1;
    style.keepColumnsTogether = 0;
    style.suppressEmptyRows = 1;
    style.columnTotalsOnTop = 1;
    style.rowLabelIndent = 360;
    style.rowOption = 5;
    style.formattingOptions.setWidth(3, 45);
    object->setRowGrandTotalColour(0x00112233);
    CrossTabDescription description;
    ASSERT_EQ(object->fillDescription(description), Status::Ok);
    EXPECT_EQ(description.rowGroups.size(), 2u);
    EXPECT_EQ(description.columnGroups.size(), 1u);
    EXPECT_EQ(description.summarizedFields.size(), 2u);
    EXPECT_EQ(description.rowGrandTotalColour, 0x00112233u);
    const auto shapeBefore = shape(*object->getCrossTabDefinition());
    // The pointers are kept to tell an unchanged row and summary from equal ones built anew. Row 0
    // is the grand total, so row 1 is the outer grouping.
    const RDGridRow* firstRow = object->getCrossTabDefinition()->row(1);
    const RDFieldDefinition* firstSummary = object->getCrossTabDefinition()->getSummaryField(0);
    ASSERT_EQ(object->applyDescription(description), Status::Ok);
    EXPECT_EQ(shape(*object->getCrossTabDefinition()), shapeBefore);
    EXPECT_EQ(object->getCrossTabDefinition()->row(1), firstRow) << "kept, not made again";
    EXPECT_EQ(object->getCrossTabDefinition()->getSummaryField(0), firstSummary);
    EXPECT_EQ(style.repeatRowLabels, 1);
    EXPECT_EQ(style.keepColumnsTogether, 0);
    EXPECT_EQ(style.suppressEmptyRows, 1);
    EXPECT_EQ(style.columnTotalsOnTop, 1);
    EXPECT_EQ(style.rowLabelIndent, 360);
    EXPECT_EQ(style.rowOption, 5);
    EXPECT_EQ(style.formattingOptions.getWidth(3), 45);
    EXPECT_EQ(object->getRowGrandTotalColour(), 0x00112233u);
}

// Saves the state, changes both the summaries and the axes, and applies what was saved. The field
// lists must match again, and so must the outer alias, which shape() does not cover.
TEST_F(CrossTabObjectTest, TheDesignersDescriptionUndoesAChangeAppliedAfterIt)
{
    RDCrossTabObject* object = makeFilled();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    const auto shapeBefore = shape(definition);
    // A copy, since the grouping it is read from is moved to the other axis and back before it is
    // compared.
    const CString outerAlias = definition.getRowGroupingAt(0)->getAlias();
    CrossTabDescription saved;
    ASSERT_EQ(object->fillDesignerDescription(saved), Status::Ok);
    // The change: the summaries go and the cross-tab is pivoted.
    ASSERT_EQ(definition.removeSummary(1), Status::Ok);
    ASSERT_EQ(object->pivot(), Status::Ok);
    // If the change had done nothing, the undo would pass without being tested. The list goes from
    // country, region, null, orderDate, null, amount, quantity to orderDate, null, country,
    // region, null, amount.
    ASSERT_NE(shape(definition), shapeBefore);
    ASSERT_EQ(object->applyDescription(saved), Status::Ok);
    EXPECT_EQ(shape(definition), shapeBefore);
    EXPECT_EQ(definition.getRowGroupingAt(0)->getAlias(), outerAlias);
    CrossTabDescription again;
    ASSERT_EQ(object->fillDescription(again), Status::Ok);
    EXPECT_EQ(again.rowGroups.size(), saved.rowGroups.size());
    EXPECT_EQ(again.summarizedFields.size(), saved.summarizedFields.size());
}

TEST_F(CrossTabObjectTest, ADescriptionInAnotherOrderSwapsRowsSoTheyKeepTheirAliasesAndCells)
{
    RDCrossTabObject* object = makeFilled();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    definition.getRowGroupingAt(0)->setAlias(u"Country");
    definition.getRowGroupingAt(1)->setAlias(u"Region");
    // Grouping 0 is row 1 and grouping 1 is row 2, because row 0 is the grand total. These
    // pointers and the cell's show later whether the rows were moved or made again.
    RDGridRow* countryRow = definition.row(1);
    RDGridRow* regionRow = definition.row(2);
    const RDGridCell* regionCell = regionRow->getCells().cell(0);
    CrossTabDescription description;
    ASSERT_EQ(object->fillDescription(description), Status::Ok);
    // Only the description changes here; the cross-tab keeps its old order until applyDescription
    // is called.
    std::swap(description.rowGroups[0], description.rowGroups[1]);
    // Fewer summaries: the count of quantities goes, and a new grouping
    // column comes after the date.
    description.summarizedFields.pop_back();
    RDGroupOptions byQuantity;
    byQuantity.setConditionField(quantity);
    ASSERT_EQ(description.addColumnGroup(byQuantity, 0x00FF0000, u"Size"), Status::Ok);

    ASSERT_EQ(object->applyDescription(description), Status::Ok);
    // The addresses have changed places, so the rows were moved whole, with their aliases and
    // cells, and not given each other's fields.
    EXPECT_EQ(definition.row(1), regionRow);
    EXPECT_EQ(definition.row(2), countryRow);
    EXPECT_EQ(definition.row(1)->getAlias(), CString(u"Region"));
    EXPECT_EQ(definition.row(2)->getAlias(), CString(u"Country"));
    EXPECT_EQ(regionRow->getCells().cell(0), regionCell) << "its cells go with it";
    EXPECT_EQ(definition.getRowGroupCondition(0)->getConditionField(), region);
    EXPECT_EQ(definition.getRowGroupCondition(1)->getConditionField(), country);
    ASSERT_EQ(definition.countColumnGroupings(), 2);
    EXPECT_EQ(definition.getColumnGroupCondition(1)->getConditionField(), quantity);
    EXPECT_EQ(definition.getColumnGroupingAt(1)->getAlias(), CString(u"Size"));
    EXPECT_EQ(definition.getColumnGroupingAt(1)->getColour(), 0x00FF0000u);
    EXPECT_EQ(summarizedFields(definition), (std::vector<const RDFieldDefinition*>{amount}));
    // Three rows by now three columns, the new Size grouping included. Each of the 9 cells is left
    // with a single summary, in the new column as well.
    EXPECT_EQ(definition.getCellCount(), 9);
    for (const auto& cell : summariesOfCells(definition))
        EXPECT_EQ(cell.size(), 1u);

    // Removing a grouping and replacing a summary's operation.
    ASSERT_EQ(object->fillDescription(description), Status::Ok);
    // The description was filled again from the new order, Region then Country, so the last entry
    // is Country and the region row must be the one that remains.
    description.rowGroups.pop_back();
    description.summarizedFields[0].operation = 4;
    ASSERT_EQ(object->applyDescription(description), Status::Ok);
    EXPECT_EQ(definition.countRowGroupings(), 1);
    EXPECT_EQ(definition.getRowGroupingAt(0), regionRow);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition.getSummaryField(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getOperation(), 4);
    EXPECT_EQ(summary->getSummarizedField(), amount);
}

} // namespace

namespace {

// The definition's first legacy form: groupings by their fields, summaries,
// the groups' and cells' plain forms and the style's.
TEST_F(CrossTabObjectTest, TheFirstLegacyFormRebuildsTheDefinition)
{
    // A few settings are changed from their defaults, so the check shows that the style and the
    // row's colour travel with the form as well as the groupings.
    RDCrossTabObject* object = makeFilled();
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    style.suppressRowGrandTotals = 1;
    style.rowOption = 21;
    object->getCrossTabDefinition()->getRowGroupingAt(0)->setColour(0x00445566);
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(object->getCrossTabDefinition()->storeLegacy(archive), Status::Ok);
        archive.Close();
    }
    // Read after the storing archive is closed, when all its bytes have reached the file. It is
    // the upper bound for the cuts below.
    const uint32_t written = file.getLength();
    RDCrossTabObject* other = make();
    ASSERT_EQ(other->createDefinition(), Status::Ok);
    // The reference is taken after createDefinition, so it names the definition that the form is
    // loaded into.
    RDCrossTabDefinition& read = *other->getCrossTabDefinition();
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    {
        CSArchive archive(&file, CArchive::load, 4096);
        ASSERT_EQ(read.loadLegacy(archive, section), Status::Ok);
        archive.Abort();
    }
    EXPECT_EQ(shape(read), shape(*object->getCrossTabDefinition()));
    EXPECT_EQ(read.getRowGroupingAt(0)->getColour(), 0x00445566u);
    EXPECT_EQ(read.getCrossTabStyle()->suppressRowGrandTotals, 1);
    EXPECT_EQ(read.getCrossTabStyle()->rowOption, 21);
    EXPECT_EQ(read.getCellCount(), 6);

    // Cut short anywhere, the form answers a status.
    for (uint32_t length = 0; length < written; length += 97) {
        // Each round copies the first `length` bytes, at 0, 97, 194 and so on, into a file of its
        // own. For 0 the write is skipped and the archive finds an empty file.
        CSMemFile cut;
        std::vector<uint8_t> bytes(file.data(), file.data() + length);
        if (length > 0) {
            ASSERT_EQ(cut.write(bytes.data(), length), Status::Ok);
        }
        ASSERT_EQ(cut.seekToBegin(), Status::Ok);
        // These cross-tabs stay in the report until the test ends. It holds at most 255 and two
        // are there already, so there is room for 253 rounds; a much longer form would need a
        // larger step.
        RDCrossTabObject* target = make();
        ASSERT_EQ(target->createDefinition(), Status::Ok);
        CSArchive archive(&cut, CArchive::load, 4096);
        EXPECT_NE(target->getCrossTabDefinition()->loadLegacy(archive, section), Status::Ok) << length;
        archive.Abort();
    }
}

} // namespace

namespace {

// A suppressed label takes its heading area and one label line off the
// labels' extent; with indented labels each level steps in by the indent.
TEST_F(CrossTabObjectTest, SuppressedLabelsLeaveTheLabelExtents)
{
    // The expected extents are worked out from the object's own heading sizes and line widths, not
    // from fixed numbers, so they hold whatever sizes the fonts give.
    RDCrossTabObject* object = makeFilled();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        style.formattingOptions.setWidth(line, 15);
    // The layout has to run before the heading sizes are read, as the expectations below are built
    // on them.
    object->layout();
    const int32_t line = object->getGridLineWidth(0);
    const int32_t columnLine = object->getGridLineWidth(7);
    // With a line of no width, the subtractions below could not show whether the line is taken off
    // along with the heading area.
    ASSERT_GT(line, 0);
    EXPECT_EQ(object->getRowLabelWidth(), object->getRowHeadingWidth()) << "nothing suppressed";
    EXPECT_EQ(object->getShownColumnHeadingHeight(), object->getColumnHeadingHeight());

    RDCrossTabRow* inner = definition.getRowGroupingAt(1);
    inner->getCrossTabCondition()->setLabelSuppressed(true);
    EXPECT_EQ(object->getRowLabelWidth(), object->getRowHeadingWidth() - inner->getHeadingAreaWidth() - line);
    RDCrossTabColumn* years = definition.getColumnGroupingAt(0);
    years->getCrossTabCondition()->setLabelSuppressed(true);
    EXPECT_EQ(object->getShownColumnHeadingHeight(),
        object->getColumnHeadingHeight() - years->getHeadingAreaHeight() - columnLine);
    // Shown again, so that the indented part starts with no row label suppressed. The column's
    // stays suppressed, which does not enter into the row label width.
    inner->getCrossTabCondition()->setLabelSuppressed(false);

    // Indented: the grand total, the outer and the inner grouping are the
    // levels 1 to 3; a suppressed subtotal is no level.
    style.indentRowLabels = 1;
    style.rowLabelIndent = 5000;
    const int32_t borders = object->getGridLineWidth(5) + object->getGridLineWidth(4);
    // The grand total is not indented, the outer grouping steps in once and the inner one twice.
    // The inner level therefore sets the width: 10000, its own heading area and the two border
    // lines.
    EXPECT_EQ(object->getRowLabelWidth(), 2 * 5000 + inner->getHeadingAreaWidth() + borders);
    inner->getCrossTabCondition()->setSubtotalSuppressed(true);
    // Without its subtotal the inner grouping is no longer a level, so the outer one is the
    // deepest, with a single step of 5000.
    EXPECT_EQ(object->getRowLabelWidth(), 5000 + definition.getRowGroupingAt(0)->getHeadingAreaWidth() + borders);
    // The grand total row goes with the column grand totals' flag. With it gone the outer grouping
    // becomes the first level and is not indented at all.
    style.suppressColumnGrandTotals = 1;
    EXPECT_EQ(object->getRowLabelWidth(), definition.getRowGroupingAt(0)->getHeadingAreaWidth() + borders);
}

} // namespace

namespace {

// A row label made wider widens every row's labels; made taller, its
// summary's field objects grow in every cell of the row.
TEST_F(CrossTabObjectTest, ResizingASummaryLabelResizesItsDirectionAndItsSummary)
{
    // The label resized is number 1 of row 1, so its effects are looked for in two directions: the
    // widths of the labels in all rows, and the heights of summary 1 in the cells of that one row.
    RDCrossTabObject* object = makeFilled();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    definition.getCrossTabStyle()->showSummaryLabels = 1;
    ASSERT_EQ(definition.ensureSummaryLabels(true), Status::Ok);
    object->layout();
    RDCrossTabRow* row = definition.row(1);
    RDReportObject* label = row->getSummaryLabel(1);
    // The top left corner stays where it is in both calls, so only the right edge moves in the
    // first and only the bottom edge in the second. That keeps the two effects apart.
    const POINT corner = label->getTopLeft();
    const int32_t height = label->getHeight();
    const int32_t wider = label->getWidth() + 900;
    EXPECT_EQ(object->resizeContainedObject(label, RECT{corner.x, corner.y, corner.x + wider, corner.y + height}), 1);
    for (int32_t r = 0; r < definition.countRows(); ++r)
        for (int32_t j = 0; j < definition.row(r)->countSummaryLabels(); ++j)
            EXPECT_EQ(definition.row(r)->getSummaryLabel(j)->getWidth(), wider) << r << " " << j;

    // The new height is measured from the summary's field object and not from the label, because
    // that object is what has to grow; adding 300 makes sure that it really changes.
    const int32_t taller = row->getCells().cell(0)->getSummaryObject(1)->getHeight() + 300;
    EXPECT_EQ(object->resizeContainedObject(label, RECT{corner.x, corner.y, corner.x + wider, corner.y + taller}), 1);
    for (int32_t c = 0; c < row->getCells().getSize(); ++c)
        EXPECT_EQ(row->getCells().cell(c)->getSummaryObject(1)->getHeight(), taller) << c;
    EXPECT_EQ(label->getHeight(), taller) << "the label follows its summary's height";
}

// The word that marks the cross-tab's own format: set when the object is
// made, kept in its records, and cleared on every label made inside it,
// summary labels and total labels, before and after a pivot.
TEST_F(CrossTabObjectTest, OnlyTheCrossTabsOwnFormatIsMarkedAsACrossTab)
{
    // Both rounds use the same steps, so labels made again by a pivot are held to the same rule as
    // the first ones.
    for (bool pivoted : {false, true}) {
        SCOPED_TRACE(pivoted ? "pivoted" : "as made");
        RDCrossTabObject* object = makeFilled();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        definition.getCrossTabStyle()->showSummaryLabels = 1;
        ASSERT_EQ(definition.ensureSummaryLabels(true), Status::Ok);
        if (pivoted) {
            ASSERT_EQ(object->pivot(), Status::Ok);
        }
        ASSERT_NE(object->getDesignObjectFormat(), nullptr);
        EXPECT_EQ(object->getDesignObjectFormat()->getCrossTabOptionWord(), 1);

        std::vector<const RDReportObject*> labels;
        for (int32_t r = 0; r < definition.countRows(); ++r) {
            const RDCrossTabRow* row = definition.row(r);
            for (int32_t j = 0; j < row->countSummaryLabels(); ++j)
                labels.push_back(row->getSummaryLabel(j));
            // Total labels go in even when they are null, so that the count below stays one for
            // each group; the loop over the labels skips the nulls.
            labels.push_back(row->getTotalLabel());
        }
        for (int32_t c = 0; c < definition.countColumns(); ++c) {
            const RDCrossTabColumn* column = definition.column(c);
            for (int32_t j = 0; j < column->countSummaryLabels(); ++j)
                labels.push_back(column->getSummaryLabel(j));
            labels.push_back(column->getTotalLabel());
        }
        // Every group of the labels' direction has one a summary, and a
        // total label each.
        const size_t groups = static_cast<size_t>(definition.countRows() + definition.countColumns());
        const size_t perGroup = static_cast<size_t>(definition.getSummaryCount());
        // The summary labels are on the rows or on the columns, and row 0 tells which. As made,
        // there are 3 rows, 2 columns and 2 summaries with the labels on the rows: 5 total labels
        // and 3 * 2 summary labels, 11 in all.
        const size_t inDirection = static_cast<size_t>(definition.row(0)->countSummaryLabels() > 0
                ? definition.countRows() : definition.countColumns());
        EXPECT_EQ(labels.size(), groups + inDirection * perGroup);
        for (const RDReportObject* label : labels) {
            if (!label)
                continue;
            // A label without a format must stop the test here, as the next line reads through the
            // pointer.
            ASSERT_NE(label->getDesignObjectFormat(), nullptr);
            EXPECT_EQ(label->getDesignObjectFormat()->getCrossTabOptionWord(), 0);
        }

        const Bytes bytes = save(*object);
        stepAside(*object);
        RDCrossTabObject* read = load(bytes);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->getDesignObjectFormat(), nullptr);
        EXPECT_EQ(read->getDesignObjectFormat()->getCrossTabOptionWord(), 1) << "kept in the object's records";
        // Both the written and the read cross-tab go, so the pivoted round starts with an empty
        // report. The pointers in `labels` dangle from here on.
        made.clear();
    }
}

} // namespace
