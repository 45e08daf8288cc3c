/*
 * Keeps the labels that name the dimensions and members an OLAP grid is sliced by. Each element
 * owns a copy of one of the grid's conditions and the text object that shows it, so a change in
 * the grid reaches the heading only through a rebuild or an update. A rebuild first remembers the
 * labels' formats by dimension name, then discards the elements, copies the conditions again and
 * makes labels with the remembered look. An update keeps the elements and matches them to the
 * grid's conditions by name. Parameter values travel the other way, from the heading's copies to a
 * condition list.
 */
#include "analysis/olap/object/RDOlapSectionHeading.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "database/olap/OlapDimensionTexts.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_SERIAL(RDOlapGridSectionHeadingObject, RDReportObject, 1)

namespace {

// The condition's server dimension, counted: the condition hands it out
// with a reference of the caller's.
ComPtr<IOlapDimension> serverDimensionOf(const RDOlapGridQualifyDimCondition& condition)
{
    const ComPtr<IUnknown> unknown = ComPtr<IUnknown>::adopt(condition.getServerDimension());
    return ComPtr<IOlapDimension>::query(unknown.get(), IID_IOlapDimension);
}

} // namespace

// ---- elements ----

RDSectHeadElement::~RDSectHeadElement()
{
    // The fields were gathered from the condition, so the list is emptied while the condition
    // still exists.
    fields.removeAll();
    delete condition;
    // The element owns its label. Code that wants to keep the label must set this pointer to null
    // before the element goes.
    delete label;
}

// Takes ownership of `made` and deletes the condition held before. Passing the held condition
// again must change nothing, or it would be deleted and then kept. The field list is not touched,
// so it has to be gathered again with collectFields.
void RDSectHeadElement::setCondition(RDOlapGridQualifyDimCondition* made)
{
    if (made == condition)
        return;
    delete condition;
    condition = made;
}

