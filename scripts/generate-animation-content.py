#!/usr/bin/env python3
"""Writes the animation content of the scenes into content/: the animator controllers and the
clips of every character the scenes animate (below "Anim/"), the 2D skeletons of the fingers
and the shampoo tool (below "Skeletons/"), the title movie (below "Movies/"), and the table of
it all that the scene builders read, "Anim/README.md".

The state machines follow the parameters the scene code sets. Where a character is driven by
one integer ("eat", "Dance"), every value has an any-state transition to its state that does
not restart the state it is already in, so the machine shows the value whatever came before.
Where a state is asked for by name (the makeover princess), reactions and idle variations
fall back to the idle state at their end. Clips carry lengths and the clip events the scenes
receive; they move nothing, except the dance figures' moves, walk and finish, which carry the
whole model, and the screen-overlay clips of the dance cameras, which drive the overlay's
intensity. Run it from the project root after changing a name or a length
here; its output is committed."""

import math

from tiara_gen import files

FADE = 0.1  # seconds of every transition between character states


# --- building blocks ----------------------------------------------------------------------------

class Clip:
    def __init__(self, path, length, loop=False, events=(), curves=()):
        self.path, self.length, self.loop = path, length, loop
        self.events, self.curves = list(events), list(curves)

    def document(self):
        doc = {"length": self.length, "wrapMode": "loop" if self.loop else "once"}
        if self.curves:
            doc["curves"] = self.curves
        if self.events:
            doc["events"] = self.events
        return doc


def event(time, function, **argument):
    """A clip event: at `time` seconds call `function` with one argument (int=, text=)."""
    e = {"time": time, "function": function}
    e.update(argument)
    return e


class State:
    def __init__(self, name, clip, value=None, note=""):
        self.name, self.clip, self.value, self.note = name, clip, value, note
        self.transitions = []

    def then(self, to):
        """Leaves for `to` when the clip has played once."""
        self.transitions.append({"to": to, "exitTime": 1.0, "duration": FADE, "fixedDuration": True})
        return self

    def when(self, to, parameter, mode, threshold=None):
        condition = {"parameter": parameter, "mode": mode}
        if threshold is not None:
            condition["threshold"] = threshold
        self.transitions.append({"to": to, "conditions": [condition], "duration": FADE, "fixedDuration": True})
        return self

    def document(self):
        doc = {"name": self.name, "clip": self.clip.path}
        if self.transitions:
            doc["transitions"] = self.transitions
        return doc


class Layer:
    def __init__(self, name, states, selector=None):
        """`selector`: the int parameter whose value picks the state (State.value), through
        any-state transitions."""
        self.name, self.states, self.selector = name, states, selector

    def document(self):
        doc = {"name": self.name, "defaultState": self.states[0].name,
               "states": [s.document() for s in self.states]}
        if self.selector:
            doc["anyState"] = [{"to": s.name,
                                "conditions": [{"parameter": self.selector, "mode": "equals", "threshold": s.value}],
                                "duration": FADE, "fixedDuration": True, "canTransitionToSelf": False}
                               for s in self.states if s.value is not None]
        return doc


class Controller:
    def __init__(self, path, users, parameters, layers, notes=""):
        self.path, self.users, self.parameters, self.layers, self.notes = path, users, parameters, layers, notes

    def document(self):
        return {"parameters": [{"name": n, "type": t, "default": d} for n, t, d in self.parameters],
                "layers": [layer.document() for layer in self.layers]}

    def clips(self):
        return [s.clip for layer in self.layers for s in layer.states]


def states(folder, entries, loop=False, events=None):
    """States named by `entries` [(name, length[, value])], each with its own clip in `folder`."""
    out = []
    for entry in entries:
        name, length = entry[0], entry[1]
        value = entry[2] if len(entry) > 2 else None
        out.append(State(name, Clip("%s/%s" % (folder, name), length, loop, events(name, length) if events else ()),
                         value))
    return out


