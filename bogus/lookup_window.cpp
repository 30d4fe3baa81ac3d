#include "bogus/lookup_window.h"

#include "bogus/ledger_prompt.h"
#include "bogus/sql_ledger.h"
#include "common/desktop.h"
#include "common/text_file.h"
#include "common/widgets/controls.h"
#include "common/widgets/result_table.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace bogus {

namespace {

// The listing's columns, in order.
const char* const column_captions[] = { "Address", "Page", "Folder", "Written" };

QString default_save_path(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Export the Listing"), suggested, QStringLiteral("CSV files (*.csv)"));
}

} // namespace

LookupWindow::LookupWindow(std::string ledger_path)
    : QWidget(nullptr, Qt::Window)
    , m_ledger_path(std::move(ledger_path))
    , m_choose_save_path(default_save_path)
{
    setObjectName(QStringLiteral("LookUp"));
    setWindowTitle(QStringLiteral("Look Up Addresses"));

    auto* text_label = common::make_label(this, QStringLiteral("TextLabel"),
        QStringLiteral("&Text with addresses (one address, a list, or a whole mail with its headers)"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setAccessibleName(
        QStringLiteral("Text with addresses (one address, a list, or a whole mail with its headers)"));
    m_text->setTabChangesFocus(true);
    text_label->setBuddy(m_text);

    auto* look_up = common::make_button(this, QStringLiteral("LookUpButton"), QStringLiteral("&Look Up"));

    auto* results_label
        = common::make_label(this, QStringLiteral("ResultsLabel"), QStringLiteral("&Addresses found"));
    QStringList captions;
    for (const char* caption : column_captions)
        captions << QString::fromLatin1(caption);
    m_results = new common::ResultTable(
        this, QStringLiteral("Results"), QStringLiteral("Addresses found"), captions);
    results_label->setBuddy(m_results);

    m_export_button = common::make_button(this, QStringLiteral("Export"), QStringLiteral("&Export CSV..."));
    m_export_button->setEnabled(false);
    auto* close = common::make_button(this, QStringLiteral("Close"), QStringLiteral("&Close"));

    auto* look_up_row = new QHBoxLayout;
    look_up_row->addStretch();
    look_up_row->addWidget(look_up);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_export_button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text_label);
    column->addWidget(m_text, 1);
    column->addLayout(look_up_row);
    column->addWidget(results_label);
    column->addWidget(m_results, 1);
    column->addLayout(buttons);
    resize(720, 520);

    connect(look_up, &QPushButton::clicked, this, &LookupWindow::look_up_clicked);
    connect(m_export_button, &QPushButton::clicked, this, &LookupWindow::export_clicked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void LookupWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

void LookupWindow::look_up_clicked()
{
    const std::string text = common::to_text(m_text->toPlainText());
    std::error_code error;
    LookupOutcome outcome;
    if (!std::filesystem::exists(m_ledger_path, error)) {
        // No ledger yet: bogus has issued nothing, and none is made here.
        for (std::string& address : find_addresses(text))
            outcome.rows.push_back({ std::move(address), false, {} });
    } else {
        if (!ledger_ready(this, m_ledger_path))
            return;
        SqlLedger ledger(m_ledger_path);
        if (LedgerOutcome opened = ledger.open(); !opened.ok()) {
            common::show_message(this, common::to_qt(opened.message), {}, common::MessageButtons::Ok,
                common::MessageIcon::Stop);
            return;
        }
        outcome = look_up_addresses(text, ledger);
        if (!outcome.ok()) {
            common::show_message(this, common::to_qt(outcome.message), {}, common::MessageButtons::Ok,
                common::MessageIcon::Stop);
            return;
        }
    }
    m_rows = std::move(outcome.rows);
    show_rows();
    if (m_rows.empty()) {
        common::show_message(this, QStringLiteral("The text holds no mail address."), {},
            common::MessageButtons::Ok, common::MessageIcon::None);
    }
}

void LookupWindow::show_rows()
{
    std::vector<QStringList> rows;
    for (const LookupRow& found : m_rows)
        rows.push_back(
            { common::to_qt(found.address), common::to_qt(found.issued ? found.record.page : not_issued_text),
                common::to_qt(found.record.folder), common::to_qt(found.record.written) });
    m_results->set_rows(rows);
    m_export_button->setEnabled(!m_rows.empty());
}

void LookupWindow::export_clicked()
{
    const QString path = m_choose_save_path(this, QDir::home().filePath(QStringLiteral("addresses.csv")));
    if (path.isEmpty())
        return;
    common::AtomicFile file(common::to_text(path));
    file.write(lookup_csv(m_rows));
    if (!file.commit()) {
        common::show_message(this,
            QStringLiteral("The listing cannot be saved as %1: %2")
                .arg(path, common::to_qt(file.outcome().message)),
            {}, common::MessageButtons::Ok, common::MessageIcon::Stop);
    }
}

} // namespace bogus
