// Runs a fuzz target without libFuzzer: every regular file of the folders
// named on the command line (or a file named itself) goes through
// LLVMFuzzerTestOneInput once, in name order, in this one process, as the
// fuzzer would run its corpus. A folder with no input fails, so a target
// whose corpus is missing is seen. When an input crashes the target, the
// name of that input is written to the standard error before the process
// ends.
#include "platform/base/AddressSanitizer.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#if defined(LUMORA_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Only some targets define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input being run, kept as plain bytes for the crash handlers.
char currentInput[4096];

void writeError(const char* text)
{
    const size_t length = std::strlen(text);
    size_t written = 0;
    while (written < length) {
        const ssize_t step = ::write(STDERR_FILENO, text + written, length - written);
        if (step <= 0)
            return;
        written += static_cast<size_t>(step);
    }
}

// Safe in a signal handler and in the sanitizers' death callback.
void reportCurrentInput()
{
    if (currentInput[0] == '\0')
        return;
    writeError("replay: the target crashed on ");
    writeError(currentInput);
    writeError("\n");
}

void onFatalSignal(int signal)
{
    reportCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCrashReports()
{
    // The address sanitizer reports bad accesses itself and then calls its
    // death callback; taking its signals from it would lose that report.
#if defined(LUMORA_ADDRESS_SANITIZER)
    __sanitizer_set_death_callback(reportCurrentInput);
    const int signals[] = {SIGABRT, SIGILL, SIGFPE, SIGTRAP};
#else
    const int signals[] = {SIGABRT, SIGILL, SIGFPE, SIGTRAP, SIGSEGV, SIGBUS};
#endif
    for (int signal : signals)
        std::signal(signal, onFatalSignal);
    std::set_terminate([] {
        reportCurrentInput();
        std::abort();
    });
}

void setCurrentInput(const std::string& name)
{
    const size_t length = std::min(name.size(), sizeof currentInput - 1);
    std::memcpy(currentInput, name.data(), length);
    currentInput[length] = '\0';
}

// The inputs a command-line argument names, sorted; empty when there is none.
std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& argument)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error)) {
        inputs.push_back(argument);
        return inputs;
    }
    for (std::filesystem::directory_iterator entry(argument, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error))
            inputs.push_back(entry->path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool readInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Runs one input; false when the target refused it with a value libFuzzer
// does not allow (only 0, and -1 for "keep out of the corpus").
bool replay(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes;
    if (!readInput(path, bytes)) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    setCurrentInput(path.string());
    // A copy of exactly the input's size, so that the address sanitizer sees
    // a read past its end as the fuzzer would.
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    const int result = LLVMFuzzerTestOneInput(data.get(), bytes.size());
    currentInput[0] = '\0';
    if (result != 0 && result != -1) {
        std::fprintf(stderr, "replay: the target returned %d for %s\n", result, path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    // Unless the caller chose one, the run has a registry of its own, so
    // that no input reads or writes the machine's settings.
    std::unique_ptr<TemporaryFolder> registryFolder;
    std::unique_ptr<ScopedEnvironment> registryVariable;
    if (!std::getenv("LUMORA_REGISTRY_DIR")) {
        registryFolder = std::make_unique<TemporaryFolder>();
        registryVariable =
            std::make_unique<ScopedEnvironment>("LUMORA_REGISTRY_DIR", registryFolder->path().c_str());
    }
    installCrashReports();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    bool passed = true;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "replay: %s holds no input (a missing or empty corpus)\n", argv[i]);
            passed = false;
            continue;
        }
        for (const std::filesystem::path& input : inputs)
            passed = replay(input) && passed;
        std::printf("replay: %zu inputs of %s\n", inputs.size(), argv[i]);
    }
    return passed ? 0 : 1;
}
