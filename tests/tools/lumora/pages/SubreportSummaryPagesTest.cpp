// The customers with their orders as in-place subreports, the subreport's
// report header and footer showing the print-time formula
// Count({orders.order_id}): under every customer listed by `lumora pages
// --all`, both show the count of the orders sqlite3 finds for the
// customer, counted over the subreport's own records, with the totals kept
// in memory and spilled.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SpilledTotalsSetting.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The customer-orders sample, its details subreport counting its orders
// in its report header and footer.
uint32_t buildCountedSubreport(RDReportDocument& document)
{
    const SampleReport* sample = FindSampleReport("customer-orders.rpt");
    RDReportDefinition* definition = document.getReportDefinition();
    if (!sample || !definition)
        return ReportError(Status::NotSupported);
    // The sample is built first because the search below looks for a subreport that only the
    // finished report contains. A failure in building it is passed on unchanged.
    if (const uint32_t status = sample->build(document))
        return status;
    RDSection* details = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    RDSubreportObject* subreport = nullptr;
    // Stops at the first subreport among the section's objects. A missing details section makes
    // the condition false at once, so the pointer stays null and the chain below carries that on.
    for (int32_t i = 0; details && i < details->getObjectCount() && !subreport; ++i)
        subreport = dynamic_cast<RDSubreportObject*>(details->getObject(i));
    RDReportDocument* orders = subreport ? subreport->getSubreportDocument() : nullptr;
    RDReportDefinition* ordersDefinition = orders ? orders->getReportDefinition() : nullptr;
    auto* fields = ordersDefinition ? dynamic_cast<RDFieldManager*>(ordersDefinition->getFieldManager()) : nullptr;
    // Each step from the subreport to its definition turns null when the one before it was, so the
    // single check after this finds any missing link. The flag picks the side of the area pair:
    // false is the footer, true the header.
    RDSection* footer
        = ordersDefinition ? SampleFirstSection(SamplePairOfKind(*ordersDefinition, RDAreaPairCode::ReportKind), false)
                           : nullptr;
    if (!fields || !footer)
        return ReportError(Status::NotSupported);
    RDFormulaFieldDefinition* counted = nullptr;
    if (const uint32_t status = fields->createFormulaField(CString(u"Order count"), counted,
            RDFieldDefinitionInterface::ReportFormula))
        return status;
    // The formula names no group, so it totals all records of the report it stands in. Here that
    // is the subreport, which holds one customer's orders.
    counted->setFormulaText(CString(u"Count({orders.order_id})"), 0);
    RDFieldObject* object = nullptr;
    // The same formula field is placed twice, here in the footer and then in the header. One
    // definition thus gives both counts, one printed before the subreport's records and one after
    // them.
    if (const uint32_t status = PlaceSampleField(*ordersDefinition, footer, counted, 0, 0x000000, object))
        return status;
    // Raises a lower footer and leaves one that is already 240 or more as it is.
    if (footer->getHeight() < 240)
        footer->setHeight(240);
    RDSection* header = SampleFirstSection(SamplePairOfKind(*ordersDefinition, RDAreaPairCode::ReportKind), true);
    if (const uint32_t status = PlaceSampleField(*ordersDefinition, header, counted, 0, 0x000000, object))
        return status;
    return Status::Ok;
}

