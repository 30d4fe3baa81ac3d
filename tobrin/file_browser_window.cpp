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

    m_drive1 = new QComboBox(this);
    name_control(m_drive1, "Drive1", "Drive");
    m_dir1 = new QTreeWidget(this);
    name_control(m_dir1, "Dir1", "Folder");
    m_dir1->setHeaderHidden(true);
    m_dir1->setRootIsDecorated(false);
    m_dir1->setIndentation(12);
    m_file1 = new QListWidget(this);
    name_control(m_file1, "File1", "File");
    // Every name takes one line: a folder of thousands lays out at once.
    m_file1->setUniformItemSizes(true);
    m_command1 = make_button(this, "Command1", "&Cancel");
    m_command2 = make_button(this, "Command2", "&Ok");
    m_command2->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_drive1, 0, 0);
    layout->addWidget(m_dir1, 1, 0);
    layout->addWidget(m_file1, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    m_file1->setMinimumWidth(180);
    resize(400, 240);

    connect(m_drive1, &QComboBox::currentIndexChanged, this, &FileBrowserWindow::drive1_change);
    connect(m_dir1, &QTreeWidget::itemActivated, this, &FileBrowserWindow::dir1_activated);
    // Enter on a folder opens it, as a double click does.
    common::open_folders_on_enter(m_dir1, [this] { dir1_activated(m_dir1->currentItem()); });
    connect(m_file1, &QListWidget::itemActivated, this, [this] { command2_click(); });
    connect(m_command1, &QPushButton::clicked, this, &FileBrowserWindow::command1_click);
    connect(m_command2, &QPushButton::clicked, this, &FileBrowserWindow::command2_click);

    // The drives and the folder are read when the window is shown, once.
    m_folder = QDir::currentPath();
}

void FileBrowserWindow::fill_drives()
{
    m_showing_drive = true;
    m_drive1->clear();
    m_drive1->addItems(common::drive_roots());
    m_showing_drive = false;
}

void FileBrowserWindow::show_drive_of_folder()
{
    const QString drive = drive_of(m_folder);
    if (m_drive1->findText(drive) < 0)
        m_drive1->addItem(drive);
    m_showing_drive = true;
    m_drive1->setCurrentIndex(m_drive1->findText(drive));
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
    m_dir1->clear();
    QTreeWidgetItem* parent = new QTreeWidgetItem(m_dir1, { drive });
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
    m_dir1->expandAll();
    m_dir1->setCurrentItem(parent);
    show_drive_of_folder();
    dir1_change();
}

void FileBrowserWindow::drive1_change(int index)
{
    if (m_showing_drive || index < 0)
        return;
    const QString drive = m_drive1->itemText(index);
    const QString before = m_folder;
    set_folder(m_folder_on_drive.value(drive, drive));
    if (m_folder == before)
        show_drive_of_folder(); // the drive could not be opened
}

void FileBrowserWindow::dir1_activated(QTreeWidgetItem* item)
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
    QListWidgetItem* item = m_file1->currentItem();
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
    const auto found = m_file1->findItems(chosen, Qt::MatchExactly);
    if (!found.isEmpty())
        m_file1->setCurrentItem(found.front());
}

void FileBrowserWindow::dir1_change()
{
    m_file1->clear();
    m_file1->addItems(QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name));
}

QString FileBrowserWindow::chosen_path() const
{
    QListWidgetItem* item = m_file1->currentItem();
    const QString name = item != nullptr && item->isSelected() ? item->text() : QString();
    QString path = common::to_qt(common::join_path(common::to_text(m_folder), common::to_text(name)));
    if (path.contains(u' ') || path.contains(u'\t'))
        path = '"' + path + '"';
    return path;
}

void FileBrowserWindow::command2_click()
{
    emit chosen(chosen_path());
    hide();
}

void FileBrowserWindow::command1_click() { hide(); }

void FileBrowserWindow::reject() { command1_click(); }

} // namespace tobrin
