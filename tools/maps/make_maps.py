#!/usr/bin/env python3
"""Builds the runner maps content/Resources/Map/L1.json ... L30.json from the level table levels.txt.

Usage: make_maps.py [CONTENT_DIR] [--check]   (default: the repo's content/; --check prints each
map's length and the count a run keeps on the centre line, without writing anything)

Every map holds the track (ground segments on layer 12, with pit floors under the drops so the
avatar's probe sees them), the lateral-range markers, the items of its slots as prefab nodes of
Items/, rivals from Rival/AIPlayer, the finish line and the boss at "Reward/BossPuppet".
"""
import functools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "content"))
import nodes  # noqa: E402
from nodes import enum  # noqa: E402


def item_type(name):
    return enum("TriggerType", name)


HALF = 4.0  # half-width of the track's ground
BOUND = 3.1  # the lateral bound on the full-width track
START = 18.0  # Z of the first slot
PIT = -3.0  # top of the pit floors: below -0.5, so the probe fails the run
GROUND_LAYER = 12

# Half-widths of the items' triggers (the planner in game/bot reads the real colliders).
HALF_W = {"gate": 1.65, "spikes": 1.6, "saw": 0.95, "bomb": 0.7, "wall": 2.8, "bumper": 1.5,
          "rival": 1.2, "diamond": 0.5, "soldiers": 1.7, "crate": 0.8, "tentacle": 0.7}
MOVER_FLAT = 0.15  # height squash of a drifting trap's wander box
AVATAR_R = 0.45


def r3(v):
    return round(float(v), 3)


# Map coordinates are kept to three decimals.
node = functools.partial(nodes.node, digits=3)
prefab = functools.partial(nodes.prefab, digits=3)


def box_visual(name, pos, size, mat, color=None, shadows=False):
    c = {"type": "MeshRenderer", "Mesh": "box", "Size": [r3(s) for s in size], "Material": mat,
         "CastShadows": shadows}
    if color:
        c["Color"] = color
    return node(name, pos=pos, comps=[c])


def box_like(name, mesh, pos, size, mat):
    return node(name, pos=pos, comps=[{"type": "MeshRenderer", "Mesh": mesh, "Size": [r3(v) for v in size],
                                       "Material": mat}])


def ground(name, x0, x1, z0, z1):
    """A walkable slab from x0 to x1 and z0 to z1, its top at height 0."""
    w, l = x1 - x0, z1 - z0
    inner = {"type": "MeshRenderer", "Mesh": "box", "Size": [1, 1, 1], "Material": "Track", "CastShadows": False,
             "TextureScale": [r3(w / (2 * HALF)), r3(-l / 4.0)]}
    return node(name, pos=[(x0 + x1) / 2, -0.25, (z0 + z1) / 2], scale=[w, 0.5, l], layer=GROUND_LAYER,
                comps=[{"type": "BoxCollider", "Size": [1, 1, 1]}], children=[node("Cube", comps=[inner])])


def pit(name, x0, x1, z0, z1):
    """The floor of a drop: ground far below the track, and a dark shaft that shows the hole."""
    w, l = x1 - x0, z1 - z0
    return node(name, pos=[(x0 + x1) / 2, 0, (z0 + z1) / 2], children=[
        node("Floor", pos=[0, PIT - 0.25, 0], scale=[w, 0.5, l], layer=GROUND_LAYER,
             comps=[{"type": "BoxCollider", "Size": [1, 1, 1]}]),
        box_visual("Shaft", [0, -0.33, 0], [w, 0.6, l], "Default", color="#140C1C"),
    ])


def range_marker(name, z, value):
    return prefab("Items/MoveRange", name, [0, 0, z], comps=[
        {"type": "TriggerItem", "ItemType": item_type("MoveRange"), "Value": value},
        {"type": "BoxCollider", "Size": [2 * HALF + 2, 4, 2.0]}])


def gate(name, x, z, value, moving=False, move_time=3.0):
    if value > 0:
        path = "Items/DoorMove" if moving else "Items/Door"
    else:
        path = "Items/DoorMinusMove" if moving else "Items/DoorMinus"
    comp = {"type": "Door", "ItemType": item_type("Num"), "Value": value, "IsMove": moving}
    if moving:
        comp["MoveTime"] = move_time
    return prefab(path, name, [x, 0, z], comps=[comp])


