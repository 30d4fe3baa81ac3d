// zarvel: designs a multiple-feedback bandpass filter. With the options of a
// calculation it answers on the command line and ends; otherwise the main
// window opens where it was last, with the fields last typed, or with the
// design file named on the command line.
#include "common/command_line.h"
#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/session_memory.h"
#include "common/widgets/design_files.h"
#include "zarvel/filter_design.h"
#include "zarvel/main_window.h"

#include <QApplication>

namespace {

// Builds the command-line rules: the optional design file, one VALUE option for each design field,
// the JSON and fresh options, and the usage text.
common::CommandLineRules command_line_rules()
{
    common::CommandLineRules rules;
    rules.operand = { QStringLiteral("[FILE]"), QStringLiteral("A zarvel design (.zrv) to open.") };
    // Indexed alongside field_names by the loop below, so these texts must follow the same order
    // and be at least as many.
    const char* const helps[7] = {
        "Centre frequency in Hz.",
        "Pass-band gain (a ratio).",
        "Q.",
        "Capacitance in nF (as in the window: 10, 4n7 or 0.1u).",
        "R1 in kilo-ohms (79.577 or 4k7).",
        "R2 in kilo-ohms.",
        "R3 in kilo-ohms.",
    };
    for (size_t i = 0; i < zarvel::field_names.size(); ++i)
        rules.options.push_back({ QString::fromLatin1(zarvel::field_names[i].key), QStringLiteral("VALUE"),
            QString::fromLatin1(helps[i]) });
    rules.options.push_back(common::json_option());
    rules.options.push_back(common::fresh_option());
    rules.epilogue = QStringLiteral(
        "Without a window:\n"
        "  zarvel --freq 1000 --gain 1 --q 5 --cap 10       prints r1, r2 and r3\n"
        "  zarvel --cap 10 --r1 79.577 --r2 1.624 --r3 159.154   prints freq, gain and q\n"
        "Each result is one line \"name value unit\" (kohm, Hz, ratio), or with --json one JSON object\n"
        "{\"name\": {\"value\": number, \"unit\": \"unit\"}}. Numbers are read and written as the window\n"
        "does, with the locale's decimal separator. A calculation that fails prints the window's\n"
        "message on standard error and ends with status 1; wrong usage ends with status 2.\n");
    return rules;
}

} // namespace

int main(int argc, char** argv)
{
    // An outcome that is not ok, such as a usage error, ends the program at once with its own
    // status and no window.
    const common::CommandLineOutcome read = common::handle_program_command_line(argc, argv, "zarvel",
        "Designs a multiple-feedback bandpass filter: resistors from frequency, gain and Q, and back.",
        command_line_rules());
    if (!read.ok())
        return read.status();
    const common::OptionTexts options = common::option_texts(read);
    // Calculation options, or the JSON option alone, are answered in text; print_answer's result
    // becomes the exit status.
    if (zarvel::asks_calculation(options) || read.is_set("json")) {
        const std::string separator = common::locale_decimal_separator();
        return common::print_answer(
            "zarvel", zarvel::answer_command_line(options, separator), read.is_set("json"), separator);
    }
    // The application object is made only on the window path, so command-line answers need no
    // display.
    QApplication application(argc, argv);
    common::identify_program("zarvel");
    common::SessionMemory memory("zarvel", common::session_start(read));
    zarvel::MainWindow window;
    // Only the first operand is opened, as a design file.
    return common::run_remembered(window, &window, memory, [&] {
        if (!read.operands.isEmpty())
            window.design_files().open(read.operands.front());
    });
}
