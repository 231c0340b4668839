-- Mesh building: shapes with normals and UVs, placed and merged into one
-- geometry (the flat arrays gltf.lib.lua writes). Sizes are whole extents;
-- shapes stand on y = 0 unless said otherwise and face counter-clockwise.

local shapes = {}
local sin, cos, sqrt, pi, rad = math.sin, math.cos, math.sqrt, math.pi, math.rad

-- vectors and rotations ----------------------------------------------------------

local function normalize(x, y, z)
  local l = sqrt(x * x + y * y + z * z)
  if l < 1e-12 then return 0, 1, 0 end
  return x / l, y / l, z / l
end

-- Quaternion {x, y, z, w} of a turn by `degrees` about an axis.
function shapes.axis_angle(ax, ay, az, degrees)
  ax, ay, az = normalize(ax, ay, az)
  local h = rad(degrees) / 2
  return {ax * sin(h), ay * sin(h), az * sin(h), cos(h)}
end

function shapes.qmul(a, b)
  return {
    a[4] * b[1] + a[1] * b[4] + a[2] * b[3] - a[3] * b[2],
    a[4] * b[2] - a[1] * b[3] + a[2] * b[4] + a[3] * b[1],
    a[4] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[4],
    a[4] * b[4] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
  }
end

-- Euler angles in degrees applied x, then y, then z.
function shapes.euler(x, y, z)
  local q = shapes.axis_angle(1, 0, 0, x or 0)
  q = shapes.qmul(shapes.axis_angle(0, 1, 0, y or 0), q)
  return shapes.qmul(shapes.axis_angle(0, 0, 1, z or 0), q)
end

local function rotate(q, x, y, z)
  local qx, qy, qz, qw = q[1], q[2], q[3], q[4]
  local tx = 2 * (qy * z - qz * y)
  local ty = 2 * (qz * x - qx * z)
  local tz = 2 * (qx * y - qy * x)
  return x + qw * tx + (qy * tz - qz * ty), y + qw * ty + (qz * tx - qx * tz), z + qw * tz + (qx * ty - qy * tx)
end

-- geometry ---------------------------------------------------------------------------

local Geo = {}
Geo.__index = Geo

function shapes.geometry()
  return setmetatable({positions = {}, normals = {}, uvs = {}, indices = {}}, Geo)
end

function Geo:count() return #self.positions // 3 end