# --- the makeover scenes ------------------------------------------------------------------------

MAKEUP_TAP = ["Brow", "Eyes", "Eyelash", "Facepaint"]
MAKEUP_PAINT_REACTING = ["Blusher", "Lipstick", "Lipgloss"]
MAKEUP_IDLES = ["aniLook", "aniNod", "aniThinking", "aniHappy", "aniKiss"]
DRESSUP_TYPES = ["Dress", "Hair", "Crown", "Necklace", "Earring", "Glove", "Bracelets", "Shoes"]
DRESSUP_IDLES = ["aniQueer", "aniHope", "aniYield", "aniWow", "aniAkimbo", "aniThinking"]
PRINCE_SLOTS = ["Hair_M", "Shirt", "Chest", "Coat", "Trousers", "Shoes_M", "Skin_M"]  # "DressType" 1 to 7
REACTION = 1.5  # seconds of a reaction to a put-on item
IDLE_VARIATION = 2.0


def reaction_events(name, length):
    return [event(round(length - 0.05, 2), "AniFinish", text=name)]


def pose_events(name, length):
    return [event(round(length - 0.1, 2), "PoseEnding", text=name),
            event(round(length - 0.05, 2), "AniFinish", text=name)]


def makeup_princess():
    folder = "Anim/MakeUp/Princess"
    idle, = states(folder, [("makeupIdle", 3.0)], loop=True)
    reactions = states(folder, [("ani" + t, REACTION) for t in MAKEUP_TAP + MAKEUP_PAINT_REACTING])
    closing, = states(folder, [("aniClose_A", 0.5)])
    closed, = states(folder, [("aniClose", 2.0)], loop=True)
    opening, = states(folder, [("aniClose_B", 0.5)])
    idles = states(folder, [(n, IDLE_VARIATION) for n in MAKEUP_IDLES])
    for s in reactions + idles + [opening]:
        s.then("makeupIdle")
    closing.then("aniClose")
    return Controller(folder, "P001 \"princess\" (AnimatorEntity)", [],
                      [Layer("Base Layer", [idle] + reactions + [closing, closed, opening] + idles)],
                      "States are played by name. \"aniClose_A\" closes the eyes and goes on to \"aniClose\", "
                      "which holds them closed; \"aniClose_B\" opens them and returns to \"makeupIdle\"; "
                      "reactions and idle variations return to \"makeupIdle\" at their end.")


def dressup_princess():
    folder = "Anim/DressUp/Princess"
    idle, = states(folder, [("aniDressUpIdle", 3.0)], loop=True)
    reactions = states(folder, [("ani" + t, REACTION) for t in DRESSUP_TYPES], events=reaction_events)
    idles = states(folder, [(n, IDLE_VARIATION) for n in DRESSUP_IDLES], events=pose_events)
    for s in reactions + idles:
        s.then("aniDressUpIdle")
    return Controller(folder, "P002 \"princess\" (AnimatorEntity, P002Role receives the events)", [],
                      [Layer("Base Layer", [idle] + reactions + idles)],
                      "States are played by name; reactions and idle variations return to \"aniDressUpIdle\". "
                      "Reactions raise AniFinish(state name) just before their end, idle variations "
                      "PoseEnding and AniFinish.")


def showoff_princess():
    folder = "Anim/NailArt/Princess"
    idle, show = states(folder, [("aniShowIdle", 3.0), ("aniShow", 4.0)])
    idle.clip.loop = True
    idle.when("aniShow", "IsShow", "if")
    show.when("aniShowIdle", "IsShow", "ifNot")
    return Controller(folder, "P003 \"ShowUI/princess\"", [("IsShow", "bool", False)],
                      [Layer("Base Layer", [idle, show])],
                      "\"IsShow\" true plays \"aniShow\" (4 s, inside the 4.85 s before the scene leaves) "
                      "and holds its end.")


