import type { DuskglassSettings } from "../../bridge";

/** A small settings file with a few settings of each kind, shaped as `read_settings` answers. */
export function sampleSettings(values: Record<string, string> = {}): DuskglassSettings {
  return {
    path: "/games/wow/MistShade.ini",
    schema: {
      essentials: ["Quality", "Density", "FarClipMax", "Missing"],
      sections: [
        { id: "quality", title: "Quality", settings: ["Quality", "Temporal", "LampCount"], level: "advanced" },
        { id: "density", title: "Density", settings: ["Density", "Haze", "Exposure"], level: "advanced" },
        { id: "light", title: "Light", settings: ["LightShafts", "ShaftRange", "Lumiere"], level: "advanced" },
        { id: "world", title: "World", settings: ["FarClipMax"], level: "advanced" },
        { id: "engine", title: "Engine", settings: ["Enable", "PlainGame"], level: "expert" },
        { id: "hotkeys", title: "Keys", settings: ["ToggleKey", "SpotKey"], level: "expert" },
        { id: "zones", title: "Zones", settings: ["DryZones"], level: "expert" },
      ],
      settings: {
        Quality: {
          section: "quality",
          label: "Fog quality",
          help: "How finely the fog is traced.",
          type: "choice",
          options: [
            { value: 1, label: "Quarter resolution" },
            { value: 2, label: "Half resolution" },
            { value: 3, label: "Full resolution" },
          ],
          default: 3,
        },
        Temporal: { section: "quality", label: "Temporal smoothing", help: "Blends the fog.", type: "bool", default: true },
        LampCount: { section: "quality", label: "Lamps", help: "How many lamps.", type: "int", min: 4, max: 64, default: 32 },
        Density: {
          section: "density",
          label: "Fog density",
          help: "How thick the fog is overall.",
          type: "float",
          min: 0,
          max: 4,
          decimals: 2,
          engineMin: 0,
          engineMax: 10,
          default: 0.5,
        },
        Haze: { section: "density", label: "Haze", help: "Thin haze.", type: "float", min: 0, max: 1, default: 0.25, group: "Far" },
        Exposure: { section: "density", label: "Exposure", help: "Brightness.", type: "float", min: 0.25, max: 4, scale: "log", default: 1, group: "Far" },
        LightShafts: { section: "light", label: "Light shafts", help: "Sun shafts.", type: "bool", default: true },
        ShaftRange: {
          section: "light",
          label: "Shaft range",
          help: "How far the shafts reach.",
          type: "float",
          min: 30,
          max: 600,
          decimals: 0,
          unit: "yd",
          enabledWhen: [{ key: "LightShafts", is: true }],
          default: 235,
        },
        Lumiere: { section: "light", label: "Lumière des lampes", help: "Lamp light.", type: "float", default: 0.8 },
        FarClipMax: {
          section: "world",
          label: "View distance",
          help: "How far the game draws the world.",
          type: "viewDistance",
          min: 184,
          max: 1583.33,
          decimals: 0,
          unit: "yd",
          default: 1583,
        },
        Enable: { section: "engine", label: "Enable Duskglass", help: "Off draws the game without the mod.", type: "bool", default: true },
        PlainGame: { section: "engine", label: "Plain game", help: "Without the mod at once.", type: "bool", default: false },
        ToggleKey: { section: "hotkeys", label: "Toggle key", help: "Switches the mod.", type: "hotkey", default: "Ctrl+F12" },
        SpotKey: { section: "hotkeys", label: "Mark spot key", help: "Marks a place.", type: "hotkey", default: "Ctrl+F5" },
        DryZones: { section: "zones", label: "Dry zones", help: "Zone ids.", type: "zoneList", default: "3,17,400" },
      },
    },
    presets: {
      default: "ultra",
      presets: [
        { id: "performance", label: "Performance", help: "", values: { Quality: 1, LampCount: 12, Haze: 0.1, FarClipMax: 0 } },
        { id: "balanced", label: "Balanced", help: "", values: { Quality: 2, LampCount: 24, Haze: 0.2, FarClipMax: 1100 } },
        { id: "ultra", label: "Ultra", help: "", values: {} },
      ],
    },
    values: { Enable: "1", PlainGame: "0", ...values },
  };
}
