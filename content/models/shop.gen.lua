-- The shop's decorations in three grades each: the wall, the floor and the
-- interior pieces of slots 1 to 5. Each model stands where it belongs in the
-- shop (x across, the back wall at z = -ROOM_D / 2, the customers' spot at
-- the origin), so a decoration is placed at the world origin as it is.
-- One unit is 10 cm.

local kit = use("models/kit.lib.lua")
local S = kit.shapes
local sin, cos, pi = math.sin, math.cos, math.pi

local ROOM_W, ROOM_D, ROOM_H = 44, 30, 30
local BACK = -ROOM_D / 2
local GRADES = 3
local WINDOW_AT = {10, 12}   -- the window's foot on the back wall

-- The pieces are built about the decoration's pivot; its template
-- ("Scenes/NAME.json", group "Scenes") puts the model under a node named
-- after it at its place in the shop, so that node grows in place. glTF is
-- right-handed and the engine left-handed: a model comes in with x mirrored,
-- and so does its place.
local function write(name, pieces, at)
  local model = kit.model()
  model:part({name = name, pieces = pieces})
  model:write("models/" .. name .. ".gltf")
  local x, y, z = table.unpack(at or {0, 0, 0})
  write_file("Scenes/" .. name .. ".json", string.format(
    '{"name": "%s", "children": [{"name": "%s", "position": [%g, %g, %g], ' ..
    '"components": [{"type": "ModelInstance", "model": "models/%s.gltf"}]}]}\n',
    name, name, -x, y, z, name))
end

