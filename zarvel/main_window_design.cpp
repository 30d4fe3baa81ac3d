// The main window's part in Find Parts, Tolerance and Compensate for GBW:
// opening the windows, reading the fields for them and writing back what
// the user chooses. The searches and analyses are in the engines.
#include "common/desktop.h"
#include "common/engineering_number.h"
#include "common/number_text.h"
#include "common/widgets/field_undo.h"
#include "zarvel/filter_equations.h"
#include "zarvel/gbw_compensation.h"
#include "zarvel/main_window.h"
#include "zarvel/parts.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace zarvel {

namespace {

const QString program_title = QStringLiteral("zarvel");

} // namespace

// Reads Freq, Gain and Q through asked_text, so a circuit built earlier does not replace what the
// user asked for. Each value must parse and be finite and above 0; the test !(*value > 0) also
// rejects NaN. At the first field that fails, it shows a message naming the action, moves focus to
// that field and returns nothing.
std::optional<PartTargets> MainWindow::targets_or_message(const QString& action)
{
    const std::string separator = common::locale_decimal_separator();
    std::array<double, 3> values {};
    for (size_t i = 0; i < values.size(); ++i) {
        const auto value = field_number(asked_text(i), i, separator);
        if (!value || !(*value > 0) || !std::isfinite(*value)) {
            common::show_message(this,
                action
                    + " needs the filter asked for: Freq (Hz), Gain and Q must each hold a number above 0.",
                program_title);
            m_fields[i]->setFocus();
            return std::nullopt;
        }
        values[i] = *value;
    }
    return PartTargets { values[0], values[1], values[2] };
}

void MainWindow::find_parts_chosen()
{
    // show_window makes a window only when none is open. The window calls back for the targets, so
    // it reads the fields again on each search, and each set the user picks with Use becomes one
    // "Use Parts" undo step.
    auto* window = common::show_window(m_find_parts_window, [this] {
        return place_over_me(new FindPartsWindow([this] { return targets_or_message("Find Parts"); },
            [this](const PartSet& set) { m_undo->record("Use Parts", [&] { use_part_set(set); }); }));
    });
    // Searches every time the menu item is chosen, whether the window is new or was already open.
    window->search();
}

// Fields 3 to 6 take C, R1, R2 and R3 in the set's own units. They are marked as not typed, so
// typed_fields leaves them out.
void MainWindow::use_part_set(const PartSet& set)
{
    const std::string separator = common::locale_decimal_separator();
    const double values[4] = { set.capacitance, set.r1, set.r2, set.r3 };
    for (size_t i = 0; i < 4; ++i) {
        m_fields[3 + i]->setText(common::to_qt(common::general_text(values[i], separator)));
        m_typed[3 + i] = false;
    }
    // percent_error compares the ratio 1 + error with 1; for example, an f0_error of 0.02 compares
    // 1.02 with 1.
    m_snap_report->setText(
        common::to_qt("Find Parts set: errors of Freq " + percent_error(1 + set.f0_error, 1, separator)
            + ", Gain " + percent_error(1 + set.gain_error, 1, separator) + ", Q "
            + percent_error(1 + set.q_error, 1, separator) + " against the values asked for."));
    // Writes into Freq, Gain and Q the values these parts give.
    calculate_filter_clicked();
}

void MainWindow::tolerance_chosen()
{
    auto* window = common::show_window(m_tolerance_window, [this] {
        // The spread reaches the response only if that window is open when the draws arrive.
        return place_over_me(new ToleranceWindow([this] { return circuit_or_message(); },
            [this](const std::vector<MfbParts>& draws) {
                // The spread shows on the response while that window is open.
                if (m_response_window)
                    m_response_window->set_spread(draws);
            },
            m_gbw));
    });
    window->run();
}

void MainWindow::compensate_clicked()
{
    // Messages appear over the response window while it is open, otherwise over this window.
    QWidget* asker = m_response_window ? static_cast<QWidget*>(m_response_window.data()) : this;
    const auto targets = targets_or_message("Compensate for GBW");
    if (!targets)
        return;
    const std::string separator = common::locale_decimal_separator();
    const auto capacitance = field_number(field_text(3), 3, separator);
    if (!capacitance || !(*capacitance > 0) || !std::isfinite(*capacitance)) {
        common::show_message(asker,
            "Compensate for GBW needs the capacitance: Cap (nF) must hold a number above 0.", program_title);
        return;
    }
    // Cap is in nF, so 10 in the field becomes 1e-8 F.
    const CompensationOutcome outcome = compensate_for_gbw(*targets, *capacitance * 1e-9, m_gbw);
    const QString gbw_text = common::to_qt(common::engineering_text(m_gbw, "Hz", separator));
    if (!outcome.ok()) {
        common::show_message(asker,
            "With an op-amp of GBW " + gbw_text + ": " + common::to_qt(outcome.message), program_title);
        return;
    }
    // Shown as the fields show resistors: cut to whole ohms, in kilo-ohms.
    const double ohms[3] = { outcome.circuit.r1, outcome.circuit.r2, outcome.circuit.r3 };
    std::array<QString, 3> texts;
    for (size_t i = 0; i < 3; ++i)
        texts[i] = common::to_qt(common::general_text(std::floor(ohms[i]) / 1000, separator));
    const QString question = QStringLiteral(
        "With an op-amp of GBW %1, R1 %2 k, R2 %3 k and R3 %4 k give %5.\n\nWrite them into R1, R2 and R3?")
                                 .arg(gbw_text, texts[0], texts[1], texts[2],
                                     common::to_qt(band_text(outcome.achieved, separator)));
    // R1 to R3 change only when the user answers Yes.
    if (common::show_message(
            asker, question, program_title, common::MessageButtons::YesNo, common::MessageIcon::Question)
        != common::MessageResult::Yes)
        return;
    for (size_t i = 0; i < 3; ++i) {
        m_fields[4 + i]->setText(texts[i]);
        m_typed[4 + i] = false;
    }
    m_snap_report->setText("Compensated for an op-amp of GBW " + gbw_text
        + ": Calculate F would give the ideal op-amp's figures, which differ on purpose.");
    // Only the response is refreshed. Calculate F is not run, so Freq, Gain and Q keep the values
    // asked for.
    update_response();
}

} // namespace zarvel
