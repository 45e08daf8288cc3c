#pragma once
// The content of the formula workshop's tree: fixed roots, one per group
// of formulas, each filled by the sub-source of its group. The group of a
// node, its WorkshopNodeKind, follows from the caption of its root. The
// groups shown are the formula fields, the SQL expression fields, the
// selection formulas, the formatting formulas, the current formula and, in
// debugger mode, the error call stack; the other kinds are known by their
// captions so that the controllers and the frame can tell them.
#include "designer/formula/VCallStackItemSource.h"
#include "designer/formula/VCurrentFormulaItemSource.h"
#include "designer/formula/VCustomFunctionItemSource.h"
#include "designer/formula/VFormatFormulasItemSource.h"
#include "designer/formula/VFormulasItemSource.h"
#include "designer/formula/VSQLExpressionItemSource.h"
#include "designer/formula/VWorkshopAlertItemSource.h"
#include "designer/formula/WorkshopFieldItems.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class RDReportDocument;
struct FormulaWorkshopRequest;

enum class WorkshopNodeKind : int32_t {
    RepositoryCustomFunctions = 0,
    ReportCustomFunctions = 1,
    FormulaFields = 2,
    SQLExpressionFields = 3,
    SelectionFormulas = 4,
    FormattingFormulas = 5,
    CurrentFormula = 6,
    AlertingFormulas = 7,
    ErrorCallStack = 8,
    None = 9,
};

// The captions from the root down to a node.
using WorkshopItemPath = std::vector<CString>;

class VGeneralEditItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VGeneralEditItemSource)
public:
    // The root captions' string ids, by kind (kind 8: the caption's start).
    static constexpr uint32_t RootCaptionIds[9] = {18126, 18128, 17313, 17424, 21494, 26002, 26060, 26003, 26513};

    // The document and the request must outlive the source.
    VGeneralEditItemSource(RDReportDocument* document, const FormulaWorkshopRequest& request);
    ~VGeneralEditItemSource() override;

    // In debugger mode the call stack comes first and no SQL expressions show.
    void setDebuggerMode(bool on);

    // The roots: formula fields, selection formulas, then the current
    // formula when one is shown; the first failing group's status.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // Handed to the item's group; 14596 for an item of no group.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    // The composite's own refresh does nothing: its groups refresh themselves.
    void refresh(CSTreeCtrl&) override {}

    // The kind of the node's root by its caption.
    WorkshopNodeKind getNodeKind(const CSTreeCtrl& tree, HTREEITEM item) const;
    // The kind of a root caption.
    WorkshopNodeKind getKindOfCaption(const CString& caption) const;
    // The group a field is shown in; None for none.
    static WorkshopNodeKind getNodeKindForObject(const RDFieldDefinitionInterface* field);
    HTREEITEM findRootItem(const CSTreeCtrl& tree, WorkshopNodeKind kind) const;
    // The item stands for an object that an editor shows and a delete takes.
    bool itemHasObject(const CSTreeCtrl& tree, HTREEITEM item) const;
    static WorkshopItemPath getItemPath(const CSTreeCtrl& tree, HTREEITEM item);
    // Level by level the first sibling whose caption equals the path's
    // entry; the last item matched, none when even the first entry fails.
    static HTREEITEM findItemByPath(const CSTreeCtrl& tree, const WorkshopItemPath& path);

    void markKindForRefresh(WorkshopNodeKind kind);
    bool isMarkedForRefresh(WorkshopNodeKind kind) const;
    // Each marked group rebuilt in the fixed order (in debugger mode only
    // the call stack), the marks cleared, the expanded items kept and the
    // item at `path` selected; nothing at all when no mark is set. The
    // kinds rebuilt, in their order.
    std::vector<WorkshopNodeKind> refreshMarkedKinds(CSTreeCtrl& tree, const WorkshopItemPath& path,
        bool debuggerMode);
    // Every group but the selection formulas and the call stack rebuilt.
    void refreshAll(CSTreeCtrl& tree);

    // Shows the field under "Current Formula" (once per workshop) and selects it.
    void showCurrentFormula(RDFieldDefinitionInterface* field, CSTreeCtrl& tree);
    // Formulas without a group of their own are put under "Current
    // Formula"; true when the field was placed so, false when the frame is
    // to look for it by its caption.
    bool placeObject(RDFieldDefinitionInterface* field, CSTreeCtrl& tree);

    // The list items of `fields`, in their order.
    static WorkshopFieldItemList makeFieldItems(const std::vector<RDFieldDefinitionInterface*>& fields);
    // The items of `fields` under `parent`, replacing its children, each
    // captioned with the field's name, carrying the field and showing
    // `unusedImage` for a field whose use count was 0, else `usedImage`.
    [[nodiscard]] static uint32_t insertFieldItems(CSTreeCtrl& tree, HTREEITEM parent, const WorkshopFieldItemList& fields,
        int32_t unusedImage, int32_t usedImage);
    // The same names and in-use flags, position by position.
    static bool sameFieldItems(const WorkshopFieldItemList& list, const WorkshopFieldItemList& other);

    const VCurrentFormulaItemSource* getCurrentFormulaSource() const { return m_current.get(); }
    VFormatFormulasItemSource& getFormattingSource() { return m_formatting; }
    VSQLExpressionItemSource& getSQLExpressionSource() { return m_sql; }
    VCustomFunctionItemSource& getCustomFunctionSource() { return m_customFunctions; }
    const VWorkshopAlertItemSource& getAlertSource() const { return m_alerts; }
    // None outside debugger mode.
    VCallStackItemSource* getCallStackSource() const { return m_callStack.get(); }

private:
    // The refresh mark of a kind (kinds 0 and 1 share one); -1 for none.
    static int markIndex(WorkshopNodeKind kind);
    // The sub-source of the kind's group; none for a group not shown.
    VGeneralItemSource* subSource(WorkshopNodeKind kind);

    RDReportDocument* m_document;
    VCustomFunctionItemSource m_customFunctions;
    std::unique_ptr<VGeneralItemSource> m_selection;
    VFormulasItemSource m_formulas;
    std::array<uint16_t, 8> m_marks{};
    std::unique_ptr<VCurrentFormulaItemSource> m_current;
    const FormulaWorkshopRequest& m_request;
    VSQLExpressionItemSource m_sql;
    VFormatFormulasItemSource m_formatting;
    std::unique_ptr<VCallStackItemSource> m_callStack;
    std::array<CString, 9> m_captions;
    VWorkshopAlertItemSource m_alerts;
};
