#!/usr/bin/env python3
"""Writes the runner's authored content: the tentacle template, the avatar with its nine head
stages, the avatar's effects, the skin preview and the scenes S1-S5.

Usage: make_runner_content.py [CONTENT_DIR]   (default: the repo's content/)

The maps are make_maps.py's; the materials are hand-written in Resources/Materials.json."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nodes import command_line, node, prefab, write  # noqa: E402


def r3(v):
    return [round(float(x), 4) for x in v]


def mesh(kind, size, mat, seg=None, shadows=None, color=None):
    c = {"type": "MeshRenderer", "Mesh": kind, "Size": r3(size), "Material": mat}
    if seg is not None:
        c["Segments"] = seg
    if shadows is not None:
        c["CastShadows"] = shadows
    if color is not None:
        c["Color"] = color
    return c


def part(name, kind, size, mat, pos, rot=None, seg=None):
    return node(name, pos=pos, rot=rot, comps=[mesh(kind, size, mat, seg)])


# ---------------------------------------------------------------- tentacle template
DRIVEN = 16


def tentacle():
    """The pooled tentacle: 16 driven bones and the five shaping points its curve runs through."""
    bones = [node("Root")] + [node("B%d" % i, pos=[0, 0, 0.15 * i]) for i in range(1, DRIVEN + 1)]
    # Offsets of the curve's control points from the shaping points (their local +Z runs toward the
    # next point, +Y is up): the middle of the leg lifts into a knee, the end curls under.
    offsets = [[0, 0, 0], [0, 0.22, 0.05], [0, 0.3, 0], [0, 0.14, -0.05], [0, 0, 0]]
    points = [node("P%d" % k, children=[node("C", pos=offsets[k])]) for k in range(5)]
    return node("Tentacl_UV", comps=[{"type": "BaseTentacle"}], children=[
        node("Bones", children=bones),
        node("Points", children=points),
        node("Model", comps=[{
            "type": "SkinnedMeshRenderer", "Bones": "Bones", "FirstBone": 1,
            "RadiusStart": 0.21, "RadiusEnd": 0.04, "Rings": 36, "Sides": 10,
            "Suckers": 9, "SuckerHeight": 0.28, "Material": "Skin_0"}]),
    ])


# ---------------------------------------------------------------- head stages
def eye(name, x, y, z, size, glow=False, lid=False):
    y, z = y + 0.2, z - 0.22
    white = "EyeGlow" if glow else "EyeWhite"
    kids = [part("Pupil", "sphere", [size * 0.5] * 3, "Pupil" if not glow else "PupilSlit",
                 [0, size * 0.08, size * 0.36])]
    if lid:
        kids.append(part("Brow", "box", [size * 1.2, size * 0.18, size * 0.3], "MonsterDark",
                         [0, size * 0.5, size * 0.2], rot=[0, 0, -18 if x > 0 else 18]))
    return node(name, pos=[x, y, z], children=[part("White", "sphere", [size] * 3, white, [0, 0, 0])] + kids)


def teeth(count, width, y, z, size, mat="Tooth", down=True):
    out = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        out.append(part("Tooth%d" % i, "cone", [size, size * 1.6, size], mat, [x, y, z],
                        rot=[180 if down else 0, 0, 0], seg=8))
    return out


def aim(n):
    # Euler angles that turn a cone's +Y onto the direction n (Z applied first, then X).
    l = math.sqrt(sum(c * c for c in n))
    nx, ny, nz = (c / l for c in n)
    beta = -math.degrees(math.asin(max(-1.0, min(1.0, nx))))
    alpha = math.degrees(math.atan2(nz, ny))
    return [alpha, 0, beta]


def horn(name, x, y, z, length, width, tilt, mat="Horn", curl=0):
    # Out of the top of the head, leaning outward by tilt degrees; a curl bends a second cone in.
    side = 1 if x > 0 else -1
    t = math.radians(tilt)
    n = [side * math.sin(t), math.cos(t), -0.15]
    segs = [part("Base", "cone", [width, length, width], mat, [0, length / 2, 0], seg=12)]
    if curl:
        segs.append(part("Tip", "cone", [width * 0.6, length * 0.7, width * 0.6], mat,
                         [0, length * 1.1, curl], rot=[40, 0, 0], seg=10))
    return node(name, pos=[x, y, z], rot=aim(n), children=segs)


def spikes(count, radius, y, size, mat="Spike", arc=(-10, 120), z0=0.0, tilt=0):
    # A ridge of spikes over the top and down the back, each standing out of the surface.
    out = []
    for i in range(count):
        phi = math.radians(arc[0] + (arc[1] - arc[0]) * (i + 0.5) / count)
        n = [0.0, math.cos(phi), -math.sin(phi)]
        size2 = size * 1.5
        out.append(part("Spike%d" % i, "cone", [size2 * 0.45, size2, size2 * 0.45], mat,
                        [0, y + n[1] * radius * 0.82, z0 + n[2] * radius], rot=aim(n), seg=8))
    return out


def crown(count, radius, y, size, mat="Spike"):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        n = [math.sin(a) * 0.7, 1.0, math.cos(a) * 0.7]
        out.append(part("Crown%d" % i, "cone", [size * 0.6, size * 1.5, size * 0.6], mat,
                        [math.sin(a) * radius, y, math.cos(a) * radius], rot=aim(n), seg=8))
    return out


def body(scale, bumpy=False):
    kids = [
        # The first renderer found never takes the skin; it is the belly shade.
        part("Belly", "sphere", [1.2 * scale, 0.8 * scale, 1.15 * scale], "MonsterBelly", [0, -0.22 * scale, 0.1 * scale]),
        part("Body", "sphere", [1.45 * scale, 1.25 * scale, 1.45 * scale], "Skin_0", [0, 0, 0], seg=28),
    ]
    if bumpy:
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.4
            kids.append(part("Bump%d" % i, "sphere", [0.32 * scale] * 3, "Skin_0",
                             [math.sin(a) * 0.62 * scale, 0.18 * scale, math.cos(a) * 0.62 * scale - 0.1]))
    return kids


def mouth(scale, w, h, z=0.66):
    return part("Mouth", "sphere", [w * scale, h * scale, 0.3 * scale], "MonsterDark", [0, -0.12 * scale, z * scale])


def stage(i):
    s = 1.0 + 0.05 * i
    kids = body(s, bumpy=i >= 4)
    if i == 0:
        kids += [eye("EyeL", 0.28, 0.36, 0.42, 0.42), eye("EyeR", -0.28, 0.36, 0.42, 0.42)]
    elif i == 1:
        kids += [eye("EyeL", 0.3, 0.36, 0.42, 0.4), eye("EyeR", -0.3, 0.36, 0.42, 0.4), mouth(s, 0.55, 0.16)]
        kids += teeth(2, 0.3, -0.1, 0.74, 0.1)
    elif i == 2:
        kids += [eye("EyeL", 0.3, 0.38, 0.42, 0.38, lid=True), eye("EyeR", -0.3, 0.38, 0.42, 0.38, lid=True),
                 mouth(s, 0.7, 0.22)]
        kids += teeth(4, 0.5, -0.08, 0.78, 0.11)
    elif i == 3:
        kids += [eye("EyeL", 0.3, 0.4, 0.44, 0.36, lid=True), eye("EyeR", -0.3, 0.4, 0.44, 0.36, lid=True),
                 mouth(s, 0.8, 0.26)]
        kids += teeth(5, 0.6, -0.06, 0.8, 0.13)
        kids += [horn("HornL", 0.4, 0.5 * s, 0.0, 0.4, 0.16, 25), horn("HornR", -0.4, 0.5 * s, 0.0, 0.4, 0.16, 25)]
    elif i == 4:
        kids += [eye("EyeL", 0.34, 0.38, 0.44, 0.32, lid=True), eye("EyeR", -0.34, 0.38, 0.44, 0.32, lid=True),
                 eye("EyeM", 0.0, 0.58, 0.4, 0.3), mouth(s, 0.9, 0.3)]
        kids += teeth(6, 0.7, -0.04, 0.84, 0.15)
        kids += teeth(5, 0.6, -0.3, 0.8, 0.12, down=False)
        kids += [horn("HornL", 0.45, 0.5 * s, -0.05, 0.55, 0.2, 30), horn("HornR", -0.45, 0.5 * s, -0.05, 0.55, 0.2, 30)]
        kids += spikes(3, 0.72 * s, 0.0, 0.3, arc=(40, 110))
    elif i == 5:
        kids += [eye("EyeL", 0.34, 0.4, 0.46, 0.3, glow=True, lid=True),
                 eye("EyeR", -0.34, 0.4, 0.46, 0.3, glow=True, lid=True),
                 eye("EyeM", 0.0, 0.6, 0.42, 0.28, glow=True), mouth(s, 1.0, 0.34)]
        kids += teeth(7, 0.8, -0.02, 0.9, 0.17)
        kids += teeth(6, 0.7, -0.32, 0.86, 0.14, down=False)
        kids += [horn("HornL", 0.5, 0.52 * s, -0.05, 0.7, 0.24, 35, curl=0.15),
                 horn("HornR", -0.5, 0.52 * s, -0.05, 0.7, 0.24, 35, curl=0.15)]
        kids += spikes(5, 0.72 * s, 0.0, 0.36, arc=(20, 120))
    elif i == 6:
        kids += [eye("EyeL", 0.38, 0.38, 0.46, 0.28, glow=True, lid=True),
                 eye("EyeR", -0.38, 0.38, 0.46, 0.28, glow=True, lid=True),
                 eye("EyeL2", 0.17, 0.62, 0.42, 0.24, glow=True), eye("EyeR2", -0.17, 0.62, 0.42, 0.24, glow=True),
                 mouth(s, 1.1, 0.4)]
        kids += teeth(8, 0.95, 0.0, 0.95, 0.19)
        kids += teeth(7, 0.85, -0.34, 0.9, 0.16, down=False)
        kids += [horn("HornL", 0.55, 0.52 * s, -0.1, 0.85, 0.28, 40, curl=0.2),
                 horn("HornR", -0.55, 0.52 * s, -0.1, 0.85, 0.28, 40, curl=0.2)]
        kids += spikes(7, 0.72 * s, 0.0, 0.4, mat="SpikeDark")
    elif i == 7:
        kids += [eye("EyeL", 0.4, 0.38, 0.48, 0.28, glow=True, lid=True),
                 eye("EyeR", -0.4, 0.38, 0.48, 0.28, glow=True, lid=True),
                 eye("EyeL2", 0.18, 0.64, 0.44, 0.24, glow=True), eye("EyeR2", -0.18, 0.64, 0.44, 0.24, glow=True),
                 mouth(s, 1.2, 0.46)]
        kids += teeth(9, 1.05, 0.02, 1.0, 0.21)
        kids += teeth(8, 0.95, -0.36, 0.95, 0.18, down=False)
        kids += [part("TuskL", "cone", [0.14, 0.5, 0.14], "Tooth", [0.55, -0.3, 0.8], rot=[160, 0, -25], seg=10),
                 part("TuskR", "cone", [0.14, 0.5, 0.14], "Tooth", [-0.55, -0.3, 0.8], rot=[160, 0, 25], seg=10)]
        kids += [horn("HornL", 0.55, 0.55 * s, -0.1, 1.0, 0.3, 40, mat="HornDark", curl=0.25),
                 horn("HornR", -0.55, 0.55 * s, -0.1, 1.0, 0.3, 40, mat="HornDark", curl=0.25),
                 horn("HornL2", 0.3, 0.7 * s, -0.3, 0.5, 0.18, 15, mat="HornDark"),
                 horn("HornR2", -0.3, 0.7 * s, -0.3, 0.5, 0.18, 15, mat="HornDark")]
        kids += spikes(9, 0.72 * s, 0.0, 0.46, mat="SpikeDark")
    else:
        kids += [eye("EyeL", 0.42, 0.38, 0.5, 0.28, glow=True, lid=True),
                 eye("EyeR", -0.42, 0.38, 0.5, 0.28, glow=True, lid=True),
                 eye("EyeL2", 0.2, 0.64, 0.46, 0.24, glow=True), eye("EyeR2", -0.2, 0.64, 0.46, 0.24, glow=True),
                 eye("EyeM", 0.0, 0.82, 0.36, 0.26, glow=True), mouth(s, 1.3, 0.52)]
        kids += teeth(10, 1.15, 0.04, 1.05, 0.23, mat="ToothGold")
        kids += teeth(9, 1.05, -0.38, 1.0, 0.2, down=False)
        kids += [part("TuskL", "cone", [0.18, 0.7, 0.18], "ToothGold", [0.6, -0.32, 0.85], rot=[160, 0, -30], seg=10),
                 part("TuskR", "cone", [0.18, 0.7, 0.18], "ToothGold", [-0.6, -0.32, 0.85], rot=[160, 0, 30], seg=10)]
        kids += [horn("HornL", 0.6, 0.55 * s, -0.1, 1.2, 0.34, 42, mat="HornDark", curl=0.3),
                 horn("HornR", -0.6, 0.55 * s, -0.1, 1.2, 0.34, 42, mat="HornDark", curl=0.3)]
        kids += crown(8, 0.42 * s, 0.5 * s, 0.42, mat="SpikeGlow")
        kids += spikes(9, 0.72 * s, 0.0, 0.5, mat="SpikeDark", arc=(30, 130))
    # Bigger with the count inside a stage; the thresholds follow the evolution steps. Each stage's
    # model is 8% bigger than the last, so an evolution shows at a glance.
    grow = 1 + 0.08 * i
    nums = [5, 10, 20, 30, 40, 50]
    scales = [round(0.75 * (1 + 0.12 * k) * grow, 3) for k in range(len(nums))]
    # The model carrier rises with the count (up to 1 at 50); sinking the model by the start of
    # each band keeps the head under its number tip, and a bigger stage rides higher with it.
    lows = [0, 5, 10, 20, 30, 40]
    poss = [[0, round(0.1 - lows[k] / 50.0 + 0.6 * (grow - 1), 3), 0] for k in range(len(nums))]
    return node("Head%d" % i, comps=[{"type": "AdjustModel", "NumList": nums, "ScaleList": scales, "PosList": poss}],
                children=kids)


# ---------------------------------------------------------------- avatar
def foot_points():
    pts = []
    golden = math.radians(137.50776)
    for i in range(52):
        if i == 0:
            a, rr = math.radians(90), 1.7
        elif i == 1:
            a, rr = math.radians(270), 1.7
        else:
            a = golden * (i - 2)
            rr = 1.7 + 1.1 * (((i - 2) * 0.6180339) % 1.0)
        # Wider than long: the legs splay sideways and reach ahead, since a planted point trails
        # its foot point by up to a step as the body walks on.
        x = math.sin(a) * rr * 1.2
        z = math.cos(a) * rr * 0.6 + 1.9
        pts.append(node("P%d" % i, pos=[x, -0.65, z], comps=[{"type": "FootPoint"}]))
    return pts


def player():
    """The runner's avatar: the head with its nine stages, the number tip, the 52 foot points."""
    return node("Player", layer=9, comps=[
        {"type": "Player", "m_AutoMoveForward": False},
        {"type": "Rigidbody", "IsKinematic": True, "UseGravity": False},
        {"type": "SphereCollider", "Radius": 0.45, "Center": [0, 0.35, 0]},
    ], children=[
        node("HeadObj", children=[
            node("Head", pos=[0, 0.25, 0], children=[
                node("Model", children=[stage(i) for i in range(9)]),
                node("Tip", pos=[0, 1.2, 0], children=[
                    node("Back", pos=[0, 0.55, 0.05], comps=[mesh("roundedpanel", [1.1, 0.62, 0.06], "TipBack")]),
                    node("Num", pos=[0, 0.55, 0], comps=[{"type": "TextMesh", "Text": "1", "CharacterSize": 0.55, "Bold": True,
                                        "Color": "#FFFFFF", "Billboard": True}]),
                ]),
            ]),
        ]),
        node("Points", children=foot_points()),
    ])


