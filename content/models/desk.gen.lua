-- The desk the book lies on, its lamp and the stationery around it. One unit
-- is 10 cm; the desk top is at y = 0 so that the book and the props stand
-- on it as they are, and the desk itself reaches down below.

local kit = use("models/kit.lib.lua")
local S = kit.shapes
local sin, cos, pi = math.sin, math.cos, math.pi

local DESK_W, DESK_D, DESK_T, DESK_H = 14, 9, 0.5, 7.2
local MAT_W, MAT_D, GRID = 8, 6, 0.5

-- desk ---------------------------------------------------------------------------------

local desk = kit.model()
local legs = {}
for _, x in ipairs({-1, 1}) do
  for _, z in ipairs({-1, 1}) do
    legs[#legs + 1] = {S.cylinder(0.32, DESK_H - DESK_T, 12, 0.24)
      :translate(x * (DESK_W / 2 - 0.8), -DESK_H, z * (DESK_D / 2 - 0.8)), "wood_dark"}
  end
end
legs[#legs + 1] = {S.rounded_box(DESK_W, DESK_T, DESK_D, 0.15, 2):translate(0, -DESK_T, 0), "wood"}
legs[#legs + 1] = {S.rounded_box(DESK_W - 1.6, 1.2, DESK_D - 1.6, 0.1, 1):translate(0, -DESK_T - 1.2, 0), "wood_dark"}
legs[#legs + 1] = {S.rounded_box(4, 0.9, 0.12, 0.05, 1):translate(0, -DESK_T - 1.05, DESK_D / 2 - 0.8), "wood"}
legs[#legs + 1] = {S.sphere(0.16, 10, 6):translate(0, -DESK_T - 0.6, DESK_D / 2 - 0.66), "mustard"}
desk:part({name = "desk", pieces = legs})
-- a cutting mat with a grid, where the book opens
local mat = {{S.rounded_box(MAT_W, 0.04, MAT_D, 0.02, 1), "sage"}}
for x = -MAT_W / 2 + GRID, MAT_W / 2 - GRID + 1e-6, GRID do
  mat[#mat + 1] = {S.box(0.02, 0.004, MAT_D - 0.4):translate(x, 0.04, 0), "sage_dark"}
end
for z = -MAT_D / 2 + GRID, MAT_D / 2 - GRID + 1e-6, GRID do
  mat[#mat + 1] = {S.box(MAT_W - 0.4, 0.004, 0.02):translate(0, 0.04, z), "sage_dark"}
end
desk:part({name = "cutting_mat", parent = "desk", at = {0.6, 0, 0.4}, pieces = mat})
desk:write("models/desk.gltf")

-- lamp ---------------------------------------------------------------------------------

-- An angled desk lamp; "lamp_light" marks where the light sits in the shade.
local lamp = kit.model()
lamp:part({name = "lamp_base", pieces = {
  {S.lathe({{0, 0}, {1.0, 0}, {1.05, 0.1}, {0.95, 0.3}, {0.3, 0.4}, {0, 0.42}}, 28), "terracotta"},
  {S.sphere(0.18, 12, 8):translate(0, 0.45, 0), "mustard"},
}})
lamp:part({name = "lamp_arm_lower", parent = "lamp_base", at = {0, 0.45, 0}, turn = {0, 0, 18}, pieces = {
  {S.cylinder(0.08, 3.2, 10), "cream"}, {S.sphere(0.16, 12, 8):translate(0, 3.2, 0), "mustard"}}})
lamp:part({name = "lamp_arm_upper", parent = "lamp_arm_lower", at = {0, 3.2, 0}, turn = {0, 0, -95}, pieces = {
  {S.cylinder(0.07, 2.6, 10), "cream"}}})
lamp:part({name = "lamp_shade", parent = "lamp_arm_upper", at = {0, 2.6, 0}, turn = {0, 0, 57}, pieces = {
  {S.lathe({{1.1, -1.0}, {0.6, -0.3}, {0.35, 0.1}, {0.2, 0.25}, {0, 0.27}}, 28), "terracotta"},
  {S.lathe({{0.15, 0.18}, {0.3, 0.05}, {0.55, -0.32}, {1.05, -0.98}, {1.1, -1.0}}, 28), "cream"},
  {S.sphere(0.34, 14, 10):translate(0, -0.55, 0), "paper"},
  {S.cylinder(0.2, 0.2, 12):translate(0, 0.2, 0), "mustard"},
}})
lamp:part({name = "lamp_light", parent = "lamp_shade", at = {0, -0.6, 0}})
lamp:write("models/lamp.gltf")

-- stationery ---------------------------------------------------------------------------

local function prop(name, pieces)
  local model = kit.model()
  model:part({name = name, pieces = pieces})
  model:write("models/" .. name .. ".gltf")
end

-- a cup of pencils and a ruler
local cup = {{S.lathe({{0.5, 0}, {0.55, 0}, {0.6, 1.3}, {0.6, 1.3}, {0.52, 1.3}, {0.48, 0.1}, {0, 0.1}}, 24), "blue"},
  {S.torus(0.58, 0.04, 24, 6):translate(0, 0.9, 0), "cream"}}
local PENCILS = {"terracotta", "mustard", "sage", "rose", "plum"}
for i, colour in ipairs(PENCILS) do
  local a = (i - 1) / #PENCILS * 2 * pi
  local tilt = S.qmul(S.axis_angle(0, 1, 0, math.deg(a)), S.axis_angle(1, 0, 0, 10))
  cup[#cup + 1] = {S.cylinder(0.07, 1.6, 6):translate(0, 0.1, 0):rotate(tilt):translate(0.25 * cos(a), 0, 0.25 * sin(a)), colour}
  cup[#cup + 1] = {S.cone(0.07, 0.2, 6):translate(0, 1.7, 0):rotate(tilt):translate(0.25 * cos(a), 0, 0.25 * sin(a)), "cream"}
end
cup[#cup + 1] = {S.box(0.3, 2.2, 0.04):rotate(S.axis_angle(0, 0, 1, -8)):translate(-0.15, 0.1, -0.1), "mustard"}
prop("pencil_cup", cup)

-- a stack of washi tape rolls
local rolls = {}
for i, colour in ipairs({"rose", "sage", "mustard"}) do
  local y = (i - 1) * 0.26
  rolls[#rolls + 1] = {S.lathe({{0.25, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0.24}, {0.5, 0.24}, {0.25, 0.24}, {0.25, 0.24}, {0.25, 0}}, 28)
    :translate(0.06 * i, y, 0), colour}
end
prop("washi_rolls", rolls)

-- an ink pad in a tin
prop("ink_pad", {
  {S.rounded_box(1.4, 0.2, 0.9, 0.08, 2), "metal"},
  {S.rounded_box(1.2, 0.06, 0.7, 0.03, 1):translate(0, 0.18, 0), "plum"},
  {S.rounded_box(1.42, 0.12, 0.92, 0.06, 2):transform({rotation = S.axis_angle(1, 0, 0, -70),
    translation = {0, 0.2, -0.45}}), "terracotta"},
})

-- a stack of patterned papers
local papers = {}
for i, colour in ipairs({"kraft", "cream", "rose", "blue", "paper"}) do
  local skew = S.axis_angle(0, 1, 0, (i * 37) % 11 - 5)
  papers[#papers + 1] = {S.box(2.2, 0.025, 2.9):rotate(skew):translate(0, (i - 1) * 0.03, 0), colour}
end
prop("paper_stack", papers)

-- a glue stick
prop("glue_stick", {
  {S.cylinder(0.22, 0.9, 16), "mustard"},
  {S.cylinder(0.23, 0.5, 16):translate(0, 0.9, 0), "paper"},
  {S.sphere(0.05, 8, 6):translate(0, 1.4, 0), "mustard_dark"},
  {S.torus(0.225, 0.02, 16, 4):translate(0, 0.45, 0), "terracotta"},
})
