// LookUp: the Look Up Addresses window of bogus. The user pastes text (one
// address, a list, or a whole received mail with its headers); the window
// lists every address found with the page and time the ledger has for it,
// or "not issued by bogus", and exports that listing as CSV. It is a normal
// window of its own, transient for none, that Close and Esc close. Finding
// and listing is the engine's; this window only shows and saves.
#pragma once

#include "bogus/address_lookup.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace common {
class ResultTable;
}

namespace bogus {

class LookupWindow final : public QWidget {
    Q_OBJECT

public:
    explicit LookupWindow(std::string ledger_path);

    // Asks where the CSV file goes; an empty answer saves nothing. A file
    // dialog unless a test puts another in.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void set_save_path_chooser(SavePathChooser chooser) { m_choose_save_path = std::move(chooser); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void look_up_clicked();
    void export_clicked();
    void show_rows();

    std::string m_ledger_path;
    std::vector<LookupRow> m_rows;
    SavePathChooser m_choose_save_path;

    QPlainTextEdit* m_text { nullptr };
    common::ResultTable* m_results { nullptr };
    QPushButton* m_export_button { nullptr };
};

} // namespace bogus
