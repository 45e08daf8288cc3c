/*
 * Keeps a section in a memory file plus a geometry list, deletes it, and checks the section that
 * restoreSectionForUndo builds from the two. The fixture works on section 0 of the detail area.
 * keepAndDelete must run before restore, because it fills the file and the list and rewinds the
 * file to its start. A restored section belongs to the test, which holds it in a unique_ptr.
 * Further tests feed damaged or foreign archive data and expect an error status together with a
 * null section.
 */
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionUndo.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

// An archived class that is no section.
class NotASection : public CObject {
    DECLARE_SERIAL(NotASection)
public:
    // Serialization creates objects through their runtime class, so the class needs a constructor
    // without arguments.
    NotASection() = default;
};
IMPLEMENT_SERIAL(NotASection, CObject, 1)

namespace {

class SectionUndoTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_area
        // and m_section without checking them again.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_area = m_report.definition->getDetailArea()->getArea(true);
        ASSERT_NE(m_area, nullptr);
        m_section = m_area->getSection(0);
        ASSERT_NE(m_section, nullptr);
    }

    // The expected return value is 1 for a second box as well, so it is not a running count of the
    // objects in the section.
    BoxDouble* placeBox(const RECT& bounds)
    {
        auto* box = new BoxDouble(m_section);
        box->setBounds(bounds);
        EXPECT_EQ(m_section->addObject(box), 1);
        return box;
    }

    // Keeps the section as the delete-section command does and deletes it.
    void keepAndDelete(CSMemFile& file, RDSectionUndoGeometry& geometry)
    {
        ASSERT_EQ(saveSectionForUndo(*m_section, file, geometry), Status::Ok);
        // The section is detached before it is deleted, so the area is not left holding a pointer
        // to freed memory. removeSection does not free it, hence the explicit delete.
        ASSERT_TRUE(m_area->removeSection(m_section));
        delete m_section;
        m_section = nullptr;
        // Saving leaves the file position behind the last byte written; loading has to start at
        // the first.
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
    }

    // Reads the form back for the same area and area code the section came from. The file must
    // already be rewound, and a section returned in `restored` is the caller's to delete.
    uint32_t restore(CSMemFile& file, const RDSectionUndoGeometry& geometry, RDSection*& restored)
    {
        CSArchive archive(&file, CArchive::load, 4096);
        uint32_t status = restoreSectionForUndo(archive, m_area, m_area->getAreaCode(), geometry, restored);
        // Abort detaches the archive from the file without throwing, even when a failed read
        // stopped part way through the data.
        archive.Abort();
        return status;
    }

    TestReport m_report;
    RDArea* m_area = nullptr;
    RDSection* m_section = nullptr;
};

