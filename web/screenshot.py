#!/usr/bin/env python3
"""Retakes the page's picture for the README: the page opened from disk in headless Chromium,
a straight-line table typed into it, saved as doc/depreciation-page.png.

Usage, after the wasm preset's build: /usr/bin/python3 web/screenshot.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests'))
import web_page_test  # noqa: E402  pylint: disable=wrong-import-position

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def main():
    version = open(os.path.join(ROOT, 'debian', 'changelog')).readline().split('(')[1].split(')')[0]
    page = web_page_test.Page(os.path.join(ROOT, 'build', 'wasm', 'web',
                                           'depreciation-%s.html' % version))
    try:
        page.driver.set_window_size(1000, 760)
        page.open()
        for piece in ('a\n', '600\n', '60\n', '3\n'):
            page.type_piece(piece)
        page.text()
        page.driver.save_screenshot(os.path.join(ROOT, 'doc', 'depreciation-page.png'))
    finally:
        page.close()


if __name__ == '__main__':
    main()
