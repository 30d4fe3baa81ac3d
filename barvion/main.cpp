// barvion: the two programming resistors of an LED bar-graph driver, and the
// reference voltage and LED current that two resistors give. With the options
// of a calculation it answers on the command line and ends; otherwise the
// window opens where it was last, with the fields last typed, or with the
// design file named on the command line.
#include "barvion/bar_design.h"
#include "barvion/main_window.h"
#include "common/command_line.h"
#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/session_memory.h"
#include "common/widgets/design_files.h"

#include <QApplication>

namespace {

common::CommandLineRules command_line_rules()
{
    common::CommandLineRules rules;
    rules.operand = { QStringLiteral("[FILE]"), QStringLiteral("A barvion design (.brv) to open.") };
    const char* const helps[4] = {
        "Reference voltage in V (1.25 V to Vcc).",
        "LED current in mA.",
        "R1 in kilo-ohms.",
        "R2 in kilo-ohms.",
    };
    for (size_t i = 0; i < barvion::field_names.size(); ++i)
        rules.options.push_back({ QString::fromLatin1(barvion::field_names[i].key), QStringLiteral("VALUE"),
            QString::fromLatin1(helps[i]) });
    rules.options.push_back(common::json_option());
    rules.options.push_back(common::fresh_option());
    rules.epilogue = QStringLiteral(
        "Without a window:\n"
        "  barvion --vref 5 --current 10     prints r1 and r2 (Calculate Ideal)\n"
        "  barvion --r1 1.62 --r2 4.40       prints vref and current (Calculate Actual)\n"
        "Each result is one line \"name value unit\" (V, mA, kohm), or with --json one JSON object\n"
        "{\"name\": {\"value\": number, \"unit\": \"unit\"}}. Numbers are read and written as the window\n"
        "does, with the locale's decimal separator. A calculation that fails prints the window's\n"
        "message on standard error and ends with status 1; wrong usage ends with status 2.\n");
    return rules;
}

} // namespace

int main(int argc, char** argv)
{
    const common::CommandLineOutcome read = common::handle_program_command_line(argc, argv, "barvion",
        "The two programming resistors of an LED bar-graph driver, and back.", command_line_rules());
    if (!read.ok())
        return read.status();
    const common::OptionTexts options = common::option_texts(read);
    if (barvion::asks_calculation(options) || read.is_set("json")) {
        const std::string separator = common::locale_decimal_separator();
        return common::print_answer(
            "barvion", barvion::answer_command_line(options, separator), read.is_set("json"), separator);
    }
    QApplication application(argc, argv);
    common::identify_program("barvion");
    common::SessionMemory memory("barvion", common::session_start(read));
    common::DesktopProgramStarter starter;
    barvion::MainWindow window(starter);
    return common::run_remembered(window, &window, memory, [&] {
        if (!read.operands.isEmpty())
            window.design_files().open(read.operands.front());
    });
}
