/*
 * Exercises areas and area pairs: default creation, naming, section numbering, visibility, printed
 * heights, and reading and writing in both the record and the legacy form. The fixture starts each
 * of its tests from a report with the default pairs, and withSections() swaps an area's sections
 * for ones of known height. Round-trip tests write an area or pair to bytes, read it back into a
 * new object and compare the two, often with a sentinel behind the data to show that the reader
 * stopped at the right place. Other tests feed hand-built, shortened or altered bytes to the
 * readers. The last test uses the base fixture, since a legacy area loads without a report around
 * it.
 */
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

class AreaTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // default pairs without checking for them.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    }

    RDArea* area(uint32_t kind, bool header) const
    {
        // Every kind other than page and report ends up at the detail pair, so this helper cannot
        // be used to reach a group.
        RDAreaPair* pair = kind == RDAreaPairCode::PageKind ? m_report.definition->getPageAreaPair()
            : kind == RDAreaPairCode::ReportKind            ? m_report.definition->getReportAreaPair()
                                                            : m_report.definition->getDetailArea();
        return pair->getArea(header);
    }

    // An area of the given pair with `count` detail-like sections of the
    // given heights.
    RDArea* withSections(RDArea* target, std::initializer_list<int32_t> heights)
    {
        // Taking section 0 until none is left avoids skipping any as the rest move down. A removed
        // section belongs to the caller, hence the delete. Emptying an area passes through the
        // step from two sections to one, which can move options from the remaining section to the
        // area.
        while (target->getSectionCount() > 0) {
            RDSection* section = target->getSection(0);
            target->removeSection(section);
            delete section;
        }
        uint16_t number = 0;
        for (int32_t height : heights) {
            // The pair creates the section for the header or footer side, and numbers run from 0
            // in list order to match the positions in the area.
            RDSection* section = target->getOwner()->createSection(target->isHeader(), number++);
            section->setHeight(height);
            EXPECT_TRUE(target->addSection(section));
        }
        return target;
    }

    TestReport m_report;
};

TEST_F(AreaTest, NewReportHasPageReportAndDetailPairsWithAnEmptyDetailFooter)
{
    RDReportDefinition* definition = m_report.definition;
    ASSERT_EQ(definition->getAreaPairCount(), 3);
    // Pairs are held in the order page, report, detail, which differs from the order of the flat
    // section list checked further down.
    EXPECT_EQ(definition->getAreaPair(0)->getKind(), RDAreaPairCode::PageKind);
    EXPECT_EQ(definition->getAreaPair(1)->getKind(), RDAreaPairCode::ReportKind);
    EXPECT_EQ(definition->getAreaPair(2)->getKind(), RDAreaPairCode::DetailKind);
    EXPECT_EQ(definition->getDetailArea()->getFooterArea()->getSectionCount(), 0);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(definition->getAreaPair(i)->getHeaderArea()->getSectionCount(), 1);
        EXPECT_EQ(definition->getAreaPair(i)->getFooterArea()->getSectionCount(), 1);
    }
    // Report header, page header, detail, report footer, page footer.
    ASSERT_EQ(definition->getSections().getSize(), 5);
    EXPECT_EQ(definition->getSections().section(0)->getSectionCode().getKind(), RDAreaPairCode::ReportKind);
    EXPECT_EQ(definition->getSections().section(2)->getSectionCode().getKind(), RDAreaPairCode::DetailKind);
    EXPECT_EQ(definition->getSections().section(4)->getSectionCode().getKind(), RDAreaPairCode::PageKind);
}

