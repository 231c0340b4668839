-- The shop's three customers: chunky, round, skinned on a small skeleton,
-- with faces that blink and smile. Each carries the book at its "book" mount
-- in both hands. The body clips walk in and out, idle and cheer; the face
-- below "Heand_piont" has clips of its own in NAME_head.gltf, whose top node
-- "face" is the one below "Heand_piont", so an animator there plays them.
-- One unit is 10 cm; a customer stands about 11 units tall, facing +z.

local kit = use("models/kit.lib.lua")
local S = kit.shapes
local sin, pi, abs = math.sin, math.pi, math.abs

local HIP_Y, SPINE_UP, CHEST_UP, NECK_UP, HEAD_UP = 3.2, 0.8, 1.4, 1.0, 0.3
local SHOULDER_X, SHOULDER_UP, ARM_LENGTH = 1.55, 0.75, 2.1
local LEG_X, LEG_DOWN, LEG_LENGTH = 0.85, 0.2, 2.6
local HEAD_RADIUS, HEAD_CENTRE = 2.25, 2.05   -- the head's centre above the head joint
local WALK_FROM, WALK_TO = -7.0, 7.0          -- where the walks start and end, along x
local STEPS_PER_SECOND = 2.2

local CUSTOMERS = {
  {name = "customer_01", skin = "skin", clothes = "mustard", trim = "terracotta", shoes = "ink", hair = "kraft_dark",
   style = "bob"},
  {name = "customer_02", skin = "skin_tan", clothes = "sage", trim = "cream", shoes = "wood_dark", hair = "cream",
   style = "grandpa"},
  {name = "customer_03", skin = "skin_deep", clothes = "blue", trim = "mustard", shoes = "terracotta", hair = "plum",
   style = "beanie"},
}

-- the skeleton: name, parent, offset from the parent
local BONES = {
  {"customer_root", nil, {0, 0, 0}},
  {"hips", "customer_root", {0, HIP_Y, 0}},
  {"spine", "hips", {0, SPINE_UP, 0}},
  {"chest", "spine", {0, CHEST_UP, 0}},
  {"neck", "chest", {0, NECK_UP, 0}},
  {"head", "neck", {0, HEAD_UP, 0}},
  {"arm_l", "chest", {SHOULDER_X, SHOULDER_UP, 0}},
  {"hand_l", "arm_l", {0, -ARM_LENGTH, 0}},
  {"arm_r", "chest", {-SHOULDER_X, SHOULDER_UP, 0}},
  {"hand_r", "arm_r", {0, -ARM_LENGTH, 0}},
  {"leg_l", "hips", {LEG_X, -LEG_DOWN, 0}},
  {"foot_l", "leg_l", {0, -LEG_LENGTH, 0}},
  {"leg_r", "hips", {-LEG_X, -LEG_DOWN, 0}},
  {"foot_r", "leg_r", {0, -LEG_LENGTH, 0}},
}
local JOINT = {}
for i, bone in ipairs(BONES) do JOINT[bone[1]] = i - 1 end

local WORLD = {}
for _, bone in ipairs(BONES) do
  local base = bone[2] and WORLD[bone[2]] or {0, 0, 0}
  WORLD[bone[1]] = {base[1] + bone[3][1], base[2] + bone[3][2], base[3] + bone[3][3]}
end
local HEAD_Y = WORLD.head[2] + HEAD_CENTRE

-- the body, in the rest pose -----------------------------------------------------

local function torso_weights(_, y)
  local chest, spine = WORLD.chest[2], WORLD.spine[2]
  if y >= chest then return {JOINT.chest}, {1} end
  if y >= spine then
    local t = (y - spine) / (chest - spine)
    return {JOINT.spine, JOINT.chest}, {1 - t, t}
  end
  local t = math.max(0, (y - WORLD.hips[2] + 0.5) / (spine - WORLD.hips[2] + 0.5))
  return {JOINT.hips, JOINT.spine}, {1 - t, t}
end

