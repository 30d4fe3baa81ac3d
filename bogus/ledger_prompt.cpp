#include "bogus/ledger_prompt.h"

#include "bogus/sql_ledger.h"
#include "common/desktop.h"

namespace bogus {

namespace {

// A message for the user starts with a capital letter.
QString sentence(const std::string& text)
{
    QString message = common::to_qt(text);
    if (!message.isEmpty())
        message[0] = message[0].toUpper();
    return message;
}

} // namespace

bool ledger_ready(QWidget* parent, const std::string& path)
{
    LedgerOutcome opened;
    {
        SqlLedger ledger(path);
        opened = ledger.open();
    }
    if (opened.ok())
        return true;
    if (opened.failure != LedgerFailure::Damaged) {
        common::show_message(
            parent, sentence(opened.message), {}, common::MessageButtons::Ok, common::MessageIcon::Stop);
        return false;
    }
    const QString question = sentence(opened.message)
        + QStringLiteral(
            " Its records cannot be used as they are. Rename it to %1.damaged, keeping it as it is, and start a new ledger?")
              .arg(common::to_qt(path));
    if (common::show_message(
            parent, question, {}, common::MessageButtons::YesNo, common::MessageIcon::Question)
        != common::MessageResult::Yes)
        return false;
    std::string moved_to;
    if (LedgerOutcome moved = SqlLedger::set_aside(path, moved_to); !moved.ok()) {
        common::show_message(
            parent, sentence(moved.message), {}, common::MessageButtons::Ok, common::MessageIcon::Stop);
        return false;
    }
    SqlLedger fresh(path);
    if (LedgerOutcome made = fresh.open(); !made.ok()) {
        common::show_message(
            parent, sentence(made.message), {}, common::MessageButtons::Ok, common::MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace bogus
