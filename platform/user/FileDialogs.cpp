#include "platform/user/FileDialogs.h"

#include <atomic>

namespace {
std::atomic<IHostFileDialogSink*> hostSink{nullptr};
}

bool HeadlessFileDialogSink::showFileDialog(const FileDialogRequest& request, std::u16string& chosen)
{
    m_shown.push_back(request);
    chosen.clear();
    return false;
}

IHostFileDialogSink* SetHostFileDialogSink(IHostFileDialogSink* sink)
{
    return hostSink.exchange(sink);
}

HeadlessFileDialogSink& GetHeadlessFileDialogSink()
{
    static HeadlessFileDialogSink sink;
    return sink;
}

IHostFileDialogSink* GetHostFileDialogSink()
{
    IHostFileDialogSink* sink = hostSink.load();
    return sink ? sink : &GetHeadlessFileDialogSink();
}
