#pragma once
// Test doubles of what a reading data source asks of the layers around it:
// the query's rows, the report's side of a read (layout, selection,
// conditions, alerts, limits, the temporary streams of the saved records),
// the totaller and the host's clock and event loop.
#include "data/sources/reading/DSReadingLimits.h"
#include "data/sources/source/DSDataSource.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The rows of a query: each row one value per field of the layout.
class TestRowset : public DSDataSourceRowset {
public:
    explicit TestRowset(const std::vector<std::vector<DSRowValue>>& rows) : m_rows(rows) {}

    [[nodiscard]] uint32_t moveNext(bool& atEnd) override
    {
        if (cancelled)
            return ReportError(Status::UserCancelled);
        ++m_position;
        atEnd = m_position >= static_cast<int64_t>(m_rows.size());
        return Status::Ok;
    }
    [[nodiscard]] uint32_t getValue(size_t index, DSRowValue& value) override
    {
        const auto& row = m_rows[static_cast<size_t>(m_position)];
        value = index < row.size() ? row[index] : DSRowValue::null();
        return Status::Ok;
    }
    uint32_t getMaximumRecordsExpected() override { return static_cast<uint32_t>(m_rows.size()); }
    void cancel() override { cancelled = true; }

    bool cancelled = false;

private:
    const std::vector<std::vector<DSRowValue>>& m_rows;
    int64_t m_position = -1;
};

// The report's side: a layout, rows, and what each formula answers.
class TestReading : public DSDataSourceReading {
public:
    TestReading() = default;

    const DSReadingLayout& getLayout() override { return layout; }
    bool usesDummyValues() override { return dummy; }
    bool isSelectionPushedToServer() override { return pushed; }
    [[nodiscard]] uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) override
    {
        ++queriesOpened;
        rowset = std::make_unique<TestRowset>(rows);
        return Status::Ok;
    }
    void closeQuery() override { ++queriesClosed; }
    bool hasDataInterface() override { return database; }
    void closeConnectionsAfterFirstPass() override { ++connectionsClosed; }
    [[nodiscard]] uint32_t evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes) override
    {
        ++selections;
        lastLocal = local;
        passes = selection ? selection(record) : true;
        return Status::Ok;
    }
    [[nodiscard]] uint32_t evaluateRecordConditions(DSRecurringRecord&, std::vector<double>& values) override
    {
        values = conditionValues;
        return Status::Ok;
    }
    bool hasViewTimeSelection() override { return static_cast<bool>(viewTimeSelection); }
    bool appliesViewTimeSelectionWhenViewed() override { return viewTimeWhenViewed; }
    [[nodiscard]] uint32_t evaluateViewTimeSelection(DSRecord& record, bool& passes) override
    {
        ++viewTimeSelections;
        passes = viewTimeSelection ? viewTimeSelection(record) : true;
        return Status::Ok;
    }
    [[nodiscard]] uint32_t evaluateGroupSelection(DSRecord& record, bool& passes) override
    {
        ++groupSelections;
        passes = groupSelection ? groupSelection(record) : true;
        return Status::Ok;
    }
    std::vector<RDReportAlert*> getRecordAlerts() override { return alerts; }
    std::vector<RDReportAlert*> getGroupAlerts(uint16_t level) override
    {
        return level < groupAlerts.size() ? groupAlerts[level] : std::vector<RDReportAlert*>{};
    }
    [[nodiscard]] uint32_t evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record, bool& triggered,
        bool& hasMessage, CString& message) override
    {
        triggered = alertCondition ? alertCondition(alert, record) : false;
        hasMessage = false;
        message = CString();
        return Status::Ok;
    }
    DSProcessingLimits getProcessingLimits() override { return limits; }
    DSReadingLimits* getReadingLimits() override { return readingLimits; }
    DSTempStreamMgr* getTempStreamManager() override { return &temp; }

    DSReadingLayout layout;
    std::vector<std::vector<DSRowValue>> rows;
    bool dummy = false;
    bool pushed = false;
    bool database = true;
    std::function<bool(DSRecurringRecord&)> selection;
    std::vector<double> conditionValues;
    std::vector<RDReportAlert*> alerts;
    // By level: the report's (0), then each group level's.
    std::vector<std::vector<RDReportAlert*>> groupAlerts;
    std::function<bool(RDReportAlert*, DSRecurringRecord&)> alertCondition;
    std::function<bool(DSRecord&)> viewTimeSelection;
    bool viewTimeWhenViewed = false;
    std::function<bool(DSRecord&)> groupSelection;
    int viewTimeSelections = 0;
    int groupSelections = 0;
    DSProcessingLimits limits;
    DSReadingLimits* readingLimits = nullptr;
    int queriesOpened = 0;
    int queriesClosed = 0;
    int connectionsClosed = 0;
    int selections = 0;
    bool lastLocal = false;
    RDTempStreamMgr documentStreams{nullptr};
    DSTempStreamMgr temp{&documentStreams};
};

// Counts what it is fed; a group ends every `groupSize` records.
class TestTotaller : public DSDataSourceTotaller {
public:
    [[nodiscard]] uint32_t accumulateRecord(DSRecord&) override
    {
        ++fed;
        return Status::Ok;
    }
    [[nodiscard]] uint32_t finishPass(CSStatusSink*) override
    {
        ++finished;
        return Status::Ok;
    }
    void discardWorkingState() override { ++discarded; }
    bool isGroupComplete(uint16_t, uint32_t position) override
    {
        ++groupQuestions;
        return groupSize == 0 || fed > (position / groupSize + 1) * groupSize;
    }
    // One group level: a group starts at every multiple of groupSize.
    uint16_t getGroupStartLevel(uint32_t position) override
    {
        return groupSize != 0 && position < fed && position % groupSize == 0 ? 1 : 0;
    }
    uint16_t getGroupLevelCount() override { return groupSize != 0 ? 1 : 0; }
    std::vector<uint32_t> getGroupStarts(uint16_t level) override
    {
        std::vector<uint32_t> starts;
        if (level == 1 && groupSize != 0) {
            for (uint32_t position = 0; position < fed; position += groupSize)
                starts.push_back(position);
        }
        return starts;
    }

    uint32_t fed = 0;
    int finished = 0;
    int discarded = 0;
    int groupQuestions = 0;
    uint32_t groupSize = 0;
};

// A clock the test moves, and an event loop that counts its steps and may
// run a test's action in one of them.
class TestHost : public DSProcessingHost {
public:
    uint32_t getTickCount() override
    {
        now += step;
        return now;
    }
    bool runEventLoopStep(RDReportDocument*) override
    {
        ++steps;
        if (onStep)
            onStep();
        return false;
    }
    bool isPumpingAllowed(RDReportDocument*) override { return true; }

    uint32_t now = 1;
    // How far each look at the clock moves it.
    uint32_t step = 0;
    int steps = 0;
    std::function<void()> onStep;
};

// Values of the layout's types.
inline DSRowValue RowNumber(double value)
{
    const double hundredths = value * 100;
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &hundredths, 8);
    return DSRowValue::ofBytes(bytes);
}

inline DSRowValue RowText(const std::u16string& text)
{
    return DSRowValue::ofText(text);
}
