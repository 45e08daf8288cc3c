// The formatted section: which objects make it continue, the hit test, the
// text search in reading order both ways, repetition on horizontal pages
// and the clipped drawing that puts each object back as it was.
#include "formatting/pages/PFFormattedSection.h"

#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "report/formulas/FLFormulaState.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pagestest::DrawingObjectDouble;
using pagestest::ObjectProbe;

// The third argument of the area code is 1 for a header and 0 for a footer, so a kind and this
// flag together choose the area a section prints for.
std::unique_ptr<RDSection> makeSection(uint32_t kind, bool header)
{
    auto section = std::make_unique<RDSection>();
    section->setSectionCode(RDSectionCode(RDAreaCode(kind, 0, header ? 1 : 0), 0));
    return section;
}

// A counted section released at the end of the test.
struct SectionHolder {
    // Holds one reference for the life of the test, taken here and given back in the destructor.
    // The printed section is passed as a bare pointer and may be null, as many tests below do.
    explicit SectionHolder(RDSection* printed) : section(new PFFormattedSection(printed, 0)) { section->addRef(); }
    ~SectionHolder() { section->release(); }
    ObjectProbe* add(RECT bounds, RDReportObject* object = nullptr)
    {
        // The probe is told its section and is then added to it as well. The test never deletes a
        // probe; it keeps the returned pointer just to set fields and read results.
        auto* probe = new ObjectProbe(object, section, bounds);
        EXPECT_EQ(section->addObject(probe), 0u);
        return probe;
    }
    PFFormattedSection* section;
};

TEST(SectionContinuationTest, OnlyPageFootersIgnoreAContinuingObject)
{
    struct Case {
        uint32_t kind;
        bool header;
        uint16_t objectContinues;
        uint16_t expected;
    };
    // The first two rows differ in the header flag alone: a page footer stays at 0 while a page
    // header takes over the 1. The last row shows that a section stays at 0 when its object
    // doesn't continue.
    const Case cases[] = {{RDAreaPairCode::PageKind, false, 1, 0}, {RDAreaPairCode::PageKind, true, 1, 1},
        {RDAreaPairCode::DetailKind, true, 1, 1}, {RDAreaPairCode::GroupKind, false, 1, 1},
        {RDAreaPairCode::DetailKind, true, 0, 0}};
    for (const Case& c : cases) {
        // Declared before the holder, so it is destroyed after it and the section's pointer stays
        // valid until the release.
        auto printed = makeSection(c.kind, c.header);
        SectionHolder holder(printed.get());
        auto* object = new ObjectProbe(nullptr, holder.section, RECT{0, 0, 100, 100});
        // Set before addObject, because nothing else is called before the section's own flag is
        // read. The holder's add() would add the probe before the flag could be set.
        object->continuesOnNextPage = c.objectContinues;
        ASSERT_EQ(holder.section->addObject(object), 0u);
        EXPECT_EQ(holder.section->continuesOnNextPage, c.expected) << c.kind << " " << c.header;
    }
}

TEST(SectionHitTest, TheLastObjectDrawnThatIsNoLineOrBox)
{
    SectionHolder holder(nullptr);
    DrawingObjectDouble line;
    ObjectProbe* under = holder.add(RECT{0, 0, 1000, 1000});
    ObjectProbe* over = holder.add(RECT{500, 500, 1500, 1500});
    // Covers both other objects and is added last, so it would win every hit below if lines were
    // not passed over.
    holder.add(RECT{0, 0, 2000, 2000}, &line);
    struct Case {
        POINT point;
        ObjectProbe* expected;
    };
    // At 700,700 both probes match and the later one wins. The right and bottom edges lie outside
    // an object: 1499,1499 still hits the one ending at 1500, and 1500,1500 is left with the line
    // alone, which gives null.
    const Case cases[] = {{{100, 100}, under}, {{700, 700}, over}, {{1499, 1499}, over}, {{1500, 1500}, nullptr},
        {{1800, 100}, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(holder.section->hitTestObject(c.point), c.expected) << c.point.x << "," << c.point.y;
    EXPECT_EQ(holder.section->indexOfObject(over), 1);
    // Null gives 0, which is also the index of the first object, so the result alone doesn't tell
    // a missing object from the first one.
    EXPECT_EQ(holder.section->indexOfObject(nullptr), 0);
}

// Three objects added out of reading order: C (bottom), A (top left), B
// (top right).
class SectionSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of adding fixes the list indices: C is 0, A is 1, B is 2. Reading order goes
        // by top and then by left, which gives A, B, C. The indices expected in the tests below
        // are list indices, not places in reading order.
        c = holder.add(RECT{0, 900, 100, 1000});
        a = holder.add(RECT{0, 100, 100, 200});
        b = holder.add(RECT{500, 100, 600, 200});
        a->text = u"no match here";
        b->text = u"one cat";
        c->text = u"cat, cat and cat";
    }
    SectionHolder holder{nullptr};
    ObjectProbe* a = nullptr;
    ObjectProbe* b = nullptr;
    ObjectProbe* c = nullptr;
};

