/*
 * Keeps one process-wide filter in an atomic and copies it before testing it, so a concurrent
 * removal cannot null it before the call.
 */
#include "platform/user/MessagePreTranslation.h"

#include <atomic>

namespace {

std::atomic<MessagePreTranslator> installedTranslator{nullptr};

} // namespace

MessagePreTranslator SetMessagePreTranslator(MessagePreTranslator translator)
{
    return installedTranslator.exchange(translator);
}

bool PreTranslateThreadMessage(MSG* msg)
{
    MessagePreTranslator translator = installedTranslator.load();
    return msg && translator && translator(msg);
}
