"""The hero and his dog as figures built from parts (boxes, capsules and spheres hung from
joints), and the animator controllers whose clips pose those joints.

Both characters share the base layer the character mover and its jump rule rely on
("Grounded" moves by root motion, "Airborne", "Crouching"), and pose their limbs from a second
layer ("Body": idle, walk, run, the jump with its leading leg, crouch); the hero has a third
("Arms": punch and shot over whatever the body does). Joint rotations are Euler degrees:
a negative x swings a hanging limb forwards, a positive x on a knee bends the shin back.
"""
from .world import o

SKIN = "#e2b48cff"
HAIR = "#3a2618ff"
JACKET = "#2f6db5ff"
SHIRT = "#f2f2f2ff"
TROUSERS = "#2b303aff"
SHOES = "#1b1b1bff"
GUN = "#2a2a2aff"

FUR = "#b07a44ff"
FUR_DARK = "#6e4526ff"
FUR_LIGHT = "#f0e2cfff"
NOSE = "#1a1a1aff"


def mesh(name, size, color, **extra):
    m = {"type": "MeshRenderer", "mesh": name, "size": list(size), "color": color}
    m.update(extra)
    return m


def part(name, position, components=None, children=None, rotation=None):
    return o(name, components, children, position=position, rotation=rotation)


# ---------------------------------------------------------------------------- clips

