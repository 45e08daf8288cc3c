#pragma once
// The flag through which a report's data source asks the engine's current
// job to stop (the data interface's "processing done"), and the checks that
// carry it to what runs meanwhile: a statement of the engine
// (QECancelCheck) and a looping formula (FormulaCancelCheck). The flag may
// be set from any thread, or from a message handled during the processing
// controller's wait; the checks are in force on a thread while a
// DBProcessingCancelScope of the flag lives there.
#include "engines/queryengine/common/QECancelCheck.h"
#include "formula/interpreter/FormulaCancelCheck.h"
#include "platform/base/ProcessCancel.h"

#include <atomic>
#include <cstdint>

class DBProcessingDone final : public QECancelCheck, public FormulaCancelCheck {
public:
    void set() { m_word.store(1); }
    void clear() { m_word.store(0); }
    // Set too when the whole process was asked to stop.
    bool isSet() const { return m_word.load() != 0 || ProcessCancelRequested(); }
    // The word the processing controller's wait looks at; it lives as long
    // as this object.
    const std::atomic<uint16_t>* word() const { return &m_word; }

    // Both checks answer whether the flag is set.
    bool cancelRequested() override { return isSet(); }

private:
    std::atomic<uint16_t> m_word{0};
};

// Installs a flag's checks on the calling thread for as long as it lives,
// and the checks that were there before when it ends: the database side
// holds one while it runs the engine, and a reader of the report's records
// holds one while it reads them and evaluates its formulas, so that the
// host's cancel ends a statement or a formula loop that has no end.
class DBProcessingCancelScope {
public:
    // `done` must outlive the scope; none leaves the thread's checks as
    // they are.
    explicit DBProcessingCancelScope(DBProcessingDone* done);
    ~DBProcessingCancelScope();
    DBProcessingCancelScope(const DBProcessingCancelScope&) = delete;
    DBProcessingCancelScope& operator=(const DBProcessingCancelScope&) = delete;

private:
    bool m_installed;
    QECancelCheck* m_previousStatementCheck = nullptr;
    FormulaCancelCheck* m_previousFormulaCheck = nullptr;
};
