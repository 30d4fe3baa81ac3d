#include "barvion/keyboard_help.h"

namespace barvion {

std::string_view keyboard_help_text()
{
    return "Keys of the Barvion Calculator\n"
           "\n"
           "Fields and buttons\n"
           "Tab and Shift+Tab move from Vref and LED Current to Calculate Ideal, then from R1 and R2 to Calculate Actual, and round again.\n"
           "Enter in Vref or LED Current presses Calculate Ideal; Enter in R1 or R2 presses Calculate Actual.\n"
           "Enter or Space on a button presses it.\n"
           "Alt+I: Calculate Ideal.\n"
           "Alt+A: Calculate Actual.\n"
           "\n"
           "Menus\n"
           "Alt+F opens the File menu, Alt+E the Edit menu, Alt+D the Design menu and Alt+H the Help menu; in an open menu, the underlined letter of an item chooses it, and Esc closes the menu.\n"
           "Ctrl+N: File > New, which empties the four fields.\n"
           "Ctrl+O: File > Open..., a design saved before.\n"
           "Ctrl+S: File > Save.\n"
           "Ctrl+Shift+S: File > Save As...\n"
           "Alt+F, R, then 1 to 9: File > Recent, a design opened lately.\n"
           "Ctrl+Q: File > Exit.\n"
           "Ctrl+Z: Edit > Undo, which puts back the fields as they were before the last calculation, pair used, New or Open. In a field you have typed into, Ctrl+Z first undoes your typing there. A field you typed into after the step keeps what you typed.\n"
           "Ctrl+Shift+Z or Ctrl+Y: Edit > Redo.\n"
           "Alt+D, P: Design > Find Pairs..., the best pairs of a resistor series for Vref and LED Current.\n"
           "Alt+D, T: Design > Tolerance..., the spread that R1, R2 and the chip give.\n"
           "F1: Help > Keyboard, this list.\n"
           "\n"
           "Other windows\n"
           "Esc closes the Find Pairs, Tolerance and Keyboard windows; the main window stays.\n";
}

} // namespace barvion