TEST_F(SectionUndoTest, ADeletedSectionComesBackWithItsValuesGuidelinesAndObjects)
{
    m_section->setHeight(1440);
    m_section->getDesignOptions().suppressBlankSection = 1;
    m_section->getDesignOptions().visible = 0;
    ASSERT_NE(m_section->addGuideline(300), nullptr);
    ASSERT_NE(m_section->addGuideline(900), nullptr);
    m_section->getXmlTag()->setName(u"Lines");
    // The name is copied now because keepAndDelete frees the section and sets m_section to null.
    const CString name = m_section->getName();
    // Drawing order differs from left-edge order.
    placeBox(RECT{500, 100, 800, 400});
    // This box is second in drawing order but first by left edge, 100 against 500, so a restore
    // that mixes up the two orders is noticed.
    placeBox(RECT{100, 600, 250, 700});

    CSMemFile file;
    RDSectionUndoGeometry geometry;
    keepAndDelete(file, geometry);
    ASSERT_EQ(geometry.size(), 2u);
    // The list follows drawing order: entry 0 is the box added first, whose right edge is 800.
    EXPECT_EQ(geometry[0].bounds.right, 800);

    RDSection* restored = nullptr;
    ASSERT_EQ(restore(file, geometry, restored), Status::Ok);
    ASSERT_NE(restored, nullptr);
    // Taking ownership here frees the section even if a later ASSERT ends the test early.
    std::unique_ptr<RDSection> owned(restored);
    EXPECT_EQ(restored->GetRuntimeClass(), RUNTIME_CLASS(RDDetailSection));
    EXPECT_EQ(restored->getArea(), m_area);
    EXPECT_EQ(restored->getHeight(), 1440);
    EXPECT_EQ(restored->getDesignOptions().suppressBlankSection, 1);
    EXPECT_EQ(restored->getDesignOptions().visible, 0);
    EXPECT_EQ(restored->getName(), name);
    EXPECT_EQ(restored->getXmlTag()->getName(), CString(u"Lines"));
    ASSERT_EQ(restored->getGuidelineCount(), 2);
    EXPECT_EQ(restored->getGuidelineAt(0)->getPosition(), 300);
    EXPECT_EQ(restored->getGuidelineAt(1)->getPosition(), 900);
    EXPECT_EQ(restored->getSectionCode().getKind(), RDAreaPairCode::DetailKind);
    EXPECT_EQ(restored->getSectionCode().getNumber(), 0);

    const RECT expected[] = {{500, 100, 800, 400}, {100, 600, 250, 700}};
    ASSERT_EQ(restored->getObjectCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        RDReportObject* object = restored->getObject(i);
        EXPECT_NE(dynamic_cast<BoxDouble*>(object), nullptr);
        // The objects must point to the new section, since the one they were saved from has been
        // deleted.
        EXPECT_EQ(object->getSection(), restored);
        RECT bounds = object->getBounds();
        EXPECT_EQ(bounds.left, expected[i].left);
        EXPECT_EQ(bounds.top, expected[i].top);
        EXPECT_EQ(bounds.right, expected[i].right);
        EXPECT_EQ(bounds.bottom, expected[i].bottom);
    }
    // Left edge 100 comes before 500, so position 0 by left order is drawing index 1.
    EXPECT_EQ(restored->getObjectByLeftOrder(0), restored->getObject(1));
}

TEST_F(SectionUndoTest, ASectionWithoutRulerOrObjectsComesBackWithoutThem)
{
    CSMemFile file;
    RDSectionUndoGeometry geometry;
    keepAndDelete(file, geometry);
    EXPECT_TRUE(geometry.empty());
    RDSection* restored = nullptr;
    ASSERT_EQ(restore(file, geometry, restored), Status::Ok);
    std::unique_ptr<RDSection> owned(restored);
    EXPECT_EQ(restored->getVerticalRuler(), nullptr);
    EXPECT_EQ(restored->getObjectCount(), 0);
    // The test sets no height; 220 is what the section made in SetUp is expected to bring back.
    EXPECT_EQ(restored->getHeight(), 220);
}

TEST_F(SectionUndoTest, TheRestoredSectionTakesTheGroupAndSideOfTheAreaItComesBackTo)
{
    CSMemFile file;
    RDSectionUndoGeometry geometry;
    // The number 3 must not survive: the restored section is expected to have number 0.
    m_section->setNumber(3);
    keepAndDelete(file, geometry);
    CSArchive archive(&file, CArchive::load, 4096);
    RDSection* restored = nullptr;
    // The code passed in differs on purpose from the area's own. The section must take group 2 and
    // header 1 from this argument, not from the saved form or from m_area.
    ASSERT_EQ(restoreSectionForUndo(archive, m_area, RDAreaCode(RDAreaPairCode::DetailKind, 2, 1), geometry, restored),
        Status::Ok);
    archive.Abort();
    std::unique_ptr<RDSection> owned(restored);
    EXPECT_EQ(restored->getSectionCode().getGroupIndex(), 2);
    EXPECT_EQ(restored->getSectionCode().getHeader(), 1);
    EXPECT_EQ(restored->getSectionCode().getNumber(), 0);
}

