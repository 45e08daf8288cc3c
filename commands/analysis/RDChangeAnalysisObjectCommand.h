#pragma once
// The base of the commands that give an analysis object (a chart) a new
// value-grid definition and, when that definition belongs to another area,
// move the object there. The definitions belong to the object's analysis
// definition: installing one destroys the other. So the command keeps one
// snapshot block of the definition it will need next: after a perform the
// old definition with the object's saved instances, after an undo the new
// definition alone; each perform and undo makes its definition anew from
// that block (the first perform installs the one given to the constructor).
//
// The subclass installs the definitions once the base's perform or undo has
// succeeded: getNewDefinition after a perform, getOldDefinition after an
// undo, releasing each (releaseNewDefinition, releaseOldDefinition) once
// installed.
#include "commands/framework/RDChangeObjectCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>
#include <memory>

class CSArchive;
class RDAnalysisObject;
class RDArea;
class RDChangeSectionHeightCommand;
class RDFormatSectionOptionsCommand;
class RDInsertSectionCommand;
class RDSection;
class RDValueGridDefinitionBase;

class RDChangeAnalysisObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeAnalysisObjectCommand)
public:
    // The snapshot block's allocation flags: movable and shareable.
    static constexpr UINT SnapshotBlockFlags = 0x2002;

    // `newDefinition` is the command's until the first perform installs it.
    RDChangeAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object,
        RDValueGridDefinitionBase* newDefinition, RDSection* targetSection, int32_t nameId);
    ~RDChangeAnalysisObjectCommand() override;

    // The section, inside `area`, where an analysis object on `definition`
    // goes: 1 when a new section is needed at `index` (then `section` is the
    // neighbour that decided it), else 0 with `section` the empty one to
    // use. A cross-tab or OLAP chart goes above its grid when the grid's
    // section is in the area; a section that holds objects or whose
    // placement flag is set is taken.
    static uint16_t choosePlacementSection(const RDValueGridDefinitionBase* definition, const RDArea* area,
        RDSection*& section, uint16_t& index);

    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // A step that fails has the steps before it taken back.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override { return perform(); }

    // The snapshot held now; none before the first perform.
    HGLOBAL getSnapshot() const { return m_snapshot; }
    uint32_t getNewKind() const { return m_newKind; }
    uint32_t getOldKind() const { return m_oldKind; }

protected:
    RDAnalysisObject* getTargetAnalysisObject() const;
    RDValueGridDefinitionBase* getNewDefinition() const { return m_newDefinition; }
    RDValueGridDefinitionBase* getOldDefinition() const { return m_oldDefinition; }
    // The new (old) definition was installed; the command no longer owns it.
    void releaseNewDefinition() { m_ownsNewDefinition = false; }
    void releaseOldDefinition() { m_ownsOldDefinition = false; }

    // Definition and instances into a new snapshot (perform).
    [[nodiscard]] uint32_t captureDefinition();
    // Definition alone into a new snapshot (undo).
    [[nodiscard]] uint32_t captureDefinitionOnly();
    // The new (old) definition made anew from the snapshot; the old one
    // also gives the object its saved instances back.
    [[nodiscard]] uint32_t restoreNewDefinition();
    [[nodiscard]] uint32_t restoreOldDefinition();

private:
    // What a perform has done, for taking it back.
    struct PerformSteps {
        bool inserted = false;
        bool captured = false;
        bool moved = false;
        int32_t options = 0;
    };
    [[nodiscard]] uint32_t performSteps(PerformSteps& done);
    RDFormatSectionOptionsCommand* firstOptionsCommand() const;
    [[nodiscard]] uint32_t capture(bool withInstances);
    void dropReplacedSnapshot();
    [[nodiscard]] uint32_t restore(uint32_t kind, bool withInstances, RDValueGridDefinitionBase*& made);
    // The object taken out of `from` and put into `to` (at `index`, 0xFFFF
    // appends); with `growing` the target section grows first, else the
    // growth is taken back.
    [[nodiscard]] uint32_t moveObject(RDSection* from, RDSection* to, uint32_t index, bool growing);
    bool movesArea() const;

    std::unique_ptr<RDChangeSectionHeightCommand> m_sectionHeightCommand;
    uint16_t m_sourceSectionIndex = NoSectionIndex;
    uint16_t m_sourceObjectIndex = 0;
    RDValueGridDefinitionBase* m_oldDefinition = nullptr;
    RDValueGridDefinitionBase* m_newDefinition;
    bool m_ownsNewDefinition = true;
    bool m_ownsOldDefinition = false;
    uint16_t m_targetSectionIndex;
    uint32_t m_newKind = 0;
    uint32_t m_oldKind = 0;
    HGLOBAL m_snapshot = nullptr;
    HGLOBAL m_replacedSnapshot = nullptr;
    std::unique_ptr<RDInsertSectionCommand> m_sectionInsertCommand;
    std::unique_ptr<RDFormatSectionOptionsCommand> m_areaOptionsCommand;
    std::unique_ptr<RDFormatSectionOptionsCommand> m_sectionOptionsCommand;
};

// The area and section visibility sub-commands of the insert and change
// commands: a drill-down hidden area, a suppressed section made visible.
// Each is null when nothing is hidden; 14594 when one cannot be made.
[[nodiscard]] uint32_t MakeAnalysisVisibilityCommands(RDReportDocument* document, RDSection* section,
    std::unique_ptr<RDFormatSectionOptionsCommand>& areaCommand,
    std::unique_ptr<RDFormatSectionOptionsCommand>& sectionCommand);
