#pragma once
// Clears (deletes) a report object so that it can be undone: perform keeps
// the object's clipboard form inside the command, then removes and
// destroys the object; undo makes it again from that form and puts it back
// at its old index in its section, with its old bounds and guidelines.
// While cleared nothing but that form holds the object. A field heading
// named after the cleared object is cleared with it.
#include "commands/framework/RDChangeObjectCommand.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/sections/RDGuideline.h"

#include <memory>

class RDClearTextObjectCommand;

class RDClearObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDClearObjectCommand)
public:
    static constexpr int32_t ClearNameId = 16855;

    // With `linesAdjust` the object's section keeps its line heights in
    // step (a sub-command made in setup).
    RDClearObjectCommand(RDReportDocument* document, RDReportObject* object, uint16_t linesAdjust);
    ~RDClearObjectCommand() override;

    // 14596 when the object is gone; the heading command's failure.
    [[nodiscard]] uint32_t setup() override;
    // Undoable unless the heading's clear is not.
    BOOL isUndoable() const override;
    // A failure to keep the object's clipboard form leaves it in place.
    [[nodiscard]] uint32_t perform() override;
    // 14596 when the section is gone; the failure to make the object again.
    [[nodiscard]] uint32_t undo() override;
    // Removes the object again; the clipboard form kept by perform serves.
    [[nodiscard]] uint32_t redo() override;

protected:
    // Keeps the object's clipboard form (the first time only).
    [[nodiscard]] uint32_t keepClipboardForm(RDReportObject& object);
    // Detaches the object from its guidelines and removes and destroys it.
    [[nodiscard]] uint32_t removeObject(RDReportObject& object);
    // The object made again from the kept form, not yet in the report.
    [[nodiscard]] uint32_t recreateObject(RDSection*& section, RDReportObject*& object);
    // Puts the made object back at its old index with its bounds and
    // guidelines; the object is deleted when it cannot be placed.
    [[nodiscard]] uint32_t reinsertObject(RDSection* section, RDReportObject* object);
    void performLinesHeight();
    void undoLinesHeight();

private:
    RECT m_bounds{0, 0, 0, 0};
    RDGuidelinePositions m_attachments;
    RDClipboardData m_dataSource;
    bool m_dataSaved = false;
    uint16_t m_linesAdjust;
    std::unique_ptr<RDReportCommand> m_linesHeight;
    std::unique_ptr<RDClearTextObjectCommand> m_headingCommand;
};

// Clears a text object or a field heading. A text holding embedded fields
// cannot be cleared undoably: the command then answers not undoable, so
// that the history empties itself once the command has run.
class RDClearTextObjectCommand : public RDClearObjectCommand {
    DECLARE_DYNAMIC(RDClearTextObjectCommand)
public:
    RDClearTextObjectCommand(RDReportDocument* document, RDReportObject* object, uint16_t linesAdjust);
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override;

private:
    bool m_holdsEmbeddedFields = false;
};
