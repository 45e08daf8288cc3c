#include "foundation/utilities/RunProgram.h"

#include "platform/user/Messages.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

constexpr int WaitSliceMilliseconds = 40;

// The exit code of a status from waitpid: 128 + the signal number when a
// signal ended the process.
int32_t exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Collects the process's end on a thread of its own, so that a program the
// caller does not wait for leaves no zombie behind.
void reapInBackground(pid_t process)
{
    try {
        std::thread([process] {
            int status = 0;
            while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the process stays a zombie until this one ends.
    }
}

// A descriptor that becomes readable when the process ends; -1 where the
// system has none. Asked for directly: the C library's declaration of
// pidfd_open lacks C linkage in some releases.
int openProcessDescriptor(pid_t process)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, process, 0));
#else
    (void)process;
    return -1;
#endif
}

// Waits up to WaitSliceMilliseconds for the process: on its descriptor when
// the system has them, else by sleeping.
void waitSlice(int processDescriptor)
{
    if (processDescriptor >= 0) {
        pollfd entry{processDescriptor, POLLIN, 0};
        poll(&entry, 1, WaitSliceMilliseconds);
        return;
    }
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

// 0 while the process runs, 1 when it ended (status stored), -1 on failure.
int pollProcess(pid_t process, int* status)
{
    for (;;) {
        pid_t result = waitpid(process, status, WNOHANG);
        if (result == process)
            return 1;
        if (result == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

uint32_t WaitWithMessages(int32_t processId, int32_t* exitStatus)
{
    pid_t process = static_cast<pid_t>(processId);
    int descriptor = openProcessDescriptor(process);
    uint32_t result = WAIT_TIMEOUT;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        int status = 0;
        int state = pollProcess(process, &status);
        if (state == 0) {
            waitSlice(descriptor);
            state = pollProcess(process, &status);
        }
        if (state == 0) {
            result = WAIT_TIMEOUT;
            continue;
        }
        if (state > 0) {
            result = WAIT_OBJECT_0;
            if (exitStatus)
                *exitStatus = exitCodeOf(status);
        } else {
            result = WAIT_FAILED;
        }
        break;
    }
    if (descriptor >= 0)
        close(descriptor);
    return result;
}

bool RunProgram(const char16_t* programPath, const std::vector<CString>& arguments, int32_t, bool wait,
                int32_t* exitStatus)
{
    if (exitStatus)
        *exitStatus = -1;
    if (!programPath || !*programPath)
        return false;
    CString path(programPath);
    size_t length = static_cast<size_t>(path.GetLength());
    for (size_t index = 0; index < arguments.size(); ++index) {
        length += static_cast<size_t>(arguments[index].GetLength()) + (index > 0 ? 1 : 0);
        if (arguments[index].view().find(u'\0') != std::u16string_view::npos)
            return false;
    }
    if (length > RUN_PROGRAM_MAX_PATH_AND_ARGUMENTS)
        return false;

    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(path.ToUtf8());
    for (const CString& argument : arguments)
        texts.push_back(argument.ToUtf8());
    std::vector<char*> vector;
    vector.reserve(texts.size() + 1);
    for (std::string& text : texts)
        vector.push_back(text.data());
    vector.push_back(nullptr);

    // The program starts with every signal unblocked and at its default
    // action, whatever this process changed for itself.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t process = 0;
    int failure = posix_spawn(&process, vector[0], nullptr, &attributes, vector.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0)
        return false;
    if (!wait || WaitWithMessages(process, exitStatus) != WAIT_OBJECT_0)
        reapInBackground(process);
    return true;
}