TEST_F(AreaTest, AreasAndSectionsAreNamedFromTheirKindAtOnce)
{
    struct Case {
        uint32_t kind;
        bool header;
        const char16_t* area;
        const char16_t* section;
    };
    const Case cases[] = {
        {RDAreaPairCode::PageKind, true, u"PageHeaderArea1", u"PageHeaderSection1"},
        {RDAreaPairCode::PageKind, false, u"PageFooterArea1", u"PageFooterSection1"},
        {RDAreaPairCode::ReportKind, true, u"ReportHeaderArea1", u"ReportHeaderSection1"},
        {RDAreaPairCode::ReportKind, false, u"ReportFooterArea1", u"ReportFooterSection1"},
        {RDAreaPairCode::DetailKind, true, u"DetailArea1", u"DetailSection1"},
        {RDAreaPairCode::DetailKind, false, u"DetailFooter1", nullptr},
    };
    for (const Case& entry : cases) {
        RDArea* target = area(entry.kind, entry.header);
        EXPECT_EQ(target->getName(), CString(entry.area));
        // The detail footer starts without sections, so its entry has a null name and
        // getSection(0) is not called for it.
        if (entry.section) {
            EXPECT_EQ(target->getSection(0)->getName(), CString(entry.section));
        }
    }
    // Group index 0 gives names ending in 1. The names are in place right after insertion, with no
    // separate naming step.
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    EXPECT_EQ(group->getHeaderArea()->getName(), CString(u"GroupHeaderArea1"));
    EXPECT_EQ(group->getFooterArea()->getSection(0)->getName(), CString(u"GroupFooterSection1"));
}

TEST_F(AreaTest, DisplayNameIsTheOnlySectionsNameOrTheAreasKind)
{
    // The detail footer has no section to borrow a name from and falls back to the kind's text,
    // while the page header has exactly one and shows that section's name.
    EXPECT_EQ(area(RDAreaPairCode::DetailKind, false)->getDisplayName(), CString(u"Details"));
    EXPECT_EQ(area(RDAreaPairCode::PageKind, true)->getDisplayName(), CString(u"PageHeaderSection1"));
    struct Case {
        uint32_t kind;
        bool header;
        const char16_t* name;
    };
    for (const Case& entry : {Case{RDAreaPairCode::PageKind, true, u"Page Header"},
             Case{RDAreaPairCode::PageKind, false, u"Page Footer"}, Case{RDAreaPairCode::ReportKind, true, u"Report Header"},
             Case{RDAreaPairCode::ReportKind, false, u"Report Footer"}, Case{RDAreaPairCode::DetailKind, true, u"Details"}}) {
        // With two sections no single name fits, so the text for the area's kind is expected
        // instead.
        EXPECT_EQ(withSections(area(entry.kind, entry.header), {100, 100})->getDisplayName(), CString(entry.name));
    }
    auto* group = new RDGroupAreaPair(1, m_report.definition);
    ASSERT_TRUE(m_report.definition->restoreGroupAreaPair(group, 0));
    // An empty area and one with three sections both fall back to the group text, so having
    // exactly one section is what brings the section's own name.
    EXPECT_EQ(withSections(group->getHeaderArea(), {})->getDisplayName(), CString(u"Group Header #1"));
    EXPECT_EQ(withSections(group->getFooterArea(), {1, 2, 3})->getDisplayName(), CString(u"Group Footer #1"));
}

TEST_F(AreaTest, InsertingSectionZeroRenumbersTheOthers)
{
    RDArea* detail = withSections(area(RDAreaPairCode::DetailKind, true), {100, 200, 300});
    // insertSection takes no position argument: the number 0 given here is what places the section
    // at the front.
    RDSection* added = detail->getOwner()->createSection(true, 0);
    ASSERT_TRUE(detail->insertSection(added));
    ASSERT_EQ(detail->getSectionCount(), 4);
    EXPECT_EQ(detail->getSection(0), added);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(detail->getSection(i)->getNumber(), i);
    // The section of height 100 was first and is now second, which shows that the old ones were
    // shifted and not replaced.
    EXPECT_EQ(detail->getSection(1)->getHeight(), 100);
}

