#pragma once
// The report document: the engine's document of one report. This is its
// least form, which the module's class factory creates: the report
// definition (none yet) and the formula syntax members of its automation.
#include "foundation/CSDoc.h"
#include "platform/mfc/COleObjectFactory.h"

class RDReportDefinition;

class RDReportDocument : public CSDoc {
    DECLARE_DYNCREATE(RDReportDocument)
    DECLARE_OLECREATE(RDReportDocument)
public:
    RDReportDocument();
    ~RDReportDocument() override;

    // The document's report definition; null while it has none.
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }

    // The automation's FormulaSyntax: the syntax in which it sets formula
    // texts (LMFormulaSyntax, 0 after construction).
    uint32_t getFormulaSyntax() const { return m_formulaSyntax; }
    void setFormulaSyntax(uint32_t syntax) { m_formulaSyntax = syntax; }
    // The automation's LastGetFormulaSyntax: the syntax of the formula text
    // it gave out last.
    uint32_t getLastFormulaSyntax() const { return m_lastFormulaSyntax; }
    void setLastFormulaSyntax(uint32_t syntax) { m_lastFormulaSyntax = syntax; }

private:
    // A live document keeps the module loaded.
    COleAppLock m_moduleLock;
    RDReportDefinition* m_reportDefinition = nullptr;
    uint32_t m_formulaSyntax = 0;
    uint32_t m_lastFormulaSyntax = 0;
};
