#!/usr/bin/python3
"""Veltrane beside a skilled numpy user (bench/numpy_skilled.py), every row in one run: each
peer is first checked against Veltrane and timed only where it agrees; then both sides of
each row are timed in turn (A B A B ...), and the medians and their ratio printed.

  1. the table of 1,000,001 rows as a CSV file, whole processes: veltrane-table ... -o FILE
     against python3 numpy_skilled.py CASE csv FILE (interpreter start included), 14 cases
  2. the same tables in one process with a warm allocator: veltrane.energy_table against numpy
  3. veltrane.energy(x) at 1,000,001 points in no order against numpy: ns a point, and the
     minor page faults of a call
  4. the sweep of 10,000 sets with characteristics: in one process, veltrane.sweep against
     the 2-D numpy sweep; whole processes, veltrane-table --sweep ... -o FILE against the 2-D
     sweep and the loop of bench/numpy_sweep.py
  5. repulsion=both in one process: the C++ table (first_table), veltrane.energy_table, numpy
and, where VELTRANE_PEER names it, the numpy script written from the README alone (with
numpy.savetxt) beside veltrane-table for the starting case, whole processes, for reference.

Run by scripts/bench.sh with PYTHONPATH at the built module and the warm allocator's
GLIBC_TUNABLES set (the whole-process peers get them too, veltrane-table does not).

usage: compare.py BUILD_DIR [RUNS]
Agreement: a table's values within 1e-14 of |V| + max(1, kappa d) |dV/d(kappa d)| (|V| itself
except beside a change of sign of V; for the total, of the sum of its terms' scales), its CSV
file the same bytes as veltrane-table's; the sweep's NaNs where Veltrane has them, its
energies within 1e-12 of max(|E|, 1 kT), separations within 1e-9 of theirs and log10 W
within 1e-9.
"""
import filecmp
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

import numpy_skilled as peer
import veltrane

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, 'numpy_skilled.py')
LOOP_PEER = os.path.join(HERE, 'numpy_sweep.py')
WARM = 'glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=17179869184'


def load():
    return '%.2f %.2f %.2f' % os.getloadavg()


def heading(text):
    print('\n== %s ==' % text)
    print('load average %s' % load(), flush=True)


def faster(veltrane_seconds, numpy_seconds):
    if not (veltrane_seconds and numpy_seconds):
        return '-'
    if numpy_seconds >= veltrane_seconds:
        return 'Veltrane faster by %.1fx' % (numpy_seconds / veltrane_seconds)
    return 'numpy faster by %.1fx' % (veltrane_seconds / numpy_seconds)


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


CPU = {}  # the median processor seconds (user + system) of each whole-process side, by index


def alternate(runs, *sides, warmup=1):
    """Median seconds of each callable, called in turn runs times after warmup rounds; the
    median processor time of the child processes of each side goes to CPU."""
    times = [[] for _ in sides]
    cpu = [[] for _ in sides]
    for n in range(warmup + runs):
        for side, out, used in zip(sides, times, cpu):
            before = children_cpu()
            start = time.perf_counter()
            side()
            if n >= warmup:
                out.append(time.perf_counter() - start)
                used.append(children_cpu() - before)
    CPU.clear()
    CPU.update({i: statistics.median(used) for i, used in enumerate(cpu)})
    return [statistics.median(t) for t in times]


def with_cpu(seconds, side):
    return '%.3f (%.3f)' % (seconds, CPU[side])


def process(command, env=None):
    return lambda: subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)


def peer_env():
    env = dict(os.environ, GLIBC_TUNABLES=WARM)
    env.pop('PYTHONPATH', None)  # the peers need numpy alone
    return env


# --- agreement -------------------------------------------------------------------------

def scales(table, kappa):
    """|V| + max(1, x) |dV/dx| per value, x = kappa d, for each energy column; the total's
    is the sum of its terms'."""
    x = table[:, 0] * kappa
    out = np.empty_like(table[:, 1:])
    for c in range(1, table.shape[1] - 1):
        slope = np.gradient(table[:, c], x)
        out[:, c - 1] = np.abs(table[:, c]) + np.maximum(1, x) * np.abs(slope)
    out[:, -1] = out[:, :-1].sum(axis=1)
    return out