TEST_F(AreaTest, RemovingTheSecondOfTwoSectionsMovesThePageControlOptionsToTheArea)
{
    RDArea* detail = withSections(area(RDAreaPairCode::DetailKind, true), {100, 200});
    RDSection* first = detail->getSection(0);
    RDSection* second = detail->getSection(1);
    // Page control options are set on the section that stays. Once it is the only section left,
    // the area is expected to carry them in its place.
    RDSectionOptions& options = first->getDesignOptions();
    options.newPageBefore = 1;
    options.newPageAfter = 1;
    options.resetPageNumberAfter = 1;
    options.printAtBottomOfPage = 1;
    options.underlaySection = 1;
    options.setAreaWord(9);
    RDFormulaFieldDefinition* formulas[4];
    // Each of these condition formulas has to move together with the options, so the area must end
    // up with the same pointers and the section with null under the same ids.
    const int32_t ids[] = {61, 62, 65, 66};
    for (int i = 0; i < 4; ++i) {
        formulas[i] = m_report.addFormula(u"f", u"true");
        options.setConditionFormula(formulas[i], ids[i]);
    }
    // Going from two sections to one triggers the move. The removed section's own options play no
    // part in the checks below.
    ASSERT_TRUE(detail->removeSection(second));
    delete second;
    const RDSectionOptions& areaOptions = detail->getAreaOptions();
    EXPECT_EQ(areaOptions.newPageBefore, 1);
    EXPECT_EQ(areaOptions.newPageAfter, 1);
    EXPECT_EQ(areaOptions.resetPageNumberAfter, 1);
    EXPECT_EQ(areaOptions.printAtBottomOfPage, 1);
    EXPECT_EQ(areaOptions.getAreaWord(), 9);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(areaOptions.getConditionFormula(ids[i]), formulas[i]);
        EXPECT_EQ(first->getDesignOptions().getConditionFormula(ids[i]), nullptr);
    }
    // The options are moved and not copied: the section's values go back to 0, so the same page
    // break is not held in two places.
    EXPECT_EQ(first->getDesignOptions().newPageBefore, 0);
    EXPECT_EQ(first->getDesignOptions().printAtBottomOfPage, 0);
    // Options that stay with the section are not moved.
    EXPECT_EQ(first->getDesignOptions().underlaySection, 1);
    EXPECT_EQ(first->getNumber(), 0);
}

