"""save_case() and load_case() through the one writer and the one bounded reader that every
front end uses: the table of targets that veltrane-table's -o and --save-case and the window's
files are held to (tests/support/write_targets.h), and refusals a person can read."""
import os
import stat
import struct
import subprocess
import zlib

import pytest

import veltrane

KEPT = b'what the file held before\n'


# The starting case as every front end writes it, from veltrane-table.
TEXT = subprocess.run([os.environ['VELTRANE_TABLE'], '--save-case', '-', '-o', '/dev/null'],
                      capture_output=True, check=True).stdout


def veltrane_case_text():
    return TEXT


def umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


# Each row: how the target is made in a folder of its own, the OSError class or ValueError and
# the reason expected (None where the file is written), and what must be there afterwards.
def new_file(folder):
    path = folder / 'new'

    def verify():
        assert path.read_bytes() == TEXT
        assert stat.S_IMODE(path.stat().st_mode) == 0o666 & ~umask()
        assert os.listdir(folder) == ['new']
    return path, None, verify


def existing_file(folder):
    path = folder / 'old'
    path.write_bytes(KEPT)
    path.chmod(0o640)

    def verify():
        assert path.read_bytes() == TEXT
        assert stat.S_IMODE(path.stat().st_mode) == 0o640
        assert os.listdir(folder) == ['old']
    return path, None, verify


def link_to_a_file(folder):
    (folder / 'real').write_bytes(KEPT)
    link = folder / 'link'
    link.symlink_to('real')

    def verify():
        assert link.is_symlink()
        assert (folder / 'real').read_bytes() == TEXT
        assert sorted(os.listdir(folder)) == ['link', 'real']
    return link, None, verify


def write_protected_file(folder):
    path = folder / 'protected'
    path.write_bytes(KEPT)
    path.chmod(0o444)

    def verify():
        assert path.read_bytes() == KEPT
        assert stat.S_IMODE(path.stat().st_mode) == 0o444
        assert os.listdir(folder) == ['protected']
    return path, (PermissionError, 'it is write-protected'), verify


def fifo_with_a_reader(folder):
    path = folder / 'fifo'
    os.mkfifo(path)
    reader = os.open(path, os.O_RDWR | os.O_NONBLOCK)

    def verify():
        try:
            assert os.read(reader, 1 << 16) == TEXT
        finally:
            os.close(reader)
        assert stat.S_ISFIFO(path.stat().st_mode)
        assert os.listdir(folder) == ['fifo']
    return path, None, verify


def null_device(folder):
    def verify():
        assert stat.S_ISCHR(os.stat('/dev/null').st_mode)
        assert os.listdir(folder) == []
    return '/dev/null', None, verify


def full_disk(folder):
    def verify():
        assert stat.S_ISCHR(os.stat('/dev/full').st_mode)
        assert os.listdir(folder) == []
    return '/dev/full', (OSError, 'No space left on device'), verify


def a_folder(folder):
    sub = folder / 'sub'
    sub.mkdir()

    def verify():
        assert sub.is_dir() and os.listdir(sub) == []
    return sub, (IsADirectoryError, 'it is a folder, not a file'), verify


def name_ending_in_slash(folder):
    return (str(folder / 'sub') + '/',
            (IsADirectoryError, 'the name ends in "/", which names a folder, not a file'),
            lambda: os.listdir(folder) == [] or pytest.fail('left %r' % os.listdir(folder)))


def missing_folder(folder):
    return (folder / 'none' / 'x', (FileNotFoundError, 'No such file or directory'),
            lambda: os.listdir(folder) == [] or pytest.fail('left %r' % os.listdir(folder)))


def nul_in_name(folder):
    return (str(folder / 'zz') + '\0x', (ValueError, 'the name holds a NUL byte'),
            lambda: os.listdir(folder) == [] or pytest.fail('left %r' % os.listdir(folder)))


def longest_name_over_a_file(folder):
    name = 'n' * 255
    path = folder / name
    path.write_bytes(KEPT)

    def verify():
        assert path.read_bytes() == TEXT
        assert os.listdir(folder) == [name]
    return path, None, verify


TARGETS = [new_file, existing_file, link_to_a_file, write_protected_file, fifo_with_a_reader,
           null_device, full_disk, a_folder, name_ending_in_slash, missing_folder, nul_in_name,
           longest_name_over_a_file]


