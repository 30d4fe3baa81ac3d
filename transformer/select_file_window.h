// Form6: the Select File window: the user picks or types the name of a transformer
// data file, and Ok loads it into the main window's input fields or saves
// them to it, depending on which File menu item opened the window. The main
// window is reached only through DataFileFields.
#pragma once

#include "transformer/data_file.h"

#include <QDialog>
#include <QDir>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace transformer {

// Set by File > Load and File > Save: what Ok does with the named file.
enum class FileMode { Load, Save };

// The main window as the data file sees it.
class DataFileFields {
public:
    virtual ~DataFileFields() = default;
    // Text1 ... Text9 and the mains text, as shown.
    virtual TransformerData input_texts() const = 0;
    // index 0 is Text1.
    virtual void set_input_text(int index, const std::string& text) = 0;
    virtual void set_mains_text(const common::ByteText& text) = 0;
    // The equivalent load from the rated voltage and load current just
    // loaded, into the model and its field; false when it cannot be computed.
    virtual bool refresh_equivalent_load() = 0;
    virtual void set_caption(const QString& caption) = 0;
    // A file was loaded or saved, at path: for File > Recent.
    virtual void remember_file(const std::string&) { }
    // Runs `change`, a load into the fields, as one step for Edit > Undo.
    virtual void as_one_step(const QString&, const std::function<void()>& change) { change(); }
};

// Loads the data file at path into fields as Do It does, setting the caption
// to its name; the message to show when it fails, nothing when it worked.
std::optional<std::string> load_data_into(
    DataFileFields& fields, const std::string& path, const std::string& name);

class SelectFileWindow final : public QDialog {
public:
    SelectFileWindow(DataFileFields& fields, const FileMode& mode,
        const QString& folder = QDir::currentPath(), QWidget* parent = nullptr);

    // True when the file at path can be opened for reading.
    static bool exists(const QString& path);

    QString folder() const { return m_folder; }
    void change_folder(const QString& folder);

    void ok_clicked();
    void cancel_clicked();
    void file_selected();
    void file_double_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_drives();
    void fill_folders();
    void fill_files();
    void fail(const std::string& message = data_file_error);

    DataFileFields& m_fields;
    const FileMode& m_mode;
    QString m_folder;
    QComboBox* m_drives { nullptr };
    QListWidget* m_folders { nullptr };
    QListWidget* m_files { nullptr };
    QLineEdit* m_file_name { nullptr };
    QPushButton* m_ok { nullptr };
    QPushButton* m_cancel { nullptr };
};

} // namespace transformer
