#include "transformer/about_window.h"

#include "common/desktop.h"
#include "transformer/maker.h"
#include "transformer/schematic.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace transformer {

namespace {

// The web link: red while the button is held on it, blue otherwise; a press
// and release on it is a click.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& caption, std::function<void()> click, QWidget* parent)
        : QLabel(caption, parent)
        , m_click(std::move(click))
    {
        QFont font = this->font();
        font.setBold(true);
        font.setUnderline(true);
        setFont(font);
        set_colour(Qt::blue);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        set_colour(Qt::red);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        set_colour(Qt::blue);
        if (rect().contains(event->position().toPoint()))
            m_click();
    }

private:
    void set_colour(QColor colour)
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
    }

    std::function<void()> m_click;
    bool m_pressed { false };
};

class Logo final : public QWidget {
public:
    explicit Logo(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        schematic::maker_logo(painter, rect());
    }
};

QLabel* add_label(QWidget* parent, const QString& name, const QString& text, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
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
    left->addWidget(new Logo(this), 0, 0);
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

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::VLine);
    line1->setFrameShadow(QFrame::Sunken);

    auto* right = new QVBoxLayout;
    right->addWidget(add_label(this, "Label1", "Transformer Calculator  Version 1.0", true));
    right->addWidget(add_label(this, "Label2",
        "The purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer."));
    right->addWidget(add_label(this, "Label3",
        "Please refer to the help and diagram sections for more information, and see the Vandra articles about transformers and power supply design on the Vandra website, at ..."));
    auto* label9 = new LinkLabel(
        maker_web_site, [this] { label9_click(); }, this);
    label9->setObjectName(QStringLiteral("Label9"));
    right->addWidget(label9);
    right->addWidget(add_label(this, "Label4",
        "This program is provided as-is, and no warranty is given or implied for the accuracy of the calculations.  While all information is given in good faith, Vandra shall not be held responsible for any damages due to the use or misuse of this software."));
    right->addStretch();

    auto* command1 = new QPushButton(QStringLiteral("&Close"), this);
    common::name_control(command1, QStringLiteral("Command1"), command1->text());
    connect(command1, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addWidget(line1);
    layout->addLayout(right, 5);
    // The wrapped labels decide the height: take what they need at this width,
    // so that no line is cut whatever the font.
    ensurePolished();
    setFixedSize(620, layout->totalHeightForWidth(620));
}

void AboutWindow::label9_click() { m_open_address(QString::fromUtf8(maker_web_site)); }

} // namespace transformer