def values_differ(ours, theirs, kappa):
    """Why ours is not theirs to 1e-14, or None."""
    if ours.shape != theirs.shape:
        return 'shape %s, Veltrane %s' % (ours.shape, theirs.shape)
    if not np.array_equal(ours[:, 0], theirs[:, 0]):
        return 'the separations differ'
    difference = np.abs(ours[:, 1:] - theirs[:, 1:])
    with np.errstate(invalid='ignore', divide='ignore'):
        error = np.where(difference == 0, 0.0, difference / scales(theirs, kappa))
    worst = np.unravel_index(np.argmax(error), error.shape)
    if not error[worst] <= 1e-14:
        return ('row %d column %d: %r against %r (%.1e of its scale)'
                % (worst[0], worst[1] + 1, ours[worst[0], worst[1] + 1],
                   theirs[worst[0], worst[1] + 1], error[worst]))
    return None


def check_table(name, table_path, peer_path, build):
    words = dict(peer.CASES[name], **peer.LARGEST)
    ours, _ = peer.table(name)
    kappa = peer.Scalars(peer.case_of(**words)).kappa
    why = values_differ(ours, veltrane.energy_table(**words), kappa)
    if why:
        return why
    subprocess.run([os.path.join(build, 'cli/veltrane-table')] + peer.words(name) +
                   ['-o', table_path], check=True)
    subprocess.run(['/usr/bin/python3', '-B', PEER, name, 'csv', peer_path], env=peer_env(),
                   check=True)
    if not filecmp.cmp(table_path, peer_path, shallow=False):
        return 'the CSV file differs from veltrane-table\'s (cmp %s %s)' % (table_path, peer_path)
    return None


def check_energy(x):
    theirs = np.column_stack(veltrane.energy(x))
    ours = np.column_stack(peer.energy(x))
    order = np.argsort(x)
    kappa = peer.Scalars(peer.case_of()).kappa
    return values_differ(np.column_stack([x, ours])[order],
                         np.column_stack([x, theirs])[order], kappa)


def check_sweep(ours, theirs):
    for key, value in ours.items():
        other = theirs[key]
        if not np.array_equal(np.isnan(value), np.isnan(other)):
            return '%s: NaN in %d sets where Veltrane has none, or the reverse' % (
                key, int((np.isnan(value) != np.isnan(other)).sum()))
        both = ~np.isnan(value)
        a, b = value[both], other[both]
        if key.endswith('energy'):
            bad = np.abs(a - b) > 1e-12 * np.maximum(np.abs(b), 1)
        elif key.startswith('log10'):
            bad = np.abs(a - b) > 1e-9
        else:
            bad = np.abs(a - b) > 1e-9 * np.abs(b)
        if bad.any():
            i = np.flatnonzero(bad)[0]
            return '%s: %r against Veltrane\'s %r' % (key, a[i], b[i])
    return None


# --- the rows --------------------------------------------------------------------------