TEST_F(AreaTest, HiddenTestsLookAtTheAreaFirstAndThenAtEverySection)
{
    struct Case {
        const char* what;
        int16_t areaPrinted;
        const char16_t* areaFormula;
        std::vector<int16_t> sectionsPrinted;
        bool hidden;
    };
    // An area switched off without a formula is hidden whatever its sections say. With a formula
    // the off switch no longer decides by itself, and the sections are looked at next. The area is
    // then hidden if no section is visible, which also holds for an area with no sections.
    const std::vector<Case> cases = {
        {"area off without formula", 0, nullptr, {1, 1}, true},
        {"area off with a formula text", 0, u"x", {1}, false},
        {"area on, all sections off", 1, nullptr, {0, 0}, true},
        {"area on, one section on", 1, nullptr, {0, 1}, false},
        {"area on, no sections", 1, nullptr, {}, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDArea* target = area(RDAreaPairCode::ReportKind, true);
        // All cases share the one report header area, so the sections of the previous case have to
        // go first.
        while (target->getSectionCount() > 0) {
            RDSection* section = target->getSection(0);
            target->removeSection(section);
            delete section;
        }
        uint16_t number = 0;
        for (int16_t printed : entry.sectionsPrinted) {
            RDSection* section = target->getOwner()->createSection(true, number++);
            section->getDesignOptions().visible = printed;
            target->addSection(section);
        }
        target->getAreaOptions().visible = entry.areaPrinted;
        // Passing null matters as well: it clears the formula that the second case left on the
        // shared area, which would otherwise affect the cases after it.
        target->getAreaOptions().setConditionFormula(
            entry.areaFormula ? m_report.addFormula(u"f", entry.areaFormula) : nullptr, RDSectionOptions::PrintedFormula);
        EXPECT_EQ(target->isHidden(), entry.hidden);
    }
}

TEST_F(AreaTest, DrillDownOnlyAreasMakeThePairDrillDownHidden)
{
    RDAreaPair* pair = m_report.definition->getReportAreaPair();
    EXPECT_FALSE(pair->isDrillDownHidden());
    EXPECT_TRUE(pair->isDrillDownVisible());
    // Turning showArea off makes this one area drill-down only. The pair does not count as
    // drill-down hidden yet, because its footer still shows.
    pair->getHeaderArea()->getAreaOptions().showArea = 0;
    EXPECT_TRUE(pair->getHeaderArea()->isDrillDownOnly());
    EXPECT_FALSE(pair->isDrillDownHidden());
    // The footer is hidden outright and not merely drill-down only, yet it counts towards the
    // pair's drill-down hidden state. Both sides now meet the condition.
    pair->getFooterArea()->getAreaOptions().visible = 0;
    EXPECT_TRUE(pair->getFooterArea()->isHiddenOrDrillDownHidden());
    EXPECT_TRUE(pair->isDrillDownHidden());
    // The header can still appear on drill-down, so the pair as a whole is not hidden.
    EXPECT_FALSE(pair->isHidden());
}

TEST_F(AreaTest, PrintedHeightsAddRunsAndOverlayUnderlayingSections)
{
    struct Section {
        int32_t height;
        bool underlay;
    };
    struct Case {
        std::vector<Section> sections;
        int32_t maximum;
    };
    // An underlaying section starts at the current offset but does not advance it, and the result
    // is the lowest edge reached. In the second case the offset is 100 after the first section,
    // the underlay reaches 300, and the last section also starts at 100 and reaches 400. In the
    // fourth case both sections start at 0, so the taller one gives 300.
    const std::vector<Case> cases = {
        {{{200, true}, {100, false}, {100, false}}, 200},
        {{{100, false}, {200, true}, {300, false}}, 400},
        {{{100, false}, {200, false}}, 300},
        {{{300, true}, {100, true}}, 300},
        {{}, 0},
    };
    for (const Case& entry : cases) {
        RDArea* target = area(RDAreaPairCode::ReportKind, true);
        while (target->getSectionCount() > 0) {
            RDSection* section = target->getSection(0);
            target->removeSection(section);
            delete section;
        }
        uint16_t number = 0;
        for (const Section& wanted : entry.sections) {
            RDSection* section = target->getOwner()->createSection(true, number++);
            section->setHeight(wanted.height);
            section->getDesignOptions().underlaySection = wanted.underlay ? 1 : 0;
            target->addSection(section);
        }
        EXPECT_EQ(target->getMaximumPrintedHeight(), entry.maximum);
        // No section or area has a condition formula here, so nothing is uncertain and the minimum
        // equals the maximum.
        EXPECT_EQ(target->getMinimumPrintedHeight(), entry.maximum);
    }
}

TEST_F(AreaTest, MinimumAndMaximumHeightsDifferOnConditionalSections)
{
    RDArea* target = withSections(area(RDAreaPairCode::ReportKind, true), {100, 200});
    // A section with a print condition may or may not appear. It adds nothing to the minimum,
    // which leaves 100, and its full height to the maximum, 100 + 200 = 300.
    target->getSection(1)->getDesignOptions().setConditionFormula(m_report.addFormula(u"f", u"x"),
        RDSectionOptions::PrintedFormula);
    EXPECT_EQ(target->getMinimumPrintedHeight(), 100);
    EXPECT_EQ(target->getMaximumPrintedHeight(), 300);
    // A condition on the area itself puts all of its sections in doubt, so the minimum drops to 0
    // while the maximum stays at 300.
    target->getAreaOptions().setConditionFormula(m_report.addFormula(u"g", u"y"), RDSectionOptions::PrintedFormula);
    EXPECT_EQ(target->getMinimumPrintedHeight(), 0);
    EXPECT_EQ(target->getMaximumPrintedHeight(), 300);
}

TEST_F(AreaTest, StackedPageFooterCountsOnlyItsTallestSection)
{
    RDArea* footer = withSections(area(RDAreaPairCode::PageKind, false), {100, 400, 250});
    // With this option on, the footer's sections share the same space and the height is that of
    // the tallest visible one. The section of 400 is switched off, so 250 is left as the tallest.
    footer->getAreaOptions().reserveMinimumPageFooter = 1;
    footer->getSection(1)->getDesignOptions().visible = 0;
    EXPECT_EQ(footer->getMaximumPrintedHeight(), 250);
    // With the option off the visible sections are stacked again, giving 100 + 250 = 350. The
    // hidden section still adds nothing.
    footer->getAreaOptions().reserveMinimumPageFooter = 0;
    EXPECT_EQ(footer->getMaximumPrintedHeight(), 350);
}

TEST_F(AreaTest, NonUnderlaySectionsAreCountedWithoutTheUnderlayingOnes)
{
    RDArea* target = withSections(area(RDAreaPairCode::DetailKind, true), {1, 2, 3});
    target->getSection(0)->getDesignOptions().underlaySection = 1;
    // The index counts just the sections that do not underlay, so index 0 skips the first section
    // and gives the second. An index past the last match gives null.
    EXPECT_EQ(target->getNonUnderlaySection(0), target->getSection(1));
    EXPECT_EQ(target->getNonUnderlaySection(1), target->getSection(2));
    EXPECT_EQ(target->getNonUnderlaySection(2), nullptr);
}

TEST_F(AreaTest, AreaRecordsRoundTripWithTheirSectionsAndObjects)
{
    RDArea* source = withSections(area(RDAreaPairCode::DetailKind, true), {220, 500});
    source->setAreaValue(-17);
    source->setAreaWord(3);
    source->getAreaOptions().keepTogether = 0;
    // The rectangle is left, top, right, bottom, so the object read back must have its top at 20
    // and a width of 110 - 10 = 100.
    place(source->getSection(1), RECT{10, 20, 110, 220}, TestObject::Kind::text);
    source->getSection(1)->addGuideline(150);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            // A nonzero status ends the writing at once and is handed to the caller. The sentinel
            // written after the area is read back below, which fails if the area's reader takes
            // too few or too many bytes.
            if (uint32_t status = source->store(archive))
                return status;
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_report, bytes);
        RDArea read;
        // The area starts out empty and is given the detail pair as its owner, but it is not put
        // into that pair. The report's own detail area stays as it was.
        ASSERT_EQ(read.read(*reader, m_report.definition->getDetailArea()), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(read.getAreaValue(), -17);
        EXPECT_EQ(read.getAreaWord(), 3);
        EXPECT_EQ(read.getAreaOptions().keepTogether, 0);
        EXPECT_EQ(read.getAreaCode(), source->getAreaCode());
        ASSERT_EQ(read.getSectionCount(), 2);
        RDSection* section = read.getSection(1);
        EXPECT_EQ(section->getNumber(), 1);
        EXPECT_EQ(section->getHeight(), 500);
        // The back pointers must lead to the newly read objects. A section still pointing at the
        // source area would pass the value checks but belong to the wrong parent.
        EXPECT_EQ(section->getArea(), &read);
        EXPECT_EQ(section->GetRuntimeClass(), RUNTIME_CLASS(RDDetailSection));
        ASSERT_EQ(section->getObjectCount(), 1);
        EXPECT_EQ(section->getObject(0)->getTopLeft().y, 20);
        EXPECT_EQ(section->getObject(0)->getWidth(), 100);
        EXPECT_EQ(section->getObject(0)->getSection(), section);
        EXPECT_EQ(section->getGuidelineCount(), 1);
    }
}

