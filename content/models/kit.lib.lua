-- The modelling kit shared by the model generators: the game's palette, parts
-- made of coloured pieces, and clips keyed in Euler degrees.

local gltf = use("models/gltf.lib.lua")
local shapes = use("models/shapes.lib.lua")

local kit = {gltf = gltf, shapes = shapes}

-- One warm palette for everything on the desk and in the shop.
kit.palette = {
  cream = "#F6EBD9", kraft = "#C9A27A", terracotta = "#D9764A", mustard = "#E4B04A",
  sage = "#9DB38A", blue = "#7FA3B8", rose = "#E8A3A0", ink = "#5A4033",
  plum = "#8C5E7A", wood = "#B98A5E",
  -- shades of the same colours for details
  paper = "#FBF4E8", wood_dark = "#9C7049", kraft_dark = "#A9825C", sage_dark = "#7E9670",
  blue_dark = "#5F8399", rose_dark = "#D48784", mustard_dark = "#C99433", blush = "#F2B8A8",
  skin = "#F3CDB0", skin_tan = "#D9A77F", skin_deep = "#A9754F", metal = "#D8CFC2", gold = "#E9C46A",
}

-- How each colour's surface reads: paper and cloth are matt, metal shines.
local SURFACE = {
  metal = {roughness = 0.35, metallic = 0.8}, gold = {roughness = 0.3, metallic = 0.9},
  ink = {roughness = 0.5},
}

local Model = {}
Model.__index = Model

function kit.model()
  return setmetatable({doc = gltf.new()}, Model)
end

-- The material of a palette colour (by name) or "#hex".
function Model:material(colour)
  local hex = kit.palette[colour] or colour
  local surface = SURFACE[colour] or {}
  return self.doc:material({
    name = colour, color = hex, roughness = surface.roughness or 0.85, metallic = surface.metallic or 0,
  })
end

-- part{name, parent, at = {x, y, z}, turn = {x, y, z} degrees, scale,
-- pieces = {{geometry, colour}, ...}, skin}: a node, with a mesh of one
-- sub-mesh per colour when it has pieces. Answers the node's name.
function Model:part(spec)
  local mesh
  if spec.pieces and #spec.pieces > 0 then
    local by_colour, order = {}, {}
    for _, piece in ipairs(spec.pieces) do
      local colour = piece[2]
      if not by_colour[colour] then
        by_colour[colour] = shapes.geometry()
        order[#order + 1] = colour
      end
      by_colour[colour]:add(piece[1])
    end
    local primitives = {}
    for _, colour in ipairs(order) do
      primitives[#primitives + 1] = {geometry = by_colour[colour], material = self:material(colour)}
    end
    mesh = self.doc:mesh(spec.mesh_name or spec.name, primitives)
  end
  local turn = spec.turn
  self.doc:node({
    name = spec.name, parent = spec.parent, mesh = mesh, skin = spec.skin,
    translation = spec.at, rotation = turn and shapes.euler(turn[1], turn[2], turn[3]) or nil,
    scale = type(spec.scale) == "number" and {spec.scale, spec.scale, spec.scale} or spec.scale,
  })
  return spec.name
end

function Model:skin(joints, skeleton)
  return self.doc:skin({joints = joints, skeleton = skeleton})
end

function Model:write(path)
  for _, clip in ipairs(self.clips or {}) do
    self.doc:animation(clip.name, clip.tracks)
  end
  self.doc:write(path)
end

-- clips ------------------------------------------------------------------------

local Clip = {}
Clip.__index = Clip

function Model:clip(name)
  local clip = setmetatable({model = self, name = name, tracks = {}}, Clip)
  self.clips = self.clips or {}
  self.clips[#self.clips + 1] = clip
  return clip
end

local function add(clip, node, path, keys, convert, step)
  local times, values = {}, {}
  for i, key in ipairs(keys) do
    times[i] = key[1] + 0.0
    values[i] = convert(key)
  end
  clip.tracks[#clip.tracks + 1] = {node = node, path = path, times = times, values = values, step = step}
  return clip
end

-- keys {{time, x, y, z}, ...}
function Clip:move(node, keys, step)
  return add(self, node, "translation", keys, function(k) return {k[2], k[3], k[4]} end, step)
end

function Clip:scale(node, keys, step)
  return add(self, node, "scale", keys, function(k)
    return {k[2], k[3] or k[2], k[4] or k[2]}
  end, step)
end

-- keys {{time, x, y, z}, ...} in Euler degrees; neighbouring quaternions are
-- kept on one side, so that each step turns the short way.
function Clip:turn(node, keys, step)
  local last
  return add(self, node, "rotation", keys, function(k)
    local q = shapes.euler(k[2], k[3], k[4])
    if last and q[1] * last[1] + q[2] * last[2] + q[3] * last[3] + q[4] * last[4] < 0 then
      q = {-q[1], -q[2], -q[3], -q[4]}
    end
    last = q
    return q
  end, step)
end

-- Keys of a smooth swing: `count` + 1 samples of f(phase in [0, 1]) over `length` seconds.
function kit.sample(length, count, f)
  local keys = {}
  for i = 0, count do
    local phase = i / count
    local value = {f(phase)}
    table.insert(value, 1, length * phase)
    keys[#keys + 1] = value
  end
  return keys
end

return kit
