#include "zarvel/about_window.h"

#include "common/desktop.h"
#include "common/widgets/controls.h"
#include "common/widgets/maker_logo.h"
#include "zarvel/maker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvel {

namespace {

// A wrapped paragraph; a heading is bold in the size given.
QLabel* label(QWidget* parent, const QString& name, const QString& text, qreal bold_points = 0)
{
    return common::make_label(
        parent, name, text, { .points = bold_points, .bold = bold_points > 0, .wrap = true });
}

QFrame* rule(QWidget* parent, int index)
{
    return common::make_rule(parent, QStringLiteral("Line1(%1)").arg(index), Qt::Horizontal);
}

} // namespace

AboutWindow::AboutWindow()
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName("Aboutbox");
    setWindowTitle("About zarvel");
    common::set_colours(*this, Qt::white, Qt::black);

    const QString maker = common::to_qt(maker_name);
    const QString address = common::to_qt(maker_web_address);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    QLabel* version_label = label(this, "Label3", "Version 1.1 - 15 Mar 2008");
    version_label->setWordWrap(false);
    heading->addWidget(label(this, "Label1", maker, 13.5), 0, Qt::AlignLeft | Qt::AlignTop);
    heading->addStretch(1);
    heading->addWidget(version_label, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(heading);
    layout->addWidget(rule(this, 0));
    layout->addWidget(label(this, "Label2",
        "The MFB Bandpass Filter Calculator was conceived and written by the " + maker
            + " design team.  Copyright (C) " + maker
            + " 2000-2008.  Comments and suggestions are welcome: please send them to zarvel@vandra.com.au"));
    layout->addWidget(rule(this, 1));
    layout->addWidget(label(this, "Label6", "The Multiple Feedback Bandpass Filter", 9.75));
    layout->addWidget(label(this, "Label5",
        "This filter alignment is highly dependent on the parameters of the opamp used.  With typical fast opamps, the Q must be limited to about 10 at unity gain.  With higher gain, filter Q will be reduced due to the inherent opamp limitations."));
    layout->addWidget(label(this, "Label7",
        "Generally, use the best opamp you can afford, especially for in-line audio use.  For other circuits, such as \"spectrum analysers\", the opamp quality will still determine the high frequency limits.  Other (better) bandpass circuits exist, but their complexity is such that they are uneconomical in multi-filter circuits."));
    layout->addWidget(rule(this, 2));
    layout->addWidget(label(this, "Label4",
        "Visit the " + maker + " web site at " + address
            + " for articles, projects and other audio topics, including audio links and amplifier design information.",
        8.25));

    auto* bottom = new QHBoxLayout;
    auto* image1 = new common::MakerLogo(64, this);
    image1->setObjectName("Image1");
    bottom->addWidget(image1, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    m_ok_button = common::make_button(this, "Command1", "&Ok");
    m_ok_button->setAutoDefault(true); // Enter on the focused button presses it
    connect(m_ok_button, &QPushButton::clicked, this, &AboutWindow::ok_clicked);
    bottom->addWidget(m_ok_button, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(bottom);
    // Tall enough for every wrapped paragraph at this width.
    constexpr int width = 460;
    setFixedWidth(width);
    resize(width, layout->totalHeightForWidth(width));
}

void AboutWindow::ok_clicked() { close(); }

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace zarvel
