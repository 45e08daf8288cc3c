#pragma once
// Commands on sections and areas. None keeps a pointer to a section across
// its operations: a section is found again by its index in the report's
// section list, or, by the commands that make or destroy sections, by its
// place (area pair, side, index in the area); each operation looks it up.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDReportCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDAddSectionGuidelinesCommand;
class RDArea;
class RDFieldManagerInterface;
class RDRemoveSectionGuidelinesCommand;
class RDSection;

// Where a section stands: the area pair's index in the report's pair list,
// the side (non-zero the header area) and the index inside the area.
struct RDSectionPlace {
    uint16_t areaPairIndex = 0xFFFF;
    uint16_t header = 1;
    uint16_t indexInArea = 0xFFFF;

    // The place of a section of the definition; every word 0xFFFF (the side
    // 1) for a section outside it.
    static RDSectionPlace of(const RDReportDefinition* definition, const RDSection* section);
    // The place `indexInArea` of an area of the definition.
    static RDSectionPlace inArea(const RDReportDefinition* definition, const RDArea* area, uint16_t indexInArea);
    RDArea* getArea(const RDReportDefinition* definition) const;
    // None when the area holds no section at the index.
    RDSection* getSection(const RDReportDefinition* definition) const;
};

// The options of an area and of its sections (by index in the area), as
// images: taking a section out of an area moves page-control options
// between them, which undo puts back.
class RDAreaOptionsSnapshot {
public:
    [[nodiscard]] uint32_t take(const RDArea* area);
    // The area and every section it holds at a kept index take their
    // options back; 14594 when an image cannot be read.
    [[nodiscard]] uint32_t restore(RDArea* area, RDFieldManagerInterface* manager) const;

private:
    RDStoredImage m_areaOptions;
    std::vector<RDStoredImage> m_sectionOptions;
};

// The base of the commands on one section, which they find by its index in
// the report's section list.
class RDChangeSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeSectionCommand)
public:
    uint16_t getSectionListIndex() const { return m_sectionIndex; }

protected:
    RDChangeSectionCommand(RDReportDocument* document, int32_t nameId, const RDSection* section);
    // The section at the recorded index; none when the index names none.
    RDSection* getSection() const { return getSectionAt(m_sectionIndex); }

    uint16_t m_sectionIndex = NoSectionIndex;
};

// Sets a section's height exactly (no raising to its minimum); with
// keep-guidelines the section's line guidelines follow: a taller section
// gets lines below its lowest guideline, a shorter one loses those below
// its new bottom.
class RDChangeSectionHeightCommand : public RDChangeSectionCommand {
    DECLARE_DYNAMIC(RDChangeSectionHeightCommand)
public:
    static constexpr int32_t NameId = 16859;

    RDChangeSectionHeightCommand(RDReportDocument* document, RDSection* section, int32_t newHeight,
        bool keepGuidelines);
    ~RDChangeSectionHeightCommand() override;
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    int32_t getNewHeight() const { return m_newHeight; }

private:
    int32_t m_oldHeight = 0;
    int32_t m_newHeight;
    std::unique_ptr<RDAddSectionGuidelinesCommand> m_addGuidelines;
    std::unique_ptr<RDRemoveSectionGuidelinesCommand> m_removeGuidelines;
    uint16_t m_keepGuidelines;
};

// Makes a new empty section of the area's kind at an index of the area.
class RDInsertSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertSectionCommand)
public:
    static constexpr int32_t NameId = 16883;

    RDInsertSectionCommand(RDReportDocument* document, const RDArea* area, uint16_t indexInArea);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDSectionPlace m_place;
    RDAreaOptionsSnapshot m_options;
};

// Shows a hidden section or hides a shown one; undoing is doing it again.
class RDShowHideSectionCommand : public RDChangeSectionCommand {
    DECLARE_DYNAMIC(RDShowHideSectionCommand)
public:
    static constexpr int32_t NameId = 16888;

    RDShowHideSectionCommand(RDReportDocument* document, RDSection* section);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
};

// Hides an area for drill-down or shows it again, when its options permit;
// undoing is doing it again.
class RDChangeShowAreaCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeShowAreaCommand)
public:
    static constexpr int32_t HideNameId = 16975;
    static constexpr int32_t ShowNameId = 16976;

    RDChangeShowAreaCommand(RDReportDocument* document, int32_t nameId, const RDArea* area);
    // Named by nameIdFor.
    RDChangeShowAreaCommand(RDReportDocument* document, const RDArea* area);
    // "Hide Sections" while the area is shown for drill-down, else "Show
    // Sections".
    static int32_t nameIdFor(const RDArea* area);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint16_t m_areaPairIndex = 0xFFFF;
    uint16_t m_header = 1;
};
