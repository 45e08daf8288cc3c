#pragma once
// What the document tests share: the framework's strings, the message
// boxes the documents show, and looks at the files they leave.
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// String lookups find the test's own strings first (an image registered
// once with RegisterModuleImage), then the module's table; both are
// restored afterwards.
class ScopedFrameworkStrings {
public:
    explicit ScopedFrameworkStrings(HINSTANCE own = nullptr) : m_instance(AfxGetInstanceHandle())
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        AfxSetResourceHandle(own);
    }
    ~ScopedFrameworkStrings()
    {
        AfxSetResourceHandle(nullptr);
        AfxSetInstanceHandle(m_instance);
    }
    ScopedFrameworkStrings(const ScopedFrameworkStrings&) = delete;
    ScopedFrameworkStrings& operator=(const ScopedFrameworkStrings&) = delete;

private:
    HINSTANCE m_instance;
};

// Answers every box with a fixed button and keeps what was asked.
class AnsweringSink : public IHostMessageSink {
public:
    explicit AnsweringSink(int answer = IDOK) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~AnsweringSink() override { SetHostMessageSink(m_previous); }
    AnsweringSink(const AnsweringSink&) = delete;
    AnsweringSink& operator=(const AnsweringSink&) = delete;

    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return m_answer;
    }

    std::vector<MessageBoxRequest> shown;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in `folder`, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
