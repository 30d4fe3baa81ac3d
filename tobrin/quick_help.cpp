/*
 * Assembles the Quick Help text from a fixed table of paragraphs. Each paragraph is followed by a
 * chosen number of line breaks, and the breaks alone lay out the text: headings and numbered steps
 * sit directly on top of the line below, while ordinary paragraphs are set apart by an empty line.
 * No window code is involved; the caller receives one string and shows it as it is.
 */
#include "tobrin/quick_help.h"

#include "common/text_file.h"

namespace tobrin {

namespace {

// One paragraph or line of the help, and how many line breaks follow it.
struct Block {
    const char* text;
    // 2 leaves an empty line before the next block, 1 puts the next block on the very next line
    // (used after "Keyboard:" and the numbered steps), 3 leaves two empty lines, and 0 on the last
    // block keeps the text from ending in a break.
    int line_ends;
};

// Written exactly as the users have always read them, typing slips included.
constexpr Block blocks[] = {
    { "tobrin - A Simple Job Scheduler for Windows 95 (TM)", 2 },
    { "tobrin will run the displayed program at the set time on a daily basis.  If 'Style' is set to 'Normal' (Norm), then the program will be run in a normal screen window, otherwise it will run as an icon on the Windows Status Bar.",
        2 },
    { "If processor occupancy is a major concern for your application, select Timer-Enable from the menu.  This will disable the time display.  To re-enable it, just click on Timer-Enable again (if there is a tick beside the Enabled menu selection, the time and date will be updated each second).",
        2 },
    { "If you wish to disable a program temporarily, just set its 'Run State' to 'N'.  It will remain disabled until you change it back to 'Y' again.",
        2 },
    { "To select a file from the browser, double-click in the program text box.  Remember to specify any options needed by the program at run-time to achieve the desired result.",
        2 },
    { "To change Style from 'Min' to 'Normal', or the run state from 'N' to 'Y', simply click on the text box for the program you wish to change.",
        2 },
    { "Time is entered in 24 hour format as hh:mm - seconds are not used and must not be entered.  For a job to run every hour, enter the time as 'xx:45' to run at 45 minutes past.  Multiple time entries are not permitted, each must be entered in its own 'Job Entry', so for a program to run 10 times per day, you will have used up all the available space.",
        2 },
    { "To run a program only on specified days, enter the days you want it to run (the default is Sun (1) to Sat (7)).  To run every day, leave the Day field blank, otherwise enter a string of digits (1-7) representing the days you want the program to run.  For example, 23456 will run the selected program from Monday to Friday",
        2 },
    { "IMPORTANT - If the jobs being run do not close automatically, you must remember to close them yourself, otherwise after a time there will be many instances of the task.  This may cause serious system overload, resulting in possible data loss if the machine were to crash.  ",
        2 },
    { "DOS batch files can also be run, but Windows will not close the window completely when the job is complete.  Usually an icon (which has a window 'attached') will be left, stating that the job has finished.",
        2 },
    { "To run a DOS program - or any other that refuses to close properly when finished - you will need to edit its Properties, which then tells Windows what to do when the program finishes.",
        3 },
    { "To optimize an MS-DOS program:", 1 },
    { "1   In My Computer, click the icon for the program.", 1 },
    { "2   On the File menu, click Properties.", 1 },
    { "The settings you specify will be used each time you start the program by double-clicking its icon. If you start the program from an MS-DOS window, these settings won't be used.",
        2 },
    { "Tips (from Windows Help) :", 1 },
    { "To specify whether MS-DOS starts in a full screen or in a window, change the Run properties on the Program tab. Note that some MS-DOS based programs cannot run in a window.",
        2 },
    { "The properties dialog box replaces the PIF Editor used in earlier versions of Windows, but you will still need to track down the PIF file that the above preocedure creates.  Once located, use this instead of the program name to run your program.  This ensures that it can close down properly, and will run from tobrin exactly as you intended.",
        2 },
    { "Note that if you run a program from a 'PIF', any required options must be entered in the Properties-Program-Cmd-line box - options will not work if applied to the PIF instead of the executable program.",
        2 },
    { "For Help on any field on the main form for tobrin, click on the label above the column.", 2 },
    { "To ensure that tobrin runs all the time, a shortcut to it must be installed in the Windows 'Startup' folder.  If this is not done, it must be started manually - this is likely to be dangerous!",
        2 },
    { "All options entered into tobrin are saved automatically when you exit the program.  A manual save can be done from the File-Save menu if required for safety",
        2 },
    { "Also note that programs are run asynchronously.  If it important for your process for one program to wait until the other is finished, make absolutely sure that there is enough time between them to guarantee completion of the first before the second is run.",
        2 },
    { "If errors are encountered, tobrin will write to a log file (tobrin.log) in its designated directory.  The message states the time of the error and the name and options of the program that tobrin tried to run.  In the case of such errors, it will usually be because the program options were incorrectly set, or the specified program was not executable (i.e without an extension of '.com', '.exe' or '.bat')",
        2 },
    { "Keyboard:", 1 },
    { "Tab and Shift+Tab move along a row and on to the next.  In a Path/Program box, F4 or Alt+Down opens the file browser, as a double-click does.  In any box, F1 shows the help of the label above its column, as a click on the label does.  Space in a Style or Run box toggles it, as a click does.",
        2 },
    { "Ctrl+S saves the jobs (File-Save), Ctrl+R runs the job of the selected row now (Job-Run Now), Ctrl+H shows its history (Job-History) and Ctrl+Q ends tobrin (File-Exit).  Alt with the underlined letter opens a menu.",
        0 },
};

} // namespace

// Joins every block in table order, appending common::line_break line_ends times after each. For
// example, the heading block with 2 yields the heading, a break, an empty line and then the next
// paragraph.
std::string quick_help_text()
{
    std::string text;
    for (const Block& block : blocks) {
        text += block.text;
        // A count of 0 skips this loop, so a block with 0 runs straight into whatever follows it.
        for (int i = 0; i < block.line_ends; ++i)
            text += common::line_break;
    }
    // Built fresh on each call from constant data, so every call returns the same text.
    return text;
}

} // namespace tobrin
