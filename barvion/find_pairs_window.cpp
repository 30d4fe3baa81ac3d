#include "barvion/find_pairs_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/number_field.h"
#include "common/widgets/result_table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace barvion {

namespace {

using common::ESeries;

// A relative error as a signed percentage with two decimals.
QString percent(double relative, const std::string& separator)
{
    const double value = relative * 100;
    QString text = common::to_qt(common::picture_text(value, separator)) + "%";
    if (std::round(value * 100) > 0)
        text.prepend('+');
    return text;
}

} // namespace

FindPairsWindow::FindPairsWindow(
    std::function<std::optional<PairTargets>()> read_targets, std::function<void(const PairSet&)> use)
    : QWidget(nullptr, Qt::Window)
    , m_read_targets(std::move(read_targets))
    , m_use(std::move(use))
{
    setObjectName("find_pairs");
    setWindowTitle("Find Pairs");

    m_series = new QComboBox(this);
    common::name_control(m_series, "Combo1", "Series");
    for (ESeries series : { ESeries::E12, ESeries::E24, ESeries::E96 })
        m_series->addItem(common::to_qt(common::series_name(series)), int(series));
    m_series->setCurrentIndex(1);
    m_low = common::make_field(this, "Text1", "R from (k)");
    m_low->setText(common::to_qt(common::general_text(0.1, common::locale_decimal_separator())));
    m_high = common::make_field(this, "Text2", "R to (k)");
    m_high->setText("1000");
    for (QLineEdit* field : { m_low, m_high })
        connect(field, &QLineEdit::returnPressed, this, &FindPairsWindow::search);
    auto* search_button = common::make_button(this, "Command1", "&Search");

    auto* rows = new QGridLayout;
    const std::pair<QWidget*, const char*> captions[]
        = { { m_series, "S&eries" }, { m_low, "R from (k)" }, { m_high, "R to (k)" } };
    int column = 0;
    for (auto [control, text] : captions) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(control);
        rows->addWidget(caption, 0, column++);
        rows->addWidget(control, 0, column++);
    }
    rows->addWidget(search_button, 0, column++);
    rows->setColumnStretch(column, 1);

    m_summary = common::make_label(this, "Label1", QString(), { .wrap = true });
    m_summary->setAccessibleDescription("Find Pairs result");
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pairs_table = new common::ResultTable(this, "Grid1", "Best pairs",
        { "R1 (k)", "R2 (k)", "Vref (V)", "Vref error", "LED Current (mA)", "Current error",
            "Combined error" });
    m_pairs_table->fit_rows(int(pairs_shown));
    connect(m_pairs_table, &QTableWidget::cellDoubleClicked, this, &FindPairsWindow::use_clicked);

    auto* use_button = common::make_button(this, "Command2", "&Use");
    use_button->setToolTip("Writes the chosen pair into R1 and R2 and presses Calculate Actual");
    auto* close_button = common::make_button(this, "Command3", "&Close");
    for (QPushButton* button : { search_button, use_button, close_button })
        button->setAutoDefault(true);
    connect(search_button, &QPushButton::clicked, this, &FindPairsWindow::search);
    connect(use_button, &QPushButton::clicked, this, &FindPairsWindow::use_clicked);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(use_button);
    buttons->addWidget(close_button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(m_summary);
    layout->addWidget(m_pairs_table);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(700, sizeHint().height());
}

void FindPairsWindow::search()
{
    const auto low = common::read_number_field(this, m_low, { .above = 0 }, {});
    if (!low)
        return;
    const auto high = common::read_number_field(this, m_high, { .above = 0 }, {});
    if (!high)
        return;
    if (*low > *high) {
        common::show_message(this, "R from (k) must not be above R to (k).");
        m_low->setFocus();
        return;
    }
    const auto targets = m_read_targets();
    if (!targets)
        return;
    const ESeries series = ESeries(m_series->currentData().toInt());
    m_pairs = find_pairs(*targets, { series, *low, *high });

    const std::string separator = common::locale_decimal_separator();
    auto general = [&](double value) { return common::to_qt(common::general_text(value, separator)); };
    auto shown = [&](double value) { return common::to_qt(common::picture_text(value, separator)); };
    std::vector<QStringList> rows;
    for (const PairSet& pair : m_pairs)
        rows.push_back({ general(pair.r1), general(pair.r2), shown(pair.vref),
            percent(pair.vref_error, separator), shown(pair.current), percent(pair.current_error, separator),
            percent(pair.combined, separator) });
    m_pairs_table->set_rows(rows);
    if (m_pairs.empty())
        m_summary->setText("No " + m_series->currentText() + " resistor lies within this range.");
    else
        m_summary->setText(QStringLiteral(
            "The best %1 pairs of %2 resistors for Vref %3 V and %4 mA, ranked by the sum of the two errors.")
                               .arg(m_pairs.size())
                               .arg(m_series->currentText(), general(targets->vref),
                                   general(targets->current)));
}

void FindPairsWindow::use_clicked()
{
    const int row = m_pairs_table->chosen_row();
    if (row < 0 || size_t(row) >= m_pairs.size()) {
        common::show_message(this, "Search first, then choose a pair in the table.");
        return;
    }
    m_use(m_pairs[size_t(row)]);
}

void FindPairsWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace barvion