// Gathers the condition's member fields without duplicates: members F1, F2, F1 leave F1, F2. A
// condition that uses no member fields leaves the list empty and counts as success. Running out of
// memory leaves the fields added so far.
uint32_t RDSectHeadElement::collectFields()
{
    fields.removeAll();
    if (!condition || !condition->getUsesMemberFields())
        return 0;
    const RDDependencyUseFieldDefinitionList& members = condition->getMemberFields();
    for (int32_t i = 0; i < members.getSize(); ++i) {
        auto* field = static_cast<RDFieldDefinition*>(members.getAt(i));
        if (fields.find(field) >= 0)
            continue;
        if (!fields.add(field))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// ---- remembered label formats ----

RDSectHeadDimFmtInfo::~RDSectHeadDimFmtInfo()
{
    delete objectFormat;
    delete adornment;
}

// Copies the look and size of a label, so that they outlive the label itself.
uint32_t RDSectHeadDimFmtInfo::takeFrom(const RDReportObject& label)
{
    RDReportObjectFormatInterface* format = nullptr;
    RDAdornmentTypeInterface* border = nullptr;
    if (const RDReportObjectFormatInterface* own = label.getDesignObjectFormat()) {
        if (!(format = own->clone()))
            return ReportError(Status::MemoryFull);
    }
    if (const RDAdornmentTypeInterface* own = label.getDesignAdornmentType()) {
        if (!(border = own->clone())) {
            delete format;
            return ReportError(Status::MemoryFull);
        }
    }
    // Both clones exist by now, so an earlier failure has left the previous format whole. A label
    // without a format or adornment of its own replaces the old one with null.
    delete objectFormat;
    delete adornment;
    objectFormat = format;
    adornment = border;
    width = label.getWidth();
    height = label.getHeight();
    return 0;
}

// ---- the heading ----

RDOlapGridSectionHeadingObject::RDOlapGridSectionHeadingObject(RDOlapGridObject* grid) : m_grid(grid) {}

RDOlapGridSectionHeadingObject::RDOlapGridSectionHeadingObject(RDSection* section, RDOlapGridObject* grid)
    : RDReportObject(section), m_grid(grid)
{
    setWidth(0);
    setHeight(0);
}

RDOlapGridSectionHeadingObject::~RDOlapGridSectionHeadingObject()
{
    clearElements();
    clearRows();
    m_labelFormats.clear();
    m_replacedLabels.clear();
}

// The new heading reaches `heading` only when its container reference is set. On failure `heading`
// is empty, even if it held a heading before.
uint32_t RDOlapGridSectionHeadingObject::createForGrid(RDOlapGridObject* grid,
    std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    std::unique_ptr<RDOlapGridSectionHeadingObject> made(
        new (std::nothrow) RDOlapGridSectionHeadingObject(grid ? grid->getSection() : nullptr, grid));
    if (!made)
        return ReportError(Status::MemoryFull);
    auto* reference = new (std::nothrow) RDGridObjectContainerRef(grid, POINT{0, 0});
    if (!reference)
        return ReportError(Status::MemoryFull);
    made->setContainerRef(reference);
    heading = std::move(made);
    return 0;
}

RDReportObject* RDOlapGridSectionHeadingObject::getContainingGrid() const
{
    return m_grid;
}

// A lock on the heading, its section, the report or the grid is enough to forbid resizing. A
// missing format object counts as not locked.
bool RDOlapGridSectionHeadingObject::canResize() const
{
    const RDReportObjectFormatInterface* own = getObjectFormat();
    if ((own && own->isResizeLocked()) || isSectionLocked() || isReportLocked())
        return false;
    const RDReportObjectFormatInterface* grid = m_grid ? m_grid->getObjectFormat() : nullptr;
    return !grid || !grid->isResizeLocked();
}

CString RDOlapGridSectionHeadingObject::getObjectLabel() const
{
    CString own;
    if (getFormulaText(own) && !own.IsEmpty())
        return own;
    return CString(u"OLAP Labels");
}

void RDOlapGridSectionHeadingObject::refreshTexts()
{
    for (const auto& element : m_elements)
        if (element->label)
            element->label->fontChanged();
}

RDSectHeadElement* RDOlapGridSectionHeadingObject::getElement(int32_t index) const
{
    return index >= 0 && index < getElementCount() ? m_elements[static_cast<size_t>(index)].get() : nullptr;
}

const RDSectHeadRow* RDOlapGridSectionHeadingObject::getRow(int32_t index) const
{
    return index >= 0 && index < getRowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

const RDSectHeadDimFmtInfo* RDOlapGridSectionHeadingObject::getLabelFormat(int32_t index) const
{
    return index >= 0 && index < getLabelFormatCount() ? m_labelFormats[static_cast<size_t>(index)].get()
                                                      : nullptr;
}

int32_t RDOlapGridSectionHeadingObject::findElementOfLabel(const RDReportObject* label) const
{
    // The null test on `label` matters because an element may have no label yet; without it a null
    // argument would match such an element.
    for (int32_t i = 0; i < getElementCount(); ++i)
        if (label && m_elements[static_cast<size_t>(i)]->label == label)
            return i;
    return -1;
}

// The locator's row holds the element's index, which objectAtLocator turns back into the label.
// For an object that is not one of the labels the locator is left as it was.
bool RDOlapGridSectionHeadingObject::locateObject(const RDReportObject* object, RDGridObjectLocator& locator) const
{
    const int32_t element = findElementOfLabel(object);
    if (element < 0)
        return false;
    locator.row = static_cast<uint32_t>(element);
    locator.sectionHeading = true;
    return true;
}

// Reads the row alone and not the sectionHeading mark, so the caller has to know that the locator
// belongs to a heading. The result can be null for a valid row whose element has no label.
RDReportObject* RDOlapGridSectionHeadingObject::objectAtLocator(const RDGridObjectLocator& locator) const
{
    if (locator.row >= m_elements.size())
        return nullptr;
    return m_elements[locator.row]->label;
}

void RDOlapGridSectionHeadingObject::clearElements()
{
    m_elements.clear();
}

void RDOlapGridSectionHeadingObject::clearReplacedLabels()
{
    m_replacedLabels.clear();
}

// Looks the element up by its dimension field, whereas updateFromGrid goes by name. The result is
// the position in the grid's condition list, or -1 if the grid, the dimension or the condition is
// missing.
int32_t RDOlapGridSectionHeadingObject::conditionIndexOf(const RDSectHeadElement& element) const
{
    RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    if (!definition || !element.condition || !element.condition->getDimension())
        return -1;
    RDOlapGridQualifyDimCondition* found = nullptr;
    int16_t index = -1;
    return definition->getQualifyDimConditions().findByDimension(element.condition->getDimension(), found, &index)
        ? index
        : -1;
}

RDSectHeadDimFmtInfo* RDOlapGridSectionHeadingObject::findLabelFormat(const CString& dimensionName) const
{
    for (const auto& format : m_labelFormats)
        if (format->dimensionName == dimensionName)
            return format.get();
    return nullptr;
}

// On success the caller owns the label; on failure `label` is null. The label starts with the
// default font for text objects, a fixed width and the font's height, which createLabels may then
// replace with a remembered format.
uint32_t RDOlapGridSectionHeadingObject::makeLabel(const CString& text, RDReportObject*& label)
{
    label = nullptr;
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return ReportError(Status::NotSupported);
    LogicalFont* font = NewObjectFonts::getFont(report, NewObjectFonts::TextKind);
    if (!font)
        return ReportError(Status::MemoryFull);
    RDTextObject* made = nullptr;
    if (uint32_t status = CreateTextObject(made, getSection(), text, font, NewObjectFonts::getColour(NewObjectFonts::TextKind)))
        return status;
    // From here each early return frees the text object, until release hands it to the caller.
    std::unique_ptr<RDTextObject> owned(made);
    auto* reference = new (std::nothrow) RDGridSectionHeadingContainerRef(this, POINT{0, 0});
    if (!reference)
        return ReportError(Status::MemoryFull);
    owned->setContainerRef(reference);
    owned->setWidth(NewLabelWidth);
    owned->setHeight(font->getHeight());
    static_cast<void>(owned->getName());
    label = owned.release();
    return 0;
}

// Picks the text by fallback. A condition on member fields shows the dimension's server text, else
// the dimension's first name. Other conditions show the member's display text from the server,
// else the stored member name.
CString RDOlapGridSectionHeadingObject::captionOf(RDSectHeadElement& element) const
{
    const RDOlapGridQualifyDimCondition* condition = element.condition;
    if (!condition)
        return CString();
    const ComPtr<IOlapDimension> dimension = serverDimensionOf(*condition);
    CString text;
    if (dimension && GetOlapObjectText3(dimension.get(), text) == 0)
        element.memberCaption = text;
    if (condition->getUsesMemberFields())
        return element.memberCaption.IsEmpty() ? condition->getDimensionFirstName() : element.memberCaption;
    CString member;
    const RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    const bool captions = definition && definition->getFetchOption() != 0;
    if (dimension && GetMemberDisplayTextByName(dimension.get(), condition->getMemberName(), member, captions) == 0 &&
        !member.IsEmpty())
        return member;
    return condition->getMemberName();
}

// Appends an element with a copy of the grid's condition at `conditionIndex`. With three
// conditions, 0 to 2 are accepted, while -1 and 3 give NotSupported. The element has no label and
// no gathered fields yet; createLabels supplies the label.
uint32_t RDOlapGridSectionHeadingObject::addElement(int32_t conditionIndex)
{
    RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    RDOlapGridQualifyDimConditionList* conditions = definition ? &definition->getQualifyDimConditions() : nullptr;
    const RDOlapGridQualifyDimCondition* source =
        conditions && conditionIndex >= 0 && conditionIndex < conditions->getSize()
        ? conditions->condition(conditionIndex)
        : nullptr;
    if (!source)
        return ReportError(Status::NotSupported);
    auto element = std::make_unique<RDSectHeadElement>();
    RDOlapGridQualifyDimCondition* copy = nullptr;
    if (uint32_t status = source->copy(copy))
        return status;
    element->setCondition(copy);
    m_elements.push_back(std::move(element));
    return 0;
}

// Stores each label's look under its dimension's name, overwriting an earlier entry for that name.
// Entries of dimensions not shown now stay, so a dimension that returns to the heading gets its
// former look back.
uint32_t RDOlapGridSectionHeadingObject::rememberLabelFormats()
{
    for (const auto& element : m_elements) {
        if (!element->label || !element->condition || !element->condition->getDimension())
            continue;
        const CString name = element->condition->getDimension()->getName();
        RDSectHeadDimFmtInfo* format = findLabelFormat(name);
        if (!format) {
            auto made = std::make_unique<RDSectHeadDimFmtInfo>();
            made->dimensionName = name;
            format = made.get();
            m_labelFormats.push_back(std::move(made));
        }
        if (uint32_t status = format->takeFrom(*element->label))
            return status;
    }
    return 0;
}

// Can run again on elements that already have labels: those are kept, and their format, size and
// text are applied anew.
uint32_t RDOlapGridSectionHeadingObject::createLabels()
{
    for (const auto& element : m_elements) {
        const CString caption = captionOf(*element);
        if (!element->label) {
            RDReportObject* label = nullptr;
            if (uint32_t status = makeLabel(caption, label))
                return status;
            // The element takes the label before any formatting, so a failure below leaves the
            // label owned and not leaked.
            element->label = label;
        }
        const RDSectHeadDimFmtInfo* format = element->condition && element->condition->getDimension()
            ? findLabelFormat(element->condition->getDimension()->getName())
            : nullptr;
        // A dimension with no remembered format keeps what the label has. A remembered entry
        // always brings its size, but its format and adornment only if they were present.
        if (format) {
            if (format->objectFormat)
                if (uint32_t status = element->label->setObjectFormat(*format->objectFormat))
                    return status;
            if (format->adornment)
                if (uint32_t status = element->label->setAdornmentType(*format->adornment))
                    return status;
            element->label->setSize(SIZE{format->width, format->height});
        }
        if (uint32_t status = element->label->setPlainText(caption))
            return status;
    }
    return 0;
}

// Makes the elements anew in the order of `dimensions`. If the heading shows Region 2000 wide and
// is rebuilt for Year and Region, the new Region label is 2000 wide again, second in order. A
// failure after the clearing leaves the heading with the elements made so far and possibly without
// labels.
uint32_t RDOlapGridSectionHeadingObject::rebuildElements(const RDUseFieldDefinitionList& dimensions)
{
    // Must come before the clearing, which deletes the labels the formats are read from.
    if (uint32_t status = rememberLabelFormats())
        return status;
    clearRows();
    clearElements();
    RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    // Without a definition an empty list is still fine, since the heading simply ends up empty.
    if (!definition)
        return dimensions.getSize() > 0 ? ReportError(Status::NotSupported) : 0;
    for (int32_t i = 0; i < dimensions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* found = nullptr;
        auto* dimension = static_cast<RDFieldDefinition*>(dimensions.getAt(i));
        // Each dimension must have a condition in the grid, because the element is a copy of it.
        if (!dimension || !definition->getQualifyDimConditions().findByDimension(dimension, found))
            return ReportError(Status::NotSupported);
        auto element = std::make_unique<RDSectHeadElement>();
        RDOlapGridQualifyDimCondition* copy = nullptr;
        if (uint32_t status = found->copy(copy))
            return status;
        element->setCondition(copy);
        if (uint32_t status = element->collectFields())
            return status;
        m_elements.push_back(std::move(element));
    }
    return createLabels();
}

// ---- keeping in step with the grid ----

namespace {

// The grid's condition whose dimension has `name` as its preferred or
// first name.
RDOlapGridQualifyDimCondition* conditionNamed(RDOlapGridQualifyDimConditionList& conditions, const CString& name)
{
    RDOlapGridQualifyDimCondition* found = nullptr;
    return conditions.findByDimensionName(name, found) ? found : nullptr;
}

} // namespace

// Refreshes each element's condition from the grid and drops the elements whose dimension has no
// condition there any more. With `deleteRemoved` a dropped element takes its label with it;
// otherwise the label is set aside in the replaced labels. An error stops the walk, and elements
// already handled stay updated.
uint32_t RDOlapGridSectionHeadingObject::updateFromGrid(bool deleteRemoved)
{
    RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    RDOlapGridQualifyDimConditionList& conditions = definition->getQualifyDimConditions();
    std::erase_if(m_labelFormats,
        [&](const auto& format) { return conditionNamed(conditions, format->dimensionName) == nullptr; });
    // Going from the end keeps the indexes still to be visited valid after an erase: if element 1
    // of 0 to 2 is removed, the old element 2 moves to 1, but the walk goes on with 0.
    for (int32_t i = getElementCount() - 1; i >= 0; --i) {
        RDSectHeadElement& element = *m_elements[static_cast<size_t>(i)];
        const CString name = element.condition ? element.condition->getDimensionPreferredName() : CString();
        // A missing condition or an empty name is not looked up and counts as removed.
        RDOlapGridQualifyDimCondition* source = name.IsEmpty() ? nullptr : conditionNamed(conditions, name);
        if (!source) {
            if (!deleteRemoved && element.label) {
                m_replacedLabels.emplace_back(element.label);
                // Without this the erase below would delete the label that has just been set
                // aside.
                element.label = nullptr;
            }
            // The rows hold the labels: the next layout makes them again.
            clearRows();
            m_elements.erase(m_elements.begin() + i);
            continue;
        }
        RDOlapGridQualifyDimCondition* copy = nullptr;
        if (uint32_t status = source->copy(copy))
            return status;
        // The element owns the copy from here on; `copy` stays usable below because the element
        // still holds it.
        element.setCondition(copy);
        if (uint32_t status = element.collectFields())
            return status;
        // A label whose condition uses member fields keeps its text; the others are given the
        // caption of the newly copied condition.
        if (!copy->getUsesMemberFields() && element.label)
            if (uint32_t status = element.label->setPlainText(captionOf(element)))
                return status;
    }
    return 0;
}

// Does nothing while every element's dimension still has a condition in the grid, so the elements'
// copies are then not refreshed. One lost element is enough to update them all.
uint32_t RDOlapGridSectionHeadingObject::validateAgainstGrid()
{
    RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    bool gone = false;
    for (const auto& element : m_elements)
        gone = gone || conditionIndexOf(*element) < 0;
    if (!gone)
        return 0;
    clearRows();
    // Emptied first, so that afterwards the list holds just the labels this update takes out.
    m_replacedLabels.clear();
    const uint32_t status = updateFromGrid(false);
    // The remembered formats are dropped even if the update failed. The next rebuild gathers them
    // again from the labels that are left.
    m_labelFormats.clear();
    return status;
}

// Writes the heading's parameter values into the conditions of the same dimension name; elements
// without a counterpart are passed over. If two elements share a name, the one with the lower
// index is written last and its value stays.
void RDOlapGridSectionHeadingObject::copyParameterValuesToGrid(RDOlapGridQualifyDimConditionList& conditions) const
{
    for (int32_t i = getElementCount() - 1; i >= 0; --i) {
        const RDOlapGridQualifyDimCondition* own = m_elements[static_cast<size_t>(i)]->condition;
        if (!own)
            continue;
        if (RDOlapGridQualifyDimCondition* target = conditionNamed(conditions, own->getDimensionPreferredName()))
            target->setParameterValue(own->getParameterValue());
    }
}

// Changes the heading's own copy; copyParameterValuesToGrid carries the value on to a condition
// list. The search runs from the end and stops at the first match, so of two conditions with the
// same parameter name the later one is set.
void RDOlapGridSectionHeadingObject::setParameterValue(const CString& name, const CString& value)
{
    for (int32_t i = getElementCount() - 1; i >= 0; --i) {
        RDOlapGridQualifyDimCondition* own = m_elements[static_cast<size_t>(i)]->condition;
        if (own && own->usesParameter() && own->getParameterName() == name) {
            own->setParameterValue(value);
            return;
        }
    }
}