// The counts each customer's subreport header and footer show, by the
// customer's number as its details print it.
std::map<long, std::vector<std::string>> subreportCounts(const std::string& listing)
{
    // The values stay in listing order and are not merged, so a header or footer printed twice for
    // a customer shows up as a third entry.
    std::map<long, std::vector<std::string>> counts;
    std::istringstream input(listing);
    std::string line;
    // No customer has been read yet; counts met while this is negative are dropped.
    long customer = -1;
    bool inCustomer = false;
    bool inSubreportArea = false;
    while (std::getline(input, line)) {
        // Nesting is read from the indent: 0 is a section of the main report, 2 an object in it, 4
        // a section of the subreport and 6 an object in that. Blank lines are passed over.
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        const size_t quote = line.find('"');
        // Takes the text between the first quote and the line's last character, which must be the
        // closing quote. For `field x 0 "12"` the quote is at 10 and the size 14, so two
        // characters from 11 give 12. A line ending at its first quote gives the empty text, which
        // keeps the subtraction from wrapping.
        const std::string quoted
            = quote != std::string::npos && line.size() > quote + 1 ? line.substr(quote + 1, line.size() - quote - 2)
                                                                    : "";
        if (indent == 0) {
            // A prefix test; the trailing space keeps longer section names from matching. Any
            // other unindented line ends the customer.
            inCustomer = line.rfind("section Da ", 0) == 0;
            inSubreportArea = false;
            continue;
        }
        // Details print the number as formatted text, so it is read as a decimal and rounded: 7.00
        // becomes 7.
        if (indent == 2 && inCustomer && line.rfind("  field x 0 ", 0) == 0 && !quoted.empty())
            customer = std::lround(std::stod(quoted));
        // Any other line at this depth switches the flag off, so the fields of the order lines are
        // not taken for counts. The comparison cannot start past the end, since the indent was
        // found at 4.
        if (indent == 4 && inCustomer)
            inSubreportArea = line.compare(4, 11, "section RHa") == 0 || line.compare(4, 11, "section RFa") == 0;
        // An empty text is kept as well, so that the test can report a count printed blank.
        if (indent == 6 && inSubreportArea && line.compare(6, 10, "field x 0 ") == 0 && customer >= 0)
            counts[customer].push_back(quoted);
    }
    return counts;
}

class SubreportSummaryPagesTest : public ::testing::TestWithParam<TotalsKept> {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport sample{"customer-orders-counted.rpt", "customer orders counted", &buildCountedSubreport};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // The folder must be declared before this and before the report's path, because both
    // initializers read its path.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedTotalsKept m_totalsKept{GetParam()};
    fs::path m_report = m_folder.path() / "customer-orders-counted.rpt";
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Totals, SubreportSummaryPagesTest,
    ::testing::Values(TotalsKept::InMemory, TotalsKept::Spilled), TotalsKeptName);

TEST_P(SubreportSummaryPagesTest, EachCustomersSubreportCountsThatCustomersOrders)
{
    // Errors are merged into the output so that a failed run explains itself in the assertion's
    // message.
    const ProgramRun all = RunLumoraSendingErrors("pages " + Quoted(m_report.string()) + " --all", "2>&1");
    ASSERT_EQ(all.status, 0) << all.output.substr(0, 2000);
    const std::map<long, std::vector<std::string>> shown = subreportCounts(all.output);
    // The left join keeps customers without orders, and counting o.order_id skips the null it
    // gives them: they count 0, where count(*) would give 1.
    const auto expected = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT c.customer_id, count(o.order_id) FROM customers c LEFT JOIN orders o ON o.customer_id = c.customer_id"
        " GROUP BY c.customer_id ORDER BY c.customer_id");
    ASSERT_FALSE(expected.empty());
    // Not fatal, so that the loop below can still name the customer that is missing.
    EXPECT_EQ(shown.size(), expected.size()) << all.output.substr(0, 3000);
    int counted = 0;
    for (const auto& row : expected) {
        const auto found = shown.find(std::stol(row[0]));
        ASSERT_NE(found, shown.end()) << "customer " << row[0];
        // One value from the header and one from the footer.
        ASSERT_EQ(found->second.size(), 2u) << "customer " << row[0];
        for (const std::string& text : found->second) {
            ASSERT_FALSE(text.empty()) << "customer " << row[0];
            EXPECT_EQ(std::lround(std::stod(text)), std::stol(row[1])) << "customer " << row[0];
        }
        counted += std::stol(row[1]) > 0 ? 1 : 0;
    }
    // If no customer had orders, zeros everywhere would pass the loop; this demands at least one
    // real count.
    EXPECT_GT(counted, 0);
}