def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    table_program = os.path.join(build, 'cli/veltrane-table')
    work = tempfile.mkdtemp()
    print('Veltrane beside a skilled numpy user; medians of %d runs taken in turn after one '
          'warm-up; numpy %s; %s' % (runs, np.__version__,
                                     time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())))

    heading('Agreement, before any timing')
    writer_ok = peer.selftest()
    agreeing = []
    for name in peer.CASES:
        why = check_table(name, os.path.join(work, 'veltrane.csv'),
                          os.path.join(work, 'numpy.csv'), build)
        if writer_ok and not why:
            agreeing.append(name)
        print('%-22s %s' % (name, why or 'values to 1e-14, CSV the same bytes'), flush=True)
    if not writer_ok:
        print('the numpy CSV writer differs from C\'s: no table is timed')
    rng = np.random.default_rng(1)
    x = rng.uniform(0.1, 100, 1000001)
    energy_why = check_energy(x)
    print('%-22s %s' % ('energy(x)', energy_why or 'values to 1e-14'))
    concentrations, zetas = peer.sweep_axes()
    sweep_why = check_sweep(peer.sweep_grid(),
                            veltrane.sweep(**peer.SWEEP, ion_conc=concentrations, zeta=zetas))
    print('%-22s %s' % ('sweep', sweep_why or 'every characteristic within its tolerance'))
    print('(not timed: %s)' % (', '.join(sorted(set(peer.CASES) - set(agreeing)) +
                                         (['energy(x)'] if energy_why else []) +
                                         (['sweep'] if sweep_why else [])) or 'none'))

    heading('1. Table of 1,000,001 rows to CSV, whole process, wall s (processor s) '
            '(veltrane-table -o FILE | python3 numpy_skilled.py CASE csv FILE)')
    print('%-22s %15s %15s   %s' % ('case', 'Veltrane', 'numpy', ''))
    csv_file = os.path.join(work, 'table.csv')
    for name in agreeing:
        ours = process([table_program] + peer.words(name) + ['-o', csv_file])
        theirs = process(['/usr/bin/python3', '-B', PEER, name, 'csv', csv_file], env=peer_env())
        v, n = alternate(runs, ours, theirs)
        print('%-22s %15s %15s   %s' % (name, with_cpu(v, 0), with_cpu(n, 1), faster(v, n)),
              flush=True)
    readme_peer = os.environ.get('VELTRANE_PEER', '')
    if os.path.isfile(readme_peer):
        # For reference: the numpy script written from the README alone (numpy.savetxt).
        ours = process([table_program] + peer.words('sphere') + ['-o', csv_file])
        theirs = process(['/usr/bin/python3', '-B', readme_peer, '1000001', 'csv', csv_file],
                         env=peer_env())
        v, n = alternate(runs, ours, theirs)
        print('%-22s %15s %15s   %s' % ('sphere, README peer', with_cpu(v, 0), with_cpu(n, 1),
                                         faster(v, n)))
    print('load average %s' % load())

    heading('2. The same tables in this process, warm allocator, ms '
            '(veltrane.energy_table | numpy)')
    print('%-22s %10s %10s   %s' % ('case', 'Veltrane', 'numpy', ''))
    for name in agreeing:
        words = dict(peer.CASES[name], **peer.LARGEST)
        v, n = alternate(max(runs, 7), lambda: veltrane.energy_table(**words),
                         lambda: peer.table(name))
        print('%-22s %10.2f %10.2f   %s' % (name, 1e3 * v, 1e3 * n, faster(v, n)), flush=True)
    print('load average %s' % load())

    heading('3. Energies at 1,000,001 separations in no order (starting case), this process')
    if energy_why:
        print('not timed: %s' % energy_why)
    else:
        def faults(call):
            before = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
            call()
            return resource.getrusage(resource.RUSAGE_SELF).ru_minflt - before

        ours, theirs = (lambda: veltrane.energy(x)), (lambda: peer.energy(x))
        v, n = alternate(max(runs, 7), ours, theirs)
        v_faults = statistics.median(faults(ours) for _ in range(5))
        n_faults = statistics.median(faults(theirs) for _ in range(5))
        print('%-22s %10s %10s' % ('', 'Veltrane', 'numpy'))
        print('%-22s %10.2f %10.2f   %s' % ('ns a point', 1e9 * v / x.size, 1e9 * n / x.size,
                                             faster(v, n)))
        print('%-22s %10d %10d' % ('minor faults a call', v_faults, n_faults))

    heading('4. Sweep of 10,000 sets of 2,000 rows with characteristics')
    if sweep_why:
        print('not timed: %s' % sweep_why)
    else:
        v, n = alternate(runs, lambda: veltrane.sweep(**peer.SWEEP, ion_conc=concentrations,
                                                      zeta=zetas),
                         lambda: peer.sweep_grid())
        print('in this process, s: veltrane.sweep %.3f, numpy 2-D %.3f   %s' % (v, n,
                                                                            faster(v, n)))
        ours = process([table_program] + peer.SWEEP_WORDS + ['-o', csv_file])
        v, n, loop = alternate(
            runs, ours, process(['/usr/bin/python3', '-B', PEER, 'sweep'], env=peer_env()),
            process(['/usr/bin/python3', '-B', LOOP_PEER, 'grid'], env=peer_env()))
        print('whole process, wall s (processor s): veltrane-table --sweep -o FILE %s, '
              'numpy 2-D %s   %s' % (with_cpu(v, 0), with_cpu(n, 1), faster(v, n)))
        print('    numpy loop (numpy_sweep.py grid) %s   %s' % (with_cpu(loop, 2),
                                                            faster(v, loop)))
    print('load average %s' % load())

    heading('5. repulsion=both, 1,000,001 rows, in process, ms')
    if 'sphere_both' not in agreeing:
        print('not timed: the numpy table of both repulsions disagrees')
    else:
        words = dict(peer.CASES['sphere_both'], **peer.LARGEST)
        cpp = []
        for _ in range(runs):
            # first_table prints "table 0.0261 s, steady 0.0188 s" (the steady state of 5 more)
            text = subprocess.run([os.path.join(build, 'bench/first_table'), '1', '3', '5'],
                                  stderr=subprocess.PIPE, text=True, check=True).stderr
            cpp.append(float(text.split('steady ')[1].split()[0]))
        v, n = alternate(max(runs, 7), lambda: veltrane.energy_table(**words),
                         lambda: peer.table('sphere_both'))
        c = statistics.median(cpp)
        print('C++ (first_table, steady) %.2f, veltrane.energy_table %.2f, numpy %.2f   %s'
              % (1e3 * c, 1e3 * v, 1e3 * n, faster(v, n)))
    print('load average %s' % load())


if __name__ == '__main__':
    main()
