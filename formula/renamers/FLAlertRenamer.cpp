/*
 * Rewrites the alert's name inside formulas: the base class calls renameOne for each formula,
 * which parses it and swaps every matching name argument for the quoted new name.
 */
#include "formula/renamers/FLAlertRenamer.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"

namespace {

// IsAlertEnabled, IsAlertTriggered and AlertMessage.
constexpr uint32_t FirstAlertFunctionId = 341;
constexpr uint32_t LastAlertFunctionId = 343;

} // namespace

FLAlertRenamer::FLAlertRenamer(const CString& newName, RDReportAlert* alert, FLFormulaInterface* environment)
    : FLRenamer(alert->getName(), quoteString(newName), environment), m_alert(alert)
{
    // Keeps the alert alive until the destructor, because renameOne looks for it in each formula's
    // referenced alerts.
    m_alert->addRef();
}

FLAlertRenamer::~FLAlertRenamer()
{
    m_alert->release();
}

void FLAlertRenamer::renameOne()
{
    // The cast yields null for any other type of field, which is then skipped.
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(getCurrentFormula());
    if (!formula || !formula->isCompiled() || formula->getReferencedAlerts().find(m_alert) < 0)
        return;
    FLNodePtr tree = parseCurrent();
    if (!tree)
        return;
    spliceFound(tree, [&](const FLParseTreeNode& node, std::vector<FLTextReplacement>& ranges) {
        if (const FLParseTreeNode* name = nameArgument(node, FirstAlertFunctionId, LastAlertFunctionId))
            ranges.push_back(replacing(*name));
    });
}
