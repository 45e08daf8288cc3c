#pragma once
// A report viewer's two sinks as a test keeps them on its stack: each
// records every call it receives, in order, and answers what the test sets.
// The source sink keeps copies of SourceData's VARIANTs, so that the bytes,
// texts and arrays a request handed over can be read after it returned.
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/user/Cursors.h"
#include "report/document/ReportEventInterfaces.h"
#include "tests/foundation/automation/CountedSink.h"

#include <functional>
#include <string>
#include <vector>

namespace viewertest {

// One call of the source sink: "begin", "data" or "end", with its values.
struct SourceCall {
    std::string method;
    std::vector<int32_t> numbers;
    VARIANT kind;
    VARIANT value;
    VARIANT extra;
};

class RecordingSourceSink final : public sinktest::CountedSink<ILumoraReportSourceEvents> {
public:
    RecordingSourceSink() : CountedSink(IID_ILumoraReportSourceEvents) {}
    ~RecordingSourceSink() override { clear(); }

    HRESULT SourceBegin(int32_t value) override
    {
        calls.push_back(made("begin", {value}));
        if (duringBegin)
            duringBegin();
        return S_OK;
    }
    HRESULT SourceEnd(int32_t first, int32_t second) override
    {
        calls.push_back(made("end", {first, second}));
        return S_OK;
    }
    HRESULT SourceData(VARIANT first, VARIANT second, VARIANT third) override
    {
        SourceCall call = made("data", {});
        (void)VariantCopy(&call.kind, &first);
        (void)VariantCopy(&call.value, &second);
        (void)VariantCopy(&call.extra, &third);
        calls.push_back(call);
        cursorAtData = GetCursor();
        return dataAnswer;
    }

    void clear()
    {
        for (SourceCall& call : calls) {
            VariantClear(&call.kind);
            VariantClear(&call.value);
            VariantClear(&call.extra);
        }
        calls.clear();
    }
    // The methods called, in order.
    std::vector<std::string> methods() const
    {
        std::vector<std::string> names;
        for (const SourceCall& call : calls)
            names.push_back(call.method);
        return names;
    }
    // The data call, which a request makes once; null when none came.
    const SourceCall* data() const
    {
        for (const SourceCall& call : calls)
            if (call.method == "data")
                return &call;
        return nullptr;
    }
    static std::u16string text(const VARIANT& value)
    {
        if (value.vt != VT_BSTR || !value.bstrVal)
            return {};
        return std::u16string(value.bstrVal, SysStringLen(value.bstrVal));
    }

    std::vector<SourceCall> calls;
    HRESULT dataAnswer = S_OK;
    // Run inside SourceBegin, after the call is recorded.
    std::function<void()> duringBegin;
    // The cursor shown while the last SourceData ran.
    HCURSOR cursorAtData = nullptr;

private:
    static SourceCall made(const char* method, std::vector<int32_t> numbers)
    {
        SourceCall call{method, std::move(numbers), {}, {}, {}};
        VariantInit(&call.kind);
        VariantInit(&call.value);
        VariantInit(&call.extra);
        return call;
    }
};

class RecordingExportSink final : public sinktest::CountedSink<ILumoraReportExportEvents> {
public:
    RecordingExportSink() : CountedSink(IID_ILumoraReportExportEvents) {}

    HRESULT ExportCancelled() override
    {
        events.push_back("cancelled");
        return answer;
    }
    HRESULT ExportFailed() override
    {
        events.push_back("failed");
        return answer;
    }
    HRESULT ExportCompleted(int32_t first, int32_t second) override
    {
        events.push_back("completed " + std::to_string(first) + " " + std::to_string(second));
        return answer;
    }

    std::vector<std::string> events;
    HRESULT answer = S_OK;
};

} // namespace viewertest