# ---------------------------------------------------------------- effects for the runner's own pool
def burst(name, colors, count, speed, size, gravity=-4.0, life=0.8):
    return node(name, comps=[{"type": "ParticleEffect", "Duration": 0.6, "Loop": False, "PlayOnEnable": True,
                              "Burst": count, "Rate": 0, "Lifetime": life, "LifetimeRandom": 0.3, "Speed": speed,
                              "SpeedRandom": speed * 0.5, "Spread": 180, "Gravity": gravity,
                              "StartColor": colors[0], "EndColor": colors[1], "StartSize": size,
                              "EndSize": size * 0.2, "MaxParticles": count, "Additive": True}])


BURSTS = {
    "Upgrade": ("Upgrade", ["#FFE36BFF", "#FF5AD400"], 60, 5, 0.45, -2, 1.0),
    "Death": ("Death", ["#FF4FA3FF", "#6A1B9A00"], 90, 7, 0.6, -6, 1.1),
    "DoorBurst": ("Door", ["#9FE8FFFF", "#3F7FFF00"], 40, 4, 0.35, -3, 0.7),
}


# ---------------------------------------------------------------- skin preview
def static_tube(name, angle):
    chain = [node("Root")]
    for i in range(1, 13):
        t = i / 12
        chain.append(node("B%d" % i, pos=[math.sin(angle) * t * 1.6, 0.9 - 1.3 * t * t + 0.6 * t,
                                           math.cos(angle) * t * 1.6],
                          rot=[math.degrees(math.atan2(2.6 * t - 0.6, 1.6)), math.degrees(angle), 0]))
    return node(name, children=[
        node("Bones", children=chain),
        node("Model", comps=[{"type": "SkinnedMeshRenderer", "Bones": "Player/Tentacles/%s/Bones" % name,
                              "FirstBone": 1, "RadiusStart": 0.26, "RadiusEnd": 0.05, "Rings": 24, "Sides": 10, "Suckers": 6,
                              "Material": "Skin_0"}]),
    ])


