#!/usr/bin/env python3
"""Writes nif/src/TypeVersions.inc: the file versions each block type of
nif.xml exists in, from the niobject elements' since, until, versions and
abstract attributes.

Usage: scripts/gen-nif-type-versions.py [path/to/nif.xml] > nif/src/TypeVersions.inc
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'shared', 'reference', 'nif.xml')
root = ET.parse(path).getroot()


def version_number(text):
    """'20.2.0.7' -> 0x14020007, '3.1' -> 0x03010000."""
    parts = ([int(p) for p in text.split('.')] + [0, 0, 0])[:4]
    return (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3]


def numbers(text):
    return [int(x, 0) for x in text.split()] if text is not None else [None]


# <version id=... num=... user=... bsver=...>: one match per user version and
# user version 2 it names (None: any).
versions = {}
for v in root.iter('version'):
    num = version_number(v.get('num'))
    versions[v.get('id')] = [(num, user, bs) for user in numbers(v.get('user')) for bs in numbers(v.get('bsver'))]

versets = {}
for token in root.iter('token'):
    if token.get('name') == 'verset':
        for verset in token.iter('verset'):
            versets[verset.get('token')] = verset.get('string').split()


def expand(listed):
    ids = []
    for word in listed.split():
        ids.extend(versets[word] if word in versets else [word])
    matches = []
    for vid in ids:
        if vid not in versions:
            sys.exit('unknown version %r in versions="%s"' % (vid, listed))
        matches.extend(m for m in versions[vid] if m not in matches)
    return matches


def bound(attr, default):
    if attr is None:
        return default
    if attr not in versions:
        sys.exit('unknown version %r' % attr)
    return versions[attr][0][0]


def number(value):
    return 'kAny' if value is None else str(value)


sets = {}
rows = []
for o in root.iter('niobject'):
    listed = o.get('versions')
    name = None
    if listed:
        name = 'k' + re.sub(r'[^A-Za-z0-9]+', '_', listed).strip('_')
        sets.setdefault(name, (listed, expand(listed)))
    rows.append((o.get('name'), o.get('abstract') == 'true', bound(o.get('since'), 0),
                 bound(o.get('until'), 0xFFFFFFFF), name))
rows.sort()

print('// Where each block type exists, generated from nif.xml by scripts/gen-nif-type-versions.py.')
print('')
print('// The `versions` sets: file version, user version, user version 2 (kAny: any).')
for name, (listed, matches) in sorted(sets.items()):
    print('// %s' % listed)
    print('constexpr VersionMatch %s[] = {' % name)
    for num, user, bs in matches:
        print('    {0x%08X, %s, %s},' % (num, number(user), number(bs)))
    print('};')
print('')
print('// Block types: name, abstract, since, until (both inclusive), versions (empty: any).')
print('constexpr TypeVersions kTypeVersions[] = {')
for name, abstract, since, until, versions_name in rows:
    print('    {"%s", %s, 0x%08X, 0x%08X, %s},' % (name, 'true' if abstract else 'false', since, until,
                                                  versions_name or '{}'))
print('};')
