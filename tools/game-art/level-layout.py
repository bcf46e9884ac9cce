#!/usr/bin/env python3
"""Lays out the game's hidden-object levels (tests/data/game/levels/NN/*.xml).

    tools/game-art/level-layout.py <levels folder>

Each location gets its three level files: the classic and diver level
("dive.xml"), the collection ("collect.xml") and the gold rush ("gold.xml").
A level file lists its pictures top first: the plants over everything, the
seahorses' hint items, the things to find, then the scene at the bottom.
The places come from a generator seeded by the location, so running the
script again writes the same files; the files are kept in the repository and
this script is how they are changed.
"""
import os
import random
import sys

FIELD_LEFT, FIELD_RIGHT = 40, 760
# Above the panel that covers the bottom of the field.
FIELD_BOTTOM, FIELD_TOP = 110, 520
COLUMNS, ROWS = 12, 6

KINDS = ["key", "bottle", "anchor", "conch", "crab", "urchin", "ring", "goblet"]
TINTS = [("red", "#F05050"), ("blue", "#5A86F0"), ("green", "#50C060"), ("yellow", "#F0DC50"),
         ("purple", "#B060E0"), ("orange", "#F8A040"), ("white", "#FFFFFF")]

# Location: scene, the collection of its collector level (texture, group, numeral stem).
LOCATIONS = {
    "01": ("reef01", ("shell", "ringed shells", "ringed shell")),
    "02": ("reef02", ("star", "starfish", "starfish")),
    "03": ("reef03", ("pearl", "pearls", "pearl")),
}
COLLECTION = 10
# The gold-rush gauge has ten bubbles: one coin fills one, so the count of
# coins left and the bubbles still empty agree.
GOLD_COINS = 10
CLUTTER = 24


def picture(oid, texture, x, y, angle=0, zoom=1.0, enabled=True, color="#FFFFFF", name=None, group=None,
            hint=False):
    attributes = 'x="%d" y="%d" angle="%d" xZoom="%.2f" yZoom="%.2f" enabled="%s" visible="true" color="%s" ' \
                 'alpha="255"' % (x, y, angle, zoom, zoom, "true" if enabled else "false", color)
    if group:
        attributes += ' group="%s"' % group
    if name:
        attributes += ' name="%s"' % name
    attributes += ' objectId="%s" textureId="%s"' % (oid, texture)
    if hint:
        return '    <picture %s>\n      <attributes hint="1"/>\n    </picture>\n' % attributes
    return '    <picture %s/>\n' % attributes


class Layout:
    """Cells of the field's grid handed out in a shuffled order, each with a jittered centre."""

    def __init__(self, rng):
        self.rng = rng
        self.cells = [(c, r) for c in range(COLUMNS) for r in range(ROWS)]
        rng.shuffle(self.cells)

    def place(self):
        c, r = self.cells.pop()
        w = (FIELD_RIGHT - FIELD_LEFT) / COLUMNS
        h = (FIELD_TOP - FIELD_BOTTOM) / ROWS
        x = FIELD_LEFT + (c + 0.5) * w + self.rng.uniform(-9, 9)
        y = FIELD_BOTTOM + (r + 0.5) * h + self.rng.uniform(-8, 8)
        return int(x), int(y)

    def turn(self):
        return self.rng.randint(-25, 25), round(self.rng.uniform(0.95, 1.15), 2)


def plants(rng, count):
    text = ""
    for i in range(count):
        texture = "coral" if i % 3 == 2 else "weed"
        x = rng.randint(60, 740)
        y = rng.randint(150, 260) if texture == "weed" else rng.randint(120, 200)
        text += picture("plant%02d" % (i + 1), texture, x, y, rng.randint(-8, 8), 1.0, enabled=False)
    return text


def resources(textures):
    lines = "".join('    <texture2D id="%s" path="levels/pictures/%s.png"/>\n' % (t, t) for t in textures)
    return "  <Resources>\n" + lines + "  </Resources>\n"


def numerals(group, one, many, count):
    words = ["a " + one] + ["%d %s" % (n, many) for n in range(2, count + 1)]
    values = "".join('      <numeral value="%s"/>\n' % w for w in words)
    return '    <group name="%s">\n%s    </group>\n' % (group, values)