def nail_hand():
    folder = "Anim/NailArt/Hand"
    idle, = states(folder, [("aniIdle", 2.0)], loop=True)
    touches = states(folder, [("aniTouch01", 1.2, 1), ("aniTouch02", 1.2, 2), ("aniEnter", 1.5, 3)])
    for s in touches:
        idle.when(s.name, "HandState", "equals", s.value)
        s.then("aniIdle")
    return Controller(folder, "P003 \"Hand\" (AnimatorStateWatcher)", [("HandState", "int", 0)],
                      [Layer("Base Layer", [idle] + touches)],
                      "From \"aniIdle\", \"HandState\" 1, 2 or 3 plays its state once, then back to "
                      "\"aniIdle\"; the scene sets 0 as each one begins. \"aniEnter\" (3, at load) is over "
                      "before the tray has slid in (1.6 s + 0.3 s), so the nail colliders bake the idle pose.")


def dressup_prince():
    folder = "Anim/PrinceDressUp/Prince"
    idle, = states(folder, [("aniIdle", 3.0)], loop=True)
    reactions = states(folder, [("ani" + slot, REACTION, i + 1) for i, slot in enumerate(PRINCE_SLOTS)],
                       events=reaction_events)
    idles = states(folder, [(n, IDLE_VARIATION) for n in DRESSUP_IDLES], events=pose_events)
    for s in reactions:
        idle.when(s.name, "DressType", "equals", s.value)
        for other in reactions:
            if other is not s:
                s.when(other.name, "DressType", "equals", other.value)
        s.then("aniIdle")
    for s in idles:
        s.then("aniIdle")
    return Controller(folder, "P004 \"prince\" (P004Role receives the events)", [("DressType", "int", 0)],
                      [Layer("Base Layer", [idle] + reactions + idles)],
                      "\"DressType\" 1 to 7 (the slot put on) plays that slot's reaction, from \"aniIdle\" or "
                      "from another reaction; each returns to \"aniIdle\", where the scene sets 0 again. "
                      "The idle variations are played by name.")


def spa_prince():
    folder = "Anim/Spa/Prince"
    idle, drier, show, closed = states(folder, [("aniIdle", 3.0), ("aniDrier", 1.0), ("aniShow", 2.0),
                                                ("aniCloseEyes", 2.0)])
    for s in (idle, drier, closed):
        s.clip.loop = True
    idle.when("aniDrier", "Drier", "if").when("aniShow", "Show", "if").when("aniCloseEyes", "CloseEyes", "if")
    drier.when("aniIdle", "Drier", "ifNot")
    show.when("aniCloseEyes", "CloseEyes", "if").when("aniIdle", "Show", "ifNot")
    closed.when("aniIdle", "CloseEyes", "ifNot")
    return Controller(folder, "P005 \"prince\" (P005Role)",
                      [("Show", "bool", False), ("CloseEyes", "bool", False), ("Drier", "bool", False)],
                      [Layer("Base Layer", [idle, drier, show, closed])],
                      "\"Drier\" holds \"aniDrier\" while the dryer blows; \"Show\" plays \"aniShow\" (after the "
                      "shave) and holds it until \"Show\" is false; \"CloseEyes\" holds \"aniCloseEyes\" "
                      "while the face is cleansed, also straight from \"aniShow\".")


# --- the date scenes ----------------------------------------------------------------------------

EAT_FOODS = [("EatFood", 4.5, 1, "Eat"), ("DrinkJuice", 4.0, 2, "DrinkJuice"), ("DrinkTea", 4.0, 3, "DrinkTea")]
GESTURE = 2.5
MAGIC_GESTURE = 5   # the prince's flower and bird
MAGIC_LENGTH = 3.0


