// Reading a report's cross-tab, chart and subreport back into the wizard's
// record, so that a new run starts from them and a new build changes the
// chart in place instead of adding one, whatever data the chart shows.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/analysis/AnalysisObjectState.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

namespace {

// 0 for the report area pair (or any other), n for group n's.
int16_t groupNumberOf(const RDReportDefinition& definition, const RDReportObject& object)
{
    // An object without a section gives a null pair, which skips the loop and returns 0, the same
    // answer as for an object in the report's own areas.
    const RDSection* section = object.getSection();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    for (int32_t g = 0; pair && g < definition.getNGroups(); ++g) {
        // Pairs are compared by identity, so an object in the header and one in the footer of the
        // same group get the same number. The index counts from 0 and the result from 1: a match
        // at g = 1 returns 2.
        if (definition.getGroupAreaPair(g) == pair)
            return static_cast<int16_t>(g + 1);
    }
    return 0;
}

// The pointers come back in the order forEveryObject visits the objects, and callers rely on that
// order when they take front() or back(). The cast also accepts classes derived from Object. The
// report keeps its objects; the vector only points at them.
template <typename Object>
std::vector<Object*> objectsOfKind(const RDReportDefinition& definition)
{
    std::vector<Object*> found;
    definition.forEveryObject([&found](RDReportObject& object) {
        if (auto* wanted = dynamic_cast<Object*>(&object))
            found.push_back(wanted);
        return true;
    });
    return found;
}

// The first text object of the pair's header (field headings are the
// fields' own) becomes the content's text and its object.
void readAreaText(const RDAreaPair* pair, WizardAreaContent& content)
{
    // A missing pair or header area leaves the content as it was, because the loop condition tests
    // the area before using it.
    const RDArea* area = pair ? pair->getHeaderArea() : nullptr;
    for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
        const RDSection* section = area->getSection(s);
        for (int32_t o = 0; o < section->getObjectCount(); ++o) {
            auto* text = dynamic_cast<RDTextObject*>(section->getObject(o));
            // A text object without a definition does not end the search; the next object, or the
            // next section, can still supply the text.
            if (!text || dynamic_cast<RDFieldHeadingObject*>(text) || !text->getTextDefinition())
                continue;
            content.setText(text->getTextDefinition());
            content.textObject = text;
            return;
        }
    }
}

// The largest picture of the pair's header and footer areas: its object,
// with a copy of its picture in `picture`; none when it has none.
RDOleObject* largestPicture(const RDAreaPair* pair, std::unique_ptr<OlePresentation::Picture>& picture)
{
    RDOleObject* largest = nullptr;
    const OlePresentation::Picture* shown = nullptr;
    // Starting at -1 lets a picture with an area of 0 still be chosen. Since the comparison below
    // is strict, the first of equally large pictures wins, and the header is searched before the
    // footer.
    int64_t largestArea = -1;
    for (const RDArea* area : {pair ? pair->getHeaderArea() : nullptr, pair ? pair->getFooterArea() : nullptr}) {
        for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
            const RDSection* section = area->getSection(s);
            for (int32_t o = 0; o < section->getObjectCount(); ++o) {
                auto* object = dynamic_cast<RDOleObject*>(section->getObject(o));
                const OlePresentation::Picture* cached =
                    object && object->getItem() ? object->getItem()->getPresentation() : nullptr;
                // Objects with no item or no presentation have nothing to copy, so they must not
                // win on size and hide a smaller picture that has one.
                if (!cached)
                    continue;
                const RECT bounds = object->getBounds();
                // The width is widened before the multiplication because the product can exceed 32
                // bits: 100000 by 50000 gives 5000000000.
                const int64_t size = static_cast<int64_t>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
                if (size > largestArea) {
                    largest = object;
                    shown = cached;
                    largestArea = size;
                }
            }
        }
    }
    if (!largest)
        return nullptr;
    // Both the allocation and the copy can run out of memory. Either way the pointer ends empty
    // and the function returns null, so an object is never reported without a copy of its picture.
    picture.reset(new (std::nothrow) OlePresentation::Picture);
    try {
        if (picture)
            *picture = *shown;
    } catch (const std::bad_alloc&) {
        picture.reset();
    }
    return picture ? largest : nullptr;
}

