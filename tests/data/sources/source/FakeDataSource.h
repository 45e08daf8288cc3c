/*
 * Replaces the read, save and change entry points of DSDataSource with short answers backed by
 * public fields. A read turns `data` on unless the test asked for a cancel, invalidation turns it
 * off and a load from an archive turns it on, so hasData follows those three. Store and load share
 * one record of their own, 77, holding a single dword. Commit, rewrite, prepare and totals calls
 * go through one log and fail with one common status.
 */
#pragma once
// A data source for the manager's tests: it reads nothing; what it answers
// is set by the test, and it records what the manager asked of it.
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSLinkFieldRange.h"
#include "foundation/records/CSRecordArchive.h"

#include <map>
#include <string>
#include <vector>

class FakeDataSource : public DSDataSource {
public:
    using DSDataSource::DSDataSource;

    bool hasData(bool) const override { return data; }
    bool isReadComplete() const override { return true; }
    [[nodiscard]] uint32_t startBackgroundProcessing() override
    {
        ++reads;
        // Sampled while the read runs, so a test can still tell which sink was set then if it is
        // replaced afterwards.
        sinkDuringRead = getStatusSink();
        // A cancelled read also returns 0 and leaves `data` as it was; the cancelled flag is the
        // only sign of it.
        if (cancelOnRead)
            setCancelledFlag(true);
        else
            data = true;
        return 0;
    }
    bool wasEndedByLimit() const override { return endedByLimit; }
    void invalidate(bool) override
    {
        ++invalidations;
        data = false;
    }
    void setDropTotals(bool) override {}
    void setDropRecords(bool) override {}
    uint32_t getNumberOfSavedRecords() const override { return savedRecords; }
    bool isUnicodeConverted() const override { return unicodeConverted; }
    [[nodiscard]] uint32_t reattachSavedData() override { return passedOn("commit"); }
    [[nodiscard]] uint32_t markForRewrite() override { return passedOn("rewrite"); }
    [[nodiscard]] uint32_t prepareForStore() override { return passedOn("prepare"); }
    [[nodiscard]] uint32_t notifyTotalsChanged() override { return passedOn("totals"); }
    uint32_t getMemoRegionStart() const override { return savedOffset; }
    uint32_t getMemoRegionLength() const override { return savedLength; }
    // Keeps the last value given, not a sum of them.
    void addMemoRegionShift(uint32_t value) override { shift = value; }
    bool isMemoRegionFixed() const override { return placed; }
    uint32_t passedOn(const char* what)
    {
        // Logged before the status is returned, so a call made to fail appears in the list too.
        calls.push_back(what);
        return failWith;
    }
    [[nodiscard]] uint32_t checkForChanges(bool changed) override
    {
        ++checks;
        lastChanged = changed;
        return 0;
    }
    [[nodiscard]] uint32_t HandleReportChanges(DSReportState*, const DSStateChange& change, bool) override
    {
        // Goes through checkForChanges so that both routes count in `checks`; which flags were set
        // is lost, only whether there was one.
        return checkForChanges(change.isAnyChange());
    }
    [[nodiscard]] uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) override
    {
        const auto found = linkValues.find(level);
        // A level the test gave no value still succeeds, with a default value.
        value = found == linkValues.end() ? DSLinkGroupValue() : found->second;
        return 0;
    }
    void setLinkFieldRanges(std::vector<DSLinkFieldRange> ranges) override
    {
        linkRanges = std::move(ranges);
        ++linkHandOvers;
    }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override
    {
        // 0 means the source's own kind; another number makes the archive name that kind instead.
        if (const uint32_t status = writeKindRecord(archive, storedKind ? storedKind : getKind(), 0))
            return status;
        // A record of its own: its marker.
        if (const uint32_t status = archive.beginRecord(77, 0x0701, 4))
            return status;
        if (const uint32_t status = archive.writeDword(marker))
            return status;
        return archive.endRecord();
    }
    [[nodiscard]] uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet&, uint16_t) override
    {
        uint16_t version = 0x0701;
        uint32_t length = 0;
        if (const uint32_t status = archive.findRecord(77, version, 4, length))
            return status;
        if (const uint32_t status = archive.readDword(marker))
            return status;
        // Set only once the marker has been read, so a missing or short record leaves hasData
        // unchanged.
        data = true;
        return archive.endRecordRead();
    }

    bool data = false;
    bool endedByLimit = false;
    bool unicodeConverted = true;
    uint32_t savedRecords = 10;
    int invalidations = 0;
    int reads = 0;
    CSStatusSink* sinkDuringRead = nullptr;
    bool cancelOnRead = false;
    int checks = 0;
    bool lastChanged = false;
    uint32_t marker = 0;
    uint16_t storedKind = 0;
    std::map<uint16_t, DSLinkGroupValue> linkValues;
    std::vector<std::string> calls;
    std::vector<DSLinkFieldRange> linkRanges;
    int linkHandOvers = 0;
    uint32_t failWith = 0;
    uint32_t savedOffset = 0;
    uint32_t savedLength = 0;
    bool placed = true;
    // Starts with all bits set, so a shift of 0 handed over differs from none at all.
    uint32_t shift = 0xFFFFFFFF;
};
