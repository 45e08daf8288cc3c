#pragma once
// The sink of the automation model's printing supervisor: it keeps the
// current message and progress for the supervisor to read, and after each
// report lets the host's window messages run so that the host stays alive
// during a long operation. While it yields the document answers busy to
// being closed or refreshed.
#include "data/status/DSStatusSink.h"

#include <array>

class RDReportDocument;

class DSSyncStatusSink : public DSStatusSink {
    DECLARE_DYNAMIC(DSSyncStatusSink)
public:
    // `document` (may be null: the sink never yields) must outlive the sink.
    explicit DSSyncStatusSink(RDReportDocument* document);

    void reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t messageId) override;
    void resetStatus() override;
    void generatingPage(uint32_t page) override;
    void formattingPage(uint32_t page) override;
    void readingRecords(uint32_t current, uint32_t total, uint16_t converting, uint16_t fromSavedData) override;
    void reportOfPair(uint32_t first, uint32_t second) override;
    void setTotal(uint32_t total) override;
    void setProgress(uint32_t current, uint32_t total) override;
    void reportRange(uint32_t first, uint32_t last) override;
    void reportCountA(uint32_t current, uint32_t total) override;
    void reportCountB(uint32_t current, uint32_t total) override;
    void calculatingCrossTabSummaries() override;
    void buildingCrossTabGrid() override;
    void fillingCrossTabGrid() override;
    void adjustingCrossTabGrid() override;
    void savingSubreportData(uint16_t index, uint16_t count) override;
    void loadingOldSavedRecords() override;
    void calculatingAdvancedChart() override;
    void loadingSavedRecords() override;
    void loadingFormulaRecords() override;
    void loadingMemoFieldValues() override;
    void loadingIndex() override;
    void savingDataRecords() override;
    void savingFormulaRecords() override;
    void savingMemoValues() override;
    void savingIndex() override;
    void compressingSummaries() override;
    void loadingSummaries() override;
    void savingSummaries() override;
    void determiningTotalPageCount() override;
    void generatingGroupTree() override;
    void searchingReport() override;
    void readingOlapGridCells(uint32_t done, uint32_t total) override;
    void accessingDatabase() override;

    // Lets the host handle pending window messages once when the document
    // and each of its parents allow it; true when a message waits
    // afterwards, and true when the sink did not yield.
    bool yieldToHost();

    const CString& getMessage() const { return m_message; }
    RDReportDocument* getDocument() const { return m_document; }
    uint32_t getMaximum() const { return m_maximum; }
    uint32_t getProgress() const { return m_progress; }
    // 0 while a background read or a report router uses the sink.
    uint16_t getIdle() const { return m_idle; }
    void setIdle(bool idle) { m_idle = idle ? 1 : 0; }
    // How many times the sink has yielded or decided not to, for the host's
    // diagnostics.
    uint32_t getYieldCount() const { return m_yields; }

private:
    ~DSSyncStatusSink() override = default;

    // The texts loaded once at construction.
    enum Text { ReadingRecords, ReadingSavedRecords, ConvertingRecords, SortingRecords, RecalculatingSummaries,
        RecalculatingFormulas, CalculatingCrossTabSummaries, BuildingCrossTabGrid, FillingCrossTabGrid, TextCount };

    // Sets the message to the loaded text, then yields.
    void showText(Text text);
    // Sets the message to string `id` of the table, then yields.
    void showString(uint32_t id);
    void showCount(uint32_t current, uint32_t total);

    CString m_message;
    RDReportDocument* m_document;
    uint16_t m_idle = 1;
    uint32_t m_maximum = 0;
    uint32_t m_progress = 0;
    // The counting form: a number, " of " and a number.
    CString m_of;
    std::array<CString, TextCount> m_texts;
    uint32_t m_yields = 0;
};
