#!/usr/bin/env python3
"""Writes the free-roam arena: content/Scenes/Play.json and the templates under
content/Resources/FreeRoam/ (the avatar, a person, a zone, the pooled orbs, the joystick).

The avatar's body is taken from Resources/Avatar/Player.json, so the two monsters look alike;
run this again after changing that file. Hand edits of the outputs are fine otherwise."""
import copy
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
RES = os.path.join(ROOT, "Resources")
OUT = os.path.join(RES, "FreeRoam")

GROUND_LAYER = 12
AVATAR_LAYER = 9
PEOPLE_LAYER = 11
DIAMOND_LAYER = 7
UI_LAYER = 5
ARENA = 60.0  # side of the square arena


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(name, kind, size, material, pos=(0, 0, 0), color=None, rot=None, shadows=True):
    c = {"type": "MeshRenderer", "Mesh": kind, "Size": list(size), "Material": material}
    if color:
        c["Color"] = color
    if not shadows:
        c["CastShadows"] = False
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t, "components": [c]}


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
    with open(os.path.join(RES, "Avatar", "Player.json")) as f:
        runner = json.load(f)
    body = copy.deepcopy(runner)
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
    with open(os.path.join(RES, "Tentacl_UV.json")) as f:
        pooled = json.load(f)
    points = copy.deepcopy(next(c for c in pooled["children"] if c["name"] == "Points"))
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
        kids.append({"prefab": "FreeRoam/FreeTentacle", "name": "T%d" % k,
                     "transform": {"position": [0, 2.4, 0], "rotation": [0, round(k * 90 + rng.uniform(-25, 25), 1), 0]}})
    return {"name": name, "transform": {"position": list(pos)}, "children": kids}