class Level:
    def __init__(self, num, step, slots):
        self.num, self.step, self.slots = num, step, slots
        self.items = []  # prefab nodes
        self.holes = []  # (x0, x1, z0, z1)
        self.narrows = []  # (w, z0, z1)
        self.events = []  # for --check: (z, x0, x1, kind, value)
        self.k = 0
        self.inline_boss = False
        self.start = START

    def name(self, base):
        self.k += 1
        return "%s%d" % (base, self.k)

    def event(self, z, x, half, kind, value):
        self.events.append((z, x - half, x + half, kind, value))

    def build_slot(self, z0, slot):
        for tok in [t.strip() for t in slot.split(",") if t.strip()]:
            f = tok.split()
            z = z0
            if f[-1].startswith("@"):  # "@d": d units further down the track than the slot
                z = z0 + float(f.pop()[1:])
            op, a = f[0], [float(v) for v in f[1:]]
            if op == "G":
                for x, v in ((2.0, a[0]), (-2.0, a[1])):
                    self.items.append(gate(self.name("Door"), x, z, v))
                    self.event(z, x, HALF_W["gate"], "num", v)
            elif op == "GS":
                self.items.append(gate(self.name("Door"), a[0], z, a[1]))
                self.event(z, a[0], HALF_W["gate"], "num", a[1])
            elif op == "GC":
                self.items.append(gate(self.name("Door"), 0.0, z, a[0]))
                self.event(z, 0.0, HALF_W["gate"], "num", a[0])
            elif op == "GM":
                t = a[1] if len(a) > 1 else 3.0
                self.items.append(gate(self.name("DoorMove"), 1.76, z, a[0], True, t))
                self.event(z, 0.0, 1.76 + HALF_W["gate"], "moving", a[0])
            elif op == "T":
                self.items.append(prefab("Items/Spikes", self.name("Spikes"), [a[0], 0, z],
                                         comps=[{"type": "Item", "ItemType": item_type("Trap"), "Value": a[1]}]))
                self.event(z, a[0], HALF_W["spikes"], "num", a[1])
            elif op == "B":
                self.items.append(prefab("Items/Bomb", self.name("Bomb"), [a[0], 0, z],
                                         comps=[{"type": "Bomb", "ItemType": item_type("Trap"), "Value": a[1]}]))
                self.event(z, a[0], HALF_W["bomb"], "num", a[1])
            elif op == "BM":
                d = a[1] if len(a) > 1 else 0.0
                t = a[2] if len(a) > 2 else 2.5
                self.items.append(prefab("Items/Bomb", self.name("Bomb"), [2.0, 0, z], comps=[
                    {"type": "Bomb", "ItemType": item_type("Trap"), "Value": a[0], "IsMove": True, "Delayed": d,
                     "MoveTime": t}]))
                self.event(z, 0.0, 2.0 + HALF_W["bomb"], "moving", a[0])
            elif op == "SAW":
                d = a[1] if len(a) > 1 else 0.0
                t = a[2] if len(a) > 2 else 2.5
                self.items.append(prefab("Items/Saw", self.name("Saw"), [2.0, 0, z], comps=[
                    {"type": "Item", "ItemType": item_type("Trap"), "Value": a[0], "IsMove": True, "Delayed": d,
                     "MoveTime": t}]))
                self.event(z, 0.0, 2.0 + HALF_W["saw"], "moving", a[0])
            elif op == "W":
                self.items.append(prefab("Items/Wall", self.name("Wall"), [a[0], 0, z],
                                         comps=[{"type": "Wall", "ItemType": item_type("Trap"), "Value": a[1]}]))
                self.event(z, a[0], HALF_W["wall"], "num", a[1])
            elif op == "K":
                self.items.append(prefab("Items/Bumper", self.name("Bumper"), [a[0], 0, z]))
                self.event(z, a[0], HALF_W["bumper"], "bump", 0)
            elif op == "R":
                x, n = a[0], int(a[1])
                wait, ex, ez = (a[2], a[3], a[4]) if len(a) > 2 else (0.0, 0.0, 0.0)
                self.rival(x, z, n, wait, ex, ez)
            elif op == "RX":  # crossing the track to the mirrored side
                x, n = a[0], int(a[1])
                self.rival(x, z, n, a[2] if len(a) > 2 else 0.0, -2 * x, 0.0)
            elif op == "RP":  # pacing across the track and back for good
                x, n = a[0], int(a[1])
                self.rival(x, z, n, a[2] if len(a) > 2 else 0.0, -2 * x, 0.0, patrol=True,
                           speed=a[3] if len(a) > 3 else 2.5)
            elif op == "RH":  # charging down the track at the monster
                x, n = a[0], int(a[1])
                self.rival(x, z, n, a[2] if len(a) > 2 else 0.0, 0.0, -(a[3] if len(a) > 3 else 14.0))
            elif op == "RM":  # a trap drifting at random around its rest point
                self.mover(a[0], z, a[1], a[2] if len(a) > 2 else 1.2)
            elif op == "AT":  # a freestanding tentacle rooted in the track
                self.items.append(prefab("AloneTentacle", self.name("Tentacle"), [a[0], 0, z], comps=[
                    {"type": "TriggerItem", "ItemType": item_type("Trap"), "Value": a[1]},
                    {"type": "BoxCollider", "Size": [2 * HALF_W["tentacle"], 2.6, 1.4], "Center": [0, 1.3, 0]}],
                    children=[node("Num", pos=[0, 3.4, 0], comps=[
                        {"type": "TextMesh", "Text": "", "CharacterSize": 0.9, "Bold": True, "Color": "#FF5A5A"}])]))
                self.event(z, a[0], HALF_W["tentacle"], "num", a[1])
            elif op == "D":
                for i in range(int(a[1])):
                    self.items.append(prefab("Items/Diamond", self.name("Diamond"), [a[0], 0, z - 4 + 2 * i]))
            elif op == "C":
                # A crate holding v tentacles counts them on breaking; without v it only opens.
                comps = [{"type": "Soldiers", "ItemType": item_type("Num"), "Value": a[1]}] if len(a) > 1 else None
                self.items.append(prefab("Items/Crate", self.name("Crate"), [a[0], 0, z], comps=comps))
                if len(a) > 1:
                    self.event(z, a[0], HALF_W["crate"], "num", a[1])
            elif op == "M":
                for x, m in ((3.0, a[0]), (0.0, a[1]), (-3.0, a[2])):
                    self.items.append(prefab("Items/Soldiers", self.name("Soldiers"), [x, 0, z], comps=[
                        {"type": "Soldiers", "ItemType": item_type("Boss"), "Value": 0, "Multiple": m,
                         "IsBox": False}]))
            elif op == "N":
                self.narrows.append((a[0], z, z + a[1]))
            elif op == "H":
                self.holes.append((a[0], a[1], z, z + a[2]))
            else:
                raise SystemExit("L%d: unknown item '%s'" % (self.num, tok))

    def rival(self, x, z, n, wait, ex, ez, patrol=False, speed=None):
        comp = {"type": "AIPlayer", "InitNum": n, "WaitTime": wait}
        if patrol:
            comp["Patrol"] = True
        if speed is not None:
            comp["Speed"] = speed
        self.items.append(prefab("Rival/AIPlayer", self.name("Rival"), [x, 0, z], comps=[comp],
                                 children=[node("EndPoint", pos=[ex, 0, ez])]))
        if ex != 0 and ez == 0:  # a walker across the track meets the centre line too
            self.event(z, 0.0, max(abs(x), abs(x + ex)) + HALF_W["rival"], "rival", n)
        else:
            self.event(z, x, HALF_W["rival"], "rival", n)

    def mover(self, x, z, value, reach):
        """A bomb wandering over +-reach across and along the track. Its wander box is flattened:
        the anchor squashes height by MOVER_FLAT and the bomb undoes it, so it bobs a little
        instead of rising over the monster or sinking into the track."""
        bomb = prefab("Items/Bomb", self.name("Mover"), [0, 0, 0], comps=[
            {"type": "Bomb", "ItemType": item_type("Trap"), "Value": value},
            {"type": "RandomMovePoint", "Value": reach}])
        bomb["transform"]["scale"] = [1, r3(1 / MOVER_FLAT), 1]
        self.items.append(node(self.name("Drift"), pos=[x, MOVER_FLAT * reach, z], scale=[1, MOVER_FLAT, 1],
                               children=[bomb]))
        self.event(z, x, HALF_W["bomb"] + reach, "num", value)

    def build(self):
        z = self.start
        for slot in self.slots:
            self.build_slot(z, slot)
            z += self.step
        self.finish = z + 2
        return self.node()

    def ground_nodes(self):
        """The track from -6 to the end, cut into slabs around the drops and narrow sections."""
        end = self.finish + 34
        cuts = {-6.0, end}
        for x0, x1, z0, z1 in self.holes:
            cuts |= {z0, z1}
        for w, z0, z1 in self.narrows:
            cuts |= {z0, z1}
        zs = sorted(cuts)
        slabs, pits = [], []
        for z0, z1 in zip(zs, zs[1:]):
            zm = (z0 + z1) / 2
            free = [(-HALF, HALF)]
            missing = [(x0, x1) for x0, x1, h0, h1 in self.holes if h0 <= zm < h1]
            for w, n0, n1 in self.narrows:
                if n0 <= zm < n1:
                    missing += [(-HALF, -(w + 0.9)), (w + 0.9, HALF)]
            for m0, m1 in missing:
                nxt = []
                for f0, f1 in free:
                    if m1 <= f0 or m0 >= f1:
                        nxt.append((f0, f1))
                        continue
                    if m0 > f0:
                        nxt.append((f0, m0))
                    if m1 < f1:
                        nxt.append((m1, f1))
                free = nxt
            for f0, f1 in free:
                if f1 - f0 > 0.05:
                    slabs.append((f0, f1, z0, z1))
            for m0, m1 in missing:
                m0, m1 = max(m0, -HALF), min(m1, HALF)
                if m1 - m0 > 0.05:
                    pits.append((m0, m1, z0, z1))
        nodes = []
        # The first slab is the track's own "Cube" (the runner's Plane fits its arrows).
        first = slabs[0]
        track = ground("Cube", *first)
        nodes.append(node("Track", comps=[{"type": "Plane"}], children=[track]))
        nodes.append(node("Ground", children=[ground("Slab%d" % i, *s) for i, s in enumerate(slabs[1:])]))
        if pits:
            nodes.append(node("Drops", children=[pit("Drop%d" % i, *p) for i, p in enumerate(pits)]))
        curbs = []
        for i, (x0, x1, z0, z1) in enumerate(slabs):
            for side, x in (("L", x1), ("R", x0)):
                if abs(abs(x) - HALF) < 0.01 or any(z0 >= n0 and z1 <= n1 for _, n0, n1 in self.narrows):
                    curbs.append(box_visual("Curb%d%s" % (i, side), [x + (0.15 if x > 0 else -0.15), 0.05,
                                                                      (z0 + z1) / 2], [0.3, 0.3, z1 - z0], "Curb"))
        nodes.append(node("Curbs", children=curbs))
        return nodes

    def node(self):
        kids = self.ground_nodes()
        kids.append(range_marker("MoveRange", 0.0, BOUND))
        for i, (w, z0, z1) in enumerate(self.narrows):
            kids.append(range_marker("Narrow%d" % i, z0 - 9, w))
            kids.append(range_marker("Wide%d" % i, z1 + 1, BOUND))
        kids += self.items
        if self.inline_boss:
            kids.append(node("End", pos=[0, 0, self.finish], comps=[
                {"type": "TriggerItem", "ItemType": item_type("End"), "Value": 0},
                {"type": "BoxCollider", "IsTrigger": True, "Size": [2 * HALF, 3, 0.6], "Center": [0, 1.5, 0]}],
                children=[
                    box_like("Line", "box", [0, 0.02, 0], [2 * HALF, 0.04, 1.2], "Finish"),
                    box_like("ArchL", "cylinder", [HALF + 0.2, 2.25, 0], [0.35, 4.5, 0.35], "FinishPost"),
                    box_like("ArchR", "cylinder", [-HALF - 0.2, 2.25, 0], [0.35, 4.5, 0.35], "FinishPost"),
                    box_like("Banner", "box", [0, 4.3, 0], [2 * HALF + 0.8, 0.9, 0.15], "Finish"),
                    node("Win", active=False, pos=[0, 3, 0], comps=[{
                        "type": "ParticleEffect", "Duration": 1.5, "Loop": False, "PlayOnEnable": True,
                        "Burst": 120, "Rate": 0, "Lifetime": 1.6, "Speed": 8, "SpeedRandom": 4, "Spread": 60,
                        "Gravity": -9, "StartColor": "#FFE36B", "EndColor": "#FF5AD4", "StartSize": 0.3,
                        "EndSize": 0.2, "MaxParticles": 120}]),
                ]))
        else:
            kids.append(prefab("Items/Finish", "End", [0, 0, self.finish]))
        if self.inline_boss:
            boss = node("BossPuppet", children=[
                box_like("Body", "capsule", [0, 2.3, 0], [2.2, 4.2, 2.2], "Boss"),
                box_like("Head", "sphere", [0, 5.0, 0], [1.7, 1.7, 1.7], "Boss"),
                box_like("EyeL", "sphere", [0.4, 5.2, -0.7], [0.4, 0.4, 0.4], "EyeWhite"),
                box_like("EyeR", "sphere", [-0.4, 5.2, -0.7], [0.4, 0.4, 0.4], "EyeWhite"),
            ])
        else:
            boss = prefab("Reward/BossPuppet")
        kids.append(node("Reward", pos=[0, 0, self.finish + 14], children=[
            boss,
            node("Arena", pos=[0, 0.02, 0], comps=[{"type": "MeshRenderer", "Mesh": "cylinder",
                                                     "Size": [9, 0.2, 9], "Material": "Arena",
                                                     "CastShadows": False}]),
        ]))
        return node("L%d" % self.num, children=kids)


