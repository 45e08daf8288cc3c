#pragma once
// One run of an in-place subreport for the record its object prints on:
// the subreport's data for that record's link values and the page
// formatter that lays out its sub-page into the space the object offers.
// The formatted object keeps the run while its sub-page lives, since the
// sub-page's sections reach their records through it.
#include <memory>

class DSDataSource;
class PFSubRptPageFormatter;

class PFSubreportInstance {
public:
    virtual ~PFSubreportInstance() = default;
    // Made with the run; it keeps the sub-page it formatted last.
    virtual PFSubRptPageFormatter& getPageFormatter() = 0;
    // The subreport's data for the link values holds records.
    virtual bool hasData() const = 0;
    // The data source of that data, which a view of the subreport shows;
    // none when the run does not know it.
    virtual DSDataSource* getDataSource() const { return nullptr; }
};

using PFSubreportInstanceRef = std::shared_ptr<PFSubreportInstance>;