-- Adds a vertex; answers its 0-based index.
function Geo:vertex(x, y, z, nx, ny, nz, u, v)
  local p, n, t = self.positions, self.normals, self.uvs
  p[#p + 1], p[#p + 2], p[#p + 3] = x, y, z
  n[#n + 1], n[#n + 2], n[#n + 3] = nx, ny, nz
  t[#t + 1], t[#t + 2] = u, v
  return #p // 3 - 1
end

function Geo:triangle(a, b, c)
  local i = self.indices
  i[#i + 1], i[#i + 2], i[#i + 3] = a, b, c
end

function Geo:quad(a, b, c, d)
  self:triangle(a, b, c)
  self:triangle(a, c, d)
end

-- A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)`, which answers
-- position and normal for u, v in [0, 1]; faces counter-clockwise from the
-- side the normal points to when u runs right and v up.
function Geo:grid(columns, rows, at)
  local base = self:count()
  for j = 0, rows do
    for i = 0, columns do
      local u, v = i / columns, j / rows
      local x, y, z, nx, ny, nz = at(u, v)
      self:vertex(x, y, z, nx, ny, nz, u, v)
    end
  end
  local width = columns + 1
  for j = 0, rows - 1 do
    for i = 0, columns - 1 do
      local a = base + j * width + i
      self:quad(a, a + 1, a + width + 1, a + width)
    end
  end
  return self
end

-- Moves every vertex: scale (number or {x, y, z}), then rotation, then translation.
function Geo:transform(spec)
  local s = spec.scale or 1
  if type(s) == "number" then s = {s, s, s} end
  local q, t = spec.rotation or {0, 0, 0, 1}, spec.translation or {0, 0, 0}
  local p, n = self.positions, self.normals
  for i = 1, #p, 3 do
    local x, y, z = rotate(q, p[i] * s[1], p[i + 1] * s[2], p[i + 2] * s[3])
    p[i], p[i + 1], p[i + 2] = x + t[1], y + t[2], z + t[3]
    local nx, ny, nz = rotate(q, n[i] / s[1], n[i + 1] / s[2], n[i + 2] / s[3])
    n[i], n[i + 1], n[i + 2] = normalize(nx, ny, nz)
  end
  if s[1] * s[2] * s[3] < 0 then
    local idx = self.indices
    for i = 1, #idx, 3 do idx[i + 1], idx[i + 2] = idx[i + 2], idx[i + 1] end
  end
  return self
end

function Geo:translate(x, y, z) return self:transform({translation = {x, y, z}}) end
function Geo:rotate(q) return self:transform({rotation = q}) end

-- Every vertex follows `joints` ({j1, j2, ...}) with `weights`, or the
-- answer of a function of the vertex position.
function Geo:skin(joints, weights)
  self.joints, self.weights = self.joints or {}, self.weights or {}
  local p = self.positions
  for i = 1, #p // 3 do
    local j, w = joints, weights or {1}
    if type(joints) == "function" then j, w = joints(p[i * 3 - 2], p[i * 3 - 1], p[i * 3]) end
    for k = 1, 4 do
      self.joints[(i - 1) * 4 + k] = j[k] or 0
      self.weights[(i - 1) * 4 + k] = w[k] or 0
    end
  end
  return self
end

-- Appends other geometries (placed as they are).
function Geo:add(...)
  for _, other in ipairs({...}) do
    local base = self:count()
    local skinned = other.joints ~= nil
    for _, field in ipairs({"positions", "normals", "uvs"}) do
      local to, from = self[field], other[field]
      for i = 1, #from do to[#to + 1] = from[i] end
    end
    if skinned then
      self.joints, self.weights = self.joints or {}, self.weights or {}
      for i = 1, #other.joints do
        self.joints[#self.joints + 1] = other.joints[i]
        self.weights[#self.weights + 1] = other.weights[i]
      end
    end
    for i = 1, #other.indices do self.indices[#self.indices + 1] = other.indices[i] + base end
  end
  return self
end

function shapes.merge(...)
  return shapes.geometry():add(...)
end

-- shapes ---------------------------------------------------------------------------

-- A flat rectangle in the xz plane facing up, centred on the origin, with
-- `columns` x `rows` cells: enough vertices to curl and dent.
function shapes.plane(width, depth, columns, rows)
  return shapes.geometry():grid(columns or 1, rows or 1, function(u, v)
    return (u - 0.5) * width, 0, (0.5 - v) * depth, 0, 1, 0
  end)
end

-- The six faces of a box as grids; `bend(x, y, z)` may answer a moved
-- position and normal for each point (the rounded box uses it).
local FACES = {
  {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}

local function box_faces(hx, hy, hz, cells, bend)
  local geo = shapes.geometry()
  local h = {hx, hy, hz}
  for _, face in ipairs(FACES) do
    local n, du, dv = face[1], face[2], face[3]
    local function extent(d) return math.abs(d[1]) * h[1] + math.abs(d[2]) * h[2] + math.abs(d[3]) * h[3] end
    local su, sv, sn = extent(du), extent(dv), extent(n)
    geo:grid(cells(su), cells(sv), function(u, v)
      local a, b = (2 * u - 1) * su, (2 * v - 1) * sv
      local x = n[1] * sn + du[1] * a + dv[1] * b
      local y = n[2] * sn + du[2] * a + dv[2] * b
      local z = n[3] * sn + du[3] * a + dv[3] * b
      if bend then return bend(x, y, z, n) end
      return x, y, z, n[1], n[2], n[3]
    end)
  end
  return geo
end

-- A box of these extents standing on y = 0.
function shapes.box(width, height, depth)
  return box_faces(width / 2, height / 2, depth / 2, function() return 1 end):translate(0, height / 2, 0)
end

-- A box with bevelled, rounded edges of `radius`, standing on y = 0.
function shapes.rounded_box(width, height, depth, radius, segments)
  local hx, hy, hz = width / 2, height / 2, depth / 2
  radius = math.min(radius, hx, hy, hz)
  local inner = {hx - radius, hy - radius, hz - radius}
  local steps = (segments or 3) * 4
  local geo = box_faces(hx, hy, hz, function() return steps end, function(x, y, z)
    -- squeeze the grid so most lines fall in the bevels, then round them
    local function squeeze(c, i, half)
      local t = c / half
      local e = radius / half
      local sign = t < 0 and -1 or 1
      local a = math.abs(t)
      -- grid position a in [0, 1] maps to inner part for a <= 0.5, bevel beyond
      local mapped = a <= 0.5 and (a / 0.5) * (1 - e) or (1 - e) + (a - 0.5) / 0.5 * e
      return sign * mapped * half
    end
    x, y, z = squeeze(x, 1, hx), squeeze(y, 2, hy), squeeze(z, 3, hz)
    local cx = math.max(-inner[1], math.min(inner[1], x))
    local cy = math.max(-inner[2], math.min(inner[2], y))
    local cz = math.max(-inner[3], math.min(inner[3], z))
    local nx, ny, nz = normalize(x - cx, y - cy, z - cz)
    return cx + nx * radius, cy + ny * radius, cz + nz * radius, nx, ny, nz
  end)
  return geo:translate(0, hy, 0)
end

-- A surface of revolution about y: `profile` is a list of {radius, y} from
-- bottom to top. Normals are smooth along the profile; repeat a point to
-- make a sharp edge there.
function shapes.lathe(profile, segments, sweep)
  segments, sweep = segments or 24, sweep or 360
  local geo = shapes.geometry()
  local n = #profile
  local lengths, total = {0}, 0
  for i = 2, n do
    local dr, dy = profile[i][1] - profile[i - 1][1], profile[i][2] - profile[i - 1][2]
    total = total + sqrt(dr * dr + dy * dy)
    lengths[i] = total
  end
  -- the outward normal in the (r, y) plane of the segment from point a to b
  local function edge(a, b)
    local dr, dy = profile[b][1] - profile[a][1], profile[b][2] - profile[a][2]
    if dr * dr + dy * dy < 1e-18 then return nil end
    local nr, ny = normalize(dy, -dr, 0)
    return {nr, ny}
  end
  local base = geo:count()
  for i = 1, n do
    -- a repeated point keeps the edge sharp: each copy takes its own side
    local below = i > 1 and edge(i - 1, i) or nil
    local above = i < n and edge(i, i + 1) or nil
    local nr, ny
    if below and above then
      nr, ny = normalize(below[1] + above[1], below[2] + above[2], 0)
    else
      local only = below or above or {1, 0}
      nr, ny = only[1], only[2]
    end
    for s = 0, segments do
      local a = rad(sweep) * s / segments
      local c, sn = cos(a), sin(a)
      local r, y = profile[i][1], profile[i][2]
      geo:vertex(r * sn, y, r * c, nr * sn, ny, nr * c, s / segments, total > 0 and lengths[i] / total or 0)
    end
  end
  local width = segments + 1
  for i = 0, n - 2 do
    for s = 0, segments - 1 do
      local a = base + i * width + s
      geo:quad(a, a + 1, a + width + 1, a + width)
    end
  end
  return geo
end

-- A flat disc at height y facing up (or down).
function shapes.disc(radius, segments, y, down)
  local geo = shapes.geometry()
  local ny = down and -1 or 1
  local centre = geo:vertex(0, y or 0, 0, 0, ny, 0, 0.5, 0.5)
  for s = 0, segments do
    local a = 2 * pi * s / segments
    geo:vertex(radius * sin(a), y or 0, radius * cos(a), 0, ny, 0, 0.5 + 0.5 * sin(a), 0.5 + 0.5 * cos(a))
  end
  for s = 1, segments do
    if down then geo:triangle(centre, centre + s + 1, centre + s) else geo:triangle(centre, centre + s, centre + s + 1) end
  end
  return geo
end

-- A cylinder (or a cone's frustum) standing on y = 0, with caps.
function shapes.cylinder(radius, height, segments, top_radius, caps)
  segments = segments or 24
  top_radius = top_radius or radius
  local geo = shapes.lathe({{radius, 0}, {top_radius, height}}, segments)
  if caps ~= false then
    geo:add(shapes.disc(radius, segments, 0, true))
    if top_radius > 0 then geo:add(shapes.disc(top_radius, segments, height)) end
  end
  return geo
end

function shapes.cone(radius, height, segments)
  return shapes.cylinder(radius, height, segments, 0)
end

-- A sphere centred on the origin.
function shapes.sphere(radius, segments, rings)
  segments, rings = segments or 24, rings or 16
  return shapes.geometry():grid(segments, rings, function(u, v)
    local a, b = 2 * pi * u, pi * (v - 0.5)
    local x, y, z = cos(b) * sin(a), sin(b), cos(b) * cos(a)
    return radius * x, radius * y, radius * z, x, y, z
  end)
end

-- A torus about y centred on the origin.
function shapes.torus(radius, tube, segments, sides)
  segments, sides = segments or 32, sides or 12
  return shapes.geometry():grid(segments, sides, function(u, v)
    local a, b = 2 * pi * u, 2 * pi * v
    local nx, ny, nz = cos(b) * sin(a), sin(b), cos(b) * cos(a)
    local r = radius + tube * cos(b)
    return r * sin(a), tube * sin(b), r * cos(a), nx, ny, nz
  end)
end

-- 2D outlines -------------------------------------------------------------------

local function signed_area(outline)
  local sum = 0
  for i = 1, #outline do
    local a, b = outline[i], outline[i % #outline + 1]
    sum = sum + a[1] * b[2] - b[1] * a[2]
  end
  return sum / 2
end

-- Ear clipping of a simple polygon given counter-clockwise; answers index triples.
local function triangulate(outline)
  local left, triangles = {}, {}
  for i = 1, #outline do left[i] = i end
  local function convex(a, b, c)
    return (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]) > 1e-12
  end
  local function inside(p, a, b, c)
    local function side(u, v) return (v[1] - u[1]) * (p[2] - u[2]) - (v[2] - u[2]) * (p[1] - u[1]) end
    return side(a, b) >= 0 and side(b, c) >= 0 and side(c, a) >= 0
  end
  local guard = 0
  while #left > 3 and guard < 10000 do
    guard = guard + 1
    local clipped = false
    for i = 1, #left do
      local ia, ib, ic = left[(i - 2) % #left + 1], left[i], left[i % #left + 1]
      local a, b, c = outline[ia], outline[ib], outline[ic]
      if convex(a, b, c) then
        local ear = true
        for _, j in ipairs(left) do
          if j ~= ia and j ~= ib and j ~= ic and inside(outline[j], a, b, c) then ear = false break end
        end
        if ear then
          triangles[#triangles + 1] = {ia, ib, ic}
          table.remove(left, i)
          clipped = true
          break
        end
      end
    end
    if not clipped then break end
  end
  if #left == 3 then triangles[#triangles + 1] = {left[1], left[2], left[3]} end
  return triangles
end

-- A 2D outline ({{x, z}, ...} seen from above, either winding) extruded up
-- by `thickness` from y = 0, with flat caps and sides. `smooth` rounds the
-- side normals (for curved outlines).
function shapes.extrude(outline, thickness, smooth)
  if signed_area(outline) < 0 then
    local reversed = {}
    for i = #outline, 1, -1 do reversed[#reversed + 1] = outline[i] end
    outline = reversed
  end
  -- (x, z) counter-clockwise in the plane means clockwise seen from +y,
  -- because z points towards the viewer's bottom; so the top flips winding.
  local geo = shapes.geometry()
  local minx, maxx, minz, maxz = math.huge, -math.huge, math.huge, -math.huge
  for _, p in ipairs(outline) do
    minx, maxx = math.min(minx, p[1]), math.max(maxx, p[1])
    minz, maxz = math.min(minz, p[2]), math.max(maxz, p[2])
  end
  local function uv(p) return (p[1] - minx) / (maxx - minx), (p[2] - minz) / (maxz - minz) end
  local triangles = triangulate(outline)
  for _, cap in ipairs({{thickness, 1}, {0, -1}}) do
    local base = geo:count()
    for _, p in ipairs(outline) do
      local u, v = uv(p)
      geo:vertex(p[1], cap[1], p[2], 0, cap[2], 0, u, v)
    end
    for _, t in ipairs(triangles) do
      if cap[2] > 0 then
        geo:triangle(base + t[1] - 1, base + t[3] - 1, base + t[2] - 1)
      else
        geo:triangle(base + t[1] - 1, base + t[2] - 1, base + t[3] - 1)
      end
    end
  end
  local n = #outline
  local function edge_normal(i)
    local a, b = outline[i], outline[i % n + 1]
    -- outward of a counter-clockwise (x, z) outline
    local nx, _, nz = normalize(b[2] - a[2], 0, -(b[1] - a[1]))
    return nx, nz
  end
  local perimeter, run = 0, {0}
  for i = 1, n do
    local a, b = outline[i], outline[i % n + 1]
    perimeter = perimeter + sqrt((b[1] - a[1]) ^ 2 + (b[2] - a[2]) ^ 2)
    run[i + 1] = perimeter
  end
  for i = 1, n do
    local j = i % n + 1
    local a, b = outline[i], outline[j]
    local nax, naz, nbx, nbz
    if smooth then
      local px, pz = edge_normal((i - 2) % n + 1)
      local cx, cz = edge_normal(i)
      local qx, qz = edge_normal(j)
      nax, _, naz = normalize(px + cx, 0, pz + cz)
      nbx, _, nbz = normalize(cx + qx, 0, cz + qz)
    else
      nax, naz = edge_normal(i)
      nbx, nbz = nax, naz
    end
    local u0, u1 = run[i] / perimeter, run[i + 1] / perimeter
    local v0 = geo:vertex(a[1], 0, a[2], nax, 0, naz, u0, 0)
    local v1 = geo:vertex(b[1], 0, b[2], nbx, 0, nbz, u1, 0)
    local v2 = geo:vertex(b[1], thickness, b[2], nbx, 0, nbz, u1, 1)
    local v3 = geo:vertex(a[1], thickness, a[2], nax, 0, naz, u0, 1)
    geo:quad(v0, v3, v2, v1)
  end
  return geo
end

-- A flat band of `width` along a closed outline, facing up at height y:
-- the dashed or drawn edge of a shape.
function shapes.band(outline, width, y)
  if signed_area(outline) < 0 then
    local reversed = {}
    for i = #outline, 1, -1 do reversed[#reversed + 1] = outline[i] end
    outline = reversed
  end
  local geo, n = shapes.geometry(), #outline
  for i = 1, n do
    local p, a, b = outline[i], outline[(i - 2) % n + 1], outline[i % n + 1]
    local ox, _, oz = normalize((p[2] - a[2]) + (b[2] - p[2]), 0, -((p[1] - a[1]) + (b[1] - p[1])))
    local half = width / 2
    geo:vertex(p[1] - ox * half, y or 0, p[2] - oz * half, 0, 1, 0, (i - 1) / n, 0)
    geo:vertex(p[1] + ox * half, y or 0, p[2] + oz * half, 0, 1, 0, (i - 1) / n, 1)
  end
  for i = 0, n - 1 do
    local j = (i + 1) % n
    -- inner, outer of this point and the next; counter-clockwise from above
    geo:quad(i * 2, j * 2, j * 2 + 1, i * 2 + 1)
  end
  return geo
end

-- Dashes along a closed outline, evenly spaced by length, facing up at
-- height y: a cut or punch line drawn on paper.
function shapes.dashes(outline, count, length, width, y)
  local n, run, total = #outline, {0}, 0
  for i = 1, n do
    local a, b = outline[i], outline[i % n + 1]
    total = total + sqrt((b[1] - a[1]) ^ 2 + (b[2] - a[2]) ^ 2)
    run[i + 1] = total
  end
  local function at(distance)
    distance = distance % total
    for i = 1, n do
      if distance <= run[i + 1] then
        local a, b = outline[i], outline[i % n + 1]
        local f = (distance - run[i]) / math.max(run[i + 1] - run[i], 1e-12)
        return a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f
      end
    end
    return outline[1][1], outline[1][2]
  end
  local geo = shapes.geometry()
  for k = 0, count - 1 do
    local middle = total * k / count
    local x0, z0 = at(middle - length / 2)
    local x1, z1 = at(middle + length / 2)
    local dx, _, dz = normalize(x1 - x0, 0, z1 - z0)
    local len = sqrt((x1 - x0) ^ 2 + (z1 - z0) ^ 2)
    local dash = shapes.plane(len, width, 1, 1)
      :rotate(shapes.axis_angle(0, 1, 0, -math.deg(math.atan(dz, dx))))
      :translate((x0 + x1) / 2, y or 0, (z0 + z1) / 2)
    geo:add(dash)
  end
  return geo
end

-- Outlines ({x, z}, counter-clockwise seen with x right and z down).
function shapes.circle_outline(radius, segments)
  local out = {}
  for s = 0, segments - 1 do
    local a = 2 * pi * s / segments
    out[#out + 1] = {radius * cos(a), radius * sin(a)}
  end
  return out
end

function shapes.star_outline(outer, inner, points)
  local out = {}
  for s = 0, points * 2 - 1 do
    local a = pi * s / points - pi / 2
    local r = s % 2 == 0 and outer or inner
    out[#out + 1] = {r * cos(a), r * sin(a)}
  end
  return out
end

-- A heart with its point towards +z.
function shapes.heart_outline(size, segments)
  local out = {}
  segments = segments or 40
  for s = 0, segments - 1 do
    local t = 2 * pi * s / segments
    local x = 16 * sin(t) ^ 3
    local y = 13 * cos(t) - 5 * cos(2 * t) - 2 * cos(3 * t) - cos(4 * t)
    out[#out + 1] = {x / 32 * size, -(y + 2) / 32 * size}
  end
  return out
end

function shapes.rounded_rect_outline(width, depth, radius, corner_segments)
  local out = {}
  corner_segments = corner_segments or 4
  local hx, hz = width / 2 - radius, depth / 2 - radius
  local corners = {{hx, hz, 0}, {-hx, hz, 90}, {-hx, -hz, 180}, {hx, -hz, 270}}
  for _, c in ipairs(corners) do
    for s = 0, corner_segments do
      local a = rad(c[3] + 90 * s / corner_segments)
      out[#out + 1] = {c[1] + radius * cos(a), c[2] + radius * sin(a)}
    end
  end
  return out
end

return shapes
