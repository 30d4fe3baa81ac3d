// tobrin's start-up in a folder of many files: making and showing the main
// window, which no longer reads the folder for the file browser, and the
// first opening of the file browser, which now does (alone: browser_opening).
#include "tobrin/file_browser_window.h"
#include "tobrin/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

class NoRunner final : public tobrin::JobRunner {
public:
    tobrin::Launch launch(const std::string&, int, const tobrin::RunName&) override
    {
        return { true, 1, {} };
    }
    std::optional<tobrin::RunEnd> ended(int, const tobrin::RunName&) override { return std::nullopt; }
};

// A temporary folder holding `files` empty files, current while it lives.
class FolderOfFiles {
public:
    explicit FolderOfFiles(int files)
        : m_previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tobrin_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
        for (int i = 0; i < files; ++i)
            std::ofstream(m_folder / ("file" + std::to_string(i) + ".txt"));
        std::filesystem::current_path(m_folder);
    }
    ~FolderOfFiles()
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

// Makes and shows the main window, and with `browse` opens the file browser
// at once, as the window made it at start before it was made on first use.
void window_start(benchmark::State& state, bool browse)
{
    FolderOfFiles folder(int(state.range(0)));
    common::FixedClock clock({ 2001, 12, 24, 14, 30, 40 });
    NoRunner runner;
    for (auto _ : state) {
        tobrin::MainWindow window(clock, runner);
        window.show();
        QApplication::processEvents();
        if (browse) {
            QTest::mouseDClick(window.findChild<QLineEdit*>("Text1(0)"), Qt::LeftButton);
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK_CAPTURE(window_start, alone, false)
    ->Arg(0)
    ->Arg(10000)
    ->ArgName("files")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window_start, and_browse, true)
    ->Arg(0)
    ->Arg(10000)
    ->ArgName("files")
    ->Unit(benchmark::kMillisecond);

// The file browser's first opening alone: made, shown and painted, which
// reads the current folder once and lays out one line per file.
void browser_opening(benchmark::State& state)
{
    FolderOfFiles folder(int(state.range(0)));
    for (auto _ : state) {
        tobrin::FileBrowserWindow browser;
        browser.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&browser);
    }
}
BENCHMARK(browser_opening)->Arg(0)->Arg(10000)->ArgName("files")->Unit(benchmark::kMillisecond);

} // namespace