// The object joins the list only when its picture was copied. This matters because a new build
// takes away the listed objects, and the copy is what remains to put the picture back.
void readAreaPicture(const RDAreaPair* pair, std::unique_ptr<OlePresentation::Picture>& picture,
    std::vector<RDReportObject*>& objects)
{
    if (RDOleObject* object = largestPicture(pair, picture))
        objects.push_back(object);
}

// A chart of an OLAP grid or an advanced chart: a copy made by reading
// back what the grid writes in its copy form; an OLAP chart's copy charts
// the same grid object.
uint32_t copyThroughLegacyForm(RDValueGridDefinitionBase& data, RDReportDefinition& definition,
    RDValueGridDefinitionBase*& copy)
{
    // The result stays null until every step has succeeded; any nonzero status ends the function
    // early.
    copy = nullptr;
    AnalysisStateImage image;
    if (uint32_t status = image.write([&data](CSArchive& archive) { return data.storeLegacy(archive); }))
        return status;
    RDValueGridDefinitionBase* made = nullptr;
    if (uint32_t status = createValueGridDefinition(data.getKind(), &definition, made))
        return status;
    // Ownership is taken before reading, so a failed read deletes the half-filled definition.
    std::unique_ptr<RDValueGridDefinitionBase> owned(made);
    if (uint32_t status = image.read([made](CSArchive& archive) { return made->loadLegacy(archive); }))
        return status;
    // The unchecked cast of the source relies on the new definition having been created from the
    // source's own kind.
    if (auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(made))
        olap->setGridObject(static_cast<RDOlapValueGridDefinition&>(data).getGridObject());
    // From here the caller owns the copy.
    copy = owned.release();
    return 0;
}

} // namespace

void ReportWizardInfo::readAreaPictures(const RDReportDefinition& definition, std::vector<RDReportObject*>& objects)
{
    readAreaPicture(definition.getReportAreaPair(), reportHeaderContent.picture, objects);
    readAreaPicture(definition.getPageAreaPair(), pageHeaderContent.picture, objects);
    readAreaPicture(definition.getDetailArea(), detailContent.picture, objects);
    // Resizing to the group count keeps entries already present, so texts read earlier into the
    // same contents survive. Entry g belongs to group g counted from 0.
    groupContents.resize(static_cast<size_t>(definition.getNGroups()));
    for (int32_t g = 0; g < definition.getNGroups(); ++g)
        readAreaPicture(definition.getGroupAreaPair(g), groupContents[static_cast<size_t>(g)].picture, objects);
}

void ReportWizardInfo::readPageHeaderPicture(const RDReportDefinition& definition,
    std::vector<RDReportObject*>& objects)
{
    const RDAreaPair* page = definition.getPageAreaPair();
    // A report without a page area pair is searched through its report area pair instead.
    readAreaPicture(page ? page : definition.getReportAreaPair(), pageHeaderPicture, objects);
}

void ReportWizardInfo::readAreaTexts(const RDReportDefinition& definition)
{
    readAreaText(definition.getReportAreaPair(), reportHeaderContent);
    readAreaText(definition.getPageAreaPair(), pageHeaderContent);
    readAreaText(definition.getDetailArea(), detailContent);
    groupContents.resize(static_cast<size_t>(definition.getNGroups()));
    for (int32_t g = 0; g < definition.getNGroups(); ++g)
        readAreaText(definition.getGroupAreaPair(g), groupContents[static_cast<size_t>(g)]);
}

int16_t ReportWizardInfo::readCrossTab(const RDReportDefinition& definition, RDReportObject*& crossTabObject)
{
    crossTabObject = nullptr;
    const std::vector<RDCrossTabObject*> found = objectsOfKind<RDCrossTabObject>(definition);
    if (found.empty())
        return 1;
    // A nonzero result means failure. The object is handed out only after this test, so on failure
    // the caller still sees null.
    if (found.front()->fillDescription(crossTab))
        return 0;
    crossTabObject = found.front();
    crossTabGroup = groupNumberOf(definition, *crossTabObject);
    return 1;
}

