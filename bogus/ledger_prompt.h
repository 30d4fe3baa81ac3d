// Makes sure the ledger can be used before a command writes or reads it: a
// locked or unopenable ledger is reported, and a damaged one is set aside
// (renamed, never deleted) only when the user agrees to start a new one.
#pragma once

#include <string>

class QWidget;

namespace bogus {

// True when the ledger at path opens (made new when there is none).
bool ledger_ready(QWidget* parent, const std::string& path);

} // namespace bogus
