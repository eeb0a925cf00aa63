#!/usr/bin/env python3
"""Writes nif/src/TypeTree.inc: every block type of nif.xml with its parent.

Usage: scripts/gen-nif-type-tree.py [path/to/nif.xml] > nif/src/TypeTree.inc
"""
import os
import sys
import xml.etree.ElementTree as ET

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'shared', 'reference', 'nif.xml')
root = ET.parse(path).getroot()
rows = sorted((o.get('name'), o.get('inherit') or '') for o in root.iter('niobject'))
print('// Block types and their parents, generated from nif.xml by scripts/gen-nif-type-tree.py.')
for name, parent in rows:
    if name != 'NiObject':
        print('{"%s", "%s"},' % (name, parent))
