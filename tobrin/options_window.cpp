/*
 * Builds the modal dialog that edits one row's options: one check box per setting, each starting
 * from the RowOptions it is given. The Box table binds each entry to a member pointer by
 * reference, so the loop that creates the boxes also fills m_catch_up, m_skip_if_running and
 * m_notify_on_failure. options() then reads the three boxes back. The caller decides what to do
 * with them after exec() returns.
 */
#include "tobrin/options_window.h"

#include "common/desktop.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin {

OptionsWindow::OptionsWindow(int row, const RowOptions& options, QWidget* parent)
    : QDialog(parent)
{
    // Rows are counted from 0 inside and shown from 1, so row 0 is titled "Options of Job 1".
    setWindowTitle(QString("tobrin - Options of Job %1").arg(row + 1));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    struct Box {
        // A reference to the member pointer, so assigning box.box in the loop sets the dialog's
        // own field.
        QCheckBox*& box;
        const char* name;
        const char* caption;
        const char* description;
        bool checked;
    };
    const Box boxes[] = {
        { m_catch_up, "catch_up", "&Catch up missed runs",
            "When tobrin starts, or the computer wakes, after a due time passed, the job runs once.",
            options.catch_up },
        { m_skip_if_running, "skip_if_running", "&Skip if still running",
            "A due time that comes while the last run still runs is recorded as skipped.",
            options.skip_if_running },
        { m_notify_on_failure, "notify_on_failure", "&Notify on failure",
            "A run that cannot start, or that ends with a status other than 0 or by a signal, shows a desktop notification.",
            options.notify_on_failure },
    };
    // The description serves as both the accessible description and the tooltip, so the two never
    // differ.
    for (const Box& box : boxes) {
        box.box = new QCheckBox(box.caption, this);
        common::name_control(box.box, box.name, box.caption);
        box.box->setAccessibleDescription(box.description);
        box.box->setToolTip(box.description);
        box.box->setChecked(box.checked);
        layout->addWidget(box.box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    common::name_control(buttons->button(QDialogButtonBox::Ok), "options_ok", "OK");
    common::name_control(buttons->button(QDialogButtonBox::Cancel), "options_cancel", "Cancel");
    // OK accepts and Cancel rejects; the caller reads options() only after Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

RowOptions OptionsWindow::options() const
{
    // The values go in the order of RowOptions' fields (catch up, skip if running, notify on
    // failure); reordering either side swaps settings silently.
    return { m_catch_up->isChecked(), m_skip_if_running->isChecked(), m_notify_on_failure->isChecked() };
}

} // namespace tobrin