def read_table(path):
    levels = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            num, step, rest = line.split(None, 2)
            level = Level(int(num), float(step), [])
            while rest.startswith(("inline", "start=")):
                option, rest = rest.split(None, 1)
                if option == "inline":
                    level.inline_boss = True
                else:
                    level.start = float(option.split("=", 1)[1])
            level.slots = [s for s in rest.split("/")]
            levels.append(level)
    return levels


def centre_count(level, start):
    """The count of a run that never steers (x = 0), or None where it fails."""
    c = start
    for z, x0, x1, kind, v in sorted(level.events):
        if not (x0 - AVATAR_R < 0 < x1 + AVATAR_R):
            continue
        if kind in ("num", "moving"):
            c += int(v) if kind == "num" else 0
            if c <= 0:
                return None
        elif kind == "rival" and c < v:
            return None  # knocked back again and again
    for x0, x1, z0, z1 in level.holes:
        if x0 < 0 < x1:
            return None
    return c


# What a slot's pieces ask of the player, for telling layouts apart (diamonds are decoration).
KIND = {"G": "pair", "GS": "gate", "GC": "gate", "GM": "swing", "T": "trap", "B": "trap", "BM": "swing",
        "SAW": "swing", "W": "wall", "K": "bump", "R": "rival", "RX": "walker", "RP": "walker",
        "RH": "walker", "RM": "drift", "AT": "trap", "C": "crate", "M": "multi", "N": "narrow", "H": "drop"}


