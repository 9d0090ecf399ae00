#!/usr/bin/env python3
# Generates the pooled contact effects (gate numbers, cut bits, growth pop, the boss's landing) and
# gives the boss prefab its idle and its flight trail. Rewrites only what it owns.
import json, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The contact effects sit at the top of Resources: every scene's pool, whatever its folder, falls
# back there, so the free-roam pool (which shares the prefab's preload list) finds them too.
RES = os.path.join(ROOT, "content/Resources")
FX = os.path.join(RES, "Effects")
BOSS = os.path.join(ROOT, "content/Resources/Reward/BossPuppet.json")


def particles(count, life, speed, spread, gravity, start, end, size, end_size, rate=0, duration=0.5, loop=False,
              additive=True):
    return {"type": "ParticleEffect", "Burst": count, "Rate": rate, "Duration": duration, "Loop": loop,
            "PlayOnEnable": True, "Lifetime": life, "LifetimeRandom": 0.3, "Speed": speed, "SpeedRandom": 0.5,
            "Spread": spread, "Gravity": gravity, "Additive": additive, "StartColor": start, "EndColor": end,
            "StartSize": size, "EndSize": end_size, "MaxParticles": max(count, int(rate * 1.5) + count)}


def tween(prop, frm, to, duration, ease="OutQuad", delay=0.0):
    return {"type": "TweenAnimation", "Property": prop, "From": frm, "To": to, "Duration": duration, "Ease": ease,
            "Loops": 1, "LoopType": "Restart", "Delay": delay}


def effect(name, seconds, children):
    # Every effect hands itself back to the pool when it has played.
    return {"name": name, "components": [{"type": "ParticleDestroySelf", "Time": seconds}], "children": children}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# The gate's number pops up and floats off over the gate; Door sets the text.
write(os.path.join(RES, "GateTip.json"), effect("GateTip", 0.9, [
    {"name": "Tip", "components": [tween("localPosition", [0, 0, 0], [0, 2.2, 0], 0.85),
                                   tween("localScale", [0.4, 0.4, 0.4], [1.25, 1.25, 1.25], 0.25, "OutBack")],
     "children": [{"name": "Text", "components": [
         {"type": "TextMesh", "Text": "+1", "CharacterSize": 1.3, "Bold": True, "Color": "#FFFFFF",
          "Billboard": True}]}]},
]))
# Lost tentacles: a spray of skin-pink chunks that tumble to the ground.
write(os.path.join(RES, "CutBits.json"), effect("CutBits", 1.0, [
    {"name": "Bits", "components": [particles(34, 0.9, 7, 70, 16, "#FF6FB1", "#B0306A00", 0.5, 0.2,
                                              additive=False)]},
    {"name": "Splash", "components": [particles(14, 0.35, 4, 180, 0, "#FFFFFFCC", "#FF5A8A00", 0.35, 0.05)]},
]))
# New tentacles: a quick ring of light at the head.
write(os.path.join(RES, "GrowPop.json"), effect("GrowPop", 0.6, [
    {"name": "Ring", "components": [particles(24, 0.45, 5, 95, -1, "#7CFF6B", "#FFF36B00", 0.35, 0.08, additive=False)]},
]))
# The boss hits the ground: a flash, dust thrown out low, and rocks.
write(os.path.join(RES, "BossLand.json"), effect("BossLand", 1.6, [
    {"name": "Flash", "transform": {"position": [0, 1.0, 0]},
     "components": [particles(6, 0.25, 0.5, 180, 0, "#FFF6E0FF", "#FFB06000", 3.2, 5.0)]},
    {"name": "Dust", "transform": {"position": [0, 0.3, 0]},
     "components": [particles(48, 1.2, 10, 88, 2, "#E8D8C0E0", "#A0907800", 1.0, 2.4, additive=False)]},
    {"name": "Rocks", "transform": {"position": [0, 0.5, 0]},
     "components": [particles(24, 1.0, 9, 50, 20, "#6B5A4A", "#3A302800", 0.35, 0.2, additive=False)]},
]))

# A knock (wall, trap, rebound): the screen's edges flash red and close in. Hung in front of the
# camera, one unit out, where a 60-degree view of a 9:16 screen is 0.65 wide and 1.15 high.
def edge(name, pos, size, squeeze):
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "SpriteRenderer", "Color": "#FF2A3A8C", "Size": size},
                           tween("localScale", [1, 1, 1], squeeze, 0.32, "InQuad")]}


write(os.path.join(RES, "EdgeFlash.json"), effect("EdgeFlash", 0.35, [
    edge("Left", [-0.33, 0, 1.0], [0.1, 1.3], [0, 1, 1]),
    edge("Right", [0.33, 0, 1.0], [0.1, 1.3], [0, 1, 1]),
    edge("Top", [0, 0.58, 1.0], [0.8, 0.1], [1, 0, 1]),
    edge("Bottom", [0, -0.58, 1.0], [0.8, 0.1], [1, 0, 1]),
]))

# The boss: an idle on the puppet, and a trail that streams while it flies (off until the strike).
boss = json.load(open(BOSS))
puppet = next(c for c in boss["children"] if c["name"] == "Puppet")
puppet["components"] = [c for c in puppet["components"] if c["type"] != "BossIdle"] + [{"type": "BossIdle"}]
boss["children"] = [c for c in boss["children"] if c["name"] != "Trail"] + [
    {"name": "Trail", "active": False, "transform": {"position": [0, 3.0, 0]},
     "components": [particles(0, 0.7, 0.6, 180, -0.5, "#FFE9A8E0", "#FF6A3000", 1.1, 0.2, rate=70, duration=6.0)]}]
with open(BOSS, "w") as f:
    json.dump(boss, f, indent=1)
    f.write("\n")


# Made before the run starts, so the first contacts of a level take from the pool, not the heap.
VFXP = os.path.join(FX, "VFX.json")
vfx = json.load(open(VFXP))
pool = next(c for c in vfx["components"] if c["type"] == "VFXPool")
ours = {"GateTip": 3, "CutBits": 2, "GrowPop": 3, "BossLand": 1, "EdgeFlash": 1}
pool["Preload"] = [e for e in pool["Preload"] if e["Name"] not in ours] + [{"Name": n, "Count": c} for n, c in ours.items()]
write(VFXP, vfx)
print("ok")
