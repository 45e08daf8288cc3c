/*
 * Works out which formatting formulas a report tree item can still be given. getTargetClasses
 * turns the item into class bits, and getAttributes combines these with the item's own options
 * into a list of attribute ids. The constructor drops ids whose title exists already and keeps the
 * rest as entries, in the same order. commit then stores the picked entry for the getters.
 */
#include "designer/formula/VNewFmtFormulaDialogModel.h"

#include "designer/formula/FieldFormatKinds.h"
#include "designer/formula/RVReportTreeItemInfo.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/strings/TextComparison.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <initializer_list>

namespace {

using Model = VNewFmtFormulaDialogModel;

bool isSoleSectionOf(const RDSection& section, uint32_t pairKind, bool header)
{
    const RDArea* area = section.getArea();
    const RDAreaPair* pair = area ? area->getOwner() : nullptr;
    // The area must be the right side of a pair of this kind and hold one section only. A section
    // without an area or pair gives false.
    return pair && pair->getKind() == pairKind && area->isHeader() == header && area->getSectionCount() == 1;
}

uint32_t fieldClassOf(const RDFieldDefinitionInterface& field)
{
    switch (GetFormatKindOfValueType(field.getValueType())) {
    case NumberFormatKind:
    case CurrencyFormatKind:
        // Numbers and currency share one class and so get the same attributes.
        return Model::NumberFieldClass;
    case BooleanFormatKind:
        return Model::BooleanFieldClass;
    case DateFormatKind:
        return Model::DateFieldClass;
    case TimeFormatKind:
        return Model::TimeFieldClass;
    case DateTimeFormatKind:
        return Model::DateTimeFieldClass;
    case StringFormatKind:
        return Model::StringFieldClass;
    default:
        // A kind without a class adds no bit, which leaves the object just the attributes that do
        // not depend on a value.
        return 0;
    }
}

void appendAttributes(std::vector<uint32_t>& list, std::initializer_list<uint32_t> ids)
{
    list.insert(list.end(), ids.begin(), ids.end());
}

// The order of the appends is the order of the entries. A text object without a field definition,
// for example, gets 76, the nine common ids, 57 if it can grow, 55 unless it is a grid object, and
// 58.
void appendObjectAttributes(std::vector<uint32_t>& list, const RDReportObject& object, uint32_t classes)
{
    const bool text = object.isTextObject();
    const bool subreport = object.isSubreportObject();
    const bool field = object.isFieldObject();
    if (!subreport && !text)
        appendAttributes(list, {85, 81, 84, 82, 83});
    if (!text)
        list.push_back(69);
    if (!subreport)
        list.push_back(76);
    appendAttributes(list, {52, 48, 49, 44, 42, 43, 41, 56, 47});
    if (object.supportsCanGrow())
        list.push_back(57);
    if (field || subreport)
        list.push_back(53);
    if (!object.isGridObject())
        list.push_back(55);
    if (!text)
        list.push_back(45);
    list.push_back(58);
    if (field) {
        list.push_back(89);
        list.push_back(1);
    }
    if (classes & Model::StringFieldClass) {
        const RDFieldDefinitionInterface* shown = object.getFieldDefinition();
        // -1 stands for a missing field definition and matches neither value type tested next.
        const int32_t valueType = shown ? shown->getValueType() : -1;
        if ((valueType == 11 || valueType == 13) && !text)
            list.push_back(77);
        list.push_back(90);
    }
    if (classes & Model::NumberFieldClass)
        appendAttributes(list, {14, 7, 12, 6, 3, 2, 11, 5, 79, 4});
    if (classes & Model::BooleanFieldClass)
        list.push_back(15);
    // A date-time value passes this test and the next two, so it gets the time ids, the date ids
    // and then 34 and 35. Testing both bits together adds each group once.
    if (classes & (Model::TimeFieldClass | Model::DateTimeFieldClass))
        appendAttributes(list, {26, 32, 33, 30, 27, 31, 28, 29, 25});
    if (classes & (Model::DateFieldClass | Model::DateTimeFieldClass))
        appendAttributes(list, {78, 21, 17, 22, 74, 16, 73, 75, 24, 23, 72, 19, 20, 71, 18});
    if (classes & Model::DateTimeFieldClass)
        appendAttributes(list, {34, 35});
    if (classes & Model::NumberFieldClass)
        appendAttributes(list, {10, 13, 8, 9});
    if (classes & Model::SubreportClass)
        appendAttributes(list, {70, 86});
}

// Serves areas and sections alike: each id needs the matching permission in the options, and the
// class bits narrow the list further.
void appendSectionAttributes(std::vector<uint32_t>& list, const RDSectionOptions& options, uint32_t classes)
{
    if (options.canSetKeepTogether())
        list.push_back(63);
    if (options.canSetPrintAtBottomOfPage())
        list.push_back(66);
    if (options.canSetResetPageNumberAfter())
        list.push_back(65);
    if (options.canSetVisible())
        list.push_back(59);
    // The only section of a report footer is not offered 61, and the only section of a report
    // header is not offered 62. An area has neither bit, so its options alone decide.
    if (options.canSetNewPageBefore() && !(classes & Model::SoleReportFooterSectionClass))
        list.push_back(61);
    if (options.canSetNewPageAfter() && !(classes & Model::SoleReportHeaderSectionClass))
        list.push_back(62);
    // Areas stop here; the three ids below are for sections only.
    if (!(classes & Model::SectionClass))
        return;
    if (options.canSetBackColour())
        list.push_back(68);
    if (options.canSetSuppressBlankSection())
        list.push_back(64);
    if (options.canSetUnderlaySection())
        list.push_back(67);
}

} // namespace

