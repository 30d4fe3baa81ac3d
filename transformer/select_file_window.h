// Form6: the Select File window: the user picks or types the name of a transformer
// data file, and Ok loads it into the main window's input fields or saves
// them to it, depending on which File menu item opened the window. The main
// window is reached only through DataFileFields.
#pragma once

#include "transformer/data_file.h"

#include <QDialog>
#include <QDir>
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
};

// Loads the data file at path into fields as Do It does, setting the caption
// to its name; the message to show when it fails, nothing when it worked.
std::optional<std::string> load_data_into(
    DataFileFields& fields, const std::string& path, const std::string& name);

class SelectFileWindow final : public QDialog {
public:
    SelectFileWindow(DataFileFields& fields, const FileMode& mode,
        const QString& folder = QDir::currentPath(), QWidget* parent = nullptr);

    // True when the file FName can be opened for reading.
    static bool Exist(const QString& FName);

    QString folder() const { return m_folder; }
    void change_folder(const QString& folder);

    void do_it_click();
    void command1_click();
    void file1_click();
    void file1_dbl_click();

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
    QComboBox* m_drive1 { nullptr };
    QListWidget* m_dir1 { nullptr };
    QListWidget* m_file1 { nullptr };
    QLineEdit* m_text1 { nullptr };
    QPushButton* m_do_it { nullptr };
    QPushButton* m_command1 { nullptr };
};

} // namespace transformer
