#pragma once
// The report parameters stream: the parameter sets of a main report's view
// states, saved beside "Contents" when the report is saved with its data,
// read back into the view states when that data is loaded, and removed from
// the storage once read. The document gives what it owns through the host.
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <memory>

class CSDoc;
class CSOleStreamFile;
class DSReportParametersList;
class VSViewState;
class VSViewStateController;

class RDReportParametersHost {
public:
    // The top-level document's controller when it exists; null otherwise.
    virtual VSViewStateController* findViewStateController() = 0;
    // Whether `state` belongs to a subreport whose data is kept separately,
    // so that its parameter set is saved only when its view can be attached.
    virtual bool keepsSeparateData(const VSViewState& state) = 0;
    // Hands the sets to the top-level document's view states. Each adopted
    // set's slot in the list is set to null; the list deletes what is left.
    [[nodiscard]] virtual uint32_t adoptParameterSets(DSReportParametersList& sets) = 0;
    // The data-source manager's checks and clean-up before a save.
    [[nodiscard]] virtual uint32_t prepareDataSourcesForSave() = 0;

protected:
    ~RDReportParametersHost() = default;
};

class RDReportParametersStream {
public:
    static constexpr const char16_t* StreamPrefix = u"ReportParametersStream";
    static constexpr uint32_t StreamNumber = 0;
    static constexpr uint16_t CountsTag = 303;
    static constexpr uint16_t EndTag = 304;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t DefaultFormat = 0x1001;
    // "Error in storing report parameters."
    static constexpr uint32_t StoreFailed = 29838;
    // "Error in loading report parameters."
    static constexpr uint32_t LoadFailed = 29839;

    // `document` and `host` must outlive the object.
    RDReportParametersStream(CSDoc& document, RDReportParametersHost& host);

    // Writes the stream in the document's root storage; a sub-document has
    // none and answers 0.
    [[nodiscard]] uint32_t write(uint16_t savedDataFormat);
    // Reads the stream, hands its sets to the view states and removes it;
    // an absent stream (or a sub-document) answers 0.
    [[nodiscard]] uint32_t read(uint16_t savedDataFormat);
    // The same for the stream of older files, in the legacy archive form.
    [[nodiscard]] uint32_t readLegacy();
    // The data sources' checks, then fresh ids when they are out of limit.
    [[nodiscard]] uint32_t cleanUpBeforeSaving();

    // Whether the set of `state` goes into the stream.
    bool qualifies(VSViewState& state);

private:
    [[nodiscard]] uint32_t writeSets(uint16_t savedDataFormat);
    [[nodiscard]] uint32_t openForReading(std::unique_ptr<CSOleStreamFile>& stream);
    [[nodiscard]] uint32_t readSets(uint16_t savedDataFormat);
    [[nodiscard]] uint32_t readLegacySets();

    CSDoc& m_document;
    RDReportParametersHost& m_host;
};
