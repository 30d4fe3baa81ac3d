// The main window's Design menu: Find Pairs and Tolerance open their windows
// over the fields, read the fields for them and write back a chosen pair.
// The searches and analyses are in the engines.
#include "barvion/main_window.h"
#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/field_undo.h"
#include "common/widgets/menus.h"

#include <QLineEdit>
#include <QMenuBar>
#include <cmath>

namespace barvion {

// Called from build_menus between the Edit and Help menus, so the Design menu sits third on the
// menu bar.
void MainWindow::build_design_menu(QMenuBar& menu_bar)
{
    QMenu* design = common::add_menu(menu_bar, "design", "&Design");
    common::add_item(*design, "design_find_pairs", "Find &Pairs...", this, &MainWindow::find_pairs_clicked);
    common::add_item(*design, "design_tolerance", "&Tolerance...", this, &MainWindow::tolerance_clicked);
}

// Reads Vref and the LED current with the locale's decimal separator. Vref is checked first, so
// when both are wrong the message names both but the focus goes to the Vref field. The test
// !(*value > 0) also rejects NaN.
std::optional<PairTargets> MainWindow::targets_or_message()
{
    const std::string separator = common::locale_decimal_separator();
    const auto vref = common::strict_number(common::to_text(m_vref_field->text()), separator);
    const auto current = common::strict_number(common::to_text(m_current_field->text()), separator);
    for (auto [value, field] : { std::pair { vref, m_vref_field }, std::pair { current, m_current_field } })
        if (!value || !(*value > 0) || !std::isfinite(*value)) {
            common::show_message(this,
                "Find Pairs needs the design asked for: \"Vref (1.25V - Vcc)\" and \"LED Current (mA)\" must each hold a number above 0.");
            field->setFocus();
            return std::nullopt;
        }
    return PairTargets { *vref, *current };
}

// R1 must be above 0 and R2 may be exactly 0. Focus goes to R2 only when R1 parsed and is above 0;
// in every other case it goes to R1.
std::optional<std::pair<double, double>> MainWindow::resistors_or_message()
{
    const std::string separator = common::locale_decimal_separator();
    const auto r1 = common::strict_number(common::to_text(m_r1_field->text()), separator);
    const auto r2 = common::strict_number(common::to_text(m_r2_field->text()), separator);
    if (!r1 || !r2 || !(*r1 > 0) || !(*r2 >= 0) || !std::isfinite(*r1) || !std::isfinite(*r2)) {
        common::show_message(this,
            "Tolerance needs the resistors: R1 must hold a number above 0 and R2 a number of 0 or more (kilo-ohms).");
        (r1 && *r1 > 0 ? m_r2_field : m_r1_field)->setFocus();
        return std::nullopt;
    }
    return std::pair { *r1, *r2 };
}

void MainWindow::find_pairs_clicked()
{
    // The factory makes the window without a parent, which is why the destructor deletes it. The
    // window gets the targets through a callback, so the fields are read when it searches.
    auto* window = common::show_window(m_find_pairs_window, [this] {
        return new FindPairsWindow(
            [this] { return targets_or_message(); }, [this](const PairSet& pair) { use_pair(pair); });
    });
    // A search runs each time the menu item is chosen, reading the fields as they stand then.
    window->search();
}

void MainWindow::use_pair(const PairSet& pair)
{
    // The resistor texts and everything calculate_actual then writes form one undo step named "Use
    // Pair".
    m_undo->record("Use Pair", [this, &pair] {
        const std::string separator = common::locale_decimal_separator();
        m_r1_field->setText(common::to_qt(common::general_text(pair.r1, separator)));
        m_r2_field->setText(common::to_qt(common::general_text(pair.r2, separator)));
        // Resistors a search chose are results, not what the user typed.
        m_typed[2] = m_typed[3] = false;
        // Fills Vref and the LED current from the chosen pair; calculate marks each field it
        // changes as not typed.
        calculate_actual();
    });
}

void MainWindow::tolerance_clicked()
{
    auto* window = common::show_window(m_tolerance_window,
        [this] { return new ToleranceWindow([this] { return resistors_or_message(); }); });
    // Each time the menu item is chosen the analysis runs again on the resistor fields as they
    // stand, read through resistors_or_message.
    window->run();
}

} // namespace barvion
