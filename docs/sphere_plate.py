#!/usr/bin/python3
"""A particle near a wall and near another particle like it: the total energy of a sphere of
100 nm against a flat surface beside that of two such spheres, with each choice of van der
Waals attraction. Against the wall the effective radius is the sphere's own, twice that of the
pair, so every close-approach energy doubles; the full Hamaker and the retarded attraction
weaken the attraction far out, which lifts the secondary minimum that decides whether
particles deposit reversibly.

usage: python3 docs/sphere_plate.py [FIGURE.png]     (default: sphere-plate.png)

Needs the veltrane module (from the build folder: PYTHONPATH=build/python, or installed),
numpy and matplotlib (Debian's python3-numpy and python3-matplotlib).
"""
import sys

import matplotlib
matplotlib.use('Agg')  # no window: the figure goes to a file
import matplotlib.pyplot as plt

import veltrane

case = dict(unit='kT', radius1=100, ion_conc=0.01, zeta=-30, min_d=0.5, max_d=40, step=0.05)
fig, ax = plt.subplots(figsize=(6, 4))
for vdw, style in (('derjaguin', '-'), ('hamaker', '--'), ('retarded', ':')):
    wall = veltrane.energy_table(shape='sphere-plate', vdw=vdw, **case)
    pair = veltrane.energy_table(shape='sphere', radius2=100, vdw=vdw, **case)
    ax.plot(wall[:, 0], wall[:, 3], 'C0' + style, label='sphere and plate, vdw=' + vdw)
    ax.plot(pair[:, 0], pair[:, 3], 'C1' + style, label='two spheres, vdw=' + vdw)
    found = veltrane.characteristics(shape='sphere-plate', vdw=vdw, **case)
    print('sphere and plate, vdw=%s: barrier %s, secondary minimum %s'
          % (vdw, found['barrier'], found['secondary_minimum']))
ax.axhline(0, color='gray', linewidth=0.8)
ax.set_ylim(-16, 30)
ax.set_xlabel('Surface separation (nm)')
ax.set_ylabel('Total energy (kT)')
ax.set_title('Sphere of 100 nm, \u03b6 = -30 mV, 0.01 M 1:1 electrolyte', fontsize=9)
ax.legend(fontsize=7)
fig.tight_layout()
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else 'sphere-plate.png', dpi=120)
