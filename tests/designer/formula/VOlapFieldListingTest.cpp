// The field explorer's OLAP listing labels a cube's fields by the database
// options group's "DisplayDBFieldBy" as it is when the table is opened: the
// value stored for the user, or the one an options page set since.
#include "designer/formula/VOlapFieldListing.h"

#include "automation/shared/DBManagerOptions.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/automation/shared/OptionGroupsFixture.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fake cube with two fields is expanded through VOlapFieldListing, and the texts of the
// resulting items are compared with what each display mode should give. The mode comes from the
// option text stored for the user, or from a later call on the options instance. Each call of
// labels() opens the cube anew, so two calls in one test show whether a change between them is
// noticed.
class ListingCube : public FieldListTable {
public:
    CString getDisplayName() const override { return u"Sales"; }
    CString getAlias() const override { return u"Sales"; }
    CString getConnectionText() const override { return CString(); }
    CString getConnectionDetail() const override { return CString(); }
    uint32_t getFields(std::vector<Field>& out) const override
    {
        // Amount has a description and Region has none, so Region shows the fallback to the plain
        // name in all three modes.
        out = {{u"Amount", RDFieldDefinition::NumberType, u"Sum of sales"},
            {u"Region", RDFieldDefinition::StringType, u""}};
        return 0;
    }
};

struct ListingItems : VFieldItemList {
    // The list holds items made with new, so they are deleted with it.
    ~ListingItems() override { deleteAll(); }
};

class VOlapFieldListingTest : public OptionGroupsFixture {
protected:
    // The texts of the field items the opened cube lists.
    std::vector<std::string> labels()
    {
        ListingItems list;
        auto* item = new VDBOlapTableItem(m_report.fields, u"Sales", &m_cube, false, 0);
        item->setMarked(true);
        EXPECT_TRUE(list.add(item));
        int32_t count = 0;
        EXPECT_EQ(item->olapExpand(list, count, 0, VOlapFieldListing()), Status::Ok);
        std::vector<std::string> texts;
        // Index 0 is the cube's own item, added before the expansion; the fields follow it.
        for (int32_t i = 1; i < list.getSize(); ++i)
            texts.push_back(static_cast<const VDatabaseItem*>(list.getAt(i))->getText().ToUtf8());
        return texts;
    }

    reporttest::TestReport m_report;
    ListingCube m_cube;
};

TEST_F(VOlapFieldListingTest, TheStoredDisplayOptionLabelsTheFields)
{
    const struct {
        int16_t mode;
        std::vector<std::string> labels;
    } cases[] = {
        {0, {"Amount (Sum of sales)", "Region"}},
        {1, {"Sum of sales", "Region"}},
        {2, {"Amount - Sum of sales", "Region"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The groups read for the previous case are dropped first, so that the text stored next is
        // the one read.
        GetOptionGroups().deleteAllGroups();
        setUserText(u"DatabaseOptions", u"DisplayDBFieldBy", DBManagerOptions::displayDBFieldByText(c.mode).GetString());
        EXPECT_EQ(labels(), c.labels);
    }
}

TEST_F(VOlapFieldListingTest, AChangeMadeSinceTheGroupWasReadIsTheOneThatLabels)
{
    setUserText(u"DatabaseOptions", u"DisplayDBFieldBy", DBManagerOptions::displayDBFieldByText(1).GetString());
    EXPECT_EQ(labels(), (std::vector<std::string>{"Sum of sales", "Region"}));
    ASSERT_NE(DBManagerOptions::getInstance(), nullptr);
    // The first listing has already used mode 1, so a listing that held on to that mode would show
    // "Sum of sales" again here.
    DBManagerOptions::getInstance()->setDisplayDBFieldBy(2);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Amount - Sum of sales", "Region"}));
}

} // namespace
