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
    // A sub-document of `parent` (a subreport's document) with `number` (0:
    // the parent's next free number).
    RDReportDocument(RDReportDocument* parent, uint32_t number);
    ~RDReportDocument() override;

    // The document's report definition; null while it has none.
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    // Takes ownership of the definition, deleting the previous one.
    void setReportDefinition(RDReportDefinition* definition);
    // The definition whose records are being read, not owned: the readers
    // of its nested records resolve their references in it before it is
    // attached (a failed read never replaces the document's definition).
    RDReportDefinition* getDefinitionBeingRead() const { return m_definitionBeingRead; }
    void setDefinitionBeingRead(RDReportDefinition* definition) { m_definitionBeingRead = definition; }

    // The report kind: 0 columnar, 1 mailing label, 2 multi-column.
    int32_t getReportKind() const { return m_reportKind; }
    void setReportKind(int32_t kind) { m_reportKind = kind; }
    // The version that wrote the document's file (0.0 for a new report).
    uint16_t getWriterMajorVersion() const { return m_writerMajorVersion; }
    uint16_t getWriterMinorVersion() const { return m_writerMinorVersion; }
    uint8_t getWriterThirdVersion() const { return m_writerThirdVersion; }
    void setWriterVersion(uint16_t major, uint16_t minor, uint8_t third);
    // The number of group level ranges the document's data-source manager
    // holds; none while the document has no data source.
    virtual int32_t getGroupLevelRangeCount() const { return 0; }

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
    RDReportDefinition* m_definitionBeingRead = nullptr;
    int32_t m_reportKind = 0;
    uint16_t m_writerMajorVersion = 0;
    uint16_t m_writerMinorVersion = 0;
    uint8_t m_writerThirdVersion = 0;
    uint32_t m_formulaSyntax = 0;
    uint32_t m_lastFormulaSyntax = 0;
};
