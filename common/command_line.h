// The command line every program of the suite takes: --help, --version and
// Qt's own options (-platform, -style and the like). It is read before any
// application object or display exists, so help and version answer on a
// machine with no display at all; what the program does once it runs is left
// to its windows. A program may add options of its own (ProgramOption);
// what they mean is the program's business.
#pragma once

#include "common/command_answer.h"
#include "common/outcome.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace common {

// Why a program ends at once instead of running: it was asked for its help
// or its version, which it has answered, or its command line is wrong.
enum class CommandLineStop { None, Answered, WrongUsage };

// What a command line asks for: to run the program (ok()), or to end at once
// with status() after out_text has gone to standard output and message to
// standard error.
// When the program runs, values holds each of its own options that was given
// (a flag with an empty value) and operands the words for its operand.
struct CommandLineOutcome : Outcome<CommandLineStop> {
    QString out_text;
    QMap<QString, QString> values;
    QStringList operands;

    // 2 for wrong usage, 0 otherwise.
    int status() const { return failure == CommandLineStop::WrongUsage ? 2 : 0; }
    bool is_set(const QString& option) const { return values.contains(option); }
    QString value(const QString& option) const { return values.value(option); }
};

// An option of the program's own, "--name" or "--name VALUE"; a flag when
// value_name is empty.
struct ProgramOption {
    QString name;
    QString value_name;
    QString help;
};

// What a program that remembers its last session takes: start without it.
ProgramOption fresh_option();

// The suite's version, as --version shows it.
QString suite_version();

// What a program takes besides options, as --help shows it: "ADDRESS" and
// what it is. A program with none takes no arguments at all.
struct Operand {
    QString syntax;
    QString help;
};

// Everything a program's command line may hold besides --help and --version:
// its own options and an operand, and the text --help ends with (how the
// output reads, the exit statuses).
struct CommandLineRules {
    Operand operand;
    std::vector<ProgramOption> options;
    QString epilogue;
};

// The rules of a program whose one option is --fresh.
CommandLineRules fresh_only_rules();

// Reads arguments (the program's own path first). name is the program's name,
// summary the one line --help shows under the usage line. From the first word
// that is not an option on, every word is the operand's.
CommandLineOutcome read_command_line(
    const QStringList& arguments, const QString& name, const QString& summary, const Operand& operand = {});
CommandLineOutcome read_program_command_line(
    const QStringList& arguments, const QString& name, const QString& summary, const CommandLineRules& rules);

// The arguments of main() as texts.
QStringList argument_list(int argc, char** argv);

// Reads argv as read_command_line does and prints what it gives; the
// program ends with status() unless the outcome is ok().
CommandLineOutcome handle_command_line(
    int argc, char** argv, const QString& name, const QString& summary, const Operand& operand = {});
CommandLineOutcome handle_program_command_line(
    int argc, char** argv, const QString& name, const QString& summary, const CommandLineRules& rules);

// The options json_option() and the calculators' own take, as texts by name.
ProgramOption json_option();
OptionTexts option_texts(const CommandLineOutcome& read);

// What a calculator prints for its answer: on standard output one line
// "name text unit" for each result, or with json a JSON object of
// {"name": {"value": number, "unit": unit}}; a failure's message goes to
// standard error as one line after the program's name. The texts are read
// with decimal_separator for the JSON numbers.
struct PrintedAnswer {
    int status { 0 };
    QString out_text;
    QString err_text;
};
PrintedAnswer printed_answer(
    const QString& name, const CommandAnswer& answer, bool json, const std::string& decimal_separator);
// Prints it and gives the exit status: 0, 1 when the calculation failed, 2
// for wrong usage.
int print_answer(
    const QString& name, const CommandAnswer& answer, bool json, const std::string& decimal_separator);

} // namespace common
