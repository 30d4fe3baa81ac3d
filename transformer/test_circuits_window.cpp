/*
 * Draws the two bench set-ups, one for winding resistance and one for the -3 dB frequency, into a
 * fixed-size schematic picture, captions it, and lays named hot-spot labels over the parts. Each
 * hot spot is matched by name to an entry of hot_spot_help(). Moving the mouse over a spot, or
 * giving it keyboard focus, copies that entry's heading and joined paragraphs into the two labels
 * below the picture. The help table is a function-local static, so the references that the event
 * handlers capture stay valid for as long as the program runs.
 */
#include "transformer/test_circuits_window.h"

#include "common/desktop.h"
#include "common/keyboard_focus.h"
#include "common/text_file.h"
#include "common/widgets/schematic.h"
#include "transformer/close_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transformer {

namespace sc = common::schematic;

namespace {

// Draws two coils facing each other with a two-line core midway between them. The two sc::inductor
// calls differ only in x and in the sign of the direction argument. For example, primary 265 and
// secondary 295 put the core at 280, with its lines at 277.5 and 282.5, inset 4 from the top and
// bottom.
void draw_transformer(QPainter& p, qreal primary_x, qreal secondary_x, qreal top, qreal bottom)
{
    sc::inductor(p, { primary_x, top }, { primary_x, bottom }, 3, { 1, 0 });
    qreal core = (primary_x + secondary_x) / 2;
    p.drawLine(QPointF(core - 2.5, top + 4), QPointF(core - 2.5, bottom - 4));
    p.drawLine(QPointF(core + 2.5, top + 4), QPointF(core + 2.5, bottom - 4));
    sc::inductor(p, { secondary_x, top }, { secondary_x, bottom }, 3, { -1, 0 });
}

// Paints in the picture's own coordinates, 451 by 207 as set in the constructor. The hot_spots
// rectangles use the same coordinates, so moving a part here means moving its hot spot as well.
void draw_test_circuits(QPainter& p)
{
    // Winding resistance: supply, 10 ohm resistor, DC voltmeter across the winding.
    p.drawRect(QRectF(10, 24, 76, 58));
    sc::text(p, { 20, 46 }, "+");
    sc::text(p, { 20, 72 }, "-");
    sc::text(p, { 34, 60 }, "DC");
    // The terminals sit on the supply box's right edge (10 + 76 = 86), and the wires start 4 units
    // further out at 90.
    sc::terminal(p, { 86, 38 });
    sc::terminal(p, { 86, 70 });
    sc::wire(p, { 90, 38 }, { 120, 38 });
    sc::resistor(p, { 120, 38 }, { 175, 38 });
    sc::text(p, { 116, 24 }, "10 ohm 10W");
    sc::wire(p, { 175, 38 }, { 265, 38 });
    sc::wire(p, { 90, 70 }, { 265, 70 });
    // The meter leads stop exactly at the meter's circle: centre 54 with radius 12 gives 42 and
    // 66. The junctions at x 215 tie the meter to both rails.
    sc::wire(p, { 215, 38 }, { 215, 42 });
    sc::wire(p, { 215, 66 }, { 215, 70 });
    sc::meter(p, { 215, 54 }, 12, "V");
    sc::junction(p, { 215, 38 });
    sc::junction(p, { 215, 70 });
    // The winding spans the two rails, y 38 and 70, so the meter reads the voltage across it.
    draw_transformer(p, 265, 295, 38, 70);

    // -3 dB frequency: oscillator, amplifier, winding, R-3dB and AC voltmeter.
    p.drawRect(QRectF(10, 128, 76, 50));
    sc::ac_source(p, { 48, 153 }, 13);
    sc::terminal(p, { 86, 140 });
    sc::terminal(p, { 86, 168 });
    sc::wire(p, { 90, 140 }, { 120, 140 });
    // The amplifier triangle has its base at x 120 from y 128 to 176, and its tip at y 152, midway
    // between them, where the output wire leaves.
    p.drawPolygon(QList<QPointF> { { 120, 128 }, { 120, 176 }, { 160, 152 } });
    sc::wire(p, { 160, 152 }, { 190, 152 });
    sc::wire(p, { 190, 152 }, { 190, 138 });
    sc::wire(p, { 190, 138 }, { 240, 138 });
    // The return rail drops below the oscillator box (bottom 178) to y 182, the level of the
    // transformer's lower end.
    sc::wire(p, { 90, 168 }, { 100, 168 });
    sc::wire(p, { 100, 168 }, { 100, 182 });
    sc::wire(p, { 100, 182 }, { 240, 182 });
    // At x 140 the triangle's lower edge is at y 176 - 24 * 20/40 = 164, so this lead starts on
    // the amplifier outline and joins the return rail.
    sc::wire(p, { 140, 164 }, { 140, 182 });
    sc::junction(p, { 140, 182 });
    draw_transformer(p, 240, 270, 138, 182);
    sc::wire(p, { 270, 138 }, { 390, 138 });
    sc::wire(p, { 270, 182 }, { 390, 182 });
    // The load resistor is drawn upright across the two secondary rails, y 138 and 182, in
    // parallel with the meter further right.
    sc::resistor(p, { 320, 138 }, { 320, 182 });
    sc::text(p, { 330, 164 }, "R-3dB");
    sc::junction(p, { 320, 138 });
    sc::junction(p, { 320, 182 });
    // Same lead rule as the upper meter: centre 160 and radius 12 give 148 and 172.
    sc::wire(p, { 390, 138 }, { 390, 148 });
    sc::wire(p, { 390, 172 }, { 390, 182 });
    sc::meter(p, { 390, 160 }, 12, "V");
    sc::text(p, { 406, 164 }, "AC");
}

// Pairs a hot-spot name with its rectangle (x, y, width, height) in picture coordinates.
struct Place {
    const char* name;
    QRect area;
};

// Over the parts their texts describe.
const Place hot_spots[] = {
    { "Label10", { 10, 24, 80, 58 } }, // DC power supply
    { "Label11", { 114, 12, 68, 36 } }, // 10 ohm resistor
    { "Label12", { 252, 30, 56, 48 } }, // upper transformer
    { "Label13", { 200, 40, 30, 28 } }, // DC voltmeter
    { "Label14", { 10, 128, 80, 50 } }, // audio oscillator
    { "Label15", { 118, 126, 46, 52 } }, // amplifier
    { "Label16", { 227, 132, 56, 56 } }, // lower transformer
    { "Label17", { 308, 144, 58, 32 } }, // load resistor R-3dB
    { "Label18", { 376, 146, 54, 28 } }, // AC voltmeter
};

} // namespace

