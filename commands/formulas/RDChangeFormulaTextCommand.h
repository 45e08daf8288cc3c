#pragma once
// Sets the text and syntax of a formula; undo gives back the ones it had
// when the command was built. Where the command finds the formula again
// (its place) follows from its use kind, decided when it is built:
// - the report's own formulas (record and group selection, searches,
//   view-time selection), which undo and redo never replace: held;
// - report formulas and alert conditions and messages: by name among the
//   formulas of that use kind;
// - a format formula: by its owner (an object by location, nested in a
//   grid too, a section by index, or the header or footer area of an area
//   pair), searched once; held when no owner is found;
// - any other: held. A held formula of such a kind cannot be found again
//   after undo and redo of others, so the command is then not undoable and
//   running it empties the history.
// An edit of the record selection marks the saved records stale; its undo
// does not.
#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "report/objects/RDReportObject.h"

class RDChangeFormulaTextCommand : public RDChangeNamedFieldTextCommand {
    DECLARE_DYNAMIC(RDChangeFormulaTextCommand)
public:
    // "Edit Formula"
    static constexpr int32_t NameId = 16871;

    // Where the command finds its formula.
    enum class Place { Held, ByName, Object, Section, Area };

    RDChangeFormulaTextCommand(RDReportDocument* document, RDFieldDefinitionInterface* formula, const CString& text,
        uint32_t syntax);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t perform() override;

    Place getPlace() const { return m_place; }

protected:
    RDFieldDefinitionInterface* resolveField() const override;

private:
    // Records the owner of a format formula; false when none holds it.
    bool locateFormatFormula(RDFieldDefinitionInterface* formula);

    Place m_place = Place::Held;
    bool m_reportFormula = false;
    uint32_t m_useKind = 0;
    int32_t m_attribute = 0;
    RDFieldDefinitionInterface* m_heldFormula = nullptr;
    RDObjectIdentity m_objectLocation;
    uint16_t m_sectionIndex = 0xFFFF;
    uint16_t m_areaPairIndex = 0xFFFF;
    bool m_header = false;
};