uint32_t VNewFmtFormulaDialogModel::getTargetClasses(const RVReportTreeItemInfo* target)
{
    // Any bit in the result therefore proves that the target and its object are there, which
    // getAttributes relies on when it dereferences them.
    if (!target || !target->getObject())
        return 0;
    switch (target->getKind()) {
    case RVReportTreeItemInfo::AreaKind:
        return AreaClass;
    case RVReportTreeItemInfo::SectionKind: {
        // The kind alone decides the cast, here and for objects below, so a target must hold an
        // object of the kind it reports.
        const auto& section = *static_cast<const RDSection*>(target->getObject());
        uint32_t classes = SectionClass;
        if (isSoleSectionOf(section, RDAreaPairCode::ReportKind, true))
            classes |= SoleReportHeaderSectionClass;
        if (isSoleSectionOf(section, RDAreaPairCode::ReportKind, false))
            classes |= SoleReportFooterSectionClass;
        return classes;
    }
    case RVReportTreeItemInfo::ObjectKind: {
        const auto& object = *static_cast<const RDReportObject*>(target->getObject());
        uint32_t classes = ReportObjectClass;
        if (object.isSubreportObject())
            classes |= SubreportClass;
        // The value class comes from the field definition, not from isFieldObject, so any object
        // with a definition can get one.
        if (const RDFieldDefinitionInterface* field = object.getFieldDefinition())
            classes |= fieldClassOf(*field);
        return classes;
    }
    default:
        return 0;
    }
}

bool VNewFmtFormulaDialogModel::isClosedToFormulas(const RDReportObject& object)
{
    const RDReportObjectFormatInterface* format = object.getObjectFormat();
    // An object without a format counts as open.
    return format && format->isRepositoryLocked();
}

std::vector<uint32_t> VNewFmtFormulaDialogModel::getAttributes(const RVReportTreeItemInfo* target)
{
    std::vector<uint32_t> list;
    const uint32_t classes = getTargetClasses(target);
    if (classes & ReportObjectClass) {
        const auto& object = *static_cast<const RDReportObject*>(target->getObject());
        // A locked object gets an empty list, so the dialog has nothing to select.
        if (isClosedToFormulas(object))
            return list;
        appendObjectAttributes(list, object, classes);
    } else if (classes & AreaClass) {
        appendSectionAttributes(list, static_cast<const RDArea*>(target->getObject())->getAreaOptions(), classes);
    } else if (classes & SectionClass) {
        appendSectionAttributes(list, static_cast<const RDSection*>(target->getObject())->getSectionOptions(),
            classes);
    }
    // A target without class bits ends here with an empty list.
    return list;
}

VNewFmtFormulaDialogModel::VNewFmtFormulaDialogModel(const RVReportTreeItemInfo* target,
    const CSStringArray& existingTitles)
{
    for (uint32_t attribute : getAttributes(target)) {
        const CString title = GetFormatFormulaTitle(attribute);
        bool exists = false;
        // The search ends at the first match, ignoring case. If the attributes are titled X, Y, Z
        // and "y" exists, the entries are X at 0 and Z at 1.
        for (int32_t index = 0; index < existingTitles.getSize() && !exists; ++index)
            exists = CompareStringsNoCase(existingTitles.getAt(index).GetString(), title.GetString()) == 0;
        if (!exists)
            m_entries.push_back({attribute, title});
    }
}

bool VNewFmtFormulaDialogModel::commit(int32_t index, bool useExpert)
{
    // A refused index, such as the list box's -1, leaves the earlier choice as it was.
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return false;
    m_attribute = m_entries[static_cast<size_t>(index)].attribute;
    // The value choice is derived from the attribute just stored, so the attribute must be set
    // first.
    m_valueChoice = GetFormatFormulaValueChoice(static_cast<int32_t>(m_attribute));
    m_useExpert = useExpert ? 1 : 0;
    return m_attribute > 0;
}
