#pragma once
// What the analysis-object commands keep of a chart or map whose data come
// from the report's groups: its definition (the copy form that the
// clipboard and the designer's snapshots use) and its saved instance data,
// in a memory block that undo reads as often as it is asked to.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

class CSArchive;
class RDAnalysisObject;
class RDReportObject;

namespace AnalysisObjectState {

// Whether group changes affect the object: a chart or map whose value grid
// is the report's groups.
bool isAffected(const RDReportObject* object);
// The definition, then the instance data when the report keeps instances.
[[nodiscard]] uint32_t store(RDAnalysisObject& object, CSArchive& archive);
// Reads what store wrote: a new definition takes the place of the object's
// and the instance data replace the object's.
[[nodiscard]] uint32_t load(RDAnalysisObject& object, CSArchive& archive);
// A chart gives its settings to the chart engine again; other objects
// nothing.
void applyChartSettings(RDReportObject* object);

} // namespace AnalysisObjectState

// Bytes written through a legacy archive and read back from the start any
// number of times.
class AnalysisStateImage {
public:
    using Step = std::function<uint32_t(CSArchive&)>;

    // The bytes `write` stores replace those kept; on failure none are kept.
    [[nodiscard]] uint32_t write(const Step& write);
    // `read` on the kept bytes, which stay kept; 0 without any.
    [[nodiscard]] uint32_t read(const Step& read) const;
    bool isEmpty() const { return !m_bytes; }
    void clear();

private:
    struct FreeBytes {
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<unsigned char, FreeBytes> m_bytes;
    uint32_t m_length = 0;
};
