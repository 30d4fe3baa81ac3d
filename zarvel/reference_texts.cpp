#include "zarvel/reference_texts.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace zarvel {

namespace {

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// One row of band centres: each entry right-aligned three characters wide,
// three spaces between the columns.
std::string frequency_row(std::initializer_list<std::string_view> entries)
{
    std::string row;
    for (std::string_view entry : entries) {
        if (!row.empty())
            row += "   ";
        row.append(entry.size() < 3 ? 3 - entry.size() : 0, ' ');
        row += entry;
    }
    return row;
}

struct PreferredValue {
    std::string_view value;
    bool in_e12;
};

// One decade of E24; every other value also belongs to E12.
constexpr PreferredValue e24_decade[] = {
    { "1.0", true },
    { "1.1", false },
    { "1.2", true },
    { "1.3", false },
    { "1.5", true },
    { "1.6", false },
    { "1.8", true },
    { "2.0", false },
    { "2.2", true },
    { "2.4", false },
    { "2.7", true },
    { "3.0", false },
    { "3.3", true },
    { "3.6", false },
    { "3.9", true },
    { "4.3", false },
    { "4.7", true },
    { "5.1", false },
    { "5.6", true },
    { "6.2", false },
    { "6.8", true },
    { "7.5", false },
    { "8.2", true },
    { "9.1", false },
    { "10", true },
};

} // namespace

std::string preferred_text()
{
    std::vector<std::string> lines {
        "For an explanation, see the end of this form",
        "",
        "Use the E12 series for capacitors, and the E24 series for resistors",
        "",
        "E12   E24",
        "---------",
    };
    // The E12 column is six characters wide, blank where E24 alone has the value.
    for (const auto& entry : e24_decade) {
        std::string line(entry.in_e12 ? entry.value : std::string_view {});
        line.resize(6, ' ');
        line += entry.value;
        lines.push_back(line);
    }
    lines.insert(lines.end(),
        {
            "",
            "Preferred Component Values are those which are 'standard' within a particular component range.",
            "",
            "Those shown here are the most commonly available (there is an E96 range for resistors, too - 96 values per decade! - not shown here).",
            "",
            "Only one decade is shown, this may be Ohms, 10's of Ohms, 100's of Ohms, k Ohms (or nF - NanoFarads), etc.",
        });
    return join_lines(lines);
}

std::string octaves_text()
{
    return join_lines({
        "There are industry standard frequencies for equalisers and analysers.  These (and the ideal Q for each) are shown below.",
        "",
        "1/3 octave systems will typically use the following frequencies (all frequencies in Hertz) ...",
        frequency_row({ "25", "31", "40", "50", "63" }),
        frequency_row({ "80", "100", "125", "160", "200" }),
        frequency_row({ "250", "315", "400", "500", "630" }),
        frequency_row({ "800", "1k0", "1k2", "1k6", "2k0" }),
        frequency_row({ "2k5", "3k2", "4k0", "5k0", "6k3" }),
        frequency_row({ "8k0", "10k", "12k", "16k", "20k" }),
        "",
        "1/2 octave systems will typically have something like the following sequence ...",
        frequency_row({ "31", "44", "63", "87", "125" }),
        frequency_row({ "175", "250", "350", "500", "700" }),
        frequency_row({ "1k0", "1k4", "2k0", "2k8", "4k0" }),
        frequency_row({ "5k6", "8k0", "11k", "16k" }),
        "",
        "Octave band systems will generally follow the sequence ...",
        frequency_row({ "31", "63", "125", "250", "500" }),
        frequency_row({ "1k0", "2k0", "4k0", "8k0", "16k" }),
        "",
        "Q (Quality factor) is a measure of the bandwidth of a filter.  The Q of a bandpass is normally measured by dividing the centre (resonant) frequency by the bandwidth (-3db).",
        "",
        "For equalisers, the Q must be matched to the filter type - for a 1/3 Octave band EQ, the filters need a Q of about 4.  For a Q of 4 at 1kHz, this represents a bandwidth of 250Hz (1000/250=4), which places the -3dB frequencies at about 897Hz and 1147Hz.",
        "",
        "The overlap of the filters should be such that they have a maximum ripple of 3dB, so typically a 1/2 Octave filter system will use a Q of about 3 and an Octave band equaliser will have a Q of 2.",
        "",
        "Note that the above is only an estimate, and the requirements will vary for different applications.  Some degree of experimentation will usually be needed to find the exact combination that works to your liking.",
    });
}

std::string keyboard_text()
{
    return join_lines({
        "The keys of the main window.",
        "",
        "Alt and a menu's underlined letter open the menu; the underlined letter of an item then chooses it. The keys on the right choose the item at any time.",
        "",
        "File menu (Alt+F)",
        "  N   New                       Ctrl+N",
        "  O   Open...                   Ctrl+O",
        "  S   Save                      Ctrl+S",
        "  A   Save As...                Ctrl+Shift+S",
        "  R   Recent",
        "  X   Exit                      Ctrl+Q",
        "",
        "Edit menu (Alt+E)",
        "  U   Undo                      Ctrl+Z",
        "  R   Redo                      Ctrl+Shift+Z, Ctrl+Y",
        "",
        "Design menu (Alt+D)",
        "  2   Snap to E12",
        "  4   Snap to E24",
        "  9   Snap to E96",
        "  F   Frequency Response...",
        "  E   Export SPICE Netlist...",
        "  A   Find Parts...",
        "  T   Tolerance...",
        "",
        "Help menu (Alt+H)",
        "  O   Octaves",
        "  P   Preferred Values",
        "  K   Keyboard",
        "  A   About",
        "",
        "Buttons",
        "  Alt+R   Calculate R",
        "  Alt+F   Calculate F",
        "  Alt+C   Clear",
        "  Alt+X   Exit",
        "  Enter or Space presses the button that has the focus.",
        "",
        "Fields",
        "  Enter in Freq (Hz), Gain, Q or Cap (nF) presses Calculate R.",
        "  Enter in R1 (k), R2 (k) or R3 (k) presses Calculate F.",
        "  Tab and Shift+Tab go to the next and the previous field or button.",
        "  A double click empties a field.",
        "  Ctrl+Z in a field first undoes the typing there; once there is none left, it undoes the last change a calculation, a snap or a file made to the fields.",
        "",
        "Alt+F belongs to both the File menu and Calculate F, so each press goes on to the other of the two: it either puts the focus on Calculate F, which Enter or Space then presses, or opens the File menu. Enter in R1 (k), R2 (k) or R3 (k) calculates F at once.",
        "",
        "Esc closes this window and every other window the main window opens: Octaves, Preferred Values, About, Frequency Response, Find Parts and Tolerance.",
    });
}

} // namespace zarvel