def person():
    walk = {
        "Name": "Walk",
        "Loop": True,
        "Tracks": [
            {"Path": "Body", "Property": "localPosition",
             "Keys": [{"Time": 0, "Value": [0, 0.45, 0]}, {"Time": 0.2, "Value": [0, 0.55, 0]},
                      {"Time": 0.4, "Value": [0, 0.45, 0]}]},
            {"Path": "Head", "Property": "localPosition",
             "Keys": [{"Time": 0, "Value": [0, 1.0, 0]}, {"Time": 0.2, "Value": [0, 1.1, 0]},
                      {"Time": 0.4, "Value": [0, 1.0, 0]}]},
        ],
    }
    dead = {
        "Name": "Dead",
        "Tracks": [
            {"Path": "Body", "Property": "localRotation",
             "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.2, "Value": [0, 0, 80]}]},
            {"Path": "Head", "Property": "localPosition",
             "Keys": [{"Time": 0, "Value": [0, 1.0, 0]}, {"Time": 0.2, "Value": [-0.5, 0.5, 0]}]},
        ],
    }
    dead_when = {"To": "Dead", "Conditions": [{"Parameter": "IsDead", "Mode": "If"}], "Duration": 0.1}
    animator = {
        "type": "Animator",
        "Parameters": [{"Name": "Speed", "Type": "Float", "Default": 0}, {"Name": "IsDead", "Type": "Bool", "Default": 0}],
        "Clips": [walk, dead],
        "States": [
            {"Name": "Idle", "Transitions": [
                dead_when,
                {"To": "Walk", "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 0.1}], "Duration": 0.1}]},
            {"Name": "Walk", "Clip": "Walk", "Transitions": [
                dead_when,
                {"To": "Idle", "Conditions": [{"Parameter": "Speed", "Mode": "Less", "Threshold": 0.1}], "Duration": 0.1}]},
            {"Name": "Dead", "Clip": "Dead"},
        ],
        "DefaultState": "Idle",
    }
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
        "children": [
            {
                "name": "Model",
                "components": [animator],
                "children": [
                    mesh("Body", "capsule", (0.45, 0.9, 0.45), "Default", (0, 0.45, 0), color="#3B82F6"),
                    mesh("Head", "sphere", (0.38, 0.38, 0.38), "MonsterBelly", (0, 1.0, 0)),
                ],
            }
        ],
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


def unlock_zone():
    def text(name, pos, size, value):
        return {"name": name, "transform": {"position": list(pos), "rotation": [90, 0, 0]},
                "components": [{"type": "TextMesh", "Text": value, "CharacterSize": size, "Bold": True,
                                "Color": "#FFFFFF"}]}

    return {
        "name": "Unlock",
        "components": [
            {"type": "Unlock", "Resources": 1, "Name": "Unlock", "Num": 40},
            {"type": "BoxCollider", "IsTrigger": True, "Size": [3.0, 2.0, 3.0], "Center": [0, 1.0, 0]},
        ],
        "children": [
            {"name": "Root", "children": [
                mesh("Pad", "roundedpanel", (3.0, 3.0, 0.08), "TipBack", (0, 0.05, 0), rot=(90, 0, 0), shadows=False),
                mesh("Icon", "gem", (0.5, 0.6, 0.5), "Gem", (0, 0.35, 0.6)),
                text("Scale", (0, 0.12, -0.6), 0.5, "0/40"),
            ]},
            {"name": "Pregress", "transform": {"position": [0, 2.2, 0]}, "children": [
                mesh("Back", "box", (2.4, 0.3, 0.1), "TipBack"),
                {"name": "ProgressValue", "transform": {"position": [-1.15, 0, -0.06]}, "children": [
                    mesh("Bar", "box", (2.3, 0.22, 0.06), "Glow", (1.15, 0, 0))]},
                {"name": "ProgressTxt", "transform": {"position": [0, 0.45, 0]},
                 "components": [{"type": "TextMesh", "Text": "0%", "CharacterSize": 0.4, "Bold": True,
                                 "Color": "#FFFFFF", "Billboard": True}]},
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
                {"type": "Image", "Color": "#0F172A55", "Shape": 2},
                {"type": "Joystick", "Handle": "Joystick/Handle", "DeadZone": 0.05},
            ], "children": [
                {"name": "Handle", "layer": UI_LAYER, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 0), (170, 170)),
                    {"type": "Image", "Color": "#FFFFFFCC", "Shape": 2, "RaycastTarget": False},
                ]},
            ]},
        ],
    }


def scene():
    rng = random.Random(7)
    half = ARENA / 2
    roots = [
        {"name": "MainCamera", "transform": {"position": [0, 14, -11], "rotation": [52, 0, 0]},
         "components": [
             {"type": "Camera", "FieldOfView": 55, "BackgroundColor": "#8FD3FF", "FogDensity": 0.01, "MainCamera": True,
              "FarClipPlane": 200},
             {"type": "CameraFollow", "player": "FreePlayer", "offset": [0, 14, -11]}]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
         "components": [{"type": "Light", "Color": "#FFF4DC", "Intensity": 1.0, "AmbientColor": "#8AA4C8",
                         "ShadowDistance": 40, "ShadowStrength": 0.6}]},
    ]
    # The arena: a floor the people walk on and low walls that keep everybody in.
    walls = []
    for i, (x, z, sx, sz) in enumerate([(0, half, ARENA, 1), (0, -half, ARENA, 1), (half, 0, 1, ARENA), (-half, 0, 1, ARENA)]):
        walls.append({"name": "Wall%d" % i, "layer": GROUND_LAYER, "transform": {"position": [x, 0.5, z]},
                      "components": [{"type": "MeshRenderer", "Mesh": "box", "Size": [sx, 1, sz], "Material": "Curb"},
                                     {"type": "BoxCollider", "Size": [sx, 1, sz]}]})
    roots.append({"name": "Ground", "layer": GROUND_LAYER,
                  "components": [
                      {"type": "MeshRenderer", "Mesh": "plane", "Size": [ARENA, 1, ARENA], "Material": "GroundMeadow",
                       "CastShadows": False},
                      {"type": "BoxCollider", "Size": [ARENA, 0.2, ARENA], "Center": [0, -0.1, 0]},
                      {"type": "NavMeshSurface", "AgentRadius": 0.3, "AgentHeight": 1.4, "CellSize": 0.25,
                       "WalkableLayers": 1 << GROUND_LAYER}],
                  "children": walls})
    # The crowd: spawn areas spread over the arena and the template person.
    areas = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        r = 9 if i % 2 else 19
        areas.append({"name": "Area%d" % i, "transform": {"position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]},
                      "components": [{"type": "DebugShowPoint", "W": 3.0, "color": i % 6}]})
    roots.append({"name": "AIMap", "components": [{"type": "AIMap"}],
                  "children": [{"name": "Points", "children": areas},
                               {"name": "People", "children": [{"prefab": "FreeRoam/AI", "active": False}]}]})
    # Unlock zones: each guards a group of scenery tentacles that grows up once paid.
    zones = [("UnlockA", 1, 20, (-12, 0, 10)), ("UnlockB", 1, 40, (12, 0, 10)), ("UnlockC", 1, 60, (0, 0, -16))]
    guarded = []
    for name, kind, num, pos in zones:
        z = {"prefab": "FreeRoam/Unlock", "name": name, "transform": {"position": list(pos)}}
        z["components"] = [{"type": "Unlock", "Resources": kind, "Name": name, "Num": num,
                            "LockTra": "Guarded/" + name + "Content"}]
        roots.append(z)
        kids = []
        for k in range(4):
            x, z = round(rng.uniform(-2.5, 2.5), 2), round(rng.uniform(-1.5, 1.5), 2)
            h = round(rng.uniform(1.6, 2.6), 2)
            kids.append({"name": "Tree%d" % k, "transform": {"position": [x, 0, z]}, "children": [
                mesh("Trunk", "cylinder", (0.35, h, 0.35), "Trunk", (0, h / 2, 0)),
                mesh("Crown", "sphere", (1.6, 1.4, 1.6), "Leaves" if k % 2 else "Leaves2", (0, h + 0.4, 0))]})
        kids.append(mesh("Gems", "gem", (1.0, 1.2, 1.0), "Gem", (0, 0.6, 0)))
        guarded.append({"name": name + "Content", "transform": {"position": [pos[0], 0, pos[2] + 6]}, "children": kids})
    roots.append({"name": "Guarded", "children": guarded})
    roots.append({"name": "Scenery", "children": [
        tentacle_pit("Pit%d" % i, p, rng) for i, p in enumerate([(-20, 0, -20), (20, 0, -20), (-22, 0, 20), (22, 0, 22)])]})
    roots.append({"prefab": "FreeRoam/FreePlayer", "name": "FreePlayer", "transform": {"position": [0, 0.65, 0]}})
    roots.append({"prefab": "FreeRoam/JoystickCanvas"})
    roots.append({"prefab": "Effects/VFX", "components": [{"type": "VFXPool", "Folder": "FreeRoam/"}]})
    roots.append({"prefab": "Effects/WorldCanvas"})
    return {"roots": roots}


def main():
    os.makedirs(OUT, exist_ok=True)
    write(os.path.join(OUT, "FreePlayer.json"), free_player())
    write(os.path.join(OUT, "AI.json"), person())
    write(os.path.join(OUT, "FreeTentacle.json"), free_tentacle())
    write(os.path.join(OUT, "Unlock.json"), unlock_zone())
    write(os.path.join(OUT, "DiamondObj.json"), diamond_obj())
    write(os.path.join(OUT, "Diamonds.json"), orb("Diamonds", "Gem"))
    write(os.path.join(OUT, "Power.json"), orb("Power", "Glow"))
    write(os.path.join(OUT, "JoystickCanvas.json"), joystick())
    # The arena's pool looks in FreeRoam/ first; the shared effects it also spawns are found here.
    for name in ["Upgrade", "MoneyIcon", "UITip", "WorldTip", "PowerTip", "Spark", "Death", "Door", "Boom", "Advanced"]:
        write(os.path.join(OUT, name + ".json"), {"prefab": "Effects/" + name})
    write(os.path.join(ROOT, "Scenes", "Play.json"), scene())


if __name__ == "__main__":
    main()
