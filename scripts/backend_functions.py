#!/usr/bin/env python3
"""What a new backend writes, counted from the headers: the seam's functions
(seam/*.h), the driver entries (driver/*.h, each one a backend implements),
and the seam functions no file in portable/ defines, which every backend
still writes itself. Usage: backend_functions.py [SRC_PLATFORM_FOLDER]"""
import glob
import re
import sys


def outside_bodies(text):
    """The text with every brace body taken out but a namespace's (or an
    extern "C" block's), each body left as a ';' so declarations stay apart."""
    out, kept = [], []
    for i, c in enumerate(text):
        if c == '{':
            start = max(text.rfind(';', 0, i), text.rfind('}', 0, i), 0)
            head = text[start:i]
            kept.append('namespace' in head or 'extern "C"' in head)
            out.append('' if kept[-1] else ';')
        elif c == '}':
            kept.pop()
            out.append(';')
        elif all(kept):
            out.append(c)
    return ''.join(out)


def declared_functions(path):
    text = open(path).read()
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'#[^\n]*', '', text)
    names = []
    for statement in outside_bodies(text).split(';'):
        statement = ' '.join(statement.split())
        if statement.startswith(('using', 'typedef', 'enum', 'struct', 'class', 'template')):
            continue
        m = re.match(r'^(?:inline |static )?[\w:<>,*& ]+?[ *&](\w+)\((.*)\)( const)?$', statement)
        if m:
            names.append(m.group(1))
    return names


def by_header(root, folder):
    return {path.split('/')[-1]: declared_functions(path)
            for path in sorted(glob.glob(f'{root}/{folder}/*.h'))}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else 'src/platform'
    seam = by_header(root, 'seam')
    drivers = by_header(root, 'driver')
    portable = ''.join(open(f).read() for f in sorted(glob.glob(f'{root}/portable/*.cpp')))

    def written_once(name):
        return re.search(r'^[\w:<>*& ]+[ *&]' + name + r'\(', portable, re.M) is not None

    own = {h: [n for n in names if not written_once(n)] for h, names in seam.items()}
    entries = sum(len(v) for v in drivers.values())
    own_count = sum(len(v) for v in own.values())
    print(f'seam functions: {sum(len(v) for v in seam.values())}')
    print(f'driver entries: {entries} ' +
          ', '.join(f'{h} {len(v)}' for h, v in drivers.items()))
    print(f'seam functions each backend writes: {own_count}')
    for header, names in own.items():
        if names:
            print(f'  {header} {len(names)}: {" ".join(names)}')
    print(f'adding a backend: {entries + own_count} functions')


if __name__ == '__main__':
    main()
