#include "tobrin/file_browser_window.h"

#include "common/desktop.h"
#include "common/text_file.h"
#include "common/widgets/controls.h"
#include "common/widgets/drives.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace tobrin {

using common::drive_of;
using common::make_button;
using common::name_control;

namespace {

constexpr int path_role = Qt::UserRole;

} // namespace

FileBrowserWindow::FileBrowserWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("tobrin - Select File");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);

    m_drive_list = new QComboBox(this);
    name_control(m_drive_list, "Drive1", "Drive");
    m_folder_tree = new QTreeWidget(this);
    name_control(m_folder_tree, "Dir1", "Folder");
    m_folder_tree->setHeaderHidden(true);
    m_folder_tree->setRootIsDecorated(false);
    m_folder_tree->setIndentation(12);
    m_file_list = new QListWidget(this);
    name_control(m_file_list, "File1", "File");
    // Every name takes one line: a folder of thousands lays out at once.
    m_file_list->setUniformItemSizes(true);
    m_cancel_button = make_button(this, "Command1", "&Cancel");
    m_ok_button = make_button(this, "Command2", "&Ok");
    m_ok_button->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_drive_list, 0, 0);
    layout->addWidget(m_folder_tree, 1, 0);
    layout->addWidget(m_file_list, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel_button);
    buttons->addWidget(m_ok_button);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    m_file_list->setMinimumWidth(180);
    resize(400, 240);

    connect(m_drive_list, &QComboBox::currentIndexChanged, this, &FileBrowserWindow::drive_chosen);
    connect(m_folder_tree, &QTreeWidget::itemActivated, this, &FileBrowserWindow::folder_activated);
    // Enter on a folder opens it, as a double click does.
    common::open_folders_on_enter(m_folder_tree, [this] { folder_activated(m_folder_tree->currentItem()); });
    connect(m_file_list, &QListWidget::itemActivated, this, [this] { ok_clicked(); });
    connect(m_cancel_button, &QPushButton::clicked, this, &FileBrowserWindow::cancel_clicked);
    connect(m_ok_button, &QPushButton::clicked, this, &FileBrowserWindow::ok_clicked);

    // The drives and the folder are read when the window is shown, once.
    m_folder = QDir::currentPath();
}

void FileBrowserWindow::fill_drives()
{
    m_showing_drive = true;
    m_drive_list->clear();
    m_drive_list->addItems(common::drive_roots());
    m_showing_drive = false;
}

void FileBrowserWindow::show_drive_of_folder()
{
    const QString drive = drive_of(m_folder);
    if (m_drive_list->findText(drive) < 0)
        m_drive_list->addItem(drive);
    m_showing_drive = true;
    m_drive_list->setCurrentIndex(m_drive_list->findText(drive));
    m_showing_drive = false;
}

void FileBrowserWindow::set_folder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return;
    m_folder = dir.canonicalPath();
    const QString drive = drive_of(m_folder);
    m_folder_on_drive[drive] = m_folder;

    // The tree shows the way down from the drive to the folder and the
    // folders inside it; activating any of them moves there.
    m_folder_tree->clear();
    QTreeWidgetItem* parent = new QTreeWidgetItem(m_folder_tree, { drive });
    parent->setData(0, path_role, drive);
    QString relative = QDir(drive).relativeFilePath(m_folder);
    QString path = drive;
    if (relative != ".") {
        for (const QString& part : relative.split('/', Qt::SkipEmptyParts)) {
            path = QString::fromStdString(common::join_path(path.toStdString(), part.toStdString()));
            auto* item = new QTreeWidgetItem(parent, { part });
            item->setData(0, path_role, path);
            parent = item;
        }
    }
    for (const QString& name : common::subfolders(m_folder, QDir::Hidden)) {
        auto* item = new QTreeWidgetItem(parent, { name });
        item->setData(0, path_role, dir.filePath(name));
    }
    m_folder_tree->expandAll();
    m_folder_tree->setCurrentItem(parent);
    show_drive_of_folder();
    list_files();
}

void FileBrowserWindow::drive_chosen(int index)
{
    if (m_showing_drive || index < 0)
        return;
    const QString drive = m_drive_list->itemText(index);
    const QString before = m_folder;
    set_folder(m_folder_on_drive.value(drive, drive));
    if (m_folder == before)
        show_drive_of_folder(); // the drive could not be opened
}

void FileBrowserWindow::folder_activated(QTreeWidgetItem* item)
{
    if (item != nullptr)
        set_folder(item->data(0, path_role).toString());
}

void FileBrowserWindow::showEvent(QShowEvent* event)
{
    reread_folder();
    QDialog::showEvent(event);
}

// The browser lives on hidden between openings; each opening shows the
// drives mounted now and what the folder holds now, with the same file chosen
// when it is still there. A folder removed meanwhile gives way to the nearest
// one above it.
void FileBrowserWindow::reread_folder()
{
    fill_drives();
    QListWidgetItem* item = m_file_list->currentItem();
    const QString chosen = item != nullptr && item->isSelected() ? item->text() : QString();
    QString folder = m_folder;
    while (!QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            break;
        folder = above;
    }
    set_folder(folder);
    if (chosen.isEmpty())
        return;
    const auto found = m_file_list->findItems(chosen, Qt::MatchExactly);
    if (!found.isEmpty())
        m_file_list->setCurrentItem(found.front());
}

void FileBrowserWindow::list_files()
{
    m_file_list->clear();
    m_file_list->addItems(QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name));
}

QString FileBrowserWindow::chosen_path() const
{
    QListWidgetItem* item = m_file_list->currentItem();
    const QString name = item != nullptr && item->isSelected() ? item->text() : QString();
    QString path = common::to_qt(common::join_path(common::to_text(m_folder), common::to_text(name)));
    if (path.contains(u' ') || path.contains(u'\t'))
        path = '"' + path + '"';
    return path;
}

void FileBrowserWindow::ok_clicked()
{
    emit chosen(chosen_path());
    hide();
}

void FileBrowserWindow::cancel_clicked() { hide(); }

void FileBrowserWindow::reject() { cancel_clicked(); }

} // namespace tobrin
