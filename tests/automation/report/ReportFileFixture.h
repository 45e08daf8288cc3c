#pragma once
// What the tests of the report's saving and persistence share: the module,
// real reports (the customer-orders sample, with its subreports "Orders"
// and "Last customer's orders") written in a test folder, applications a
// report made by its container can take, a stream over bytes in memory that
// logs its reads, and the looks into the files written: their bytes,
// their elements as python3-olefile lists them, their "Contents" record
// tree.
#include "automation/application/CMApplication.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/module/PEApp.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/storage/interfaces/IPersistStorage.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/LoggingMemoryStream.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/RootStreams.h"
#include "tools/lumora/listings/RecordTreePrinter.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace reportfiles {

using Bytes = std::vector<uint8_t>;

inline Bytes FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The element paths python3-olefile lists in the file, one a line ("/"
// between storage and element); empty when olefile cannot read it.
inline std::string OlefileElements(const std::filesystem::path& path)
{
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty())
        return "olefile is not installed";
    const std::string script = "import olefile,sys\n"
                               "f=olefile.OleFileIO(sys.argv[1])\n"
                               "[print('/'.join(e).encode('unicode_escape').decode()) for e in f.listdir()]\n";
    return storagetest::RunCommand(python + " -c " + storagetest::Quoted(script) + " " +
                                   storagetest::Quoted(path.string()))
        .value_or("");
}

// The record tree of the file's "Contents", every byte shown: what the
// report holds, whatever the salt and the times of the save.
inline std::string ContentsRecordTree(const std::filesystem::path& path)
{
    // Read from a copy: the report that saved the file may hold it open
    // against writers, which a storage open for reading then meets.
    const std::filesystem::path copy = std::filesystem::path(path.string() + ".records");
    std::error_code failed;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, failed);
    const Bytes contents = failed ? Bytes() : ReadRootStream(copy, u"Contents");
    std::filesystem::remove(copy, failed);
    RecordTreePrinter printer;
    RecordTreeDamage damage;
    if (contents.empty() || printer.load(contents.data(), contents.size(), damage) != 0)
        return {};
    std::ostringstream out;
    printer.print(out, SIZE_MAX);
    return out.str();
}

// A BSTR of a path or a text for one call, freed afterwards.
class Text {
public:
    explicit Text(const std::filesystem::path& path) : Text(CString::FromUtf8(path.string())) {}
    explicit Text(const CString& text) : m_value(SysAllocStringLen(text.GetString(), text.GetLength())) {}
    ~Text() { SysFreeString(m_value); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator BSTR() const { return m_value; }

private:
    BSTR m_value;
};

// 0x80040000 | (status + 0x200), the result of a reported engine status.
constexpr HRESULT ReportedStatus(uint32_t status)
{
    return MakeHResult(0x80040000u | (status + 0x200u));
}

class ReportFileFixture : public ::testing::Test {
protected:
    ReportFileFixture()
    {
        // The module's string table gives the error texts.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        m_previousServices = SetFormulaServices(&m_services);
        m_previousApplicationMaker = RDReportApplication::setMaker(nullptr);
        CMApplication::install();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        if (const SampleReport* sample = FindSampleReport("customer-orders.rpt"))
            m_written = WriteSampleReport(*sample, CString::FromUtf8(m_sample.string())) == 0;
    }
    ~ReportFileFixture() override
    {
        (void)RDReportApplication::setMaker(m_previousApplicationMaker);
        SetFormulaServices(m_previousServices);
    }

    void SetUp() override { ASSERT_TRUE(m_written); }

    std::filesystem::path file(const char* name) const { return m_folder.path() / name; }

    PEApp m_module;
    // Before the reports' installations, which put back what they found:
    // the sample layer installs itself once for the whole program.
    const bool m_sampleLayer = (InstallSampleDatabaseLayer(), true);
    AutomationTestReports m_reports;
    const TemporaryFolder m_folder;
    const std::filesystem::path m_sample = m_folder.path() / "customer-orders.rpt";

private:
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    RDReportApplication::Maker m_previousApplicationMaker = nullptr;
    bool m_written = false;
};

} // namespace reportfiles
