#include "transformer/equivalent_circuit_window.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/widgets/maker_logo.h"
#include "common/widgets/schematic.h"
#include "transformer/close_button.h"
#include "transformer/maker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transformer {

namespace sc = common::schematic;

namespace {

// Rails of the drawing: the primary line runs along the top and bottom.
constexpr qreal top = 50;
constexpr qreal bottom = 170;
constexpr qreal secondary_top = 66;
constexpr qreal secondary_bottom = 154;

void draw_equivalent_circuit(QPainter& p)
{
    common::paint_maker_logo(p, QRect(4, 4, 28, 28));

    // Mains source Vin with the primary stray capacitance C1 across it.
    sc::ac_source(p, { 35, 110 }, 15);
    sc::wire(p, { 35, top }, { 35, 95 });
    sc::wire(p, { 35, 125 }, { 35, bottom });
    sc::text(p, { 6, 144 }, "Vin");
    sc::capacitor(p, { 70, top }, { 70, bottom });
    sc::text(p, { 83, 114 }, "C1");

    // Series winding resistance and leakage inductance along the top line.
    sc::wire(p, { 35, top }, { 90, top });
    sc::resistor(p, { 90, top }, { 130, top });
    sc::text(p, { 102, 36 }, "Rw");
    sc::inductor(p, { 130, top }, { 180, top }, 4, { 0, -1 });
    sc::text(p, { 152, 36 }, "L");
    sc::wire(p, { 180, top }, { 335, top });
    sc::wire(p, { 35, bottom }, { 335, bottom });

    // Shunt elements across the line: Lp parallel with Rp, then C2, each
    // named on the side where no wire crosses its name.
    sc::inductor(p, { 198, top }, { 198, bottom }, 6, { 1, 0 });
    sc::text(p, { 179, 114 }, "Lp");
    sc::resistor(p, { 232, top }, { 232, bottom });
    sc::text(p, { 241, 114 }, "Rp");
    sc::capacitor(p, { 276, top }, { 276, bottom });
    sc::text(p, { 290, 114 }, "C2");
    for (qreal x : { 70.0, 198.0, 232.0, 276.0 }) {
        sc::junction(p, { x, top });
        sc::junction(p, { x, bottom });
    }

    // The ideal transformer: N1, the core, N2, and Vout at the terminals.
    sc::inductor(p, { 335, top }, { 335, bottom }, 6, { 1, 0 });
    p.drawLine(QPointF(349, 74), QPointF(349, 146));
    p.drawLine(QPointF(354, 74), QPointF(354, 146));
    sc::inductor(p, { 368, secondary_top }, { 368, secondary_bottom }, 6, { -1, 0 });
    sc::text(p, { 315, 86 }, "N1");
    sc::text(p, { 373, 86 }, "N2");
    sc::wire(p, { 368, secondary_top }, { 436, secondary_top });
    sc::wire(p, { 368, secondary_bottom }, { 436, secondary_bottom });
    sc::terminal(p, { 436, secondary_top });
    sc::terminal(p, { 436, secondary_bottom });
    sc::text(p, { 412, 114 }, "Vout");
    p.save();
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawRect(QRectF(311, 60, 84, 102));
    p.restore();
    sc::text(p, { 310, 190 }, "Ideal transformer");

    // Cp-s bridges the primary and the secondary above the core.
    sc::wire(p, { 335, top }, { 335, 20 });
    sc::junction(p, { 335, top });
    sc::capacitor(p, { 335, 20 }, { 400, 20 });
    sc::wire(p, { 400, 20 }, { 400, secondary_top });
    sc::junction(p, { 400, secondary_top });
    sc::text(p, { 406, 24 }, "Cp-s");
}

struct HotSpot {
    const char* name;
    QRect area;
};

// Over the parts they name; later ones lie on top of earlier ones, except
// the ideal transformer, which lies beneath its windings and Vout.
const HotSpot hot_spots[] = {
    { "Label10", { 2, 88, 52, 62 } }, // Vin
    { "Label11", { 55, 98, 46, 24 } }, // C1
    { "Label12", { 2, 2, 32, 32 } }, // the maker's logo
    { "Label13", { 86, 24, 46, 36 } }, // Rw
    { "Label14", { 134, 24, 48, 36 } }, // L
    { "Label15", { 175, 76, 35, 68 } }, // Lp
    { "Label16", { 222, 76, 38, 68 } }, // Rp
    { "Label17", { 262, 94, 46, 32 } }, // C2
    { "Label18", { 352, 6, 88, 26 } }, // Cp-s
    { "Label19", { 313, 72, 32, 76 } }, // N1
    { "Label20", { 359, 72, 34, 76 } }, // N2
    { "Label21", { 308, 58, 118, 140 } }, // the ideal transformer: frame, core and caption
    { "Label22", { 405, 70, 45, 80 } }, // Vout
};

} // namespace

