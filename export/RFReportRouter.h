#pragma once
// A router: the short-lived object through which one consumer (a viewer's
// page request, a print job, a search, an export) drives the formatting of
// one report instance. It binds the instance (document, data source,
// context key), carries the consumer's cancel flag and option word, holds
// the status sink that receives progress and the object told about each
// finished page, and offers one table of virtual operations that every
// kind of router answers in its own way.
#include "foundation/object/CSObject.h"
#include "platform/base/ProcessCancel.h"

#include <cstdint>

class CSObjectWithDependencies;
class CSStatusSink;
class PFPageDoneCallback;
class PFPageFormatter;
class PFSectionInstance;
class RDReportDocument;
class RFRoutedDataSource;

// The processing context of a subreport instance processed inside another
// router's job; it wraps one object (not owned) and answers its data
// context.
class CMSubProcessingContext : public CSObject {
public:
    virtual void* getDataContext() = 0;
};

// Over the page formatter of an in-place subreport while its sub-page is
// formatted.
class CMSubPageProcessingContext : public CMSubProcessingContext {
public:
    explicit CMSubPageProcessingContext(PFPageFormatter* formatter) : m_formatter(formatter) {}
    void* getDataContext() override;
    PFPageFormatter* getFormatter() const { return m_formatter; }

private:
    PFPageFormatter* m_formatter;
};

class RFReportRouter : public CSObject {
public:
    // None of the three is owned; each may be null.
    RFReportRouter(RDReportDocument* document, RFRoutedDataSource* dataSource, CSObjectWithDependencies* contextKey);
    // Marks a printing supervisor's sink idle again, then releases it.
    ~RFReportRouter() override;
    RFReportRouter(const RFReportRouter&) = delete;
    RFReportRouter& operator=(const RFReportRouter&) = delete;

    // ---- the operation table ----
    // Sets cancelled whatever the flag; 1.
    virtual int32_t cancel(uint16_t flag);
    // Also once the process was asked to stop.
    virtual bool isCancelled() const { return cancelled != 0 || ProcessCancelRequested(); }
    virtual uint16_t setOptions(uint16_t word);
    virtual uint16_t getOptions() const { return options; }
    virtual uint32_t getRecordsPrinted() { return 0; }
    virtual uint16_t getLastFormattedPage() { return 0; }
    virtual void passStatusSinkToFormatter() {}
    virtual void passPageSinkToFormatter() {}
    // Releases the current sink, then holds a reference to the new one; a
    // printing supervisor's sink is told it is in use.
    virtual void attachStatusSink(CSStatusSink* sink);
    virtual PFPageDoneCallback* setPageSink(PFPageDoneCallback* sink);
    // The data context in use: the base has none.
    virtual void* getDataContext(uint16_t ownOnly);
    // The section instance being formatted, of the main report or, with
    // `isMainReport` 0, of the subreport whose sub-page is formatted now:
    // routers that format no pages have none.
    virtual const PFSectionInstance* getCurrentSectionInstance(uint16_t isMainReport);

    // ---- not virtual ----
    void setSubContext(CMSubProcessingContext* context) { subContext = context; }
    uint32_t getRecordsRead() const;
    uint32_t getRecordsSelected() const;
    void getRecordCounts(uint32_t& read, uint32_t& selected, uint32_t& printed);

    RDReportDocument* getDocument() const { return document; }
    RFRoutedDataSource* getDataSource() const { return dataSource; }
    CSObjectWithDependencies* getContextKey() const { return contextKey; }
    CSStatusSink* getStatusSink() const { return statusSink; }
    PFPageDoneCallback* getPageSink() const { return pageSink; }
    CMSubProcessingContext* getSubContext() const { return subContext; }

protected:
    RFRoutedDataSource* dataSource;
    CSObjectWithDependencies* contextKey;
    RDReportDocument* document;
    uint16_t cancelled = 0;
    uint16_t options = 1;
    CSStatusSink* statusSink = nullptr;
    PFPageDoneCallback* pageSink = nullptr;
    CMSubProcessingContext* subContext = nullptr;
};

// The base of the export router; it adds nothing.
class RFRecordRouter : public RFReportRouter {
public:
    using RFReportRouter::RFReportRouter;
};