TEST_F(SectionSearchTest, ForwardVisitsTheObjectsInReadingOrder)
{
    // The index is both input and output: -1 starts a new search, and each call leaves the list
    // index of the object to search next, so a caller passes the same variable again to go on.
    int32_t index = -1;
    uint32_t found = 0;
    ASSERT_TRUE(holder.section->findText(u"cat", index, found, 1));
    EXPECT_EQ(found, 4u);
    // A comes first in reading order and was searched once without a match before B gave position
    // 4 in "one cat".
    EXPECT_EQ(a->searches, 1);
    // The walk stands on C next.
    EXPECT_EQ(index, 0);
    found = 0;
    ASSERT_TRUE(holder.section->findText(u"cat", index, found, 1));
    EXPECT_EQ(found, 0u);
    // C was the last object in reading order, so the index is now the end mark of a forward
    // search. The next call finds nothing, even though C holds two more matches.
    EXPECT_EQ(index, 0x7FFFFFFF);
    EXPECT_FALSE(holder.section->findText(u"cat", index, found, 1));
    // A negative index other than -1 is accepted too. With no match the walk still runs to the end
    // and leaves the end mark.
    index = -5;
    EXPECT_FALSE(holder.section->findText(u"dog", index, found, 1));
    EXPECT_EQ(index, 0x7FFFFFFF);
}

TEST_F(SectionSearchTest, BackwardReportsTheLastMatchOfAnObjectReached)
{
    // For a backward search -1 means starting at the end of the reading order. The position 0
    // passed with it sets no limit: C is still searched as a whole and gives 13, the last of its
    // matches at 0, 5 and 13.
    int32_t index = -1;
    uint32_t found = 0;
    ASSERT_TRUE(holder.section->findText(u"cat", index, found, 0));
    // C is last in reading order: its third match.
    EXPECT_EQ(found, 13u);
    EXPECT_EQ(index, 2);
    // Going on from B, the one before C.
    found = 0xFFFF;
    // With an index that names an object, the position passed in is an upper limit for matches in
    // that object. 0xFFFF lies beyond the end of B's text, so the whole of it counts.
    ASSERT_TRUE(holder.section->findText(u"cat", index, found, 0));
    EXPECT_EQ(found, 4u);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(holder.section->findText(u"cat", index, found, 0));
    // A backward search that runs out leaves -1, the same value that starts one. A caller has to
    // stop on the false result and not look at the index.
    EXPECT_EQ(index, -1);
}

TEST_F(SectionSearchTest, BackwardInTheStartingObjectStopsBeforeThePosition)
{
    // C has matches at 0, 5 and 13. A match must begin before the limit but may reach past it:
    // from 6 the one covering 5 to 7 is still found, while from 5 it is not. The limit holds for
    // the starting object alone, so from 0 the search moves to B and reports 4.
    struct Case {
        uint32_t from;
        bool matched;
        uint32_t found;
    };
    // Before 13 the last match begins at 5; before 5 at 0; before 0 none
    // in C, so B's match is next.
    const Case cases[] = {{13, true, 5}, {6, true, 5}, {5, true, 0}, {0, true, 4}};
    for (const Case& c : cases) {
        int32_t index = 0; // C
        uint32_t found = c.from;
        EXPECT_EQ(holder.section->findText(u"cat", index, found, 0), c.matched) << c.from;
        EXPECT_EQ(found, c.found) << c.from;
    }
}