int16_t ReportWizardInfo::readChart(RDReportDefinition& definition)
{
    const std::vector<RDChartObject*> found = objectsOfKind<RDChartObject>(definition);
    if (found.empty())
        return 1;
    // The OLAP report's chart is the one nearest its end.
    RDChartObject* object = kind == OlapKind ? found.back() : found.front();
    const RDChartDefinition* shown = object->getChartDefinition();
    RDValueGridDefinitionBase* data = object->getValueGridDefinition();
    // A chart lacking either part is treated like no chart: the call succeeds and chartExists is
    // not set.
    if (!shown || !data)
        return 1;
    RDValueGridDefinitionBase* copy = nullptr;
    if (const auto* groupChart = dynamic_cast<const RDGroupValueGridDefinition*>(data)) {
        auto* made = new (std::nothrow) RDGroupValueGridDefinition(&definition);
        if (!made)
            return 0;
        for (int32_t g = 0; g < groupChart->getGroupCount(); ++g) {
            // A nonzero result means the group could not be added, and the unfinished copy is
            // deleted here because nothing else owns it yet.
            if (made->addGroup(*groupChart->getGroupOptions(g))) {
                delete made;
                return 0;
            }
        }
        for (int32_t s = 0; s < groupChart->getSummaryCount(); ++s)
            made->addSummaryField(groupChart->getSummaryField(s));
        // This looks the summary up in groups, so the groups must have been read before the chart.
        readChartChoice(*groupChart);
        copy = made;
    } else if (const auto* crossTabChart = dynamic_cast<const RDCrossTabValueGridDefinition*>(data)) {
        copy = new (std::nothrow) RDCrossTabValueGridDefinition(&definition, crossTabChart->getGridObject(),
            crossTabChart->getSummaryIndex(), crossTabChart->getStoredLayout(), crossTabChart->getSubdivide());
        if (!copy)
            return 0;
    } else if (copyThroughLegacyForm(*data, definition, copy)) {
        return 0;
    }
    // The old definition is deleted only once the new one exists, so a failed copy leaves the
    // earlier one in place.
    delete chart.chartDefinition;
    chart.chartDefinition = copy;
    chart.chartStyle = shown->getStyle();
    chart.existingChart = object;
    chart.placementGroup = groupNumberOf(definition, *object);
    const RDArea* area = object->getSection() ? object->getSection()->getArea() : nullptr;
    chart.inHeader = area && area->isHeader() ? 1 : 0;
    chartExists = 1;
    return 1;
}

void ReportWizardInfo::readChartChoice(const RDGroupValueGridDefinition& data)
{
    // A chart of one group changes on the first group and charts its
    // summary; one of two changes on both and charts the second's.
    const int16_t onChange = data.getGroupCount() >= 2 ? 1 : 0;
    chart.onChangeOfGroup = onChange;
    chart.secondGroup = onChange;
    chart.summaryIndex = 0;
    const auto* charted = data.getSummaryCount() > 0
        ? dynamic_cast<const RDSummaryFieldDefinition*>(data.getSummaryField(0))
        : nullptr;
    // With two chart groups but only one wizard group, onChange is 1 and the size is 1, so the
    // summary index stays 0.
    if (!charted || static_cast<size_t>(onChange) >= groups.size())
        return;
    const std::vector<SummaryWizardInfo>& summaries = groups[static_cast<size_t>(onChange)]->summaries;
    for (size_t i = 0; i < summaries.size(); ++i) {
        // Field and operation must both match, as one field can be summarized in several ways. If
        // the group holds a sum and then a count of the same field and the chart shows the count,
        // the index becomes 1. Without a match it stays 0.
        if (summaries[i].summary == charted->getSummarizedField()
            && summaries[i].operation == charted->getOperation()) {
            chart.summaryIndex = static_cast<int16_t>(i);
            return;
        }
    }
}

RDReportDocument* ReportWizardInfo::readSubreport(const RDReportDefinition& definition)
{
    const std::vector<RDSubreportObject*> found = objectsOfKind<RDSubreportObject>(definition);
    if (found.empty())
        return nullptr;
    subreportDocument = found.front()->getSubreportDocument();
    subreportSetting = found.front()->isOnDemand() ? 1 : 0;
    return subreportDocument;
}
