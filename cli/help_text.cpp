#include "help_text.h"

#include "energy_terms.h"
#include "parameter_names.h"

namespace veltrane::cli {

namespace {

// Every column a table may have, in their order: "d, vdW, Electrostatic, ..., Total".
std::string every_column()
{
    std::string text = "d";
    for (const model::EnergyTerm* term : model::terms::all) {
        text += ", " + std::string(term->caption);
    }
    return text + ", Total";
}

}  // namespace

std::string help_text()
{
    return R"(usage: veltrane-table [NAME=VALUE...] [OPTION...]

Computes the interaction energy of two colloid particles, as the Veltrane window does, and
writes it to the standard output (or to FILE with -o). Parameters are given by name; those
not given keep the starting values of the window, listed below. Every value is read and
range-tested as the window's input form does, except that values as measured are taken:
zeta, zeta2 and dielectric are real numbers (zeta=-32.4 dielectric=78.4), and the range
reaches max_d=10000 nm. A plate pair has one radius, radius1, and max_d is above min_d,
with step at most their difference. hydrodynamics=honig gives the stability ratio W with
the hydrodynamic drag of Honig, Roebersen and Wiersema (1971) in place of Fuchs' W.
double_layer=nonlinear_potential, nonlinear_charge and nonlinear_regulated solve the
Poisson-Boltzmann equation of two plates without linearisation, in a symmetric z:z
electrolyte, and carry it to the other shapes by Derjaguin's integration; nonlinear_regulated
reads regulation, from 0 (constant potential) to 1 (constant charge).
material1, material2 (same as material1 unless given) and medium work out the Hamaker
constant from the materials (Tabor-Winterton / Lifshitz, one absorption frequency, the mean
of the materials'), in place of Hamaker, which is then not to be given; --materials lists
them with their sources. With medium=water and no dielectric given, the dielectric constant
is water's at the temperature (Malmberg and Maryott 1956: 78.3 at 25 degrees Celsius).

The table's columns follow from the terms the case switches on, in this order:
  )" + every_column() + R"(
each term where the case has it: vdW always; Electrostatic or Steric as repulsion= chooses,
both for repulsion=both; AcidBase where acid_base=van_oss adds the acid-base term of
extended DLVO (van Oss), with acid_base_energy (mJ/m²) and acid_base_length (nm). Total,
their sum, comes last: the default case has four columns, repulsion=both five, and
acid_base=van_oss one more.

Parameters:
)" + model::parameter_table("  ", model::Quoting::bare) +
           R"(
Output (one of):
  (default)            the energy table as CSV, byte for byte as "Export Data" writes it
  --digits=full        the table with every number in its shortest round-trip form
                       instead of five significant digits
  --at FILE            the table at the separations FILE lists (nm, one a line, any order;
                       - for the standard input) instead of the grid's
  --characteristics    energy barrier, secondary minimum, Debye length and/or overlap onset,
                       and for spheres the stability ratio W (Fuchs', or with the drag
                       where hydrodynamics=honig), with its rates of coagulation
                       fast_rate = 2kT(R1 + R2)^2/(3 viscosity R1 R2) and rate =
                       fast_rate/W (m^3/s) and, for equal spheres with particle_conc
                       (per mL) given, half_life = 2W/(fast_rate n0) (s), every number in
                       full digits
  --sweep NAME=FROM:TO:COUNT[:log]
                       one CSV line of characteristics per set: COUNT values of NAME from
                       FROM to TO, evenly spaced or, with :log, evenly spaced in their
                       logarithm. Repeat it to sweep several numbers: the sets are every
                       combination, the first sweep outermost. Computed on every core.
  --ccc                the critical coagulation concentration in mol/L: the electrolyte
                       concentration, from 1e-6 to 10 mol/L, at which the energy barrier
                       falls to 0 (repulsion=electrostatic or both; ion_conc is searched,
                       not given)
  --uncertain NAME=MEAN:SD [NAME=MEAN:SD...]
                       the spread of the characteristics (or, with --ccc, of the critical
                       concentration) by Monte Carlo, on every core: each NAME drawn from
                       the normal distribution of that mean and standard deviation, or
                       the log-normal one of that mean and sd where NAME must be above 0
                       (a radius, ion_conc, Hamaker); per characteristic the mean, sd,
                       the 2.5/50/97.5 % quantiles (linear between the sorted values)
                       and how many samples have none; samples that a range test refuses
                       are counted as refused and left out; --json writes it as JSON
  --samples N          samples of --uncertain (default 10000, at most 1000000)
  --seed N             seed of --uncertain (default 1): a study repeats exactly
  --fit FILE --vary NAME,NAME...
                       fit the case to the measured data FILE holds, varying the fields
                       named (any numeric field: zeta, zeta2, Hamaker, ion_conc, radius1,
                       adl_thickness, ...), every other value as given: the best values,
                       their standard errors, the correlations and chi2 per degree of
                       freedom. FILE is a CSV file headed d(nm),QUANTITY(UNIT)[,sigma]
                       (QUANTITY Total, vdW, Electrostatic, Steric, AcidBase, Energy, Force,
                       F/R or Pressure; UNIT erg, kT, nN, mN/m or kPa, in which the case is
                       computed) or ion_conc(M),W[,sigma] or ion_conc(M),log10_W[,sigma],
                       or critical concentrations valence,ccc(M)[,sigma] (z:z electrolytes
                       by valence; salt,ccc(M) by salt, 2:1; log10_ccc), fitted in log10.
                       -o FILE writes the residuals as CSV, --save-case the case fitted;
                       a field the data cannot see is reported as such, with no error
  --bounds NAME=LOW:HIGH
                       keep a field of --vary between LOW and HIGH (either end may be
                       left empty); repeat it for each field
  --json               characteristics, sweep lines, --ccc or --fit as JSON
  --case FILE          start from the case FILE holds: a case file, or a figure saved by
                       the window; the NAME=VALUE words override its values
  --save-case FILE     also write the case computed to FILE, as a case file (not with
                       --sweep); - is the standard output, with -o for the table
  -o FILE, --output=FILE
                       write FILE whole or not at all, instead of the standard output;
                       a write-protected FILE is refused; -o - is the standard output,
                       and a device or FIFO is written directly
  --materials          the table of materials, with the source of each value
  -h, --help           this text

Exit status: 0 done; 1 the output could not be written, --ccc found no concentration, or
the memory ran out; 2 a word or a value was refused (one line on stderr names the parameter,
the value and the reason), and nothing was written. A closed pipe ends the program by SIGPIPE.

Examples:
  veltrane-table > default.csv
  veltrane-table shape=cylinder radius1=10 radius2=10 length=100 repulsion=steric unit=kT
  veltrane-table radius1=50 radius2=50 zeta=-30 ion_conc=0.05 --digits=full -o fine.csv
  veltrane-table unit=kT --characteristics --json
  printf '0.5\n1\n2\n' | veltrane-table unit=kT --at -
  veltrane-table unit=kT --sweep ion_conc=0.001:0.1:50:log
  veltrane-table unit=kT --sweep ion_conc=0.001:0.1:20:log --sweep zeta=20:80:7 -o map.csv
  veltrane-table cation_valence=2 anion_valence=2 --ccc
  veltrane-table shape=sphere-plate radius1=500 unit=kT --characteristics
  veltrane-table vdw=hamaker double_layer=bell unit=kT --characteristics
  veltrane-table vdw=retarded wavelength=100 max_d=100 unit=kT
  veltrane-table double_layer=constant_potential zeta=-30 zeta2=-10 unit=kT
  veltrane-table double_layer=nonlinear_potential zeta=-100 unit=kT --characteristics
  veltrane-table electrolyte=salt cation_valence=2 zeta=-50 constants=codata2018 --ccc
  veltrane-table shape=plate unit=kT --save-case plate.json -o plate.csv
  veltrane-table --case plate.json zeta=30 --characteristics
  veltrane-table repulsion=both unit=kT -o electrosteric.csv
  veltrane-table zeta=-32.4 dielectric=78.4 radius1=500 radius2=500 ion_conc=0.0001 \
      max_d=2000 step=0.5 unit=kT -o measured.csv
  veltrane-table radius1=100 radius2=100 unit=kT hydrodynamics=honig --characteristics
  veltrane-table acid_base=van_oss acid_base_energy=-35 acid_base_length=1 unit=kT
  veltrane-table material1=polystyrene medium=water unit=kT --characteristics
  veltrane-table unit=kT --uncertain zeta=-32:3 Hamaker=1:0.2 --seed 7
  veltrane-table radius1=1000 radius2=1000 ion_conc=0.001 --fit afm.csv \
      --vary zeta,Hamaker --bounds zeta=-80:-5 -o residuals.csv --save-case fitted.json

Names: )" + model::parameter_names() +
           "\n";
}

}  // namespace veltrane::cli