// Each entry's hot_spot name must match one in hot_spots. The constructor looks entries up by that
// name and dereferences the result without checking it.
const std::vector<TestCircuitHelp>& TestCircuitsWindow::hot_spot_help()
{
    static const std::vector<TestCircuitHelp> help {
        { "Label10", "DC Power Supply",
            { "Using the values shown here, the supply needs to be capable of at least 1A, and the DC should be reasonably smooth.",
                "This method is only needed where the transformer resistance is fairly low, and it enables accurate measurements with resistances down to 10 milliohms or less.",
                "For higher resistances (as found in small transformers), an ohmmeter is quite sufficient." } },
        { "Label11", "Current Limit Resistor",
            { "Select this resistor to be able to get 1A through the winding. Adjust the power supply until exactly 1A flows through the winding.",
                "For example, if the resistor is 10 ohms, adjust the power supply until you measure 10V across the resistor - this equals one ampere.",
                "Note that the resistor will get very hot, so be careful to avoid burns!" } },
        { "Label12", "D.U.T. - Device Under Test",
            { "This is the transformer you are measuring.  Remember to connect the appropriate winding (primary or secondary) for the test.",
                "WARNING: Always connect and disconnect the power supply with the voltage set to zero. Failure to do this may result in a severe electric shock due to the transformer back-EMF." } },
        { "Label13", "DC Voltmeter",
            { "This will most commonly be a digital meter, and is used on the DC volts range. 1V=1 Ohm, so 53mV (for example) equals 53 milliohms (0.053 Ohm).",
                "This method is needed only where the transformer resistance is fairly low, and it enables accurate measurements with resistances down to 10 milliohms or less",
                "For higher resistances (as found in small transformers), an ohmmeter is quite sufficient." } },
        { "Label14", "Audio Oscillator",
            { "You will need an audio oscillator with a range from 50Hz up to around 30kHz or more.  PC soundcard oscillators are usually limited to a maximum of 20kHz, and this will be sufficient for some transformers.",
                "If the -3dB frequency cannot be found (too high for your oscillator), you can enter 20kHz on the main data entry window with little loss of accuracy." } },
        { "Label15", "Power Amplifier",
            { "The amplifier needs only to be rated at 10W or even less.  You do not need high voltages or currents for the test, but the amp should have low DC offset.",
                "If the offset is greater than a few millivolts, use a 1,000uF capacitor in series with the output." } },
        { "Label16", "D.U.T - Device Under Test",
            { "This is the transformer you are measuring.  The purpose of this test is to determine the leakage inductance of the transformer.",
                "Leakage inductance causes loss of performance, especially at higher currents, and can also cause magnetic radiation that causes buzzes in your circuit." } },
        { "Label17", "Load Resistor",
            { "The value of this resistor can be arbitrary, but best results are obtained when the resistance is approximately equal to that required for full power at the rated voltage.",
                "To determine the value, the main data entry page will provide this automatically when you enter the secondary voltage and VA rating, and press [TAB].",
                "Otherwise, R = Vs / (VA / Vs) - where R is resistance, VA is the Volt-Amp rating, and Vs is secondary voltage." } },
        { "Label18", "AC Voltmeter",
            { "The voltage must be read to determine the -3dB frequency.  The easiest way to do this is to set an initial secondary voltage of 700mV or 70mV (depending on your amplifier and transformer).",
                "Take the initial reading to get 700mV (or 70mV) at between 100-500Hz.",
                "Increase the frequency until the meter reads 500mV or 50mV - depending on the voltage you started with.  This is the 3dB frequency, and is shown by the oscillator." } },
    };
    return help;
}