TEST_F(SectionUndoTest, DamagedUndoFormsAreRefusedAndLeaveNoSection)
{
    // A case with `write` set supplies the archive bytes itself. A case without it saves the real
    // section and then damages the geometry list.
    struct Case {
        const char* name;
        std::function<uint32_t(CSArchive&)> write;
        bool emptyObjectData;
        uint32_t status;
    };
    const Case cases[] = {
        {"a report object's class", [](CSArchive& archive) { return archive.writeClassSafe(RUNTIME_CLASS(BoxDouble)); },
            false, Status::NotSupported},
        {"the plain section class",
            [](CSArchive& archive) { return archive.writeClassSafe(RUNTIME_CLASS(RDSection)); }, false,
            Status::NotSupported},
        {"a code with a newer version",
            [](CSArchive& archive) -> uint32_t {
                // The class is an accepted one, so reading gets past the class check and fails
                // only at the version word behind it.
                if (uint32_t status = archive.writeClassSafe(RUNTIME_CLASS(RDDetailSection)))
                    return status;
                return archive.writeWordSafe(static_cast<uint16_t>(0x501));
            },
            false, Status::BadVersion},
        {"an object whose data offers no object", nullptr, true, Status::NotImplemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears any error left by the previous case, so that each case starts from the same
        // state.
        ClearCurrentError();
        RDSectionUndoGeometry geometry;
        CSMemFile file;
        if (c.write) {
            LegacyBytes bytes(c.write);
            // The pointer starts at a non-null dummy that is never dereferenced. Finding null
            // afterwards proves that the function itself cleared it on failure.
            RDSection* restored = reinterpret_cast<RDSection*>(1);
            EXPECT_EQ(bytes.read([&](CSArchive& archive) {
                return restoreSectionForUndo(archive, m_area, m_area->getAreaCode(), geometry, restored);
            }),
                c.status);
            EXPECT_EQ(restored, nullptr);
            continue;
        }
        placeBox(RECT{0, 0, 100, 100});
        ASSERT_EQ(saveSectionForUndo(*m_section, file, geometry), Status::Ok);
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        if (c.emptyObjectData)
            geometry[0].data = RDClipboardData();
        RDSection* restored = reinterpret_cast<RDSection*>(1);
        EXPECT_EQ(restore(file, geometry, restored), c.status);
        EXPECT_EQ(restored, nullptr);
    }
    // The fixture's section was never removed here, so a count of 1 means that no failed restore
    // added a section to the area.
    EXPECT_EQ(m_area->getSectionCount(), 1);
}

TEST_F(SectionUndoTest, AnObjectWithoutAClipboardFormStopsKeepingTheSection)
{
    // Without formats an object has no clipboard form.
    auto* bare = new RDReportObject;
    m_section->addObject(bare);
    CSMemFile file;
    RDSectionUndoGeometry geometry;
    // One object that cannot be kept fails the save as a whole, rather than being dropped silently
    // from the undo form.
    EXPECT_EQ(saveSectionForUndo(*m_section, file, geometry), Status::NotSupported);
}

TEST_F(SectionUndoTest, ALegacySectionReferenceIsASectionOrNone)
{
    // A null reference is valid data: the read succeeds and yields no section.
    LegacyBytes none([](CSArchive& archive) { return archive.writeObjectSafe(nullptr); });
    RDSection* section = reinterpret_cast<RDSection*>(1);
    EXPECT_EQ(none.read([&](CSArchive& archive) { return readSectionReferenceLegacy(archive, section); }), Status::Ok);
    EXPECT_EQ(section, nullptr);

    // The object can be archived and read back, so only its type is wrong. The read must then fail
    // and still set the pointer to null.
    NotASection other;
    LegacyBytes stored([&](CSArchive& archive) { return archive.writeObjectSafe(&other); });
    section = reinterpret_cast<RDSection*>(1);
    EXPECT_NE(stored.read([&](CSArchive& archive) { return readSectionReferenceLegacy(archive, section); }),
        Status::Ok);
    EXPECT_EQ(section, nullptr);
}

} // namespace
