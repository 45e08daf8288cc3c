#pragma once
// The samples that read the sample database: the order lines grouped by
// country and customer with their amounts, a year parameter and a record
// selection on it; and the products with their pictures in a BLOB field
// object. Their tables are added and linked as `lumora add-table` adds
// them, on the database the samples are told of.
#include <cstdint>
#include <memory>
#include <string>

class RDReportDefinition;
class RDReportDocument;
class RDSection;
class RDValueGridDefinitionBase;

// Installs what reports need for tables, once per process: the data
// interface's maker and the SQLite query engine.
void InstallSampleDatabaseLayer();

// The sample database file the samples' tables name; by default the
// build's samples/database/sample.sqlite.
void SetSampleDatabasePath(const std::string& path);
const std::string& GetSampleDatabasePath();

// The text of the formula field Amount, the one definition of an order
// line's amount that every sample uses (the database has no such column).
extern const char16_t* const SampleAmountFormula;
// The record selection of the orders sample and its parameter's default.
extern const char16_t* const SampleYearSelection;
constexpr int32_t SampleDefaultYear = 2021;
// The orders sample's alert: a country whose order lines total more than
// SampleLargeCountryAmount.
extern const char16_t* const SampleLargeCountryAlert;
constexpr int32_t SampleLargeCountryAmount = 27000;
// Where the orders sample's quantities and their counts stand, after the
// product's name.
constexpr int32_t SampleQuantityLeft = 5400;
// Where the product's picture stands, after its name, category and flag.
constexpr int32_t SamplePictureLeft = 7200;
// Where a customer's subreport of orders stands, after its company and
// country.
constexpr int32_t SampleSubreportLeft = 6240;

// A chart's title and the titles of its axes: the groups along one, the
// values up the other; with `valueLabels` each bar shows its value with
// two decimals.
struct SampleChartTitles {
    const char16_t* title;
    const char16_t* groupsTitle;
    const char16_t* dataTitle;
    bool valueLabels = false;
};

// A bar chart of what `grid` gives, 4 by 2 inches, at `top` of `section`;
// with `appendGroup` its title names the group it is printed for. Without
// `titles` the chart keeps the automatic ones.
[[nodiscard]] uint32_t AddSampleBarChart(RDReportDefinition& definition, RDSection* section,
    std::unique_ptr<RDValueGridDefinitionBase> grid, int32_t top, bool appendGroup,
    const SampleChartTitles* titles = nullptr);

[[nodiscard]] uint32_t BuildOrdersByCountry(RDReportDocument& document);
// The orders by country with a cross-tab of the sum of Amount by country
// and order year in the report header.
[[nodiscard]] uint32_t BuildOrdersCrossTab(RDReportDocument& document);
// The same orders under a cross-tab of Amount by country and customer
// (rows) and order month (columns), taller and wider than a page.
[[nodiscard]] uint32_t BuildOrdersCrossTabGrown(RDReportDocument& document);
// The orders by country with a cross-tab in each country's group header:
// the sum of Amount by customer and order year.
[[nodiscard]] uint32_t BuildOrdersCountryCrossTab(RDReportDocument& document);
// The orders by country with a cross-tab of the sum of Amount by product
// and order year in the details section, which no group of the
// first pass totals: one grid per customer, the innermost group.
[[nodiscard]] uint32_t BuildOrdersDetailCrossTab(RDReportDocument& document);
// The same with two bar charts in each country's group header, each
// titled for its country: the sum of Amount by customer from the group's
// totals, and the customers' row totals of the country's cross-tab.
[[nodiscard]] uint32_t BuildOrdersCountryCharts(RDReportDocument& document);
[[nodiscard]] uint32_t BuildProductPictures(RDReportDocument& document);
// The customers, one a line, with a subreport of each customer's orders in
// the details and one of the last customer's orders in the report footer,
// each linked to the customer's {customers.customer_id}.
[[nodiscard]] uint32_t BuildCustomerOrders(RDReportDocument& document);
// The first 24 customers (SampleSharedCustomersSelection) grouped by
// customer: each group header shows the formula
// "Customer mark", which gives the shared number variable customerMark
// the customer's number times 1000 plus the length of its company name;
// the details hold a subreport of the customer's orders, linked on the
// customer, whose report header shows that variable in the formula
// "Mark shown" ("Mark " and the number). The subreport's report footer
// gives the shared number variable orderCount its count of orders
// (Count in "Order count"), and each customer's group footer, after the
// details, shows it in "Order count shown" ("Orders " and the number).
// The subreport groups the orders by employee; each employee's group
// footer shows "Employee E orders N" ("Employee orders", a count of the
// group).
[[nodiscard]] uint32_t BuildCustomerOrdersShared(RDReportDocument& document);
extern const char16_t* const SampleCustomerMarkFormula;
extern const char16_t* const SampleMarkShownFormula;
extern const char16_t* const SampleOrderCountFormula;
extern const char16_t* const SampleOrderCountShownFormula;
extern const char16_t* const SampleEmployeeOrdersFormula;
extern const char16_t* const SampleSharedCustomersSelection;
// The customers with a logo drawn as a metafile picture in the report
// header and, on each customer's line, an on-demand subreport of its
// orders, shown as its caption (the subreport's name).
[[nodiscard]] uint32_t BuildCustomerOrdersOnDemand(RDReportDocument& document);