TEST_F(SectionSearchTest, AGridEndsAtItsFirstMatch)
{
    // The same backward search gave 13 when C was no grid. For a grid the first match, at 0, is
    // reported in this direction too.
    c->grid = true;
    int32_t index = -1;
    uint32_t found = 0;
    ASSERT_TRUE(holder.section->findText(u"cat", index, found, 0));
    EXPECT_EQ(found, 0u);
}

TEST(SectionHorizontalPagesTest, RepeatingObjectsAreClonedOnePageWidthApart)
{
    SectionHolder holder(nullptr);
    ObjectProbe* repeating = holder.add(RECT{100, 0, 600, 200});
    ObjectProbe* fixed = holder.add(RECT{700, 0, 900, 200});
    ObjectProbe* failing = holder.add(RECT{1000, 0, 1200, 200});
    repeating->repeats = true;
    // This object asks to be repeated but can't be cloned. It must stay in the list as it is and
    // not stop the others from being repeated.
    failing->repeats = true;
    failing->clonable = false;
    EXPECT_EQ(holder.section->repeatObjectsOnHorizontalPages(2, 12000), 2);
    const PFFormattedReportObjectList& objects = holder.section->getObjects();
    ASSERT_EQ(objects.getSize(), 5);
    // The clones stand directly behind their original, at 100 + 12000 and 100 + 24000, so the
    // fixed object moves from index 1 to 3. Indices taken before the call no longer hold.
    const int32_t expectedX[] = {100, 12100, 24100, 700, 1000};
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        EXPECT_EQ(objects.object(i)->x, expectedX[i]) << i;
        EXPECT_EQ(objects.object(i)->isHorizontalRepeat(), i == 1 || i == 2) << i;
    }
    // The content rectangle has to move along with x, or a clone's contents would stay at the
    // original's place.
    EXPECT_EQ(objects.object(2)->contentRect.left, 24100);
    EXPECT_EQ(objects.object(3), fixed);
    // Page numbers count from 1 and follow from x divided by the page width: 100 gives 1, 12100
    // gives 2 and 24100 gives 3.
    holder.section->setHorizontalPageNumbers(12000, 3, 0);
    for (int32_t i = 0; i < objects.getSize(); ++i)
        EXPECT_EQ(static_cast<ObjectProbe*>(objects.object(i))->horizontalPage, static_cast<uint32_t>(expectedX[i] / 12000 + 1));
}

TEST(SectionDrawingTest, ObjectsAreClippedAndPutBack)
{
    porttest::Canvas canvas(100, 80);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    SectionHolder holder(nullptr);
    // At 15 units to the pixel the section starts at pixel 10 both ways and ends at (150 + 600) /
    // 15 = 50 across and (150 + 300) / 15 = 30 down. The wide object is twice that size each way,
    // so ink past these edges would show that clipping failed.
    holder.section->x = 150;
    holder.section->y = 150;
    holder.section->width = 600;
    holder.section->height = 300;
    // Pixels 10..50 across and 10..30 down, with one pixel more at the
    // right and the bottom.
    ObjectProbe* wide = holder.add(RECT{0, 0, 1200, 600});
    // Starts exactly at the section's width, so no part of it lies inside and its draw must not be
    // called.
    ObjectProbe* beyond = holder.add(RECT{600, 0, 700, 100});
    DrawingObjectDouble box;
    // Lies inside the section, yet this drawing passes it over because its report object is a box.
    ObjectProbe* drawing = holder.add(RECT{0, 0, 100, 100}, &box);
    auto* border = new RDAdornmentTypeInstance;
    wide->setBorder(border);
    ASSERT_EQ(holder.section->draw(port, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(wide->drawnAt.size(), 1u);
    EXPECT_TRUE(beyond->drawnAt.empty());
    EXPECT_TRUE(drawing->drawnAt.empty());
    // The position and the border are read after drawing: the object must come back with its own
    // values, so that it can be drawn again.
    EXPECT_EQ(wide->y, 0);
    EXPECT_EQ(wide->getBorder(), border);
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 51);
    EXPECT_EQ(ink.bottom, 31);
    // A failing object ends the drawing with its status.
    wide->drawStatus = 14596;
    EXPECT_EQ(holder.section->draw(port, nullptr, 0, 0, 0), 14596u);
}

TEST(SectionWidthTest, TheWidestObjectWithinThePageWidens)
{
    SectionHolder holder(nullptr);
    RDReportObject inside;
    inside.setTopLeft(POINT{0, 0});
    inside.setWidth(900);
    RDReportObject outside;
    outside.setTopLeft(POINT{0, 0});
    outside.setWidth(5000);
    // Its design width of 900 fits the 1000 passed in, so its formatted width of 1500 counts. The
    // next object is 5000 wide in the design already, and its formatted width is left out.
    ObjectProbe* grown = holder.add(RECT{0, 0, 1500, 100}, &inside);
    holder.add(RECT{0, 0, 5000, 100}, &outside);
    holder.section->computeWidth(1000);
    EXPECT_EQ(holder.section->width, 1500);
    // The width is worked out anew on each call. Without the grown object it falls back to the
    // 1000 passed in, which is also the least width here.
    holder.section->removeObject(grown);
    holder.section->computeWidth(1000);
    EXPECT_EQ(holder.section->width, 1000);
    EXPECT_EQ(holder.section->getObjectCount(), 1);
}

TEST(SectionBandTest, TopOrBottomInTheBandOrCoveringIt)
{
    PFFormattedSection section(nullptr, 0);
    section.y = 1000;
    section.height = 500;
    struct Case {
        RECT band;
        int32_t yOrigin;
        bool expected;
    };
    // The section covers 1000 to 1500. The first two bands hold its top and its bottom, and the
    // third lies wholly within it. The last band misses until the origin of -200 moves the section
    // to 800 to 1300, which puts its top inside.
    const Case cases[] = {{{0, 900, 10, 1100}, 0, true}, {{0, 1400, 10, 1600}, 0, true},
        {{0, 1100, 10, 1400}, 0, true}, {{0, 1600, 10, 1700}, 0, false}, {{0, 0, 10, 900}, 0, false},
        {{0, 0, 10, 900}, -200, true}};
    for (const Case& c : cases)
        EXPECT_EQ(section.isInVerticalBand(c.band, 0, c.yOrigin), c.expected) << c.band.top;
}

} // namespace

