#pragma once
// Replaces the record sort fields, or the group sort fields, with a new
// list. Perform and undo replace the whole list, so both lists are kept as
// images made when the command is built; the other list is never touched.
#include "commands/framework/RDReportCommand.h"
#include "commands/report/RDSortFieldImage.h"

class RDSortFieldList;

class RDChangeSortFieldsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeSortFieldsCommand)
public:
    static constexpr int32_t NameId = 16961;
    // The hint the views hear the change with.
    static constexpr int32_t SortFieldsHint = 1022;

    // `groupFlag` 0 for the record sort fields, else the group sort fields.
    // `newFields` stays the caller's.
    RDChangeSortFieldsCommand(RDReportDocument* document, const RDSortFieldList& newFields, int32_t groupFlag);

    BOOL isUndoable() const override;
    // The status of making the images.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    // An image that cannot be read leaves the definition's list as it was.
    uint32_t apply(const RDSortFieldImage& image);

    int32_t m_groupFlag;
    uint32_t m_captureStatus = 0;
    RDSortFieldImage m_oldImage;
    RDSortFieldImage m_newImage;
};
