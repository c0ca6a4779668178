#!/usr/bin/env python3
"""The 80 shipped stages, laid out by hand, and the designer's loop that finishes them.

Each stage below is a list of pieces placed in world units (walls at x = +-6, top at y = 9, the
ball waits at (0.26, -6.95)) and the balls the designer means the player to need. The loop:

  1. write data/stages/stageNNN.json (catalogue order = play order, stageID = index);
  2. ask `lumenshot-stage solve` for the fewest three-star throws of each stage and cut the ball
     list to exactly those throws (stages without extra balls keep three spares of their own),
     so that the clear with the fewest throws is the three-star clear;
  3. a stage may list several layouts: when one has no three-star clear with throws a finger can
     find, the next is tried (chosen_layouts.json and tuned_balls.json record what held).

Run from the repository root:  python3 tools/levels/design.py build/levels/tools/lumenshot-stage [INDEX...]
then keep the solutions and add each first throw as the hint arrow:
  lumenshot-stage solve data/stages/*.json --out data/solutions/solutions.json
  for f in data/stages/*.json; do lumenshot-stage hint $f --solutions data/solutions/solutions.json; done
and look at the overview:
  lumenshot-stage render --sheet contact_sheet.png data/stages/*.json --columns 16 --solutions data/solutions/solutions.json
"""
import json
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

R, Y, B, W, G = 0, 1, 2, 3, 4  # red, yellow, blue, colourless, rainbow
COL = {"R": R, "Y": Y, "B": B, "W": W, "G": G}
NO_EXTRA = set(range(0, 8)) | {16, 17, 18, 19, 23}

ROOT = Path(__file__).resolve().parents[2]
STAGES = ROOT / "data" / "stages"
SOLUTIONS = ROOT / "data" / "solutions" / "solutions.json"
CHOSEN = Path(__file__).resolve().parent / "chosen_layouts.json"  # which layout of each stage holds
TUNED = Path(__file__).resolve().parent / "tuned_balls.json"  # the ball lists the loop settled on


def vec(x, y, z=0.0):
    return {"x": float(x), "y": float(y), "z": float(z)}


class Stage:
    def __init__(self, balls, spawn=(0.0, -7.5)):
        self.balls = [COL[c] for c in balls]
        self.spawn = spawn
        self.objs, self.stars, self.bars, self.boxes, self.prisons, self.keys = [], [], [], [], [], []

    def _place(self, kind, x, y, rot=0.0, scale=1.0):
        self.objs.append({"thisType": kind, "objPos": vec(x, y), "objRotate": vec(0, 0, rot),
                          "objScale": vec(scale, scale, 1.0)})
        return self

    def bulb(self, x, y, c):
        self.stars.append(COL[c])
        return self._place(0, x, y)

    def bar(self, x, y, c, w, rot=0.0, clear=False):
        self.bars.append({"thisColor": COL[c], "sizeX": float(w), "isNonColorBox": clear})
        return self._place(1, x, y, rot)

    def box(self, x, y, c, rot=0.0, scale=1.0, clear=False):
        self.boxes.append({"thisColor": COL[c], "sizeX": 1.04 * scale, "isNonColorBox": clear})
        return self._place(2, x, y, rot, scale)

    def caged(self, x, y, c, n):
        """A bulb with its prison over it; the key comes separately."""
        self.bulb(x, y, c)
        self.prisons.append(n)
        return self._place(3, x, y)

    def key(self, x, y, c, n, rot=0.0):
        self.keys.append({"thisColor": COL[c], "pairPrisonIndex": n})
        return self._place(4, x, y, rot)

    def battery(self, x, y, rot):
        return self._place(5, x, y, rot)

    def doc(self, sid, balls=None, hints=()):
        balls = self.balls if balls is None else balls
        return {
            "stageID": sid, "spawnPos": vec(*self.spawn), "ballCount": len(balls), "ballTypeList": balls,
            "objStructList": self.objs, "starColorList": self.stars, "boxStructList": self.bars,
            "triangleStructList": self.boxes, "prisonIndexList": self.prisons, "keyStructList": self.keys,
            "hintDirList": [vec(*h) for h in hints],
        }


