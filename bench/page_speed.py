#!/usr/bin/env python3
"""The page's speed beside the same WebAssembly program under node and the native program, in
one run: the time to show a straight-line table of 10^5 and of 10^6 rows, and the ratios. It
reports and asserts nothing; run by hand after the release and wasm builds:

/usr/bin/python3 bench/page_speed.py
"""

import os
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
sys.path.insert(0, os.path.join(ROOT, 'tests'))
import web_page_test  # noqa: E402  pylint: disable=wrong-import-position
from selenium.webdriver.common.keys import Keys  # noqa: E402

ROUNDS = 3


def version():
    return subprocess.run(['cmake', '-P', os.path.join(ROOT, 'cmake', 'version.cmake')],
                          check=True, capture_output=True, text=True).stdout.strip()


def program_seconds(command, rows):
    """The time a program takes to write the table into /dev/null, the median of the rounds."""
    typed = ('a %d 0 %d c\n' % (rows, rows)).encode()
    times = []
    for _ in range(ROUNDS):
        started = time.perf_counter()
        subprocess.run(command, input=typed, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - started)
    return sorted(times)[ROUNDS // 2]


def page_seconds(page, rows):
    """The time from the Enter that asks for the table to the menu shown again after its last
    row, the median of the rounds."""
    times = []
    for _ in range(ROUNDS):
        page.open()
        started = time.perf_counter()
        page.terminal.send_keys('a %d 0 %d' % (rows, rows) + Keys.ENTER)
        page.wait_until(lambda: page.waits() >= 2, 'the table')
        page.text()
        times.append(time.perf_counter() - started)
    return sorted(times)[ROUNDS // 2]


def main():
    native = [os.path.join(ROOT, 'build', 'release', 'dialogue', 'depreciation')]
    wasm = ['node', '--no-warnings', os.path.join(ROOT, 'web', 'run-wasi.mjs'),
            os.path.join(ROOT, 'build', 'wasm', 'dialogue', 'depreciation.wasm')]
    page = web_page_test.Page(os.path.join(ROOT, 'build', 'wasm', 'web',
                                           'depreciation-%s.html' % version()))
    try:
        print('rows      native s  node s    page s    node/native  page/node')
        for rows in (10 ** 5, 10 ** 6):
            native_time = program_seconds(native, rows)
            node_time = program_seconds(wasm, rows)
            page_time = page_seconds(page, rows)
            print('%-9d %-9.3f %-9.3f %-9.3f %-12.2f %.2f' % (
                rows, native_time, node_time, page_time, node_time / native_time,
                page_time / node_time))
    finally:
        page.close()


if __name__ == '__main__':
    main()
