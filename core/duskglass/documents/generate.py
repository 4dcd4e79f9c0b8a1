#!/usr/bin/env python3
"""Writes schema.json and presets.json, the settings documents built into the launcher.

The JSON files are what the build embeds; this table is only the easier place to edit them.
Run it from anywhere: python3 core/duskglass/documents/generate.py
"""

import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

ESSENTIALS = ["Quality", "Density", "Shafts", "LampLight", "LampFog", "NightDarkness", "Lantern",
              "Relief", "WaterReflect", "WetSurfaces", "FarClipMax", "Saturation"]


def number(value):
    """Whole numbers are written without a fraction, as the mod's own tools write them."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return value


def when(key, **condition):
    return {"key": key, **condition}


def setting(type_, label, help_, default, **extra):
    definition = {"label": label, "help": help_, "type": type_}
    for name in ("min", "max", "step", "decimals", "unit", "scale", "engineMin", "engineMax",
                 "off", "options", "enabledWhen"):
        if name in extra:
            value = extra.pop(name)
            definition[name] = number(value) if isinstance(value, float) else value
    if "group" in extra:
        definition = {"group": extra.pop("group"), **definition}
    assert not extra, extra
    definition["default"] = number(default) if isinstance(default, float) else default
    return definition


def slider(label, help_, low, high, default, step=0.05, decimals=2, **extra):
    """An ordinary float slider with a step and the decimals it shows."""
    return setting("float", label, help_, default, min=low, max=high, step=step,
                   decimals=decimals, **extra)


def switch(label, help_, default, **extra):
    return setting("bool", label, help_, default, **extra)


def choice(label, help_, options, default):
    return setting("choice", label, help_, default,
                   options=[{"value": value, "label": text} for value, text in options])


def key(label, help_, default):
    return setting("hotkey", label, help_, default)


SHAFTS_ON = [when("LightShafts", **{"is": True})]
LANTERN_ON = [when("Lantern", **{"not": 0})]
RELIEF_ON = [when("Relief", **{"is": True})]
MODEL_RELIEF_ON = [when("Relief", **{"is": True}), when("ReliefModels", **{"is": True})]


def ground(label, what, default):
    return slider(label, f"Depth of the relief on {what}.", 0, 3, default, group="Ground",
                  enabledWhen=RELIEF_ON)


def modelled(label, what, default, group):
    return slider(label, f"Depth of the relief on {what}.", 0, 3, default, group=group,
                  enabledWhen=MODEL_RELIEF_ON)


SECTIONS = [
    ("quality", "Quality", "advanced", {
        "Quality": setting(
            "choice", "Fog quality",
            "How finely the fog is traced. The lower settings trace it at a reduced resolution "
            "with fewer steps and cost far less on modest graphics cards.", 3,
            options=[{"value": 1, "label": "Quarter resolution, 16 steps"},
                     {"value": 2, "label": "Half resolution, 24 steps"},
                     {"value": 3, "label": "Half resolution, 32 steps"}]),
        "Temporal": switch(
            "Temporal smoothing",
            "Blends the fog over several frames to hide the grain of the lower quality settings. "
            "Costs little; turn it off if moving objects leave faint trails.", True),
    }),
    ("density", "Density", "advanced", {
        "Density": setting(
            "float", "Fog density",
            "How thick the fog is overall. Every other fog setting scales with it.", 0.5,
            min=0, max=4, decimals=2, engineMin=0, engineMax=10),
        "FogCeiling": slider(
            "Fog ceiling",
            "The height above the ground where the fog thins out to nothing. Higher values fill "
            "whole valleys and hide the mountain tops.", 20, 800, 180, step=10, decimals=0,
            unit="yd"),
        "Haze": slider(
            "Haze", "A light, even haze that softens distant land without hiding it.", 0, 2, 0.35),
        "GroundFog": slider(
            "Ground fog", "Fog that hugs the ground in hollows, along rivers and over meadows.",
            0, 2, 0.6),
        "FarFog": slider(
            "Distant fog", "How much the far distance fades into the colour of the fog.", 0, 2,
            0.8),
        "FarFogStretch": slider(
            "Distant fog reach",
            "Pushes the distant fog further away (higher) or pulls it closer (lower).", 0.25, 4,
            1.0, scale="log"),
        "AerialPerspective": slider(
            "Aerial perspective",
            "Tints far mountains with the blue of the air between you and them, as a landscape "
            "painter would.", 0, 2, 1.0),
        "StockFog": switch(
            "Keep the game's own fog",
            "Blends the client's own distance fog under the fog of Duskglass. Off lets the mod's "
            "fog replace it completely.", False),
        "DataMode": choice(
            "Zone light data",
            "Where the fog takes the light and colours of each zone from: the tables built into "
            "the mod, the data the setup step extracted from the game's archives, or both.",
            [(0, "Built-in tables only"), (1, "Built-in and extracted"), (2, "Extracted only")],
            1),
        "MaxDistance": slider(
            "Fog distance",
            "The farthest distance at which the fog is traced. Shorter is faster, but far land "
            "then looks clear.", 200, 3000, 1600, step=50, decimals=0, unit="yd"),
    }),
    ("light", "Light", "advanced", {
        "SunScatter": slider(
            "Sun scattering", "How brightly the fog glows around the sun when you look towards it.",
            0, 3, 1.2),
        "Ambient": slider(
            "Ambient light",
            "Light the fog picks up from the whole sky. Raise it if fog in the shade looks too "
            "dark.", 0, 2, 0.8),
        "Exposure": slider(
            "Exposure", "Overall brightness of the image after the fog is added.", 0.25, 4, 1.0,
            scale="log"),
        "ClassicExposure": switch(
            "Classic exposure",
            "Uses the client's own brightness curve instead of the mod's, for a look closer to "
            "the original game.", False),
        "ColorSpace": switch(
            "Linear light",
            "Mixes light and fog in linear colour space, which gives softer and more natural "
            "gradients. Off matches the look of older versions.", True),
        "LightShafts": switch(
            "Light shafts",
            "Traces shafts of light through the fog where the sun or the moon shines past trees, "
            "cliffs and buildings.", True),
        "TerrainShadows": slider(
            "Terrain shadows in fog", "How strongly hills and mountains cast shadows into the fog.",
            0, 1, 0.8),
        "SurfaceShadows": slider(
            "Object shadows in fog", "How strongly buildings and trees darken the fog behind them.",
            0, 1, 0.7),
        "LowSunLight": slider(
            "Low sun warmth",
            "Warm, golden light while the sun stands low in the morning and the evening.", 0, 2,
            1.0),
        "GodRays": slider(
            "Sky rays",
            "Rays fanning out across the sky when clouds or mountains partly hide the sun.", 0, 2,
            0.6),
        "GlowCompensation": slider(
            "Glow compensation",
            "Tones down the client's own glow where the fog already brightens the image, so that "
            "bright scenes do not wash out.", 0, 1, 0.5),
    }),
    ("colour", "Colour", "advanced", {
        "LightSaturation": slider(
            "Light saturation", "Colour strength of the sun and moon light inside the fog.", 0, 2,
            1.0),
        "HazeSaturation": slider(
            "Haze saturation", "Colour strength of the haze and the distant fog.", 0, 2, 0.85),
        "Saturation": slider(
            "Saturation",
            "Colour strength of the whole image. Below 1 gives a muted, misty look; above 1 a "
            "vivid one.", 0, 2, 1.05),
        "SkySaturation": slider("Sky saturation", "Colour strength of the sky.", 0, 2, 1.0),
        "Temperature": slider(
            "Colour temperature",
            "Shifts the whole image towards warm light (positive) or cool light (negative).", -1, 1,
            0.0),
        "Tint": slider(
            "Tint", "Shifts the whole image towards magenta (positive) or green (negative).", -1, 1,
            0.0),
        "SkyTemperature": slider(
            "Sky temperature", "Warmth of the sky alone: positive is warmer, negative cooler.", -1,
            1, 0.0),
        "SkyTint": slider(
            "Sky tint", "Magenta (positive) or green (negative) tint of the sky alone.", -1, 1, 0.0),
        "LightBalance": slider(
            "Light balance",
            "Balance between direct sunlight (higher) and the soft light of the sky (lower).", 0, 2,
            1.0),
        "LandBrightness": slider(
            "Land brightness", "Brightness of the ground, buildings and characters, without the "
            "sky.", 0.25, 4, 1.0, scale="log"),
        "SkyBrightness": setting(
            "float", "Sky brightness", "Brightness of the sky dome and its clouds.", 1.0,
            min=0.25, max=8, scale="log"),
        "SkyHaze": slider(
            "Sky haze", "How much haze gathers near the horizon of the sky.", 0, 2, 0.6),
        "SkyHazeGlow": slider(
            "Horizon glow", "How brightly the hazy horizon glows while the sun is near it.", 0, 2,
            0.5),
        "SkyHazeZenith": slider(
            "Haze overhead", "How much of the haze remains high in the sky overhead.", 0, 1, 0.15),
        "SkyHazeGlowGrade": slider(
            "Horizon glow spread", "How far up the sky the glow of the horizon climbs.", 0, 1, 0.4),
        "HazeFromSky": slider(
            "Haze from the sky",
            "Takes the colour of the haze from the sky above it instead of the zone's fog colour.",
            0, 1, 0.5),
        "HazeSkyLevel": slider(
            "Sky height for the haze colour",
            "Which height of the sky the haze takes its colour from: 0 is the horizon, 1 the "
            "zenith.", 0, 1, 0.2),
    }),
    ("shafts", "Sun and moon shafts", "advanced", {
        "Shafts": slider(
            "Light shafts", "How bright the shafts of sun and moon light are.", 0, 3, 1.0,
            enabledWhen=SHAFTS_ON),
        "ShaftFocus": slider(
            "Shaft focus",
            "How tightly the shafts gather around the sun. Higher values give fewer, sharper "
            "shafts.", 0, 4, 1.5, enabledWhen=SHAFTS_ON),
        "LowSunShafts": slider(
            "Low sun shafts", "Extra strength of the shafts while the sun stands low.", 0, 3, 1.25,
            enabledWhen=SHAFTS_ON),
        "ShaftGlare": slider(
            "Shaft glare", "Glare where the shafts meet the camera.", 0, 2, 0.4,
            enabledWhen=SHAFTS_ON),
        "MoonShafts": slider(
            "Moon shafts", "Strength of the shafts the moon casts at night.", 0, 2, 0.5,
            enabledWhen=SHAFTS_ON),
        "MoonShaftFocus": slider(
            "Moon shaft focus", "How tightly the moon's shafts gather around it.", 0, 4, 2.0,
            enabledWhen=SHAFTS_ON),
        "ShaftHaze": slider(
            "Shafts in haze", "How much the haze, not only the fog, catches the shafts.", 0, 1, 0.5,
            enabledWhen=SHAFTS_ON),
        "ShaftRange": setting(
            "float", "Shaft range",
            "How far from the camera the shafts are traced. Shorter ranges are faster.", 235.0,
            min=30, max=600, decimals=0, unit="yd", enabledWhen=SHAFTS_ON),
        "ShaftMemory": slider(
            "Shaft steadiness",
            "Blends the shafts over recent frames so that they flicker less while you move. High "
            "values can leave soft trails.", 0, 0.95, 0.6, enabledWhen=SHAFTS_ON),
        "ShaftLength": slider(
            "Shaft length", "How long each shaft is drawn.", 5, 200, 60, step=5, decimals=0,
            unit="yd", enabledWhen=SHAFTS_ON),
        "ShaftDepth": slider(
            "Shaft depth", "How far the shafts reach into the fog before they fade.", 0, 2, 1.0,
            enabledWhen=SHAFTS_ON),
    }),
    ("drift", "Drift and mist", "advanced", {
        "Drift": slider(
            "Drifting mist", "Strength of the patches of mist that drift with the wind.", 0, 2,
            0.7),
        "DriftSize": slider(
            "Mist patch size", "Size of the drifting patches of mist.", 5, 200, 40, step=5,
            decimals=0, unit="yd"),
        "DriftDetail": setting(
            "int", "Mist detail",
            "Layers of detail in the drifting mist. More layers look richer and cost more.", 3,
            min=1, max=5, step=1),
        "DriftSwirl": slider("Mist swirl", "How much the drifting mist curls as it moves.", 0, 2,
                             0.5),
        "Banks": slider(
            "Fog banks",
            "Strength of the low banks of fog that gather over water and in valleys.", 0, 2, 0.6),
        "BankCover": slider("Fog bank cover", "How much of the land the fog banks cover.", 0, 1,
                            0.35),
        "BankHeight": slider("Fog bank height", "How high the fog banks rise.", 2, 100, 18, step=1,
                             decimals=0, unit="yd"),
        "BankPool": slider(
            "Fog bank pooling", "How strongly the banks flow downhill and pool in low ground.", 0,
            1, 0.6),
        "BankShadow": slider("Fog bank shading", "How much the banks darken their own underside.",
                             0, 1, 0.4),
        "WindSpeed": slider("Wind speed", "How fast the mist drifts.", 0, 20, 3, step=0.5,
                            decimals=1, unit="yd/s"),
        "StormWind": slider(
            "Storm wind", "How many times faster the mist drifts in rain, snow and sandstorms.", 1,
            6, 2.5, step=0.25),
        "WindDirection": slider(
            "Wind direction", "The direction the mist drifts towards, clockwise from north.", 0,
            359, 225, step=1, decimals=0, unit="°"),
        "MorningMist": slider(
            "Morning mist", "Mist that rises at dawn and burns off as the sun climbs.", 0, 2, 1.0),
        "MistHeight": slider("Morning mist height", "How high the morning mist rises.", 2, 80, 12,
                             step=1, decimals=0, unit="yd"),
        "EveningHaze": slider(
            "Evening haze", "The warm haze that gathers in the hours before dusk.", 0, 2, 0.6),
    }),
    ("weather", "Weather", "advanced", {
        "WeatherFog": slider(
            "Fog in bad weather", "How much thicker the fog grows in rain, snow and storms.", 0, 4,
            1.5),
        "WeatherShafts": slider(
            "Shafts in bad weather", "How much of the light shafts remains under clouds and rain.",
            0, 1, 0.3),
        "WeatherTint": slider(
            "Weather tint", "How much bad weather greys the colours of fog and light.", 0, 1, 0.6),
        "WeatherSky": slider(
            "Sky in bad weather", "How much the sky darkens under rain and snow clouds.", 0, 1,
            0.5),
        "RainInFront": switch(
            "Rain in front of the fog",
            "Draws falling rain and snow in front of the fog so that it stays visible. Off lets "
            "thick fog swallow it.", True),
    }),
    ("openLand", "Open land", "advanced", {
        "DustHaze": slider(
            "Dust haze", "Brown haze over deserts, steppes and the other dry zones.", 0, 2, 0.8),
        "HumidHaze": slider(
            "Humid haze", "Pale, moist haze over jungles, marshes and the other green zones.", 0, 2,
            0.8),
        "HorizonFog": slider(
            "Horizon fog", "Fog that hides the edge of the world on wide, open plains.", 0, 2, 1.0),
        "CloudShadows": slider(
            "Cloud shadows", "Strength of the moving cloud shadows on the ground and in the fog.",
            0, 1, 0.5),
        "CloudCover": slider(
            "Cloud cover", "How much of the sky casts cloud shadows in fair weather.", 0, 1, 0.4),
        "CloudSize": slider("Cloud size", "Size of the cloud shadows.", 0.25, 4, 1.0,
                            scale="log"),
    }),
    ("night", "Dusk and night", "advanced", {
        "Twilight": slider(
            "Twilight", "Length and strength of the blue hour after sunset and before sunrise.", 0,
            2, 1.0),
        "SkyboxMoons": switch(
            "Moons in the sky", "Draws the moons on the night sky and lets them light the fog.",
            True),
        "SunAndMoon": slider(
            "Sun and moon discs", "Brightness of the sun and moon discs in the sky.", 0, 2, 1.0),
        "LightGlow": slider("Light glow", "Soft glow around bright lights and lit windows.", 0, 2,
                            0.8),
        "GlowThreshold": slider(
            "Glow threshold",
            "How bright a light must be before it glows. Lower values make more of the image "
            "glow.", 0, 1, 0.7),
        "LampFog": slider(
            "Lamp fog", "How much the fog glows around lamps, torches and fires at night.", 0, 3,
            1.0),
        "LampCount": setting(
            "int", "Lamps",
            "The most lamps that light the fog at once. More lamps cost more in towns.", 32,
            min=0, max=128),
        "LampFlicker": slider("Lamp flicker", "How much the light of torches and fires flickers.",
                              0, 1, 0.35),
        "FireStrength": slider(
            "Fire strength", "Brightness of campfires, braziers and burning buildings.", 0, 3, 1.2),
        "FarLights": slider(
            "Distant lights", "How far away lit windows and lamps still glow in the fog.", 0, 2,
            1.0),
        "LampIndoors": slider(
            "Lamps indoors", "Strength of the lamp light in inns, houses and caves.", 0, 2, 0.8),
        "LampLight": slider(
            "Lamp light",
            "How brightly lamps, torches and fires light the ground and the walls around them.", 0,
            4, 1.5),
        "LampDayLight": slider("Lamps by day", "How much lamps still shine in daylight.", 0, 1,
                               0.15),
        "WindowLight": setting(
            "float", "Window light", "Brightness of lit windows at night.", 2.63, min=0, max=4,
            decimals=2),
        "EffectLight": slider(
            "Spell light", "How much spells and glowing effects light their surroundings.", 0, 2,
            1.0),
        "ObjectLamps": switch(
            "Lamps on objects", "Lets the lanterns of carts, ships and buildings light the fog too.",
            True),
        "CorpseLight": slider(
            "Spirit light", "The pale light around you while you walk as a spirit.", 0, 2, 0.6),
        "LampShadows": setting(
            "float", "Lamp shadows",
            "How strongly objects block the light of lamps. 0 turns lamp shadows off and saves "
            "much work in towns.", 0.96, min=0, max=1, decimals=2),
        "CarriedShadows": switch(
            "Shadows of carried lights",
            "Lets the belt lantern and other carried lights cast shadows.", True),
        "NightDarkness": slider(
            "Night darkness",
            "How dark the night is. Higher values give deep nights in which lamps and the moon "
            "matter.", 0, 2, 1.0),
    }),
    ("lantern", "Belt lantern", "advanced", {
        "Lantern": choice(
            "Belt lantern", "A lantern on your character's belt that lights the way.",
            [(0, "Off"), (1, "In the dark"), (2, "Always")], 0),
        "LanternLight": slider(
            "Lantern brightness", "How brightly the belt lantern lights the ground around you.", 0,
            3, 1.0, enabledWhen=LANTERN_ON),
        "LanternHalo": slider("Lantern halo", "The glow of the lantern in the fog.", 0, 2, 0.6,
                              enabledWhen=LANTERN_ON),
        "LanternSwing": slider(
            "Lantern swing", "How much the lantern's light sways as you walk.", 0, 1, 0.3,
            enabledWhen=LANTERN_ON),
    }),
    ("relief", "Ground relief", "advanced", {
        "Relief": switch(
            "Ground relief",
            "Gives the ground, walls and roofs real depth: stones, cracks and roof tiles stand "
            "out and cast small shadows.", True),
        "ReliefModels": switch(
            "Relief on models",
            "Adds relief to buildings, trees, creatures and other models, not only to the "
            "ground.", True, enabledWhen=RELIEF_ON),
        "ReliefDepth": slider("Relief depth", "How deep the relief looks overall.", 0, 3, 1.0,
                              enabledWhen=RELIEF_ON),
        "ReliefLight": slider("Relief lighting", "How strongly the light picks out the relief.", 0,
                              2, 1.0, enabledWhen=RELIEF_ON),
        "ReliefShadows": slider(
            "Relief shadows", "Strength of the small shadows that the relief casts.", 0, 1, 0.7,
            enabledWhen=RELIEF_ON),
        "ReliefDistance": slider(
            "Relief distance", "How far away the relief is still drawn.", 10, 300, 120, step=5,
            decimals=0, unit="yd", enabledWhen=RELIEF_ON),
        "ReliefRoads": setting(
            "float", "Roads", "Depth of the relief on roads and paved ground.", 0.4, group="Ground",
            min=0, max=3, step=0.05, enabledWhen=RELIEF_ON),
        "ReliefRock": ground("Rock", "rock and cliffs", 1.2),
        "ReliefDirt": ground("Dirt", "dirt, mud and gravel", 0.8),
        "ReliefSand": ground("Sand", "sand and beaches", 0.5),
        "ReliefSnow": ground("Snow", "snow and ice", 0.6),
        "ReliefGrass": ground("Grass", "grass and moss", 0.4),
        "ReliefWalls": modelled("Walls", "stone and plastered walls", 1.0, "Buildings"),
        "ReliefRoofs": modelled("Roofs", "tiled, thatched and slate roofs", 1.1, "Buildings"),
        "ReliefWood": modelled("Wood", "planks, beams and wooden floors", 0.7, "Buildings"),
        "ReliefMetal": modelled("Metal", "metal plates, gates and machines", 0.5, "Buildings"),
        "ReliefBark": modelled("Bark", "tree trunks and branches", 1.0, "Nature"),
        "ReliefLeaves": modelled("Leaves", "leaves, bushes and ferns", 0.5, "Nature"),
        "ReliefCreatures": modelled("Creatures", "the skin, scales and fur of creatures", 0.6,
                                    "Characters"),
        "ReliefCharacters": modelled("Characters", "the skin and clothes of characters", 0.5,
                                     "Characters"),
        "ReliefArmour": modelled("Armour", "armour and weapons", 0.7, "Characters"),
        "ReliefProps": modelled("Props", "crates, barrels, fences and other small objects", 0.8,
                                "Objects"),
    }),
    ("water", "Water", "advanced", {
        "WaterReflect": slider(
            "Water reflections", "How clearly water reflects the land, the sky and the fog.", 0, 1,
            0.8),
        "WaterGlitter": slider("Glitter", "Sparkles of sunlight and moonlight on the water.", 0, 2,
                               1.0),
        "WaterClarity": slider("Clarity", "How far you can see into the water.", 0, 1, 0.5),
        "WaterSmooth": slider("Smooth water", "Calms the small ripples on lakes and rivers.", 0, 1,
                              0.3),
        "WaterBump": slider("Ripples", "Height of the ripples on the water's surface.", 0, 2, 1.0),
        "WaterFoam": slider("Foam", "Foam along the shores and around rocks.", 0, 2, 0.7),
        "WaterWaves": slider("Waves", "Height of the waves on seas and large lakes.", 0, 2, 1.0),
        "WaterRain": switch("Rain on water", "Rings of raindrops on the water while it rains.",
                            True),
        "WaterMemory": switch(
            "Ripple memory",
            "Keeps the ripples of swimmers, boats and rain on the water for a while.", True),
    }),
    ("wet", "Wet and shiny surfaces", "advanced", {
        "SurfaceSheen": slider("Sheen", "Soft shine on stone, metal and polished wood.", 0, 2,
                               0.6),
        "WetSurfaces": slider(
            "Wet surfaces", "How wet and shiny the ground and the walls look after rain.", 0, 2,
            1.0),
        "Puddles": slider("Puddles", "Puddles that gather in hollows while it rains.", 0, 1, 0.5),
        "TerrainMaterials": switch(
            "Wetness by material",
            "Lets stone and roads grow shiny while grass and sand stay matte. Off treats all "
            "ground alike.", True),
    }),
    ("world", "World", "advanced", {
        "Underwater": slider("Underwater fog", "Thickness of the murk while you swim underwater.",
                             0, 4, 1.5),
        "LiquidDepth": slider(
            "Liquid depth",
            "How much deep water, lava and slime darken with depth. Uses the data of the setup "
            "step.", 0, 2, 1.0),
        "FarClipMax": setting(
            "viewDistance", "View distance",
            "How far the game draws the world; the fog hides its edge. Off keeps the client's "
            "own view distance.", 1583, min=184, max=1583.33, decimals=0, unit="yd", off=0),
    }),
    ("debug", "Debug", "expert", {
        "DebugView": choice(
            "Debug view", "Shows one part of the mod's work on its own, for troubleshooting.",
            [(0, "Off"), (1, "Fog only"), (2, "Light shafts"), (3, "Lamps"), (4, "Depth")], 0),
        "SunMarker": switch("Sun marker", "Marks the place where the mod believes the sun is.",
                            False),
        "ClientShadowMaps": switch(
            "Client shadow maps",
            "Keeps the client's own shadow maps on beside the shadows of the mod.", False),
        "LogLevel": choice(
            "Log detail", "How much the mod writes to MistShade.log.",
            [(0, "Errors"), (1, "Warnings"), (2, "Information"), (3, "Everything")], 1),
        "DrawLog": switch(
            "Draw log",
            "Writes every draw call of one frame to the log when the draw log key is pressed. "
            "Slow; for troubleshooting only.", False),
        "PerfLog": switch("Timing log", "Writes the time each effect takes to the log once a "
                          "minute.", False),
        "DrawLogVertexConstants": setting(
            "text", "Vertex constants to log",
            "Vertex shader constant registers written with each logged draw call, as "
            "comma-separated ranges (for example 0-7,12).", ""),
        "DrawLogPixelConstants": setting(
            "text", "Pixel constants to log",
            "Pixel shader constant registers written with each logged draw call, as "
            "comma-separated ranges (for example 0-3).", ""),
    }),
    ("engine", "Engine", "expert", {
        "Enable": switch(
            "Enable Duskglass",
            "Off draws the game without the mod, which stays installed. Takes effect at the next "
            "start of the game.", True),
        "PlainGame": switch(
            "Plain game",
            "Shows the game without the mod at once and at every start, until it is switched "
            "off again.", False),
        "EngineHooks": switch(
            "Engine hooks",
            "Hooks into the client's own lighting to place fog and lamps exactly. Off uses a "
            "slower, safer path, should the game crash at start.", True),
        "Overlay": switch(
            "In-game window", "Allows the mod's window in the game (settings and looks per zone).",
            True),
    }),
    ("hotkeys", "Keys", "expert", {
        "OverlayKey": key("Window key", "Opens and closes the mod's window in the game.",
                          "Ctrl+F7"),
        "ToggleKey": key(
            "Switch key",
            "Switches the mod off and on in the game. The mod never saves this switch.",
            "Ctrl+F12"),
        "LanternKey": key("Lantern key", "Lights and puts out the belt lantern.", "Ctrl+F6"),
        "ReliefKey": key("Relief key", "Switches the ground relief off and on.", "Ctrl+F4"),
        "SpotKey": key(
            "Mark spot key",
            "Writes where you stand, the game time and the weather to MistShade-spots.txt, so "
            "that you can report a place that looks wrong.", "Ctrl+F5"),
        "RegionKey": key(
            "Zone looks key",
            "Shows the mod's window of the looks kept per zone in MistShade-regions.ini.",
            "Ctrl+F3"),
        "DrawLogKey": key("Draw log key",
                          "Writes one frame's draw calls to the log while the draw log is on.",
                          "Ctrl+Shift+F11"),
    }),
    ("zones", "Zones", "expert", {
        "ZoneDensity": setting(
            "zoneFactors", "Fog per zone",
            "Comma-separated pairs of a zone id of the client and a multiplier of the fog "
            "density, joined by a colon (for example 3711:1.4).", "10:1.3,3521:1.6,3711:1.4"),
        "DryZones": setting(
            "zoneList", "Dry zones",
            "Comma-separated zone ids of the client that get dust haze instead of drifting "
            "mist.", "3,17,400,440,1377,3483"),
        "GreenZones": setting(
            "zoneList", "Green zones",
            "Comma-separated zone ids of the client that get humid haze.",
            "10,12,331,357,490,3521,3711"),
    }),
]

PRESETS = {
    "comment": "Each preset lists only what it changes from the shipped MistShade.ini.",
    "default": "ultra",
    "presets": [
        {"id": "performance", "label": "Performance",
         "help": "For modest PCs and laptops: the fog at quarter resolution, fewer lamps, no lamp "
                 "shadows and the client's own view distance.",
         "values": {"Quality": 1, "ShaftRange": 120, "LampCount": 12, "LampShadows": 0,
                    "WindowLight": 1.5, "EffectLight": 0, "WaterMemory": False, "Puddles": 0,
                    "FarClipMax": 0, "Relief": False, "ReliefModels": False}},
        {"id": "balanced", "label": "Balanced",
         "help": "Most of the look at a lower cost: the fog at half resolution, fewer lamps and a "
                 "shorter view distance.",
         "values": {"Quality": 2, "ShaftRange": 170, "LampCount": 24, "LampShadows": 0.6,
                    "FarClipMax": 1100, "Relief": False, "ReliefModels": False}},
        {"id": "ultra", "label": "Ultra",
         "help": "Everything on: the full fog, lamps, shadows, water and the longest view "
                 "distance. The look the screenshots were taken with.",
         "values": {}},
    ],
}


def schema():
    settings = {}
    sections = []
    for section_id, title, level, definitions in SECTIONS:
        sections.append({"id": section_id, "title": title, "settings": list(definitions),
                         "level": level})
        for name, definition in definitions.items():
            placed = {"section": section_id, **definition}
            placed["level"] = "essential" if name in ESSENTIALS else level
            settings[name] = placed
    return {"schemaVersion": 1, "duskglass": "0.7.0", "essentials": ESSENTIALS,
            "sections": sections, "settings": settings}


def write(name, document):
    text = json.dumps(document, indent=2, ensure_ascii=False) + "\n"
    (HERE / name).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    write("schema.json", schema())
    write("presets.json", PRESETS)
