/*
 * Checks the quick-help text: its first and last words, and that all 48 line ends are CR LF pairs
 * with no lone CR or LF. It also checks that each block meets the next through exactly the line
 * ends listed in joins, with each join found once.
 */
#include "tobrin/quick_help.h"

#include <gtest/gtest.h>

#include <algorithm>

using tobrin::quick_help_text;

namespace {

// Counts matches that do not overlap, searching on from the end of each one: "\r\n\r\n" is found
// once in "\r\n\r\n\r\n".
size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(QuickHelp, BlocksAreJoinedByTheirLineEnds)
{
    const std::string text = quick_help_text();
    EXPECT_TRUE(
        text.starts_with("tobrin - A Simple Job Scheduler for Windows 95 (TM)\r\n\r\ntobrin will run"));
    EXPECT_TRUE(text.ends_with("Alt with the underlined letter opens a menu."));
    // Equal counts of CR LF pairs, CRs and LFs mean every CR is directly followed by an LF.
    EXPECT_EQ(count_of(text, "\r\n"), 48u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 48);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 48);

    // A count of exactly one for each join also shows that the join is not repeated anywhere else
    // in the text.
    const char* joins[] = {
        "were to crash.  \r\n\r\nDOS batch files",
        "the program finishes.\r\n\r\n\r\nTo optimize an MS-DOS program:\r\n1   In My Computer, click the icon for the program.\r\n2   On the File menu, click Properties.\r\nThe settings you",
        "won't be used.\r\n\r\nTips (from Windows Help) :\r\nTo specify whether",
        "the above preocedure creates.  Once located",
        "from Monday to Friday\r\n\r\nIMPORTANT - ",
        "if required for safety\r\n\r\nAlso note that programs are run asynchronously.  If it important",
        "or '.bat')\r\n\r\nKeyboard:\r\nTab and Shift+Tab",
        "F4 or Alt+Down opens the file browser",
        "F1 shows the help of the label above its column",
    };
    for (const char* join : joins)
        EXPECT_EQ(count_of(text, join), 1u) << join;
}

} // namespace
