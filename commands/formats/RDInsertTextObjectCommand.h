#pragma once
// Inserting a text object: an empty one as the designer places it, or one
// that the report wizard fills with its own text and lets grow.
#include "commands/objects/RDInsertObjectCommand.h"

class RDTextDefinition;

class RDInsertTextObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertTextObjectCommand)
public:
    // "Insert Text Object".
    static constexpr int32_t NameId = 16873;

    RDInsertTextObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle);

    // An empty text in the designer's font and colour for new text
    // objects; 14594 when none is made.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;
};

class RDInsertWizardTextObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertWizardTextObjectCommand)
public:
    // "Insert Object".
    static constexpr int32_t NameId = 16866;

    // Takes a use of `definition`.
    RDInsertWizardTextObjectCommand(RDReportDocument* document, RDTextDefinition* definition, RDSection* section,
        const RECT& rectangle);
    ~RDInsertWizardTextObjectCommand() override;

    // Run once without confirmation; the history is emptied afterwards.
    BOOL isUndoable() const override { return FALSE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // An empty text object that can grow.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;
    // The base's insertion, then the text set through an edit of its own
    // (which grows the object to it); 0 once the object is in.
    [[nodiscard]] uint32_t perform() override;

private:
    RDTextDefinition* m_definition;
};
