"""How the missions point the way: the guide arrow as two bright chevrons, tilted back towards
the chase camera so that their faces read from behind the car, and checkpoints as tall glowing
gates with beams that show from a block away. Only the looks change: the components and sizes
of the trigger, and the arrow's name, are the missions' (city/missions.py)."""
from .world import o, renderer


def arrow(p):
    face = {"emissionColor": "#7a5200ff", "castShadows": False}
    return o("Waypoint Arrow", None, [
        o("Lead", [renderer("chevron", (1.5, 0.32, 1.25), "#ffcf1aff", **face)], position=(0, 0, 0.55),
          rotation=[-28, 0, 0]),
        o("Trail", [renderer("chevron", (1.5, 0.32, 1.25), "#ff9a1aff", **face)], position=(0, -0.25, -0.55),
          rotation=[-28, 0, 0]),
    ])


def gate_children():
    glow = {"emissionColor": "#00627dff"}
    beam = {"emissionColor": "#00a0c8ff", "tintColor": "#ffffff55", "castShadows": False, "receiveShadows": False}
    return [
        o("GateLeft", [renderer("cylinder", (0.5, 7, 0.5), "#12d6ffff", **glow)], position=(-6.4, 3.5, 0)),
        o("GateRight", [renderer("cylinder", (0.5, 7, 0.5), "#12d6ffff", **glow)], position=(6.4, 3.5, 0)),
        o("Banner", [renderer("box", (13.3, 1.3, 0.4), "#ffffffff", "checker", scale=(6, 1), **glow)],
          position=(0, 7.2, 0)),
        o("BeamLeft", [renderer("cylinder", (1.0, 34, 1.0), "#6ff0ffff", **beam)], position=(-6.4, 24, 0)),
        o("BeamRight", [renderer("cylinder", (1.0, 34, 1.0), "#6ff0ffff", **beam)], position=(6.4, 24, 0)),
        o("Line", [renderer("box", (12.6, 0.04, 1.2), "#5ff0ffff", emissionColor="#0090b0ff", tintColor="#ffffffa0",
                            castShadows=False)], position=(0, 0.05, 0)),
    ]


def restyle(templates, p):
    """The missions' checkpoint and arrow templates with these looks."""
    templates["Waypoint Arrow"] = arrow(p)
    gate = templates["Waypoint"]
    gate["children"] = gate_children()
