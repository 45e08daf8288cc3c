#pragma once
// What a cross-tab row and a cross-tab column share over their grid band
// (RDGridRow or RDGridColumn): a cross-tab condition of their own, the
// summary labels, and their records: record `Tag` around the band's
// record and the label count, then the group's objects and the labels'
// records, then record `EndTag`. What mirrors across the axes is theirs.
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "analysis/crosstab/RDCrossTabSummaryLabels.h"
#include "analysis/grid/GridKindRecords.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridOwner.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <memory>
#include <vector>

template <typename Band, uint16_t Tag, uint16_t EndTag>
class RDCrossTabGroup : public Band {
public:
    static constexpr uint16_t RecordTag = Tag;
    static constexpr uint16_t EndRecordTag = EndTag;

    RDCrossTabGroup() { this->setCondition(new RDCrossTabGroupCondition); }
    RDCrossTabGroup(RDGridObjectDefinition* definition, uint8_t index) : Band(definition, index)
    {
        this->setCondition(new RDCrossTabGroupCondition);
    }

    RDCrossTabGroupCondition* getCrossTabCondition() const
    {
        return dynamic_cast<RDCrossTabGroupCondition*>(this->getCondition());
    }
    // Copies `options` into the group's condition, which takes the group
    // as its owner again; nothing without a condition.
    void setGroupOptions(const RDGroupOptions& options)
    {
        if (RDCrossTabGroupCondition* condition = getCrossTabCondition()) {
            condition->getOptions() = options;
            condition->attachToGroup(this);
        }
    }

    // ---- records ----
    // The version-5 legacy group with the condition's group options; 14594
    // without a condition.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override
    {
        RDCrossTabGroupCondition* condition = getCrossTabCondition();
        if (!condition)
            return ReportError(Status::MemoryFull);
        return RDGridGroup::loadLegacyGroup(archive, *this, condition->getOptions());
    }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override
    {
        return StoreGridKindRecords(
            archive, Tag, 4, EndTag,
            [&]() -> uint32_t {
                if (uint32_t status = Band::store(archive))
                    return status;
                return archive.writeWord(static_cast<uint16_t>(m_labels.count()));
            },
            [&] { return storeObjects(archive); });
    }
    // Takes `definition`; reads the band's record inside record `Tag` and
    // the label count when the record holds one (older ones do not), the
    // objects into as many label slots, then `EndTag`.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition)
    {
        this->setDefinition(definition);
        return LoadGridKindRecords(
            archive, Tag, EndTag,
            [&]() -> uint32_t {
                uint32_t inner = 0;
                if (uint32_t status = Band::loadRecord(archive, inner))
                    return status;
                if (archive.bytesLeftInRecord() < 2)
                    return 0;
                uint16_t labels = 0;
                if (uint32_t status = archive.readWord(labels))
                    return status;
                m_labels.addSlots(labels);
                return 0;
            },
            [&] { return loadObjects(archive); });
    }
    // The condition, the heading and the total label, then each label's
    // own records.
    [[nodiscard]] uint32_t storeObjects(CSRecordArchive& archive)
    {
        if (uint32_t status = this->storeParts(archive))
            return status;
        return m_labels.storeObjects(archive);
    }
    [[nodiscard]] uint32_t loadObjects(CSRecordArchive& archive)
    {
        if (uint32_t status = this->loadParts(archive))
            return status;
        RDGridOwner* owner = this->getOwner();
        if (!owner)
            return m_labels.any() ? ReportError(Status::NotSupported) : 0;
        return m_labels.loadObjects(archive, *owner);
    }
    // The band's plain form, then the labels.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) override
    {
        if (uint32_t status = Band::writeLayout(archive))
            return status;
        return m_labels.writeLayout(archive);
    }
    [[nodiscard]] uint32_t readLayout(CSArchive& archive, RDSection* section) override
    {
        if (uint32_t status = Band::readLayout(archive, section))
            return status;
        return m_labels.readLayout(archive, section, this->getOwner());
    }

    // ---- objects ----
    bool ownsObject(const RDReportObject* object) const override
    {
        return m_labels.owns(object) || Band::ownsObject(object);
    }
    bool getObjectRole(const RDReportObject* object, RDGridObjectRole& role) const override
    {
        return m_labels.getRole(object, role) || Band::getObjectRole(object, role);
    }
    RDReportObject* getObjectForRole(const RDGridObjectRole& role) const override
    {
        if (role.words[RDGridObjectRole::RoleWord] < RDCrossTabSummaryLabels::FirstLabelRole)
            return Band::getObjectForRole(role);
        return m_labels.forRole(role);
    }
    [[nodiscard]] uint32_t setSection(RDSection* section) override
    {
        m_labels.setSection(section);
        return Band::setSection(section);
    }
    void updateTotalLabelText() override
    {
        if (RDGridOwner* owner = this->getOwner())
            m_labels.relayoutText(*owner);
        Band::updateTotalLabelText();
    }
    void refreshObjectFormats() override
    {
        if (RDGridOwner* owner = this->getOwner())
            m_labels.refreshDefaultFormats(*owner);
        Band::refreshObjectFormats();
    }

    // ---- summary labels ----
    RDReportObject* getSummaryLabel(int32_t i) const { return m_labels.get(i); }
    int32_t countSummaryLabels() const { return m_labels.count(); }
    bool hasSummaryLabels() const { return m_labels.any(); }
    void deleteSummaryLabels() { m_labels.deleteAll(); }
    // 14596 when `i` is past the end.
    [[nodiscard]] uint32_t removeSummaryLabel(int32_t i) { return m_labels.remove(i); }
    void swapSummaryLabels(int32_t a, int32_t b) { m_labels.swap(a, b); }
    bool getSummaryLabelBounds(int32_t i, RDGridRect& bounds) const { return m_labels.getBounds(i, bounds); }

protected:
    // Takes over `other`, the group of the other axis that a pivot turns
    // into this one: its condition, cells, place and size, heading, total
    // label, counted word, definition, alias, colour and index; `other` is
    // deleted (with its labels: the pivot makes them anew) and cleared.
    template <typename Other>
    void takeOverOtherAxis(Other*& other)
    {
        this->takeOverOtherAxisFrom(*other);
        delete other;
        other = nullptr;
    }

    RDCrossTabSummaryLabels m_labels;
};
