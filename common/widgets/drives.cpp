#include "common/widgets/drives.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QWidget>

namespace common {

namespace {

class EnterOpens final : public QObject {
public:
    EnterOpens(QWidget* target, std::function<void()> open)
        : QObject(target)
        , m_open(std::move(open))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

} // namespace

QStringList drive_roots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    roots.removeDuplicates();
    roots.sort();
    if (!roots.contains(QDir::rootPath()))
        roots.prepend(QDir::rootPath());
    return roots;
}

QString drive_of(const QString& path)
{
    QStorageInfo storage(path);
    const QString root = storage.isValid() ? storage.rootPath() : QString();
    return root.isEmpty() ? QDir::rootPath() : root;
}

QStringList folders_down_to(const QString& folder)
{
    QStringList chain;
    for (QDir dir(folder);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    return chain;
}

QStringList subfolders(const QString& folder, QDir::Filters extra)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | extra, QDir::Name);
}

void open_folders_on_enter(QWidget* folder_list, std::function<void()> open_current)
{
    new EnterOpens(folder_list, std::move(open_current));
}

} // namespace common