def eating(who):
    folder = "Anim/Eat/" + who
    idle = State("Idle", Clip(folder + "/Idle", 2.0, loop=True), 0)
    foods = []
    for name, length, value, function in EAT_FOODS:
        # Shown at the start, taken away at the end (a dish shrinks over 3.5 s in between).
        evs = [event(0.3, function, int=1), event(round(length - 0.3, 2), function, int=0)]
        foods.append(State(name, Clip("%s/%s" % (folder, name), length, events=evs), value))
    gestures = []
    for k in range(7):
        magic = who == "Prince" and k == MAGIC_GESTURE
        length = MAGIC_LENGTH if magic else GESTURE
        evs = [event(length / 2, "MagicBird", int=1)] if magic else []
        gestures.append(State("Gesture%d" % k, Clip("%s/Gesture%d" % (folder, k), length, events=evs), k + 4))
    notes = ("\"eat\" picks the state: 0 \"Idle\", 1 to 3 the dish, the juice and the tea (their props' "
             "`index`), 4 to 10 the gestures 0 to 6. The food clips call their event with 1 at 0.3 s and "
             "with 0 0.3 s before their end (RoleAnimationEvent receives them).")
    if who == "Prince":
        notes += " \"Gesture5\" (3 s) calls MagicBird at half its length, when the bird appears."
    return Controller(folder, "EatScene seated " + who.lower() + " (CustomAnimator, RoleAnimationEvent)",
                      [("eat", "int", 0), ("canEat", "bool", True)],
                      [Layer("Base Layer", [idle] + foods + gestures, selector="eat")], notes)


MOVES = [3.0, 3.2, 3.4, 3.6, 3.8, 4.0, 4.2, 4.4, 4.6, 4.8]  # seconds of moves 0 to 9 ("AniList")

# The dance figures have no bones: a move carries the whole model, in the frame of its
# "Facing" pivot (metres; degrees), where +x is the dancer's own left as seen from the front and
# -z is towards the audience. The figures are layered flat pictures, drawn back to front by
# their depth along the view, so a move keeps them in their plane: it shifts them and rolls them
# about z, and never turns or tips them (a turn would bring one layer in front of another). Each
# move is a sum of waves over the clip's phase u (0 to 1), whole cycles so that its loop is
# seamless. The princess dances them as written, the prince beside her with his roll mirrored
# (they lean towards and away from each other) and, in the moves marked APART, his sideways
# steps mirrored too (they part and meet again); otherwise they step the same way and never
# overlap. A move marked SAME they dance alike (a wide rock would bring their heads together).
CHANNELS = ["localPosition.x", "localPosition.y", "localPosition.z",
            "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"]
MIRRORED = {"localEulerAngles.z"}
APART = {"localEulerAngles.z", "localPosition.x"}
SAME = set()  # a move both dance alike, side by side


def wave(amplitude, cycles):
    return lambda u: amplitude * math.sin(2 * math.pi * cycles * u)


def bump(height, cycles):
    """0 at the cycle's ends, `height` at its middle: hops, steps, leans."""
    return lambda u: height * (1 - math.cos(2 * math.pi * cycles * u)) / 2


def ring(radius):
    return lambda u: radius * (math.cos(2 * math.pi * u) - 1)


def plus(*parts):
    return lambda u: sum(p(u) for p in parts)


