#pragma once
// Sets or removes the link that feeds a target field of a subreport
// (normally one of its parameter fields) from a main-report field and,
// optionally, a further subreport field. Undo and redo of other commands
// may delete and make again the fields a link names, so the command keeps
// each of them as an image and rebuilds them from it on every undo and
// redo. Up to two companion commands made with the link change (such as
// the creation of the linked parameter field) are undone and redone with
// it.
#include "commands/framework/RDReportCommand.h"
#include "commands/groups/SubreportLinkFieldImage.h"

class CSCommand;
class RDFieldDefinitionInterface;
class RDSubreportObject;

class RDChangeSubreportLinkCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeSubreportLinkCommand)
public:
    // "Change Subreport Link"
    static constexpr int32_t NameId = 16880;
    // A field of the link cannot be made again from its image.
    static constexpr uint32_t RebuildFailed = 30276;

    // Without a main field the link of the target field is removed. The
    // command holds the main and subreport fields until perform or a
    // failing setup, and owns the companions (none allowed).
    RDChangeSubreportLinkCommand(RDReportDocument* document, RDFieldDefinitionInterface* targetField,
        RDFieldDefinitionInterface* mainField, RDFieldDefinitionInterface* subreportField,
        RDReportDocument* subreportDocument, CSCommand* firstCompanion, CSCommand* secondCompanion);
    ~RDChangeSubreportLinkCommand() override;
    RDChangeSubreportLinkCommand(const RDChangeSubreportLinkCommand&) = delete;
    RDChangeSubreportLinkCommand& operator=(const RDChangeSubreportLinkCommand&) = delete;

    BOOL isUndoable() const override { return TRUE; }
    // Keeps the images of the link's fields now and of the new ones; 14596
    // when the subreport object or its definition is gone, 14594 when an
    // image cannot be kept.
    [[nodiscard]] uint32_t setup() override;
    // The link set through the definition; the fields are then let go.
    [[nodiscard]] uint32_t perform() override;
    // The old fields rebuilt and set again (or the link removed when it had
    // none), then the companions' undo.
    [[nodiscard]] uint32_t undo() override;
    // The new fields rebuilt, the companions' redo, then perform.
    [[nodiscard]] uint32_t redo() override;

protected:
    // The subreport object showing the command's subreport document; none.
    RDSubreportObject* findSubreportObject() const;
    RDFieldDefinitionInterface* getTargetField() const { return m_targetField; }
    RDReportDocument* getSubreportDocument() const { return m_subreportDocument; }

private:
    // The target field, and the main and subreport fields held, from the
    // images; 30276 with the cause when one cannot be had.
    [[nodiscard]] uint32_t rebuild(const RDSubreportLinkFieldImage& mainImage,
        const RDSubreportLinkFieldImage& subreportImage);
    void hold(RDFieldDefinitionInterface* main, RDFieldDefinitionInterface* subreport);
    void releaseFields();

    RDReportDocument* m_subreportDocument;
    RDFieldDefinitionInterface* m_targetField;
    RDFieldDefinitionInterface* m_mainField = nullptr;
    RDFieldDefinitionInterface* m_subreportField = nullptr;
    RDSubreportLinkFieldImage m_targetImage;
    RDSubreportLinkFieldImage m_oldMainImage;
    RDSubreportLinkFieldImage m_newMainImage;
    RDSubreportLinkFieldImage m_oldSubreportImage;
    RDSubreportLinkFieldImage m_newSubreportImage;
    CSCommand* m_companions[2];
};
