#!/usr/bin/env python3
"""Checks that the engine's includes follow the order of its folders.

scripts/engine_layers.txt names the folders of _manga/ bottom to top and the
few includes allowed to run upward. A file of one folder may include the
headers of its own folder and of the folders below it; this prints every
other include of another engine folder, and every exception that no longer
matches an upward include, and exits with 1 when there is one.

  check_layers.py                      the check
  check_layers.py --count [FOLDER...]  upward includes per pair of folders,
                                       for the stated order or the one given
  --root DIR                           the tree to read (the project folder)
  --layers FILE                        the order and its exceptions
"""

import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"_manga/([^/"]+)/([^"]+)"')
SOURCE_ENDINGS = ('.h', '.cpp')


def read_layers(path):
    """The folder order and the set of (file, header) exceptions."""
    order, exceptions, section = [], set(), None
    with open(path, encoding='utf-8') as stream:
        for number, line in enumerate(stream, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            if line in ('[order]', '[exceptions]'):
                section = line
            elif section == '[order]':
                order.append(line)
            elif section == '[exceptions]':
                parts = line.split()
                if len(parts) != 2:
                    sys.exit(f'{path}:{number}: an exception is "file header"')
                exceptions.add((parts[0], parts[1]))
            else:
                sys.exit(f'{path}:{number}: a line outside [order] and [exceptions]')
    return order, exceptions


def engine_includes(root):
    """Yields (file, its folder, included header, the header's folder)."""
    engine = os.path.join(root, '_manga')
    for folder, _, names in os.walk(engine):
        for name in sorted(names):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            own = rel.split('/')[1]
            with open(path, encoding='utf-8', errors='replace') as stream:
                for line in stream:
                    match = INCLUDE.match(line)
                    if match:
                        header = f'_manga/{match.group(1)}/{match.group(2)}'
                        yield rel, own, header, match.group(1)


def upward(root, order):
    """Every include of a folder that stands above its file's folder, and
    every engine folder the order does not name."""
    rank = {folder: index for index, folder in enumerate(order)}
    found, unknown = [], set()
    for rel, own, header, target in engine_includes(root):
        for folder in (own, target):
            if folder not in rank:
                unknown.add(folder)
        if own in rank and target in rank and rank[target] > rank[own]:
            found.append((rel, own, header, target))
    return found, unknown


def count(root, order):
    found, unknown = upward(root, order)
    pairs = collections.Counter((own, target) for _, own, _, target in found)
    for (own, target), number in sorted(pairs.items(), key=lambda item: (-item[1], item[0])):
        print(f'{number:5d}  {own} -> {target}')
    print(f'{len(found):5d}  upward includes')
    for folder in sorted(unknown):
        print(f'folder not in the order: {folder}')
    return 0


def check(root, order, exceptions):
    found, unknown = upward(root, order)
    failures = 0
    for folder in sorted(unknown):
        print(f'_manga/{folder}/ is not in the stated order of the engine folders')
        failures += 1
    for rel, own, header, target in found:
        if (rel, header) not in exceptions:
            print(f'{rel}: includes {header} ({own} stands below {target})')
            failures += 1
    # An exception that no longer runs upward would let the include come back.
    for rel, header in sorted(exceptions - {(rel, header) for rel, _, header, _ in found}):
        print(f'{rel} {header}: on the exception list, but no such upward include')
        failures += 1
    if failures:
        print(f'{failures} include(s) against the order of the engine folders '
              '(scripts/engine_layers.txt)')
        return 1
    return 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--layers', default=os.path.join(here, 'engine_layers.txt'))
    parser.add_argument('--count', nargs='*', metavar='FOLDER')
    arguments = parser.parse_args()
    order, exceptions = read_layers(arguments.layers)
    if arguments.count is not None:
        return count(arguments.root, arguments.count or order)
    return check(arguments.root, order, exceptions)


if __name__ == '__main__':
    sys.exit(main())
