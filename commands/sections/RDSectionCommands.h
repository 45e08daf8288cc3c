#pragma once
// Commands on sections and areas.
#include "commands/framework/RDReportCommand.h"

#include "report/sections/RDSectionOptions.h"

#include <cstdint>
#include <vector>

class RDArea;
class RDSection;

// The options of an area and of its sections: taking a section out of an
// area moves page-control options between them, which undo puts back.
class RDAreaOptionsSnapshot {
public:
    void take(const RDArea* area);
    // Every section still in the area takes its options back; 14594 when a
    // copy cannot be made.
    [[nodiscard]] uint32_t restore(RDArea* area) const;

private:
    RDSectionOptions m_areaOptions;
    std::vector<std::pair<RDSection*, RDSectionOptions>> m_sectionOptions;
};

// Sets a section's height (raised to its minimum unless forced); undo puts
// the old height back exactly.
class RDChangeSectionHeightCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeSectionHeightCommand)
public:
    RDChangeSectionHeightCommand(RDReportDocument* document, RDSection* section, int32_t height, bool force);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDSection* m_section;
    int32_t m_height;
    bool m_force;
    int32_t m_oldHeight = 0;
};

// Inserts a new section that names its area and its number there; the
// command owns the section until it is performed.
class RDInsertSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertSectionCommand)
public:
    RDInsertSectionCommand(RDReportDocument* document, RDSection* section);
    ~RDInsertSectionCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDSection* m_section;
    bool m_inReport = false;
    RDAreaOptionsSnapshot m_options;
};

// Takes a section with its objects out of the report; undo puts it back at
// its number.
class RDDeleteSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteSectionCommand)
public:
    RDDeleteSectionCommand(RDReportDocument* document, RDSection* section);
    ~RDDeleteSectionCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDSection* m_section;
    RDArea* m_area;
    bool m_inReport = true;
    RDAreaOptionsSnapshot m_options;
};

// Shows a hidden section or hides a shown one; undoing is doing it again.
class RDShowHideSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDShowHideSectionCommand)
public:
    RDShowHideSectionCommand(RDReportDocument* document, RDSection* section);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDSection* m_section;
};

class RDChangeShowAreaCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeShowAreaCommand)
public:
    RDChangeShowAreaCommand(RDReportDocument* document, RDArea* area);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDArea* m_area;
};
