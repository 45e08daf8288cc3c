#pragma once
// Inserting an unbound field: a new formula whose text only holds a
// placeholder of the wanted value type, and a field object showing it.
// Both are sub-commands, made anew by every perform and redo.
#include "commands/framework/RDReportCommand.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

class RDFieldManagerInterface;
class RDInsertFieldObjectCommand;
class RDNewFormulaCommand;

class RDInsertUnboundFieldCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertUnboundFieldCommand)
public:
    // `valueType` is an internal value type; the section is kept by index.
    RDInsertUnboundFieldCommand(RDReportDocument* document, int32_t nameId, const CString& formulaName,
        int32_t valueType, const LOGFONTW& font, RDSection* section, int32_t x, int32_t y, int32_t width,
        int32_t height, uint16_t heading);
    ~RDInsertUnboundFieldCommand() override;
    RDInsertUnboundFieldCommand(const RDInsertUnboundFieldCommand&) = delete;
    RDInsertUnboundFieldCommand& operator=(const RDInsertUnboundFieldCommand&) = delete;

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    // The field object goes, then the formula; both sub-commands with them.
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override { return perform(); }

    // "WhileReadingRecords; \n" and the placeholder of the value type.
    static CString placeholderFormulaText(int32_t valueType);

private:
    void deleteSubCommands();
    [[nodiscard]] uint32_t insertFieldObject(RDFieldManagerInterface& fields);

    RDNewFormulaCommand* m_formulaCommand = nullptr;
    RDInsertFieldObjectCommand* m_fieldCommand = nullptr;
    CString m_formulaName;
    int32_t m_valueType;
    LOGFONTW m_font;
    uint16_t m_sectionIndex;
    uint16_t m_heading;
    RECT m_rectangle;
};
