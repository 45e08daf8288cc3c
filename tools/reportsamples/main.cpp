// lumora_reportsamples FOLDER [--database FILE] [NAME...]: writes the sample
// reports (all of them, or the named ones) into FOLDER, replacing files of
// the same names; the samples on the sample database name FILE as theirs
// (by default the build's).
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/PEApp.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The message of the current error, or the status's own text.
std::string failureText(uint32_t status)
{
    CString text;
    if (GetCurrentError().get())
        static_cast<void>(GetErrorMessage(GetCurrentError(), text));
    if (text.IsEmpty())
        text = FormatErrorMessage(status, CString());
    return text.IsEmpty() ? std::string("failed") : text.ToUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora_reportsamples FOLDER [--database FILE] [NAME...]\n");
        for (const SampleReport& sample : GetSampleReports())
            std::fprintf(stderr, "  %-22s %s\n", sample.fileName, sample.description);
        return 2;
    }
    AfxSetInstanceHandle(ModuleInstanceHandle());
    PEApp module;
    module.m_hInstance = AfxGetInstanceHandle();
    module.attachThread(nullptr);
    RDFieldManager::installMakers();
    installReportObjects();
    installCrossTabObjectKind();
    installChartObjectKind();
    installFormulaLanguage();
    // The picture stream for older readers is imploded by the library
    // built beside this program.
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (!failure)
        SetImplodeSearchFolders(CString::FromUtf8(program.parent_path().string()));

    std::vector<const SampleReport*> chosen;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--database") == 0) {
            if (++i == argc) {
                std::fprintf(stderr, "lumora_reportsamples: --database needs a file\n");
                return 2;
            }
            SetSampleDatabasePath(std::filesystem::absolute(argv[i], failure).string());
            continue;
        }
        const SampleReport* sample = FindSampleReport(argv[i]);
        if (!sample) {
            std::fprintf(stderr, "lumora_reportsamples: no sample is called %s\n", argv[i]);
            return 2;
        }
        chosen.push_back(sample);
    }
    if (chosen.empty()) {
        for (const SampleReport& sample : GetSampleReports())
            chosen.push_back(&sample);
    }
    const std::string folder = argv[1];
    for (const SampleReport* sample : chosen) {
        const std::string path = folder + "/" + sample->fileName;
        ClearCurrentError();
        if (const uint32_t status = WriteSampleReport(*sample, CString::FromUtf8(path))) {
            std::fprintf(stderr, "lumora_reportsamples: %s: %s (%u)\n", path.c_str(), failureText(status).c_str(),
                static_cast<unsigned>(status));
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}
