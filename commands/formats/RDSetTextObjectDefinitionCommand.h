#pragma once
// Replaces the whole text of a text object. The command keeps exactly one
// image, of the text that is not installed: every perform, undo and redo
// stores the installed text before it puts the other in, so that repeated
// undo and redo swap the two texts. An object that grows with its content
// takes the height of its new text through a bounds command of its own.
#include "commands/formats/TextDefinitionImage.h"
#include "commands/framework/RDChangeObjectCommand.h"

#include <memory>

class RDChangeObjectBoundsCommand;
class RDTextDefinition;
class RDTextObject;

class RDSetTextObjectDefinitionCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDSetTextObjectDefinitionCommand)
public:
    // "Edit Text".
    static constexpr int32_t NameId = 16865;

    // Takes a use of `definition`, which the first perform hands to the
    // object.
    RDSetTextObjectDefinitionCommand(RDReportDocument* document, RDTextObject* object,
        RDTextDefinition* definition);
    ~RDSetTextObjectDefinitionCommand() override;

    // For an object that can grow: the new text laid out at the object's
    // width for the report's printer, and a bounds command to the measured
    // height when it differs from the object's (none made: 14594). 14596
    // when the target is gone or the command has no text.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // The new text in, then the bounds command; hint 1004.
    [[nodiscard]] uint32_t perform() override;
    // The bounds command undone, then the text of the image in.
    [[nodiscard]] uint32_t undo() override;
    // The bounds command redone, then the text of the image in.
    [[nodiscard]] uint32_t redo() override;

    bool hasBoundsCommand() const { return m_boundsCommand != nullptr; }

private:
    RDTextObject* getTargetTextObject() const;
    // The installed text into the image, `definition` into the object,
    // laid out again; hint 1004.
    [[nodiscard]] uint32_t exchange(RDTextObject* object, RDTextDefinition* definition);
    // The text of the image into the object.
    [[nodiscard]] uint32_t exchangeFromImage();
    // The height the new text takes at the object's width; `measured`
    // stays false when the printer has no device to lay it out on.
    [[nodiscard]] uint32_t measure(const RDTextObject& object, int32_t& height, bool& measured) const;

    RDTextDefinition* m_newDefinition;
    RDTextImage m_image;
    std::unique_ptr<RDChangeObjectBoundsCommand> m_boundsCommand;
    int32_t m_fixedHeight = 0;
};
