#include "common/command_line.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>

namespace common {

namespace {

// Options the Qt application object reads for itself when the program goes
// on to run; they take a value (as "-style fusion" or "-style=fusion") or not.
constexpr std::array qt_value_options { "platform", "platformpluginpath", "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "name", "title", "style", "stylesheet" };
constexpr std::array qt_flag_options { "reverse", "widgetcount", "nograb", "dograb", "sync" };

template <std::size_t N> bool is_one_of(const QString& word, const std::array<const char*, N>& names)
{
    for (const char* name : names)
        if (word == QLatin1String(name))
            return true;
    return false;
}

// The arguments less Qt's own options, which Qt takes with one dash or two.
// Past "--" every word is the program's.
QStringList without_qt_options(const QStringList& arguments)
{
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        QString option = word.startsWith(QLatin1String("--")) ? word.mid(2)
            : word.startsWith(u'-')                           ? word.mid(1)
                                                              : QString();
        QString key = option.section(u'=', 0, 0);
        if (is_one_of(key, qt_value_options)) {
            if (!option.contains(u'='))
                ++i;
            continue;
        }
        if (!is_one_of(key, qt_flag_options))
            kept += word;
    }
    return kept;
}

QString qt_options_help()
{
    QString text = QLatin1String("\nQt's own options:\n");
    for (const char* option : qt_value_options)
        text += QLatin1String("  -") + QLatin1String(option) + QLatin1String(" VALUE\n");
    for (const char* option : qt_flag_options)
        text += QLatin1String("  -") + QLatin1String(option) + u'\n';
    return text;
}

// The program has answered what it was asked (help, the version) on standard output.
CommandLineOutcome answered(const QString& out_text)
{
    CommandLineOutcome outcome;
    outcome.failure = CommandLineStop::Answered;
    outcome.out_text = out_text;
    return outcome;
}

CommandLineOutcome wrong_usage(const QString& message)
{
    CommandLineOutcome outcome;
    outcome.failure = CommandLineStop::WrongUsage;
    outcome.message = message.toStdString();
    return outcome;
}

QString usage_error(const QString& name, const QString& message)
{
    return name + QLatin1String(": ") + message + QLatin1String(" Try '") + name
        + QLatin1String(" --help'.\n");
}

} // namespace

QString suite_version() { return QStringLiteral(SUITE_VERSION); }

ProgramOption fresh_option()
{
    return { QStringLiteral("fresh"), {},
        QStringLiteral("Start without restoring the last session (window place, fields, recent files).") };
}

CommandLineRules fresh_only_rules()
{
    CommandLineRules rules;
    rules.options = { fresh_option() };
    return rules;
}

CommandLineOutcome read_command_line(
    const QStringList& arguments, const QString& name, const QString& summary, const Operand& operand)
{
    return read_program_command_line(arguments, name, summary, CommandLineRules { operand, {}, {} });
}

CommandLineOutcome read_program_command_line(
    const QStringList& arguments, const QString& name, const QString& summary, const CommandLineRules& rules)
{
    const Operand& operand = rules.operand;
    QCommandLineParser parser;
    parser.setApplicationDescription(summary);
    bool takes_operand = !operand.syntax.isEmpty();
    if (takes_operand) {
        parser.addPositionalArgument(operand.syntax, operand.help);
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    }
    for (const ProgramOption& option : rules.options)
        parser.addOption(QCommandLineOption(option.name, option.help, option.value_name));
    QCommandLineOption help_option = parser.addHelpOption();
    QCommandLineOption version_option = parser.addVersionOption();
    if (!parser.parse(without_qt_options(arguments)))
        return wrong_usage(usage_error(name, parser.errorText()));

    bool help_all = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(help_option) || help_all) {
        // The parser names the program by its path, or by a placeholder when
        // no application object exists yet: the usage line names it plainly.
        QString text = parser.helpText();
        QString usage = QLatin1String("Usage: ") + name + QLatin1String(" [options]");
        if (takes_operand)
            usage += u' ' + operand.syntax;
        text.replace(0, text.indexOf(u'\n'), usage);
        if (!rules.epilogue.isEmpty())
            text += u'\n' + rules.epilogue;
        if (help_all)
            text += qt_options_help();
        else
            text += QLatin1String(
                "\nQt's own options, such as -platform NAME and -style NAME, are taken too.\n");
        return answered(text);
    }
    if (parser.isSet(version_option))
        return answered(name + u' ' + suite_version() + u'\n');
    if (!takes_operand && !parser.positionalArguments().isEmpty()) {
        QString message = QLatin1String("Unexpected argument '") + parser.positionalArguments().first()
            + QLatin1String("'.");
        return wrong_usage(usage_error(name, message));
    }
    CommandLineOutcome outcome;
    for (const ProgramOption& option : rules.options)
        if (parser.isSet(option.name))
            outcome.values.insert(option.name, parser.value(option.name));
    outcome.operands = parser.positionalArguments();
    return outcome;
}

QStringList argument_list(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLineOutcome handle_command_line(
    int argc, char** argv, const QString& name, const QString& summary, const Operand& operand)
{
    return handle_program_command_line(argc, argv, name, summary, CommandLineRules { operand, {}, {} });
}

CommandLineOutcome handle_program_command_line(
    int argc, char** argv, const QString& name, const QString& summary, const CommandLineRules& rules)
{
    CommandLineOutcome outcome = read_program_command_line(argument_list(argc, argv), name, summary, rules);
    std::fputs(outcome.out_text.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.message.c_str(), stderr);
    std::fflush(stdout);
    return outcome;
}

ProgramOption json_option()
{
    return { QStringLiteral("json"), {}, QStringLiteral("Print the results as one JSON object.") };
}

OptionTexts option_texts(const CommandLineOutcome& read)
{
    OptionTexts texts;
    for (auto option = read.values.cbegin(); option != read.values.cend(); ++option)
        texts[option.key().toStdString()] = option.value().toLocal8Bit().toStdString();
    return texts;
}

PrintedAnswer printed_answer(
    const QString& name, const CommandAnswer& answer, bool json, const std::string& decimal_separator)
{
    auto qt
        = [](const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); };
    if (!answer.ok()) {
        QString message = qt(answer.message).simplified();
        if (answer.failure == AnswerFailure::Usage)
            return { 2, {}, usage_error(name, message) };
        return { 1, {}, name + QLatin1String(": ") + message + u'\n' };
    }
    QString out;
    if (json) {
        QJsonObject object;
        for (const AnswerLine& line : answer.lines) {
            QString text = qt(line.text);
            if (!decimal_separator.empty())
                text.replace(qt(decimal_separator), QStringLiteral("."));
            bool number = false;
            const double value = text.toDouble(&number);
            object.insert(qt(line.name),
                QJsonObject {
                    { QStringLiteral("value"), number ? QJsonValue(value) : QJsonValue(qt(line.text)) },
                    { QStringLiteral("unit"), qt(line.unit) } });
        }
        out = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        for (const AnswerLine& line : answer.lines)
            out += qt(line.name) + u' ' + qt(line.text) + u' ' + qt(line.unit) + u'\n';
    }
    return { 0, out, {} };
}

int print_answer(
    const QString& name, const CommandAnswer& answer, bool json, const std::string& decimal_separator)
{
    PrintedAnswer printed = printed_answer(name, answer, json, decimal_separator);
    std::fputs(printed.out_text.toLocal8Bit().constData(), stdout);
    std::fputs(printed.err_text.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    return printed.status;
}

} // namespace common