local function body(c)
  local pieces = {}
  local function add(geo, colour, joint)
    pieces[#pieces + 1] = {type(joint) == "function" and geo:skin(joint) or geo:skin({JOINT[joint]}), colour}
  end
  -- a pear-shaped body in the clothes' colour, with a trim at the hem
  add(S.lathe({{0, 2.55}, {1.6, 2.6}, {2.1, 3.2}, {2.2, 4.2}, {2.0, 5.3}, {1.55, 6.1}, {0.8, 6.55}, {0, 6.7}}, 28),
    c.clothes, torso_weights)
  add(S.torus(2.08, 0.16, 28, 8):translate(0, 3.0, 0), c.trim, torso_weights)
  add(S.sphere(0.22, 10, 6):translate(0, 4.6, 2.13), c.trim, torso_weights)
  add(S.sphere(0.22, 10, 6):translate(0, 3.8, 2.2), c.trim, torso_weights)
  -- the head, a little squashed, and its hair
  add(S.sphere(HEAD_RADIUS, 28, 18):transform({scale = {1.05, 0.95, 1}, translation = {0, HEAD_Y, 0}}), c.skin, "head")
  add(S.sphere(0.35, 10, 8):translate(HEAD_RADIUS * 1.02, HEAD_Y, 0), c.skin, "head")
  add(S.sphere(0.35, 10, 8):translate(-HEAD_RADIUS * 1.02, HEAD_Y, 0), c.skin, "head")
  add(S.cylinder(0.6, 0.8, 12):translate(0, WORLD.neck[2] - 0.1, 0), c.skin, "neck")
  if c.style == "bob" then
    -- a bob with a fringe: a cap over the back and top, bangs in front
    add(S.sphere(HEAD_RADIUS * 1.1, 28, 18):transform({scale = {1.1, 1.02, 1.0}, translation = {0, HEAD_Y + 0.2, -0.8}}),
      c.hair, "head")
    add(S.rounded_box(3.6, 0.7, 1.2, 0.3, 2):transform({rotation = S.axis_angle(1, 0, 0, -25),
      translation = {0, HEAD_Y + 1.3, 1.3}}), c.hair, "head")
    add(S.torus(0.35, 0.14, 12, 6):rotate(S.axis_angle(0, 0, 1, 90)):translate(1.3, HEAD_Y + 1.9, 0.6), "rose", "head")
  elseif c.style == "grandpa" then
    -- white tufts over the ears, a moustache and round glasses
    for _, side in ipairs({-1, 1}) do
      add(S.sphere(0.8, 12, 8):translate(side * 1.95, HEAD_Y + 0.3, -0.5), c.hair, "head")
      add(S.sphere(0.6, 12, 8):translate(side * 1.5, HEAD_Y + 1.2, -0.9), c.hair, "head")
      add(S.torus(0.48, 0.07, 20, 6):rotate(S.axis_angle(1, 0, 0, 90)):translate(side * 0.75, HEAD_Y + 0.35, 2.18),
        "gold", "head")
    end
    add(S.rounded_box(1.5, 0.35, 0.4, 0.15, 2):translate(0, HEAD_Y - 0.75, 2.05), c.hair, "head")
    add(S.box(0.5, 0.06, 0.06):translate(0, HEAD_Y + 0.38, 2.24), "gold", "head")
  else
    -- a knitted beanie with a pompom
    add(S.lathe({{HEAD_RADIUS * 0.9, 0}, {HEAD_RADIUS * 1.12, 0}, {HEAD_RADIUS * 1.12, 0}, {HEAD_RADIUS * 1.12, 0.6},
      {HEAD_RADIUS * 1.05, 0.6}, {HEAD_RADIUS, 1.3},
      {HEAD_RADIUS * 0.7, 2.0}, {0, 2.45}}, 28):translate(0, HEAD_Y + 0.6, 0), c.hair, "head")
    add(S.sphere(0.55, 12, 8):translate(0, HEAD_Y + 3.0, 0), "cream", "head")
  end
  -- arms: sleeves to the wrist, round hands
  for _, side in ipairs({"l", "r"}) do
    local x = side == "l" and SHOULDER_X or -SHOULDER_X
    local shoulder = WORLD["arm_" .. side][2]
    add(S.cylinder(0.55, ARM_LENGTH, 12, 0.45):rotate(S.axis_angle(1, 0, 0, 180)):translate(x, shoulder + 0.1, 0),
      c.clothes, "arm_" .. side)
    add(S.sphere(0.56, 12, 8):translate(x, shoulder, 0), c.clothes, "arm_" .. side)
    add(S.sphere(0.58, 12, 8):translate(x, shoulder - ARM_LENGTH - 0.2, 0), c.skin, "hand_" .. side)
    local lx = side == "l" and LEG_X or -LEG_X
    local hip = WORLD["leg_" .. side][2]
    add(S.cylinder(0.62, LEG_LENGTH - 0.1, 12):rotate(S.axis_angle(1, 0, 0, 180)):translate(lx, hip + 0.2, 0),
      c.trim, "leg_" .. side)
    add(S.rounded_box(1.2, 0.6, 1.7, 0.28, 2):translate(lx, 0, 0.3), c.shoes, "foot_" .. side)
  end
  return pieces
end

-- The face lives on nodes below "Heand_piont" at the head's centre, facing +z.
local FACE = {
  {"eye_l", {0.72, 0.3, HEAD_RADIUS - 0.08}}, {"eye_r", {-0.72, 0.3, HEAD_RADIUS - 0.08}},
  {"brow_l", {0.75, 0.95, HEAD_RADIUS - 0.2}}, {"brow_r", {-0.75, 0.95, HEAD_RADIUS - 0.2}},
  {"cheek_l", {1.35, -0.35, HEAD_RADIUS - 0.45}}, {"cheek_r", {-1.35, -0.35, HEAD_RADIUS - 0.45}},
  {"mouth", {0, -0.55, HEAD_RADIUS - 0.06}}, {"mouth_sad", {0, -0.6, HEAD_RADIUS - 0.06}, 0},
  {"mouth_open", {0, -0.5, HEAD_RADIUS - 0.07}, 0},
}

local function smile(width, thickness, down)
  -- a crescent in the x, y plane, bending up (or down when sad)
  local outline, n = {}, 12
  for i = 0, n do
    local a = pi * i / n
    outline[#outline + 1] = {math.cos(a) * width, (down and -1 or 1) * sin(a) * width * 0.5}
  end
  for i = n, 0, -1 do
    local a = pi * i / n
    outline[#outline + 1] = {math.cos(a) * width * 0.8, (down and -1 or 1) * (sin(a) * width * 0.5 - thickness)}
  end
  return S.extrude(outline, 0.08):rotate(S.axis_angle(1, 0, 0, 90))
end

local function face_piece(name, c)
  local turn_out = S.axis_angle(1, 0, 0, 90)   -- extrusions face +z
  if name:find("eye") then
    return {{S.sphere(0.3, 12, 8):transform({scale = {0.85, 1.15, 0.45}}), "ink"},
            {S.sphere(0.09, 8, 6):translate(0.08, 0.12, 0.12), "paper"}}
  elseif name:find("brow") then
    return {{S.rounded_box(0.55, 0.12, 0.1, 0.05, 1), c.style == "grandpa" and "cream" or "ink"}}
  elseif name:find("cheek") then
    return {{S.sphere(0.38, 12, 6):transform({scale = {1, 0.6, 0.3}}), "blush"}}
  elseif name == "mouth" then
    return {{smile(0.42, 0.1), "ink"}}
  elseif name == "mouth_sad" then
    return {{smile(0.32, 0.09, true):translate(0, -0.2, 0), "ink"}}
  else
    return {{S.extrude({{-0.38, 0}, {0.38, 0}, {0.3, 0.25}, {0, 0.34}, {-0.3, 0.25}}, 0.09):rotate(turn_out), "rose_dark"}}
  end
end

-- The head and face tilt slightly up the sphere, so each part sits on it.
local function face_nodes(model, parent, c, with_meshes)
  model:part({name = "face", parent = parent})
  for _, entry in ipairs(FACE) do
    model:part({name = entry[1], parent = "face", at = entry[2], scale = entry[3],
      pieces = with_meshes and face_piece(entry[1], c) or nil})
  end
end

-- poses and clips -----------------------------------------------------------------

-- A pose names, per bone, a turn in degrees {x, y, z}; root and hips may
-- also move. Missing bones stand at rest.
local ANIMATED = {"customer_root", "hips", "spine", "chest", "neck", "head", "arm_l", "hand_l", "arm_r", "hand_r",
  "leg_l", "leg_r", "foot_l", "foot_r"}
local HOLD_L, HOLD_R = {-62, 0, -14}, {-62, 0, 14}   -- both hands on the book

local function clip(model, name, length, samples, pose)
  local c = model:clip(name)
  local turns, moves, scales = {}, {root = {}, hips = {}}, {mouth = {}, mouth_sad = {}, chest = {}}
  for _, bone in ipairs(ANIMATED) do turns[bone] = {} end
  for i = 0, samples do
    local t = i / samples
    local p = pose(t, length * t)
    for _, bone in ipairs(ANIMATED) do
      local turn = p[bone] or {0, 0, 0}
      table.insert(turns[bone], {length * t, turn[1], turn[2], turn[3]})
    end
    local root = p.root or {0, 0, 0}
    table.insert(moves.root, {length * t, root[1], root[2], root[3]})
    table.insert(moves.hips, {length * t, 0, HIP_Y + (p.bob or 0), 0})
    local sad = p.sad and 1 or 0
    table.insert(scales.mouth, {length * t, 1 - sad})
    table.insert(scales.mouth_sad, {length * t, sad})
    table.insert(scales.chest, {length * t, 1, 1 + (p.breath or 0), 1})
  end
  for _, bone in ipairs(ANIMATED) do c:turn(bone, turns[bone]) end
  c:move("customer_root", moves.root):move("hips", moves.hips)
  c:scale("mouth", scales.mouth, true):scale("mouth_sad", scales.mouth_sad, true):scale("chest", scales.chest)
end

local function smooth(t) return t * t * (3 - 2 * t) end

-- A walk along x from `from` to `to`: legs swing, the body bobs, the arms
-- hold the book; `mood` slows and slumps it.
local function walk(length, from, to, facing, mood, turn_in, turn_out)
  return function(t, time)
    local stride = sin(time * STEPS_PER_SECOND * pi)
    local swing = mood == "sad" and 16 or 26
    local slump = mood == "sad" and 14 or 0
    local hop = mood == "happy" and 0.35 or 0.15
    -- turn to face the way of the walk, and back to the front at the end
    local yaw = facing
    if turn_in then yaw = facing * (1 - smooth(math.max(0, (t - 0.8) / 0.2))) end
    if turn_out then yaw = facing * smooth(math.min(1, t / 0.15)) end
    local travel = turn_in and math.min(1, t / 0.8) or (turn_out and math.max(0, (t - 0.1) / 0.9) or t)
    local still = (turn_in and t > 0.8) or (turn_out and t < 0.1)
    local moving = still and 0 or 1
    return {
      root = {from + (to - from) * travel, 0, 0},
      customer_root = {0, yaw, 0},
      bob = hop * abs(stride) * moving,
      leg_l = {swing * stride * moving, 0, 0}, leg_r = {-swing * stride * moving, 0, 0},
      foot_l = {-8 * stride * moving, 0, 0}, foot_r = {8 * stride * moving, 0, 0},
      spine = {slump * 0.5, 0, 3 * stride * moving}, neck = {slump, 0, 0}, head = {slump * 0.6, 0, -4 * stride * moving},
      arm_l = HOLD_L, arm_r = HOLD_R, sad = mood == "sad",
    }
  end
end

local function build(c)
  local model = kit.model()
  for _, bone in ipairs(BONES) do model:part({name = bone[1], parent = bone[2], at = bone[3]}) end
  model:part({name = "Heand_piont", parent = "head", at = {0, HEAD_CENTRE, 0}})
  face_nodes(model, "Heand_piont", c, true)
  -- the book stands upright in both hands, its cover to the front
  model:part({name = "book", parent = "chest", at = {0, -0.55, 2.15}, turn = {90, 0, 0}})
  local joints = {}
  for _, bone in ipairs(BONES) do joints[#joints + 1] = bone[1] end
  local skin = model:skin(joints, "customer_root")
  local pieces = body(c)
  local primitives, by_colour, order = {}, {}, {}
  for _, piece in ipairs(pieces) do
    if not by_colour[piece[2]] then by_colour[piece[2]] = S.geometry(); order[#order + 1] = piece[2] end
    by_colour[piece[2]]:add(piece[1])
  end
  for _, colour in ipairs(order) do
    primitives[#primitives + 1] = {geometry = by_colour[colour], material = model:material(colour)}
  end
  model.doc:node({name = "body", parent = "customer_root", skin = skin, mesh = model.doc:mesh(c.name .. "_body", primitives)})

  clip(model, "come_in", 3.2, 48, walk(3.2, WALK_FROM, 0, 90, nil, true))
  clip(model, "come_in_sad", 4.4, 56, walk(4.4, WALK_FROM, 0, 90, "sad", true))
  clip(model, "idle", 2.4, 16, function(t)
    local s = sin(t * 2 * pi)
    return {arm_l = HOLD_L, arm_r = HOLD_R, breath = 0.025 * s, head = {0, 0, 3 * s}, spine = {0, 0, 1.5 * s}}
  end)
  clip(model, "idle_sad", 3.0, 16, function(t)
    local s = sin(t * 2 * pi)
    return {arm_l = {-50, 0, -10}, arm_r = {-50, 0, 10}, breath = 0.02 * s, neck = {18, 0, 0},
      head = {10, 0, 4 * s}, spine = {8, 0, 0}, sad = true, bob = -0.1}
  end)
  -- two hops, hugging the book tight and kicking the feet back
  clip(model, "happy01", 1.6, 32, function(t)
    local hop = math.max(0, sin(t * 2 * pi * 2 - 0.3))
    local crouch = math.max(0, -sin(t * 2 * pi * 2 - 0.3)) * (1 - smooth(math.max(0, (t - 0.8) / 0.2)))
    return {root = {0, 1.2 * hop, 0}, bob = -0.3 * crouch,
      arm_l = {HOLD_L[1] - 10 * hop, 0, HOLD_L[3] - 6 * hop}, arm_r = {HOLD_R[1] - 10 * hop, 0, HOLD_R[3] + 6 * hop},
      leg_l = {30 * hop, 0, 0}, leg_r = {30 * hop, 0, 0}, foot_l = {25 * hop, 0, 0}, foot_r = {25 * hop, 0, 0},
      head = {-12 * hop, 0, 0}, breath = 0.04 * hop}
  end)
  -- a twirl on the spot
  clip(model, "happy02", 1.8, 36, function(t)
    local spin = smooth(t) * 360
    local hop = sin(t * pi)
    return {customer_root = {0, spin, 0}, root = {0, 0.5 * hop, 0},
      arm_l = HOLD_L, arm_r = HOLD_R, leg_l = {-10 * hop, 0, 8 * hop}, leg_r = {10 * hop, 0, -8 * hop},
      head = {0, 0, 8 * hop}}
  end)
  -- a happy sway from side to side, hugging the book
  clip(model, "happy03", 2.0, 32, function(t)
    local s = sin(t * 2 * pi * 2)
    return {spine = {0, 0, 8 * s}, chest = {0, 10 * s, 0}, head = {0, 0, 12 * s}, bob = 0.15 * abs(s),
      arm_l = {-70, 0, -22}, arm_r = {-70, 0, 22}, leg_l = {0, 0, 4 * s}, leg_r = {0, 0, 4 * s}}
  end)
  clip(model, "get_out", 3.0, 48, walk(3.0, 0, WALK_TO, 90, "happy", false, true))
  clip(model, "lose_out", 3.6, 48, walk(3.6, 0, WALK_TO, 90, "sad", false, true))
  model:write("models/" .. c.name .. ".gltf")

  -- the face's own clips, for the animator below "Heand_piont"
  local head = kit.model()
  face_nodes(head, nil, c, false)
  local function face_clip(name, length, samples, f)
    local fc = head:clip(name)
    local keys = {eye_l = {}, eye_r = {}, brow_l = {}, brow_r = {}, cheek_l = {}, cheek_r = {}, mouth_open = {}}
    for i = 0, samples do
      local t = i / samples
      local p = f(t, length * t)
      for part in pairs(keys) do
        local base = part:find("eye") and "eye" or part:find("brow") and "brow" or part:find("cheek") and "cheek" or part
        table.insert(keys[part], {length * t, p[base] or 1, p[base .. "_y"] or p[base] or 1, 1})
      end
    end
    for _, part in ipairs({"eye_l", "eye_r", "cheek_l", "cheek_r", "mouth_open"}) do fc:scale(part, keys[part]) end
    local lift = {}
    for i, key in ipairs(keys.brow_l) do lift[i] = {key[1], 0, key[3] - 1, 0} end
    for _, side in ipairs({"l", "r"}) do
      local entry
      for _, e in ipairs(FACE) do if e[1] == "brow_" .. side then entry = e end end
      local moves = {}
      for i, key in ipairs(lift) do moves[i] = {key[1], entry[2][1], entry[2][2] + key[3] * 0.4, entry[2][3]} end
      fc:move("brow_" .. side, moves)
    end
  end
  local function blink(time, at) return abs(time - at) < 0.08 and 0.1 or 1 end
  face_clip("idle", 3.0, 30, function(_, time)
    return {eye_y = blink(time, 1.2) * blink(time, 2.7), mouth_open = 0.0, brow_y = 1}
  end)
  for n = 1, 3 do
    face_clip("happy0" .. n, 1.6 + 0.2 * (n - 1), 24, function(t)
      local glee = sin(math.min(1, t * 1.3) * pi * 0.5) * (1 - smooth(math.max(0, (t - 0.85) / 0.15)))
      return {eye_y = 1 - 0.75 * glee, cheek = 1 + 0.5 * glee, mouth_open = glee, brow_y = 1 + 0.8 * glee}
    end)
  end
  face_clip("get_out", 3.0, 30, function(_, time)
    return {eye_y = blink(time, 0.9), cheek = 1.2, mouth_open = 0.4, brow_y = 1.3}
  end)
  head:write("models/" .. c.name .. "_head.gltf")
end

for _, c in ipairs(CUSTOMERS) do build(c) end