def stages():
    s = []
    # ---- chapter 1: aiming, bouncing (2), colour change (8)
    s.append(Stage("R").bulb(0.26, 2.5, "R"))
    s.append(Stage("RR").bulb(-3.0, 1.0, "R").bulb(3.4, 4.5, "R"))
    s.append(Stage("RB").bulb(0.26, -1.0, "B").bulb(0.26, 3.0, "R"))
    s.append(Stage("RYY").bulb(-1.6, 0.5, "Y").bulb(-1.6, 4.5, "R").bulb(2.4, 0.5, "Y").bulb(2.4, 5.5, "Y"))
    s.append(Stage("BBR").bulb(-3.5, 6.5, "B").bulb(0.26, 6.5, "B").bulb(3.9, 6.5, "B")
             .bulb(-1.6, 3.2, "R").bulb(2.1, 3.2, "R"))
    s.append(Stage("YR").bulb(-5.2, 8.2, "Y").bulb(-4.1, 7.0, "R").bulb(-5.2, 6.2, "R").bulb(5.0, 0.0, "Y"))
    s.append(Stage("RB").bulb(5.3, -3.5, "R").bulb(-5.3, 0.5, "R").bulb(5.3, 4.5, "R")
             .bulb(-2.0, 7.5, "B").bulb(2.5, 7.5, "B"))
    s.append(Stage("BYR").bulb(0.26, 1.0, "Y").bulb(-1.0, 4.2, "B").bulb(1.5, 4.2, "B")
             .bulb(0.26, 7.0, "R").bulb(-4.5, 3.0, "Y").bulb(4.8, 3.0, "R"))
    s.append(Stage("R").bar(4.6, -1.0, "B", 2.6, 90).bulb(-2.5, 5.0, "B"))
    s.append(Stage("Y").bar(-4.4, 1.0, "R", 2.4, 90).bulb(3.0, 6.0, "R").bulb(3.0, 2.0, "Y"))
    s.append([Stage("RR").box(0.26, 1.5, "Y", 180, 1.5).bulb(-4.5, 4.0, "Y").bulb(5.0, 4.0, "Y"),
              Stage("RR").box(0.26, 2.5, "Y", 180, 1.6).bulb(-4.6, 6.0, "Y").bulb(5.0, 6.0, "Y").bulb(3.0, -1.0, "R")])
    s.append(Stage("WW").bar(-5.0, 0.0, "R", 2.2, 90).bar(5.2, 4.0, "B", 2.2, 90)
             .bulb(2.5, 2.0, "R").bulb(-2.5, 6.0, "B"))
    s.append([Stage("BR").bar(-5.3, 2.0, "Y", 3.0, 90).bulb(2.0, 7.5, "Y").bulb(3.5, 2.0, "R").bulb(-2.5, 5.0, "B"),
              Stage("BR").bar(-5.3, 2.0, "Y", 3.0, 90).bulb(1.0, 8.0, "Y").bulb(3.5, 2.0, "R")])
    s.append([Stage("BYB").bar(-2.0, 2.0, "R", 2.4, 45).bulb(3.5, 0.7, "R").bulb(-1.6, 6.5, "Y").bulb(2.2, 6.5, "B"),
              Stage("BYB").bar(-2.0, 2.0, "R", 2.4, 45).bulb(3.5, 0.7, "R").bulb(-3.6, 6.5, "Y").bulb(1.2, 6.5, "B")])
    s.append(Stage("RRR").bar(-5.3, 2.0, "B", 3.0, 90).bar(5.5, 0.3, "B", 3.0, 90).bulb(-2.2, 7.7, "B")
             .bulb(1.2, 5.5, "B").bulb(-2.0, 0.5, "R").bulb(3.0, 7.5, "R"))
    s.append([Stage("YB").box(-3.8, 4.5, "R", -30, 1.4).bulb(2.0, 8.0, "R").bulb(-0.5, 2.0, "B").bulb(3.0, -1.5, "Y")
             .bulb(-4.5, 0.0, "Y"),
              Stage("YB").box(4.6, 3.0, "R", 90, 1.4).bulb(-3.0, 8.0, "R").bulb(-0.5, 2.0, "B").bulb(3.0, -1.5, "Y")
             .bulb(-4.5, 0.0, "Y"),
              Stage("YBY").box(-3.8, 4.5, "R", 30, 1.4).bulb(0.26, 8.0, "R").bulb(-0.5, 2.0, "B").bulb(3.0, -1.5, "Y")
             .bulb(-4.5, 0.0, "Y")])
    # ---- chapter 2: unlocking (16), the laser (24)
    s.append(Stage("R").caged(2.8, 4.5, "R", 1).key(-3.0, 1.0, "R", 1))
    s.append(Stage("BB").caged(-3.2, 6.0, "B", 1).key(3.6, 2.0, "Y", 1).bulb(0.26, 2.0, "B"))
    s.append(Stage("RY").caged(0.26, 6.5, "Y", 1).key(-4.0, 4.0, "B", 1).bulb(0.26, 3.0, "R").bulb(3.5, 0.5, "Y"))
    s.append(Stage("YR").caged(-4.5, 7.5, "R", 1).caged(4.5, 7.5, "Y", 2).key(0.26, 1.5, "R", 1)
             .key(0.26, 4.5, "Y", 2))
    s.append(Stage("B").bar(-4.5, 2.0, "R", 2.4, 90).caged(3.5, 5.5, "R", 1).key(4.6, -2.5, "B", 1)
             .bulb(-1.0, 6.5, "R"))
    s.append(Stage("RB").box(-3.8, -1.0, "B", 30).caged(-2.5, 6.5, "B", 1).key(3.2, 1.5, "R", 1)
             .bulb(2.8, 6.0, "R"))
    s.append(Stage("YY").caged(0.26, 7.8, "R", 1).bar(0.26, 4.5, "R", 2.5).key(-4.8, 2.5, "Y", 1)
             .bulb(-3.0, 6.0, "Y").bulb(3.6, 6.0, "Y"))
    s.append(Stage("RB").caged(-4.8, 4.0, "B", 1).caged(4.8, 4.0, "R", 2).key(-2.0, 7.5, "R", 2)
             .key(2.5, 7.5, "B", 1).bulb(0.26, 4.0, "R"))
    s.append(Stage("W").battery(-4.8, 0.0, -90).bulb(-1.5, 0.05, "R").bulb(1.5, 0.05, "Y").bulb(4.5, 0.05, "B"))
    s.append(Stage("R").battery(4.8, -3.5, 45).bulb(2.0, -0.7, "B").bulb(-0.8, 2.1, "Y").bulb(-3.6, 4.9, "B")
             .bulb(3.5, 6.0, "R"))
    s.append(Stage("YB").battery(0.26, 7.6, 180).bulb(0.26, 4.5, "R").bulb(0.26, 1.5, "B").bulb(-4.0, 6.0, "Y")
             .bulb(4.3, 2.5, "B"))
    s.append(Stage("R").battery(-4.8, 6.0, -120).bar(3.8, -2.0, "Y", 2.2, 90).bulb(-2.0, 4.85, "R")
             .bulb(1.5, 2.8, "Y").bulb(4.2, 1.2, "B").bulb(3.0, 7.0, "Y"))
    s.append(Stage("BW").caged(-3.0, 7.0, "Y", 1).key(4.5, 0.5, "B", 1).battery(-3.0, 2.5, 0).bulb(-3.0, 4.6, "B")
             .bulb(3.0, 6.0, "B"))
    s.append(Stage("RY").battery(5.0, 3.0, 90).bulb(2.0, 3.0, "Y").bulb(-1.5, 3.0, "B").bulb(-4.8, 3.0, "R")
             .box(-3.5, -1.5, "R", 150).bulb(3.0, 7.5, "R"))
    s.append(Stage("BR").bar(-2.2, 5.0, "B", 2.5, 35).bar(2.6, 5.0, "R", 2.5, -35).caged(0.26, 8.0, "B", 1)
             .key(0.26, 2.0, "R", 1).bulb(-4.5, 7.5, "R").bulb(4.8, 7.5, "B"))
    s.append(Stage("YR").battery(-5.0, -2.0, -60).box(4.0, 6.5, "Y", 180, 1.1).bulb(-2.3, -0.5, "R")
             .bulb(0.6, 1.2, "B").bulb(3.2, 2.7, "Y").bulb(-3.0, 7.0, "Y").caged(4.8, 0.0, "R", 1)
             .key(-1.0, 5.0, "B", 1))
    # ---- chapters 3 to 5: the mechanics combined, in order of difficulty (throws, pieces, the
    # narrowest aim window and the bounces of the solver's three-star clear)
    s.append(Stage("WB").battery(5.0, 0.5, 60).bar(-3.6, 7.3, "B", 2.2, 0).bulb(2.0, 2.2, "R").bulb(-1.0, 3.9, "Y")
             .bulb(-3.9, 5.6, "R").bulb(3.0, 7.5, "B").bulb(-4.5, -1.0, "B").box(0.26, 6.5, "W", 180, 1.0, True))
    s.append(Stage("G").bulb(-4.8, -3.0, "R").bulb(4.8, -1.0, "Y").bulb(-4.8, 1.5, "B").bulb(4.8, 4.0, "R")
             .bulb(-4.8, 6.5, "Y").bar(0.26, 1.0, "W", 2.0, 0, True))
    s.append(Stage("RB").battery(-5.0, -3.0, -45).battery(5.2, 8.0, 135).caged(-1.0, 1.0, "Y", 1)
             .key(3.5, -2.0, "B", 1).bulb(2.0, 4.0, "R").bulb(-3.0, 6.0, "B").bulb(3.8, 6.6, "Y")
             .bulb(-4.0, 2.5, "R").box(3.8, 1.5, "B", 0))
    s.append(Stage("YB").battery(4.8, -2.0, 30).battery(-4.6, 7.0, -150).bulb(3.3, 0.6, "R").bulb(1.8, 3.2, "Y")
             .bulb(-3.1, 4.4, "B").bulb(-1.6, 1.8, "R").bulb(-4.0, 0.0, "Y").bulb(3.8, 6.5, "B"))
    s.append(Stage("BW").battery(-4.8, 2.5, -45).caged(0.6, 7.9, "R", 1).key(4.8, -1.0, "Y", 1)
             .bulb(-1.5, 5.8, "Y").bulb(-3.2, 7.5, "B").bulb(4.5, 4.5, "B").bar(3.5, 2.0, "W", 1.6, 30, True))
    s.append(Stage("BY").battery(-5.0, 8.0, -90).caged(-1.5, 8.0, "B", 1).bulb(1.8, 8.0, "Y").bulb(4.9, 8.0, "R")
             .key(3.0, 3.0, "B", 1).box(-3.5, 2.5, "Y", 30).bulb(0.26, 4.5, "B").bulb(-4.6, 5.0, "Y"))
    s.append(Stage("WYB").battery(-5.0, 6.5, -100).battery(5.2, 0.0, 80).box(0.26, 3.5, "R", 180, 1.2)
             .bulb(-2.5, 6.05, "B").bulb(1.0, 5.45, "Y").bulb(3.0, 0.35, "R").bulb(-1.0, 1.1, "B")
             .bulb(-4.0, 2.0, "R").bulb(4.5, 7.5, "Y"))
    s.append(Stage("RB").battery(0.26, 1.0, 0).caged(0.26, 6.0, "Y", 1).key(-4.5, 4.0, "R", 1).bulb(-3.0, 7.5, "R")
             .bulb(3.5, 7.5, "B").bulb(4.0, 3.0, "R"))
    s.append(Stage("RB").bar(-2.5, 4.0, "B", 2.0, 90).bar(3.0, 4.0, "R", 2.0, 90).bulb(-4.3, 4.0, "R")
             .bulb(4.8, 4.0, "B").bulb(0.26, 7.5, "B").bulb(0.26, 2.0, "R"))
    s.append(Stage("WR").battery(4.9, 7.5, 135).box(-4.0, 1.0, "B", -30).bulb(2.2, 4.9, "R").bulb(-0.6, 2.0, "Y")
             .bulb(-3.4, -0.9, "B").bulb(-3.0, 6.0, "R").bulb(3.5, 0.5, "B"))
    s.append(Stage("RR").battery(-1.5, 8.2, 90).battery(1.9, 8.2, -90).bulb(-4.5, 8.25, "B").bulb(4.9, 8.25, "Y")
             .bulb(-3.0, 3.0, "R").bulb(3.4, 3.0, "R").bar(0.26, 5.0, "W", 2.0, 0, True))
    s.append(Stage("G").battery(0.26, -4.0, 90).bulb(-3.0, -3.95, "R").bulb(3.5, -3.95, "Y")
             .caged(-4.0, 6.0, "B", 1).caged(4.4, 6.0, "R", 2).key(-2.0, 8.0, "B", 1).key(2.5, 8.0, "R", 2)
             .bulb(0.26, 5.0, "Y"))
    s.append(Stage("BR").battery(-5.0, 8.0, -135).battery(5.2, 8.0, 135).bulb(-2.5, 5.5, "Y").bulb(2.8, 5.5, "R")
             .bulb(-0.9, 3.0, "B").bulb(1.3, 4.1, "Y").caged(0.26, 7.8, "B", 1).key(-4.0, 0.0, "R", 1))
    s.append(Stage("YR").bar(-5.0, 3.0, "B", 3.0, 90).bar(5.2, 3.0, "Y", 3.0, 90).bulb(-2.0, 6.5, "B")
             .bulb(2.5, 6.5, "Y").bulb(0.26, 4.0, "R").bulb(-3.0, 0.0, "Y").bulb(3.5, 0.0, "B"))
    s.append(Stage("YB").battery(-5.0, -1.0, -30).battery(5.2, -1.0, 30).bulb(-3.0, 2.45, "R").bulb(3.2, 2.45, "Y")
             .bulb(-1.3, 5.4, "B").bulb(1.5, 5.4, "R").bar(0.26, 2.0, "B", 1.8).bulb(-4.0, 7.8, "Y")
             .bulb(4.5, 7.8, "B"))
    s.append(Stage("BY").box(-2.0, 2.0, "R", 0).box(2.5, 2.0, "R", 0).caged(0.26, 7.5, "R", 1).key(5.2, 5.0, "B", 1)
             .bulb(-4.0, 5.5, "Y").bulb(4.2, -1.5, "B"))
    # ---- chapter 4
    s.append(Stage("BY").battery(0.26, 8.3, -90).battery(0.26, -3.5, 90).caged(-3.5, 8.3, "B", 1)
             .caged(4.0, -3.5, "Y", 2).key(-4.5, 4.0, "R", 1).key(4.8, 4.0, "R", 2).bulb(3.5, 8.3, "R")
             .bulb(-3.5, -3.5, "B").bulb(0.26, 3.0, "Y"))
    s.append(Stage("WRB").battery(-5.0, 3.0, -90).caged(-1.0, 3.0, "Y", 1).bulb(2.5, 3.0, "B").key(4.8, 7.0, "R", 1)
             .bar(-3.0, 6.5, "R", 2.0, 30).bulb(-4.5, 8.0, "R").bulb(2.0, 7.5, "R").bulb(4.8, -1.0, "B")
             .box(-3.5, -2.5, "B", 0))
    s.append(Stage("RB").caged(0.26, 5.0, "R", 1).bulb(-1.2, 5.0, "B").bulb(1.7, 5.0, "B").bulb(0.26, 3.6, "B")
             .key(-4.6, 7.8, "Y", 1).bulb(4.2, 0.0, "R"))
    s.append(Stage("WR").bar(-3.0, 3.0, "Y", 2.0, 45).bar(3.5, 3.0, "B", 2.0, -45).battery(0.26, 8.3, 180)
             .caged(0.26, 5.0, "R", 1).key(-4.8, 7.5, "B", 1).bulb(-3.0, 7.0, "Y").bulb(3.5, 7.0, "B")
             .bulb(0.26, 2.0, "Y"))
    s.append(Stage("RR").box(0.26, 4.5, "B", 180, 1.3).bulb(-4.0, 7.5, "B").bulb(4.5, 7.5, "B").bulb(-4.5, 1.0, "R")
             .bulb(4.8, 1.0, "R").caged(0.26, 8.0, "R", 1).key(0.26, 1.5, "Y", 1))
    s.append(Stage("WB").bar(-3.0, -1.0, "R", 2.0, -30).box(3.5, 5.0, "Y", 90).bulb(-4.0, 5.0, "R")
             .bulb(0.26, 8.0, "Y").bulb(4.5, 1.0, "B").bulb(-1.0, 3.0, "B"))
    s.append(Stage("BRY").battery(-5.0, 5.0, -90).bulb(-2.0, 5.0, "B").bulb(1.5, 5.0, "R").caged(4.6, 5.0, "Y", 1)
             .key(0.26, 1.5, "B", 1).bar(-3.0, 8.0, "R", 2.0).bulb(3.8, 8.0, "Y").bulb(-3.5, 1.0, "Y"))
    s.append(Stage("YB").battery(0.26, -3.0, 0).caged(0.26, 3.0, "R", 1).caged(0.26, 6.0, "B", 2)
             .key(-4.8, 0.0, "Y", 1).key(5.0, 7.0, "B", 2).bar(-3.0, 5.0, "B", 2.0, -30).bar(3.5, 3.0, "Y", 2.0, 30)
             .bulb(-4.5, 7.5, "B").bulb(4.5, 0.5, "Y").bulb(-2.5, 2.0, "Y"))
    s.append(Stage("GRB").bar(-5.3, 0.0, "W", 3.0, 90, True).bar(5.4, 4.0, "W", 3.0, 90, True).bulb(-3.0, 8.2, "R")
             .bulb(3.5, 8.2, "B").bulb(-1.0, 5.5, "Y").bulb(1.5, 5.5, "Y").battery(-4.5, 5.0, -80)
             .caged(4.0, 6.0, "R", 1).key(-2.0, 1.0, "B", 1).box(3.0, -1.0, "B", 0).bulb(0.26, 2.5, "R"))
    s.append(Stage("YYR").caged(-3.5, 8.0, "Y", 1).caged(0.26, 8.0, "Y", 2).caged(4.0, 8.0, "R", 3)
             .key(-4.8, 3.0, "Y", 2).key(5.0, 3.0, "R", 3).key(0.26, 3.0, "B", 1).bulb(-2.0, 5.5, "Y")
             .bulb(2.5, 5.5, "R"))
    s.append(Stage("BR").caged(-5.0, 8.0, "Y", 1).caged(5.0, 8.0, "B", 2).key(-1.5, 5.0, "Y", 2)
             .key(2.0, 5.0, "B", 1).bar(0.26, 2.5, "Y", 2.8).bulb(-4.0, 2.0, "R").bulb(4.4, 2.0, "B"))
    s.append(Stage("RB").bar(0.26, 1.5, "B", 2.4).bar(0.26, 5.5, "R", 2.4).bulb(-4.0, 3.5, "B").bulb(4.4, 3.5, "R")
             .bulb(-2.0, 7.8, "R").bulb(2.5, 7.8, "B").bulb(-5.0, 7.0, "B").bulb(5.2, 0.0, "R"))
    s.append(Stage("GW").battery(5.0, 2.0, 120).caged(-4.5, 8.0, "R", 1).caged(-4.5, 5.0, "B", 2)
             .key(4.8, 8.0, "Y", 1).key(4.8, 5.5, "Y", 2).bulb(0.0, 1.5, "Y").bulb(-2.0, 4.5, "R")
             .bulb(2.0, 4.0, "B").bar(0.26, 7.5, "W", 2.0, 0, True))
    s.append(Stage("YY").caged(-4.5, 2.0, "Y", 1).caged(4.8, 2.0, "Y", 2).key(-1.0, 7.8, "R", 1)
             .key(1.5, 7.8, "B", 2).bulb(0.26, 5.0, "Y").bulb(-2.5, 4.0, "Y").bulb(3.0, 4.0, "Y"))
    s.append(Stage("RYB").bar(-3.0, 0.0, "Y", 2.0, 20).bar(3.3, 0.0, "B", 2.0, -20).bulb(-3.0, 4.0, "Y")
             .bulb(3.3, 4.0, "B").bulb(0.26, 6.5, "R").bulb(-5.0, 8.0, "B").bulb(5.0, 8.0, "Y"))
    s.append(Stage("BWR").battery(-5.0, 4.0, -60).battery(5.2, 4.0, 60).caged(0.26, 6.3, "Y", 1)
             .key(0.26, 1.5, "R", 1).bulb(-2.4, 5.4, "B").bulb(2.7, 5.4, "R").bar(-3.0, 0.0, "B", 2.0, 45)
             .bar(3.5, 0.0, "R", 2.0, -45).bulb(-4.5, 8.2, "R").bulb(4.8, 8.2, "B"))
    # ---- chapter 5
    s.append(Stage("RB").box(-4.5, 4.5, "B", 90).box(4.8, 4.5, "R", -90).bulb(-2.0, 7.8, "B").bulb(2.5, 7.8, "R")
             .bulb(-1.0, 5.2, "R").bulb(1.5, 5.2, "B").bulb(0.26, 2.5, "R").bulb(-3.5, 0.0, "B"))
    s.append(Stage("RBY").caged(-4.8, 1.0, "R", 1).caged(5.0, 1.0, "B", 2).key(0.26, 8.0, "Y", 1)
             .key(-2.0, 4.0, "R", 2).bar(2.5, 4.0, "Y", 2.0, 90).bulb(4.5, 6.5, "Y").bulb(-4.0, 7.0, "B")
             .bulb(0.26, 4.0, "R"))
    s.append(Stage("WW").bar(-3.8, -3.0, "R", 2.0, 45).bar(4.9, -3.0, "B", 2.0, -45).caged(-4.5, 7.5, "R", 1)
             .caged(4.8, 7.5, "B", 2).key(0.26, 6.0, "Y", 1).key(0.26, 3.0, "Y", 2).bulb(-2.0, 1.0, "R")
             .bulb(2.5, 1.0, "B"))
    s.append(Stage("RYB").bar(-5.2, 2.5, "B", 2.0, 90).bar(5.3, 5.5, "Y", 2.0, 90).bulb(-2.0, 8.0, "B")
             .bulb(2.2, 8.0, "Y").bulb(-3.5, 5.0, "R").bulb(3.8, 2.0, "B").bulb(0.26, 5.5, "Y").bulb(-1.5, 1.0, "R")
             .bulb(2.0, 5.0, "R"))
    s.append([Stage("RYB").bulb(-1.2, 2.0, "Y").bulb(1.7, 2.0, "Y").bulb(0.26, 4.0, "B").bulb(-2.6, 6.0, "R")
             .bulb(3.1, 6.0, "B").bulb(-4.6, 8.0, "Y").bulb(4.9, 8.0, "R").bulb(-4.8, 3.0, "B").bulb(5.1, 3.0, "R"),
              Stage("RYBR").bulb(-1.5, 1.5, "Y").bulb(2.0, 1.5, "Y").bulb(0.26, 4.5, "B").bulb(-3.0, 6.5, "R")
             .bulb(3.5, 6.5, "B").bulb(-4.6, 8.2, "Y").bulb(4.9, 8.2, "R").bulb(-4.8, 3.5, "B").bulb(5.1, 3.5, "R")])
    s.append(Stage("RBYW").battery(-0.8, 8.3, 90).battery(1.3, 8.3, -90).bulb(-3.5, 8.3, "R").bulb(4.0, 8.3, "B")
             .caged(-3.0, 4.0, "Y", 1).caged(3.5, 4.0, "B", 2).key(0.26, 5.5, "R", 1).key(0.26, 2.0, "Y", 2)
             .bar(-4.5, 0.0, "Y", 2.0, 30).bar(4.8, 0.0, "B", 2.0, -30).bulb(-4.8, 6.5, "Y").bulb(5.0, 6.5, "R"))
    s.append(Stage("YRB").bar(-1.8, 6.0, "R", 2.0, 70).bar(2.3, 6.0, "B", 2.0, -70).box(0.26, 3.0, "Y", 180)
             .bulb(-4.0, 8.0, "R").bulb(4.4, 8.0, "B").bulb(0.26, 8.0, "Y").bulb(-4.5, 3.5, "B").bulb(4.8, 3.5, "R"))
    s.append(Stage("YRB").caged(-4.6, 4.5, "B", 1).caged(4.9, 4.5, "R", 2).key(-1.5, 8.2, "Y", 2)
             .key(2.0, 8.2, "B", 1).battery(0.26, 0.5, 0).bulb(0.26, 4.0, "Y").bulb(0.26, 6.5, "R")
             .bar(-3.0, 2.0, "R", 2.0, 0).bar(3.5, 2.0, "B", 2.0, 0).bulb(-4.0, -1.5, "Y").bulb(4.4, -1.5, "Y"))
    s.append(Stage("RBY").bulb(-5.2, 8.2, "R").bulb(5.2, 8.2, "B").bulb(-4.2, -2.0, "Y").bulb(5.2, -2.0, "R")
             .bulb(-2.0, 4.0, "B").bulb(2.5, 4.0, "Y").bulb(0.26, 0.5, "R").bar(0.26, 7.0, "W", 3.0, 0, True))
    s.append(Stage("BYR").caged(-4.5, 8.0, "R", 1).caged(0.26, 8.0, "B", 2).caged(5.0, 8.0, "Y", 3)
             .key(5.0, 1.0, "R", 1).key(-5.0, 1.0, "B", 2).key(0.26, 4.0, "Y", 3).bar(-2.5, 5.5, "Y", 2.0, 20)
             .bar(3.0, 5.5, "R", 2.0, -20).bulb(-2.0, 2.0, "B").bulb(2.5, 2.0, "Y"))
    s.append(Stage("YRBR").bar(-3.0, 2.0, "R", 2.0, 60).bar(3.5, 2.0, "B", 2.0, -60).bar(0.26, 6.0, "Y", 2.0, 0)
             .bulb(-5.0, 6.0, "R").bulb(5.2, 6.0, "B").bulb(-2.5, 8.2, "Y").bulb(3.0, 8.2, "Y").bulb(-0.7, 3.8, "B")
             .bulb(1.2, 3.8, "R"))
    s.append(Stage("YB").bar(0.26, 6.0, "R", 5.0).bulb(-3.5, 7.8, "R").bulb(0.26, 7.8, "Y").bulb(4.0, 7.8, "R")
             .bulb(-4.2, 3.0, "B").bulb(4.5, 3.0, "Y").bulb(0.26, 2.5, "B"))
    s.append(Stage("RYB").bar(-3.5, 2.0, "Y", 2.2, -15).bar(3.8, 4.0, "B", 2.2, 15).bar(-3.5, 6.0, "R", 2.2, -15)
             .bulb(4.5, 0.0, "Y").bulb(-4.8, 4.0, "B").bulb(4.6, 8.0, "R").bulb(0.26, 5.0, "Y").bulb(0.26, 8.2, "B"))
    s.append(Stage("RBR").box(-4.0, 0.5, "B", 40).bar(5.3, 1.0, "Y", 2.5, 90).bar(0.26, 6.5, "R", 2.0)
             .bulb(-4.5, 5.0, "Y").bulb(4.8, 5.0, "B").bulb(-2.0, 8.2, "B").bulb(2.5, 8.2, "Y").bulb(0.26, 3.0, "R")
             .caged(0.26, 8.2, "R", 1).key(-2.0, 3.0, "W", 1))
    s.append(Stage("RBY").bulb(-5.2, 8.2, "B").bulb(-5.2, 6.2, "R").bulb(5.2, 8.2, "Y").bulb(5.2, 6.2, "R")
             .bulb(-3.2, 8.2, "Y").bulb(3.4, 8.2, "B").bar(0.26, 4.5, "W", 4.0, 0, True).bulb(-2.5, 2.0, "B")
             .bulb(3.0, 2.0, "Y").bulb(0.26, 6.5, "R"))
    s.append(Stage("RBYR").box(-4.0, 4.0, "Y", 90).box(4.4, 4.0, "B", -90).box(0.26, 7.0, "R", 180)
             .bulb(-2.0, 2.0, "Y").bulb(2.5, 2.0, "B").bulb(-4.8, 8.0, "B").bulb(5.0, 8.0, "Y").bulb(-2.0, 6.0, "R")
             .bulb(2.5, 6.0, "R").bulb(0.26, 4.2, "Y"))
    return s


