#include "common/command_line.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace common;

namespace {

const QString summary = QStringLiteral("Designs a bandpass filter.");

QString err_text(const CommandLineOutcome& outcome) { return QString::fromStdString(outcome.message); }

CommandLineOutcome read(const QStringList& words)
{
    return read_command_line(
        QStringList { QStringLiteral("/usr/bin/zarvel") } + words, QStringLiteral("zarvel"), summary);
}

} // namespace

TEST(CommandLine, VersionIsTheNameAndTheSuiteVersion)
{
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)*$")).match(suite_version()).hasMatch())
        << suite_version().toStdString();
    for (const QString& option : { QStringLiteral("--version"), QStringLiteral("-v") }) {
        CommandLineOutcome outcome = read({ option });
        EXPECT_EQ(outcome.failure, CommandLineStop::Answered) << option.toStdString();
        EXPECT_EQ(outcome.status(), 0);
        EXPECT_EQ(outcome.out_text, QStringLiteral("zarvel ") + suite_version() + u'\n');
        EXPECT_TRUE(err_text(outcome).isEmpty());
    }
}

TEST(CommandLine, HelpNamesTheProgramItsSummaryAndItsOptions)
{
    for (const QString& option :
        { QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all") }) {
        CommandLineOutcome outcome = read({ option });
        SCOPED_TRACE(option.toStdString());
        EXPECT_EQ(outcome.failure, CommandLineStop::Answered);
        EXPECT_EQ(outcome.status(), 0);
        EXPECT_TRUE(outcome.out_text.startsWith(QStringLiteral("Usage: zarvel [options]\n")))
            << outcome.out_text.toStdString();
        EXPECT_TRUE(outcome.out_text.contains(summary));
        EXPECT_TRUE(outcome.out_text.contains(QStringLiteral("--version")));
        EXPECT_TRUE(outcome.out_text.contains(QStringLiteral("-platform")));
        EXPECT_TRUE(err_text(outcome).isEmpty());
    }
    // Only the long help lists every Qt option taken.
    EXPECT_TRUE(read({ QStringLiteral("--help-all") }).out_text.contains(QStringLiteral("-qwindowgeometry")));
    EXPECT_FALSE(read({ QStringLiteral("--help") }).out_text.contains(QStringLiteral("-qwindowgeometry")));
}

// Anything the program does not take ends it with status 2 and one line on
// standard error that names the word and the way to help.
TEST(CommandLine, AnUnknownWordIsOneLineOnStandardErrorAndStatusTwo)
{
    struct Case {
        QStringList words;
        QString named;
    };
    const Case cases[] {
        { { QStringLiteral("--frobnicate") }, QStringLiteral("frobnicate") },
        { { QStringLiteral("-x") }, QStringLiteral("'x'") },
        { { QStringLiteral("--version=2") }, QStringLiteral("version") },
        { { QStringLiteral("design.txt") }, QStringLiteral("design.txt") },
        // Qt's own options do not hide a stranger among them.
        { { QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--frobnicate") },
            QStringLiteral("frobnicate") },
        // Past "--" even an option's name is only an argument.
        { { QStringLiteral("--"), QStringLiteral("--help") }, QStringLiteral("--help") },
    };
    for (const Case& c : cases) {
        CommandLineOutcome outcome = read(c.words);
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        EXPECT_EQ(outcome.failure, CommandLineStop::WrongUsage);
        EXPECT_EQ(outcome.status(), 2);
        EXPECT_TRUE(outcome.out_text.isEmpty());
        EXPECT_TRUE(err_text(outcome).startsWith(QStringLiteral("zarvel: ")))
            << err_text(outcome).toStdString();
        EXPECT_TRUE(err_text(outcome).contains(c.named)) << err_text(outcome).toStdString();
        EXPECT_TRUE(err_text(outcome).contains(QStringLiteral("zarvel --help")));
        EXPECT_TRUE(err_text(outcome).endsWith(u'\n'));
        EXPECT_EQ(err_text(outcome).count(u'\n'), 1);
    }
}

// No option, or only the options the Qt application object reads for itself,
// lets the program run.
TEST(CommandLine, NothingOrQtsOwnOptionsRunTheProgram)
{
    const QStringList cases[] {
        {},
        { QStringLiteral("-platform"), QStringLiteral("offscreen") },
        { QStringLiteral("--platform=offscreen") },
        { QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse") },
        { QStringLiteral("-qwindowgeometry"), QStringLiteral("300x200+10+10"),
            QStringLiteral("--style=fusion") },
    };
    for (const QStringList& words : cases) {
        CommandLineOutcome outcome = read(words);
        SCOPED_TRACE(words.join(u' ').toStdString());
        EXPECT_EQ(outcome.failure, CommandLineStop::None);
        EXPECT_EQ(outcome.status(), 0);
        EXPECT_TRUE(outcome.out_text.isEmpty());
        EXPECT_TRUE(err_text(outcome).isEmpty());
    }
}

// A program that takes an operand runs with it, and every word from the first
// operand on is the operand's, even one that looks like an option.
TEST(CommandLine, AnOperandTakesEveryWordFromTheFirstOn)
{
    const Operand address { QStringLiteral("ADDRESS"), QStringLiteral("What to open.") };
    auto read_opener = [&](const QStringList& words) {
        return read_command_line(QStringList { QStringLiteral("shelexec") } + words,
            QStringLiteral("shelexec"), QStringLiteral("Opens an address."), address);
    };
    for (const QStringList& words : { QStringList {}, QStringList { QStringLiteral("http://a.example") },
             QStringList {
                 QStringLiteral("my"), QStringLiteral("--version"), QStringLiteral("notes.txt") } }) {
        CommandLineOutcome outcome = read_opener(words);
        SCOPED_TRACE(words.join(u' ').toStdString());
        EXPECT_EQ(outcome.failure, CommandLineStop::None);
        EXPECT_TRUE(outcome.out_text.isEmpty());
        EXPECT_TRUE(err_text(outcome).isEmpty());
    }
    CommandLineOutcome help = read_opener({ QStringLiteral("--help") });
    EXPECT_EQ(help.failure, CommandLineStop::Answered);
    EXPECT_TRUE(help.out_text.startsWith(QStringLiteral("Usage: shelexec [options] ADDRESS\n")))
        << help.out_text.toStdString();
    EXPECT_TRUE(help.out_text.contains(QStringLiteral("What to open.")));
    EXPECT_EQ(read_opener({ QStringLiteral("--version") }).out_text,
        QStringLiteral("shelexec ") + suite_version() + u'\n');
    EXPECT_EQ(read_opener({ QStringLiteral("--open"), QStringLiteral("x") }).status(), 2);
}

// A program's own options come back by name, a flag with an empty value;
// a value left out is wrong usage, and --help lists them with the epilogue.
TEST(CommandLine, AProgramsOwnOptionsAreReadAndDocumented)
{
    const CommandLineRules rules { { QStringLiteral("FILE"), QStringLiteral("A design to open.") },
        { fresh_option(),
            { QStringLiteral("freq"), QStringLiteral("HZ"), QStringLiteral("Centre frequency.") },
            { QStringLiteral("json"), {}, QStringLiteral("Print JSON.") } },
        QStringLiteral("Exit status: 1 when the calculation fails.\n") };
    auto read_with = [&](const QStringList& words) {
        return read_program_command_line(
            QStringList { QStringLiteral("zarvel") } + words, QStringLiteral("zarvel"), summary, rules);
    };
    CommandLineOutcome given = read_with({ "--freq", "4k7", "--json", "--fresh", "design.zrv" });
    EXPECT_EQ(given.failure, CommandLineStop::None);
    EXPECT_EQ(given.value("freq"), "4k7");
    EXPECT_TRUE(given.is_set("json"));
    EXPECT_TRUE(given.is_set("fresh"));
    EXPECT_EQ(given.operands, QStringList { "design.zrv" });

    CommandLineOutcome plain = read_with({});
    EXPECT_EQ(plain.failure, CommandLineStop::None);
    EXPECT_TRUE(plain.values.isEmpty());
    EXPECT_FALSE(plain.is_set("fresh"));

    CommandLineOutcome missing = read_with({ "--freq" });
    EXPECT_EQ(missing.failure, CommandLineStop::WrongUsage);
    EXPECT_EQ(missing.status(), 2);
    EXPECT_TRUE(err_text(missing).contains("freq")) << err_text(missing).toStdString();

    CommandLineOutcome help = read_with({ "--help" });
    EXPECT_EQ(help.status(), 0);
    for (const char* shown :
        { "--freq <HZ>", "Centre frequency.", "--fresh", "--json", "Exit status: 1", "FILE" })
        EXPECT_TRUE(help.out_text.contains(shown)) << shown << "\n" << help.out_text.toStdString();
}
