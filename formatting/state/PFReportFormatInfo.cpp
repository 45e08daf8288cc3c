#include "formatting/state/PFReportFormatInfo.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/FLSharedVariables.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

// A formula with evaluation flags whose summary flag is set.
bool isFormulaSummaryField(const RDFieldDefinitionInterface* field)
{
    const auto* definition = dynamic_cast<const RDFieldDefinition*>(field);
    const auto* formula = definition && definition->isFormulaField() && definition->hasFormulaFlags()
        ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(definition)
        : nullptr;
    return formula && formula->usesSummaries;
}

// The shared variables the subreport's formulas touch; none when they
// touch none.
uint32_t subreportSharedVariables(const RDReportObject& object, std::unique_ptr<FLFormulaVariableSet>& variables)
{
    variables.reset();
    const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object);
    const RDReportDefinition* definition = subreport ? subreport->getSubreportDefinition() : nullptr;
    const RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields)
        return 0;
    auto set = std::make_unique<FLFormulaVariableSet>();
    if (const uint32_t status = AddSharedVariablesOfFormulas(*fields, *set))
        return status;
    if (set->getSize() > 0)
        variables = std::move(set);
    return 0;
}

} // namespace

PFReportObjectInfo::PFReportObjectInfo(RDReportObject& reportObject)
    : object(&reportObject), bounds(reportObject.getBounds()), outerBounds(reportObject.getOuterBounds())
{
    formatVaries = reportObject.hasGeometryConditionFormula() ? 1 : 0;
    designFormat = dynamic_cast<RDReportObjectFormat*>(
        const_cast<RDReportObjectFormatInterface*>(reportObject.getObjectFormat()));
    hasConditionFormulas = formatVaries || (designFormat && designFormat->hasAnyConditionFormula()) ? 1 : 0;
    // A field object's formulas run while it prints and may read its value.
    printTimeFormulas = hasConditionFormulas && reportObject.isFieldObject() ? 1 : 0;
    canGrow = reportObject.isGrowable() ? 1 : 0;
    spanTop = outerBounds.top;
    spanBottom = outerBounds.bottom;
    outerHeight = outerBounds.bottom - outerBounds.top;
}

PFReportObjectAndFormat::~PFReportObjectAndFormat()
{
    setFormat(nullptr);
}

void PFReportObjectAndFormat::setFormat(RDReportObjectFormatInstance* effective)
{
    if (effective == m_format)
        return;
    if (effective)
        effective->addUse();
    RDReportObjectFormatInstance* old = m_format;
    m_format = effective;
    if (old)
        old->releaseUse();
}

bool PFReportObjectAndFormat::isLessThan(const CSSortableObject*) const
{
    return false;
}

bool PFSortedReportObjectAndFormat::isLessThan(const CSSortableObject* other) const
{
    const auto* item = dynamic_cast<const PFReportObjectAndFormat*>(other);
    if (!item || item == this)
        return false;
    const bool mine = info->sizeCanVary();
    const bool theirs = item->info->sizeCanVary();
    if (mine != theirs)
        return mine;
    return info->spanBottom > item->info->spanBottom;
}

