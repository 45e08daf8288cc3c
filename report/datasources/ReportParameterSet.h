#pragma once
// What the report document needs of a parameter set (one set of parameter
// values for a main report and its subreports): its document, its
// report-parameters id, whether it is kept out of saves, its store, and the
// two loads. The data sources build the sets, so the loads are reached
// through loaders they install; without them a load is not supported.
#include "foundation/containers/CSObjectWithDependencies.h"

class CSArchive;
class CSDoc;
class CSRecordArchive;

class ReportParameterSet : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(ReportParameterSet)
public:
    // The id a set has when none was given.
    static constexpr uint16_t NoId = 0xFFFF;

    using Loader = uint32_t (*)(CSRecordArchive& archive, ReportParameterSet*& set);
    using LegacyLoader = uint32_t (*)(CSArchive& archive, ReportParameterSet*& set);

    // The main report document the set belongs to.
    virtual CSDoc* getDocument() const = 0;
    virtual uint16_t getId() const = 0;
    virtual void setId(uint16_t id) = 0;
    virtual bool isMarkedNotToBeSaved() const = 0;

    // Reads one set from the archive's current position into `set` (null on
    // failure); 14596 when no loader is installed.
    [[nodiscard]] static uint32_t load(CSRecordArchive& archive, ReportParameterSet*& set);
    [[nodiscard]] static uint32_t loadLegacy(CSArchive& archive, ReportParameterSet*& set);
    // Null uninstalls.
    static void setLoaders(Loader loader, LegacyLoader legacyLoader);
};