namespace {

// Sections written into a page and read back.
class SectionRecordTest : public ::testing::Test {
protected:
    // Flushes the writer before the bytes are taken, then copies them to a second file, so that
    // reading and writing don't share one position. The copy is wound back because writing leaves
    // it at its end.
    std::unique_ptr<CSRecordArchive> readBack()
    {
        EXPECT_EQ(writer.flush(), 0u);
        auto* copy = new CSMemFile(1 << 12);
        EXPECT_EQ(copy->write(file->data(), file->getLength()), 0u);
        EXPECT_EQ(copy->seekToBegin(), 0u);
        return std::make_unique<PFEncapsulatedPageArchive>(copy);
    }
    // Reads just the header. The caller still has to read the fields in the order they were
    // written and close the record with endRecordRead before asking for the next tag.
    static uint16_t nextTag(CSRecordArchive& reader)
    {
        uint16_t tag = 0, version = 0;
        uint32_t length = 0;
        EXPECT_EQ(reader.readRecordHeader(tag, version, length), 0u);
        return tag;
    }

    // Must stay declared before the writer: members are initialised in the order of declaration,
    // and the writer is built from this pointer.
    CSMemFile* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive writer{file};
};

TEST_F(SectionRecordTest, FlagsFollowTheAreaAndThePage)
{
    struct Case {
        uint32_t kind;
        bool header;
        uint16_t mark;
        bool mainPage;
        bool underlay;
        uint8_t expected;
    };
    // One bit names the area, and underlay adds 0x80: 0x20 becomes 0xA0 and 0x40 becomes 0xC0. A
    // nonzero mark, or a page that isn't the main one, turns the 0x01 of the first row into 0x40.
    const Case cases[] = {{3, true, 0, true, false, 0x01}, {3, true, 1, true, false, 0x40},
        {3, false, 0, true, false, 0x02}, {2, true, 0, true, false, 0x04}, {2, false, 0, true, false, 0x08},
        {1, true, 0, true, false, 0x10}, {1, false, 0, true, true, 0xA0}, {4, true, 0, true, false, 0x40},
        {3, true, 0, false, false, 0x40}, {4, true, 0, false, true, 0xC0}};
    for (const Case& c : cases) {
        auto printed = makeSection(c.kind, c.header);
        PFFormattedSection section(printed.get(), 0);
        section.formatterMark = c.mark;
        auto* options = new RDSectionOptionsInstance(c.kind, 1, 1);
        options->underlaySection = c.underlay ? 1 : 0;
        section.setSectionOptions(options);
        EXPECT_EQ(section.recordFlags(c.mainPage), c.expected) << c.kind << c.header << c.mark << c.mainPage;
    }
}

TEST_F(SectionRecordTest, ADetailsSectionWritesItsObjectsBetweenItsRecords)
{
    auto printed = makeSection(RDAreaPairCode::DetailKind, true);
    SectionHolder holder(printed.get());
    holder.section->x = 120;
    holder.section->y = 3000;
    holder.section->width = 9000;
    holder.section->height = 400;
    auto* options = new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1);
    options->backColour = 0x00C0FFEE;
    holder.section->setSectionOptions(options);
    holder.add(RECT{100, 0, 600, 200});
    holder.add(RECT{700, 0, 700, 200});                          // no width
    holder.add(RECT{800, 0, 900, 200})->getObjectFormat()->setVisible(0); // hidden
    ObjectProbe* hiddenField = holder.add(RECT{1000, 0, 1100, 200});
    hiddenField->getObjectFormat()->setVisible(0);
    // Being a field is what sets this object apart from the hidden one at 800. Together with
    // hiddenFieldsIncluded it gets the object written although it isn't visible.
    hiddenField->field = true;
    holder.add(RECT{1200, 0, 1300, 200})->placeholder = 1;
    // These settings decide which objects are written and supply the indices stored in the record.
    // The values 5, 2 and 9 differ so that a swapped pair would show.
    PFSectionWriteSettings settings;
    settings.allowPlaceholders = true;
    settings.hiddenFieldsIncluded = true;
    settings.sectionIndex = 5;
    settings.sectionOptionsIndex = 2;
    settings.totallerNodeIndex = 9;
    ASSERT_EQ(holder.section->writeToArchive(writer, settings, 2), 0u);

