#!/usr/bin/env python3
"""scripts/check_layers.py over small planted trees: it passes a tree whose
includes follow the order and fails on an upward include, an engine folder
outside the order and a stale exception."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check_layers.py')

ORDER = '[order]\nlow\nhigh\n\n[exceptions]\n'


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, exceptions='', count=False):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w', encoding='utf-8') as stream:
                    stream.write(text)
            layers = os.path.join(root, 'layers.txt')
            with open(layers, 'w', encoding='utf-8') as stream:
                stream.write(ORDER + exceptions)
            command = [sys.executable, SCRIPT, '--root', root, '--layers', layers]
            if count:
                command.append('--count')
            result = subprocess.run(command, capture_output=True, text=True)
            return result.returncode, result.stdout

    BASE = {
        '_manga/low/a.h': '#pragma once\n',
        '_manga/low/a.cpp': '#include "_manga/low/a.h"\n',
        '_manga/high/b.h': '#pragma once\n#include "_manga/low/a.h"\n',
        '_manga/high/b.cpp': '#include "_manga/high/b.h"\n#include "_manga/low/a.h"\n',
    }
    UPWARD = '#include "_manga/low/a.h"\n  #  include "_manga/high/b.h"\n'

    def test_tree_following_the_order_passes(self):
        self.assertEqual(self.run_check(self.BASE), (0, ''))

    def test_planted_upward_include_fails(self):
        code, output = self.run_check(dict(self.BASE, **{'_manga/low/a.cpp': self.UPWARD}))
        self.assertEqual(code, 1)
        self.assertIn('_manga/low/a.cpp: includes _manga/high/b.h (low stands below high)', output)

    def test_upward_include_on_the_exception_list_passes(self):
        files = dict(self.BASE, **{'_manga/low/a.cpp': self.UPWARD})
        self.assertEqual(self.run_check(files, '_manga/low/a.cpp _manga/high/b.h  # why\n'), (0, ''))

    def test_stale_exception_fails(self):
        code, output = self.run_check(self.BASE, '_manga/low/a.cpp _manga/high/b.h\n')
        self.assertEqual(code, 1)
        self.assertIn('no such upward include', output)

    def test_folder_outside_the_order_fails(self):
        code, output = self.run_check(dict(self.BASE, **{'_manga/new/c.h': '#include "_manga/low/a.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn('_manga/new/ is not in the stated order', output)

    def test_count_per_pair_of_folders(self):
        code, output = self.run_check(dict(self.BASE, **{'_manga/low/a.cpp': self.UPWARD}), count=True)
        self.assertEqual(code, 0)
        self.assertIn('    1  low -> high', output)
        self.assertIn('    1  upward includes', output)


if __name__ == '__main__':
    unittest.main()
