#pragma once
// What the framework's tests share: a command that records what is done to
// it and changes the report visibly (each perform or redo deepens its
// document's detail section by one step, each undo takes the step back),
// and a host message sink that answers from a script.
#include "commands/framework/RDReportCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <deque>
#include <string>
#include <vector>

namespace commandtest {

using Log = std::vector<std::string>;

// What a recording command does besides succeeding.
enum Behaviour : uint32_t {
    Undoable = 0x1,
    FailSetup = 0x2,
    FailPerform = 0x4,
    FailUndo = 0x8,
    FailRedo = 0x10,
    // Records only, leaving the report as it is.
    LeavesReport = 0x20,
};

constexpr int32_t DepthStep = 100;
// What a failing step answers.
constexpr uint32_t Failed = Status::NotSupported;

inline RDSection* detailOf(RDReportDocument* document)
{
    return document->getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
}

class RecordingCommand : public RDReportCommand {
public:
    RecordingCommand(RDReportDocument* document, Log& log, std::string label, uint32_t behaviour,
        int32_t nameId = -1)
        : RDReportCommand(document, nameId), m_log(log), m_label(std::move(label)), m_behaviour(behaviour)
    {
    }
    ~RecordingCommand() override { m_log.push_back("delete " + m_label); }

    BOOL isUndoable() const override { return (m_behaviour & Undoable) != 0; }
    uint32_t setup() override { return step("setup", FailSetup, 0); }
    uint32_t perform() override { return step("perform", FailPerform, DepthStep); }
    uint32_t undo() override { return step("undo", FailUndo, -DepthStep); }
    uint32_t redo() override { return step("redo", FailRedo, DepthStep); }

private:
    // A failing step changes nothing.
    uint32_t step(const char* what, uint32_t failure, int32_t depth)
    {
        m_log.push_back(std::string(what) + " " + m_label);
        if (m_behaviour & failure)
            return ReportError(Status::NotSupported);
        if (depth != 0 && !(m_behaviour & LeavesReport)) {
            RDSection* detail = detailOf(getDocument());
            getReportDefinition()->changeSectionHeight(detail, detail->getHeight() + depth, true);
        }
        return Status::Ok;
    }

    Log& m_log;
    std::string m_label;
    uint32_t m_behaviour;
};

// Answers each box with the next scripted button (the default button once
// the script is used up) and keeps what it was asked.
class ScriptedMessageSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        if (answers.empty())
            return DefaultButtonOf(request.style);
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<MessageBoxRequest> shown;
};

// Installs a sink for its life.
class InstalledSink {
public:
    explicit InstalledSink(IHostMessageSink& sink) : m_previous(SetHostMessageSink(&sink)) {}
    ~InstalledSink() { SetHostMessageSink(m_previous); }
    InstalledSink(const InstalledSink&) = delete;
    InstalledSink& operator=(const InstalledSink&) = delete;

private:
    IHostMessageSink* m_previous;
};

} // namespace commandtest