def level(textures, objects, groups):
    head = '<?xml version="1.0" encoding="windows-1251"?>\n<level>\n'
    body = resources(textures) + "  <objects>\n" + objects + "  </objects>\n"
    body += ("  <groups>\n" + groups + "  </groups>\n") if groups else "  <groups/>\n"
    return head + body + "</level>\n"


def dive(location, scene, rng):
    layout = Layout(rng)
    objects = plants(rng, 7)
    # The seahorses' hint items: hidden, found only when a seahorse brings them.
    for i in range(3):
        x, y = layout.place()
        objects += picture(str(i + 1), "pearl", x, y, hint=True)
    # The ringed shell (the first stage's first target) lies over a starfish.
    x, y = layout.place()
    objects += picture("shell", "shell", x, y, 0, 1.0, name="ringed shell")
    objects += picture("star", "star", x + 18, y + 10, 30, 1.1, group="starfish")
    groups = numerals("starfish", "starfish", "starfish", 3)
    for i in (2, 3):
        x, y = layout.place()
        angle, zoom = layout.turn()
        objects += picture("star%d" % i, "star", x, y, angle, zoom, group="starfish")
    for i in (1, 2, 3):
        x, y = layout.place()
        objects += picture("pearl%d" % i, "pearl", x, y, 0, 1.2, group="pearls")
    groups += numerals("pearls", "pearl", "pearls", 3)
    for i in (1, 2):
        x, y = layout.place()
        angle, zoom = layout.turn()
        objects += picture("stone%d" % i, "stone", x, y, angle, zoom * 0.9, group="flat stones")
    groups += numerals("flat stones", "flat stone", "flat stones", 2)
    for kind in KINDS:
        for tint, colour in TINTS:
            x, y = layout.place()
            angle, zoom = layout.turn()
            objects += picture("%s_%s" % (kind, tint), kind, x, y, angle, zoom, color=colour,
                               name="%s %s" % (tint, kind))
    if location == "01":
        # A lost pearl under the panel: hardly seen.
        objects += picture("pearl", "pearl", 600, 50)
    objects += picture("scene", scene, 400, 300, enabled=False)
    textures = ["weed", "coral", "pearl", "shell", "star", "stone"] + KINDS + [scene]
    return level(textures, objects, groups)


def clutter(rng, layout, count):
    objects = ""
    for i in range(count):
        x, y = layout.place()
        angle, zoom = layout.turn()
        kind = rng.choice(KINDS)
        objects += picture("clutter%02d" % (i + 1), kind, x, y, angle, zoom, enabled=False,
                           color=rng.choice(TINTS)[1])
    return objects


def collect(scene, collection, rng):
    texture, group, one = collection
    layout = Layout(rng)
    objects = plants(rng, 6)
    for i in range(COLLECTION):
        x, y = layout.place()
        angle, zoom = layout.turn()
        objects += picture("%s%02d" % (texture, i + 1), texture, x, y, angle, zoom, group=group)
    objects += clutter(rng, layout, CLUTTER)
    objects += picture("scene", scene, 400, 300, enabled=False)
    groups = numerals(group, one, group, COLLECTION)
    return level(["weed", "coral", texture] + KINDS + [scene], objects, groups)


def gold(scene, rng):
    layout = Layout(rng)
    objects = plants(rng, 6)
    for i in range(GOLD_COINS):
        x, y = layout.place()
        angle, zoom = layout.turn()
        objects += picture("coin%02d" % (i + 1), "coin", x, y, angle, zoom)
    objects += clutter(rng, layout, CLUTTER)
    objects += picture("scene", scene, 400, 300, enabled=False)
    return level(["weed", "coral", "coin"] + KINDS + [scene], objects, "")


def main():
    folder = sys.argv[1]
    for location, (scene, collection) in LOCATIONS.items():
        os.makedirs(os.path.join(folder, location), exist_ok=True)
        files = {
            "dive.xml": dive(location, scene, random.Random("dive" + location)),
            "collect.xml": collect(scene, collection, random.Random("collect" + location)),
            "gold.xml": gold(scene, random.Random("gold" + location)),
        }
        for name, text in files.items():
            with open(os.path.join(folder, location, name), "w", newline="\n") as out:
                out.write(text)


if __name__ == "__main__":
    main()
