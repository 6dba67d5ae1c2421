#!/usr/bin/env python3
"""Checks that includes follow the stated order of folders.

scripts/engine_layers.txt names the folders of _manga/ bottom to top,
scripts/window_layers.txt those of the window code; each lists the few
includes allowed to run upward. A file of one folder may include the headers
of its own folder and of the folders below it (a folder's subfolders belong
to it); this prints every other include of another folder of the same order,
every folder the order does not place, and every exception that no longer
matches an upward include, and exits with 1 when there is one.

A layers file holds up to four sections: [under] the folder the ordered
folders lie in, relative to the project folder ("_manga" when absent, "." for
the project folder itself); [order] the folders, bottom to top; [outside] the
folders (or name patterns) beside them that hold other code: their own
order, none, or a build;
[exceptions] "file header" pairs.

  check_layers.py                      both checks
  check_layers.py --count [FOLDER...]  upward includes per pair of folders,
                                       for the stated order or the one given
                                       (of the engine unless --layers names
                                       another file)
  --root DIR                           the tree to read (the project folder)
  --layers FILE                        the order and its exceptions (may be
                                       given more than once)
"""

import argparse
import collections
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = ('.h', '.cpp')
SECTIONS = ('[under]', '[order]', '[outside]', '[exceptions]')


class Layers:
    def __init__(self, path):
        self.path = path
        self.under = '_manga'
        self.order, self.outside, self.exceptions = [], set(), set()
        section = None
        with open(path, encoding='utf-8') as stream:
            for number, line in enumerate(stream, 1):
                line = line.split('#', 1)[0].strip()
                if not line:
                    continue
                if line in SECTIONS:
                    section = line
                elif section == '[under]':
                    self.under = line
                elif section == '[order]':
                    self.order.append(line)
                elif section == '[outside]':
                    self.outside.add(line)
                elif section == '[exceptions]':
                    parts = line.split()
                    if len(parts) != 2:
                        sys.exit(f'{path}:{number}: an exception is "file header"')
                    self.exceptions.add((parts[0], parts[1]))
                else:
                    sys.exit(f'{path}:{number}: a line outside {", ".join(SECTIONS)}')

    def prefix(self):
        """What a path from the project folder starts with inside `under`."""
        return '' if self.under == '.' else self.under + '/'

    def folder_of(self, rel):
        """The top folder (below `under`) of a path from the project folder,
        or None when the path lies elsewhere."""
        prefix = self.prefix()
        if not rel.startswith(prefix):
            return None
        parts = rel[len(prefix):].split('/')
        return parts[0] if len(parts) > 1 else None


def source_files(root, layers):
    """Yields (file, its folder) for every source file in a folder under
    `under` that is not outside the order."""
    base = os.path.join(root, layers.under)
    for top in sorted(os.listdir(base)):
        if (top.startswith('.') or not os.path.isdir(os.path.join(base, top))
                or any(fnmatch.fnmatch(top, pattern) for pattern in layers.outside)):
            continue
        for folder, dirs, names in os.walk(os.path.join(base, top)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, '/'), top


def includes(root, layers):
    """Yields (file, its folder, None, None) for every file, then (file, its
    folder, included header, the header's folder) for each of its includes
    that names a header of a folder under `under` (for the project folder
    itself, of an ordered folder)."""
    known = set(layers.order)
    for rel, own in source_files(root, layers):
        yield rel, own, None, None
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as stream:
            for line in stream:
                match = INCLUDE.match(line)
                if match:
                    target = layers.folder_of(match.group(1))
                    if target is not None and (target in known or layers.under != '.'):
                        yield rel, own, match.group(1), target


def upward(root, layers, order):
    """Every include of a folder that stands above its file's folder, and
    every folder the order does not name."""
    rank = {folder: index for index, folder in enumerate(order)}
    found, unknown = [], set()
    for rel, own, header, target in includes(root, layers):
        for folder in (own, target):
            if folder is not None and folder not in rank:
                unknown.add(folder)
        if header is not None and own in rank and target in rank and rank[target] > rank[own]:
            found.append((rel, own, header, target))
    return found, unknown


def count(root, layers, order):
    found, unknown = upward(root, layers, order)
    pairs = collections.Counter((own, target) for _, own, _, target in found)
    for (own, target), number in sorted(pairs.items(), key=lambda item: (-item[1], item[0])):
        print(f'{number:5d}  {own} -> {target}')
    print(f'{len(found):5d}  upward includes')
    for folder in sorted(unknown):
        print(f'folder not in the order: {folder}')
    return 0


def check(root, layers):
    found, unknown = upward(root, layers, layers.order)
    name = os.path.basename(layers.path)
    failures = 0
    for folder in sorted(unknown):
        print(f'{layers.prefix()}{folder}/ is not in the stated order ({name})')
        failures += 1
    for rel, own, header, target in found:
        if (rel, header) not in layers.exceptions:
            print(f'{rel}: includes {header} ({own} stands below {target})')
            failures += 1
    # An exception that no longer runs upward would let the include come back.
    for rel, header in sorted(layers.exceptions - {(rel, header) for rel, _, header, _ in found}):
        print(f'{rel} {header}: on the exception list, but no such upward include')
        failures += 1
    if failures:
        print(f'{failures} include(s) against the order of the folders ({name})')
        return 1
    return 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--layers', action='append')
    parser.add_argument('--count', nargs='*', metavar='FOLDER')
    arguments = parser.parse_args()
    stated = [os.path.join(here, 'engine_layers.txt'), os.path.join(here, 'window_layers.txt')]
    if arguments.count is not None:
        layers = Layers((arguments.layers or stated)[0])
        return count(arguments.root, layers, arguments.count or layers.order)
    return max(check(arguments.root, Layers(path)) for path in arguments.layers or stated)


if __name__ == '__main__':
    sys.exit(main())
