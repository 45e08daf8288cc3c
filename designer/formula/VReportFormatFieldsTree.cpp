/*
 * Adds a leaf for each formatting formula while the report tree is being filled. Every add
 * override first lets the base class record the item and gives up with 0 if that fails, then asks
 * the area, section or object for its condition formulas by id. Areas and sections collect their
 * leaves in a sorted list and insert them in that order, while objects insert theirs directly and
 * have the tree sort them afterwards. Both ways lead through addFormulaLeaf, which chooses the
 * caption.
 */
#include "designer/formula/VReportFormatFieldsTree.h"

#include "designer/formula/FieldFormatKinds.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <new>

namespace {

// The condition-formula ids of areas and sections.
constexpr int32_t firstSectionFormula = 59;
// Both ends are included, which makes ten ids.
constexpr int32_t lastSectionFormula = 68;

} // namespace

bool VReportFormatFieldsTree::fieldFormatKindHasCategory(int32_t kind, int32_t category)
{
    using Object = RDReportObject;
    // Categories outside the field range are refused for every kind, even for AllSubFormatsKind,
    // which accepts all that pass this test.
    if (category < Object::CommonFieldCategory || category > Object::DateTimeFieldCategory)
        return false;
    switch (kind) {
    case CommonOnlyFormatKind:
        return category == Object::CommonFieldCategory;
    case NumberFormatKind:
    case CurrencyFormatKind:
        return category == Object::CommonFieldCategory || category == Object::NumericFieldCategory;
    case BooleanFormatKind:
        return category == Object::CommonFieldCategory || category == Object::BooleanFieldCategory;
    case DateFormatKind:
        return category == Object::CommonFieldCategory || category == Object::DateFieldCategory;
    case TimeFormatKind:
        return category == Object::CommonFieldCategory || category == Object::TimeFieldCategory;
    // A date-time value also has a date part and a time part, so it takes the formulas of all
    // three categories.
    case DateTimeFormatKind:
        return category == Object::CommonFieldCategory || category == Object::DateTimeFieldCategory
            || category == Object::TimeFieldCategory || category == Object::DateFieldCategory;
    case StringFormatKind:
        return category == Object::CommonFieldCategory || category == Object::StringFieldCategory;
    case AllSubFormatsKind:
        return true;
    default:
        return false;
    }
}

bool VReportFormatFieldsTree::addFormulaLeaf(RDFieldDefinitionInterface* formula, HTREEITEM parent,
    RVReportTreeItemInfoSortedList* sorted, const CString* title)
{
    if (!formula)
        return false;
    CString caption;
    if (title) {
        caption = *title;
    } else {
        // Without a given title the formula's name decides the attribute; 0 means the name belongs
        // to none, and the formula gets no leaf.
        const uint32_t attribute = FindFormatFormulaIndex(formula->getName());
        if (attribute == 0)
            return false;
        caption = GetFormatFormulaTitle(attribute);
    }
    if (sorted) {
        auto* info = new (std::nothrow) RVReportTreeItemInfo(caption, formula, RVReportTreeItemInfo::FormulaKind);
        if (!info)
            return false;
        // The list takes the record over only when the insertion succeeds; a refused one has to be
        // deleted here.
        if (!sorted->insertSorted(info)) {
            delete info;
            return false;
        }
        return true;
    }
    HTREEITEM item = insertTreeItem(parent, caption, FormulaLeafImage);
    return addItem(item, caption, FormulaLeafImage, formula, RVReportTreeItemInfo::FormulaKind) != 0;
}

void VReportFormatFieldsTree::collectAreaFormulas(const RDArea& area, RVReportTreeItemInfoSortedList& sorted)
{
    // The result is ignored because an id without a formula is the normal case. The parent is null
    // since leaves that go into the list do not use it.
    for (int32_t id = firstSectionFormula; id <= lastSectionFormula; ++id)
        (void)addFormulaLeaf(area.getConditionFormula(id), nullptr, &sorted, nullptr);
}

