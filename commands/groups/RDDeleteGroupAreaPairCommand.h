#pragma once
// Deletes a group: every section of its header and footer areas (with
// their objects), the field objects elsewhere that show its summaries, and
// the pair itself. The pair (without sections) and its options are kept as
// images; undo makes the pair again at its old place, gives it its
// options and brings its sections and objects back. The charts and maps
// fed by the groups are kept before and given back on undo.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDReportCommand.h"

#include <memory>
#include <vector>

class RDDeleteSectionCommand;
class RDGroupAreaPair;
class RDUpdateAnalysisObjectsCommand;

using RDDeleteSectionCommandList = std::vector<std::unique_ptr<RDDeleteSectionCommand>>;

class RDDeleteGroupAreaPairCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteGroupAreaPairCommand)
public:
    // "Delete Group Area".
    static constexpr int32_t NameId = 16890;

    RDDeleteGroupAreaPairCommand(RDReportDocument* document, const RDGroupAreaPair* pair);
    ~RDDeleteGroupAreaPairCommand() override;
    RDDeleteGroupAreaPairCommand(const RDDeleteGroupAreaPairCommand&) = delete;
    RDDeleteGroupAreaPairCommand& operator=(const RDDeleteGroupAreaPairCommand&) = delete;

    // Marks the pair's sections as being deleted, prepares their deletes
    // and keeps the images; 14596 when the pair is not in the report.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override { return perform(); }

private:
    RDGroupAreaPair* getPair() const;
    // The section deletes of both lists in turn; the first failure after
    // both were run.
    [[nodiscard]] uint32_t deleteSections();
    [[nodiscard]] uint32_t clearSummaryObjects(RDGroupAreaPair* pair);
    void markSections(bool beingDeleted) const;

    uint16_t m_pairIndex = 0xFFFF;
    int32_t m_groupIndex = -1;
    RDDeleteSectionCommandList m_headerSections;
    RDDeleteSectionCommandList m_footerSections;
    RDStoredImage m_pairImage;
    RDStoredImage m_optionsImage;
    std::unique_ptr<RDUpdateAnalysisObjectsCommand> m_analysisUpdate;
    std::unique_ptr<RDReportCommand> m_clear;
    bool m_performed = false;
};
