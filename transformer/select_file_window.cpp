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

    m_drives = new QComboBox(this);
    common::name_control(m_drives, QStringLiteral("Drive1"), QStringLiteral("Drives"));
    m_folders = new QListWidget(this);
    common::name_control(m_folders, QStringLiteral("Dir1"), QStringLiteral("Folders"));
    m_files = new QListWidget(this);
    common::name_control(m_files, QStringLiteral("File1"), QStringLiteral("Files"));
    m_file_name = common::make_field(this, QStringLiteral("Text1"), QStringLiteral("File name"));
    m_ok = common::make_button(this, QStringLiteral("do_it"), QStringLiteral("&Ok"));
    m_ok->setDefault(true);
    m_cancel = common::make_button(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"));
    m_cancel->setAutoDefault(false);

    connect(m_drives, &QComboBox::activated, this,
        [this](int index) { change_folder(m_drives->itemData(index, path_role).toString()); });
    connect(m_folders, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { change_folder(item->data(path_role).toString()); });
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { file_selected(); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { file_double_clicked(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ok_clicked(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel_clicked(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_drives, 0, 0);
    layout->addWidget(m_folders, 1, 0, 3, 1);
    layout->addWidget(m_files, 0, 1, 2, 1);
    layout->addWidget(m_file_name, 2, 1);
    layout->addLayout(buttons, 3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    setTabOrder(m_folders, m_files);
    setTabOrder(m_files, m_ok);
    setTabOrder(m_ok, m_drives);
    setTabOrder(m_drives, m_file_name);
    setTabOrder(m_file_name, m_cancel);

    common::open_folders_on_enter(m_folders, [this] {
        if (QListWidgetItem* item = m_folders->currentItem())
            change_folder(item->data(path_role).toString());
    });
    m_files->installEventFilter(this);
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
    if (watched == m_files && (key == Qt::Key_Down || key == Qt::Key_Up)
        && m_files->selectedItems().isEmpty()) {
        if (QListWidgetItem* item = m_files->currentItem()) {
            item->setSelected(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectFileWindow::exists(const QString& path) { return data_file_exists(common::to_text(path)); }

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
    m_drives->clear();
    for (const QString& root : roots)
        m_drives->addItem(root, root);
    m_drives->setCurrentIndex(std::max(0, int(roots.indexOf(common::drive_of(m_folder)))));
}

// The folder's ancestors from the root down, the folder itself, then its subfolders.
void SelectFileWindow::fill_folders()
{
    m_folders->clear();
    const QStringList chain = common::folders_down_to(m_folder);
    QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& path : chain) {
        QString name = QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + (name.isEmpty() ? path : name));
        item->setData(path_role, path);
        m_folders->addItem(item);
        ++depth;
    }
    m_folders->setCurrentRow(m_folders->count() - 1);
    for (const QString& child : common::subfolders(m_folder)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child);
        item->setData(path_role, QDir(m_folder).filePath(child));
        m_folders->addItem(item);
    }
}

void SelectFileWindow::fill_files()
{
    m_files->clear();
    QDir dir(m_folder);
    dir.setNameFilters({ QStringLiteral("*.tra") });
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name);
    m_files->addItems(dir.entryList());
}

void SelectFileWindow::file_selected()
{
    const auto selected = m_files->selectedItems();
    if (!selected.isEmpty())
        m_file_name->setText(selected.front()->text());
}

void SelectFileWindow::file_double_clicked()
{
    file_selected();
    ok_clicked();
}

void SelectFileWindow::cancel_clicked() { close(); }

void SelectFileWindow::ok_clicked()
{
    if (m_file_name->text().isEmpty())
        return;
    std::string name = data_file_name(common::to_text(m_file_name->text()));
    // A bare name belongs to the folder shown; a name with a folder is used as typed.
    std::string path
        = name.find('/') == std::string::npos ? common::join_path(common::to_text(m_folder), name) : name;

    if (m_mode == FileMode::Save) {
        if (exists(common::to_qt(path))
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
    std::optional<std::string> failure;
    fields.as_one_step(QStringLiteral("Load ") + common::to_qt(name), [&] {
        const LoadedData loaded = load_data_file(path);
        for (size_t i = 0; i < loaded.fields.size(); ++i)
            fields.set_input_text(int(i), loaded.fields[i]);
        if (!loaded.ok()) {
            failure = loaded.message;
            return;
        }
        fields.set_mains_text(*loaded.mains);
        if (!fields.refresh_equivalent_load()) {
            failure = std::string(data_file_error);
            return;
        }
        fields.set_caption(QStringLiteral("Vandra Transformer Calculator - ") + common::to_qt(name));
        fields.remember_file(path);
    });
    return failure;
}

void SelectFileWindow::fail(const std::string& message)
{
    common::show_message(this, common::to_qt(message), QStringLiteral("transformer"));
    close();
}

} // namespace transformer
