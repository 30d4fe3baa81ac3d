// The windows the main window opens and keeps one of each: Help, About, the
// two circuit diagrams and Select File, which moves the input fields to and
// from a data file. Which menu item or click opens which is the main window's
// business; what each window shows is its own.
#pragma once

#include "transformer/select_file_window.h"

#include <QPointer>

namespace transformer {

class AboutWindow;
class EquivalentCircuitWindow;
class HelpWindow;
class MainWindow;
class TestCircuitsWindow;

// The main window's input fields and model, as the data file moves them.
class MainWindowFields final : public DataFileFields {
public:
    explicit MainWindowFields(MainWindow& window)
        : m_window(window)
    {
    }

    TransformerData input_texts() const override;
    void set_input_text(int index, const std::string& text) override;
    void set_mains_text(const common::ByteText& text) override;
    // As when Text4 and Text8 lose the focus, except that a load current of 0
    // fails the load and leaves Text24 as it was.
    bool refresh_equivalent_load() override;
    void set_caption(const QString& caption) override;
    void remember_file(const std::string& path) override;
    void as_one_step(const QString& what, const std::function<void()>& change) override;

private:
    MainWindow& m_window;
};

class LinkedWindows {
public:
    explicit LinkedWindows(MainWindow& window);
    // Help and the diagrams have no parent; they end with the main window.
    ~LinkedWindows();
    LinkedWindows(const LinkedWindows&) = delete;
    LinkedWindows& operator=(const LinkedWindows&) = delete;

    // Select File, loading into the fields or saving them as mode says.
    void show_select_file(FileMode mode);
    // Loads the data file at path into the fields, as Select File does; a
    // message and false when it cannot.
    bool open_data_file(const QString& path);
    void show_equivalent_circuit();
    void show_test_circuits();
    void show_help();
    void show_about();
    // Help, Equivalent Circuit and Test Circuits are windows of their own,
    // with no parent to keep them above the main window; they close with it.
    void close_side_windows();

private:
    MainWindow& m_window;
    FileMode m_mode { FileMode::Load };
    MainWindowFields m_fields;
    QPointer<HelpWindow> m_help_window;
    QPointer<AboutWindow> m_about_window;
    QPointer<EquivalentCircuitWindow> m_equivalent_circuit_window;
    QPointer<TestCircuitsWindow> m_test_circuits_window;
    QPointer<SelectFileWindow> m_select_file_window;
};

} // namespace transformer
