// The report part map fields dialog driven as a person would: fields picked
// in the two trees with keys, Map, a pair picked and Unmap, and OK refused
// until every context field is mapped; then the pairs the model holds.
#include "designer/formula/VReportPartMapFieldDialog.h"

#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;
using PartMapNames = std::vector<CString>;

class VReportPartMapFieldDialogTest : public ::testing::Test {
protected:
    static VReportPartMapFieldDialogModel twoByThree()
    {
        return VReportPartMapFieldDialogModel({u"Client.Name", u"Client.City", u"Orders.Id"},
            {u"Customer.Name", u"Customer.City"});
    }
    // Steps that select the tree's item at `row`.
    static std::string pick(int treeId, int row)
    {
        std::string steps = "click " + std::to_string(treeId) + "\nkey Home\n";
        for (int i = 0; i < row; ++i)
            steps += "key Down\n";
        return steps;
    }

    FormatDialogResources m_resources;
};

TEST_F(VReportPartMapFieldDialogTest, MappingEveryContextFieldEnablesOK)
{
    VReportPartMapFieldDialogModel model = twoByThree();
    VReportPartMapFieldDialog dialog(model, nullptr);
    // Customer.City onto Client.City; the trees then keep their indices, so
    // Customer.Name (alone) goes onto Orders.Id (second of the rest).
    const std::string steps = pick(17820, 1) + pick(17821, 1) + "click 17826\nclick 17826\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(model.mappedFrom(), PartMapNames({u"Customer.City", u"Customer.Name"}));
    EXPECT_EQ(model.mappedTo(), PartMapNames({u"Client.City", u"Orders.Id"}));
}

TEST_F(VReportPartMapFieldDialogTest, OKIsRefusedWhileAContextFieldIsUnmapped)
{
    VReportPartMapFieldDialogModel model = twoByThree();
    VReportPartMapFieldDialog dialog(model, nullptr);
    ASSERT_EQ(RunFormatDialog(dialog, "click 17826\nclick 1\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(model.mappedFrom(), PartMapNames({u"Customer.Name"}));
    EXPECT_EQ(model.mappedTo(), PartMapNames({u"Client.Name"}));
}

TEST_F(VReportPartMapFieldDialogTest, UnmapGivesThePairsNamesBack)
{
    VReportPartMapFieldDialogModel model = twoByThree();
    ASSERT_TRUE(model.map(0, 0));
    ASSERT_TRUE(model.map(0, 0));
    VReportPartMapFieldDialog dialog(model, nullptr);
    // The last pair unmapped; OK is then refused, and mapping the same
    // names again (selected again in their trees) allows it.
    const std::string steps = "click 17833\nkey End\nclick 17827\nclick 1\nclick 17826\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(model.mappedFrom(), PartMapNames({u"Customer.Name", u"Customer.City"}));
    EXPECT_EQ(model.mappedTo(), PartMapNames({u"Client.Name", u"Client.City"}));
}

TEST_F(VReportPartMapFieldDialogTest, UnmapWithoutAPickedPairChangesNothing)
{
    VReportPartMapFieldDialogModel model = twoByThree();
    ASSERT_TRUE(model.map(1, 2));
    VReportPartMapFieldDialog dialog(model, nullptr);
    ASSERT_EQ(RunFormatDialog(dialog, "click 17827\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(model.mappedFrom(), PartMapNames({u"Customer.City"}));
    EXPECT_EQ(model.mappedTo(), PartMapNames({u"Orders.Id"}));
}

} // namespace
