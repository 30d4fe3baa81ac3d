#include "transformer/about_window.h"

#include "common/desktop.h"
#include "common/widgets/controls.h"
#include "common/widgets/link_label.h"
#include "common/widgets/maker_logo.h"
#include "transformer/maker.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transformer {

namespace {

// The about window's texts: wrapped, from the top left.
QLabel* add_label(QWidget* parent, const QString& name, const QString& text, bool bold = false)
{
    return common::make_label(
        parent, name, text, { .bold = bold, .wrap = true, .alignment = Qt::AlignLeft | Qt::AlignTop });
}

} // namespace

AboutWindow::AboutWindow(AddressOpener open_address, QWidget* parent)
    : QDialog(parent)
    , m_open_address(std::move(open_address))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About Transformer Calculator"));
    setModal(true);
    // The link's blue and red need a light background under any desktop palette.
    common::set_colours(*this, Qt::white, Qt::black);

    auto* left = new QGridLayout;
    auto* picture1 = new common::MakerLogo(32, this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    left->addWidget(picture1, 0, 0);
    auto* label8 = add_label(this, "Label8", maker_name, true);
    label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left->addWidget(label8, 0, 1);
    left->addWidget(
        add_label(this, "Label6", QStringLiteral("Program by the design team (%1)").arg(maker_name)), 1, 0, 1,
        2);
    left->addWidget(
        add_label(this, "Label7",
            QStringLiteral("Thanks to the %1 workshop for the initial formulae and the inspiration")
                .arg(maker_name)),
        2, 0, 1, 2);
    left->setRowStretch(3, 1);
    left->setColumnStretch(1, 1);

    auto* rule = common::make_rule(this, QStringLiteral("Line1"), Qt::Vertical);

    auto* right = new QVBoxLayout;
    right->addWidget(add_label(this, "Label1", "Transformer Calculator  Version 1.0", true));
    right->addWidget(add_label(this, "Label2",
        "The purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer."));
    right->addWidget(add_label(this, "Label3",
        "Please refer to the help and diagram sections for more information, and see the Vandra articles about transformers and power supply design on the Vandra website, at ..."));
    // The web link: red while the button is held on it, blue otherwise.
    auto* web_site_link = new common::LinkLabel(maker_web_site, this);
    web_site_link->setObjectName(QStringLiteral("Label9"));
    QFont link_font = web_site_link->font();
    link_font.setBold(true);
    link_font.setUnderline(true);
    web_site_link->setFont(link_font);
    web_site_link->set_link_colours(Qt::blue, Qt::red);
    web_site_link->on_click([this] { web_site_clicked(); });
    right->addWidget(web_site_link);
    right->addWidget(add_label(this, "Label4",
        "This program is provided as-is, and no warranty is given or implied for the accuracy of the calculations.  While all information is given in good faith, Vandra shall not be held responsible for any damages due to the use or misuse of this software."));
    right->addStretch();

    auto* close_button = common::make_button(this, QStringLiteral("Command1"), QStringLiteral("&Close"));
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_button);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addWidget(rule);
    layout->addLayout(right, 5);
    // The wrapped labels decide the height: take what they need at this width,
    // so that no line is cut whatever the font.
    ensurePolished();
    setFixedSize(620, layout->totalHeightForWidth(620));
}

void AboutWindow::web_site_clicked() { m_open_address(QString::fromUtf8(maker_web_site)); }

} // namespace transformer
