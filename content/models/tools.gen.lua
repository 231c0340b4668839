-- The page-decorating tools: tape strips and the tape dispenser, the seal
-- with its stamp, the label printer with its label, the hole punchers and
-- the knives. One unit is 10 cm, like the book.

local kit = use("models/kit.lib.lua")
local S = kit.shapes
local sin, pi = math.sin, math.pi

local function smooth(t) return t * t * (3 - 2 * t) end

-- tape -------------------------------------------------------------------------------

-- A strip runs from its pivot along the game's +x, so that scaling x by the
-- length lays it; its edges are straight, pinked or scalloped. The tool scales a strip
-- along its length only, so strips are made at the scale the book and the
-- dispenser stand at in the level (STRIP_SCALE), as wide as the dispenser's
-- roll there; four widths long, the pattern keeps its proportions.
local TAPE_WIDTH, TAPE_TEETH = 0.3, 16
local STRIP_SCALE = 0.45
local STRIP_WIDTH = TAPE_WIDTH * STRIP_SCALE
local STRIP_LENGTH = STRIP_WIDTH * 4
local TAPE_EDGES = {
  function() return 0 end,
  function(u) local f = (u * TAPE_TEETH) % 1 return 0.025 * (1 - math.abs(2 * f - 1)) end,
  function(u) return 0.022 * math.abs(sin(u * TAPE_TEETH * pi)) end,
}
for shape, edge in ipairs(TAPE_EDGES) do
  local outline, n = {}, TAPE_TEETH * 4
  -- glTF's -x is the game's +x (the game mirrors x), so the strip is laid out along -x here.
  for i = 0, n do outline[#outline + 1] = {-STRIP_LENGTH * i / n, STRIP_SCALE * (-TAPE_WIDTH / 2 + edge(i / n))} end
  for i = n, 0, -1 do outline[#outline + 1] = {-STRIP_LENGTH * i / n, STRIP_SCALE * (TAPE_WIDTH / 2 - edge(i / n))} end
  local strip = kit.model()
  strip:part({name = "packaging_tape_plane_00" .. shape, pieces = {{S.extrude(outline, 0.0008), "paper"}}})
  strip:write("models/packaging_tape_plane_00" .. shape .. ".gltf")
end

-- The dispenser: a holder with a serrated cutter and one roll per shape; a
-- roll turns about its own z as tape comes off. The tape is each roll's
-- first material, so the chosen pattern shows on it.
local ROLL_OUTER, ROLL_INNER, ROLL_WIDTH = 0.42, 0.24, TAPE_WIDTH
local dispenser = kit.model()
dispenser:part({name = "tape_dispenser", pieces = {
  {S.extrude(S.rounded_rect_outline(1.2, 0.9, 0.3, 5), 0.05):rotate(S.axis_angle(1, 0, 0, 90))
    :translate(-0.1, 0.45, ROLL_WIDTH / 2 + 0.07), "terracotta"},
  {S.extrude(S.rounded_rect_outline(1.2, 0.9, 0.3, 5), 0.05):rotate(S.axis_angle(1, 0, 0, 90))
    :translate(-0.1, 0.45, -ROLL_WIDTH / 2 - 0.02), "terracotta"},
  {S.cylinder(0.06, ROLL_WIDTH + 0.12, 12):rotate(S.axis_angle(1, 0, 0, 90)):translate(0, 0.45, -ROLL_WIDTH / 2 - 0.06), "mustard"},
  {S.rounded_box(0.9, 0.16, ROLL_WIDTH + 0.14, 0.06, 2):translate(-0.35, -0.05, 0), "terracotta"},
  {S.rounded_box(0.22, 0.7, ROLL_WIDTH + 0.04, 0.08, 2):transform({rotation = S.axis_angle(0, 0, 1, 25),
    translation = {-0.75, -0.5, 0}}), "ink"},
}})
for i = 0, 9 do
  local z = -ROLL_WIDTH / 2 + ROLL_WIDTH * (i + 0.5) / 10
  dispenser:part({name = "cutter_tooth_" .. i, parent = "tape_dispenser", at = {0.55, 0.05, z},
    pieces = {{S.cone(0.025, 0.08, 4):rotate(S.axis_angle(0, 0, 1, -70)), "metal"}}})
end
local CORES = {"cream", "rose", "sage"}
for shape = 1, #TAPE_EDGES do
  local roll_profile = {{ROLL_INNER, -ROLL_WIDTH / 2}, {ROLL_OUTER, -ROLL_WIDTH / 2}, {ROLL_OUTER, -ROLL_WIDTH / 2},
    {ROLL_OUTER, ROLL_WIDTH / 2}, {ROLL_OUTER, ROLL_WIDTH / 2}, {ROLL_INNER, ROLL_WIDTH / 2}}
  local core = S.lathe({{ROLL_INNER, ROLL_WIDTH / 2 + 0.005}, {ROLL_INNER - 0.05, ROLL_WIDTH / 2 + 0.005},
    {ROLL_INNER - 0.05, ROLL_WIDTH / 2 + 0.005}, {ROLL_INNER - 0.05, -ROLL_WIDTH / 2 - 0.005},
    {ROLL_INNER - 0.05, -ROLL_WIDTH / 2 - 0.005}, {ROLL_INNER, -ROLL_WIDTH / 2 - 0.005}}, 32)
  local axis = S.axis_angle(1, 0, 0, 90)
  dispenser:part({name = "tape_roll_0" .. shape, parent = "tape_dispenser", at = {0, 0.45, 0}, pieces = {
    {S.lathe(roll_profile, 32):rotate(axis), "paper"},
    {core:rotate(axis), CORES[shape]},
    -- the loose end, running to the cutter
    {S.box(0.32, 0.004, ROLL_WIDTH):transform({rotation = S.axis_angle(0, 0, 1, -55), translation = {0.3, -0.3, 0}}),
      "paper"},
  }})
end
dispenser:write("models/tape_dispenser.gltf")

-- page items -----------------------------------------------------------------------

-- The picture of a sticker, title or dried flower: a square lying flat,
-- cut from the picture by its alpha; the colour handle of a title, a small
-- round button beside it. The player looks at the page from its -z side
-- (the level's camera stands at -z, looking towards +z), and the game mirrors
-- glTF's x, so the picture's top lies towards +z and its u runs along glTF's
-- -x: text reads the right way round.
local function picture_plane(size)
  local geo, h = S.geometry(), size / 2
  geo:vertex(h, 0, h, 0, 1, 0, 0, 0)
  geo:vertex(-h, 0, h, 0, 1, 0, 1, 0)
  geo:vertex(-h, 0, -h, 0, 1, 0, 1, 1)
  geo:vertex(h, 0, -h, 0, 1, 0, 0, 1)
  geo:quad(0, 3, 2, 1)
  return geo
end
local item = kit.model()
item:part({name = "item_plane", pieces = {{picture_plane(0.6), "paper"}}})
item:write("models/item_plane.gltf")
local handle = kit.model()
handle:part({name = "item_handle", pieces = {
  {S.cylinder(0.09, 0.03, 24), "paper"},
  {S.cylinder(0.065, 0.04, 24), "terracotta"},
}})
handle:write("models/item_handle.gltf")

-- seal -----------------------------------------------------------------------------

-- The prop follows the finger; its arm holds the chosen seal a finger's
-- breadth straight above its preview face, leaning a little, and presses it
-- down at the arm's rest (identity at the origin), so the stamp lands where
-- the seal was seen. The stamp is a little smaller than a sticker, and the
-- handle a little taller than the face is wide, as a desk stamp is.
local SEAL_FACE = 0.5
local HOVER_AT, HOVER_TURN = {0, 0.3, 0}, {0, 0, -8}
local HANDLE = SEAL_FACE / 0.6
local seal = kit.model()
seal:part({name = "seal_prop"})
seal:part({name = "seal_arm", parent = "seal_prop", at = HOVER_AT, turn = HOVER_TURN})
local function seal_model(name, face_outline, handle, base)
  local profile = {}
  for i, point in ipairs({{0.16, 0}, {0.12, 0.08}, {0.1, 0.36}, {0.19, 0.56}, {0.22, 0.68}, {0.15, 0.8}, {0, 0.83}}) do
    profile[i] = {point[1] * HANDLE, point[2] * HANDLE}
  end
  seal:part({name = name, parent = "seal_arm", pieces = {
    {S.extrude(face_outline, 0.05), "rose_dark"},
    {S.extrude(face_outline, 0.12):transform({scale = {1.08, 1, 1.08}, translation = {0, 0.05, 0}}), base},
    {S.lathe(profile, 24):translate(0, 0.17, 0), handle},
    {S.torus(0.1, 0.025, 20, 6):translate(0, 0.24, 0), "gold"},
  }})
end
seal_model("seal_round", S.circle_outline(SEAL_FACE / 2, 32), "wood", "wood_dark")
seal_model("seal_heart", S.heart_outline(SEAL_FACE * 1.2, 40), "rose", "plum")
seal_model("seal_square", S.rounded_rect_outline(SEAL_FACE, SEAL_FACE, 0.08, 4), "blue", "blue_dark")
seal:part({name = "seal_preview", parent = "seal_prop", pieces = {{S.plane(SEAL_FACE, SEAL_FACE, 1, 1), "paper"}}})
-- The stamp in one go: down, a squash on the paper, and back up.
local stamp = seal:clip("stamp")
local STAMP_LENGTH = 1.2
stamp:move("seal_arm", kit.sample(STAMP_LENGTH, 24, function(t)
  local down = t < 0.4 and smooth(t / 0.4) or (t < 0.6 and 1 or 1 - smooth((t - 0.6) / 0.4))
  return HOVER_AT[1] * (1 - down), HOVER_AT[2] * (1 - down), 0
end))
stamp:turn("seal_arm", kit.sample(STAMP_LENGTH, 24, function(t)
  local down = t < 0.4 and smooth(t / 0.4) or (t < 0.6 and 1 or 1 - smooth((t - 0.6) / 0.4))
  return 0, 0, HOVER_TURN[3] * (1 - down)
end))
stamp:scale("seal_arm", kit.sample(STAMP_LENGTH, 24, function(t)
  local squash = (t > 0.38 and t < 0.62) and 0.06 * sin((t - 0.38) / 0.24 * pi) or 0
  return 1 + squash, 1 - squash * 1.5, 1 + squash
end))
seal:clip("hover"):move("seal_arm", kit.sample(2.0, 12, function(t)
  return HOVER_AT[1], HOVER_AT[2] + 0.05 * sin(t * 2 * pi), 0
end)):turn("seal_arm", kit.sample(2.0, 12, function(t) return 3 * sin(t * 2 * pi), 0, HOVER_TURN[3] end))
seal:write("models/seal.gltf")

local printed = kit.model()
printed:part({name = "seal_stamp"})
printed:part({name = "tags_plane_001", parent = "seal_stamp", at = {0, 0.001, 0},
  pieces = {{S.plane(SEAL_FACE, SEAL_FACE, 1, 1), "paper"}}})
printed:write("models/seal_stamp.gltf")

-- label printer ------------------------------------------------------------------------

-- A chunky label maker; the label strip is skinned between "Bone001" at the
-- slot and "Bone002" at its tip, so moving the tip feeds the strip out.
local LABEL_LENGTH, LABEL_WIDTH, LABEL_CELLS = 1.6, 0.42, 16
local SLOT = {0, 0.55, 0.7}
local printer = kit.model()
printer:part({name = "printer", pieces = {
  {S.rounded_box(2.0, 1.0, 1.5, 0.22, 3), "mustard"},
  {S.rounded_box(1.7, 0.1, 0.6, 0.05, 2):translate(0, 1.0, -0.3), "cream"},
  {S.rounded_box(0.9, 0.08, 0.45, 0.05, 2):translate(-0.2, 1.0, 0.35), "blue_dark"},
  {S.rounded_box(0.6, 0.06, 0.14, 0.03, 1):translate(SLOT[1], SLOT[2] - 0.05, SLOT[3] + 0.04), "ink"},
}})
for row = 0, 1 do
  for col = 0, 4 do
    printer:part({name = "key_" .. row .. col, parent = "printer", at = {-0.6 + col * 0.3, 1.1, -0.45 + row * 0.3},
      pieces = {{S.rounded_box(0.22, 0.08, 0.2, 0.04, 1), (row + col) % 3 == 0 and "terracotta" or "paper"}}})
  end
end
printer:part({name = "print_button", parent = "printer", at = {0.62, 1.0, 0.35},
  pieces = {{S.cylinder(0.16, 0.1, 16), "terracotta"}}})
printer:part({name = "Bone001", parent = "printer", at = SLOT})
printer:part({name = "Bone002", parent = "Bone001", at = {0, 0, LABEL_LENGTH}})
printer:part({name = "plane", parent = "Bone002", at = {0, 0.01, -LABEL_LENGTH / 2}})
printer:part({name = "canvas", parent = "plane"})
printer:part({name = "text", parent = "canvas"})
local strip = S.plane(LABEL_WIDTH, LABEL_LENGTH, 1, LABEL_CELLS):translate(SLOT[1], SLOT[2], SLOT[3] + LABEL_LENGTH / 2)
strip:skin(function(_, _, z)
  local t = math.max(0, math.min(1, (z - SLOT[3]) / LABEL_LENGTH))
  return {0, 1}, {1 - t, t}
end)
local label_skin = printer:skin({"Bone001", "Bone002"}, "Bone001")
printer.doc:node({name = "text_plane_002", parent = "printer", skin = label_skin,
  mesh = printer.doc:mesh("text_plane_002", {{geometry = strip, material = printer:material("paper")}})})

local IN = 0.02       -- the tip just inside the slot: no label shows
local SHOW_TILT = 30  -- degrees the shown label leans towards the viewer
local function label_clip(name, length, samples, f)
  local c = printer:clip(name)
  local tip, tip_turn, root, root_turn, body = {}, {}, {}, {}, {}
  for i = 0, samples do
    local t = i / samples
    local p = f(t)
    local time = length * t
    tip[#tip + 1] = {time, 0, p.tip_y or 0, p.out}
    tip_turn[#tip_turn + 1] = {time, p.tip_turn or 0, 0, 0}
    root[#root + 1] = {time, SLOT[1], SLOT[2] + (p.lift or 0), SLOT[3] + (p.forward or 0)}
    root_turn[#root_turn + 1] = {time, p.root_turn or 0, 0, 0}
    body[#body + 1] = {time, 1 + (p.squash or 0), 1 - (p.squash or 0), 1 + (p.squash or 0)}
  end
  c:move("Bone002", tip):turn("Bone002", tip_turn):move("Bone001", root):turn("Bone001", root_turn):scale("printer", body)
end
label_clip("ready", 0.5, 10, function(t) return {out = IN, squash = 0.05 * sin(t * pi)} end)
label_clip("work", 1.6, 24, function(t)
  return {out = IN + (LABEL_LENGTH - IN) * smooth(t), squash = 0.02 * sin(t * pi * 8)}
end)
label_clip("tear", 0.4, 10, function(t)
  return {out = LABEL_LENGTH, tip_y = 0.06 * sin(t * pi), tip_turn = -12 * sin(t * pi), forward = 0.08 * smooth(t)}
end)
label_clip("show", 0.8, 16, function(t)
  local e = smooth(t)
  return {out = LABEL_LENGTH, forward = 0.08 + 0.3 * e, lift = 1.3 * e, root_turn = SHOW_TILT * e}
end)
label_clip("show_idle", 1.5, 15, function(t)
  return {out = LABEL_LENGTH, forward = 0.38, lift = 1.3 + 0.05 * sin(t * 2 * pi), root_turn = SHOW_TILT + 3 * sin(t * 2 * pi)}
end)
printer:write("models/printer.gltf")

local label = kit.model()
label:part({name = "printer_label", pieces = {
  {S.extrude(S.rounded_rect_outline(LABEL_LENGTH, LABEL_WIDTH, 0.06, 3), 0.006), "paper"}}})
label:write("models/printer_label.gltf")

-- hole punchers -----------------------------------------------------------------------

-- A desk punch whose die sits at its origin, its mouth open towards +x where
-- the page edge goes; "attack" presses the lever, "idle" rests it.
local PUNCH_SHAPES = {
  puncher_circle = {S.circle_outline(0.12, 24), "terracotta"},
  puncher_heart = {S.heart_outline(0.3, 32), "rose"},
  puncher_star = {S.star_outline(0.15, 0.07, 5), "mustard"},
}
for _, name in ipairs({"puncher_circle", "puncher_heart", "puncher_star"}) do
  local shape, colour = PUNCH_SHAPES[name][1], PUNCH_SHAPES[name][2]
  local punch = kit.model()
  punch:part({name = "puncher", pieces = {
    {S.rounded_box(1.5, 0.12, 0.9, 0.05, 2):translate(-0.45, -0.16, 0), "ink"},
    {S.rounded_box(0.6, 0.5, 0.7, 0.12, 2):translate(-0.85, -0.1, 0), colour},
    {S.extrude(shape, 0.02):translate(0, -0.05, 0), "metal"},
  }})
  punch:part({name = "lever", parent = "puncher", at = {-0.95, 0.42, 0}, turn = {0, 0, -8}, pieces = {
    {S.rounded_box(1.35, 0.14, 0.6, 0.07, 2):translate(0.62, 0, 0), colour},
    {S.extrude(shape, 0.04):translate(0.95, 0.14, 0), "paper"},
    {S.cylinder(0.09, 0.12, 12):rotate(S.axis_angle(0, 0, 1, 180)):translate(0.95, 0.0, 0), "metal"},
  }})
  local attack = punch:clip("attack")
  attack:turn("lever", kit.sample(0.45, 18, function(t)
    local press = t < 0.35 and smooth(t / 0.35) or 1 - smooth((t - 0.35) / 0.65) * 1.0
    return 0, 0, -8 - 16 * press + (t > 0.7 and 2 * sin((t - 0.7) / 0.3 * pi * 2) or 0)
  end))
  attack:scale("puncher", kit.sample(0.45, 18, function(t)
    local squash = t > 0.25 and t < 0.55 and 0.05 * sin((t - 0.25) / 0.3 * pi) or 0
    return 1 + squash, 1 - squash, 1 + squash
  end))
  punch:clip("idle"):turn("lever", {{0, 0, 0, -8}, {1, 0, 0, -8}}):scale("puncher", {{0, 1}, {1, 1}})
  punch:write("models/" .. name .. ".gltf")
end

-- knives ---------------------------------------------------------------------------

-- Each knife's tip is at its origin, the handle rising behind it; "attack"
-- leans it into the cut and saws a little, "idle" lifts it.
local function knife(name, handle, blade, extra)
  local model = kit.model()
  model:part({name = "knife"})
  model:part({name = "grip", parent = "knife", turn = {0, 0, 35}, pieces = {handle, blade, extra}})
  model:clip("attack"):turn("grip", kit.sample(0.6, 12, function(t)
    return 0, 4 * sin(t * 2 * pi), 50 + 3 * sin(t * 4 * pi)
  end)):move("grip", kit.sample(0.6, 12, function(t) return 0, 0, 0 end))
  model:clip("idle"):turn("grip", kit.sample(1.6, 8, function(t) return 0, 0, 35 + 3 * sin(t * 2 * pi) end))
    :move("grip", kit.sample(1.6, 8, function(t) return 0, 0.12 + 0.04 * sin(t * 2 * pi), 0 end))
  model:write("models/" .. name .. ".gltf")
end
-- a snap-off cutter
knife("knife_cutter",
  {S.rounded_box(0.22, 1.3, 0.16, 0.07, 2):translate(0, 0.35, 0), "terracotta"},
  {S.extrude({{-0.07, 0.14}, {0.05, 0}, {0.07, 0.45}, {-0.07, 0.45}}, 0.012):rotate(S.axis_angle(1, 0, 0, -90)), "metal"},
  {S.rounded_box(0.1, 0.14, 0.2, 0.03, 1):translate(0, 1.0, 0), "mustard"})
-- a round rolling cutter
knife("knife_roller",
  {S.cylinder(0.1, 1.2, 16, 0.13):translate(0, 0.42, 0), "sage"},
  {S.cylinder(0.3, 0.02, 32):rotate(S.axis_angle(1, 0, 0, 90)):translate(0, 0.3, 0.01), "metal"},
  {S.rounded_box(0.16, 0.34, 0.1, 0.04, 1):translate(0, 0.25, -0.06), "sage_dark"})
-- a craft pen knife
knife("knife_pen",
  {S.cylinder(0.09, 1.3, 16):translate(0, 0.3, 0), "plum"},
  {S.cone(0.05, 0.3, 4):rotate(S.axis_angle(1, 0, 0, 180)):translate(0, 0.3, 0), "metal"},
  {S.cylinder(0.1, 0.12, 16):translate(0, 0.25, 0), "gold"})
