// transformer: how a mains transformer behaves under load. With --calculate
// it works out a data file on the command line and ends; otherwise the main
// window opens where it was last, with the inputs last typed, or with the
// data file named on the command line.
#include "common/command_line.h"
#include "common/program_identity.h"
#include "common/session_memory.h"
#include "transformer/command_answer.h"
#include "transformer/main_window.h"

#include <QApplication>

namespace {

common::CommandLineRules command_line_rules()
{
    common::CommandLineRules rules;
    rules.operand = { QStringLiteral("[FILE]"), QStringLiteral("A transformer data file (.tra) to load.") };
    rules.options = {
        { QStringLiteral("calculate"), QStringLiteral("FILE"),
            QStringLiteral(
                "Calculate the transformer in the data file FILE (.tra) and print the results, without a window.") },
        common::json_option(), common::fresh_option()
    };
    QStringList names;
    for (const transformer::ResultName& result : transformer::result_names)
        names << QStringLiteral("%1 (%2)").arg(QLatin1String(result.name), QLatin1String(result.unit));
    rules.epilogue
        = QStringLiteral(
              "Without a window:\n"
              "  transformer --calculate FILE.tra [--json]\n"
              "loads the file as File > Load does, presses Calculate and prints each result field as one line\n"
              "\"name value unit\" (for example \"loaded_voltage 51.09 Vrms\"), or with --json one JSON object\n"
              "{\"name\": {\"value\": number, \"unit\": \"unit\"}}. A file that cannot be loaded or a calculation\n"
              "that fails prints the window's message on standard error and ends with status 1; wrong usage ends\n"
              "with status 2. The results, in their order:\n")
        + names.join(QStringLiteral(", ")) + u'\n';
    return rules;
}

} // namespace

int main(int argc, char** argv)
{
    const common::CommandLineOutcome read = common::handle_program_command_line(argc, argv, "transformer",
        "How a mains transformer behaves under load, and the DC supply a bridge rectifier and reservoir capacitor give.",
        command_line_rules());
    if (!read.ok())
        return read.status();
    if (read.is_set("calculate") || read.is_set("json")) {
        const common::CommandAnswer answer = read.is_set("calculate")
            ? transformer::calculate_data_file(read.value("calculate").toLocal8Bit().toStdString())
            : common::usage_failure("--json goes with --calculate FILE.");
        // The data file and the results are written with a decimal point, whatever the locale.
        return common::print_answer("transformer", answer, read.is_set("json"), ".");
    }
    QApplication application(argc, argv);
    common::identify_program("transformer");
    common::SessionMemory memory("transformer", common::session_start(read));
    transformer::MainWindow window;
    return common::run_remembered(window, &window, memory, [&] {
        if (!read.operands.isEmpty())
            window.open_data_file(read.operands.front());
    });
}