TEST_F(AreaTest, AreaRecordEndingAfterTheSectionCountReadsWithoutTheLaterFields)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
        // The record is built by hand and ends after the area value 5 and a section count of 0.
        // The area code, the options and the closing record follow as usual, so the short body is
        // the one thing out of the ordinary.
        if (uint32_t status = archive.beginRecord(RDArea::RecordTag, 0x700, 4))
            return status;
        if (uint32_t status = archive.writeLong(5))
            return status;
        if (uint32_t status = archive.writeWord(0))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        if (uint32_t status = RDAreaCode(4, 0, 1).store(archive))
            return status;
        if (uint32_t status = RDSectionOptions(4, 1, 0).store(archive))
            return status;
        if (uint32_t status = archive.beginRecord(RDArea::EndTag, 0x700, 0))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDArea read;
    ASSERT_EQ(read.read(*reader, m_report.definition->getDetailArea()), Status::Ok);
    EXPECT_EQ(read.getAreaValue(), 5);
    // Fields that the record ends before keep their defaults: an area word of 0 and an undefined
    // tag. A short record is accepted and not treated as an error.
    EXPECT_EQ(read.getAreaWord(), 0);
    EXPECT_FALSE(read.getXmlTag()->isDefined());
    EXPECT_EQ(read.getSectionCount(), 0);
}