QStringList EquivalentCircuitWindow::hot_spot_texts()
{
    return {
        "Primary (mains) voltage from wall outlet",
        "Primary stray capacitance",
        QStringLiteral("%1 (%2)").arg(maker_name, maker_web_site),
        "Winding Resistance.  Includes primary and secondary, scaled by turns ratio",
        "Leakage inductance - usually undesirable",
        "Primary inductance - not used in this program",
        "Primary parallel resistance (iron loss) - not used in this program",
        "Interturn stray capacitance - undesirable but unavoidable",
        "Primary-secondary capacitance - undesirable, and passes mains noise",
        "Primary transformer turns - turns ratio = N1 / N2",
        "Secondary transformer turns - turns ratio = N1 / N2",
        "Ideal transformer (lossless) - used for modelling only",
        "Secondary voltage output to equipment",
    };
}

EquivalentCircuitWindow::EquivalentCircuitWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("TRANSFORMER CIRCUIT"));

    auto* picture = new sc::Picture(QSize(450, 207), draw_equivalent_circuit, this);
    for (int i = 0; i < int(std::size(hot_spots)); ++i) {
        QLabel* spot = picture->add_hot_spot(hot_spots[i].name, hot_spots[i].area, hot_spot_texts().at(i));
        common::on_event(spot, QEvent::MouseMove, [this, i] { hot_spot_mouse_move(i); });
        common::on_keyboard_focus(spot, [this, i] { hot_spot_mouse_move(i); });
    }
    picture->findChild<QLabel*>(QStringLiteral("Label21"))->lower();

    auto* legend = new QGridLayout;
    auto* label3 = new QLabel(QStringLiteral("Equivalent Circuit"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    QFont heading = label3->font();
    heading.setBold(true);
    label3->setFont(heading);
    legend->addWidget(label3, 0, 0, 1, 2);
    struct Entry {
        int index;
        const char* symbol;
        const char* name;
    };
    const Entry entries[] = {
        { 0, "Vin", "Primary Voltage" },
        { 4, "C1", "Primary Stray C" },
        { 1, "Rw", "Winding Resistance" },
        { 2, "L", "Leakage Inductance" },
        { 3, "Lp", "Primary Inductance" },
        { 5, "Rp", "Parallel (Iron Loss) R" },
        { 6, "C2", "Interturn Capacitance" },
        { 7, "N1", "Primary Turns" },
        { 8, "N2", "Secondary Turns" },
        { 9, "Cps", "Primary-Secondary C" },
    };
    int row = 1;
    for (const auto& entry : entries) {
        auto* symbol = new QLabel(entry.symbol, this);
        symbol->setObjectName(QStringLiteral("Label1(%1)").arg(entry.index));
        QFont bold = symbol->font();
        bold.setBold(true);
        symbol->setFont(bold);
        auto* name = new QLabel(entry.name, this);
        name->setObjectName(QStringLiteral("Label2(%1)").arg(entry.index));
        legend->addWidget(symbol, row, 0);
        legend->addWidget(name, row, 1);
        ++row;
    }
    legend->setRowStretch(row, 1);
    legend->setHorizontalSpacing(12);

    m_part_text = new QLabel(QStringLiteral("Pass mouse pointer over sub-component for more info"), this);
    m_part_text->setObjectName(QStringLiteral("Label9"));
    QFont bold = m_part_text->font();
    bold.setBold(true);
    m_part_text->setFont(bold);

    const char* paragraphs[] = {
        "This diagram shows the basic, simplified equivalent circuit of a transformer.  It is called a lumped parameter circuit, because each component is drawn as one entity, although in reality it is spread over the whole winding.",
        "The part drawn as a transformer is an ideal component, with no losses at all.  The errors of this approach are smaller than the variations between transformers in production.",
        "This is essentially the model the program uses.  The parts may be lumped on the primary or on the secondary side: with the right scaling by the turns ratio, the behaviour is the same.",
        "This program does not make calculations based on stray capacitance, interturn capacitance or primary-secondary capacitance, as these do not affect operation at 50 or 60Hz.  Be aware, though, that primary-secondary capacitance lets mains noise through to the secondary, and that it is usually higher in a toroidal transformer than in an E-I transformer.",
        "Also, the primary inductance (Lp) and effective parallel resistance (Rp) are not used in the calculations.  Although this does cause a small error, it is largely irrelevant for normal operation.",
    };
    auto* notes = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(paragraphs[i], this);
        label->setObjectName(QStringLiteral("Label%1").arg(4 + i));
        label->setWordWrap(true);
        notes->addWidget(label);
    }

    auto* top_row = new QHBoxLayout;
    top_row->addWidget(picture, 0, Qt::AlignTop);
    top_row->addSpacing(12);
    top_row->addLayout(legend);
    top_row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top_row);
    layout->addWidget(m_part_text);
    layout->addLayout(notes);
    close_on_escape(this);
    add_close_button(this, layout);
    // The notes wrap at the fixed width; the window is as tall as they then
    // need, so that none is cut and none runs over another.
    ensurePolished();
    setFixedWidth(680);
    setMinimumHeight(layout->totalHeightForWidth(width()));
}

void EquivalentCircuitWindow::hot_spot_mouse_move(int index)
{
    m_part_text->setText(hot_spot_texts().at(index));
}

} // namespace transformer
