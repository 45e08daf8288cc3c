// Objects placed on guidelines as the report wizard lays out a report.
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <memory>

using namespace reporttest;

namespace {

// A field object as far as the wizard makes one.
class FieldObjectDouble : public TestObject {
public:
    FieldObjectDouble() : TestObject(nullptr, RECT{}, Kind::field, 180) {}
    uint32_t showField(RDFieldDefinitionInterface* field) override
    {
        setField(field ? field->asFieldDefinition() : nullptr);
        return 0;
    }
    static RDReportObject* make() { return new FieldObjectDouble; }
};

// Installs the field kind's double for a test and gives back what was
// installed before.
class InstalledFieldKind {
public:
    explicit InstalledFieldKind(RDReportObjectKinds::Maker maker)
        : m_previous(RDReportObjectKinds::makerForRecord(RDReportObjectKinds::FieldRecord))
    {
        if (m_previous) {
            std::unique_ptr<RDReportObject> sample(m_previous());
            m_previousClass = sample ? sample->GetRuntimeClass() : nullptr;
        }
        EXPECT_TRUE(RDReportObjectKinds::installMaker(RDReportObjectKinds::FieldRecord, maker,
            maker ? RUNTIME_CLASS(RDReportObject) : nullptr));
    }
    ~InstalledFieldKind()
    {
        (void)RDReportObjectKinds::installMaker(RDReportObjectKinds::FieldRecord, m_previous, m_previousClass);
    }
    InstalledFieldKind(const InstalledFieldKind&) = delete;
    InstalledFieldKind& operator=(const InstalledFieldKind&) = delete;

private:
    RDReportObjectKinds::Maker m_previous;
    const CRuntimeClass* m_previousClass = nullptr;
};

class PlacementEditsTest : public ReportTest {};

TEST_F(PlacementEditsTest, AnObjectRestsOnAGuidelineByItsBaselineOrItsBottom)
{
    struct Case {
        const char* name;
        int32_t baseline;
        bool vertical;
        RECT expected;
    };
    const Case cases[] = {
        {"by its baseline", 150, false, RECT{300, 650, 800, 850}},
        {"by its bottom", RDReportObject::NoPosition, false, RECT{300, 600, 800, 800}},
        {"at a vertical guideline", 150, true, RECT{800, 300, 1300, 500}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        RDSection* detail = report.detail();
        report.definition().changeSectionHeight(detail, 300, true);
        RDGuideline* guideline = entry.vertical ? report.definition().addVerticalGuideline(800)
                                                : static_cast<RDGuideline*>(detail->addGuideline(800));
        ASSERT_NE(guideline, nullptr);
        report.view.heard.clear();
        auto* object = new TestObject(nullptr, RECT{0, 0, 500, 200}, TestObject::Kind::text, entry.baseline);
        ASSERT_EQ(report.definition().placeObjectOnGuideline(object, detail, guideline, 300), Status::Ok);
        EXPECT_EQ(object->getSection(), detail);
        EXPECT_EQ(detail->getReportObjectIndex(object), detail->getObjectCount() - 1);
        RECT bounds = object->getBounds();
        EXPECT_EQ(bounds.left, entry.expected.left);
        EXPECT_EQ(bounds.top, entry.expected.top);
        EXPECT_EQ(bounds.right, entry.expected.right);
        EXPECT_EQ(bounds.bottom, entry.expected.bottom);
        EXPECT_NE(object->findGuidelineConnection(guideline), nullptr);
        // The section grew to hold the object before it was placed.
        EXPECT_GE(detail->getHeight(), entry.expected.bottom);
        EXPECT_EQ(report.view.hints(), (std::vector<int32_t>{RDEditHints::SectionHeight, RDEditHints::ObjectInserted}));
    }
}

TEST_F(PlacementEditsTest, AnObjectThatWouldRiseAboveTheSectionIsRefused)
{
    EditedReport report;
    RDGuideline* guideline = report.detail()->addGuideline(100);
    auto* object = new TestObject(nullptr, RECT{0, 0, 500, 200});
    EXPECT_EQ(report.definition().placeObjectOnGuideline(object, report.detail(), guideline, 0), Status::NotSupported);
    EXPECT_EQ(object->getSection(), nullptr);
    delete object;
}

TEST_F(PlacementEditsTest, TheWizardPlacesAFieldObjectOfTheInstalledKind)
{
    EditedReport report;
    RDSection* detail = report.detail();
    RDGuideline* guideline = detail->addGuideline(400);
    RDFieldDefinition* amount = report.report.addDatabaseField(u"Orders", u"Amount", 7);
    RDFormulaFieldDefinition* tax = report.report.addFormula(u"Tax", u"0.2");
    RDReportObject* made = nullptr;
    {
        InstalledFieldKind none(nullptr);
        EXPECT_EQ(report.definition().placeFieldObjectOnGuideline(u"Orders.Amount", detail, guideline, 0,
                      SIZE{1440, 240}, made),
            Status::NotSupported);
        EXPECT_EQ(made, nullptr);
    }
    InstalledFieldKind fields(&FieldObjectDouble::make);
    ASSERT_EQ(report.definition().placeFieldObjectOnGuideline(u"Orders.Amount", detail, guideline, 100,
                  SIZE{1440, 240}, made),
        Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFieldDefinition(), amount);
    EXPECT_EQ(made->getSection(), detail);
    EXPECT_EQ(made->getBounds().top, 400 - 180);
    EXPECT_EQ(made->getWidth(), 1440);
    ASSERT_EQ(report.definition().placeFieldObjectOnGuideline(u"@Tax", detail, guideline, 1600, SIZE{1440, 240}, made),
        Status::Ok);
    EXPECT_EQ(made->getFieldDefinition(), tax);
    int32_t objects = detail->getObjectCount();
    for (const char16_t* unknown : {u"@Missing", u"Nowhere", u"Orders.Missing"}) {
        EXPECT_NE(report.definition().placeFieldObjectOnGuideline(unknown, detail, guideline, 0, SIZE{1440, 240}, made),
            Status::Ok);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_EQ(detail->getObjectCount(), objects);
}

} // namespace
