#!/usr/bin/env python3
"""Writes the free-roam arena: Scenes/Play.json and the templates under Resources/FreeRoam/ (the
avatar, a person, a zone, the pooled orbs, the joystick, the HUD).

Usage: make_freeroam_content.py [CONTENT_DIR]   (default: the repo's content/)

The avatar's body and the scenery tentacles' shaping points are the runner generator's, so the
two monsters look alike: run this again after changing the avatar there."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_runner_content as runner  # noqa: E402
from nodes import ENUMS, command_line, enum, node, prefab, write  # noqa: E402

GROUND_LAYER = 12
AVATAR_LAYER = 9
PEOPLE_LAYER = 11
DIAMOND_LAYER = 7
UI_LAYER = 5
ARENA = 60.0  # side of the square arena


def mesh(name, kind, size, material, pos=(0, 0, 0), color=None, rot=None, shadows=True):
    c = {"type": "MeshRenderer", "Mesh": kind, "Size": list(size), "Material": material}
    if color:
        c["Color"] = color
    if not shadows:
        c["CastShadows"] = False
    return node(name, pos=pos, rot=rot or None, comps=[c], digits=None)


def rig(bone_count, step):
    """Bones (Root + bone_count) and five shaping points, as on the pooled tentacle."""
    bones = [{"name": "Root"}] + [
        {"name": "B%d" % i, "transform": {"position": [0, 0, round(step * i, 4)]}} for i in range(1, bone_count + 1)
    ]
    points = [{"name": "P%d" % i, "children": [{"name": "C"}]} for i in range(5)]
    return {"name": "Bones", "children": bones}, {"name": "Points", "children": points}


def attack_tentacle():
    bones, points = rig(16, 0.15)
    return {
        "name": "Tentacle",
        "components": [{"type": "AttackTentacle"}],
        "children": [
            bones,
            points,
            {
                "name": "Model",
                "components": [
                    {
                        "type": "SkinnedMeshRenderer",
                        "Bones": "HeadObj/Head/Tentacle/Bones",
                        "FirstBone": 1,
                        "RadiusStart": 0.3,
                        "RadiusEnd": 0.06,
                        "Rings": 36,
                        "Sides": 10,
                        "Suckers": 9,
                        "SuckerHeight": 0.28,
                        "Material": "Skin_0",
                    }
                ],
            },
        ],
    }


def free_player():
    body = runner.player()
    body["name"] = "FreePlayer"
    body["layer"] = AVATAR_LAYER
    body["components"] = [
        {"type": "FreePlayer", "Speed": 300},
        # Driven by velocity; it neither falls nor tips over, and turns only by the steering.
        {"type": "Rigidbody", "UseGravity": False, "Constraints": 4 | 16 | 32 | 64},
        {"type": "SphereCollider", "Radius": 0.9, "Center": [0, 0.6, 0]},
    ]
    head = next(c for c in body["children"] if c["name"] == "HeadObj")
    head = next(c for c in head["children"] if c["name"] == "Head")
    head["children"] = [c for c in head["children"] if c["name"] != "Tentacle"] + [attack_tentacle()]
    return body


def free_tentacle():
    """A scenery tentacle: its object is the root up on a rock, its last bone the tip on the floor."""
    points = next(c for c in runner.tentacle()["children"] if c["name"] == "Points")
    n, tip = 16, (0.0, -2.4, 3.2)
    bones = [{"name": "Root"}] + [
        {"name": "B%d" % i, "transform": {"position": [round(tip[0] * i / n, 4), round(tip[1] * i / n, 4),
                                                        round(tip[2] * i / n, 4)]}} for i in range(1, n + 1)]
    return {
        "name": "FreeTentacle",
        "components": [{"type": "FreeTentacle"}],
        "children": [
            {"name": "Bones", "children": bones},
            points,
            {"name": "Model", "components": [{
                "type": "SkinnedMeshRenderer", "Bones": "Bones", "FirstBone": 1, "RadiusStart": 0.55,
                "RadiusEnd": 0.1, "Rings": 40, "Sides": 12, "Suckers": 10, "SuckerHeight": 0.3,
                "Material": "TentaclePurple"}]},
        ],
    }


def tentacle_pit(name, pos, rng):
    """A rock with scenery tentacles arching out of it onto the floor."""
    kids = [mesh("Rock", "sphere", (2.2, 1.6, 2.2), "MonsterDark", (0, 0.6, 0))]
    for k in range(4):
        kids.append(prefab("FreeRoam/FreeTentacle", "T%d" % k, pos=[0, 2.4, 0],
                           rot=[0, round(k * 90 + rng.uniform(-25, 25), 1), 0], digits=None))
    return {"name": name, "transform": {"position": list(pos)}, "children": kids}


def box(name, size, material, pos=(0, 0, 0), color=None, kind="box", shadows=True):
    return mesh(name, kind, size, material, pos, color=color, shadows=shadows)


def limb(name, pos, size, material, color=None, shadows=True):
    """A joint at pos (hip or shoulder) with its segment hanging below it, so a clip swings it."""
    return {"name": name, "transform": {"position": list(pos)},
            "children": [box("Mesh", size, material, (0, -size[1] / 2, 0), color, shadows=shadows)]}


def swing(path, amp, period, phase=0.0, axis=0, base=(0, 0, 0)):
    """Keys swinging a joint about one axis: forward, back, forward over one period."""
    keys = []
    for k, f in enumerate([0, 0.25, 0.5, 0.75, 1.0]):
        a = amp * math.sin(2 * math.pi * (f + phase))
        v = list(base)
        v[axis] = round(base[axis] + a, 2)
        keys.append({"Time": round(period * f, 3), "Value": v})
    return {"Path": path, "Property": "localRotation", "Keys": keys}


def gait(name, period, leg, arm, lean, bob):
    return {
        "Name": name,
        "Loop": True,
        "Tracks": [
            swing("Hips/LegL", leg, period),
            swing("Hips/LegR", leg, period, 0.5),
            swing("Torso/ArmL", arm, period, 0.5),
            swing("Torso/ArmR", arm, period),
            {"Path": "Torso", "Property": "localRotation",
             "Keys": [{"Time": 0, "Value": [lean, 0, 0]}, {"Time": period, "Value": [lean, 0, 0]}]},
            {"Path": "Torso", "Property": "localPosition",
             "Keys": [{"Time": round(period * f, 3), "Value": [0, round(0.8 + bob * abs(math.sin(2 * math.pi * f)), 3), 0]}
                      for f in (0, 0.25, 0.5, 0.75, 1.0)]},
        ],
    }


def person():
    walk = gait("Walk", 0.6, 28, 22, 0, 0.04)
    run = gait("Run", 0.34, 55, 65, 16, 0.08)
    dead = {
        "Name": "Dead",
        "Loop": True,
        "Tracks": [
            # Grabbed: arms thrown up and legs kicking.
            swing("Torso/ArmL", 25, 0.3, 0, 2, (0, 0, -150)),
            swing("Torso/ArmR", 25, 0.3, 0.5, 2, (0, 0, 150)),
            swing("Hips/LegL", 40, 0.3),
            swing("Hips/LegR", 40, 0.3, 0.5),
        ],
    }
    dead_when = {"To": "Dead", "Conditions": [{"Parameter": "IsDead", "Mode": "If"}], "Duration": 0.05}

    def when(to, mode, threshold):
        return {"To": to, "Conditions": [{"Parameter": "Speed", "Mode": mode, "Threshold": threshold}], "Duration": 0.12}

    animator = {
        "type": "Animator",
        "Parameters": [{"Name": "Speed", "Type": "Float", "Default": 0}, {"Name": "IsDead", "Type": "Bool", "Default": 0}],
        "Clips": [walk, run, dead],
        "States": [
            {"Name": "Idle", "Transitions": [dead_when, when("Walk", "Greater", 0.1)]},
            # Fleeing speeds rise from 2.5 to 5: past 3.2 the walk turns into a run.
            {"Name": "Walk", "Clip": "Walk", "Transitions": [dead_when, when("Run", "Greater", 3.2), when("Idle", "Less", 0.1)]},
            {"Name": "Run", "Clip": "Run", "Transitions": [dead_when, when("Walk", "Less", 3.0), when("Idle", "Less", 0.1)]},
            {"Name": "Dead", "Clip": "Dead"},
        ],
        "DefaultState": "Idle",
    }
    skin, trousers = "#F2C9A0", "#334155"
    figure = [
        {"name": "Hips", "transform": {"position": [0, 0.55, 0]}, "children": [
            limb("LegL", (-0.1, 0, 0), (0.14, 0.55, 0.16), "Default", trousers),
            limb("LegR", (0.1, 0, 0), (0.14, 0.55, 0.16), "Default", trousers)]},
        {"name": "Torso", "transform": {"position": [0, 0.8, 0]}, "children": [
            box("Shirt", (0.4, 0.5, 0.24), "Default", (0, 0.02, 0), "#3B82F6"),
            # Arms and hair are too thin to show in a shadow: they cast none.
            limb("ArmL", (-0.26, 0.22, 0), (0.1, 0.46, 0.11), "Default", skin, shadows=False),
            limb("ArmR", (0.26, 0.22, 0), (0.1, 0.46, 0.11), "Default", skin, shadows=False),
            mesh("Head", "sphere", (0.3, 0.32, 0.3), "Default", (0, 0.45, 0), color=skin),
            mesh("Hair", "sphere", (0.32, 0.16, 0.32), "Default", (0, 0.56, -0.02), color="#4B2E1A", shadows=False)]},
    ]
    return {
        "name": "AI",
        "layer": PEOPLE_LAYER,
        "components": [
            {"type": "AI"},
            {"type": "NavMeshAgent", "Speed": 2.5, "Acceleration": 12, "AngularSpeed": 540, "Radius": 0.3,
             "Height": 1.4},
            # The monster is spotted (and attacks) within this ring.
            {"type": "SphereCollider", "IsTrigger": True, "Radius": 2.2, "Center": [0, 0.7, 0]},
        ],
        "children": [{"name": "Model", "components": [animator], "children": figure}],
    }


def diamond_obj():
    return {
        "name": "DiamondObj",
        "layer": DIAMOND_LAYER,
        "components": [
            {"type": "DiamondObj"},
            {"type": "BoxCollider", "IsTrigger": True, "Size": [0.8, 1.0, 0.8], "Center": [0, 0.5, 0]},
        ],
        "children": [mesh("Model", "gem", (0.5, 0.6, 0.5), "Gem", (0, 0.45, 0))],
    }


def orb(name, material):
    return {"name": name, "children": [mesh("Model", "gem", (0.45, 0.55, 0.45), material)]}


ZONE_LOOK = {"Diamonds": ("Gem", "#38BDF8"), "Power": ("Glow", "#FACC15")}  # icon material, rim


def unlock_zone(kind, name):
    icon, rim = ZONE_LOOK[kind]

    def label(name, pos, size, value, color="#FFFFFF"):
        return {"name": name, "transform": {"position": list(pos)},
                "components": [{"type": "TextMesh", "Text": value, "CharacterSize": size, "Bold": True,
                                "Color": color, "Billboard": True}]}

    bob = {"type": "TweenAnimation", "Property": "localPosition", "From": [0, 3.9, 0], "To": [0, 4.3, 0],
           "Duration": 0.8, "Ease": "InOutSine", "Loops": -1, "LoopType": "Yoyo"}
    spin = {"type": "TweenAnimation", "Property": "localRotation", "From": [0, 0, 0], "To": [0, 360, 0],
            "Duration": 2.5, "Ease": "Linear", "Loops": -1, "LoopType": "Restart"}
    return {
        "name": name,
        "components": [
            {"type": "Unlock", "Resources": enum("ResourcesType", kind), "Name": name, "Num": 40},
            {"type": "BoxCollider", "IsTrigger": True, "Size": [3.6, 2.0, 3.6], "Center": [0, 1.0, 0]},
        ],
        "children": [
            {"name": "Root", "children": [
                mesh("Rim", "roundedpanel", (4.0, 4.0, 0.06), "Default", (0, 0.04, 0), color=rim, rot=(90, 0, 0), shadows=False),
                mesh("Pad", "roundedpanel", (3.5, 3.5, 0.08), "TipBack", (0, 0.06, 0), rot=(90, 0, 0), shadows=False),
                # The price, paid over required, above the bar where the camera reads it.
                label("Scale", (0, 3.15, 0), 0.75, "0/40"),
                {"name": "Icon", "transform": {"position": [0, 3.9, 0]}, "components": [bob], "children": [
                    {"name": "Spin", "components": [spin], "children": [mesh("Model", "gem", (0.6, 0.75, 0.6), icon)]}]},
            ]},
            {"name": "Pregress", "transform": {"position": [0, 2.4, 0]}, "children": [
                mesh("Back", "box", (2.6, 0.42, 0.1), "TipBack"),
                {"name": "ProgressValue", "transform": {"position": [-1.2, 0, -0.06]}, "children": [
                    mesh("Bar", "box", (2.4, 0.3, 0.06), "Glow", (1.2, 0, 0), color=rim)]},
                label("ProgressTxt", (0, 0, -0.16), 0.32, "0%", "#0F172A"),
            ]},
        ],
    }


def joystick():
    rect = lambda amin, amax, pos, size, pivot=(0.5, 0.5): {
        "type": "RectTransform", "AnchorMin": list(amin), "AnchorMax": list(amax), "Pivot": list(pivot),
        "AnchoredPosition": list(pos), "SizeDelta": list(size)}
    return {
        "name": "JoystickCanvas",
        "layer": UI_LAYER,
        "components": [
            rect((0, 0), (1, 1), (0, 0), (0, 0)),
            {"type": "Canvas"},
            {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"},
        ],
        "children": [
            {"name": "Joystick", "layer": UI_LAYER, "components": [
                rect((0.5, 0), (0.5, 0), (0, 420), (420, 420)),
                {"type": "Image", "Color": "#0F172A55", "Shape": enum("ImageShape", "Circle")},
                {"type": "Joystick", "Handle": "Joystick/Handle", "DeadZone": 0.05},
            ], "children": [
                {"name": "Handle", "layer": UI_LAYER, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 0), (170, 170)),
                    {"type": "Image", "Color": "#FFFFFFCC", "Shape": enum("ImageShape", "Circle"), "RaycastTarget": False},
                ]},
            ]},
        ],
    }


def tree(name, pos, rng, scale=1.0, shadows=True):
    """A low-poly tree: a trunk and one or two cones of leaves."""
    h = round(rng.uniform(1.2, 2.0) * scale, 2)
    w = round(rng.uniform(1.6, 2.4) * scale, 2)
    kids = [mesh("Trunk", "cylinder", (0.35 * scale, h, 0.35 * scale), "Trunk", (0, h / 2, 0), shadows=shadows),
            mesh("Crown", "cone", (w, w * 1.2, w), "Leaves" if rng.random() < 0.5 else "Leaves2", (0, h + w * 0.5, 0),
                 shadows=shadows)]
    if rng.random() < 0.5:
        kids.append(mesh("Top", "cone", (w * 0.7, w * 0.9, w * 0.7), "Leaves2", (0, h + w * 1.05, 0), shadows=shadows))
    return {"name": name, "transform": {"position": [round(pos[0], 2), 0, round(pos[2], 2)],
                                        "rotation": [0, round(rng.uniform(0, 360), 1), 0]}, "children": kids}


def grove(rng):
    kids = [tree("Tree%d" % k, (rng.uniform(-2.8, 2.8), 0, rng.uniform(-1.8, 1.8)), rng) for k in range(5)]
    kids.append(mesh("Gems", "gem", (1.0, 1.2, 1.0), "Gem", (0, 0.6, 0)))
    return kids


def house(rng):
    return [
        mesh("Walls", "box", (4.0, 2.6, 3.2), "HouseWall", (0, 1.3, 0)),
        mesh("Roof", "cone", (5.2, 1.8, 4.4), "Roof", (0, 3.5, 0)),
        mesh("Door", "box", (0.9, 1.5, 0.1), "Trunk", (0, 0.75, -1.62)),
        mesh("WindowL", "box", (0.7, 0.6, 0.1), "Glass", (-1.2, 1.6, -1.62)),
        mesh("WindowR", "box", (0.7, 0.6, 0.1), "Glass", (1.2, 1.6, -1.62)),
        mesh("Chimney", "box", (0.5, 1.2, 0.5), "Brick", (1.2, 4.0, 0.5)),
        tree("Tree", (-3.0, 0, 0.6), rng, 0.8),
    ]


def monument():
    return [
        mesh("Plinth", "cylinder", (2.6, 0.6, 2.6), "Stone", (0, 0.3, 0)),
        mesh("Step", "cylinder", (1.8, 0.5, 1.8), "Stone", (0, 0.85, 0)),
        mesh("Gem", "gem", (1.6, 2.6, 1.6), "Gem", (0, 2.4, 0)),
        mesh("GemL", "gem", (0.6, 0.9, 0.6), "Gem", (-1.1, 0.9, -0.5)),
        mesh("GemR", "gem", (0.6, 0.9, 0.6), "Gem", (1.1, 0.9, -0.5)),
    ]


def shrine(rng):
    """What the power zone guards: a rock of scenery tentacles that grow out when it opens."""
    pit = tentacle_pit("Pit", (0, 0, 0), rng)
    return [pit, mesh("Glow", "sphere", (0.9, 0.9, 0.9), "Glow", (0, 3.0, 0))]


def path(name, a, b, width=1.6):
    """A flat strip of path from a to b on the floor (not walkable geometry: no collider)."""
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    mid = [round((a[0] + b[0]) / 2, 2), 0.015, round((a[2] + b[2]) / 2, 2)]
    return {"name": name, "transform": {"position": mid, "rotation": [0, round(yaw, 2), 0]},
            "components": [{"type": "MeshRenderer", "Mesh": "plane", "Size": [width, 1, round(length, 2)],
                            "Material": "Path", "CastShadows": False}]}


def outland(rng):
    """Beyond the walls: a wide meadow, a ring of trees, hills and a skyline, so no view shows the void."""
    half = ARENA / 2
    kids = [{"name": "Meadow", "transform": {"position": [0, -0.03, 0]},
             "components": [{"type": "MeshRenderer", "Mesh": "plane", "Size": [260, 1, 260], "Material": "Outland",
                             "CastShadows": False}]}]
    # A tree line just beyond the hedges, where the camera looks when the monster is at a wall.
    for i in range(44):
        side, u = i % 4, rng.uniform(-half - 4, half + 4)
        d = half + rng.uniform(2.5, 6.5)
        x, z = [(u, d), (u, -d), (d, u), (-d, u)][side]
        kids.append(tree("Edge%d" % i, (x, 0, z), rng, rng.uniform(1.1, 1.6), shadows=False))
    n = 0
    while n < 50:
        x, z = rng.uniform(-58, 58), rng.uniform(-40, 62)
        if abs(x) < half + 2.5 and abs(z) < half + 2.5:
            continue
        kids.append(tree("Tree%d" % n, (x, 0, z), rng, rng.uniform(1.2, 2.0), shadows=False))
        n += 1
    # The camera looks down at 52 degrees and never sees the horizon, so what stands beyond the far
    # hedge must be near: low hills and a row of village roofs just past the tree line.
    for i in range(7):
        x = -45 + i * 15 + rng.uniform(-3, 3)
        kids.append(mesh("Hill%d" % i, "sphere", (rng.uniform(18, 26), rng.uniform(7, 11), rng.uniform(12, 16)),
                         "Hill" if i % 2 else "Hill2", (round(x, 1), -1.5, round(rng.uniform(46, 50), 1)), shadows=False))
    for i in range(9):
        x = -32 + i * 8 + rng.uniform(-1.5, 1.5)
        z = rng.uniform(39, 42)
        h = rng.uniform(2.4, 4.2)
        kids.append({"name": "Roof%d" % i, "transform": {"position": [round(x, 1), 0, round(z, 1)],
                                                         "rotation": [0, round(rng.uniform(-15, 15), 1), 0]},
                     "children": [mesh("Walls", "box", (4.2, round(h, 1), 3.4), "HouseWall", (0, round(h / 2, 2), 0),
                                       shadows=False),
                                  mesh("Roof", "cone", (5.4, 2.0, 4.6), "Roof" if i % 3 else "Brick", (0, round(h + 1.0, 2), 0),
                                       shadows=False)]})
    for i, side in enumerate((-1, 1)):
        for k in range(3):
            kids.append(mesh("Ridge%d%d" % (i, k), "sphere", (16, rng.uniform(7, 10), 24), "Hill",
                             (side * rng.uniform(44, 48), -1.5, round(-20 + k * 20, 1)), shadows=False))
    return {"name": "Outland", "children": kids}


ZONES = [
    # name, what it takes, required, position, what it guards
    ("UnlockA", "Diamonds", 60, (-12, 0, 10), "grove"),
    ("UnlockB", "Diamonds", 150, (12, 0, 10), "house"),
    ("UnlockC", "Diamonds", 400, (0, 0, -16), "monument"),
    ("UnlockD", "Power", 8, (18, 0, -6), "shrine"),
]


def scene():
    rng = random.Random(7)
    half = ARENA / 2
    roots = [
        {"name": "MainCamera", "transform": {"position": [0, 14, -11], "rotation": [52, 0, 0]},
         "components": [
             {"type": "Camera", "FieldOfView": 55, "FitAspect": 0.5625, "BackgroundColor": "#9ED8FF",
              "FogDensity": 0.008, "MainCamera": True, "FarClipPlane": 220},
             # Held back from the walls, so the view stays on the arena and its surroundings.
             {"type": "CameraFollow", "player": "FreePlayer", "offset": [0, 14, -11], "Clamp": True,
              "ClampMin": [-half + 6, -100, -half + 6], "ClampMax": [half - 6, 100, half - 6]}]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
         "components": [{"type": "Light", "Color": "#FFF4DC", "Intensity": 1.0, "AmbientColor": "#8AA4C8",
                         "ShadowDistance": 40, "ShadowStrength": 0.6}]},
    ]
    # The arena: a floor the people walk on and low hedges that keep everybody in.
    walls = []
    for i, (x, z, sx, sz) in enumerate([(0, half, ARENA, 1), (0, -half, ARENA, 1), (half, 0, 1, ARENA), (-half, 0, 1, ARENA)]):
        walls.append({"name": "Wall%d" % i, "layer": GROUND_LAYER, "transform": {"position": [x, 0.5, z]},
                      "components": [{"type": "MeshRenderer", "Mesh": "box", "Size": [sx, 1.2, sz], "Material": "Hedge"},
                                     {"type": "BoxCollider", "Size": [sx, 1, sz]}]})
    roots.append({"name": "Ground", "layer": GROUND_LAYER,
                  "components": [
                      {"type": "MeshRenderer", "Mesh": "plane", "Size": [ARENA, 1, ARENA], "Material": "GroundMeadow",
                       "CastShadows": False},
                      {"type": "BoxCollider", "Size": [ARENA, 0.2, ARENA], "Center": [0, -0.1, 0]},
                      {"type": "NavMeshSurface", "AgentRadius": 0.3, "AgentHeight": 1.4, "CellSize": 0.25,
                       "WalkableLayers": 1 << GROUND_LAYER}],
                  "children": walls})
    roots.append(outland(rng))
    # The crowd: spawn areas spread over the arena and the template person.
    areas = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        r = 9 if i % 2 else 19
        areas.append({"name": "Area%d" % i, "transform": {"position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]},
                      "components": [{"type": "DebugShowPoint", "W": 3.0,
                                                     "color": enum("DebugDrawColor", ENUMS["DebugDrawColor"][i % 6])}]})
    roots.append({"name": "AIMap", "components": [{"type": "AIMap"}],
                  "children": [{"name": "Points", "children": areas},
                               {"name": "People", "children": [prefab("FreeRoam/AI", active=False)]}]})
    # Unlock zones, each on a path from the middle, each guarding something that grows in once paid.
    guarded, paths = [], []
    makers = {"grove": lambda: grove(rng), "house": lambda: house(rng), "monument": monument, "shrine": lambda: shrine(rng)}
    for name, kind, num, pos, what in ZONES:
        template = "FreeRoam/Unlock" if kind == "Diamonds" else "FreeRoam/UnlockPower"
        roots.append(prefab(template, name, pos=pos, digits=None, comps=[
            {"type": "Unlock", "Resources": enum("ResourcesType", kind), "Name": name, "Num": num,
             "LockTra": "Guarded/" + name + "Content"}]))
        guarded.append({"name": name + "Content", "transform": {"position": [pos[0], 0, pos[2] + 6]},
                        "children": makers[what]()})
        paths.append(path("To" + name, (0, 0, 0), pos))
    paths.append({"name": "Plaza", "transform": {"position": [0, 0.02, 0]},
                  "components": [{"type": "MeshRenderer", "Mesh": "cylinder", "Size": [4, 0.02, 4], "Material": "Path",
                                  "CastShadows": False}]})
    roots.append({"name": "Paths", "children": paths})
    roots.append({"name": "Guarded", "children": guarded})
    roots.append({"name": "Scenery", "children": [
        tentacle_pit("Pit%d" % i, p, rng) for i, p in enumerate([(-20, 0, -20), (20, 0, -22), (-22, 0, 20), (22, 0, 22)])]})
    roots.append(prefab("FreeRoam/FreePlayer", "FreePlayer", pos=[0, 0.65, 0], digits=None))
    roots.append(prefab("FreeRoam/JoystickCanvas"))
    roots.append(prefab("FreeRoam/Hud"))
    roots.append(prefab("Effects/VFX", comps=[{"type": "VFXPool", "Folder": "FreeRoam/"}]))
    roots.append(prefab("Effects/WorldCanvas"))
    return {"roots": roots}


def hud():
    """The visit's own counters over the arena: diamonds picked up, power, and the arrow to a zone."""
    def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
        return {"type": "RectTransform", "AnchorMin": list(amin), "AnchorMax": list(amax), "Pivot": list(pivot),
                "AnchoredPosition": list(pos), "SizeDelta": list(size)}

    def text(value, size, align="MiddleCenter", color="#FFFFFF"):
        return {"type": "Text", "Text": value, "FontSize": size, "Color": color, "Alignment": enum("TextAnchor", align),
                "Bold": True,
                "ShadowColor": "#0F172A99", "ShadowOffset": [0, -4], "RaycastTarget": False, "Wrap": False}

    def counter(name, y, icon, outline):
        return {"name": name, "layer": UI_LAYER, "components": [
            rect((1, 1), (1, 1), (-36, y), (260, 104), (1, 1)),
            {"type": "Image", "Color": "#0F172AB3", "Shape": enum("ImageShape", "Pill"), "OutlineWidth": 4, "OutlineColor": outline,
             "RaycastTarget": False}], "children": [
            {"name": "Icon", "layer": UI_LAYER, "components": [rect((0, 0.5), (0, 0.5), (56, 2), (90, 90)), text(icon, 64)]},
            {"name": "Num", "layer": UI_LAYER, "components": [rect((0, 0.5), (0, 0.5), (108, 0), (140, 90), (0, 0.5)),
                                                            text("0", 58, "MiddleLeft")]}]}

    return {
        "name": "Hud",
        "layer": UI_LAYER,
        "components": [
            rect((0, 0), (1, 1), (0, 0), (0, 0)),
            {"type": "Canvas", "SortingOrder": 2},
            {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 0.5},
            {"type": "FreeRoamHud"},
        ],
        "children": [
            counter("Diamonds", -420, "\U0001F48E", "#38BDF8"),
            counter("Power", -540, "\u26A1", "#FACC15"),
            {"name": "Arrow", "layer": UI_LAYER, "components": [
                rect((0, 0), (0, 0), (540, 960), (150, 150)),
                {"type": "Image", "Color": "#0F172ACC", "Shape": enum("ImageShape", "Circle"), "OutlineWidth": 5, "OutlineColor": "#FFFFFF",
                 "RaycastTarget": False}], "children": [
                {"name": "Point", "layer": UI_LAYER, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)), text("\u27A4", 84, "MiddleCenter", "#FDE047")]},
                {"name": "Label", "layer": UI_LAYER, "components": [
                    rect((0.5, 0), (0.5, 0), (0, -40), (320, 70)), text("", 46)]}]},
            # What the visit earned its payout with, put on the win panel when the visit ends.
            {"name": "Summary", "layer": UI_LAYER, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 40), (760, 96)),
                {"type": "Image", "Color": "#0F172AB3", "Shape": enum("ImageShape", "Pill"), "OutlineWidth": 4, "OutlineColor": "#FDE047",
                 "RaycastTarget": False}], "children": [
                {"name": "Text", "layer": UI_LAYER, "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("", 56)]}]},
        ],
    }


def main():
    out = command_line("Writes the free-roam arena and its templates.").out
    res = "Resources/FreeRoam/"
    write(out, res + "FreePlayer.json", free_player())
    write(out, res + "AI.json", person())
    write(out, res + "FreeTentacle.json", free_tentacle())
    write(out, res + "Unlock.json", unlock_zone("Diamonds", "Unlock"))
    write(out, res + "UnlockPower.json", unlock_zone("Power", "UnlockPower"))
    write(out, res + "Hud.json", hud())
    write(out, res + "DiamondObj.json", diamond_obj())
    write(out, res + "Diamonds.json", orb("Diamonds", "Gem"))
    write(out, res + "Power.json", orb("Power", "Glow"))
    write(out, res + "JoystickCanvas.json", joystick())
    # The arena's pool looks in FreeRoam/ first; the shared effects it also spawns are found here.
    for name in ["Upgrade", "MoneyIcon", "UITip", "WorldTip", "PowerTip", "Spark", "Death", "Door", "Boom", "Advanced"]:
        write(out, res + name + ".json", prefab("Effects/" + name))
    write(out, "Scenes/Play.json", scene())


if __name__ == "__main__":
    main()