def rot(path, keys, loop_length=None):
    """A rotation track: keys = [(time, (x, y, z)), ...]."""
    return {"path": path, "property": "localRotation",
            "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def pos(path, keys):
    return {"path": path, "property": "localPosition",
            "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def swing(path, length, a, b, phase=0.0, axis=0, rest=(0, 0, 0)):
    """A joint swinging between angles a and b about one axis over one loop of `length`,
    starting at a (phase 0) or half-way through (phase 0.5)."""
    def at(x):
        v = list(rest)
        v[axis] = x
        return v
    first, second = (a, b) if phase == 0 else (b, a)
    return rot(path, [(0, at(first)), (length / 2, at(second)), (length, at(first))])


def clip(name, length, tracks, loop=True, events=None):
    c = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    return c


def event(time, function, target=None):
    e = {"time": time, "function": function}
    if target:
        e["target"] = target
    return e


def base_layer():
    """The layer the mover and the jump rule read: root motion while grounded."""
    on = {"parameter": "OnGround", "mode": "If"}
    off = {"parameter": "OnGround", "mode": "IfNot"}
    return {"name": "Base Layer", "defaultState": "Grounded",
            "states": [{"name": "Grounded", "rootMotion": 1}, {"name": "Airborne"},
                       {"name": "Crouching", "rootMotion": 0.5}],
            "transitions": [
                {"from": "Grounded", "to": "Airborne", "conditions": [off]},
                {"from": "Crouching", "to": "Airborne", "conditions": [off]},
                {"from": "Grounded", "to": "Crouching", "duration": 0.1,
                 "conditions": [{"parameter": "Crouch", "mode": "If"}]},
                {"from": "Crouching", "to": "Grounded", "duration": 0.1,
                 "conditions": [{"parameter": "Crouch", "mode": "IfNot"}]},
                {"from": "Airborne", "to": "Grounded", "conditions": [on]},
            ]}


def body_layer(crouch=True):
    """Idle, walk and run by "Forward"; the jump leads with the leg "JumpLeg" names; crouch."""
    fwd = lambda mode, v: {"parameter": "Forward", "mode": mode, "threshold": v}  # noqa: E731
    off = {"parameter": "OnGround", "mode": "IfNot"}
    on = {"parameter": "OnGround", "mode": "If"}
    crouching = {"parameter": "Crouch", "mode": "If"}
    t = [
        {"from": "Idle", "to": "Walk", "duration": 0.15, "conditions": [fwd("Greater", 0.08)]},
        {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [fwd("Less", 0.08)]},
        {"from": "Walk", "to": "Run", "duration": 0.2, "conditions": [fwd("Greater", 0.62)]},
        {"from": "Run", "to": "Walk", "duration": 0.2, "conditions": [fwd("Less", 0.62)]},
    ]
    for s in ("Idle", "Walk", "Run"):
        t.append({"from": s, "to": "JumpRight", "duration": 0.08,
                  "conditions": [off, {"parameter": "JumpLeg", "mode": "Greater", "threshold": 0}]})
        t.append({"from": s, "to": "JumpLeft", "duration": 0.08, "conditions": [off]})
        if crouch:
            t.append({"from": s, "to": "Crouch", "duration": 0.12, "conditions": [crouching]})
    for s in ("JumpLeft", "JumpRight"):
        t.append({"from": s, "to": "Idle", "duration": 0.12, "conditions": [on]})
    states = [{"name": n, "clip": n} for n in ("Idle", "Walk", "Run", "JumpLeft", "JumpRight")]
    if crouch:
        states.append({"name": "Crouch", "clip": "Crouch"})
        t.append({"from": "Crouch", "to": "Idle", "duration": 0.12,
                  "conditions": [{"parameter": "Crouch", "mode": "IfNot"}]})
    return {"name": "Body", "defaultState": "Idle", "states": states, "transitions": t}


def parameters():
    p = [{"name": n, "type": "Float"} for n in ("Forward", "Turn", "Jump", "JumpLeg")]
    p += [{"name": n, "type": "Bool"} for n in ("Crouch", "Punch", "run", "CarSitting", "CarJump")]
    p.append({"name": "OnGround", "type": "Bool", "default": True})
    p += [{"name": n, "type": "Trigger"} for n in ("Shoot", "ShootB")]
    return p


# ---------------------------------------------------------------------------- the hero

H = "Model/Hips"
SP = H + "/Spine"
ARM_L, ARM_R = SP + "/ShoulderL", SP + "/ShoulderR"
ELB_L, ELB_R = ARM_L + "/ElbowL", ARM_R + "/ElbowR"
LEG_L, LEG_R = H + "/HipL", H + "/HipR"
HAND_R = ELB_R + "/HandR"
KNEE_L, KNEE_R = LEG_L + "/KneeL", LEG_R + "/KneeR"
HIPS_Y = 0.96


def limb(name, position, upper, lower, width, color, lower_color, end, end_name):
    """A joint with its upper segment, the next joint and its segment, and the end piece."""
    joint2 = {"Shoulder": "Elbow", "Hip": "Knee"}[name[:-1]] + name[-1]
    return part(name, position, None, [
        part("Upper", (0, -upper / 2, 0), [mesh("capsule", (width, upper + width * 0.6, width), color)]),
        part(joint2, (0, -upper, 0), None, [
            part("Lower", (0, -lower / 2, 0), [mesh("capsule", (width * 0.9, lower + width * 0.5, width * 0.9),
                                                   lower_color)]),
            part(end_name, (0, -lower, 0), [end] if isinstance(end, dict) else None,
                 end if isinstance(end, list) else None),
        ]),
    ])


def hero_model():
    hand_r = [
        part("Hand", (0, 0, 0), [mesh("sphere", (0.09, 0.1, 0.09), SKIN)]),
        part("Gun", (0, -0.03, 0.1), [mesh("box", (0.05, 0.09, 0.24), GUN)]),
        part("Muzzle", (0, -0.02, 0.26)),
    ]
    arms = [limb("ShoulderL", (-0.23, 0.48, 0), 0.28, 0.27, 0.1, JACKET, JACKET,
                 mesh("sphere", (0.09, 0.1, 0.09), SKIN), "HandL"),
            limb("ShoulderR", (0.23, 0.48, 0), 0.28, 0.27, 0.1, JACKET, JACKET, hand_r, "HandR")]
    legs = [limb("HipL", (-0.1, -0.04, 0), 0.45, 0.43, 0.14, TROUSERS, TROUSERS,
                 mesh("box", (0.12, 0.08, 0.26), SHOES), "FootL"),
            limb("HipR", (0.1, -0.04, 0), 0.45, 0.43, 0.14, TROUSERS, TROUSERS,
                 mesh("box", (0.12, 0.08, 0.26), SHOES), "FootR")]
    # The feet's boxes sit a little forward of the ankle.
    for leg in legs:
        foot = leg["children"][1]["children"][1]
        foot["children"] = [part("Sole", (0, -0.02, 0.05), foot.pop("components"))]
    spine = part("Spine", (0, 0.04, 0), None, [
        part("Torso", (0, 0.26, 0), [mesh("box", (0.42, 0.52, 0.24), JACKET)]),
        part("Collar", (0, 0.5, 0.02), [mesh("box", (0.22, 0.06, 0.2), SHIRT)]),
        part("Neck", (0, 0.56, 0), [mesh("cylinder", (0.1, 0.1, 0.1), SKIN)], [
            part("Head", (0, 0.14, 0), [mesh("sphere", (0.23, 0.26, 0.24), SKIN)], [
                part("Hair", (0, 0.07, -0.015), [mesh("sphere", (0.245, 0.17, 0.25), HAIR)]),
                part("EyeL", (-0.05, 0.02, 0.115), [mesh("sphere", (0.03, 0.035, 0.02), "#202020ff")]),
                part("EyeR", (0.05, 0.02, 0.115), [mesh("sphere", (0.03, 0.035, 0.02), "#202020ff")]),
            ]),
        ]),
    ] + arms)
    return part("Model", (0, 0, 0), None, [part("Hips", (0, HIPS_Y, 0), None, [
        part("Pelvis", (0, 0, 0), [mesh("box", (0.36, 0.16, 0.22), TROUSERS)]),
        part("Belt", (0, 0.07, 0), [mesh("box", (0.38, 0.04, 0.24), "#4a3320ff")]),
        spine,
    ] + legs)])


def hero_clips():
    walk, run = 1.0, 0.66
    arm_rest_l, arm_rest_r = (0, 0, -6), (0, 0, 6)
    idle = clip("Idle", 2.4, [
        rot(SP, [(0, (0, 0, 0)), (1.2, (2.5, 0, 0)), (2.4, (0, 0, 0))]),
        rot(ARM_L, [(0, arm_rest_l), (1.2, (2, 0, -8)), (2.4, arm_rest_l)]),
        rot(ARM_R, [(0, arm_rest_r), (1.2, (2, 0, 8)), (2.4, arm_rest_r)]),
        rot(ELB_L, [(0, (-8, 0, 0))]), rot(ELB_R, [(0, (-8, 0, 0))]), rot(HAND_R, [(0, (0, 0, 0))]),
        rot(LEG_L, [(0, (0, 0, 0))]), rot(LEG_R, [(0, (0, 0, 0))]),
        rot(KNEE_L, [(0, (0, 0, 0))]), rot(KNEE_R, [(0, (0, 0, 0))]),
        pos(H, [(0, (0, HIPS_Y, 0))]),
    ])

    def gait(name, length, hip, knee, shoulder, elbow, lean, bob, events):
        q = length / 4
        tracks = [
            swing(LEG_L, length, -hip, hip), swing(LEG_R, length, hip, -hip),
            # The knee bends as its leg swings forward (the second and fourth quarters).
            rot(KNEE_L, [(0, (5, 0, 0)), (q, (knee * 0.35, 0, 0)), (2 * q, (knee, 0, 0)), (3 * q, (knee * 0.6, 0, 0)),
                         (length, (5, 0, 0))]),
            rot(KNEE_R, [(0, (knee, 0, 0)), (q, (knee * 0.6, 0, 0)), (2 * q, (5, 0, 0)), (3 * q, (knee * 0.35, 0, 0)),
                         (length, (knee, 0, 0))]),
            swing(ARM_L, length, shoulder, -shoulder, rest=(0, 0, -6)),
            swing(ARM_R, length, -shoulder, shoulder, rest=(0, 0, 6)),
            rot(ELB_L, [(0, (-elbow, 0, 0))]), rot(ELB_R, [(0, (-elbow, 0, 0))]), rot(HAND_R, [(0, (0, 0, 0))]),
            rot(SP, [(0, (lean, 4, 0)), (length / 2, (lean, -4, 0)), (length, (lean, 4, 0))]),
            pos(H, [(0, (0, HIPS_Y, 0)), (q, (0, HIPS_Y + bob, 0)), (2 * q, (0, HIPS_Y, 0)),
                    (3 * q, (0, HIPS_Y + bob, 0)), (length, (0, HIPS_Y, 0))]),
        ]
        return clip(name, length, tracks, events=events)

    steps = lambda length: [event(0.0, "Play", "Model/Hips/HipL/KneeL/FootL"),  # noqa: E731
                            event(length / 2, "Play", "Model/Hips/HipR/KneeR/FootR")]
    walk_clip = gait("Walk", walk, 26, 45, 22, 18, 3, 0.03, steps(walk))
    run_clip = gait("Run", run, 44, 95, 42, 75, 12, 0.06, steps(run))

    def jump(name, lead, trail):
        return clip(name, 0.3, [
            rot(lead, [(0, (0, 0, 0)), (0.2, (-62, 0, 0))]),
            rot(lead + "/Knee" + lead[-1], [(0, (10, 0, 0)), (0.2, (85, 0, 0))]),
            rot(trail, [(0, (0, 0, 0)), (0.2, (18, 0, 0))]),
            rot(trail + "/Knee" + trail[-1], [(0, (10, 0, 0)), (0.2, (40, 0, 0))]),
            rot(ARM_L, [(0, (0, 0, -6)), (0.2, (-30, 0, -40))]),
            rot(ARM_R, [(0, (0, 0, 6)), (0.2, (-30, 0, 40))]),
            rot(ELB_L, [(0, (-20, 0, 0))]), rot(ELB_R, [(0, (-20, 0, 0))]), rot(HAND_R, [(0, (0, 0, 0))]),
            rot(SP, [(0, (6, 0, 0))]), pos(H, [(0, (0, HIPS_Y, 0))]),
        ], loop=False)
    # Held once down (no loop), with the crouch sound as it starts.
    crouch = clip("Crouch", 0.3, [
        pos(H, [(0, (0, 0.58, 0))]),
        rot(LEG_L, [(0, (-80, 0, -4))]), rot(LEG_R, [(0, (-80, 0, 4))]),
        rot(KNEE_L, [(0, (115, 0, 0))]), rot(KNEE_R, [(0, (115, 0, 0))]),
        rot(SP, [(0, (24, 0, 0))]),
        rot(ARM_L, [(0, (-35, 0, -8))]), rot(ARM_R, [(0, (-35, 0, 8))]),
        rot(ELB_L, [(0, (-50, 0, 0))]), rot(ELB_R, [(0, (-50, 0, 0))]), rot(HAND_R, [(0, (0, 0, 0))]),
    ], loop=False, events=[event(0.0, "PlayCrouchSound")])
    punch = clip("Punch", 0.45, [
        rot(ARM_R, [(0, (0, 0, 6)), (0.08, (-40, 0, 30)), (0.16, (-88, 0, 4)), (0.3, (-88, 0, 4)),
                    (0.45, (0, 0, 6))]),
        rot(ELB_R, [(0, (-10, 0, 0)), (0.08, (-110, 0, 0)), (0.16, (-4, 0, 0)), (0.3, (-4, 0, 0)),
                    (0.45, (-10, 0, 0))]),
        rot(ARM_L, [(0, (-30, 0, -10)), (0.45, (-30, 0, -10))]),
        rot(ELB_L, [(0, (-100, 0, 0))]), rot(HAND_R, [(0, (0, 0, 0))]),
    ], loop=False, events=[event(0.14, "PlayPunchSound"), event(0.44, "CharacterPunchOff")])
    shoot = clip("Shoot", 0.4, [
        rot(ARM_R, [(0, (-86, 0, 0)), (0.05, (-100, 0, 0)), (0.12, (-88, 0, 0)), (0.4, (-88, 0, 0))]),
        rot(ELB_R, [(0, (0, 0, 0))]),
        # The wrist turns the gun level with the raised arm.
        rot(HAND_R, [(0, (88, 0, 0))]),
        rot(ARM_L, [(0, (-70, 0, 25)), (0.4, (-70, 0, 25))]),
        rot(ELB_L, [(0, (-45, 0, 0))]),
    ], loop=False, events=[event(0.06, "PlayShootSound")])
    return [idle, walk_clip, run_clip, jump("JumpLeft", LEG_L, LEG_R), jump("JumpRight", LEG_R, LEG_L), crouch,
            punch, shoot]


def arms_layer():
    return {"name": "Arms", "defaultState": "Empty",
            "states": [{"name": "Empty"}, {"name": "Punch", "clip": "Punch"}, {"name": "Shoot", "clip": "Shoot"}],
            "transitions": [
                {"from": "Empty", "to": "Shoot", "duration": 0.04,
                 "conditions": [{"parameter": "Shoot", "mode": "If"}]},
                {"from": "Empty", "to": "Punch", "duration": 0.05,
                 "conditions": [{"parameter": "Punch", "mode": "If"}]},
                {"from": "Punch", "to": "Empty", "duration": 0.1, "hasExitTime": True, "exitTime": 1},
                {"from": "Shoot", "to": "Shoot", "duration": 0.02,
                 "conditions": [{"parameter": "Shoot", "mode": "If"}]},
                {"from": "Shoot", "to": "Empty", "duration": 0.15, "hasExitTime": True, "exitTime": 1},
            ]}


def hero_controller():
    return {"parameters": parameters(), "clips": hero_clips(),
            "layers": [base_layer(), body_layer(), arms_layer()],
            "walkSpeed": 1.7, "runSpeed": 5.2, "turnSpeed": 40}


# ---------------------------------------------------------------------------- the dog

D = "Model/Body"
DLEGS = {n: D + "/" + n for n in ("LegFL", "LegFR", "LegBL", "LegBR")}
DOG_BODY_Y = 0.42


def dog_leg(name, x, z):
    return part(name, (x, -0.04, z), None, [
        part("Upper", (0, -0.1, 0), [mesh("capsule", (0.09, 0.22, 0.09), FUR)]),
        part("Knee", (0, -0.19, 0), None, [
            part("Lower", (0, -0.08, 0), [mesh("capsule", (0.07, 0.2, 0.07), FUR)]),
            part("Paw", (0, -0.17, 0.02), [mesh("box", (0.08, 0.05, 0.11), FUR_LIGHT)]),
        ]),
    ])


def dog_model():
    head = part("Head", (0, 0.16, 0.36), [mesh("box", (0.2, 0.19, 0.22), FUR)], [
        part("Muzzle", (0, -0.04, 0.15), [mesh("box", (0.12, 0.1, 0.14), FUR_LIGHT)]),
        part("Nose", (0, 0.0, 0.225), [mesh("sphere", (0.05, 0.04, 0.04), NOSE)]),
        part("EarL", (-0.08, 0.11, -0.02), [mesh("box", (0.06, 0.12, 0.04), FUR_DARK)], rotation=[0, 0, 18]),
        part("EarR", (0.08, 0.11, -0.02), [mesh("box", (0.06, 0.12, 0.04), FUR_DARK)], rotation=[0, 0, -18]),
        part("EyeL", (-0.055, 0.04, 0.11), [mesh("sphere", (0.03, 0.03, 0.02), NOSE)]),
        part("EyeR", (0.055, 0.04, 0.11), [mesh("sphere", (0.03, 0.03, 0.02), NOSE)]),
    ])
    body = part("Body", (0, DOG_BODY_Y, 0), None, [
        part("Torso", (0, 0, 0), [mesh("capsule", (0.24, 0.64, 0.26), FUR)], rotation=[90, 0, 0]),
        part("Chest", (0, -0.02, 0.18), [mesh("sphere", (0.22, 0.22, 0.2), FUR_LIGHT)]),
        part("Collar", (0, 0.07, 0.27), [mesh("box", (0.2, 0.04, 0.08), "#d9443fff")]),
        head,
        part("Tail", (0, 0.08, -0.3), None, [
            part("TailMesh", (0, 0.09, -0.05), [mesh("capsule", (0.05, 0.24, 0.05), FUR_DARK)], rotation=[-30, 0, 0])]),
        dog_leg("LegFL", -0.08, 0.2), dog_leg("LegFR", 0.08, 0.2),
        dog_leg("LegBL", -0.08, -0.2), dog_leg("LegBR", 0.08, -0.2),
    ])
    return part("Model", (0, 0, 0), None, [body])


def dog_clips():
    def gait(name, length, amp, knee, bob, pairs, tail):
        q = length / 4
        tracks = []
        for leg, phase in pairs.items():
            tracks.append(swing(DLEGS[leg], length, -amp, amp, phase))
            a, b = (knee, 5) if phase == 0 else (5, knee)
            tracks.append(rot(DLEGS[leg] + "/Knee", [(0, (a, 0, 0)), (length / 2, (b, 0, 0)), (length, (a, 0, 0))]))
        tracks.append(pos(D, [(0, (0, DOG_BODY_Y, 0)), (q, (0, DOG_BODY_Y + bob, 0)), (2 * q, (0, DOG_BODY_Y, 0)),
                              (3 * q, (0, DOG_BODY_Y + bob, 0)), (length, (0, DOG_BODY_Y, 0))]))
        tracks.append(swing(D + "/Tail", length, -tail, tail, axis=1))
        tracks.append(rot(D, [(0, (0, 0, 0))]))
        return clip(name, length, tracks)
    trot = {"LegFL": 0, "LegBR": 0, "LegFR": 0.5, "LegBL": 0.5}
    gallop = {"LegFL": 0, "LegFR": 0, "LegBL": 0.5, "LegBR": 0.5}
    idle = clip("Idle", 0.6, [swing(D + "/Tail", 0.6, -35, 35, axis=1)]
                + [rot(DLEGS[n], [(0, (0, 0, 0))]) for n in DLEGS]
                + [rot(DLEGS[n] + "/Knee", [(0, (0, 0, 0))]) for n in DLEGS]
                + [pos(D, [(0, (0, DOG_BODY_Y, 0))]), rot(D, [(0, (0, 0, 0))]), rot(D + "/Head", [(0, (0, 0, 0)), (0.3, (-4, 6, 0)),
                                                                      (0.6, (0, 0, 0))])])
    walk = gait("Walk", 0.7, 24, -30, 0.015, trot, 20)
    run = gait("Run", 0.42, 42, -55, 0.05, gallop, 10)

    def jump(name):
        return clip(name, 0.3, [
            rot(DLEGS["LegFL"], [(0, (0, 0, 0)), (0.2, (-55, 0, 0))]),
            rot(DLEGS["LegFR"], [(0, (0, 0, 0)), (0.2, (-50, 0, 0))]),
            rot(DLEGS["LegBL"], [(0, (0, 0, 0)), (0.2, (45, 0, 0))]),
            rot(DLEGS["LegBR"], [(0, (0, 0, 0)), (0.2, (40, 0, 0))]),
            rot(D, [(0, (0, 0, 0)), (0.2, (-12, 0, 0))]),
            rot(D + "/Tail", [(0, (0, 0, 0)), (0.2, (-30, 0, 0))]),
            pos(D, [(0, (0, DOG_BODY_Y, 0))]),
        ], loop=False)
    return [idle, walk, run, jump("JumpLeft"), jump("JumpRight")]


def dog_controller():
    return {"parameters": parameters(), "clips": dog_clips(),
            "layers": [base_layer(), body_layer(crouch=False)],
            "walkSpeed": 1.5, "runSpeed": 6.0, "turnSpeed": 40}