def write_one(i, st, balls=None):
    (STAGES / f"stage{i:03d}.json").write_text(json.dumps(st.doc(i, balls), indent=4) + "\n")


def write_all(stage_list, balls_for=None):
    STAGES.mkdir(parents=True, exist_ok=True)
    for i, st in enumerate(stage_list):
        balls = balls_for[i] if balls_for else None
        (STAGES / f"stage{i:03d}.json").write_text(json.dumps(st.doc(i, balls), indent=4) + "\n")


def solve(tool, files, out=None):
    args = [tool, "solve"] + [str(f) for f in files] + (["--out", str(out)] if out else [])
    return subprocess.run(args, capture_output=True, text=True).stdout


def fewest(tool, i):
    text = solve(tool, [STAGES / f"stage{i:03d}.json"])
    m = re.search(r"in (\d+) throws?", text)
    return (int(m.group(1)) if m else None), text


def tuned_balls(stage_id, intended, throws):
    need = intended[:throws]
    if stage_id in NO_EXTRA:
        spares = [need[k % len(need)] for k in range(3)]
        return need + spares
    return need


def main():
    tool = sys.argv[1]
    only = [int(a) for a in sys.argv[2:]]
    options = [st if isinstance(st, list) else [st] for st in stages()]
    assert len(options) == 80, len(options)
    chosen = json.loads(CHOSEN.read_text()) if CHOSEN.exists() else {}
    stage_list = [opts[min(chosen.get(str(i), 0), len(opts) - 1)] for i, opts in enumerate(options)]
    intended = [st.balls for st in stage_list]
    # Search with room to spare: the intended balls and two more in the same colours, plus three
    # spares of the stage's own where no extra balls come.
    longer = [b + [b[k % len(b)] for k in range(len(b) + 2)] for b in intended]
    first = [b + ([b[k % len(b)] for k in range(3)] if i in NO_EXTRA else []) for i, b in enumerate(longer)]
    write_all(stage_list, first)
    todo = [i for i in range(80) if not only or i in only]
    with ThreadPoolExecutor(max_workers=12) as pool:
        found = dict(zip(todo, pool.map(lambda i: fewest(tool, i), todo)))
    tuned = json.loads(TUNED.read_text()) if TUNED.exists() else {}
    final = []
    for i in range(80):
        if i not in found:
            final.append(tuned.get(str(i), first[i]))
            continue
        k, text = found[i]
        pick = chosen.get(str(i), 0)
        while k is None and pick + 1 < len(options[i]):
            # The designer's next layout for this stage.
            pick += 1
            st = options[i][pick]
            stage_list[i], intended[i] = st, st.balls
            longer[i] = st.balls + [st.balls[q % len(st.balls)] for q in range(len(st.balls) + 2)]
            first[i] = longer[i] + ([longer[i][q % len(longer[i])] for q in range(3)] if i in NO_EXTRA else [])
            write_one(i, st, first[i])
            k, text = fewest(tool, i)
        chosen[str(i)] = pick
        if k is None:
            print(f"stage {i}: NOT SOLVED")
            final.append(first[i])
            continue
        final.append(tuned_balls(i, longer[i], k))
        note = "" if k == len(intended[i]) else f" (designed for {len(intended[i])})"
        print(f"stage {i}: {k} throws{note}, balls {final[-1]}")
        tuned[str(i)] = final[-1]
    TUNED.write_text(json.dumps(tuned, indent=1) + "\n")
    CHOSEN.write_text(json.dumps(chosen, indent=1) + "\n")
    write_all(stage_list, final)


if __name__ == "__main__":
    main()