def layout(level):
    """The map's layout pattern: per slot, the set of kinds of piece in it."""
    kinds = []
    for slot in level.slots:
        ops = [t.split()[0] for t in slot.split(",") if t.strip()]
        kinds.append(frozenset(KIND[o] for o in ops if o in KIND))
    return kinds


def same_layout(a, b):
    """Two maps share a pattern when at least half their slots, side by side, ask the same."""
    same = sum(1 for x, y in zip(a, b) if x == y)
    return 2 * same >= max(len(a), len(b))


def main():
    args = nodes.command_line("Writes the runner maps Resources/Map/L1.json ... L30.json from levels.txt.",
                              [("--check", "print each map's length and centre-line count, write nothing")])
    levels = read_table(os.path.join(HERE, "levels.txt"))
    nums = sorted(l.num for l in levels)
    if nums != list(range(1, 31)):
        raise SystemExit("levels.txt must hold maps 1 to 30, has %s" % nums)
    by_num = {l.num: l for l in levels}
    for n in range(2, 31):
        if same_layout(layout(by_num[n - 1]), layout(by_num[n])):
            raise SystemExit("L%d and L%d share their layout pattern" % (n - 1, n))
    for level in levels:
        data = level.build()
        secs = level.finish / 5.0
        if args.check:
            print("L%-2d finish z %5.1f  %4.1f s  centre line from 3: %s" %
                  (level.num, level.finish, secs, centre_count(level, 3)))
            continue
        if not 25.0 <= secs <= 45.0:
            raise SystemExit("L%d is %.1f s long at the starting speed (25 to 45 wanted)" % (level.num, secs))
        nodes.write(args.out, "Resources/Map/L%d.json" % level.num, data)


if __name__ == "__main__":
    main()
