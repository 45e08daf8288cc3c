/*
 * Keeps the ordered list of summary labels, owning each object through a unique_ptr, and builds
 * new labels from the summaries of a group's cells. A label's index ties it to its summary and
 * also yields its role word, so inserting, removing or swapping changes both. Slots may be empty
 * between addSlots and loadObjects, which is why the loops test each pointer. There are two ways
 * to persist: storeObjects with loadObjects for records, and writeLayout with readLayout for the
 * plain form.
 */
#include "analysis/crosstab/RDCrossTabSummaryLabels.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <algorithm>
#include <new>

RDReportObject* RDCrossTabSummaryLabels::get(int32_t i) const
{
    return i >= 0 && i < count() ? m_labels[static_cast<size_t>(i)].get() : nullptr;
}

uint32_t RDCrossTabSummaryLabels::remove(int32_t i)
{
    if (i < 0 || i >= count())
        return ReportError(Status::NotSupported);
    // Erasing destroys the label and moves the later ones down by one, so their role words drop by
    // one too.
    m_labels.erase(m_labels.begin() + i);
    return 0;
}

void RDCrossTabSummaryLabels::swap(int32_t a, int32_t b)
{
    // An index out of range makes this a silent no-op, whereas remove reports an error.
    if (a >= 0 && b >= 0 && a < count() && b < count())
        std::swap(m_labels[static_cast<size_t>(a)], m_labels[static_cast<size_t>(b)]);
}

void RDCrossTabSummaryLabels::insert(int32_t i, std::unique_ptr<RDReportObject> label)
{
    // A negative index also appends, just as one at or past the end does.
    const auto at = i >= 0 && i < count() ? m_labels.begin() + i : m_labels.end();
    m_labels.insert(at, std::move(label));
}

bool RDCrossTabSummaryLabels::getBounds(int32_t i, RDGridRect& bounds) const
{
    const RDReportObject* label = get(i);
    // On false, `bounds` is left as the caller passed it.
    if (!label)
        return false;
    const POINT corner = label->getTopLeft();
    bounds = RDGridRect{corner.x, corner.y, label->getWidth(), label->getHeight()};
    return true;
}

int32_t RDCrossTabSummaryLabels::widest() const
{
    int32_t widest = 0;
    for (const auto& label : m_labels)
        if (label)
            widest = std::max(widest, label->getWidth());
    return widest;
}

int32_t RDCrossTabSummaryLabels::tallest() const
{
    int32_t tallest = 0;
    for (const auto& label : m_labels)
        if (label)
            tallest = std::max(tallest, label->getHeight());
    return tallest;
}

bool RDCrossTabSummaryLabels::owns(const RDReportObject* object) const
{
    // The null test matters because an empty slot also holds a null pointer and would otherwise
    // match.
    return object && std::any_of(m_labels.begin(), m_labels.end(),
                         [&](const std::unique_ptr<RDReportObject>& label) { return label.get() == object; });
}

bool RDCrossTabSummaryLabels::getRole(const RDReportObject* object, RDGridObjectRole& role) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (object && m_labels[static_cast<size_t>(i)].get() == object) {
            // Index 0 gives role word 2 and index 3 gives 5. Only this word of the role is
            // written, and nothing is written when the object is not found.
            role.words[RDGridObjectRole::RoleWord] = static_cast<uint16_t>(i + FirstLabelRole);
            return true;
        }
    }
    return false;
}

RDReportObject* RDCrossTabSummaryLabels::forRole(const RDGridObjectRole& role) const
{
    const uint16_t word = role.words[RDGridObjectRole::RoleWord];
    // Words 0 and 1 are turned away before the subtraction; word 5 looks up index 3, and a word
    // beyond the last label gives null through get.
    return word >= FirstLabelRole ? get(word - FirstLabelRole) : nullptr;
}

void RDCrossTabSummaryLabels::setSection(RDSection* section)
{
    for (const auto& label : m_labels)
        if (label)
            label->setSection(section);
}

void RDCrossTabSummaryLabels::relayoutText(RDGridOwner& owner)
{
    for (const auto& label : m_labels)
        if (label)
            owner.relayoutText(label.get());
}

void RDCrossTabSummaryLabels::refreshDefaultFormats(RDGridOwner& owner)
{
    for (const auto& label : m_labels)
        if (label)
            owner.refreshDefaultFormats(label.get());
}

uint32_t RDCrossTabSummaryLabels::storeObjects(CSRecordArchive& archive)
{
    for (const auto& label : m_labels)
        if (label)
            if (uint32_t status = label->store(archive))
                return status;
    return 0;
}

void RDCrossTabSummaryLabels::addSlots(int32_t slots)
{
    for (int32_t i = 0; i < slots; ++i)
        m_labels.emplace_back();
}