    auto reader = readBack();
    ASSERT_EQ(nextTag(*reader), 46);
    int32_t l = 0, t = 0, r = 0, b = 0;
    // The four values are x, y, width and height, so the third is 9000 and not the right edge at
    // 9120.
    ASSERT_EQ(reader->readPackedRect(l, t, r, b), 0u);
    EXPECT_EQ(l, 120);
    EXPECT_EQ(t, 3000);
    EXPECT_EQ(r, 9000);
    EXPECT_EQ(b, 400);
    uint32_t background = 0;
    ASSERT_EQ(reader->readDword(background), 0u);
    EXPECT_EQ(background, 0x00C0FFEEu);
    uint8_t flags = 0;
    ASSERT_EQ(reader->readByte(flags), 0u);
    EXPECT_EQ(flags, 0x40);
    uint32_t sectionIndex = 0, optionsIndex = 0, node = 0, level = 0;
    uint8_t isDetails = 0;
    ASSERT_EQ(reader->readPackedWord(sectionIndex), 0u);
    ASSERT_EQ(reader->readPackedWord(optionsIndex), 0u);
    // The call passes 2 and the record holds 3.
    ASSERT_EQ(reader->readPackedWord(level), 0u);
    ASSERT_EQ(reader->readByte(isDetails), 0u);
    ASSERT_EQ(reader->readPackedWord(node), 0u);
    EXPECT_EQ(sectionIndex, 5u);
    EXPECT_EQ(optionsIndex, 2u);
    EXPECT_EQ(level, 3u);
    EXPECT_EQ(isDetails, 1);
    EXPECT_EQ(node, 9u);
    // The opening record is closed here, so the objects follow as records of their own and are not
    // nested in it.
    ASSERT_EQ(reader->endRecordRead(), 0u);
    // The visible object, the hidden field, the placeholder; then the end.
    const std::vector<int32_t> written = {100, 1000};
    for (int32_t expectedX : written) {
        ASSERT_EQ(nextTag(*reader), ObjectProbe::ProbeRecord);
        int32_t objectX = 0;
        ASSERT_EQ(reader->readPackedLong(objectX), 0u);
        EXPECT_EQ(objectX, expectedX);
        ASSERT_EQ(reader->endRecordRead(), 0u);
    }
    // The placeholder has a record of its own kind in place of the probe's, which is why 1200
    // isn't among the positions above. Tag 47 then ends the section.
    ASSERT_EQ(nextTag(*reader), 83);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    EXPECT_EQ(nextTag(*reader), 47);
}