uint32_t PFReportObjectAndFormatListBase::insertAt(std::unique_ptr<PFReportObjectAndFormat> item, int32_t index)
{
    try {
        m_items.insert(m_items.begin() + index, std::move(item));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t PFReportObjectAndFormatList::insertSorted(std::unique_ptr<PFReportObjectAndFormat> item)
{
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
        [](const std::unique_ptr<PFReportObjectAndFormat>& a, const std::unique_ptr<PFReportObjectAndFormat>& b) {
            return a->isLessThan(b.get());
        });
    return insertAt(std::move(item), static_cast<int32_t>(at - m_items.begin()));
}

bool PFSectionInfoListBase::add(PFSectionInfo* info)
{
    try {
        m_items.push_back(info);
    } catch (const std::bad_alloc&) {
        if (m_owning)
            delete info;
        return false;
    }
    return true;
}

void PFSectionInfoListBase::setSize(int32_t size)
{
    const auto keep = static_cast<size_t>(size);
    if (m_owning) {
        for (size_t i = keep; i < m_items.size(); ++i)
            delete m_items[i];
    }
    if (keep < m_items.size())
        m_items.resize(keep);
}

PFSectionInfo* PFSectionInfoList::find(const RDSection* section, int32_t& index) const
{
    for (index = 0; index < getSize(); ++index) {
        if (getAt(index)->isFor(section))
            return getAt(index);
    }
    index = -1;
    return nullptr;
}

PFSectionInfo* PFSectionInfoList::find(const RDSection* section) const
{
    int32_t index = 0;
    return find(section, index);
}

uint32_t PFSectionInfo::build()
{
    try {
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (!object || object->isDrawingObject())
                continue;
            if (object->isSubreportObject()) {
                m_subreports.push_back(object);
                std::unique_ptr<FLFormulaVariableSet> variables;
                if (const uint32_t status = subreportSharedVariables(*object, variables))
                    return status;
                if (variables) {
                    hasSubreportSharedVariables = 1;
                    m_subreportVariables.push_back({object, std::move(variables)});
                }
                // The stored compile flags know of an assignment before the
                // formulas are compiled again and take their variables.
                if (object->assignsSharedVariables())
                    hasSubreportSharedVariables = 1;
            }
            m_objectInfos.push_back(std::make_unique<PFReportObjectInfo>(*object));
            PFReportObjectInfo& info = *m_objectInfos.back();
            if (info.canGrow)
                hasGrowableObjects = 1;
            if (const uint32_t status = m_inOrder.insertSorted(std::make_unique<PFReportObjectAndFormat>(info)))
                return status;
            if (const uint32_t status = m_sorted.insertSorted(std::make_unique<PFSortedReportObjectAndFormat>(info)))
                return status;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    width = section->getWidth();
    const RDSectionOptions& options = section->getSectionOptions();
    keepTogether = options.keepTogether ? 1 : 0;
    suppressIfBlank = options.suppressBlankSection ? 1 : 0;
    return 0;
}

const FLFormulaVariableSet* PFSectionInfo::getSubreportVariables(const RDReportObject* subreportObject) const
{
    for (const PFSubreportVariableList& list : m_subreportVariables)
        if (list.subreport == subreportObject)
            return list.variables.get();
    return nullptr;
}

bool PFAreaFormatInfo::isNeverShown()
{
    if (!m_neverShownValid) {
        const RDArea* header = areaPair->getHeaderArea();
        const RDArea* footer = areaPair->getFooterArea();
        m_neverShown = (header && header->isHidden()) || (footer && footer->isHidden()) ? 1 : 0;
        m_neverShownValid = 1;
    }
    return m_neverShown != 0;
}

uint32_t PFAreaFormatInfo::collectObjects()
{
    m_analysisObjects.clear();
    m_crossTabs.clear();
    hasFormulaSummaryFields = areaPair->headerHasFlaggedFormulaFields(isFormulaSummaryField)
            || areaPair->footerHasFlaggedFormulaFields(isFormulaSummaryField)
        ? 1
        : 0;
    try {
        for (bool header : {true, false}) {
            const RDArea* part = areaPair->getArea(header);
            for (int32_t i = 0; part && i < part->getSectionCount(); ++i) {
                const RDSection* section = part->getSection(i);
                for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
                    RDReportObject* object = section->getObject(o);
                    if (!object)
                        continue;
                    if (object->isChartObject() || object->isMapObject())
                        m_analysisObjects.push_back(object);
                    else if (object->isCrossTabObject() && object->validateGridDefinition() == 0)
                        m_crossTabs.push_back(object);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

PFSectionInfo* PFReportFormatInfo::findSectionInfo(const RDSection* section) const
{
    return m_sections.find(section);
}

PFAreaFormatInfo* PFReportFormatInfo::findOrCreateAreaInfo(RDAreaPair& areaPair, uint32_t& status)
{
    status = 0;
    for (const auto& info : m_areas)
        if (info->areaPair == &areaPair)
            return info.get();
    return createAreaInfo(areaPair, status);
}

PFAreaFormatInfo* PFReportFormatInfo::createAreaInfo(RDAreaPair& areaPair, uint32_t& status)
{
    const int32_t sectionsBefore = m_sections.getSize();
    try {
        auto area = std::make_unique<PFAreaFormatInfo>(areaPair);
        if ((status = area->collectObjects()) != 0)
            return nullptr;
        for (bool header : {true, false}) {
            const RDArea* part = areaPair.getArea(header);
            for (int32_t i = 0; part && i < part->getSectionCount(); ++i) {
                RDSection* section = part->getSection(i);
                if (!section)
                    continue;
                auto info = std::make_unique<PFSectionInfo>(*section);
                if ((status = info->build()) != 0) {
                    m_sections.setSize(sectionsBefore);
                    return nullptr;
                }
                PFSectionInfo* made = info.release();
                if (!m_sections.add(made) || !area->sections.add(made)) {
                    m_sections.setSize(sectionsBefore);
                    status = ReportError(Status::MemoryFull);
                    return nullptr;
                }
            }
        }
        m_areas.push_back(std::move(area));
    } catch (const std::bad_alloc&) {
        m_sections.setSize(sectionsBefore);
        status = ReportError(Status::MemoryFull);
        return nullptr;
    }
    return m_areas.back().get();
}

PFSectionInfo* PFReportFormatInfo::findOrCreateSectionInfo(RDSection& section, uint32_t& status)
{
    status = 0;
    if (PFSectionInfo* info = findSectionInfo(&section))
        return info;
    RDAreaPair* pair = section.getAreaPair();
    if (!pair)
        return nullptr;
    if (!findOrCreateAreaInfo(*pair, status))
        return nullptr;
    return findSectionInfo(&section);
}

void PFReportFormatInfo::buildDrawingLists(const RDReportDefinition& definition)
{
    if (m_drawingListsBuilt)
        return;
    m_lines.clear();
    m_boxes.clear();
    try {
        for (int32_t p = 0; p < definition.getAreaPairCount(); ++p) {
            const RDAreaPair* pair = definition.getAreaPair(p);
            for (bool header : {true, false}) {
                const RDArea* area = pair ? pair->getArea(header) : nullptr;
                for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
                    const RDSection* section = area->getSection(s);
                    for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
                        RDReportObject* object = section->getObject(o);
                        if (object && object->isLineObject())
                            m_lines.push_back(object);
                        else if (object && object->isBoxObject())
                            m_boxes.push_back(object);
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Without memory the page draws no lines and boxes across sections;
        // the next request tries again.
        m_lines.clear();
        m_boxes.clear();
        return;
    }
    m_drawingListsBuilt = 1;
}

const std::vector<RDReportObject*>& PFReportFormatInfo::getLineObjects(const RDReportDefinition& definition)
{
    buildDrawingLists(definition);
    return m_lines;
}

const std::vector<RDReportObject*>& PFReportFormatInfo::getBoxObjects(const RDReportDefinition& definition)
{
    buildDrawingLists(definition);
    return m_boxes;
}

bool PFReportFormatInfo::allGroupAreasShown(const RDReportDefinition& definition)
{
    for (int32_t p = 0; p < definition.getAreaPairCount(); ++p) {
        RDAreaPair* pair = definition.getAreaPair(p);
        if (!pair || pair->getKind() != RDAreaPairCode::GroupKind)
            continue;
        const RDArea* header = pair->getHeaderArea();
        if (!header || !header->isDrillDownVisible())
            continue;
        uint32_t status = 0;
        PFAreaFormatInfo* info = findOrCreateAreaInfo(*pair, status);
        if (info && info->isNeverShown())
            return false;
        if (status)
            ClearCurrentError();
    }
    return true;
}

void PFReportFormatInfo::reset()
{
    m_areas.clear();
    m_sections.removeAll();
    m_lines.clear();
    m_boxes.clear();
    m_drawingListsBuilt = 0;
}
