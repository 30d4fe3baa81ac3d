#include "tobrin/about_window.h"

#include "common/desktop.h"
#include "common/widgets/controls.h"
#include "tobrin/clock_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin {

namespace {

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, int point_delta, bool bold,
    bool italic = false)
{
    return common::make_label(
        parent, name, text, { .larger_by = qreal(point_delta), .bold = bold, .italic = italic });
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("About tobrin");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);

    auto* picture = new QLabel(this);
    picture->setPixmap(clock_picture(48));
    auto* title = make_label(this, "Lbl_IconWorks", "tobrin - Job Scheduler", 6, true, true);
    auto* version = make_label(this, "Lbl_Version", "Version 1.1", 0, true);
    auto* credits = make_label(this, "Lbl_Microsoft", "Written with Qt for the desktop", -1, true);
    auto* purpose = make_label(this, "Label1",
        "tobrin is a general purpose task scheduler for up to 10 tasks, and runs under MicroSoft Windows 95 and above.  Note that failure to run the job quite as you intended is probably Windows' fault !",
        0, false);
    purpose->setWordWrap(true);
    auto* ok = common::make_button(this, "Cmd_OK", "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* heading = new QHBoxLayout;
    heading->addWidget(picture, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(title);
    names->addWidget(version);
    names->addWidget(credits);
    heading->addLayout(names, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(purpose, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    purpose->setFixedWidth(340);
}

} // namespace tobrin
