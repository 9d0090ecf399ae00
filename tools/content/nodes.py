"""What every content generator shares: the output folder, object nodes, prefab references, JSON
files written whole, and the text of enum fields.

A generator imports this module, builds its data with node() and prefab(), and writes each file
it owns with write() under the content folder that command_line() reads."""
import argparse
import json
import os

# The committed content, where generators write unless told otherwise.
CONTENT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "content")

# Enum fields by name, as the game's enums spell them (in value order); the content check holds
# these tables to the names the game declares.
ENUMS = {
    "TriggerType": ["Num", "Diamond", "Trap", "End", "Boss", "MoveRange"],
    "ResourcesType": ["Power", "Diamonds"],
    "ImageShape": ["Rectangle", "RoundedRectangle", "Circle", "Pill"],
    "TextAnchor": ["UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                   "LowerLeft", "LowerCenter", "LowerRight"],
    "DebugDrawColor": ["BLACK", "RED", "GREEN", "BLUE", "GAMMA", "MAGENTA"],
}


def enum(kind, name):
    """The text of one enum field: the value's name, once it is known to be one."""
    if name not in ENUMS[kind]:
        raise ValueError("%s has no value %r" % (kind, name))
    return name


def command_line(description, flags=()):
    """The generator's arguments: the content folder to write into (the first argument, else the
    repo's content/) as .out, and each of flags, a (name, help) pair, as a switch."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("out", nargs="?", default=CONTENT, help="content folder to write into (default: %(default)s)")
    for name, text in flags:
        parser.add_argument(name, action="store_true", help=text)
    return parser.parse_args()


def write(out, rel_path, data, indent=1):
    """Writes one whole file, rel_path under the content folder out."""
    path = os.path.join(out, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def vec(v, digits):
    """A vector rounded to digits decimals (as floats); digits None keeps the values as given."""
    if digits is None:
        return list(v)
    return [round(float(c), digits) for c in v]


def transform(pos=None, rot=None, scale=None, digits=4):
    t = {}
    if pos is not None:
        t["position"] = vec(pos, digits)
    if rot is not None:
        t["rotation"] = vec(rot, digits)
    if scale is not None:
        t["scale"] = vec(scale, digits) if isinstance(scale, (list, tuple)) else scale
    return t


def _finish(n, t, comps, children):
    # Transform, components and children come last, in that order, each only when given.
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None, active=None, digits=4):
    """An object: its name, layer, active flag, transform, components and children, in that order,
    each left out when not given."""
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    return _finish(n, transform(pos, rot, scale, digits), comps, children)


def prefab(path, name=None, pos=None, rot=None, comps=None, children=None, digits=4, **fields):
    """An instance of the prefab at path (under Resources/) with the given fields overridden."""
    n = {"prefab": path}
    if name is not None:
        n["name"] = name
    n.update(fields)
    return _finish(n, transform(pos, rot, digits=digits), comps, children)
