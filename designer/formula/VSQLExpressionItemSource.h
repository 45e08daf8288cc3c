#pragma once
// The workshop's "SQL Expression Fields": one root over the report's SQL
// expression fields, shown only when the report's server can compute
// expressions and the workshop is not showing a failure.
#include "designer/formula/VGeneralItemSource.h"
#include "designer/formula/WorkshopFieldItems.h"

#include <cstdint>
#include <vector>

class RDReportDefinition;

class VSQLExpressionItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VSQLExpressionItemSource)
public:
    static constexpr uint32_t RootCaptionId = 17424;
    static constexpr int32_t RootIcon = 12;
    static constexpr int32_t UnusedIcon = 10;
    static constexpr int32_t UsedIcon = 11;
    // The server capability "Expressions Supported".
    static constexpr int32_t ExpressionsCapability = 7;

    // The definition must outlive the source; in debugger mode the group is
    // not shown.
    VSQLExpressionItemSource(RDReportDefinition* definition, bool debuggerMode);
    // Shown whatever the server says; for reports whose server is known.
    void setAvailable(bool available) { m_available = available ? 1 : 0; }
    bool isAvailable() const { return m_available != 0; }

    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    void refresh(CSTreeCtrl& tree) override;

    HTREEITEM getRootItem() const { return m_root; }

private:
    // The report's SQL expression fields sorted by name.
    std::vector<RDFieldDefinitionInterface*> collectFields() const;

    RDReportDefinition* m_definition;
    HTREEITEM m_root = nullptr;
    // The fields as the root's children last showed them.
    WorkshopFieldItemList m_fields;
    uint16_t m_available = 0;
};
