#!/usr/bin/env python3
"""Writes the pooled contact effects: gate numbers, cut bits, growth pop, the boss's landing and
the edge flash of a knock.

Usage: make_juice_effects.py [CONTENT_DIR]   (default: the repo's content/)

The boss's idle and flight trail (Reward/BossPuppet.json) and the pool's preload list
(Effects/VFX.json) are hand-written."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nodes import command_line, node, write  # noqa: E402

# The contact effects sit at the top of Resources: every scene's pool, whatever its folder, falls
# back there, so the free-roam pool (which shares the prefab's preload list) finds them too.
RES = "Resources/"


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
    return node(name, comps=[{"type": "ParticleDestroySelf", "Time": seconds}], children=children)


# A knock (wall, trap, rebound): the screen's edges flash red and close in. Hung in front of the
# camera, one unit out, where a 60-degree view of a 9:16 screen is 0.65 wide and 1.15 high.
def edge(name, pos, size, squeeze):
    return node(name, pos=pos, digits=None, comps=[{"type": "SpriteRenderer", "Color": "#FF2A3A8C", "Size": size},
                                                   tween("localScale", [1, 1, 1], squeeze, 0.32, "InQuad")])


def effects():
    """Each effect by its file name."""
    return {
        # The gate's number pops up and floats off over the gate; Door sets the text.
        "GateTip": effect("GateTip", 0.9, [
            {"name": "Tip", "components": [tween("localPosition", [0, 0, 0], [0, 2.2, 0], 0.85),
                                           tween("localScale", [0.4, 0.4, 0.4], [1.25, 1.25, 1.25], 0.25, "OutBack")],
             "children": [{"name": "Text", "components": [
                 {"type": "TextMesh", "Text": "+1", "CharacterSize": 1.3, "Bold": True, "Color": "#FFFFFF",
                  "Billboard": True}]}]},
        ]),
        # Lost tentacles: a spray of skin-pink chunks that tumble to the ground.
        "CutBits": effect("CutBits", 1.0, [
            {"name": "Bits", "components": [particles(34, 0.9, 7, 70, 16, "#FF6FB1", "#B0306A00", 0.5, 0.2,
                                                      additive=False)]},
            {"name": "Splash", "components": [particles(14, 0.35, 4, 180, 0, "#FFFFFFCC", "#FF5A8A00", 0.35, 0.05)]},
        ]),
        # New tentacles: a quick ring of light at the head.
        "GrowPop": effect("GrowPop", 0.6, [
            {"name": "Ring", "components": [particles(24, 0.45, 5, 95, -1, "#7CFF6B", "#FFF36B00", 0.35, 0.08,
                                                      additive=False)]},
        ]),
        # The boss hits the ground: a flash, dust thrown out low, and rocks.
        "BossLand": effect("BossLand", 1.6, [
            node("Flash", pos=[0, 1.0, 0], digits=None,
                 comps=[particles(6, 0.25, 0.5, 180, 0, "#FFF6E0FF", "#FFB06000", 3.2, 5.0)]),
            node("Dust", pos=[0, 0.3, 0], digits=None,
                 comps=[particles(48, 1.2, 10, 88, 2, "#E8D8C0E0", "#A0907800", 1.0, 2.4, additive=False)]),
            node("Rocks", pos=[0, 0.5, 0], digits=None,
                 comps=[particles(24, 1.0, 9, 50, 20, "#6B5A4A", "#3A302800", 0.35, 0.2, additive=False)]),
        ]),
        "EdgeFlash": effect("EdgeFlash", 0.35, [
            edge("Left", [-0.33, 0, 1.0], [0.1, 1.3], [0, 1, 1]),
            edge("Right", [0.33, 0, 1.0], [0.1, 1.3], [0, 1, 1]),
            edge("Top", [0, 0.58, 1.0], [0.8, 0.1], [1, 0, 1]),
            edge("Bottom", [0, -0.58, 1.0], [0.8, 0.1], [1, 0, 1]),
        ]),
    }


def main():
    out = command_line("Writes the pooled contact effects.").out
    for name, data in effects().items():
        write(out, RES + name + ".json", data, indent=2)


if __name__ == "__main__":
    main()