def skin_show():
    # High above the track, so its camera films the model against nothing but its clear colour.
    return node("UISkinShow", pos=[0, 40, -40], children=[
        node("Player", children=[
            part("Head", "sphere", [1.3, 1.1, 1.3], "Skin_0", [0, 1.0, 0]),
            node("Tentacles", children=[static_tube("T%d" % k, 2 * math.pi * k / 6) for k in range(6)]),
        ]),
        node("Progress", pos=[0, 0, -1.2], children=[part("Cover", "box", [3.2, 2.6, 0.1], "PreviewCover", [0, 1.3, 0])]),
        # Films the model into the texture the win panel's preview frame shows.
        node("PreviewCamera", pos=[0, 1.15, -4.3], rot=[6, 0, 0],
             comps=[{"type": "Camera", "FieldOfView": 40, "TargetTexture": "SkinPreview",
                     "BackgroundColor": "#00000000", "NearClipPlane": 0.3, "FarClipPlane": 20}]),
    ])


# ---------------------------------------------------------------- scenes
THEMES = {
    1: dict(sky="#8FD3FF", ground="GroundMeadow", fog=0.012, light="#FFF4DC", ambient="#8AA4C8", rot=[48, 30, 0],
            kind="meadow"),
    2: dict(sky="#FFC98A", ground="GroundDesert", fog=0.014, light="#FFE2B0", ambient="#B08E74", rot=[40, -35, 0],
            kind="desert"),
    3: dict(sky="#E4C6FF", ground="GroundCandy", fog=0.012, light="#FFF0FA", ambient="#B39AC8", rot=[52, 20, 0],
            kind="candy"),
    4: dict(sky="#CDEFFF", ground="GroundIce", fog=0.018, light="#F2FBFF", ambient="#9AB8D0", rot=[38, 45, 0],
            kind="ice"),
    5: dict(sky="#4A2436", ground="GroundVolcano", fog=0.02, light="#FFB08A", ambient="#6A4450", rot=[44, -20, 0],
            kind="volcano"),
}


