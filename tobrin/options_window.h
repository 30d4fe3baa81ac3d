// options: the three settings of one row (catch up missed runs, skip a due
// time while the last run still runs, notify on failure), shown as check
// boxes. Storing them is left to the main window.
#pragma once

#include "tobrin/job_state.h"

#include <QDialog>

class QCheckBox;

namespace tobrin {

class OptionsWindow final : public QDialog {
    Q_OBJECT
public:
    OptionsWindow(int row, const RowOptions& options, QWidget* parent = nullptr);
    // What the boxes show now.
    RowOptions options() const;

private:
    QCheckBox* m_catch_up { nullptr };
    QCheckBox* m_skip_if_running { nullptr };
    QCheckBox* m_notify_on_failure { nullptr };
};

} // namespace tobrin
