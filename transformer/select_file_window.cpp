#include "transformer/select_file_window.h"

#include "common/desktop.h"
#include "common/text_file.h"
#include "common/widgets/controls.h"
#include "common/widgets/drives.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace transformer {

namespace {

constexpr int path_role = Qt::UserRole;

} // namespace

SelectFileWindow::SelectFileWindow(
    DataFileFields& fields, const FileMode& mode, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_fields(fields)
    , m_mode(mode)
    , m_folder(QDir(folder).absolutePath())
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Select File"));
    setModal(true);

    m_drive1 = new QComboBox(this);
    common::name_control(m_drive1, QStringLiteral("Drive1"), QStringLiteral("Drives"));
    m_dir1 = new QListWidget(this);
    common::name_control(m_dir1, QStringLiteral("Dir1"), QStringLiteral("Folders"));
    m_file1 = new QListWidget(this);
    common::name_control(m_file1, QStringLiteral("File1"), QStringLiteral("Files"));
    m_text1 = common::make_field(this, QStringLiteral("Text1"), QStringLiteral("File name"));
    m_do_it = common::make_button(this, QStringLiteral("do_it"), QStringLiteral("&Ok"));
    m_do_it->setDefault(true);
    m_command1 = common::make_button(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"));
    m_command1->setAutoDefault(false);

    connect(m_drive1, &QComboBox::activated, this,
        [this](int index) { change_folder(m_drive1->itemData(index, path_role).toString()); });
    connect(m_dir1, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { change_folder(item->data(path_role).toString()); });
    connect(m_file1, &QListWidget::itemSelectionChanged, this, [this] { file1_click(); });
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { file1_dbl_click(); });
    connect(m_do_it, &QPushButton::clicked, this, [this] { do_it_click(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { command1_click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_do_it);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_drive1, 0, 0);
    layout->addWidget(m_dir1, 1, 0, 3, 1);
    layout->addWidget(m_file1, 0, 1, 2, 1);
    layout->addWidget(m_text1, 2, 1);
    layout->addLayout(buttons, 3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    setTabOrder(m_dir1, m_file1);
    setTabOrder(m_file1, m_do_it);
    setTabOrder(m_do_it, m_drive1);
    setTabOrder(m_drive1, m_text1);
    setTabOrder(m_text1, m_command1);

    common::open_folders_on_enter(m_dir1, [this] {
        if (QListWidgetItem* item = m_dir1->currentItem())
            change_folder(item->data(path_role).toString());
    });
    m_file1->installEventFilter(this);
    fill_drives();
    fill_folders();
    fill_files();
    resize(520, 320);
}

bool SelectFileWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Before anything is chosen the list shows its focus frame on the first
    // file; the first arrow key picks that file rather than the one after it.
    if (watched == m_file1 && (key == Qt::Key_Down || key == Qt::Key_Up)
        && m_file1->selectedItems().isEmpty()) {
        if (QListWidgetItem* item = m_file1->currentItem()) {
            item->setSelected(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectFileWindow::Exist(const QString& FName) { return data_file_exists(common::to_text(FName)); }

void SelectFileWindow::change_folder(const QString& folder)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    m_folder = dir.absolutePath();
    fill_drives();
    fill_folders();
    fill_files();
}

// The mounted file systems, the root first; the one holding the folder is shown.
void SelectFileWindow::fill_drives()
{
    const QStringList roots = common::drive_roots();
    m_drive1->clear();
    for (const QString& root : roots)
        m_drive1->addItem(root, root);
    m_drive1->setCurrentIndex(std::max(0, int(roots.indexOf(common::drive_of(m_folder)))));
}

// The folder's ancestors from the root down, the folder itself, then its subfolders.
void SelectFileWindow::fill_folders()
{
    m_dir1->clear();
    const QStringList chain = common::folders_down_to(m_folder);
    QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& path : chain) {
        QString name = QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + (name.isEmpty() ? path : name));
        item->setData(path_role, path);
        m_dir1->addItem(item);
        ++depth;
    }
    m_dir1->setCurrentRow(m_dir1->count() - 1);
    for (const QString& child : common::subfolders(m_folder)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child);
        item->setData(path_role, QDir(m_folder).filePath(child));
        m_dir1->addItem(item);
    }
}

void SelectFileWindow::fill_files()
{
    m_file1->clear();
    QDir dir(m_folder);
    dir.setNameFilters({ QStringLiteral("*.tra") });
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name);
    m_file1->addItems(dir.entryList());
}

void SelectFileWindow::file1_click()
{
    const auto selected = m_file1->selectedItems();
    if (!selected.isEmpty())
        m_text1->setText(selected.front()->text());
}

void SelectFileWindow::file1_dbl_click()
{
    file1_click();
    do_it_click();
}

void SelectFileWindow::command1_click() { close(); }

void SelectFileWindow::do_it_click()
{
    if (m_text1->text().isEmpty())
        return;
    std::string name = data_file_name(common::to_text(m_text1->text()));
    // A bare name belongs to the folder shown; a name with a folder is used as typed.
    std::string path
        = name.find('/') == std::string::npos ? common::join_path(common::to_text(m_folder), name) : name;

    if (m_mode == FileMode::Save) {
        if (Exist(common::to_qt(path))
            && common::show_message(this,
                   QStringLiteral("File %1 exists.  Overwrite?").arg(common::to_qt(name)),
                   QStringLiteral("Vandra Transformer"), common::MessageButtons::YesNo)
                == common::MessageResult::No)
            return;
        const DataFileOutcome saved = save_data_file(path, name, m_fields.input_texts());
        if (!saved.ok())
            return fail(saved.message);
    }
    if (m_mode == FileMode::Load) {
        if (auto failure = load_data_into(m_fields, path, name))
            return fail(*failure);
    } else {
        m_fields.set_caption(QStringLiteral("Vandra Transformer Calculator - ") + common::to_qt(name));
        m_fields.remember_file(path);
    }
    close();
}

std::optional<std::string> load_data_into(
    DataFileFields& fields, const std::string& path, const std::string& name)
{
    const LoadedData loaded = load_data_file(path);
    for (size_t i = 0; i < loaded.fields.size(); ++i)
        fields.set_input_text(int(i), loaded.fields[i]);
    if (!loaded.ok())
        return loaded.message;
    fields.set_mains_text(*loaded.mains);
    if (!fields.refresh_equivalent_load())
        return std::string(data_file_error);
    fields.set_caption(QStringLiteral("Vandra Transformer Calculator - ") + common::to_qt(name));
    fields.remember_file(path);
    return std::nullopt;
}

void SelectFileWindow::fail(const std::string& message)
{
    common::show_message(this, common::to_qt(message), QStringLiteral("transformer"));
    close();
}

} // namespace transformer
