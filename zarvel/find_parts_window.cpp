/*
 * Lets the user choose a capacitor and a resistor series with ranges, then ranks sets of parts for
 * the main window's frequency, gain and Q and hands a chosen set back. The Search button and Enter
 * in any range field run search, which reads the ranges, then the targets through m_read_targets,
 * runs find_parts, and fills both m_sets and the table in the same order. use_clicked maps the
 * table's chosen row straight into m_sets, so the table rows and m_sets must stay aligned. Escape
 * closes the window.
 */
#include "zarvel/find_parts_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/number_field.h"
#include "common/widgets/result_table.h"
#include "common/widgets/screen_fit.h"
#include "zarvel/parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

namespace zarvel {

namespace {

// Title of every message box this window shows.
const QString program_title = QStringLiteral("zarvel");
using common::ESeries;

// The range fields: objectName, caption, starting text.
struct RangeRow {
    const char* name;
    const char* caption;
    const char* start;
};
// Order matters: the constructor and read_ranges take these by index, and read_ranges expects each
// low field directly before its high field, at 0 and 1 and at 2 and 3.
constexpr RangeRow range_rows[4] = {
    { "Text1", "C from (nF)", "1" },
    { "Text2", "C to (nF)", "1000" },
    { "Text3", "R from (k)", "1" },
    { "Text4", "R to (k)", "1000" },
};

// Each item's data holds the series as an int, which read_ranges turns back into an ESeries; if
// chosen is not in the list, the first item added stays current.
QComboBox* make_series(QWidget* parent, const QString& name, const QString& caption,
    std::initializer_list<ESeries> series, ESeries chosen)
{
    auto* combo = new QComboBox(parent);
    common::name_control(combo, name, caption);
    for (ESeries one : series) {
        combo->addItem(common::to_qt(common::series_name(one)), int(one));
        if (one == chosen)
            combo->setCurrentIndex(combo->count() - 1);
    }
    return combo;
}

} // namespace

// Qt::Window with no parent makes this a top-level window; the two callbacks are kept for search
// and use_clicked.
FindPartsWindow::FindPartsWindow(
    std::function<std::optional<PartTargets>()> read_targets, std::function<void(const PartSet&)> use)
    : QWidget(nullptr, Qt::Window)
    , m_read_targets(std::move(read_targets))
    , m_use(std::move(use))
{
    setObjectName("find_parts");
    setWindowTitle("Find Parts");

    m_capacitor_series
        = make_series(this, "Combo1", "Capacitors", { ESeries::E6, ESeries::E12 }, ESeries::E12);
    m_resistor_series = make_series(
        this, "Combo2", "Resistors", { ESeries::E12, ESeries::E24, ESeries::E96 }, ESeries::E24);
    // Addresses of the member pointers, so the loop can create each field and store it in its
    // member.
    QLineEdit** fields[4] = { &m_capacitor_low, &m_capacitor_high, &m_resistor_low, &m_resistor_high };
    for (size_t i = 0; i < 4; ++i) {
        *fields[i] = common::make_field(this, range_rows[i].name, range_rows[i].caption);
        (*fields[i])->setText(range_rows[i].start);
        connect(*fields[i], &QLineEdit::returnPressed, this, &FindPartsWindow::search);
    }

    auto* rows = new QGridLayout;
    // The buddy lets the & mnemonic in a caption's text move focus to its control.
    auto caption = [this](QWidget* buddy, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    rows->addWidget(caption(m_capacitor_series, "&Capacitors"), 0, 0);
    rows->addWidget(m_capacitor_series, 0, 1);
    rows->addWidget(caption(m_capacitor_low, "C from (nF)"), 0, 2);
    rows->addWidget(m_capacitor_low, 0, 3);
    rows->addWidget(caption(m_capacitor_high, "C to (nF)"), 0, 4);
    rows->addWidget(m_capacitor_high, 0, 5);
    rows->addWidget(caption(m_resistor_series, "&Resistors"), 1, 0);
    rows->addWidget(m_resistor_series, 1, 1);
    rows->addWidget(caption(m_resistor_low, "R from (k)"), 1, 2);
    rows->addWidget(m_resistor_low, 1, 3);
    rows->addWidget(caption(m_resistor_high, "R to (k)"), 1, 4);
    rows->addWidget(m_resistor_high, 1, 5);
    auto* search_button = common::make_button(this, "Command1", "&Search");
    search_button->setAutoDefault(true);
    connect(search_button, &QPushButton::clicked, this, &FindPartsWindow::search);
    // The Search button spans both rows; the stretch in column 7 takes spare width so the controls
    // stay packed to the left.
    rows->addWidget(search_button, 0, 6, 2, 1);
    rows->setColumnStretch(7, 1);

    m_summary = common::make_label(this, "Label1", QString(), { .wrap = true });
    m_summary->setAccessibleDescription("Find Parts result");
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sets_table = new common::ResultTable(this, "Grid1", "Best sets of parts",
        { "C (nF)", "R1 (k)", "R2 (k)", "R3 (k)", "Freq (Hz)", "Freq error", "Gain", "Gain error", "Q",
            "Q error", "Worst" });
    m_sets_table->fit_rows(int(part_sets_shown));
    // A double click on a row uses that set, as the Use button does.
    connect(m_sets_table, &QTableWidget::cellDoubleClicked, this, &FindPartsWindow::use_clicked);

    auto* use_button = common::make_button(this, "Command2", "&Use");
    auto* close_button = common::make_button(this, "Command3", "&Close");
    for (QPushButton* button : { use_button, close_button })
        button->setAutoDefault(true);
    use_button->setToolTip("Writes the chosen set into C and R1 to R3 and presses Calculate F");
    connect(use_button, &QPushButton::clicked, this, &FindPartsWindow::use_clicked);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(use_button);
    buttons->addWidget(close_button);

    // Tab goes along each row, then to the table and the buttons.
    QWidget* order[] = { m_capacitor_series, m_capacitor_low, m_capacitor_high, m_resistor_series,
        m_resistor_low, m_resistor_high, search_button, m_sets_table, use_button, close_button };
    // Starting at 1 links each control to the one after it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(m_summary);
    layout->addWidget(m_sets_table, 1);
    layout->addLayout(buttons);
    common::resize_within_screen(*this, { 860, 460 });
}

std::optional<PartRanges> FindPartsWindow::read_ranges()
{
    QLineEdit* fields[4] = { m_capacitor_low, m_capacitor_high, m_resistor_low, m_resistor_high };
    double values[4] {};
    for (size_t i = 0; i < 4; ++i) {
        // Each value must be a number above 0; the first field that fails ends the read before the
        // remaining fields are checked.
        const auto value = common::read_number_field(this, fields[i], { .above = 0 }, program_title);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    // Only the pairs 0 and 1 and 2 and 3 are compared. For example, C from 100 and C to 10 gives
    // "C from (nF) must not be above C to (nF)." and focuses the low field; equal bounds pass.
    for (size_t i : { 0u, 2u })
        if (values[i] > values[i + 1]) {
            common::show_message(this,
                QStringLiteral("%1 must not be above %2.")
                    .arg(range_rows[i].caption, range_rows[i + 1].caption),
                program_title);
            fields[i]->setFocus();
            return std::nullopt;
        }
    return PartRanges { ESeries(m_capacitor_series->currentData().toInt()), values[0], values[1],
        ESeries(m_resistor_series->currentData().toInt()), values[2], values[3] };
}

void FindPartsWindow::search()
{
    // The ranges are read before the targets, so a bad range is reported without consulting the
    // main window's fields.
    const auto ranges = read_ranges();
    if (!ranges)
        return;
    const auto targets = m_read_targets();
    if (!targets)
        return;
    // m_sets changes only when both reads succeed; after a failed read the earlier table and
    // summary stay as they were.
    m_sets = find_parts(*targets, *ranges);

    const std::string separator = common::locale_decimal_separator();
    auto number = [&](double value) { return common::to_qt(short_number(value, separator, 6)); };
    // A relative error of 0.02 is passed as the ratio 1.02 against 1.
    auto error = [&](double relative) { return common::to_qt(percent_error(1 + relative, 1, separator)); };
    std::vector<QStringList> rows;
    for (const PartSet& set : m_sets)
        rows.push_back({ number(set.capacitance), number(set.r1), number(set.r2), number(set.r3),
            number(set.f0), error(set.f0_error), number(set.gain), error(set.gain_error), number(set.q),
            error(set.q_error), error(set.worst) });
    m_sets_table->set_rows(rows);
    const QString asked = QStringLiteral("Freq %1 Hz, gain %2, Q %3")
                              .arg(number(targets->f0), number(targets->gain), number(targets->q));
    // The summary names the series by their combo texts at the time of the search.
    if (m_sets.empty())
        m_summary->setText("No set of " + m_capacitor_series->currentText() + " capacitors and "
            + m_resistor_series->currentText() + " resistors lies within these ranges.");
    else
        m_summary->setText(QStringLiteral(
            "The best %1 sets of %2 capacitors and %3 resistors for %4, ranked by the worst of the three errors; the best is within %5.")
                               .arg(m_sets.size())
                               .arg(m_capacitor_series->currentText(), m_resistor_series->currentText(),
                                   asked, error(m_sets.front().worst).remove('+')));
}

void FindPartsWindow::use_clicked()
{
    // The bound also keeps a stale or extra table row from indexing past m_sets; nothing is handed
    // over until a search has filled it.
    const int row = m_sets_table->chosen_row();
    if (row < 0 || size_t(row) >= m_sets.size()) {
        common::show_message(this, "Search first, then choose a set in the table.", program_title);
        return;
    }
    m_use(m_sets[size_t(row)]);
}

void FindPartsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window; any other key gets QWidget's usual handling.
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace zarvel