QString TestCircuitsWindow::description(const TestCircuitHelp& help)
{
    QStringList paragraphs;
    // Each paragraph is converted from UTF-8 on its own before joining.
    for (const char* paragraph : help.paragraphs)
        paragraphs << QString::fromUtf8(paragraph);
    // Two line breaks between paragraphs leave one empty line between them. A single paragraph
    // comes back unchanged, and an empty list gives an empty string.
    return paragraphs.join(QString::fromLatin1(common::line_break).repeated(2));
}

TestCircuitsWindow::TestCircuitsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("TEST CIRCUITS"));

    auto* picture = new sc::Picture(QSize(451, 207), draw_test_circuits, this);
    picture->add_caption("Label6", "Winding Resistance Test", { 4, 2, 200, 16 }, true);
    picture->add_caption("Label1", "DC Power Supply", { 10, 84, 120, 16 });
    picture->add_caption("Label4", "DC Voltmeter", { 180, 84, 80, 16 });
    picture->add_caption("Label8", "D.U.T.", { 262, 84, 50, 16 });
    picture->add_caption("Label7", "-3dB Frequency Test", { 4, 106, 200, 16 }, true);
    picture->add_caption("Label2", "Audio Oscillator", { 4, 186, 100, 16 });
    picture->add_caption("Label3", "Small Power Amplifier", { 100, 186, 130, 16 });
    picture->add_caption("Label9", "D.U.T.", { 238, 186, 50, 16 });
    picture->add_caption("Label5", "AC Voltmeter", { 360, 186, 88, 16 });
    // Every name in hot_spots has an entry in hot_spot_help(), so find_if never returns end here.
    // A spot added without a help entry would break that.
    for (const auto& place : hot_spots) {
        const TestCircuitHelp& help = *std::find_if(hot_spot_help().begin(), hot_spot_help().end(),
            [&](const TestCircuitHelp& h) { return QLatin1String(h.hot_spot) == QLatin1String(place.name); });
        QLabel* spot = picture->add_hot_spot(place.name, place.area, QString::fromUtf8(help.heading));
        // help refers into the static vector, so capturing it by reference outlives the window.
        // Both handlers show the same text, so a spot reached by keyboard explains itself just as
        // one under the mouse does.
        common::on_event(spot, QEvent::MouseMove, [this, &help] { hot_spot_mouse_move(help); });
        common::on_keyboard_focus(spot, [this, &help] { hot_spot_mouse_move(help); });
    }

    // Starts with a prompt. Hovering over a spot replaces it, and nothing restores it afterwards.
    m_heading = new QLabel(QStringLiteral("Place the Mouse Cursor Over the Point of Interest"), this);
    m_heading->setObjectName(QStringLiteral("Label19"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_description = new QLabel(
        QStringLiteral(
            "Place the mouse cursor over any section of the above diagrams, and detailed information about the component, settings and measurements will be shown."),
        this);
    m_description->setObjectName(QStringLiteral("Label20"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves eleven lines at the label's own line spacing. With the fixed width of 480 set
    // below, the descriptions wrap inside this space.
    m_description->setMinimumHeight(m_description->fontMetrics().lineSpacing() * 11);

    auto* layout = new QVBoxLayout(this);
    // The picture stays centred. The description, with stretch 1, takes any extra height, so the
    // heading stays directly under the picture.
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_heading);
    layout->addWidget(m_description, 1);
    close_on_escape(this);
    add_close_button(this, layout);
    setFixedWidth(480);
}

void TestCircuitsWindow::hot_spot_mouse_move(const TestCircuitHelp& help)
{
    // The heading and the description are replaced together, so they always describe the same hot
    // spot.
    m_heading->setText(QString::fromUtf8(help.heading));
    m_description->setText(description(help));
}

} // namespace transformer
