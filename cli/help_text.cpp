#include "help_text.h"

#include "parameter_names.h"

namespace veltrane::cli {

std::string help_text()
{
    return R"(usage: veltrane-table [NAME=VALUE...] [OPTION...]

Computes the interaction energy of two colloid particles, as the Veltrane window does, and
writes it to the standard output (or to FILE with -o). Parameters are given by name; those
not given keep the starting values of the window (two spheres of 10 nm, electrostatic, erg,
separations 0.1 to 20 nm by 0.1 nm). Every value is read and range-tested as the window's
input form does.

Parameters:
  shape=sphere|cylinder|plate      repulsion=electrostatic|steric      unit=erg|kT
  radius1, radius2, length         nm (a plate pair has one radius: radius1)
  Hamaker                          1e-13 erg, from 0.1 to 100
  temperature_c                    degrees Celsius, -273 or above
  ion_conc                         mol/L                    (electrostatic)
  cation_valence, anion_valence,   whole numbers            (electrostatic)
  dielectric, zeta                 zeta in mV, whole        (electrostatic)
  solvent_MW, dispersant_MW,       adl_thickness in nm,     (steric)
  adl_thickness, adl_conc,         adl_conc in %, below 50
  interaction                      chi                      (steric)
  min_d, max_d, step               the separations, nm; max_d at most 100

Output (one of):
  (default)            the energy table as CSV, byte for byte as "Export Data" writes it
  --digits=full        the table with every number in its shortest round-trip form
                       instead of five significant digits
  --characteristics    energy barrier, secondary minimum, Debye length or overlap onset, and
                       for spheres the stability ratio W, every number in full digits
  --sweep NAME=FROM:TO:COUNT[:log]
                       one CSV line of characteristics per set: COUNT values of NAME from
                       FROM to TO, evenly spaced or, with :log, evenly spaced in their
                       logarithm. Repeat it to sweep several numbers: the sets are every
                       combination, the first sweep outermost. Computed on every core.
  --ccc                the critical coagulation concentration in mol/L: the electrolyte
                       concentration, from 1e-6 to 10 mol/L, at which the energy barrier
                       falls to 0 (electrostatic only; ion_conc is searched, not given)
  --json               characteristics, sweep lines or --ccc as JSON
  -o FILE, --output=FILE
                       write FILE whole or not at all, instead of the standard output;
                       a write-protected FILE is refused; -o - is the standard output,
                       and a device or FIFO is written directly
  -h, --help           this text

Exit status: 0 done; 1 the output could not be written, --ccc found no concentration, or
the memory ran out; 2 a word or a value was refused (one line on stderr names the parameter,
the value and the reason), and nothing was written. A closed pipe ends the program by SIGPIPE.

Examples:
  veltrane-table > default.csv
  veltrane-table shape=cylinder radius1=10 radius2=10 length=100 repulsion=steric unit=kT
  veltrane-table radius1=50 radius2=50 zeta=-30 ion_conc=0.05 --digits=full -o fine.csv
  veltrane-table unit=kT --characteristics --json
  veltrane-table unit=kT --sweep ion_conc=0.001:0.1:50:log
  veltrane-table unit=kT --sweep ion_conc=0.001:0.1:20:log --sweep zeta=20:80:7 -o map.csv
  veltrane-table cation_valence=2 anion_valence=2 --ccc

Names: )" + model::parameter_names() +
           "\n";
}

}  // namespace veltrane::cli
