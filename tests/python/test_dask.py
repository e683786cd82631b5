"""The Dask example of docs/ on a local cluster of two worker processes: a sweep and a
propagation cut into pieces, computed on the workers and put together, are the results of one
process to the last bit."""
import importlib.util
import os
import pathlib

import numpy
import pytest
from dask import distributed

import veltrane

DOCS = pathlib.Path(__file__).resolve().parents[2] / 'docs'
found = importlib.util.spec_from_file_location('dask_cluster', DOCS / 'dask_cluster.py')
example = importlib.util.module_from_spec(found)
found.loader.exec_module(example)


@pytest.fixture(scope='module')
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as connected:
            yield connected


def test_workers_are_other_processes(client):
    pids = client.run(os.getpid)
    assert len(pids) == 2 and os.getpid() not in pids.values()


def test_a_sweep_in_chunks_is_the_whole_sweep(client):
    concentrations = numpy.geomspace(1e-4, 0.1, 37)
    zetas = numpy.linspace(-60, -10, 11)
    swept = example.sweep_on(client, 'ion_conc', concentrations, chunks=5, zeta=zetas,
                             unit='kT', hydrodynamics='honig')
    local = veltrane.sweep(ion_conc=concentrations, zeta=zetas, unit='kT', hydrodynamics='honig')
    assert swept['barrier_energy'].shape == (37, 11)
    assert example.same_bits(swept, local)


def test_a_propagation_in_blocks_is_the_whole_study(client):
    study = dict(uncertain={'zeta': (-32, 3), 'Hamaker': (1, 0.2), 'radius1': (100, 10)},
                 seed=4, unit='kT')
    spread = example.propagate_on(client, samples=5000, blocks=6, values=True, **study)
    local = veltrane.propagate(samples=5000, values=True, **study)
    assert spread['characteristics']['barrier_energy']['count'] == 5000
    assert example.same_bits(spread, local)
