#include "bogus/keyboard_help.h"

namespace bogus {

std::string_view keyboard_help_text()
{
    return "Keys of the Bogus E-Mail Webpage Generator\n"
           "\n"
           "Fields and buttons\n"
           "Tab and Shift+Tab move through Random Names, the page fields and the two buttons.\n"
           "Space ticks or clears Random Names when it has the focus.\n"
           "Enter anywhere in the window: Create Page. Enter or Space on a button presses that button.\n"
           "Esc anywhere in the window: Exit, which ends the program at once, without a question. A page being written is abandoned.\n"
           "Alt+C: Create Page.\n"
           "Alt+X: Exit.\n"
           "A double click in a field empties it, except in the paragraph count (Filesize).\n"
           "\n"
           "Menus\n"
           "Alt+F opens the File menu and Alt+H the Help menu; in an open menu, the underlined letter of an item chooses it, and Esc closes the menu.\n"
           "Alt+F, R: File > Randomise Wordfile, a new extract of the word file.\n"
           "Alt+F, S: File > Create Site..., a whole linked site in a folder.\n"
           "Alt+F, L: File > Look Up Addresses..., the pages that gave out the addresses in a mail.\n"
           "Ctrl+Q: File > Exit.\n"
           "F1: Help > Keyboard, this list.\n"
           "Alt+H, A: Help > About.\n"
           "\n"
           "Other windows\n"
           "In every window, Alt with the underlined letter of a caption or button goes to that field or presses that button.\n"
           "Look Up Addresses: Alt+T goes to the text, Alt+L looks it up, Alt+A goes to the addresses found, Alt+E exports them and Alt+C or Esc closes the window.\n"
           "Create Site: Enter or Alt+C creates the site; Esc or Cancel stops a site being written, or closes the window.\n"
           "About and Keyboard: Esc or Alt+C closes the window; the main window stays.\n";
}

} // namespace bogus
