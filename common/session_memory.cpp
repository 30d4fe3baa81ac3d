#include "common/session_memory.h"

#include "common/command_line.h"
#include "common/desktop.h"
#include "common/text_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace common {

namespace {

const QString window_group = QStringLiteral("window");
const QString fields_group = QStringLiteral("fields");
const QString recent_key = QStringLiteral("recent/files");

// The part of a window's top edge that must lie on a screen: enough of the
// title bar to take hold of it.
constexpr int title_strip_height = 32;
constexpr int title_strip_width = 64;

qint64 distance_squared(const QPoint& point, const QRect& rect)
{
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x()
        : point.x() > rect.right()            ? point.x() - rect.right()
                                              : 0;
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y()
        : point.y() > rect.bottom()          ? point.y() - rect.bottom()
                                             : 0;
    return dx * dx + dy * dy;
}

std::optional<int> stored_int(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QList<QRect> available_screens()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas += screen->availableGeometry();
    return areas;
}

} // namespace

QRect place_on_screen(const QRect& window, const QList<QRect>& screens)
{
    if (screens.isEmpty() || window.isEmpty())
        return window;
    const QRect strip(
        window.left(), window.top(), window.width(), std::min(title_strip_height, window.height()));
    for (const QRect& screen : screens) {
        const QRect shown = strip.intersected(screen);
        if (shown.width() >= std::min(title_strip_width, strip.width()) && shown.height() >= strip.height())
            return window;
    }
    const QRect* nearest = &screens.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 distance = distance_squared(window.center(), screen);
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    const int width = std::min(window.width(), nearest->width());
    const int height = std::min(window.height(), nearest->height());
    const int x = std::clamp(window.left(), nearest->left(), nearest->left() + nearest->width() - width);
    const int y = std::clamp(window.top(), nearest->top(), nearest->top() + nearest->height() - height);
    return { x, y, width, height };
}

FieldTexts field_texts(const QList<QLineEdit*>& fields)
{
    FieldTexts texts;
    for (const QLineEdit* field : fields)
        texts.emplace_back(field->objectName(), field->text());
    return texts;
}

void restore_field_texts(const QList<QLineEdit*>& fields, const FieldTexts& texts)
{
    for (const auto& [name, text] : texts)
        for (QLineEdit* field : fields)
            if (field->objectName() == name) {
                field->setText(text);
                field->setCursorPosition(0);
            }
}

QString SessionMemory::settings_path(const QString& program)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vandra/") + program + QStringLiteral(".conf");
}

SessionStart session_start(const CommandLineOutcome& read)
{
    return read.is_set(fresh_option().name) ? SessionStart::Fresh : SessionStart::Restore;
}

SessionMemory::SessionMemory(const QString& program, SessionStart start)
    : SessionMemory(program, settings_path(program), start)
{
}

SessionMemory::SessionMemory(const QString& program, const QString& path, SessionStart start)
    : m_program(program)
    , m_path(path)
    , m_start(start)
{
    // The file passes the guards of every other file the programs read (no
    // FIFO or device that would hold the start, no planted link, within the
    // size of a settings file) before QSettings sees it.
    TextReader reader;
    if (!reader.open(to_text(m_path), settings_file_limits)) {
        if (reader.outcome().failure != FileFailure::Missing)
            set_aside(to_qt(failure_clause(reader.outcome())));
    } else if (std::string bytes; !reader.read_rest(bytes)) {
        reader.close();
        set_aside(to_qt(failure_clause(reader.outcome())));
    }
    reader.close();
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    if (m_problem.isEmpty() && m_settings->status() != QSettings::NoError) {
        m_settings.reset();
        set_aside(QStringLiteral("it is not a settings file"));
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
}

SessionMemory::~SessionMemory() = default;

void SessionMemory::set_aside(const QString& reason)
{
    const QString aside = m_path + QStringLiteral(".unreadable");
    // One earlier file set aside makes room for this one.
    if (QFileInfo(aside).isFile() || QFileInfo(aside).isSymLink())
        QFile::remove(aside);
    const bool moved
        = std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) == 0;
    m_problem = QStringLiteral("The settings file %1 could not be read: %2.").arg(m_path, reason) + u' ';
    if (moved) {
        m_problem += QStringLiteral("It was set aside as %1, and %2 starts with its first settings.")
                         .arg(aside, m_program);
    } else {
        // Nothing is written over a file that could not be moved.
        m_writable = false;
        m_problem += QStringLiteral(
            "It could not be set aside either, so %1 starts with its first settings and keeps nothing this time.")
                         .arg(m_program);
    }
}

void SessionMemory::restore(QWidget& window, RememberedWindow* remembered) const
{
    if (m_start == SessionStart::Fresh || !m_writable)
        return;
    QSettings& settings = *m_settings;
    settings.beginGroup(window_group);
    const auto x = stored_int(settings, QStringLiteral("x"));
    const auto y = stored_int(settings, QStringLiteral("y"));
    const auto width = stored_int(settings, QStringLiteral("width"));
    const auto height = stored_int(settings, QStringLiteral("height"));
    const bool maximized = settings.value(QStringLiteral("maximized")).toBool();
    settings.endGroup();
    if (x && y && width && height && *width > 0 && *height > 0) {
        const QSize size
            = QSize(*width, *height).expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
        const QRect placed = place_on_screen(QRect(QPoint(*x, *y), size), available_screens());
        window.resize(placed.size());
        window.move(placed.topLeft());
        if (maximized)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    if (!remembered)
        return;
    FieldTexts texts;
    settings.beginGroup(fields_group);
    for (const QString& key : settings.childKeys())
        texts.emplace_back(key, settings.value(key).toString());
    settings.endGroup();
    remembered->restore_fields(texts);
    QStringList recent = settings.value(recent_key).toStringList();
    recent.removeAll(QString());
    remembered->set_recent_files(recent.mid(0, recent_file_limit));
}

bool SessionMemory::keep(const QWidget& window, const RememberedWindow* remembered)
{
    if (!m_writable)
        return false;
    QSettings& settings = *m_settings;
    const bool maximized = window.isMaximized();
    // A maximised window keeps the place it goes back to.
    QRect place = maximized ? window.normalGeometry() : QRect(window.pos(), window.size());
    settings.remove(window_group);
    settings.beginGroup(window_group);
    settings.setValue(QStringLiteral("x"), place.x());
    settings.setValue(QStringLiteral("y"), place.y());
    settings.setValue(QStringLiteral("width"), place.width());
    settings.setValue(QStringLiteral("height"), place.height());
    settings.setValue(QStringLiteral("maximized"), maximized);
    settings.endGroup();
    if (remembered) {
        settings.remove(fields_group);
        settings.beginGroup(fields_group);
        for (const auto& [name, text] : remembered->typed_fields())
            settings.setValue(name, text);
        settings.endGroup();
        settings.setValue(recent_key, remembered->recent_files().mid(0, recent_file_limit));
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void SessionMemory::report_problem(QWidget* window) const
{
    if (!m_problem.isEmpty())
        show_message(window, m_problem, {}, MessageButtons::Ok, MessageIcon::Stop);
}

int run_remembered(
    QWidget& window, RememberedWindow* remembered, SessionMemory& memory, std::function<void()> then)
{
    memory.restore(window, remembered);
    window.show();
    QTimer::singleShot(0, &window, [&window, &memory, then = std::move(then)] {
        memory.report_problem(&window);
        if (then)
            then();
    });
    const int status = QApplication::exec();
    memory.keep(window, remembered);
    return status;
}

} // namespace common