MOVE_SHAPES = [  # per move: {channel: f(u)} and the prince's mirrored channels
    ({"localPosition.x": wave(0.3, 2), "localEulerAngles.z": wave(-8, 2)}, MIRRORED),                  # sway
    ({"localPosition.y": bump(0.45, 3)}, MIRRORED),                                                    # three hops
    ({"localEulerAngles.z": wave(15, 2), "localPosition.y": bump(0.1, 4)}, SAME),                      # rock together
    ({"localEulerAngles.z": wave(22, 1), "localPosition.x": wave(-0.2, 1)}, MIRRORED),                 # lean
    ({"localPosition.z": bump(-0.7, 1), "localPosition.y": bump(0.1, 2)}, MIRRORED),                   # step out and back
    ({"localPosition.y": bump(0.2, 4), "localEulerAngles.z": wave(12, 2)}, MIRRORED),                  # bounce and tilt
    ({"localPosition.x": wave(0.3, 1), "localPosition.z": ring(0.35)}, MIRRORED),                      # circle
    ({"localEulerAngles.z": bump(-40, 1), "localPosition.x": bump(0.35, 1)}, APART),                   # lean out
    ({"localPosition.x": bump(0.5, 2), "localPosition.y": bump(0.25, 4)}, APART),                      # part and meet
    ({"localPosition.y": bump(0.8, 2), "localEulerAngles.z": plus(wave(15, 2), wave(5, 6))}, MIRRORED),  # jumps
]
KEYS_PER_CYCLE = 8


def curves(shape, length, mirrored=()):
    """Keys of every channel (a channel the shape leaves out holds 0, so that every move writes
    the whole pose and none inherits the previous one's), with the tangents of the waves."""
    out = []
    for channel in CHANNELS:
        f = shape.get(channel, lambda u: 0.0)
        sign = -1 if channel in mirrored else 1
        count = KEYS_PER_CYCLE * 4
        keys = []
        for i in range(count + 1):
            u = i / count
            h = 1e-4
            slope = (f(min(u + h, 1)) - f(max(u - h, 0))) / ((min(u + h, 1) - max(u - h, 0)) * length)
            v = round(sign * f(u), 4) + 0.0
            d = round(sign * slope, 4) + 0.0
            keys.append([round(u * length, 4), v, d, d])
        if all(k[1] == 0 and k[2] == 0 for k in keys):
            keys = [[0, 0], [length, 0]]
        out.append({"path": "", "property": channel, "keys": keys})
    return out


def move_clip(n, who="Princess"):
    """Move n: the princess's is the clip of "AniList" ("Anim/Dance/Moves"), the prince's its mirror."""
    folder = "Anim/Dance/Moves" if who == "Princess" else "Anim/Dance/Prince/Moves"
    shape, mirrored = MOVE_SHAPES[n]
    return Clip("%s/Move%02d" % (folder, n + 1), MOVES[n], loop=True,
                curves=curves(shape, MOVES[n], mirrored if who != "Princess" else ()))


def dancing(who):
    folder = "Anim/Dance/" + who
    mirrored = MIRRORED if who != "Princess" else ()
    walk_bob = curves({"localPosition.y": bump(0.08, 6), "localEulerAngles.z": wave(4, 3)}, 3.0, mirrored)
    finish = curves({"localEulerAngles.z": lambda u: 9 * min(1.0, 4 * u)}, 2.0, mirrored)
    base = [State("Stance", Clip(folder + "/Stance", 2.0, loop=True), -1),
            State("Walk", Clip(folder + "/Walk", 3.0, loop=True, curves=walk_bob), -2),
            State("Finish", Clip(folder + "/Finish", 2.0, curves=finish), -3),
            State("Idle", Clip(folder + "/Idle", 2.0, loop=True), -4),
            State("Watch", Clip(folder + "/Watch", 2.0, loop=True), 10),
            State("WalkDanceWait", Clip(folder + "/WalkDanceWait", 2.0, loop=True), 11)]
    base += [State("Move%02d" % (n + 1), move_clip(n, who), n) for n in range(len(MOVES))]
    stand = State("Stand", Clip(folder + "/Stand", 1.0, loop=True))
    walking = State("Walking", Clip(folder + "/Walking", 1.0, loop=True))
    stand.when("Walking", "Speed", "greater", 0.5)
    walking.when("Stand", "Speed", "less", 0.5)
    moves = "Anim/Dance/Moves/Move01 .." if who == "Princess" else "Anim/Dance/Prince/Moves/Move01 .., the mirror images of those of \"AniList\""
    return Controller(folder, "DanceScene " + who.lower() + " model (CustomAnimator; UserControlAI sets \"Speed\")",
                      [("Dance", "int", -1), ("Speed", "float", 0.0)],
                      [Layer("Base Layer", base, selector="Dance"), Layer("Walk", [stand, walking])],
                      "\"Dance\" picks the base state: -1 \"Stance\", -2 \"Walk\" (the prince walking in, the "
                      "princess's walk dance), -3 \"Finish\" (held), -4 \"Idle\", 10 \"Watch\", 11 "
                      "\"WalkDanceWait\", 0 to 9 \"Move01\" to \"Move10\" (" + moves + "), which loop, "
                      "so a move repeated in the order goes on. The moves, the walk and the finish carry the "
                      "model in its plane (position and roll below its \"Facing\" pivot): sway, hops, rock, lean, "
                      "step out, bounce, circle, lean out, part and meet, jumps; the other states hold the model still. "
                      "The layer \"Walk\" follows \"Speed\" (above 0.5: \"Walking\").")


