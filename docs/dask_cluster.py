#!/usr/bin/python3
# %% [markdown]
# # A sweep and a propagation spread over a Dask cluster
#
# A sweep is cut into chunks of its first swept number's values, and a Monte Carlo study into
# blocks of sample indices; the workers of a `dask.distributed` cluster compute them and the
# pieces are put back together. Every set of a sweep, and every sample of a study, depends on
# its own values alone, so the result is the one a single machine computes, to the last bit:
# the script checks that it is.
#
# usage: python3 docs/dask_cluster.py [SCHEDULER-ADDRESS]
#        (without an address: a LocalCluster of two worker processes on this machine)
#
# Needs the veltrane module on every worker (PYTHONPATH=build/python, or installed), numpy and
# Debian's python3-dask and python3-distributed. Each `# %%` starts a cell, as Jupyter's and
# VS Code's percent format reads it.

# %%
import sys

import numpy as np

import veltrane


def sweep_on(client, over, values, chunks=4, **case):
    """veltrane.sweep(**{over: values}, **case), `over` the first (outermost) swept number,
    computed in `chunks` pieces of its values on the cluster's workers."""
    pieces = np.array_split(np.asarray(values), chunks)
    futures = [client.submit(veltrane.sweep, **{over: piece}, **case) for piece in pieces]
    parts = client.gather(futures)
    swept = {}
    for name, first in parts[0].items():
        if name == 'unit':
            swept[name] = first
        elif name == 'axes':
            swept[name] = dict(first, **{over: np.concatenate([p['axes'][over] for p in parts])})
        else:  # a characteristic's array, the first swept number along its first axis
            swept[name] = np.concatenate([p[name] for p in parts], axis=0)
    return swept


def propagate_on(client, samples=10000, blocks=4, values=False, **study):
    """veltrane.propagate(samples=samples, **study), its samples computed in `blocks` blocks of
    indices on the cluster's workers and combined."""
    size = -(-samples // blocks)
    futures = [client.submit(veltrane.propagate, first=first, samples=min(size, samples - first),
                             values=True, **study)
               for first in range(0, samples, size)]
    return veltrane.combine_samples(client.gather(futures), values=values)


def same_bits(a, b):
    """Whether two results hold the same numbers to the last bit (NaN where the other has NaN)."""
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same_bits(a[k], b[k]) for k in a)
    if isinstance(a, np.ndarray):
        return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()
    return a == b


# %%
def main():
    from dask.distributed import Client, LocalCluster

    if len(sys.argv) > 1:
        client = Client(sys.argv[1])
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    with client:
        # The barrier over 400 concentrations by 50 potentials, in 8 chunks of concentrations.
        concentrations = np.geomspace(1e-4, 0.1, 400)
        zetas = np.linspace(-60, -10, 50)
        swept = sweep_on(client, 'ion_conc', concentrations, chunks=8, zeta=zetas, unit='kT')
        local = veltrane.sweep(ion_conc=concentrations, zeta=zetas, unit='kT')
        print('sweep of', swept['barrier_energy'].size, 'sets, the same as one machine\'s:',
              same_bits(swept, local))

        # 40,000 samples of uncertain potentials and Hamaker constant, in 8 blocks.
        study = dict(uncertain={'zeta': (-32, 3), 'Hamaker': (1, 0.2)}, seed=7, unit='kT')
        spread = propagate_on(client, samples=40000, blocks=8, **study)
        alone = veltrane.propagate(samples=40000, **study)
        barrier = spread['characteristics']['barrier_energy']
        print(f"barrier: mean {barrier['mean']:.3f} kT, 95 % between {barrier['q2.5']:.3f} "
              f"and {barrier['q97.5']:.3f} kT")
        print('propagation, the same as one machine\'s:', same_bits(spread, alone))
        return same_bits(swept, local) and same_bits(spread, alone)


if __name__ == '__main__':
    sys.exit(0 if main() else 1)
