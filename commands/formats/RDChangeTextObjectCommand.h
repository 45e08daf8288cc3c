#pragma once
// The base of the commands that change the runs or paragraphs of one text
// object all at once (alignment, colour, font, format). Setup keeps the
// whole text as one stored image; undo rebuilds the text from it, so that
// every run gets back its own font, colour and spacing, however the change
// treated them. Redo performs again.
#include "commands/formats/TextDefinitionImage.h"
#include "commands/framework/RDChangeObjectCommand.h"

class RDTextObject;

class RDChangeTextObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeTextObjectCommand)
public:
    RDChangeTextObjectCommand(RDReportDocument* document, int32_t nameId, RDTextObject* object);

    // The text stored into the image: 14596 when the target is gone or is
    // no text object, 14594 when the image block cannot be had.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override = 0;
    // The text rebuilt from the image and given to the object, laid out
    // again; hint 1004. 14596 without an image or a target.
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override { return perform(); }

    // The target when it is a text object; none otherwise.
    RDTextObject* getTargetTextObject() const;

protected:
    // Hint 1004 with the object's contents record, for the subclasses that
    // report a change of the runs.
    void fireContentsChanged(RDTextObject* object) const;

private:
    RDTextImage m_image;
};