void VReportFormatFieldsTree::collectSectionFormulas(const RDSection& section, RVReportTreeItemInfoSortedList& sorted)
{
    for (int32_t id = firstSectionFormula; id <= lastSectionFormula; ++id)
        (void)addFormulaLeaf(section.getConditionFormula(id), nullptr, &sorted, nullptr);
}

int32_t VReportFormatFieldsTree::insertSortedLeaves(HTREEITEM parent, RVReportTreeItemInfoSortedList& sorted)
{
    for (int32_t index = 0; index < sorted.getSize(); ++index) {
        const RVReportTreeItemInfo* info = sorted.getInfo(index);
        HTREEITEM item = insertTreeItem(parent, info->getName(), FormulaLeafImage);
        // The first leaf that cannot be recorded ends the filling; those before it stay in the
        // tree.
        if (!addItem(item, info->getName(), FormulaLeafImage, info->getObject(), RVReportTreeItemInfo::FormulaKind))
            return 0;
    }
    return 1;
}

int32_t VReportFormatFieldsTree::addAreaItem(HTREEITEM item, const CString& name, int32_t image, RDArea* area)
{
    if (!RVReportExplorerTree::addAreaItem(item, name, image, area))
        return 0;
    RVReportTreeItemInfoSortedList sorted;
    // Without an area the list stays empty and the result is 1.
    if (area)
        collectAreaFormulas(*area, sorted);
    return insertSortedLeaves(item, sorted);
}

int32_t VReportFormatFieldsTree::addSectionItem(HTREEITEM item, const CString& name, int32_t image,
    RDSection* section)
{
    if (!RVReportExplorerTree::addSectionItem(item, name, image, section))
        return 0;
    RVReportTreeItemInfoSortedList sorted;
    if (section) {
        // The only section of an area lists the area's formulas too. They go into the same list
        // before anything is inserted, so both sets are sorted together. With two or more sections
        // just the section's own are listed.
        if (const RDArea* area = section->getArea(); area && area->getSectionCount() == 1)
            collectAreaFormulas(*area, sorted);
        collectSectionFormulas(*section, sorted);
    }
    return insertSortedLeaves(item, sorted);
}

int32_t VReportFormatFieldsTree::addObjectItem(HTREEITEM item, const CString& name, int32_t image,
    RDReportObject* object)
{
    if (!RVReportExplorerTree::addObjectItem(item, name, image, object))
        return 0;
    if (!object)
        return 1;
    const RDFieldDefinitionInterface* field = object->getFieldDefinition();
    // An object without a field gets a kind that fieldFormatKindHasCategory has no case for, so
    // the field categories below are all refused and only border, font colour, object format and
    // perhaps subreport formulas remain.
    const int32_t fieldKind = field ? GetFormatKindOfValueType(field->getValueType()) : NoFieldFormatKind;
    for (int32_t id = 1; id <= static_cast<int32_t>(LastFormatAttribute); ++id) {
        const int32_t category = RDReportObject::getConditionFormulaCategory(id);
        switch (category) {
        case RDReportObject::NoCategory:
        case RDReportObject::SectionOptionsCategory:
            continue;
        case RDReportObject::SubreportCategory:
            if (!object->isSubreportObject())
                continue;
            break;
        case RDReportObject::BorderCategory:
        case RDReportObject::FontColourCategory:
        case RDReportObject::ObjectFormatCategory:
            break;
        // What is left are the field categories, which depend on the type of the field's value: a
        // number field passes the common and numeric ones and skips the date ones.
        default:
            if (!fieldFormatKindHasCategory(fieldKind, category))
                continue;
            break;
        }
        (void)addFormulaLeaf(object->getConditionFormula(id), item, nullptr, nullptr);
    }
    // The leaves were inserted in the order of their ids, so they are sorted by caption only now.
    getTree().sortChildren(item);
    return 1;
}
