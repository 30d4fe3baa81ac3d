// Form2: the file browser that fills a row's command: a drive list, a folder tree
// and the files of the chosen folder. Ok, or a double click on a file, hands
// the chosen path to whoever listens and hides the window, which is kept, so
// it opens again on the same folder.
#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tobrin {

class FileBrowserWindow final : public QDialog {
    Q_OBJECT
public:
    explicit FileBrowserWindow(QWidget* parent = nullptr);

    // Points the folder tree at folder, as choosing it in the tree does.
    void set_folder(const QString& folder);
    const QString& folder() const { return m_folder; }
    // The chosen path as a command line: folder and file joined by one
    // separator, quoted when it holds a blank so that it stays one word.
    QString chosen_path() const;

signals:
    void chosen(const QString& path);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reread_folder();
    void fill_drives();
    void show_drive_of_folder();
    void drive_chosen(int index);
    void list_files();
    void folder_activated(QTreeWidgetItem* item);
    void cancel_clicked();
    void ok_clicked();

    QComboBox* m_drive_list { nullptr };
    QTreeWidget* m_folder_tree { nullptr };
    QListWidget* m_file_list { nullptr };
    QPushButton* m_cancel_button { nullptr };
    QPushButton* m_ok_button { nullptr };
    QString m_folder;
    QHash<QString, QString> m_folder_on_drive;
    bool m_showing_drive { false };
};

} // namespace tobrin
