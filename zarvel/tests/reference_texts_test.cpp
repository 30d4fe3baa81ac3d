/*
 * Pins the two reference texts line by line. preferred_text() and octaves_text() must join lines
 * with CR LF and must not end with a newline. split_lines breaks a text only at CR LF, so a stray
 * lone LF or CR would stay inside a line and fail the comparison. The line counts here (37 and 27)
 * are the same ones the window tests expect.
 */
#include "zarvel/reference_texts.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zarvel;

namespace {

// For example, "a\r\nb" gives {"a", "b"} and an empty text gives {""}. A trailing CR LF would add
// an empty last line, which the ends_with checks rule out.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        // When no CR LF is left, end is npos and end − start is huge, but substr clamps the count
        // to the rest of the string, so the last line is taken whole.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        // Skips both characters of the CR LF pair.
        start = end + 2;
    }
}

} // namespace

TEST(ReferenceTexts, PreferredValuesLineByLine)
{
    std::string text = preferred_text();
    EXPECT_FALSE(text.ends_with("\n"));
    // The first LF must sit right after a CR. This checks only the first line break; the later
    // ones are covered by split_lines giving the exact lines.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines are joined with CR LF";
    std::vector<std::string> lines = split_lines(text);
    // The 37 lines are six heading lines, 25 value rows at indices 6 to 30, then a blank line and
    // the notes at 31 to 36.
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], "For an explanation, see the end of this form");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Use the E12 series for capacitors, and the E24 series for resistors");
    EXPECT_EQ(lines[4], "E12   E24");
    EXPECT_EQ(lines[5], "---------");
    const std::vector<std::string> values { "1.0   1.0", "      1.1", "1.2   1.2", "      1.3", "1.5   1.5",
        "      1.6", "1.8   1.8", "      2.0", "2.2   2.2", "      2.4", "2.7   2.7", "      3.0",
        "3.3   3.3", "      3.6", "3.9   3.9", "      4.3", "4.7   4.7", "      5.1", "5.6   5.6",
        "      6.2", "6.8   6.8", "      7.5", "8.2   8.2", "      9.1", "10    10" };
    // Each row has the E12 value, three spaces, then the E24 value. Rows with no E12 value are
    // padded with six spaces so the E24 column lines up.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 31), values);
    EXPECT_EQ(lines[31], "") << "one empty line after 10    10";
    EXPECT_EQ(lines[32],
        "Preferred Component Values are those which are 'standard' within a particular component range.");
    EXPECT_EQ(lines[34],
        "Those shown here are the most commonly available (there is an E96 range for resistors, too - 96 values per decade! - not shown here).");
    EXPECT_EQ(lines[36],
        "Only one decade is shown, this may be Ohms, 10's of Ohms, 100's of Ohms, k Ohms (or nF - NanoFarads), etc.");
    // Blank separator lines between the closing notes.
    for (int empty : { 3, 33, 35 })
        EXPECT_EQ(lines[size_t(empty)], "") << empty;
}

TEST(ReferenceTexts, OctavesLineByLine)
{
    std::string text = octaves_text();
    EXPECT_FALSE(text.ends_with("\n"));
    std::vector<std::string> lines = split_lines(text);
    const std::vector<std::string> expected {
        "There are industry standard frequencies for equalisers and analysers.  These (and the ideal Q for each) are shown below.",
        "",
        "1/3 octave systems will typically use the following frequencies (all frequencies in Hertz) ...",
        " 25    31    40    50    63",
        " 80   100   125   160   200",
        "250   315   400   500   630",
        "800   1k0   1k2   1k6   2k0",
        "2k5   3k2   4k0   5k0   6k3",
        "8k0   10k   12k   16k   20k",
        "",
        "1/2 octave systems will typically have something like the following sequence ...",
        " 31    44    63    87   125",
        "175   250   350   500   700",
        "1k0   1k4   2k0   2k8   4k0",
        "5k6   8k0   11k   16k",
        "",
        "Octave band systems will generally follow the sequence ...",
        " 31    63   125   250   500",
        "1k0   2k0   4k0   8k0   16k",
        "",
        "Q (Quality factor) is a measure of the bandwidth of a filter.  The Q of a bandpass is normally measured by dividing the centre (resonant) frequency by the bandwidth (-3db).",
        "",
        "For equalisers, the Q must be matched to the filter type - for a 1/3 Octave band EQ, the filters need a Q of about 4.  For a Q of 4 at 1kHz, this represents a bandwidth of 250Hz (1000/250=4), which places the -3dB frequencies at about 897Hz and 1147Hz.",
        "",
        "The overlap of the filters should be such that they have a maximum ripple of 3dB, so typically a 1/2 Octave filter system will use a Q of about 3 and an Octave band equaliser will have a Q of 2.",
        "",
        "Note that the above is only an estimate, and the requirements will vary for different applications.  Some degree of experimentation will usually be needed to find the exact combination that works to your liking.",
    };
    // Comparing whole vectors shows every differing line at once, including the count of 27.
    EXPECT_EQ(lines, expected);
}
