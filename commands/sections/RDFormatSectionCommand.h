#pragma once
// What the section expert applies in one step: its structural edits
// (delete, insert below, merge with the section below, move up, move down,
// insert first in the area),
// then its changes of section and area options, then the report's
// multi-column layout. Each becomes a sub-command, performed once and kept
// for undo and redo.
#include "commands/framework/RDReportCommand.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <vector>

class RDArea;
class RDSectionOptions;

struct RDSectionStructureEdit {
    enum Kind : uint16_t { Delete = 0, InsertBelow = 1, MergeBelow = 2, MoveUp = 3, MoveDown = 4, InsertFirst = 5 };
    uint16_t kind = Delete;
    RDArea* area = nullptr;
    uint16_t indexInArea = 0;
};

struct RDSectionOptionChange {
    RDArea* area = nullptr;
    uint16_t indexInArea = 0;
    // An area's options, a section's, or the union of an area and its only
    // section (RDAreaSectionUnionOptions).
    const RDSectionOptions* options = nullptr;
    uint16_t changed = 0;
};

class RDFormatSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDFormatSectionCommand)
public:
    static constexpr int32_t FormatSectionNameId = 16454;

    // The lists stay the caller's and must live until the command is first
    // performed, which reads them and forgets them.
    RDFormatSectionCommand(RDReportDocument* document, int32_t nameId,
        const std::vector<RDSectionOptionChange>* optionChanges,
        const std::vector<RDSectionStructureEdit>* structuralEdits, bool multipleColumns,
        const RDMultiColumnInfo& multiColumnInfo);
    ~RDFormatSectionCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    // A step that fails undoes the steps before it and returns its status.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    size_t getSubCommandCount() const { return m_commands.size(); }

private:
    [[nodiscard]] uint32_t applyStructuralEdits();
    [[nodiscard]] uint32_t applyOptionChanges();
    void applyReportLayout();
    // Sets up and performs a new sub-command (none: memory ran out) and
    // keeps it.
    [[nodiscard]] uint32_t run(CSCommand* command);
    // Undoes the kept sub-commands, last first, and forgets them.
    void rollBack();

    std::vector<std::unique_ptr<CSCommand>> m_commands;
    const std::vector<RDSectionOptionChange>* m_optionChanges;
    const std::vector<RDSectionStructureEdit>* m_structuralEdits;
    uint16_t m_multipleColumns;
    RDMultiColumnInfo m_multiColumnInfo;
};