local function add(list, geo, colour) list[#list + 1] = {geo, colour} end

-- walls: the back wall and the two side walls ---------------------------------------------

local WALL_COLOURS = {"cream", "rose", "blue"}
for grade = 1, GRADES do
  local p = {}
  local wall, trim = WALL_COLOURS[grade], grade == 1 and "kraft" or "cream"
  add(p, S.box(ROOM_W, ROOM_H, 0.4):translate(0, 0, BACK - 0.2), wall)
  add(p, S.box(0.4, ROOM_H, ROOM_D):translate(-ROOM_W / 2 - 0.2, 0, 0), wall)
  add(p, S.box(0.4, ROOM_H, ROOM_D):translate(ROOM_W / 2 + 0.2, 0, 0), wall)
  add(p, S.box(ROOM_W, 0.8, 0.3):translate(0, 0, BACK + 0.1), grade == 1 and "wood_dark" or "wood")
  -- a window onto the street, with a box of flowers at the higher grades
  local wx, wy = WINDOW_AT[1], WINDOW_AT[2]
  add(p, S.box(7, 6, 0.1):translate(wx, wy, BACK + 0.05), "blue")
  add(p, S.band(S.rounded_rect_outline(7.4, 6.4, 0.2, 2), 0.5, 0):rotate(S.axis_angle(1, 0, 0, 90))
    :translate(wx, wy + 3, BACK + 0.3), grade == 3 and "cream" or "wood")
  add(p, S.box(0.3, 6, 0.2):translate(wx, wy, BACK + 0.2), grade == 3 and "cream" or "wood")
  add(p, S.box(7, 0.3, 0.2):translate(wx, wy + 3, BACK + 0.2), grade == 3 and "cream" or "wood")
  add(p, S.rounded_box(8, 0.4, 1.2, 0.15, 1):translate(wx, wy - 0.4, BACK + 0.6), grade == 3 and "cream" or "wood")
  if grade >= 2 then
    add(p, S.rounded_box(6, 1, 1, 0.2, 1):translate(wx, wy - 1.4, BACK + 0.6), "terracotta")
    for k = 0, 5 do
      add(p, S.sphere(0.45, 10, 6):translate(wx - 2.5 + k, wy - 0.1 + (k % 2) * 0.3, BACK + 0.6),
        ({"rose", "mustard", "paper"})[k % 3 + 1])
    end
  end
  if grade >= 2 then
    -- wainscot below a rail, and stripes above it
    add(p, S.box(ROOM_W, 8, 0.2):translate(0, 0, BACK + 0.05), grade == 2 and "sage" or "cream")
    add(p, S.rounded_box(ROOM_W, 0.4, 0.5, 0.15, 2):translate(0, 8, BACK + 0.1), trim)
    for x = -ROOM_W / 2 + 2, ROOM_W / 2 - 1, 4 do
      add(p, S.box(1.2, ROOM_H - 8.4, 0.06):translate(x, 8.4, BACK + 0.02), grade == 2 and "paper" or "blue_dark")
    end
  end
  if grade == 3 then
    -- panels on the wainscot, two framed pictures and a bunting garland
    for x = -ROOM_W / 2 + 3, ROOM_W / 2 - 2, 5 do
      add(p, S.band(S.rounded_rect_outline(3.6, 5.6, 0.4, 3), 0.25, 0):rotate(S.axis_angle(1, 0, 0, 90))
        :translate(x, 4, BACK + 0.2), "kraft")
    end
    for _, frame in ipairs({{-10, 15, "mustard", "sage"}, {10, 16, "terracotta", "rose"}}) do
      add(p, S.rounded_box(5, 4, 0.3, 0.1, 1):translate(frame[1], frame[2], BACK + 0.1), frame[3])
      add(p, S.box(4, 3, 0.1):translate(frame[1], frame[2] + 0.5, BACK + 0.35), "paper")
      add(p, S.extrude(S.heart_outline(1.6), 0.1, true):rotate(S.axis_angle(1, 0, 0, 90))
        :translate(frame[1], frame[2] + 2, BACK + 0.5), frame[4])
    end
    local flags = {"terracotta", "mustard", "sage", "rose", "plum", "cream"}
    for i = 0, 16 do
      local x = -ROOM_W / 2 + 2 + i * (ROOM_W - 4) / 16
      local y = ROOM_H - 4 - 1.5 * sin(pi * i / 16)
      add(p, S.extrude({{-0.7, 0}, {0.7, 0}, {0, 1.4}}, 0.05):rotate(S.axis_angle(1, 0, 0, 90))
        :translate(x, y, BACK + 0.4), flags[i % #flags + 1])
    end
  end
  write("wall_" .. grade, p)
end

-- floors ----------------------------------------------------------------------------------

local PLANK = 2.2
for grade = 1, GRADES do
  local p = {}
  if grade == 3 then
    -- checked tiles
    for i = 0, ROOM_W / 4 - 1 do
      for j = 0, ROOM_D / 4 - 1 do
        add(p, S.box(4, 0.2, 4):translate(-ROOM_W / 2 + 2 + i * 4, -0.2, BACK + 2 + j * 4),
          (i + j) % 2 == 0 and "cream" or "terracotta")
      end
    end
  else
    for i = 0, ROOM_W / PLANK - 1 do
      add(p, S.rounded_box(PLANK - 0.08, 0.2, ROOM_D, 0.04, 1):translate(-ROOM_W / 2 + PLANK / 2 + i * PLANK, -0.2, 0),
        i % 3 == 1 and "wood_dark" or "wood")
    end
  end
  if grade >= 2 then
    -- a round rug in front of the counter, bigger and patterned at grade 3
    local r = grade == 2 and 7 or 9
    add(p, S.cylinder(r, 0.08, 48), grade == 2 and "sage" or "mustard")
    add(p, S.band(S.circle_outline(r - 0.8, 48), 0.5, 0.09), "cream")
    if grade == 3 then
      add(p, S.band(S.circle_outline(r - 2.5, 48), 0.4, 0.09), "terracotta")
      add(p, S.extrude(S.star_outline(2.2, 1.0, 6), 0.02):translate(0, 0.08, 0), "cream")
    end
  end
  write("floor_" .. grade, p)
end

-- slot 1: a shelf on the back wall, left ----------------------------------------------------

local SHELF_AT = {-14, 0, BACK + 1.6}
local BOOK_COLOURS = {"terracotta", "sage", "mustard", "blue", "rose", "plum", "kraft"}
for grade = 1, GRADES do
  local p, x0, z0 = {}, 0, 0
  local boards = grade + 1
  local height = 6 + grade * 4
  add(p, S.rounded_box(0.5, height, 3, 0.1, 1):translate(x0 - 4, 0, z0), "wood_dark")
  add(p, S.rounded_box(0.5, height, 3, 0.1, 1):translate(x0 + 4, 0, z0), "wood_dark")
  for b = 0, boards do
    local y = b * (height - 0.5) / boards
    add(p, S.rounded_box(8.5, 0.4, 3, 0.1, 1):translate(x0, y, z0), "wood")
    if b < boards then
      -- a row of books, some leaning
      local x = x0 - 3.5
      local n = 0
      while x < x0 + (grade == 1 and 0 or 3) do
        n = n + 1
        local w, h = 0.45 + (n * 7 % 3) * 0.12, 2.2 + (n * 5 % 4) * 0.3
        add(p, S.rounded_box(w, h, 2.1, 0.06, 1):translate(x + w / 2, y + 0.4, z0),
          BOOK_COLOURS[(n + b * 3) % #BOOK_COLOURS + 1])
        x = x + w + 0.05
      end
    end
  end
  if grade >= 2 then
    add(p, S.cylinder(0.7, 1.2, 16, 0.9):translate(x0 + 2.6, height - 0.1, z0), "terracotta")
    for k = 0, 4 do
      local a = k / 5 * 2 * pi
      add(p, S.sphere(0.6, 10, 6):transform({scale = {0.6, 1.4, 0.6}, rotation = S.axis_angle(cos(a), 0, sin(a), 25),
        translation = {x0 + 2.6 + 0.4 * cos(a), height + 1.8, z0 + 0.4 * sin(a)}}), "sage")
    end
  end
  if grade == 3 then
    add(p, S.sphere(0.8, 14, 10):translate(x0 - 2.5, height + 0.6, z0), "blue")
    add(p, S.cylinder(0.9, 0.2, 14):translate(x0 - 2.5, height - 0.1, z0), "gold")
  end
  write("shelf_" .. grade, p, SHELF_AT)
end

-- slot 2: a potted plant, front right -------------------------------------------------------

local PLANT_AT = {15, 0, -4}
for grade = 1, GRADES do
  local p, x0, z0 = {}, 0, 0
  local pot = ({"kraft", "terracotta", "blue"})[grade]
  local size = 0.8 + grade * 0.35
  add(p, S.lathe({{0, 0}, {1.4 * size, 0}, {1.8 * size, 2.6 * size}, {1.95 * size, 2.6 * size},
    {1.95 * size, 3.0 * size}, {1.7 * size, 3.0 * size}, {1.7 * size, 2.7 * size}, {0, 2.7 * size}}, 24)
    :translate(x0, 0, z0), pot)
  local leaves = 4 + grade * 3
  for k = 0, leaves - 1 do
    local a = k * 137.5
    local tilt = 20 + (k % 3) * 15
    local leaf = S.sphere(0.9 * size, 12, 8):transform({scale = {0.55, 1.6, 0.25}})
      :translate(0, 1.4 * size, 0):rotate(S.qmul(S.axis_angle(0, 1, 0, a), S.axis_angle(1, 0, 0, tilt)))
    add(p, leaf:translate(x0, 2.7 * size, z0), k % 2 == 0 and "sage" or "sage_dark")
  end
  if grade == 3 then
    for k = 0, 4 do
      local a = k * 72
      add(p, S.sphere(0.35, 10, 6):translate(1.8 * cos(math.rad(a)), 5.6 + (k % 2) * 0.8, 1.8 * sin(math.rad(a)))
        :translate(x0, 0, z0), "rose")
    end
  end
  write("plant_" .. grade, p, PLANT_AT)
end

-- slot 3: the counter at the back, behind the customers' spot --------------------------------

local COUNTER_AT = {0, 0, -9}
for grade = 1, GRADES do
  local p, x0, z0 = {}, 0, 0
  local w = 12 + grade * 2
  local front = ({"kraft", "sage", "plum"})[grade]
  add(p, S.rounded_box(w, 8.4, 4, 0.3, 2):translate(x0, 0, z0), front)
  add(p, S.rounded_box(w + 1, 0.6, 4.8, 0.2, 2):translate(x0, 8.4, z0), "wood")
  if grade >= 2 then
    for x = -w / 2 + 1.5, w / 2 - 1.4, 3 do
      add(p, S.band(S.rounded_rect_outline(2.2, 5.6, 0.3, 3), 0.2, 0):rotate(S.axis_angle(1, 0, 0, 90))
        :translate(x0 + x, 3.9, z0 + 2.02), "cream")
    end
  end
  -- a till, and at the higher grades a jar of sweets and a bell
  add(p, S.rounded_box(2.4, 1.4, 1.8, 0.3, 2):translate(x0 + w / 2 - 2.5, 9, z0 - 0.5), "mustard")
  add(p, S.rounded_box(1.8, 0.8, 0.2, 0.1, 1):transform({rotation = S.axis_angle(1, 0, 0, -20),
    translation = {x0 + w / 2 - 2.5, 10.4, z0 - 0.9}}), "blue_dark")
  if grade >= 2 then
    add(p, S.cylinder(0.9, 1.8, 20):translate(x0 - w / 2 + 2, 9, z0), "paper")
    for k = 0, 6 do
      add(p, S.sphere(0.3, 8, 6):translate(x0 - w / 2 + 2 + 0.45 * cos(k), 9.4 + (k % 3) * 0.4, z0 + 0.45 * sin(k)),
        BOOK_COLOURS[k + 1])
    end
    add(p, S.cylinder(1.0, 0.3, 20):translate(x0 - w / 2 + 2, 10.8, z0), "terracotta")
  end
  if grade == 3 then
    add(p, S.lathe({{0.8, 0}, {0.8, 0.1}, {0.6, 0.3}, {0.45, 0.8}, {0.1, 1.1}, {0, 1.15}}, 20):translate(x0 + 1, 9, z0 + 0.8), "gold")
  end
  write("counter_" .. grade, p, COUNTER_AT)
end

-- slot 4: a ceiling lamp over the counter -----------------------------------------------------

local CEILING_AT = {0, ROOM_H, -6}
for grade = 1, GRADES do
  local p, x0, y0, z0 = {}, 0, 0, 0
  local lamps = grade == 3 and 3 or 1
  for k = 1, lamps do
    local x = x0 + (k - (lamps + 1) / 2) * 6
    local drop = 7 + (k % 2) * 1.5
    add(p, S.cylinder(0.06, drop, 6):translate(x, y0 - drop, z0), "ink")
    if grade == 1 then
      add(p, S.sphere(0.8, 14, 10):translate(x, y0 - drop - 0.6, z0), "paper")
    else
      local colour = ({"terracotta", "mustard", "sage"})[k]
      add(p, S.lathe({{2.2, 0}, {2.0, 0.1}, {1.2, 1.2}, {0.4, 2.0}, {0, 2.1}}, 28):translate(x, y0 - drop - 2.0, z0),
        grade == 2 and "sage" or colour)
      add(p, S.sphere(0.6, 12, 8):translate(x, y0 - drop - 1.6, z0), "paper")
    end
  end
  write("ceiling_lamp_" .. grade, p, CEILING_AT)
end

-- slot 5: a seat by the left wall ----------------------------------------------------------------

local SEAT_AT = {-15, 0, 4}
for grade = 1, GRADES do
  local p, x0, z0 = {}, 0, 0
  if grade == 1 then
    -- a wooden stool
    add(p, S.cylinder(2.0, 0.5, 24):translate(x0, 4.5, z0), "wood")
    for k = 0, 2 do
      local a = k / 3 * 2 * pi
      add(p, S.cylinder(0.25, 4.6, 8):rotate(S.axis_angle(cos(a + pi / 2), 0, sin(a + pi / 2), 8))
        :translate(x0 + 1.3 * cos(a), 0, z0 + 1.3 * sin(a)), "wood_dark")
    end
  else
    -- an armchair, plumper at grade 3 with a cushion
    local colour = grade == 2 and "blue" or "rose"
    add(p, S.rounded_box(6, 2.6, 5.5, 0.9, 3):translate(x0, 0.8, z0), colour)
    add(p, S.rounded_box(6, 5.5, 1.4, 0.6, 3):translate(x0, 0.8, z0 - 2.1), colour)
    add(p, S.rounded_box(1.2, 3.8, 5.5, 0.5, 3):translate(x0 - 3.2, 0.8, z0), colour)
    add(p, S.rounded_box(1.2, 3.8, 5.5, 0.5, 3):translate(x0 + 3.2, 0.8, z0), colour)
    for _, dx in ipairs({-2.6, 2.6}) do
      for _, dz in ipairs({-2.2, 2.2}) do
        add(p, S.cylinder(0.3, 0.8, 8, 0.2):translate(x0 + dx, 0, z0 + dz), "wood_dark")
      end
    end
    if grade == 3 then
      add(p, S.rounded_box(2.6, 2.6, 0.9, 0.4, 3):transform({rotation = S.axis_angle(1, 0, 0, -15),
        translation = {x0, 3.3, z0 - 1.0}}), "mustard")
      add(p, S.extrude(S.heart_outline(1.2), 0.1, true):rotate(S.axis_angle(1, 0, 0, 75)):translate(x0, 4.5, z0 - 0.4), "cream")
    end
  end
  write("seat_" .. grade, p, SEAT_AT)
end
