#pragma once
// The OLAP grid manager of a report document, as the report document sees
// it: the records of its grids' saved data and its hold on the root
// storage. The analysis subsystem supplies the manager that holds grids
// (installed with setMaker); without one a document has this manager,
// which keeps nothing.
#include "report/datasources/DSDataSourceManager.h"

class CSArchive;

class DSOlapGridManager : public DSGridRecordsManager {
public:
    using Maker = std::unique_ptr<DSOlapGridManager> (*)(RDReportDocument* document);

    explicit DSOlapGridManager(RDReportDocument* document) : m_document(document) {}

    static std::unique_ptr<DSOlapGridManager> create(RDReportDocument* document);
    static Maker setMaker(Maker maker);

    RDReportDocument* getDocument() const { return m_document; }
    [[nodiscard]] uint32_t store(CSRecordArchive&) override { return 0; }
    [[nodiscard]] uint32_t load(CSRecordArchive&) override { return 0; }
    [[nodiscard]] virtual uint32_t loadLegacy(CSArchive&) { return 0; }
    virtual void setRootStorage(IStorage* storage) { (void)storage; }
    virtual void releaseRootStorage() {}

private:
    RDReportDocument* m_document;
};
