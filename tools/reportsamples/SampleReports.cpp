/*
 * Holds the table of sample reports and turns one entry of it into a saved report.
 * WriteSampleReport installs the database layer and the object kinds, makes a new document, lets
 * the entry's build function fill it, formats its fields and saves it. The report with every kind
 * of section is built here by buildEveryKind, whose steps depend on their order because later ones
 * look up the group and the second sections that earlier ones add. A status of 0 is success, and
 * the first nonzero status ends the work.
 */
#include "tools/reportsamples/SampleReports.h"
#include "tools/reportsamples/TextObjectSamples.h"
#include "tools/reportsamples/PictureSamples.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/DrawingAndSubreportSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/OlapSamples.h"
#include "tools/reportsamples/SampleValueForms.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// WriteSampleReport calls build for whichever sample it is given, so the blank report needs a
// function too. OnNewDocument has already made its content.
uint32_t buildBlank(RDReportDocument&)
{
    return 0;
}

// A formula field of the report's field manager with its text.
uint32_t addFormula(RDReportDefinition& definition, const CString& name, uint32_t useKind, const CString& text,
    RDFieldDefinitionInterface*& formula)
{
    RDFieldManagerInterface* fields = definition.getFieldManager();
    if (!fields)
        return ReportError(Status::NotSupported);
    // The field is created empty and gets its text afterwards. useKind separates formulas used as
    // report fields from those that control formatting.
    if (uint32_t status = fields->createFormulaField(name, formula, useKind))
        return status;
    formula->setFormulaText(text, 0);
    return 0;
}

// One group, on a formula, so that the report has all seven section kinds.
uint32_t addGroup(RDReportDefinition& definition)
{
    // The formula is a constant, so all records fall into the single group North.
    RDFieldDefinitionInterface* region = nullptr;
    if (uint32_t status = addFormula(definition, u"Region", RDFieldDefinitionInterface::ReportFormula,
            u"\"North\"", region))
        return status;
    // The pair is ours until the definition takes it; a failed insert deletes it on return.
    auto pair = std::unique_ptr<RDGroupAreaPair>(new (std::nothrow) RDGroupAreaPair(0, &definition));
    if (!pair)
        return ReportError(Status::MemoryFull);
    // The options name the field to group on and are set before the insert, so the definition does
    // not receive a group without one.
    pair->setGroupOptions(RDGroupOptions(region, 0, 0));
    if (!definition.insertGroupAreaPair(pair.get()))
        return ReportError(Status::MemoryFull);
    pair.release();
    return 0;
}

// A second section in every area that has one, with a height of its own.
uint32_t addSecondSections(RDReportDefinition& definition)
{
    // Areas that a pair lacks, or that have no section, are passed over. With header and footer
    // for report, page and group and one area for the detail, seven sections become fourteen.
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        RDAreaPair* pair = definition.getAreaPair(i);
        for (bool header : {true, false}) {
            RDArea* area = pair->getArea(header);
            RDSection* first = area ? area->getSection(0) : nullptr;
            if (!first)
                continue;
            RDSection* second = first->createSibling(1);
            // Until insertSection succeeds the new section belongs to this function. Deleting a
            // null pointer does nothing, so one branch covers both failures.
            if (!second || !area->insertSection(second)) {
                delete second;
                return ReportError(Status::MemoryFull);
            }
            // The two heights differ, so the sections can be told apart by size. addGuidelines
            // places its lines within the 360 of the first.
            first->setHeight(360);
            second->setHeight(240);
        }
    }
    // The definition's list of sections in report order takes the new ones.
    definition.rebuildSectionList();
    return 0;
}

// Sections are numbered from 0 within their area. A pair of the right kind without the wanted area
// is passed over and the search goes on; null means that no pair has it.
RDSection* sectionOf(RDReportDefinition& definition, uint32_t pairKind, bool header, int32_t number)
{
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        RDAreaPair* pair = definition.getAreaPair(i);
        if (pair->getKind() == pairKind && pair->getArea(header))
            return pair->getArea(header)->getSection(number);
    }
    return nullptr;
}