uint32_t RDCrossTabSummaryLabels::loadObjects(CSRecordArchive& archive, RDGridOwner& owner)
{
    for (auto& slot : m_labels) {
        // Filled slots are passed over, so only those still empty consume objects from the
        // archive.
        if (slot)
            continue;
        RDReportObject* label = nullptr;
        const uint32_t status = owner.loadTotalLabel(archive, label);
        // The slot takes the object before the status is checked, so a label handed back along
        // with an error is still owned and freed.
        slot.reset(label);
        if (status)
            return status;
    }
    return 0;
}

uint32_t RDCrossTabSummaryLabels::writeLayout(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(count())))
        return status;
    for (const auto& label : m_labels)
        if (label)
            if (uint32_t status = RDGridGroup::writePlacedObject(archive, *label))
                return status;
    return 0;
}

uint32_t RDCrossTabSummaryLabels::readLayout(CSArchive& archive, RDSection* section, RDGridOwner* owner)
{
    uint16_t labels = 0;
    if (uint32_t status = archive.readWordSafe(labels))
        return status;
    for (uint16_t i = 0; i < labels; ++i) {
        RDReportObject* label = nullptr;
        if (uint32_t status = RDGridGroup::readPlacedObject(archive, section, label))
            return status;
        try {
            // Labels are appended to those already in the list, and the ones read before a later
            // failure stay there.
            m_labels.emplace_back(label);
        } catch (const std::bad_alloc&) {
            // When growing the vector throws, no unique_ptr has taken the label yet, so it has to
            // be deleted by hand.
            delete label;
            return ReportError(Status::MemoryFull);
        }
        if (owner)
            owner->bindToGrid(label);
    }
    return 0;
}

namespace {

// The labels' font: the report's font for new objects of this kind.
constexpr int32_t LabelFontKind = 3;

const RDGridCell* summaryCell(const RDGridGroup& group)
{
    // The definition's corner cell comes first, so a group without cells of its own can still be
    // counted and labelled; the group's first cell is the fallback.
    const RDGridObjectDefinition* definition = group.getDefinition();
    if (const RDGridCell* corner = definition ? definition->getCornerCell() : nullptr)
        return corner;
    return group.getCells().getSize() > 0 ? group.getCells().cell(0) : nullptr;
}

} // namespace

RDReportObject* RDCrossTabSummaryLabels::summaryOf(const RDGridCell* cell, int32_t i)
{
    return cell && i >= 0 && i < cell->getSummaryCount() ? cell->getSummaryObject(i) : nullptr;
}

int32_t RDCrossTabSummaryLabels::summaryCount(const RDGridGroup& group)
{
    const RDGridCell* cell = summaryCell(group);
    return cell ? cell->getSummaryCount() : 0;
}

uint32_t RDCrossTabSummaryLabels::makeLabel(const RDGridGroup& group, int32_t i, const ObjectInGridFmtOptions* format,
    int32_t alignment, std::unique_ptr<RDReportObject>& label, int32_t& naturalWidth)
{
    // Both outputs are cleared up front, so an early return leaves no label and a width of 0.
    label.reset();
    naturalWidth = 0;
    const RDGridCell* cell = summaryCell(group);
    RDFieldDefinition* summary = cell && i >= 0 && i < cell->getSummaryCount() ? cell->getSummaryField(i) : nullptr;
    RDGridOwner* owner = group.getOwner();
    if (!summary || !owner)
        return ReportError(Status::NotSupported);
    const auto* summarizing = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
    // A summary field is named after the field it summarizes; a field of another type lends its
    // own display name.
    const RDFieldDefinition* summarized = summarizing ? summarizing->getSummarizedField() : summary;
    if (!summarized)
        return ReportError(Status::NotSupported);
    const CString text = summarized->getDisplayName();
    RDReportObject* made = nullptr;
    if (uint32_t status = owner->makeSummaryLabel(text, format, made))
        return status;
    // Success without an object is treated as running out of memory, so callers may dereference
    // the label whenever the status is 0.
    if (!made)
        return ReportError(Status::MemoryFull);
    label.reset(made);
    if (RDReportObjectFormatInterface* objectFormat = label->getDesignObjectFormat())
        objectFormat->setHorizontalAlignment(alignment);
    label->setHeight(owner->getNewObjectFontHeight(LabelFontKind));
    // A five-character name at an average width of 120 gives (5 + 2) x 120 = 840, which a row then
    // raises to its minimum of 1440. The width is only returned here; setting it is left to the
    // caller.
    naturalWidth = (text.GetLength() + 2) * owner->getNewObjectFontAverageWidth(LabelFontKind);
    return 0;
}
