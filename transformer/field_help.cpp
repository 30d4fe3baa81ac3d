#include "transformer/field_help.h"

#include "common/text_file.h"

#include <algorithm>

namespace transformer {

namespace {

struct FieldHelp {
    std::string_view control;
    std::vector<std::string_view> paragraphs;
};

const std::vector<FieldHelp>& help_table()
{
    static const std::
        vector<FieldHelp>
            table {
                { "Label1",
                    { "Measure the resistance of the primary winding as accurately as possible.",
                        "Enter the value (in ohms) here.", "Click the label for the test circuits." } },
                { "Label2",
                    { "Measure the resistance of the secondary winding as accurately as possible.",
                        "Enter the value (in ohms) here.", "Click the label for the test circuits." } },
                { "Label5",
                    { "Measure the secondary voltage, with no load. In the case of a centre tapped or dual winding transformer, measure the total voltage.  Enter the value in volts." } },
                { "Label7",
                    { "Enter the manufacturers claimed/stated full load voltage.",
                        "In the case of a centre tapped or dual winding transformer, enter the total voltage.  For example, a 30-0-30V transformer will be entered as 60V. Enter the value in volts." } },
                { "Label13",
                    { "Enter the manufacturers claimed/stated Volt-Amp (VA) rating for the transformer.",
                        "If the transformer is rated in Watts, enter that value. When this is completed, a recommended load resistance will be shown for measuring the leakage reactance (-3dB Frequency)." } },
                { "Label9",
                    { "Connect a signal generator to a suitable amplifier, as shown in the Test Circuits section.  Complete deatails of the test are available.",
                        "A load resistance nust be used for this test (see next step).  To ignore this parameter, leave blank (NOTE: some figures will be wrong!)",
                        "Click the label for the test circuits." } },
                { "Label11",
                    { "When performing the above test for the -3dB frequency, a load resistance is connected to the transformer secondary.  See the test circuit for full details of the measurement.",
                        "Enter the resistance value actually used.  To ignore, leave blank. The value inserted may be overwritten if you use a different value.",
                        "Click the label for the test circuits." } },
                { "Label14",
                    { "Enter the expected maximum output current in Amps.",
                        "This value assumes an approximately 'ideal' transformer, but due to the way this is calculated by the program, the actual value shown under 'DC Conditions' will be very close to the value you specify here." } },
                { "Label47",
                    { "This is the equivalent load resistance that will be placed across the transformer for the calculations.  You cannot change this field, except by varying the secondary current.  This field will be updated automatically." } },
                { "Label16",
                    { "Enter the size of the filter capacitors you will use, in uF (microfarads).",
                        "The higher the capacitance, the lower the ripple voltage will be. A good first approximation is obtained by using 3,000uF/A for 50Hz mains, or 2,400uF/A for 60Hz.",
                        "This will give a ripple voltage of around 2V P-P.  Higher capacitance may naturally be used." } },
                { "Label51",
                    { "Select your mains voltage and frequency. These values should match the mains power supply with which the transformer will be used." } },
                { "Label18",
                    { "This is the actual RMS voltage at the secondary, when subjected to the specified load.",
                        "This value will always read higher than expected because of waveform distortion caused by the filter capacitor changing current." } },
                { "Label20",
                    { "This is the actual RMS current in the secondary, when subjected to the specified load.",
                        "The actual value will appear lower than expected because of waveform distortion caused by the rectifier and filter capacitors." } },
                { "Label22",
                    { "The voltage drop, referred to the no load voltage, when subjected to the specified load.",
                        "This is the RMS value, but the peak value will be (much) higher, depending on transformer charactistics." } },
                { "Label24",
                    { "Actual (DC) regulation, with a bridge rectifier and filter capacitor and a DC load.",
                        "The value shown will be depressing bad with high currents, however this is quite normal with all transformers." } },
                { "Label26",
                    { "Nominal regulation, when subjected to a resistive load.  This is the way that regulation is always stated in specification sheets, but is never achieved in practice when rectifiers and filter capacitors are used." } },
                { "Label28",
                    { "Leakage inductance is the result of an imperfect magnetic circuit, where some of the magnetic flux 'leaks' out of the circuit (the transformer core), and therefore does not affect both primary and secondary windings equally." } },
                { "Label30",
                    { "Copper losses are the the resistive losses in the transformer.  All copper loss is converted into heat, and it is this that causes a transformer to get hot when heavily loaded.",
                        "This field will turn red if the copper loss exceeds 15% of the VA rating. To account for the temperature coefficient of copper, the primary and secondary resistances will be increased, and the calculation re-run." } },
                { "Label32",
                    { "The primary current that flows when/if the secondary is short-circuited.",
                        "This is a fault condition, and some small transformers will not cause the fuse to blow as the current increase is too small." } },
                { "Label43",
                    { "The primary current, when the secondary is loaded with the present parameters (see DC Conditions section).",
                        "This will change depending on the primary voltage selected.  Note that normal magnetising current is not included, so the value shown will be slightly lower than the actual current." } },
                { "Label50",
                    { "The peak amplitude of the (distorted) AC secondary current.  This value is approximate, but will give a reasonably accurate figure for most transformers.",
                        "Very small (or very large) transformers may show values that are higher or lower than the measured values." } },
                { "Label45",
                    { "The actual Volt-Amps (VA) with the present load applied.  If greater than the transformer rating, the duty cycle must be observed.." } },
                { "Label34",
                    { "The peak value of the DC voltage at the output of the capacitor filter.  This will always be lower than expected at any appreciable load, because of the regulation factor of the transformer when operated into a bridge rectifier and filter cap.",
                        "Double click the value box or label to convert to +/- supply voltages.",
                        "This is reset with each new calculation!" } },
                { "Label36",
                    { "When you entered the secondary load current, this assumed that regulation was ideal - naturally this is not the case.  The load current shown here is based on the current you specified, but takes regulation factor into account." } },
                { "Label38",
                    { "Ripple voltage is always present, and is greater as load current is increased, or capacitance is reduced.  A value of 2V P-P or less is generally quite acceptable for power amplifiers." } },
                { "Label40",
                    { "Duty cycle applies if the transformer is operated at higher than its rated load.", "Because this causes the transformer to get hot, time (with little or no load) must be allowed so the transformer can cool down again.  For example, a duty cycle of 50% means that for 15 seconds of maximum load, 15 seconds at no load must be allowed - this may be repeated indefinitely.  The total time period should not exceed 30 seconds!" } },
                { "Command1",
                    { "Once all input fields have been completed, press ALT-C or click [&Calculate] to see the results." } },
                { "Command2",
                    { "To clear all results for a new calculation, press ESC or click [Clear &All].  Note that all entries will be lost." } },
                { "Command3", { "Press [E&xit] to quit the program." } },
                { "Command4",
                    { "If your calculation resulted in a high-temperature condition, [&Reset] will restore the original primary and secondary resistances." } },
                { "Label42",
                    { "Instructions and comments will appear here when you place the mouse cursor over any of the data input or output field labels.",
                        "The purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer.  Note that the input fields marked * are the ONLY optional values." } },
            };
    return table;
}

} // namespace

const std::vector<std::string_view>& field_help_controls()
{
    static const std::vector<std::string_view> controls = [] {
        std::vector<std::string_view> names;
        for (const auto& row : help_table())
            names.push_back(row.control);
        return names;
    }();
    return controls;
}

std::string field_help_text(std::string_view control)
{
    auto row = std::find_if(help_table().begin(), help_table().end(),
        [&](const FieldHelp& help) { return help.control == control; });
    if (row == help_table().end())
        return {};
    std::string text;
    for (const auto& paragraph : row->paragraphs) {
        if (!text.empty())
            text += std::string(common::line_break) + common::line_break;
        text += paragraph;
    }
    return text;
}

bool opens_test_circuits(std::string_view control)
{
    return control == "Label1" || control == "Label2" || control == "Label9" || control == "Label11";
}

} // namespace transformer