def scenery(kind, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(26):
        side = 1 if i % 2 == 0 else -1
        x = side * rnd.uniform(6.5, 14)
        z = -10 + i * 6.5 + rnd.uniform(-2, 2)
        s = rnd.uniform(0.8, 1.5)
        name = "Deco%d" % i
        if kind == "meadow":
            kids = [part("Trunk", "cylinder", [0.35 * s, 1.6 * s, 0.35 * s], "Trunk", [0, 0.8 * s, 0]),
                    part("Crown", "sphere", [2.0 * s, 1.8 * s, 2.0 * s], "Leaves", [0, 2.2 * s, 0])]
            if i % 3 == 0:
                kids = [part("Bush", "sphere", [1.6 * s, 1.0 * s, 1.4 * s], "Leaves2", [0, 0.4 * s, 0])]
        elif kind == "desert":
            kids = [part("Cactus", "capsule", [0.6 * s, 2.6 * s, 0.6 * s], "Cactus", [0, 1.3 * s, 0]),
                    part("ArmL", "capsule", [0.35 * s, 1.1 * s, 0.35 * s], "Cactus", [0.45 * s, 1.6 * s, 0])]
            if i % 3 == 0:
                kids = [part("Rock", "gem", [2.2 * s, 1.2 * s, 1.8 * s], "RockSand", [0, 0.5 * s, 0], seg=7)]
        elif kind == "candy":
            kids = [part("Stick", "cylinder", [0.15 * s, 2.2 * s, 0.15 * s], "CandyStick", [0, 1.1 * s, 0]),
                    part("Swirl", "cylinder", [1.4 * s, 0.25 * s, 1.4 * s], "Candy" if i % 2 else "Candy2",
                         [0, 2.6 * s, 0], )]
            if i % 3 == 0:
                kids = [part("Cap", "sphere", [1.8 * s, 1.0 * s, 1.8 * s], "Candy2", [0, 0.9 * s, 0]),
                        part("Stem", "cylinder", [0.6 * s, 0.9 * s, 0.6 * s], "CandyStick", [0, 0.45 * s, 0])]
        elif kind == "ice":
            kids = [part("Spike", "cone", [1.0 * s, 3.2 * s, 1.0 * s], "IceSpike", [0, 1.6 * s, 0], seg=6),
                    part("Spike2", "cone", [0.6 * s, 1.8 * s, 0.6 * s], "IceSpike", [0.6 * s, 0.9 * s, 0.3], seg=6)]
            if i % 3 == 0:
                kids = [part("Snow", "sphere", [2.0 * s, 0.9 * s, 1.8 * s], "Snow", [0, 0.3 * s, 0])]
        else:
            kids = [part("Rock", "gem", [2.0 * s, 1.6 * s, 2.0 * s], "Basalt", [0, 0.7 * s, 0], seg=6),
                    part("Glow", "gem", [0.6 * s, 1.4 * s, 0.6 * s], "Lava", [0.5 * s, 1.4 * s, 0.2], seg=5)]
            if i % 3 == 0:
                kids = [part("Crystal", "cone", [0.8 * s, 2.6 * s, 0.8 * s], "Lava", [0, 1.3 * s, 0], seg=5)]
        out.append(node(name, pos=[x, 0, z], rot=[0, rnd.uniform(0, 360), 0], children=kids))
    return out


def scene(n, th):
    """A runner scene: the camera, the sun, the ground, the scenery and the game's own objects."""
    roots = [
        node("MainCamera", pos=[0, 8.4, -7.0], rot=[38, 0, 0], comps=[
            {"type": "Camera", "FieldOfView": 60, "FitAspect": 0.5625, "BackgroundColor": th["sky"],
             "FogDensity": th["fog"], "MainCamera": True, "FarClipPlane": 300},
            {"type": "CameraControl", "LookAtOffset": [0, -7.2, -1.5]}]),
        node("Sun", rot=th["rot"], comps=[{"type": "Light", "Color": th["light"], "Intensity": 1.0,
                                            "AmbientColor": th["ambient"], "ShadowDistance": 30,
                                            "ShadowStrength": 0.65}]),
        # Long enough for the longest map (its end reaches z 246) with scenery beyond.
        # Solid too (layer 0, so the avatar's ground probe ignores it): the limp boss lands on it.
        node("Ground", pos=[0, -0.6, 120], digits=None, comps=[
            {"type": "MeshRenderer", "Mesh": "plane", "Size": [120, 1, 400], "Material": th["ground"],
             "CastShadows": False},
            {"type": "BoxCollider", "Size": [120, 0.2, 400], "Center": [0, -0.1, 0]}]),
        node("Scenery", children=scenery(th["kind"], n)),
        node("GameContral", comps=[{"type": "GameContral"}], children=[
            prefab("Avatar/Player", "Player"),
            prefab("Avatar/UISkinShow", "UISkinShow"),
        ]),
        node("InputManager", comps=[{"type": "InputManager"}]),
        prefab("Effects/VFX"),
        prefab("Effects/WorldCanvas"),
    ]
    return {"roots": roots}


def main():
    out = command_line("Writes the runner's avatar, tentacle, effects, skin preview and scenes.").out
    write(out, "Resources/Tentacl_UV.json", tentacle())
    write(out, "Resources/Avatar/Player.json", player())
    for file, args in BURSTS.items():
        write(out, "Resources/Avatar/%s.json" % file, burst(*args))
    write(out, "Resources/Avatar/UISkinShow.json", skin_show())
    for n, th in THEMES.items():
        write(out, "Scenes/S%d.json" % n, scene(n, th))


if __name__ == "__main__":
    main()