// Unlike sectionOf, this stops at the first pair of the kind, so the result is null if that pair
// lacks the area, even when a later one has it.
RDArea* areaOf(RDReportDefinition& definition, uint32_t pairKind, bool header)
{
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        RDAreaPair* pair = definition.getAreaPair(i);
        if (pair->getKind() == pairKind)
            return pair->getArea(header);
    }
    return nullptr;
}

// Options that differ from the defaults in every kind of section and in a
// few areas, some of them with a condition formula.
uint32_t setOptions(RDReportDefinition& definition)
{
    using Options = RDSectionOptions;
    // Number 1 is the section that addSecondSections added, so that step has to run before this
    // one.
    RDSection* title = sectionOf(definition, Options::ReportKind, true, 0);
    RDSection* pageTop = sectionOf(definition, Options::PageKind, true, 1);
    RDSection* groupTop = sectionOf(definition, Options::GroupKind, true, 0);
    RDSection* detail = sectionOf(definition, Options::DetailKind, true, 1);
    RDSection* groupEnd = sectionOf(definition, Options::GroupKind, false, 1);
    RDSection* pageEnd = sectionOf(definition, Options::PageKind, false, 0);
    RDSection* summary = sectionOf(definition, Options::ReportKind, false, 1);
    RDArea* pageFooter = areaOf(definition, Options::PageKind, false);
    RDArea* groupHeader = areaOf(definition, Options::GroupKind, true);
    // Everything is looked up before anything is set, so a missing section or area leaves all the
    // options untouched.
    if (!title || !pageTop || !groupTop || !detail || !groupEnd || !pageEnd || !summary || !pageFooter
        || !groupHeader)
        return ReportError(Status::NotSupported);

    title->getDesignOptions().setBackColour(0x00F0E0D0);
    title->getDesignOptions().setCssClass(u"title");
    detail->getDesignOptions().setUnderlaySection(1);
    detail->getDesignOptions().setRelativePositions(1);
    detail->getDesignOptions().freeFormPlacement = 0;
    groupTop->getDesignOptions().setKeepTogether(0);
    groupEnd->getDesignOptions().setSuppressBlankSection(1);
    pageEnd->getDesignOptions().setBackColour(0x00C0C0C0);
    summary->getDesignOptions().setNumericOption(2);
    summary->getDesignOptions().setCssClass(u"totals");
    pageFooter->getAreaOptions().setReserveMinimumPageFooter(1);
    // The same option also gets a condition formula below, so this area carries both a fixed value
    // and a formula.
    groupHeader->getAreaOptions().setNewPageBefore(1);

    // Each format formula gives the value type of the option it sets.
    struct ConditionFormula {
        // A reference and not a copy, so that setConditionFormula changes the options of the
        // section or area itself.
        RDSectionOptions& options;
        int32_t id;
        const char16_t* name;
        const char16_t* text;
        int32_t valueType;
    };
    // The detail formula turns every second record silver: record 2 gives Silver and record 3
    // NoColor. The page header section prints on page 1 only, and the group's new page is held
    // back for the first record.
    const ConditionFormula formulas[] = {
        {pageTop->getDesignOptions(), Options::PrintedFormula, u"Section_Visibility", u"PageNumber = 1",
            RDFieldDefinitionInterface::BooleanType},
        {detail->getDesignOptions(), Options::BackColourFormula, u"Section_Back_Color",
            u"if RecordNumber mod 2 = 0 then Silver else NoColor", RDFieldDefinitionInterface::NumberType},
        {groupHeader->getAreaOptions(), Options::NewPageBeforeFormula, u"New_Page_Before", u"not OnFirstRecord",
            RDFieldDefinitionInterface::BooleanType},
    };
    // A failure part way leaves the formulas of the earlier entries in place; the caller gives up
    // the whole document then.
    for (const ConditionFormula& entry : formulas) {
        RDFieldDefinitionInterface* formula = nullptr;
        if (uint32_t status
            = addFormula(definition, entry.name, RDFieldDefinitionInterface::FormatFormula, entry.text, formula))
            return status;
        // The value type is set on the field definition behind the interface. If there is none,
        // the formula is still attached, with its type unchanged.
        if (RDFieldDefinition* field = formula->asFieldDefinition())
            field->setValueType(entry.valueType);
        entry.options.setConditionFormula(formula, entry.id);
    }
    return 0;
}