def dance_camera():
    folder = "Anim/Dance/Camera"
    moves = [State("Move%02d" % (n + 1), Clip("%s/Move%02d" % (folder, n + 1), MOVES[n]), n)
             for n in range(len(MOVES))]
    return Controller(folder, "DanceScene follow cameras' own animator (CustomAnimator)", [("Dance", "int", -1)],
                      [Layer("Base Layer", [State("Still", Clip(folder + "/Still", 1.0, loop=True))] + moves,
                             selector="Dance")],
                      "\"Dance\" 0 to 9 plays the camera move of that move, as long as the move itself.")


OVERLAY = [("Light", [[0, 1], [0.5, 0]]), ("CameraFlash", [[0, 0], [0.1, 1], [0.4, 0]]),
           ("CameraFlash2", [[0, 0], [0.15, 1], [0.6, 0]]), ("Black", [[0, 0], [0.5, 1]]),
           ("Black2", [[0, 0], [0.5, 1]]), ("Black3", [[0, 0], [0.3, 1]])]


def dance_overlay():
    folder = "Anim/Dance/Overlay"
    out = []
    for name, keys in OVERLAY:
        curve = {"path": "", "component": "ScreenOverlay", "property": "intensity", "keys": keys}
        out.append(State(name, Clip("%s/%s" % (folder, name), keys[-1][0], curves=[curve])))
    return Controller(folder, "DanceScene cameras' overlay (on the object of a ScreenOverlay)", [],
                      [Layer("Base Layer", out)],
                      "Played by name. Each clip drives the ScreenOverlay on its own object: \"Light\" clears "
                      "it (1 to 0 in 0.5 s), the flashes blink it (0 to 1 to 0), the blacks darken and hold "
                      "(with the multiply blend and a black colour the screen goes dark).")


POSES = 5


def posing(who):
    folder = "Anim/Photo/" + who
    out = [State("Idle", Clip(folder + "/Idle", 2.0, loop=True), 100),
           State("Walk", Clip(folder + "/Walk", 1.0, loop=True), 101)]
    for i in range(POSES):
        out.append(State("PoseTake%d" % i, Clip("%s/PoseTake%d" % (folder, i), 1.0), 205 + i))
        out.append(State("PoseHold%d" % i, Clip("%s/PoseHold%d" % (folder, i), 2.0, loop=True), 200 + i))
        out.append(State("PoseLeave%d" % i, Clip("%s/PoseLeave%d" % (folder, i), 1.0), 210 + i))
        out.append(State("Couple%d" % i, Clip("%s/Couple%d" % (folder, i), 3.0), 11 + i))
        out.append(State("CoupleHold%d" % i, Clip("%s/CoupleHold%d" % (folder, i), 0.5, loop=True), -(11 + i)))
    return Controller(folder, "PhotoScene " + who.lower() + " (CustomAnimator)", [("eat", "int", 100)],
                      [Layer("Base Layer", out, selector="eat")],
                      "\"eat\" picks the state: 100 \"Idle\" (2 s: the wait between couple-pose repeats), 101 "
                      "\"Walk\", 205 + i \"PoseTake\" i, 200 + i \"PoseHold\" i, 210 + i \"PoseLeave\" i, 11 + i "
                      "\"Couple\" i (3 s, replayed after each hold), -(11 + i) \"CoupleHold\" i.")


