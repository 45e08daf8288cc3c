#pragma once
// Inserts a group: a new group area pair, always the innermost, with the
// given options and its repeat-header and keep-together flags, and, when
// asked and the new-object option "InsertGroupName" is on, a field showing
// the group's name in its header. The options are kept as an image taken
// by the constructor; undo removes the last group pair. A copy of the
// options holds the fields they name for the command's life, so that a
// field new to the report (a database field chosen in the Insert Group
// sheet) is still there when the image is read again.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDReportCommand.h"

#include <memory>

class RDGroupOptions;
class RDInsertFieldObjectCommand;

class RDInsertGroupAreaPairCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertGroupAreaPairCommand)
public:
    // "Insert Group".
    static constexpr int32_t NameId = 16875;

    // `options` stays the caller's.
    RDInsertGroupAreaPairCommand(RDReportDocument* document, const RDGroupOptions& options,
        int16_t repeatGroupHeader, int16_t keepGroupTogether, int16_t insertGroupNameField);
    ~RDInsertGroupAreaPairCommand() override;
    RDInsertGroupAreaPairCommand(const RDInsertGroupAreaPairCommand&) = delete;
    RDInsertGroupAreaPairCommand& operator=(const RDInsertGroupAreaPairCommand&) = delete;

    // The status of storing the options.
    [[nodiscard]] uint32_t setup() override { return m_status; }
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    // The pair made from the image and added last among the groups.
    [[nodiscard]] uint32_t addPair();
    [[nodiscard]] uint32_t insertGroupNameField();

    uint32_t m_status;
    RDStoredImage m_options;
    std::unique_ptr<RDGroupOptions> m_fieldsHeld;
    int16_t m_repeatGroupHeader;
    int16_t m_keepGroupTogether;
    int16_t m_insertGroupNameField;
    std::unique_ptr<RDInsertFieldObjectCommand> m_nameField;
};
