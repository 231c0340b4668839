-- A small glTF 2.0 writer: one self-contained .gltf file whose buffer is a
-- base64 data URI. Build a document, add materials, meshes, nodes, skins and
-- animations, then `doc:write("models/name.gltf")`.
--
-- Geometry (see shapes.lib.lua) is a table of flat arrays: positions and
-- normals (x, y, z each), uvs (u, v), indices (0-based, counter-clockwise
-- front faces) and, for skins, joints and weights (four per vertex).
-- Rotations are quaternions {x, y, z, w}; glTF is right-handed, y up, +z front.

local gltf = {}

local FLOAT, UINT8, UINT16, UINT32 = 5126, 5121, 5123, 5125
local ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963

-- JSON ----------------------------------------------------------------------

local function is_array(t)
  return t[1] ~= nil or next(t) == nil
end

local function encode(value, out)
  local kind = type(value)
  if kind == "table" then
    if is_array(value) then
      out[#out + 1] = "["
      for i, item in ipairs(value) do
        if i > 1 then out[#out + 1] = "," end
        encode(item, out)
      end
      out[#out + 1] = "]"
    else
      -- keys sorted, so that the same model always gives the same bytes
      local keys = {}
      for key in pairs(value) do keys[#keys + 1] = key end
      table.sort(keys)
      out[#out + 1] = "{"
      for i, key in ipairs(keys) do
        if i > 1 then out[#out + 1] = "," end
        out[#out + 1] = string.format("%q:", key)
        encode(value[key], out)
      end
      out[#out + 1] = "}"
    end
  elseif kind == "string" then
    out[#out + 1] = '"' .. value:gsub('[%c"\\]', function(c) return string.format("\\u%04x", c:byte()) end) .. '"'
  elseif kind == "number" then
    if math.type(value) == "integer" then
      out[#out + 1] = tostring(value)
    else
      local text = string.format("%.7g", value)
      if text == "-0" then text = "0" end
      out[#out + 1] = text
    end
  elseif kind == "boolean" then
    out[#out + 1] = tostring(value)
  else
    error("cannot write a " .. kind .. " to JSON")
  end
end

local function to_json(value)
  local out = {}
  encode(value, out)
  return table.concat(out)
end

-- base64 --------------------------------------------------------------------

local ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local DIGITS = {}
for i = 1, 64 do DIGITS[i - 1] = ALPHABET:sub(i, i) end

local function base64(bytes)
  local out, n = {}, #bytes
  for i = 1, n, 3 do
    local a, b, c = bytes:byte(i, i + 2)
    local triple = (a << 16) | ((b or 0) << 8) | (c or 0)
    out[#out + 1] = DIGITS[(triple >> 18) & 63] .. DIGITS[(triple >> 12) & 63] ..
      (b and DIGITS[(triple >> 6) & 63] or "=") .. (c and DIGITS[triple & 63] or "=")
  end
  return table.concat(out)
end

-- colours -------------------------------------------------------------------

-- "#F6EBD9" as linear RGBA, the colour space of baseColorFactor.
function gltf.color(hex, alpha)
  local function channel(at)
    local s = tonumber(hex:sub(at, at + 1), 16) / 255
    return s <= 0.04045 and s / 12.92 or ((s + 0.055) / 1.055) ^ 2.4
  end
  return {channel(2), channel(4), channel(6), alpha or 1}
end

-- the document --------------------------------------------------------------

local Doc = {}
Doc.__index = Doc

function gltf.new()
  local doc = setmetatable({}, Doc)
  doc.json = {
    asset = {version = "2.0", generator = "folio content generator"},
    scene = 0, scenes = {{nodes = {}}},
    nodes = {}, meshes = {}, materials = {}, accessors = {}, bufferViews = {},
  }
  doc.chunks, doc.length = {}, 0
  doc.material_index, doc.node_index = {}, {}
  return doc
end

-- Appends bytes to the buffer, 4-byte aligned, as one buffer view.
function Doc:view(bytes, target)
  local pad = (4 - self.length % 4) % 4
  if pad > 0 then
    self.chunks[#self.chunks + 1] = string.rep("\0", pad)
    self.length = self.length + pad
  end
  local view = {buffer = 0, byteOffset = self.length, byteLength = #bytes, target = target}
  self.chunks[#self.chunks + 1] = bytes
  self.length = self.length + #bytes
  local views = self.json.bufferViews
  views[#views + 1] = view
  return #views - 1
end

local TYPES = {[1] = "SCALAR", [2] = "VEC2", [3] = "VEC3", [4] = "VEC4", [16] = "MAT4"}

-- An accessor over a flat array of `width` floats per element.
function Doc:floats(values, width, target, bounds)
  local parts, count = {}, #values // width
  for i = 1, #values do parts[i] = string.pack("<f", values[i]) end
  local accessor = {
    bufferView = self:view(table.concat(parts), target),
    componentType = FLOAT, count = count, type = TYPES[width],
  }
  if bounds then
    local min, max = {}, {}
    for c = 1, width do min[c], max[c] = math.huge, -math.huge end
    for i = 0, count - 1 do
      for c = 1, width do
        local v = values[i * width + c]
        min[c], max[c] = math.min(min[c], v), math.max(max[c], v)
      end
    end
    accessor.min, accessor.max = min, max
  end
  local list = self.json.accessors
  list[#list + 1] = accessor
  return #list - 1
end

function Doc:integers(values, width, component, target)
  local format = component == UINT32 and "<I4" or component == UINT16 and "<I2" or "<I1"
  local parts = {}
  for i = 1, #values do parts[i] = string.pack(format, values[i]) end
  local list = self.json.accessors
  list[#list + 1] = {
    bufferView = self:view(table.concat(parts), target),
    componentType = component, count = #values // width, type = TYPES[width],
  }
  return #list - 1
end

-- material{name, color = {r, g, b, a} or "#hex", roughness, metallic,
-- texture = "relative/picture.png", double_sided, blend}; answers its index.
-- A material of a name already added is that one.
function Doc:material(spec)
  if self.material_index[spec.name] then return self.material_index[spec.name] end
  local color = spec.color or {1, 1, 1, 1}
  if type(color) == "string" then color = gltf.color(color) end
  local pbr = {
    baseColorFactor = color,
    roughnessFactor = spec.roughness or 0.8,
    metallicFactor = spec.metallic or 0,
  }
  if spec.texture then
    local json = self.json
    json.images = json.images or {}
    json.textures = json.textures or {}
    json.samplers = json.samplers or {{magFilter = 9729, minFilter = 9987, wrapS = 10497, wrapT = 10497}}
    json.images[#json.images + 1] = {uri = spec.texture}
    json.textures[#json.textures + 1] = {sampler = 0, source = #json.images - 1}
    pbr.baseColorTexture = {index = #json.textures - 1}
  end
  local material = {name = spec.name, pbrMetallicRoughness = pbr}
  if spec.double_sided then material.doubleSided = true end
  if spec.blend or color[4] < 1 then material.alphaMode = "BLEND" end
  local list = self.json.materials
  list[#list + 1] = material
  self.material_index[spec.name] = #list - 1
  return #list - 1
end

-- mesh(name, {{geometry, material = index}, ...}): one primitive (sub-mesh)
-- per entry; answers the mesh index.
function Doc:mesh(name, primitives)
  local out = {}
  for _, primitive in ipairs(primitives) do
    local geo = primitive.geometry
    local vertices = #geo.positions // 3
    assert(vertices > 0, "mesh " .. name .. " has an empty primitive")
    local attributes = {
      POSITION = self:floats(geo.positions, 3, ARRAY_BUFFER, true),
      NORMAL = self:floats(geo.normals, 3, ARRAY_BUFFER),
      TEXCOORD_0 = self:floats(geo.uvs, 2, ARRAY_BUFFER),
    }
    if geo.joints and #geo.joints > 0 then
      attributes.JOINTS_0 = self:integers(geo.joints, 4, UINT16, ARRAY_BUFFER)
      attributes.WEIGHTS_0 = self:floats(geo.weights, 4, ARRAY_BUFFER)
    end
    local indexType = vertices < 65536 and UINT16 or UINT32
    out[#out + 1] = {
      attributes = attributes,
      indices = self:integers(geo.indices, 1, indexType, ELEMENT_ARRAY_BUFFER),
      material = primitive.material,
      mode = 4,
    }
  end
  local list = self.json.meshes
  list[#list + 1] = {name = name, primitives = out}
  return #list - 1
end

-- node{name, mesh, skin, translation, rotation, scale, parent = index or
-- name}; a node without a parent is a root of the scene. Answers its index.
function Doc:node(spec)
  local node = {name = spec.name, mesh = spec.mesh, skin = spec.skin}
  if spec.translation then node.translation = spec.translation end
  if spec.rotation then node.rotation = spec.rotation end
  if spec.scale then node.scale = spec.scale end
  local list = self.json.nodes
  list[#list + 1] = node
  local index = #list - 1
  assert(not self.node_index[spec.name], "two nodes named " .. spec.name)
  self.node_index[spec.name] = index
  node.placement = {
    translation = spec.translation or {0, 0, 0},
    rotation = spec.rotation or {0, 0, 0, 1},
    scale = spec.scale or {1, 1, 1},
  }
  if spec.parent then
    local parent = list[self:find(spec.parent) + 1]
    parent.children = parent.children or {}
    parent.children[#parent.children + 1] = index
    node.parentIndex = self:find(spec.parent)
  else
    local roots = self.json.scenes[1].nodes
    roots[#roots + 1] = index
  end
  return index
end

function Doc:find(node)
  if type(node) == "number" then return node end
  return assert(self.node_index[node], "no node named " .. tostring(node))
end

-- matrices (column-major, as glTF stores them) ---------------------------------

local function compose(t, r, s)
  local x, y, z, w = r[1], r[2], r[3], r[4]
  local xx, yy, zz = x * x, y * y, z * z
  local xy, xz, yz, wx, wy, wz = x * y, x * z, y * z, w * x, w * y, w * z
  return {
    (1 - 2 * (yy + zz)) * s[1], 2 * (xy + wz) * s[1], 2 * (xz - wy) * s[1], 0,
    2 * (xy - wz) * s[2], (1 - 2 * (xx + zz)) * s[2], 2 * (yz + wx) * s[2], 0,
    2 * (xz + wy) * s[3], 2 * (yz - wx) * s[3], (1 - 2 * (xx + yy)) * s[3], 0,
    t[1], t[2], t[3], 1,
  }
end

local function multiply(a, b)
  local m = {}
  for col = 0, 3 do
    for row = 0, 3 do
      local sum = 0
      for k = 0, 3 do sum = sum + a[k * 4 + row + 1] * b[col * 4 + k + 1] end
      m[col * 4 + row + 1] = sum
    end
  end
  return m
end

-- The inverse of a rigid placement with uniform scale: enough for bind poses.
local function invert_rigid(m)
  local s2 = m[1] * m[1] + m[2] * m[2] + m[3] * m[3]
  local r = {}
  for col = 0, 2 do
    for row = 0, 2 do r[col * 4 + row + 1] = m[row * 4 + col + 1] / s2 end
  end
  r[4], r[8], r[12], r[16] = 0, 0, 0, 1
  for row = 0, 2 do
    r[12 + row + 1] = -(r[row + 1] * m[13] + r[4 + row + 1] * m[14] + r[8 + row + 1] * m[15])
  end
  return r
end

-- The node's world matrix in the rest pose.
function Doc:world(node)
  local index = self:find(node)
  local json = self.json.nodes[index + 1]
  local p = json.placement
  local local_matrix = compose(p.translation, p.rotation, p.scale)
  if json.parentIndex then return multiply(self:world(json.parentIndex), local_matrix) end
  return local_matrix
end

-- skin{joints = {node names}, skeleton = name}: inverse bind matrices come
-- from the rest pose of the joints. Answers the skin index.
function Doc:skin(spec)
  local joints, matrices = {}, {}
  for i, name in ipairs(spec.joints) do
    joints[i] = self:find(name)
    for _, v in ipairs(invert_rigid(self:world(name))) do matrices[#matrices + 1] = v end
  end
  self.json.skins = self.json.skins or {}
  local list = self.json.skins
  list[#list + 1] = {
    joints = joints,
    inverseBindMatrices = self:floats(matrices, 16),
    skeleton = spec.skeleton and self:find(spec.skeleton) or nil,
  }
  return #list - 1
end

-- animation(name, tracks): each track {node, path = "translation" |
-- "rotation" | "scale", times = {...}, values = {{...}, ...}, step = bool}.
function Doc:animation(name, tracks)
  local samplers, channels, inputs = {}, {}, {}
  for _, track in ipairs(tracks) do
    assert(#track.times == #track.values, name .. ": keys and values differ in number")
    local key = table.concat(track.times, ",")
    if not inputs[key] then inputs[key] = self:floats(track.times, 1, nil, true) end
    local flat = {}
    for _, value in ipairs(track.values) do
      for _, v in ipairs(value) do flat[#flat + 1] = v end
    end
    local width = track.path == "rotation" and 4 or 3
    samplers[#samplers + 1] = {
      input = inputs[key],
      output = self:floats(flat, width),
      interpolation = track.step and "STEP" or "LINEAR",
    }
    channels[#channels + 1] = {sampler = #samplers - 1, target = {node = self:find(track.node), path = track.path}}
  end
  self.json.animations = self.json.animations or {}
  local list = self.json.animations
  list[#list + 1] = {name = name, samplers = samplers, channels = channels}
end

function Doc:encode()
  local json = self.json
  for _, node in ipairs(json.nodes) do
    node.placement, node.parentIndex = nil, nil
  end
  json.buffers = {{byteLength = self.length,
    uri = "data:application/octet-stream;base64," .. base64(table.concat(self.chunks))}}
  if #json.materials == 0 then json.materials = nil end
  if #json.meshes == 0 then json.meshes = nil end
  return to_json(json)
end

function Doc:write(path)
  write_file(path, self:encode())
end

return gltf
