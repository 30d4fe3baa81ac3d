// The main window's Design menu: Find Pairs and Tolerance open their windows
// over the fields, read the fields for them and write back a chosen pair.
// The searches and analyses are in the engines.
#include "barvion/main_window.h"
#include "common/desktop.h"
#include "common/number_text.h"

#include <QLineEdit>
#include <QMenuBar>
#include <cmath>

namespace barvion {

void MainWindow::build_menus()
{
    QMenu* design = m_menu_bar->addMenu("&Design");
    design->setObjectName("design");
    design->addAction("Find &Pairs...", this, &MainWindow::design_find_pairs_click)
        ->setObjectName("design_find_pairs");
    design->addAction("&Tolerance...", this, &MainWindow::design_tolerance_click)
        ->setObjectName("design_tolerance");
}

std::optional<PairTargets> MainWindow::targets_or_message()
{
    const std::string separator = common::locale_decimal_separator();
    const auto vref = common::strict_number(common::to_text(m_text1->text()), separator);
    const auto current = common::strict_number(common::to_text(m_text2->text()), separator);
    for (auto [value, field] : { std::pair { vref, m_text1 }, std::pair { current, m_text2 } })
        if (!value || !(*value > 0) || !std::isfinite(*value)) {
            common::show_message(this,
                "Find Pairs needs the design asked for: \"Vref (1.25V - Vcc)\" and \"LED Current (mA)\" must each hold a number above 0.");
            field->setFocus();
            return std::nullopt;
        }
    return PairTargets { *vref, *current };
}

std::optional<std::pair<double, double>> MainWindow::resistors_or_message()
{
    const std::string separator = common::locale_decimal_separator();
    const auto r1 = common::strict_number(common::to_text(m_text3->text()), separator);
    const auto r2 = common::strict_number(common::to_text(m_text4->text()), separator);
    if (!r1 || !r2 || !(*r1 > 0) || !(*r2 >= 0) || !std::isfinite(*r1) || !std::isfinite(*r2)) {
        common::show_message(this,
            "Tolerance needs the resistors: R1 must hold a number above 0 and R2 a number of 0 or more (kilo-ohms).");
        (r1 && *r1 > 0 ? m_text4 : m_text3)->setFocus();
        return std::nullopt;
    }
    return std::pair { *r1, *r2 };
}

void MainWindow::design_find_pairs_click()
{
    auto* window = common::show_window(m_find_pairs, [this] {
        return new FindPairsWindow(
            [this] { return targets_or_message(); }, [this](const PairSet& pair) { use_pair(pair); });
    });
    window->search();
}

void MainWindow::use_pair(const PairSet& pair)
{
    const std::string separator = common::locale_decimal_separator();
    m_text3->setText(common::to_qt(common::general_text(pair.r1, separator)));
    m_text4->setText(common::to_qt(common::general_text(pair.r2, separator)));
    // Resistors a search chose are results, not what the user typed.
    m_typed[2] = m_typed[3] = false;
    command2_click();
}

void MainWindow::design_tolerance_click()
{
    auto* window = common::show_window(
        m_tolerance, [this] { return new ToleranceWindow([this] { return resistors_or_message(); }); });
    window->run();
}

} // namespace barvion
