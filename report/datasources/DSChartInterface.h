#pragma once
// The chart engine's side of a report definition, made on first request and
// owned by the report document. The chart bridge supplies the interface
// that draws charts (installed with setMaker); without one the document
// holds this one, which draws nothing.
#include <cstdint>
#include <memory>

class RDReportDefinition;

class DSChartInterface {
public:
    using Maker = std::unique_ptr<DSChartInterface> (*)(RDReportDefinition* definition);

    explicit DSChartInterface(RDReportDefinition* definition) : m_definition(definition) {}
    virtual ~DSChartInterface() = default;
    DSChartInterface(const DSChartInterface&) = delete;
    DSChartInterface& operator=(const DSChartInterface&) = delete;

    static std::unique_ptr<DSChartInterface> create(RDReportDefinition* definition);
    static Maker setMaker(Maker maker);

    RDReportDefinition* getDefinition() const { return m_definition; }
    // Runs once, when the interface is made; a status.
    [[nodiscard]] virtual uint32_t init() { return 0; }

private:
    RDReportDefinition* m_definition;
};