TEST_F(AreaTest, EveryPairKindRoundTripsThroughReadAreaPair)
{
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    group->setRepeatGroupHeader(1);
    group->setGroupIndent(-360);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    auto* detail = static_cast<RDDetailArea*>(m_report.definition->getDetailArea());
    detail->setCopiesToPrint(3);
    // With the group inserted, the loop covers the page, report, group and detail pairs, so
    // readAreaPair has to pick the right class for each one.
    for (int32_t i = 0; i < m_report.definition->getAreaPairCount(); ++i) {
        RDAreaPair* pair = m_report.definition->getAreaPair(i);
        SCOPED_TRACE(pair->getKind());
        Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = pair->store(archive))
                return status;
            return writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDAreaPair* read = nullptr;
        ASSERT_EQ(readAreaPair(*reader, read), Status::Ok);
        // The pair that was read belongs to the caller. It refers to the report definition but is
        // not inserted there, so the definition will not delete it.
        std::unique_ptr<RDAreaPair> owner(read);
        expectSentinel(*reader);
        EXPECT_EQ(read->GetRuntimeClass(), pair->GetRuntimeClass());
        EXPECT_EQ(read->getAreaPairCode(), pair->getAreaPairCode());
        EXPECT_EQ(read->getReportDefinition(), m_report.definition);
        EXPECT_EQ(read->getHeaderArea()->getSectionCount(), pair->getHeaderArea()->getSectionCount());
        EXPECT_EQ(read->getFooterArea()->getSectionCount(), pair->getFooterArea()->getSectionCount());
        // The casts give null for the other kinds, so the values set at the top are compared just
        // on the pair that has them.
        if (auto* readGroup = dynamic_cast<RDGroupAreaPair*>(read)) {
            EXPECT_EQ(readGroup->getRepeatGroupHeader(), 1);
            EXPECT_EQ(readGroup->getGroupIndent(), -360);
            EXPECT_TRUE(readGroup->getGroupOptions().isAttached());
            // The group options must name the new pair as their owner. The source pair would be
            // wrong, as it has its own lifetime.
            EXPECT_EQ(readGroup->getGroupOptions().getOwner(), readGroup);
        }
        if (auto* readDetail = dynamic_cast<RDDetailArea*>(read)) {
            EXPECT_EQ(readDetail->getCopiesToPrint(), 3);
        }
    }
}

TEST_F(AreaTest, GroupRecordEndingAfterTheTwoShortsReadsWithIndentZeroAndNoTag)
{
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        // The opening record holds two shorts and then ends, with no indent and no tag. The pair
        // code, header area, footer area, group options and closing record follow in the order in
        // which the reader takes them.
        if (uint32_t status = archive.beginRecord(136, 0x700, 1))
            return status;
        if (uint32_t status = archive.writeShort(1))
            return status;
        if (uint32_t status = archive.writeShort(1))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        if (uint32_t status = group->getAreaPairCode().store(archive))
            return status;
        if (uint32_t status = group->getHeaderArea()->store(archive))
            return status;
        if (uint32_t status = group->getFooterArea()->store(archive))
            return status;
        if (uint32_t status = group->getGroupOptions().store(archive))
            return status;
        if (uint32_t status = archive.beginRecord(137, 0x700, 0))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDAreaPair* read = nullptr;
    ASSERT_EQ(readAreaPair(*reader, read), Status::Ok);
    std::unique_ptr<RDAreaPair> owner(read);
    // The static cast relies on the opening record above producing a group pair. A different tag
    // there would make it invalid.
    auto* readGroup = static_cast<RDGroupAreaPair*>(read);
    EXPECT_EQ(readGroup->getKeepGroupTogether(), 1);
    // The missing indent reads as 0 and the missing tag leaves an empty name, while the two shorts
    // that are present are still taken from the record.
    EXPECT_EQ(readGroup->getGroupIndent(), 0);
    EXPECT_TRUE(readGroup->getXmlTag()->getName().IsEmpty());
}

