#!/usr/bin/python3
"""The double layer with and without linearisation: the electrostatic energy of two spheres of
100 nm in 0.01 M 1:1 electrolyte at constant potential, from the linearised Poisson-Boltzmann
equation (double_layer=constant_potential, Hogg-Healy-Fuerstenau) and from the full one
(double_layer=nonlinear_potential), at zeta = 25, 50 and 100 mV. Below about 50 mV the two
agree; above, the linearised form overestimates the repulsion.

usage: python3 docs/nonlinear_double_layer.py [FIGURE.png]   (default: nonlinear-double-layer.png)

Needs the veltrane module (from the build folder: PYTHONPATH=build/python, or installed),
numpy and matplotlib (Debian's python3-numpy and python3-matplotlib).
"""
import sys

import matplotlib
matplotlib.use('Agg')  # no window: the figure goes to a file
import matplotlib.pyplot as plt

import veltrane

case = dict(unit='kT', radius1=100, radius2=100, ion_conc=0.01, min_d=0.05, max_d=15,
            step=0.05)
fig, ax = plt.subplots(figsize=(6, 4))
for zeta, colour in ((25, 'C0'), (50, 'C1'), (100, 'C3')):
    for form, style in (('constant_potential', '--'), ('nonlinear_potential', '-')):
        table = veltrane.energy_table(double_layer=form, zeta=zeta, **case)
        ax.plot(table[:, 0], table[:, 2], colour + style,
                label='%d mV, double_layer=%s' % (zeta, form))
        print('%3d mV %-20s at contact %.6g kT' % (zeta, form, table[0, 2]))
ax.set_yscale('log')
ax.set_xlabel('Surface separation (nm)')
ax.set_ylabel('Double-layer energy (kT)')
ax.set_title('Two spheres of 100 nm, 0.01 M 1:1 electrolyte, constant potential', fontsize=9)
ax.legend(fontsize=7)
fig.tight_layout()
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else 'nonlinear-double-layer.png', dpi=120)