// A defined tag with a literal attribute on every section.
uint32_t tagSections(RDReportDefinition& definition)
{
    // This is the definition's own list in report order, which addSecondSections has rebuilt;
    // without that the new sections would get no tag.
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDXmlTag* tag = sections.section(i)->getXmlTag();
        auto attribute = std::unique_ptr<RDXmlAttribute>(new (std::nothrow) RDXmlAttribute);
        if (!tag || !attribute)
            return ReportError(Status::MemoryFull);
        // One letter for each section, starting again after Z: section 0 is BandA, section 13
        // BandN, and section 26 would be BandA again.
        tag->setName(CString(u"Band") + CString(std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
        tag->setDefined(true);
        attribute->name = u"position";
        // A single digit, so positions repeat after ten sections: section 13 has position 3, as
        // section 3 does.
        attribute->value = CString(std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
        // The tag owns the attribute only if it accepts it; otherwise the unique_ptr deletes it.
        if (!tag->addAttribute(attribute.get()))
            return ReportError(Status::NotSupported);
        attribute.release();
    }
    return 0;
}

// Horizontal guidelines in the detail and page header sections, a vertical
// one on the definition's ruler.
uint32_t addGuidelines(RDReportDefinition& definition)
{
    RDSection* detail = sectionOf(definition, RDSectionOptions::DetailKind, true, 0);
    RDSection* pageTop = sectionOf(definition, RDSectionOptions::PageKind, true, 0);
    if (!detail || !pageTop)
        return ReportError(Status::NotSupported);
    // These first sections are 360 high after addSecondSections, so the detail lines lie at one
    // and two thirds of the height and the page header line in the middle.
    if (!detail->addGuideline(120) || !detail->addGuideline(240) || !pageTop->addGuideline(180))
        return ReportError(Status::MemoryFull);
    RDHorizontalRulerDefinition* ruler = definition.ensureHorizontalRuler();
    // A missing ruler and a failed allocation both leave column null, so one check covers both.
    auto* column = ruler ? new (std::nothrow) RDVerticalGuideline(ruler, -1) : nullptr;
    if (!column)
        return ReportError(Status::MemoryFull);
    // 1440 twips is one inch.
    column->setPosition(1440);
    return 0;
}

// Sections of every kind with options, condition formulas, XML tags and
// guidelines. Each kind of report object joins here, placed in a section,
// once its class can be saved.
uint32_t buildEveryKind(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The order matters. The group has to exist before second sections are added, or its areas
    // would keep one section each; setOptions then looks up those second sections, and tagSections
    // labels the complete list.
    for (uint32_t (*step)(RDReportDefinition&) : {addGroup, addSecondSections, setOptions, tagSections,
             addGuidelines}) {
        if (uint32_t status = step(*definition))
            return status;
    }
    // The linked subreport needs the Region formula, which addGroup has made by now.
    if (uint32_t status = addLinesBoxAndSubreport(*definition))
        return status;
    if (uint32_t status = AddTextObjectSamples(*definition))
        return status;
    if (uint32_t status = addPictureObjects(*definition))
        return status;
    // The field objects need the group pair for the group name and the total, so this too must
    // come after addGroup.
    if (uint32_t status = addFieldObjects(*definition))
        return status;
    return 0;
}

// Each entry has the name of the report, a description and the function that fills a new document.
// The name is the key for FindSampleReport, so it must be unique: of two equal names the second
// would never be found. A new sample needs no more than an entry here and its build function.
constexpr SampleReport kSamples[] = {
    {"blank.rpt", "a new report as the engine makes it", buildBlank},
    {"every-kind.rpt",
        "two sections in every area of all seven kinds, with options, condition formulas, XML tags, guidelines and text objects",
        buildEveryKind},
    {"orders-by-country.rpt",
        "the order lines of the sample database with their orders, customers and products, grouped by country and "
        "customer, with the formula Amount, its sums and the counts of lines, and the orders of the year asked for",
        BuildOrdersByCountry},
    {"orders-crosstab.rpt",
        "the orders by country with a cross-tab of the sum of Amount by country and order year in the report header",
        BuildOrdersCrossTab},
    {"orders-crosstab-grown.rpt",
        "the orders by country with a cross-tab of the sum of Amount by country and customer and order month in the "
        "report header, taller and wider than a page",
        BuildOrdersCrossTabGrown},
    {"orders-country-crosstab.rpt",
        "the orders by country with a cross-tab of the sum of Amount by customer and order year in each country's "
        "group header",
        BuildOrdersCountryCrossTab},
    {"orders-detail-crosstab.rpt",
        "the orders by country with a cross-tab of the sum of Amount by product and order year in the details "
        "section, a grid for each customer",
        BuildOrdersDetailCrossTab},
    {"orders-country-charts.rpt",
        "the orders by country with the country's cross-tab and two bar charts in each country's group header, "
        "titled for the country: the sum of Amount by customer, and the cross-tab's customer totals",
        BuildOrdersCountryCharts},
    {"product-pictures.rpt", "the products of the sample database with their pictures in a BLOB field object",
        BuildProductPictures},
    {"customer-orders.rpt",
        "the customers of the sample database, each with a subreport of its orders (number, date and freight) "
        "linked on the customer, and the last customer's orders in the report footer",
        BuildCustomerOrders},
    {"customer-orders-shared.rpt",
        "the first 24 customers grouped by customer, each group header giving the shared variable customerMark the "
        "customer's number times 1000 plus the length of its company name, each customer's details with a "
        "subreport of its orders that shows the variable in its report header",
        BuildCustomerOrdersShared},
    {"customer-orders-on-demand.rpt",
        "the customers of the sample database under a logo drawn in vectors, each with an on-demand subreport of its "
        "orders linked on the customer",
        BuildCustomerOrdersOnDemand},
    {"sales-olap.rpt",
        "an OLAP grid over the sales cube of the sample database, its years down the side and its countries across, "
        "with its OLAP Labels heading, in the report header",
        BuildSalesOlap},
    {"sales-olap-chart.rpt",
        "the OLAP sample with a bar chart of its cube in the report footer: the net sales of each year",
        BuildSalesOlapChart},
};

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const SampleReport> GetSampleReports()
{
    return kSamples;
}

// The name must match exactly, including case and extension and without a folder: blank.rpt is
// found, Blank.rpt and blank are not. Null means that there is no such sample; fileName itself
// must not be null.
const SampleReport* FindSampleReport(const char* fileName)
{
    for (const SampleReport& sample : kSamples) {
        if (std::strcmp(sample.fileName, fileName) == 0)
            return &sample;
    }
    return nullptr;
}

uint32_t WriteSampleReport(const SampleReport& sample, const CString& path)
{
    // A new document has a database side only with the layer installed,
    // and the orders sample's cross-tab and chart save only with their
    // kinds installed; the chart's graph is the chart engine's, as the
    // readers of the sample expect it.
    InstallSampleDatabaseLayer();
    installCrossTabObjectKind();
    installChartObjectKind();
    installMapObjectKind();
    installOlapGridObjectKind();
    InstallChartBridge();
    // The document lives only for this call. On every return after this it is destroyed with
    // whatever the build put into it, so the build functions need not undo their work when they
    // fail.
    auto document = std::unique_ptr<RDReportDocument>(new (std::nothrow) RDReportDocument);
    if (!document)
        return ReportError(Status::MemoryFull);
    document->setReportErrors(false);
    // Returns the recorded error if there is one and NotSupported otherwise, so that a failure
    // here is not reported as 0.
    if (!document->OnNewDocument())
        return GetCurrentError().getCode() ? GetCurrentError().getCode() : ReportError(Status::NotSupported);
    // The build gets a document that OnNewDocument has already filled with a new report, and
    // nothing is saved if it fails.
    if (uint32_t status = sample.build(*document))
        return status;
    // This comes after the build, when the sample's fields exist, and before the save, so that
    // their formats are written with the report.
    FormatSampleFields(*document->getReportDefinition());
    if (!document->OnSaveDocument(path)) {
        // The document's own status for the save is the more exact one; the current error is used
        // only if that status is 0.
        const uint32_t status = document->getLastOpenOrSaveStatus();
        return status ? status : GetCurrentError().getCode();
    }
    return 0;
}