TEST_F(AreaTest, ClosingRecordInPlaceOfAnOpeningOneIsRefused)
{
    for (uint16_t tag : {uint16_t{131}, uint16_t{138}, uint16_t{140}}) {
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = archive.beginRecord(tag, 0x700, 0))
                return status;
            return archive.endRecord();
        });
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDAreaPair* read = nullptr;
        // The stream starts with a closing record, so there is no pair to build. The status says
        // so and the pointer stays null, which leaves the caller nothing to delete.
        EXPECT_EQ(readAreaPair(*reader, read), Status::NotSupported) << tag;
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(AreaTest, TruncatedPairRecordsNeverCrashAndAlwaysFail)
{
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    place(group->getHeaderArea()->getSection(0), RECT{0, 0, 10, 10}, TestObject::Kind::field);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return group->store(archive); });
    // Cuts fall at 0, 3, 6 and so on, below the full size. That includes an empty stream and
    // leaves out the complete one, so each read has to fail.
    for (size_t length = 0; length < bytes.size(); length += 3) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        auto reader = readerOf(ArchiveKind::plain, &m_report, cut);
        RDAreaPair* read = nullptr;
        EXPECT_NE(readAreaPair(*reader, read), Status::Ok) << length;
        // A read that fails midway must clean up whatever it had built and must not hand out a
        // partial pair.
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(AreaTest, DamagedPairRecordsEndWithAStatusAndLeaveNothingBehind)
{
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    group->getHeaderArea()->getSection(0)->addGuideline(100);
    place(group->getHeaderArea()->getSection(0), RECT{0, 0, 10, 10}, TestObject::Kind::text);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return group->store(archive); });
    // The masks take turns by position: byte 0 is changed with 0x01, byte 1 with 0x80, byte 2 with
    // 0xFF, byte 3 with 0x01 again. None of them is zero, so every pass really alters its byte.
    const uint8_t flips[] = {0x01, 0x80, 0xFF};
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes damaged = bytes;
        damaged[at] ^= flips[at % 3];
        auto reader = readerOf(ArchiveKind::plain, &m_report, damaged);
        RDAreaPair* read = nullptr;
        // Either outcome is allowed, since a changed byte may sit in a plain value and still read
        // well. What is checked is that the status and the pointer agree.
        uint32_t status = readAreaPair(*reader, read);
        // A pair comes back exactly when the read succeeded.
        EXPECT_EQ(status == Status::Ok, read != nullptr) << at;
        // Deleting null does nothing, so this line serves both outcomes.
        delete read;
    }
}

TEST_F(AreaTest, LevelsOfThePairs)
{
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    // Page and detail pairs stand outside the nesting and give -1. The report pair is level 0, and
    // the first group comes one level below it.
    EXPECT_EQ(m_report.definition->getPageAreaPair()->getLevel(), -1);
    EXPECT_EQ(m_report.definition->getReportAreaPair()->getLevel(), 0);
    EXPECT_EQ(group->getLevel(), 1);
    EXPECT_EQ(m_report.definition->getDetailArea()->getLevel(), -1);
}

TEST_F(AreaTest, XmlTagsOfPairsAndAreasAreNamedAndRegistered)
{
    RDAreaPair* page = m_report.definition->getPageAreaPair();
    // The tag gets its name and flag when it is prepared, so this call has to come before the
    // checks on them.
    ASSERT_EQ(page->prepareXmlTag(), Status::Ok);
    EXPECT_EQ(page->getXmlTag()->getName(), CString(u"FormattedAreaPair"));
    EXPECT_EQ(page->getXmlTag()->getFlag(), 1);
    ASSERT_EQ(page->getHeaderArea()->prepareXmlTag(), Status::Ok);
    EXPECT_EQ(page->getHeaderArea()->getXmlTag()->getName(), CString(u"FormattedArea"));
    RDAreaPair* report = m_report.definition->getReportAreaPair();
    // This has to be set before the report pair's tag is prepared, because it decides the name.
    // The tag then takes an object name with flag 0, where the page pair above got the general
    // name with flag 1.
    m_report.definition->setXmlUseObjectNames(true);
    ASSERT_EQ(report->prepareXmlTag(), Status::Ok);
    EXPECT_EQ(report->getXmlTag()->getName(), CString(u"ReportArea"));
    EXPECT_EQ(report->getXmlTag()->getFlag(), 0);
    // A result of 0 means the name is taken: preparing the tag also registered its name with the
    // definition.
    EXPECT_EQ(m_report.definition->isXmlNameUnused(u"ReportArea"), 0);
    // A pair built without a report definition has nowhere to register a name, so preparing its
    // tag is refused with a status.
    RDGroupAreaPair orphan;
    EXPECT_EQ(orphan.prepareXmlTag(), Status::NotSupported);
}

} // namespace

