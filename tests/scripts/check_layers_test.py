#!/usr/bin/env python3
"""scripts/check_layers.py over small planted trees: it passes a tree whose
includes follow the order and fails on an upward include, an engine folder
outside the order and a stale exception; over the project folder itself (the
window code's order), subfolders belong to their folder, folders outside the
order are not read, and a folder neither ordered nor outside fails."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check_layers.py')

ORDER = '[order]\nlow\nhigh\n\n[exceptions]\n'


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, exceptions='', count=False, order=ORDER):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w', encoding='utf-8') as stream:
                    stream.write(text)
            layers = os.path.join(root, 'layers.txt')
            with open(layers, 'w', encoding='utf-8') as stream:
                stream.write(order + exceptions)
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


class WindowLayersTest(unittest.TestCase):
    ORDER = '[under]\n.\n\n[order]\nlow\nhigh\n\n[outside]\n_manga\nbuild*\n\n[exceptions]\n'
    BASE = {
        'low/a.h': '#pragma once\n#include "_manga/core/x.h"\n',
        'low/sub/b.cpp': '#include "low/a.h"\n',
        'high/c.cpp': '#include "low/sub/b.h"\n#include "high/c.h"\n',
        # Outside the order: neither read nor a target.
        '_manga/core/x.h': '#include "high/c.h"\n',
        'build-x/gen.cpp': '#include "high/c.h"\n',
    }

    def run_check(self, files, exceptions=''):
        return CheckLayersTest.run_check(self, files, exceptions, order=self.ORDER)

    def test_tree_following_the_order_passes(self):
        self.assertEqual(self.run_check(self.BASE), (0, ''))

    def test_upward_include_from_a_subfolder_fails_unless_excepted(self):
        files = dict(self.BASE, **{'low/sub/b.cpp': '#include "high/c.h"\n'})
        code, output = self.run_check(files)
        self.assertEqual(code, 1)
        self.assertIn('low/sub/b.cpp: includes high/c.h (low stands below high)', output)
        self.assertEqual(self.run_check(files, 'low/sub/b.cpp high/c.h  # why\n'), (0, ''))

    def test_folder_neither_ordered_nor_outside_fails(self):
        code, output = self.run_check(dict(self.BASE, **{'extra/d.cpp': '#include "low/a.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn('extra/ is not in the stated order', output)


if __name__ == '__main__':
    unittest.main()
