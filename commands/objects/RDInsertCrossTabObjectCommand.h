#pragma once
// Inserting a cross-tab laid out as a cross-tab description gives it: its
// row and column groupings, its summaries and its display options.
#include "analysis/crosstab/CrossTabDescriptionSnapshot.h"
#include "commands/objects/RDInsertObjectCommand.h"

#include <memory>

class CrossTabDescription;

class RDInsertCrossTabObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertCrossTabObjectCommand)
public:
    // "Insert Cross-Tab".
    static constexpr int32_t NameId = 30295;

    // The command keeps the description.
    RDInsertCrossTabObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle,
        std::unique_ptr<CrossTabDescription> description);
    ~RDInsertCrossTabObjectCommand() override;
    // 14594 without a description; the description is then kept as a
    // snapshot, which the cross-tab made reads back through the field
    // manager.
    [[nodiscard]] uint32_t setup() override;
    // The new cross-tab takes the description; the rectangle its size,
    // keeping its top-left corner. A failing description leaves nothing.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    std::unique_ptr<CrossTabDescription> m_description;
    CrossTabDescriptionSnapshot m_snapshot;
};
