#include "transformer/help_text.h"

#include "common/text_file.h"

namespace transformer {

const std::vector<HelpItem>& help_items()
{
    static const std::vector<HelpItem> items {
        { "                                           TRANSFORMER HELP INFORMATION", 1 },
        { "INTRODUCTION", 1 },
        { "Before the program can do its work, a few measurements must be made on the transformer.  Most of them are straightforward, but each must be made as accurately as you can, or the results will be meaningless." },
        { "A centre tapped transformer is measured across the whole secondary, from one end of the winding to the other.  A transformer with two separate secondaries should first be connected the way it will be used (in series or in parallel), and then measured." },
        { "UNLOADED SECONDARY VOLTAGE", 1 },
        { "Connect the primary to the mains and measure the secondary voltage with nothing connected to it.  The mains is rarely exactly at its rated value, so when it is lower or higher than the rated primary voltage the reading must be corrected." },
        { "For example, the secondary reads 50V AC, but the mains is 230V instead of the rated 240V.  Use the following calculation ..." },
        { "   X = Vn / Vm", 1 },
        { "where Vn is nominal rated voltage, Vm is measured voltage.  For example ..." },
        { "   X = 240 / 230 = 1.043" },
        { "   Vs = Vsm * X" },
        { "where Vsm is measured secondary voltage, and Vs is real secondary voltage.", 1 },
        { "   Vs = 50 * 1.043 = 52.17" },
        { "NOTE: BE EXTREMELY CAREFUL WHEN MEASURING MAINS VOLTAGE.  THE MAINS CAN DELIVER A FATAL SHOCK.  USE PROPERLY INSULATED PROBES, KEEP YOUR FINGERS AWAY FROM EVERY EXPOSED CONNECTION, AND IF YOU ARE NOT SURE WHAT YOU ARE DOING, DO NOT DO IT.  MISTAKES CAN KILL!" },
        { "WINDING RESISTANCES", 1 },
        { "The primary and secondary winding resistances are measured first.  On small transformers this is easy with an ordinary ohmmeter, but the windings of large transformers have so little resistance that an ohmmeter cannot read it accurately." },
        { "Use a meter made for low resistances, or pass a known current (say 1A) from a power supply through the winding and measure the voltage across it, as shown on the test circuits page (menu Help, Circuit, Test Circuits).  At 1A, each volt across the winding is one ohm." },
        { "WARNING: Always turn the power supply down to zero, or switch it off, before you disconnect the winding.  Breaking the current through a transformer winding produces a large back EMF, which can give you a severe electric shock." },
        { "Once both resistances have been measured, enter them in the Primary Resistance and Secondary Resistance fields." },
        { "LEAKAGE REACTANCE", 1 },
        { "This measurement needs a small power amplifier, an audio oscillator and a meter that stays accurate at high frequencies.  Check that all three work properly up to 50kHz before you start." },
        { "Connect the amplifier to the primary, and connect the meter and a load resistor across the secondary.  The value of the load resistor is given on the test circuits page." },
        { "When the secondary voltage and VA rating have been entered, the program suggests the resistor value automatically, but it will not be a standard value.  Use the nearest value you have, and enter the value actually used." },
        { "Set the oscillator to about 100Hz and adjust the amplifier for a reading of 70mV across the load resistor." },
        { "Raise the frequency until the meter reads 50mV (or 5mV if you started from 7mV).  Enter that frequency as the -3dB frequency, together with the value of the load resistor." },
        { "REMAINING ENTRIES", 1 },
        { "The full load secondary voltage and the VA rating are published by the maker.  When the transformer is rated in Watts, enter that figure instead: for this program it is roughly the same as the VA rating." },
        { "SECONDARY LOAD CURRENT", 1 },
        { "The program is mainly meant to show the DC supply that a bridge rectifier and filter capacitors will give.  This kind of load is much harder on a transformer than a resistive load of the same power." },
        { "The load current you specify will rarely be reached in practice.  Try both the quiescent current and the full power current of your circuit to see the range over which the supply will work." },
        { "To find the maximum current, first find the maximum AC current that flows in the load (a loudspeaker, for example)." },
        { "For example, for an amplifier rated at 100W into 8 Ohms, the worst case supply current is found with the following formula:",
            1 },
        { "    I = sqrt (P * R) / R", 1 },
        { "    I = sqrt (100 * 8) / 8 = 3.5A" },
        { "This gives a typical figure that is slightly pessimistic; it is an estimate, not an exact calculation." },
        { "FILTER CAPACITANCE", 1 },
        { "Enter the capacitance you intend to use.  If the calculated ripple is too high, increase the capacitance and calculate again." },
        { "As a rule of thumb, 3000uF per Amp DC at 50Hz, or 2400uF per Amp DC at 60Hz, gives about 2.5V peak-to-peak ripple." },
        { "OUTPUT RESULTS", 1 },
        { "Press Enter or click Calculate.  The results are an approximation of the way the transformer behaves with the load you specified." },
        { "Not every parameter can be calculated from the figures available, so the results are a best guess.  They are close enough to show whether a transformer suits the job." },
        { "LOADED VOLTAGE - the RMS voltage at the secondary with the specified load connected." },
        { "LOADED CURRENT - the RMS current in the secondary with the specified load connected." },
        { "VOLTAGE DROP - how far the secondary voltage falls below its no load value with the specified load." },
        { "REGULATION FACTOR - the regulation of the DC supply, with a bridge rectifier, filter capacitor and DC load.  It is always much worse than the nominal regulation." },
        { "NOMINAL REGULATION - the regulation with a resistive load, which is the way transformer makers state it." },
        { "LEAKAGE INDUCTANCE - worked out from the -3dB frequency and the load resistance used to measure it." },
        { "COPPER LOSS - the power lost as heat in the resistance of the windings.  When it exceeds 10% of the VA rating the transformer will run hot and its copper resistance will rise, so the program raises both winding resistances by 20%, runs the calculation again and shows a warning.  Reset restores the resistances you entered." },
        { "PRIMARY CURRENT - the current drawn from the mains with the present load.  The magnetising current is not included." },
        { "SHORT CIRCUIT CURRENT - the primary current that flows if the secondary is short-circuited." },
        { "DC CONDITIONS", 1 },
        { "These figures are the DC voltage, the DC current and the ripple at the specified load.  They are found by an iterative process, so the calculation may take a moment." },
        { "RECTIFIED DC (APPROX) - the peak DC voltage across the filter capacitor.  The minimum DC voltage is this peak value minus the ripple voltage." },
        { "For example, a peak of 22V with 2V peak-to-peak ripple gives a minimum of 20V." },
        { "AT DC LOAD CURRENT - the DC current actually reached, once the regulation of the transformer is taken into account." },
        { "RIPPLE VOLTAGE - the peak-to-peak ripple across the filter capacitor, at twice the mains frequency.  Up to about 2V P-P is quite acceptable for power amplifiers." },
        { "Experiment with the capacitor size to see how the ripple changes." },
        { "DUTY CYCLE - a transformer can be overloaded for periods of less than 30 seconds, to between 150% and 500% of its rated VA depending on its design." },
        { "A duty cycle of 50% means that the full load may be applied for half of the time.  The whole period should not exceed 30 seconds, and there must be no load between the overloads." },
        { "Duty cycles below 100% are not recommended for linear power supplies.  The Duty Cycle box turns red whenever the duty cycle is below 100%." },
        { "KEYBOARD", 1 },
        { "Tab and Shift+Tab move from field to field; the Instructions panel explains the caption of the field the keyboard reaches, as it does for the caption under the mouse.  Enter calculates, as Calculate does, and Esc clears every field, as Clear All does.  Alt with the underlined letter presses a button or opens a menu." },
        { "Ctrl+N starts a new transformer with every field empty (File - New), Ctrl+O loads a transformer (File - Load), Ctrl+S saves it (File - Save), Ctrl+P prints the window (File - Print) and Ctrl+Q ends the program (File - Exit).  Ctrl+Z takes back the last change the program made to the fields, such as a calculation, Clear All, New, Reset or a loaded file (Edit - Undo), and Ctrl+Shift+Z or Ctrl+Y makes it again (Edit - Redo); what you have typed into a field since stays.  In a field you are typing in, Ctrl+Z first undoes your typing there." },
        { "In the Help, Equivalent Circuit and Test Circuits windows, Tab reaches each point of interest of the diagram in turn and shows its information, as the mouse does; Esc closes the window." },
        { "VALUES THAT ARE NOT CALCULATED", 1 },
        { "The magnetising current (iron loss) is ignored.  The error this causes is small for toroidal and larger E-I transformers, but greater for small E-I transformers." },
        { "Small transformers (under 20VA) should be run at no more than about 70% of their rating." },
        { "TRANSFORMER Version 1.0 - 07 Feb 2004" },
        { "" },
    };
    return items;
}

std::string help_text()
{
    std::string text;
    for (const auto& item : help_items()) {
        text += item.text;
        for (int i = 0; i < item.breaks; ++i)
            text += common::line_break;
    }
    return text;
}

} // namespace transformer
