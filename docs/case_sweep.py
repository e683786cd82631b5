#!/usr/bin/python3
# %% [markdown]
# # A case file, a sweep and a plot
#
# Opens a case saved by Veltrane (the window's "Save…", `veltrane-table --save-case` or
# `veltrane.save_case`), draws its total energy at a few electrolyte concentrations, and sweeps
# the concentration and the particle radius for the energy barrier.
#
# usage: python3 docs/case_sweep.py [CASE.json] [FIGURE.png]
#        (defaults: docs/example-case.json beside this script, case-sweep.png)
#
# Needs the veltrane module (PYTHONPATH=build/python, or installed), numpy and matplotlib
# (Debian's python3-numpy and python3-matplotlib). Each `# %%` starts a cell, as Jupyter's
# and VS Code's percent format reads it.

# %%
import pathlib
import sys

import matplotlib
matplotlib.use('Agg')  # no window: the figure goes to a file
import matplotlib.pyplot as plt
import numpy as np

import veltrane

here = pathlib.Path(__file__).parent
case = veltrane.load_case(sys.argv[1] if len(sys.argv) > 1 else here / 'example-case.json')
print({name: case[name] for name in ('shape', 'radius1', 'zeta', 'ion_conc', 'unit')})

# %% [markdown]
# The total energy at any separations: the case as keyword arguments, the concentration
# replaced.

# %%
separations = np.linspace(0.2, case['max_d'], 400)  # nm
concentrations = [0.005, 0.02, 0.05, 0.1]  # mol/L
fig, (curves, barriers) = plt.subplots(1, 2, figsize=(9, 3.8))
for c in concentrations:
    vdw, repulsion, total = veltrane.energy(separations, **dict(case, ion_conc=c))
    curves.plot(separations, total, label='%g mol/L' % c)
curves.axhline(0, color='gray', linewidth=0.8)
curves.set_ylim(-10, 25)
curves.set_xlabel('Separation (nm)')
curves.set_ylabel('Total energy (%s)' % case['unit'])
curves.legend(title='Electrolyte', fontsize=8)

# %% [markdown]
# A sweep over two numbers at once: every combination, on every core, the arrays of shape
# (concentrations, radii) in the order the swept numbers are given. The swept values come back
# under 'axes'.

# %%
fixed = {name: value for name, value in case.items() if name not in ('ion_conc', 'radius1')}
swept = veltrane.sweep(**fixed, ion_conc=np.geomspace(1e-3, 0.2, 120),
                       radius1=[25.0, 50.0, 100.0])
for j, radius in enumerate(swept['axes']['radius1']):
    barriers.plot(swept['axes']['ion_conc'], swept['barrier_energy'][:, j],
                  label='R1 = %g nm' % radius)
barriers.axvline(case['ion_conc'], color='gray', linestyle=':', linewidth=1)
barriers.set_xscale('log')
barriers.set_xlabel('Electrolyte concentration (mol/L)')
barriers.set_ylabel('Energy barrier (%s)' % swept['unit'])
barriers.legend(fontsize=8)
fig.suptitle('Spheres, \u03b6 = %d mV, R2 = 50 nm; dotted: the case file\'s concentration'
             % case['zeta'], fontsize=10)
fig.tight_layout()
fig.savefig(sys.argv[2] if len(sys.argv) > 2 else 'case-sweep.png', dpi=110)
