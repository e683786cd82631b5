#!/usr/bin/python3
"""The energy barrier of two spheres against the electrolyte concentration, for three
zeta potentials, with the critical coagulation concentration of each marked: where the barrier
falls to 0 and the particles coagulate on contact.

usage: python3 docs/barrier_sweep.py [FIGURE.png]     (default: barrier-sweep.png)

Needs the veltrane module (from the build folder: PYTHONPATH=build/python, or installed),
numpy and matplotlib (Debian's python3-numpy and python3-matplotlib).
"""
import sys

import matplotlib
matplotlib.use('Agg')  # no window: the figure goes to a file
import matplotlib.pyplot as plt
import numpy as np

import veltrane

concentrations = np.geomspace(1e-3, 0.3, 200)  # mol/L
zetas = [30, 40, 50]  # mV

# One call computes all 600 cases, on every core.
result = veltrane.sweep(unit='kT', zeta=zetas, ion_conc=concentrations)
barrier = result['barrier_energy']  # shape (3, 200), NaN where there is no barrier

fig, ax = plt.subplots(figsize=(6, 4))
for i, zeta in enumerate(zetas):
    line, = ax.plot(concentrations, barrier[i], label='\u03b6 = %d mV' % zeta)
    ccc = veltrane.ccc(zeta=zeta)['ccc']
    ax.axvline(ccc, color=line.get_color(), linestyle=':', linewidth=1)
    print('zeta %d mV: critical coagulation concentration %.4g mol/L' % (zeta, ccc))
ax.axhline(0, color='gray', linewidth=0.8)
ax.set_xscale('log')
ax.set_xlabel('Electrolyte concentration (mol/L)')
ax.set_ylabel('Energy barrier (kT)')
ax.set_title('Two spheres of 10 nm, 1:1 electrolyte; dotted: critical concentration',
             fontsize=9)
ax.legend()
fig.tight_layout()
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else 'barrier-sweep.png', dpi=120)
