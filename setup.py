"""Builds the Python module `veltrane` and the command veltrane-table with CMake, for pip.

The model, the module and the command are configured and built in their own build folder
(build-pip/ by default, or $VELTRANE_PIP_BUILD_DIR) without the windows, the tests and the
benchmarks, for the Python that runs pip; the module goes into the wheel, the command into its
scripts. Metadata is in pyproject.toml. From a clone, offline, with Debian's tools:

    pip install --no-build-isolation .

"""
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from distutils.command.build_scripts import build_scripts  # setuptools provides it

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get('VELTRANE_PIP_BUILD_DIR', os.path.join(HERE, 'build-pip'))


def project_version():
    with open(os.path.join(HERE, 'CMakeLists.txt'), encoding='utf-8') as cmake_lists:
        return re.search(r'project\(Veltrane VERSION ([0-9.]+)', cmake_lists.read()).group(1)


def cmake_build():
    """Configures and builds the module and the command once, for this Python."""
    if getattr(cmake_build, 'done', False):
        return
    subprocess.check_call([
        'cmake', '-S', HERE, '-B', BUILD, '-G', 'Ninja',
        '-DCMAKE_BUILD_TYPE=Release',
        '-DVELTRANE_WINDOWS=OFF', '-DBUILD_TESTING=OFF', '-DVELTRANE_BENCHMARKS=OFF',
        '-DPython3_EXECUTABLE=' + sys.executable,
    ])
    subprocess.check_call(['cmake', '--build', BUILD, '--target', 'veltrane_python',
                           'veltrane-table'])
    cmake_build.done = True


class CMakeBuildExt(build_ext):
    """The extension `veltrane` as CMake builds it, copied where setuptools expects it."""

    def build_extension(self, extension):
        cmake_build()
        built = [name for name in os.listdir(os.path.join(BUILD, 'python'))
                 if name.startswith('veltrane') and name.endswith('.so')]
        target = self.get_ext_fullpath(extension.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(BUILD, 'python', built[0]), target)


class CMakeBuildScripts(build_scripts):
    """veltrane-table, a program rather than a script, copied as it is."""

    def run(self):
        cmake_build()
        os.makedirs(self.build_dir, exist_ok=True)
        target = os.path.join(self.build_dir, 'veltrane-table')
        shutil.copy2(os.path.join(BUILD, 'cli', 'veltrane-table'), target)


# setuptools' own folders go into the build folder too, not into the source tree (whose build/
# is CMake's).
os.makedirs(BUILD, exist_ok=True)
setup(
    version=project_version(),
    options={'build': {'build_base': os.path.join(BUILD, 'setuptools')},
             'egg_info': {'egg_base': BUILD}},
    ext_modules=[Extension('veltrane', sources=[])],
    scripts=['cli/veltrane-table'],
    cmdclass={'build_ext': CMakeBuildExt, 'build_scripts': CMakeBuildScripts},
)
