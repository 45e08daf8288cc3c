#pragma once
// What the SQL expression editor's tests share: a message sink that answers
// the save question as a test asks, every other box with OK, and keeps the
// texts shown; installed for as long as it lives.
#include "platform/user/MessageBox.h"

#include <string>
#include <vector>

namespace sqleditortest {

class SQLEditorSink : public IHostMessageSink {
public:
    SQLEditorSink() : m_previous(SetHostMessageSink(this)) {}
    ~SQLEditorSink() override { SetHostMessageSink(m_previous); }
    SQLEditorSink(const SQLEditorSink&) = delete;
    SQLEditorSink& operator=(const SQLEditorSink&) = delete;

    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return (request.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
    }

    int answer = IDNO;
    std::vector<std::u16string> texts;

private:
    IHostMessageSink* m_previous;
};

} // namespace sqleditortest
