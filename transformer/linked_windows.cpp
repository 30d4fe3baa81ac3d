#include "transformer/linked_windows.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "transformer/about_window.h"
#include "transformer/equivalent_circuit_window.h"
#include "transformer/help_window.h"
#include "transformer/main_window.h"
#include "transformer/test_circuits_window.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>

using common::to_qt;
using common::to_text;

namespace transformer {

TransformerData MainWindowFields::input_texts() const
{
    TransformerData data;
    for (int i = 0; i < data_field_count; ++i)
        data.fields[size_t(i)] = to_text(m_window.text(i + 1));
    data.mains = m_window.mains();
    return data;
}

void MainWindowFields::set_input_text(int index, const std::string& text)
{
    m_window.show_text(index + 1, to_qt(text));
}

void MainWindowFields::set_mains_text(const common::ByteText& text) { m_window.set_mains(text); }

bool MainWindowFields::refresh_equivalent_load()
{
    Model& model = m_window.model();
    model.full_load_volts = common::lenient_number(to_text(m_window.text(field_number(Field::RatedVolts))));
    model.load_amps = common::lenient_number(to_text(m_window.text(field_number(Field::LoadCurrent))));
    std::optional<double> ohms = equivalent_load(model.full_load_volts, model.load_amps);
    if (!ohms)
        return false;
    model.equiv_load_ohms = *ohms;
    m_window.show_text(field_number(Field::EquivalentLoad), to_qt(common::picture_text(*ohms)));
    return true;
}

void MainWindowFields::as_one_step(const QString& what, const std::function<void()>& change)
{
    m_window.record_change(what, change);
}

void MainWindowFields::set_caption(const QString& caption) { m_window.setWindowTitle(caption); }

LinkedWindows::LinkedWindows(MainWindow& window)
    : m_window(window)
    , m_fields(window)
{
}

LinkedWindows::~LinkedWindows()
{
    delete m_help_window.data();
    delete m_equivalent_circuit_window.data();
    delete m_test_circuits_window.data();
}

void LinkedWindows::close_side_windows()
{
    for (QWidget* side : std::initializer_list<QWidget*> {
             m_help_window, m_equivalent_circuit_window, m_test_circuits_window })
        if (side)
            side->close();
}

void MainWindowFields::remember_file(const std::string& path) { m_window.remember_file(to_qt(path)); }

bool LinkedWindows::open_data_file(const QString& path)
{
    const std::string name = to_text(QFileInfo(path).fileName());
    if (auto failure = load_data_into(m_fields, to_text(path), name)) {
        common::show_message(&m_window, to_qt(*failure), QStringLiteral("transformer"));
        return false;
    }
    return true;
}

void LinkedWindows::show_select_file(FileMode mode)
{
    // An open Select File window follows the mode it was given by reference.
    m_mode = mode;
    common::show_window(m_select_file_window,
        [this] { return new SelectFileWindow(m_fields, m_mode, QDir::currentPath(), &m_window); });
}

void LinkedWindows::show_equivalent_circuit()
{
    common::show_window(m_equivalent_circuit_window, [] { return new EquivalentCircuitWindow(); });
}

void LinkedWindows::show_test_circuits()
{
    common::show_window(m_test_circuits_window, [] { return new TestCircuitsWindow(); });
}

void LinkedWindows::show_help()
{
    common::show_window(m_help_window, [] { return new HelpWindow(); });
}

void LinkedWindows::show_about()
{
    common::show_window(m_about_window, [this] { return new AboutWindow(common::open_document, &m_window); });
}

} // namespace transformer
