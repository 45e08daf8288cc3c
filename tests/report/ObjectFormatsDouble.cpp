// The report's tests run with the format doubles and the box kind
// installed, as a program runs with the formats subsystem installed.
#include "tests/report/ObjectFormatsDouble.h"

#include <gtest/gtest.h>

#include <memory>

namespace reporttest {
IMPLEMENT_SERIAL(BoxDouble, RDReportObject, 0)
} // namespace reporttest

namespace {

class InstalledObjectFormatDoubles : public ::testing::Environment {
public:
    void SetUp() override { m_installed = std::make_unique<reporttest::ObjectFormatsInstalled>(); }
    void TearDown() override { m_installed.reset(); }

private:
    std::unique_ptr<reporttest::ObjectFormatsInstalled> m_installed;
};

const auto* const formatDoublesInstalled = ::testing::AddGlobalTestEnvironment(new InstalledObjectFormatDoubles);

} // namespace