@pytest.mark.parametrize('target', TARGETS, ids=[t.__name__ for t in TARGETS])
def test_every_target_of_the_table_is_written_or_refused_as_it_says(target, tmp_path):
    path, refusal, verify = target(tmp_path)
    if refusal is None:
        veltrane.save_case(path)
    else:
        error, reason = refusal
        with pytest.raises(error) as refused:
            veltrane.save_case(path)
        assert reason in str(refused.value)
        if error is not ValueError:
            assert refused.value.strerror == reason
            assert refused.value.filename == path
    verify()


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def refusal(path):
    with pytest.raises(ValueError) as refused:
        veltrane.load_case(path)
    message = str(refused.value)
    assert message, 'an empty message'
    return message


def test_refusals_show_bytes_that_are_no_utf8_escaped(tmp_path):
    jpeg = tmp_path / 'photo.png'
    write(jpeg, b'\xff\xd8\xff\xe1Exif')
    assert refusal(jpeg).startswith(str(jpeg) + ': it is not JSON: ')
    assert '\\xff' in refusal(jpeg)
    latin1 = tmp_path / 'case.json'
    write(latin1, '{"format": "veltrane-case", "version": 1, "zéta": 5}'.encode('latin-1'))
    assert '\\xe9' in refusal(latin1)
    write(latin1, '{"format": "veltrane-case"}'.encode('utf-16'))
    assert refusal(latin1) == (str(latin1) + ': it is not a Veltrane case: it is UTF-16 text, '
                               'and a case is UTF-8')
    named = os.fsencode(str(tmp_path)) + b'/case\xff.json'
    write(named, b'[]')
    assert refusal(named) == (str(tmp_path) + '/case\\xff.json: it is not a Veltrane case: '
                              'a case is a JSON object, not a list')


def test_a_nul_is_shown_and_refused_not_taken_for_an_end(tmp_path):
    path = tmp_path / 'case.json'
    write(path, b'{"format": "veltrane-case", "version": 1, "radius1\\u0000": 5}')
    assert refusal(path).startswith(str(path) + ': no parameter is named "radius1\\x00"; the names')
    good = b'{"format": "veltrane-case", "version": 1, "zeta": 30}'
    write(path, good[:-1] + b'}\0,"zeta": -30}')
    assert refusal(path) == (str(path) + ': it is not a Veltrane case: it holds a NUL byte '
                             '(byte %d)' % (len(good) + 1))
    write(path, good + b'\0garbage{{{')
    assert 'it holds a NUL byte' in refusal(path)


def png(*chunks):
    data = b'\x89PNG\r\n\x1a\n'
    for kind, body in chunks:
        data += struct.pack('>I', len(body)) + kind + body
        data += struct.pack('>I', zlib.crc32(kind + body))
    return data


def test_a_figure_is_read_as_every_front_end_reads_it(tmp_path):
    text = veltrane_case_text()
    figure = tmp_path / 'figure.png'
    keyed = b'veltrane-case\0' + text
    write(figure, png((b'IHDR', bytes(13)), (b'tEXt', keyed), (b'IEND', b'')))
    assert veltrane.load_case(figure) == veltrane.defaults()
    damaged = bytearray(figure.read_bytes())
    damaged[damaged.index(b'"zeta": 50') + 9] = ord('9')
    write(figure, bytes(damaged))
    assert refusal(figure).endswith("the figure's case is damaged: its PNG text chunk fails its CRC")
    write(figure, png((b'IHDR', bytes(13)), (b'tEXt', keyed + b'\0garbage{{{'), (b'IEND', b'')))
    assert 'it holds a NUL byte' in refusal(figure)


def test_reading_is_bounded_and_a_file_that_cannot_be_read_raises_its_oserror(tmp_path):
    assert refusal('/dev/zero') == '/dev/zero: it holds more than 256 MiB, more than Veltrane reads'
    with pytest.raises(IsADirectoryError):
        veltrane.load_case(tmp_path)
    with pytest.raises(FileNotFoundError):
        veltrane.load_case(tmp_path / 'none.json')


def test_numbers_beyond_the_largest_double_are_refused_where_they_stand(tmp_path):
    path = tmp_path / 'case.json'
    for text, reason in [('1e999', 'it is not a Veltrane case: a case is a JSON object, not the '
                                   'number 1e999'),
                         ('{"zeta": [1e999]}', 'zeta: expected a number, not a list'),
                         ('{"zeta": 1e999}', 'zeta=1e999: it is beyond the largest real number')]:
        write(path, text.encode())
        assert refusal(path) == str(path) + ': ' + reason


def test_thousands_of_problems_are_refused_in_a_few_lines(tmp_path):
    path = tmp_path / 'case.json'
    keys = ', '.join('"unknown%d": 1' % i for i in range(20000))
    write(path, ('{"format": "veltrane-case", "version": 1, %s}' % keys).encode())
    message = refusal(path)
    assert len(message) < 4000
    assert message.endswith('; and 19996 more')
