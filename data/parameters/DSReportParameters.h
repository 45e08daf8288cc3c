#pragma once
// One complete set of parameter values for a main report and all of its
// subreports: a document's set per document, at most one each. Viewing
// states hold one each; saved data refers to one by its 16-bit id, handed
// out by the top-level document's counter. Written as record 59, its
// documents' sets and the closing record 60.
#include "data/parameters/DSDataSourceParameters.h"
#include "report/datasources/ReportParameterSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSDoc;
class CSRecordArchive;
class RDReportDocument;

class DSReportParameters : public ReportParameterSet {
    DECLARE_DYNAMIC(DSReportParameters)
public:
    static constexpr uint16_t RecordTag = 59;
    static constexpr uint16_t EndRecordTag = 60;
    static constexpr uint16_t RecordVersion = 0x0701;
    // A document's set could not be made or added (cause 14594).
    static constexpr uint32_t SetNotMade = 29752;
    // The set could not be stored or loaded, or its id was out of limit.
    static constexpr uint32_t ReportParametersFailed = 29756;

    DSReportParameters() = default;
    // A new id from the document's counter, no sets yet.
    explicit DSReportParameters(RDReportDocument* document);
    DSReportParameters(const DSReportParameters&) = delete;
    DSReportParameters& operator=(const DSReportParameters&) = delete;
    // Tells the dependants (hint 2), then deletes the sets.
    ~DSReportParameters() override;
    // A copy with a new id; none when memory runs out.
    static DSReportParameters* makeCopy(const DSReportParameters& other);

    CSDoc* getDocument() const override;
    RDReportDocument* getReportDocument() const { return m_document; }
    uint16_t getId() const override { return m_id; }
    void setId(uint16_t id) override { m_id = id; }
    bool isMarkedNotToBeSaved() const override { return false; }
    uint16_t getFlags() const { return m_flags; }
    void setFlags(uint16_t flags) { m_flags = flags; }

    int32_t getNumberOfSets() const { return static_cast<int32_t>(m_sets.size()); }
    DSDataSourceParameters* getSet(int32_t index) const;
    DSDataSourceParameters* find(const CSDoc* document) const;

    // Deletes the own sets and takes copies of the other's; none are left
    // when a copy cannot be made (14594).
    [[nodiscard]] uint32_t copyFrom(const DSReportParameters& other);
    // A copy of `set` in place of the set of its document.
    [[nodiscard]] uint32_t replaceDataSourceParameters(const DSDataSourceParameters& set);
    bool isEqualTo(const DSReportParameters* other) const;
    BOOL isEqual(const CSObject* other) const override
    {
        return isEqualTo(dynamic_cast<const DSReportParameters*>(other)) ? TRUE : FALSE;
    }
    bool hasAllValues(bool requireValue) const;
    bool hasTriggeredAlerts() const;
    void markAlertsEvaluated();

    // Makes sure the document and each of its subreports has a set (and no
    // other document does), collects the parameters that lack values and,
    // when `prompt` is set, asks the prompting dialog for them. 14597 when
    // the dialog is cancelled; every parameter asked for is marked as
    // having a value either way. `document` limits the collecting to that
    // document's set.
    [[nodiscard]] uint32_t promptForValues(bool prompt, bool procedureParametersOnly,
        const DSReportParameters* previous, RDReportDocument* document);
    [[nodiscard]] static uint32_t createAndPrompt(RDReportDocument* document, DSReportParameters*& made, bool prompt,
        bool procedureParametersOnly, const DSReportParameters* previous);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 59 up to version 0x0701 with its sets and record 60; the
    // document is the archive's current one or its sub-document of the
    // stored id.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);

    // The older archive's form (version 0x0500 only): id, which document,
    // and the documents' sets as object references.
    static constexpr uint16_t LegacyVersion = 0x0500;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive);

    // Installs the report document's loaders of stored sets.
    static void installLoaders();

private:
    [[nodiscard]] static uint32_t loadNew(CSRecordArchive& archive, ReportParameterSet*& set);
    [[nodiscard]] static uint32_t loadNewLegacy(CSArchive& archive, ReportParameterSet*& set);
    [[nodiscard]] uint32_t acceptStoredId(uint16_t id);
    [[nodiscard]] uint32_t addSet(DSDataSourceParameters* set);
    void takeNewId();
    void deleteSets();

    RDReportDocument* m_document = nullptr;
    std::vector<std::unique_ptr<DSDataSourceParameters>> m_sets;
    uint16_t m_id = NoId;
    uint16_t m_flags = 0;
};
