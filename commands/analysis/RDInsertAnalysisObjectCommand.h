#pragma once
// The base of the commands that insert an analysis object (a chart): the
// object goes into a section that the placement rule chooses inside the
// area of the section given, or into a new section made there, unless the
// caller asks to keep the section given. A drill-down hidden area and a
// suppressed section are made visible by sub-commands.
#include "commands/objects/RDInsertObjectCommand.h"

#include <memory>

class RDFormatSectionOptionsCommand;
class RDValueGridDefinitionBase;

class RDInsertAnalysisObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertAnalysisObjectCommand)
public:
    // `definition` is the command's until createObject hands it to the new
    // object; `section` names the area (or, with `keepSection`, the section
    // itself).
    RDInsertAnalysisObjectCommand(RDReportDocument* document, RDValueGridDefinitionBase* definition,
        RDSection* section, const RECT& rectangle, int32_t nameId, uint16_t keepSection);
    ~RDInsertAnalysisObjectCommand() override;

    // The section chosen (or made: hint 1028) and the visibility
    // sub-commands set up; 14594 when a section cannot be made.
    [[nodiscard]] uint32_t setup() override;
    BOOL isNotUndoable() const override { return FALSE; }
    // The visibility sub-commands, then the base's insert.
    [[nodiscard]] uint32_t perform() override;
    // The base's undo after the sub-commands'; a section the command made
    // is removed with its objects (hint 1029).
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    uint16_t isSectionMade() const { return m_sectionMade; }
    uint16_t getIndexInArea() const { return m_indexInArea; }

protected:
    RDValueGridDefinitionBase* getValueGridDefinition() const { return m_definition; }
    // The new object holds the definition now.
    void releaseValueGridDefinition() { m_definition = nullptr; }

private:
    // A new section at the index in area, added to the report; it becomes
    // the command's section.
    [[nodiscard]] uint32_t makeSection();

    RDValueGridDefinitionBase* m_definition;
    std::unique_ptr<RDFormatSectionOptionsCommand> m_areaOptionsCommand;
    std::unique_ptr<RDFormatSectionOptionsCommand> m_sectionOptionsCommand;
    uint16_t m_indexInArea = 0;
    uint16_t m_keepSection;
    uint16_t m_sectionMade = 0;
    // The area's place in the report: its pair's index and its side.
    uint16_t m_areaPairIndex = 0xFFFF;
    uint16_t m_header = 1;
};