CONTROLLERS = [makeup_princess(), dressup_princess(), showoff_princess(), nail_hand(), dressup_prince(),
               spa_prince(), eating("Princess"), eating("Prince"), dancing("Princess"), dancing("Prince"),
               dance_camera(), dance_overlay(), posing("Princess"), posing("Prince")]

# --- 2D skeletons and movies --------------------------------------------------------------------

SKELETONS = [("Skeletons/finger", [("animation", 1.0)],
              "the guide finger of \"Main\", the date fingers \"DateFinger_0\" to \"_2\", the trays' hint fingers"),
             ("Skeletons/shampoo", [("aniOpen01", 0.5), ("aniOpen03", 0.5)], "the spa's shampoo tool")]
MOVIES = [("Movies/TitleCg", 10.0, "the title movie of \"TitleCg\" (a VideoPlayer's \"clip\")")]


def readme():
    lines = ["# Animation content (generated)", "",
             "Written by `scripts/generate-animation-content.py`; do not edit by hand. An `Animator`",
             "names a controller in `\"controller\"`; a state's length is its clip's. Every transition",
             "between states takes %.1f s." % FADE, ""]
    for c in CONTROLLERS:
        params = ", ".join("`%s` %s (%s)" % (n, t, str(d).lower()) for n, t, d in c.parameters) or "none"
        lines += ["## `%s`" % c.path, "", "For: %s. Parameters: %s." % (c.users, params), "", c.notes, "",
                  "| layer | state | value | length (s) | loops | clip events |", "|---|---|---|---|---|---|"]
        for layer in c.layers:
            for s in layer.states:
                evs = ", ".join("%s(%s) at %g" % (e["function"], e.get("int", e.get("text", "")), e["time"])
                                for e in s.clip.events)
                value = "" if s.value is None else "`%s` %d" % (layer.selector, s.value)
                lines.append("| %s | `%s` | %s | %g | %s | %s |" % (layer.name, s.name, value, s.clip.length,
                                                                   "yes" if s.clip.loop else "no", evs))
        lines.append("")
    lines += ["## 2D skeletons (`SkeletonAnimation` \"skeletonData\")", "", "| skeleton | animations (s) | for |",
              "|---|---|---|"]
    for path, anims, use in SKELETONS:
        lines.append("| `%s` | %s | %s |" % (path, ", ".join("`%s` %g" % a for a in anims), use))
    lines += ["", "## Movies (`VideoPlayer` \"clip\")", "", "| movie | length (s) | for |", "|---|---|---|"]
    for path, length, use in MOVIES:
        lines.append("| `%s` | %g | %s |" % (path, length, use))
    return "\n".join(lines) + "\n"


def main():
    written = {}
    for c in CONTROLLERS:
        files.write_json(c.path + ".controller.json", c.document())
        for clip in c.clips():
            doc = clip.document()
            if written.setdefault(clip.path, doc) != doc:
                raise SystemExit("two different clips at " + clip.path)
            files.write_json(clip.path + ".anim.json", doc)
    for path, anims, _ in SKELETONS:
        files.write_json(path + ".skeleton.json", {"animations": [{"name": n, "duration": d} for n, d in anims]})
    for path, length, _ in MOVIES:
        files.write_json(path + ".video.json", {"length": length})
    files.write("Anim/README.md", readme())


if __name__ == "__main__":
    main()