namespace {

// The legacy form of an area without sections, with `version` as its own
// version word.
uint32_t writeLegacyArea(CSArchive& archive, uint16_t version)
{
    // Each write below runs just while the status is still 0, so the first failure stops the rest
    // and is what the function returns. The order of the writes is the format itself and must
    // match what RDArea::serialize reads.
    uint32_t status = archive.writeStringSafe(u"OldFooter");
    if (status == 0)
        status = archive.writeLongSafe(7);
    if (status == 0)
        status = archive.writeWordSafe(version);
    // Options: version 0x501, the kind, eleven words, the colour and the
    // free-form switch, then version 0x500 and ten absent formulas.
    if (status == 0)
        status = archive.writeWordSafe(static_cast<uint16_t>(0x501));
    if (status == 0)
        status = archive.writeShortSafe(3);
    const uint16_t words[] = {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    for (uint16_t word : words) {
        if (status == 0)
            status = archive.writeWordSafe(word);
    }
    // The top byte is set on purpose: loading is expected to drop it, so 0x01ABCDEF comes back as
    // 0x00ABCDEF.
    if (status == 0)
        status = archive.writeDwordSafe(0x01ABCDEF);
    if (status == 0)
        status = archive.writeWordSafe(static_cast<uint16_t>(0));
    if (status == 0)
        status = archive.writeWordSafe(static_cast<uint16_t>(0x500));
    for (int i = 0; i < 11 && status == 0; ++i)
        status = archive.writeObjectSafe(nullptr);
    // The code: pair (kind 3, group 2), area (footer).
    const uint16_t code[] = {0x500, 3, 2, 0x500, 0};
    for (uint16_t word : code) {
        if (status == 0)
            status = archive.writeWordSafe(word);
    }
    if (status == 0)
        status = archive.writeLongSafe(0);
    // The last long comes back as the area value, so reading 42 also shows that everything before
    // it was consumed at the right size.
    if (status == 0)
        status = archive.writeLongSafe(42);
    return status;
}

TEST_F(ReportTest, LegacyAreaLoadsItsNameOptionsCodeAndValue)
{
    LegacyBytes stored([](CSArchive& archive) { return writeLegacyArea(archive, 0x500); });
    RDArea area;
    // The archive is opened for reading here, so serialize fills the area from the stored bytes.
    // The area has no owner or report, and loading must work without them.
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return area.serialize(archive); }), Status::Ok);
    EXPECT_EQ(area.getName(), CString(u"OldFooter"));
    EXPECT_EQ(area.getAreaOptions().areaPairKind, 3u);
    EXPECT_EQ(area.getAreaOptions().showArea, 0);
    EXPECT_EQ(area.getAreaOptions().newPageAfter, 1);
    EXPECT_EQ(area.getAreaOptions().backColour, 0x00ABCDEFu);
    EXPECT_EQ(area.getAreaOptions().freeFormPlacement, 0);
    EXPECT_EQ(area.getAreaCode(), RDAreaCode(3, 2, 0));
    EXPECT_EQ(area.getSectionCount(), 0);
    EXPECT_EQ(area.getAreaValue(), 42);

    // Just the area's own version word differs from the bytes that loaded above, so the refusal
    // can be put down to that word alone.
    LegacyBytes wrong([](CSArchive& archive) { return writeLegacyArea(archive, 0x501); });
    RDArea refused;
    EXPECT_EQ(wrong.read([&](CSArchive& archive) { return refused.serialize(archive); }), Status::BadVersion);
}

} // namespace