TEST_F(SectionRecordTest, AnUnprintedSectionWritesNothing)
{
    PFFormattedSection section(nullptr, 1);
    ASSERT_EQ(section.writeToArchive(writer, PFSectionWriteSettings{}, 0), 0u);
    // Flushed first, so that bytes still waiting in the writer would show up in the length.
    // Writing nothing counts as success, with status 0.
    EXPECT_EQ(writer.flush(), 0u);
    EXPECT_EQ(file->getLength(), 0u);
}

TEST(SectionSharedVariableTest, AKeyKeepsOneValueAndEveryValueHeldIsCounted)
{
    // Values held by the test too, so that their counts can be read.
    FLFormulaState* first = new FLFormulaState(3);
    FLFormulaState* second = new FLFormulaState(3);
    FLFormulaState* other = new FLFormulaState(3);
    for (FLFormulaState* value : {first, second, other})
        value->addRef();
    // One row is a call and the state expected after it: the number of keys, then the reference
    // counts of the first and second values, each including the one the test holds.
    struct Step {
        uint32_t key;
        FLFormulaState* value;
        int32_t stateCount;
        int32_t firstUses;
        int32_t secondUses;
    };
    // The rows run in order on one section, so each builds on those before it. Clearing a key
    // gives up its value but keeps its place, which is why the count stays at 2 and the last row
    // fills key 7 again without adding a key.
    const Step steps[] = {
        {7, first, 1, 2, 1},   // appended
        {9, other, 2, 2, 1},   // a second key
        {7, first, 2, 2, 1},   // the same value again changes nothing
        {7, second, 2, 1, 2},  // replaced: the old value loses its use
        {7, nullptr, 2, 1, 1}, // cleared, the key stays
        {7, first, 2, 2, 1},
    };
    {
        // Lives in an inner block so that its destructor has run before the counts are read again
        // below.
        PFFormattedSection section(nullptr, 0);
        for (const Step& step : steps) {
            ASSERT_EQ(section.setSharedVariable(step.key, step.value), 0u);
            EXPECT_EQ(section.getSharedVariable(step.key), step.value) << step.key;
            EXPECT_EQ(section.getSharedVariableCount(), step.stateCount);
            EXPECT_EQ(first->getReferenceCount(), step.firstUses);
            EXPECT_EQ(second->getReferenceCount(), step.secondUses);
        }
        EXPECT_EQ(section.getSharedVariable(9), other);
        // A key never set gives null, just as a cleared one does, so null doesn't tell the two
        // apart.
        EXPECT_EQ(section.getSharedVariable(8), nullptr);
        EXPECT_EQ(other->getReferenceCount(), 2);
    }
    // The section let go of what it held.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(other->getReferenceCount(), 1);
    // A result of 0 shows that the test's reference was the last one, so the section neither kept
    // a value nor released one too often.
    for (FLFormulaState* value : {first, second, other})
        EXPECT_EQ(value->release(), 0);
}

TEST(SectionDataBindingTest, TheBindingIsCopiedAndClearedWithoutOne)
{
    PFFormattedSection section(nullptr, 0);
    EXPECT_FALSE(section.hasDataSource());
    // Stands in as the data source; the test needs no more than an address that isn't null.
    int source = 0;
    PFSectionDataBinding binding;
    binding.dataSource = &source;
    binding.firstRecord = 3;
    binding.currentRecord = 5;
    binding.lastRecord = 8;
    section.setDataBinding(&binding);
    binding.currentRecord = 6; // the section keeps its own copy
    EXPECT_TRUE(section.hasDataSource());
    // The record number is the current record, not the first or the last, and it stays 5 after the
    // caller's binding has moved to 6.
    EXPECT_EQ(section.getRecordNumber(), 5u);
    EXPECT_EQ(section.getDataBinding().lastRecord, 8u);
    // Null is a valid argument and clears the binding: the source is gone and the record number
    // goes back to 0.
    section.setDataBinding(nullptr);
    EXPECT_FALSE(section.hasDataSource());
    EXPECT_EQ(section.getRecordNumber(), 0u);
}

} // namespace
