-- The book of a book level: a hardcover with a skinned cover that opens about
-- its spine, an elastic strap with a button, cover decorations shown one at a
-- time, a ribbon and a point to hang the pendant from. Also its loose page,
-- a binding hole with its three shapes, the pendants and the small order book
-- a customer brings. One unit is 10 cm; the page spans x = +-1.1 so that the
-- page fold (which runs from -1.18 to 1.18 across the page) covers it.

local kit = use("models/kit.lib.lua")
local S = kit.shapes

local WIDTH, DEPTH = 2.46, 3.16     -- the covers
local THICK = 0.42                  -- closed, covers included
local BOARD = 0.07                  -- one cover board
local BEVEL = 0.025
local PAGE_W, PAGE_D = 2.2, 2.9     -- the loose page
local PAGE_CELLS_X, PAGE_CELLS_Z = 44, 58
local STRAP_W, STRAP_REACH = 0.36, 0.62
local OPEN_STRAP = -215             -- degrees the strap's tab turns off the cover

local COVER, LINING, PAGES, STRAP, BUTTON = "terracotta", "cream", "paper", "ink", "mustard"

local HINGE_X = -WIDTH / 2 - BOARD  -- the spine's outer face

local function ease(t) return t * t * (3 - 2 * t) end
local function overshoot(t) return 1 + math.sin(t * math.pi * 1.5) * (1 - t) * 0.25 - (1 - ease(t)) end

-- the book ------------------------------------------------------------------------

local book = kit.model()
book:part({name = "book_root"})

-- joints of the cover: the back lies still, the spine tips over to the left,
-- the front cover turns on the spine's top edge
book:part({name = "cover_back", parent = "book_root"})
book:part({name = "spine", parent = "book_root", at = {HINGE_X, 0, 0}})
book:part({name = "cover_front", parent = "spine", at = {0, THICK, 0}})

local function board(x0, x1, y0, y1)
  return S.rounded_box(x1 - x0, y1 - y0, DEPTH, BEVEL, 2):translate((x0 + x1) / 2, y0, 0)
end

local back = board(-WIDTH / 2, WIDTH / 2, 0, BOARD):skin({0})
local spine = board(HINGE_X, -WIDTH / 2 + 0.005, 0, THICK):skin({1})
local front = board(-WIDTH / 2, WIDTH / 2, THICK - BOARD, THICK):skin({2})
-- the lining shows inside the front cover once it lies open
local lining = S.box(WIDTH - 0.12, 0.004, DEPTH - 0.12):translate(0.02, THICK - BOARD - 0.004, 0):skin({2})
local cover_skin = book:skin({"cover_back", "spine", "cover_front"}, "book_root")
book.doc:node({
  name = "book_cover", parent = "book_root", skin = cover_skin,
  -- the lining first: the cover itself is the second material, which the
  -- game lifts above the page items while the book closes
  mesh = book.doc:mesh("book_cover", {
    {geometry = lining, material = book:material(LINING)},
    {geometry = S.merge(back, spine, front), material = book:material(COVER)},
  }),
})

-- the block of pages, with the edges of a few sheets showing
local block_top = THICK - BOARD - 0.005
local block = {{S.box(WIDTH - 0.12, block_top - BOARD, DEPTH - 0.14):translate(0.0, BOARD, 0), PAGES}}
for i = 1, 5 do
  local y = BOARD + (block_top - BOARD) * i / 6
  block[#block + 1] = {S.box(0.004, 0.006, DEPTH - 0.16):translate(WIDTH / 2 - 0.06, y, 0), "kraft"}
  block[#block + 1] = {S.box(WIDTH - 0.16, 0.006, 0.004):translate(0, y, DEPTH / 2 - 0.07), "kraft"}
end
book:part({name = "pages", parent = "book_root", pieces = block})
book:part({name = "page_point", parent = "book_root", at = {0.02, block_top, 0}})

-- corner guards on the back cover
local guards = {}
for _, z in ipairs({-1, 1}) do
  local corner = S.extrude({{0, 0}, {-0.32, 0}, {0, -0.32 * z}}, BOARD + 0.01)
  guards[#guards + 1] = {corner:translate(WIDTH / 2 + 0.004, -0.005, (DEPTH / 2 + 0.004) * z), "kraft"}
end
book:part({name = "corners", parent = "book_root", pieces = guards})

-- on the front cover: a title plate with stitching, the stud of the strap and
-- the decorations, one of which the player chooses
local plate_outline = S.rounded_rect_outline(1.3, 0.8, 0.12, 4)
book:part({
  name = "cover_plate", parent = "cover_front", at = {-HINGE_X + 0.05, 0, -0.75},
  pieces = {
    {S.extrude(plate_outline, 0.012), "cream"},
    {S.band(S.rounded_rect_outline(1.18, 0.68, 0.08, 4), 0.018, 0.014), COVER},
  },
})
book:part({
  name = "strap_stud", parent = "cover_front", at = {-HINGE_X + WIDTH / 2 + 0.05 - STRAP_REACH + 0.16, 0, 0},
  pieces = {{S.cylinder(0.07, 0.03, 16), "mustard_dark"}},
})
-- The decorations are a model of their own, one mesh each, because the level
-- shows one at a time on the closed book: placed at the origin, they sit where
-- they belong when the book's template puts them at the closed cover's top.
local covers = kit.model()
covers:part({name = "book_covers"})
local function decoration(name, pieces)
  covers:part({name = name, parent = "book_covers", pieces = pieces})
end
decoration("cover_flower", (function()
  local petals = {}
  for i = 0, 5 do
    local a = i * 60
    petals[#petals + 1] = {S.extrude(S.circle_outline(0.16, 16), 0.02):translate(0.22, 0, 0)
      :rotate(S.axis_angle(0, 1, 0, a)), "rose"}
  end
  petals[#petals + 1] = {S.cylinder(0.12, 0.04, 20), "mustard"}
  petals[#petals + 1] = {S.extrude({{-0.03, 0.3}, {0.03, 0.3}, {0.03, 0.8}, {-0.03, 0.8}}, 0.015), "sage_dark"}
  return petals
end)())
decoration("cover_heart", {{S.extrude(S.heart_outline(0.8), 0.03, true):translate(0, 0, -0.05), "rose"},
  {S.dashes(S.heart_outline(0.62), 18, 0.05, 0.02, 0.034):translate(0, 0, -0.05), "paper"}})
decoration("cover_star", {{S.extrude(S.star_outline(0.42, 0.2, 5), 0.03), "mustard"},
  {S.extrude(S.circle_outline(0.07, 12), 0.04):translate(0.5, 0, -0.3), "mustard"},
  {S.extrude(S.circle_outline(0.05, 12), 0.04):translate(-0.5, 0, 0.25), "mustard"}})

-- the strap: a band down the right edge and a tab over the cover that
-- flips off it about the edge and dangles while the book is open
local strap_x = WIDTH / 2 + 0.05
book:part({name = "strap", parent = "book_root", at = {strap_x, 0, 0}, pieces = {
  {S.rounded_box(0.05, THICK + 0.02, STRAP_W, 0.02, 2):translate(-0.025, 0, 0), STRAP},
}})
book:part({name = "strap_tab", parent = "strap", at = {0, THICK, 0}, pieces = {
  {S.rounded_box(STRAP_REACH + 0.05, 0.035, STRAP_W, 0.015, 2):translate(-(STRAP_REACH + 0.05) / 2, 0, 0), STRAP},
}})
book:part({name = "button", parent = "strap_tab", at = {-STRAP_REACH + 0.16, 0.035, 0}, pieces = {
  {S.lathe({{0, 0}, {0.1, 0}, {0.12, 0.02}, {0.1, 0.045}, {0, 0.05}}, 20), BUTTON},
  {S.cylinder(0.014, 0.056, 8):translate(0.035, 0, 0), "mustard_dark"},
  {S.cylinder(0.014, 0.056, 8):translate(-0.035, 0, 0), "mustard_dark"},
}})

-- the ribbon marks the page and hangs out at the bottom
book:part({name = "ribbon", parent = "book_root", at = {0.55, block_top, DEPTH / 2 - 0.1}, pieces = {
  {S.box(0.12, 0.008, 0.1):translate(0, -0.004, 0.0), "rose_dark"},
  {S.extrude({{-0.06, 0}, {0.06, 0}, {0.06, 0.34}, {0, 0.28}, {-0.06, 0.34}}, 0.008)
    :rotate(S.axis_angle(1, 0, 0, 70)):translate(0, 0, 0.04), "rose_dark"},
}})

-- where the pendant hangs: the foot of the spine, towards the reader
book:part({name = "pendant_point", parent = "spine", at = {0.0, THICK * 0.5, DEPTH / 2 + 0.02}})

-- clips ----------------------------------------------------------------------------

local CLOSED, OPEN = 0, 90   -- the spine's and the front cover's own turn when open

local function pose(clip, t, spine_turn, cover_turn, strap_turn, button_scale)
  clip.keys = clip.keys or {spine = {}, cover = {}, strap = {}, button = {}}
  table.insert(clip.keys.spine, {t, 0, 0, spine_turn})
  table.insert(clip.keys.cover, {t, 0, 0, cover_turn})
  table.insert(clip.keys.strap, {t, 0, 0, strap_turn})
  table.insert(clip.keys.button, {t, button_scale or 1})
end

local function finish(clip)
  clip:turn("spine", clip.keys.spine):turn("cover_front", clip.keys.cover)
  clip:turn("strap_tab", clip.keys.strap):scale("button", clip.keys.button)
end

local function clip(name, length, steps, at)
  local c = book:clip(name)
  for i = 0, steps do
    local t = i / steps
    pose(c, length * t, at(t))
  end
  finish(c)
  return c
end

-- closed and fastened, breathing a little
clip("open_idle", 2.0, 8, function(t)
  return CLOSED, CLOSED, 0, 1 + 0.04 * math.sin(t * 2 * math.pi)
end):turn("ribbon", kit.sample(2.0, 8, function(t) return 4 * math.sin(t * 2 * math.pi), 0, 0 end))
-- the button pops and the strap swings off
clip("open_button", 0.6, 12, function(t)
  local pop = t < 0.3 and 1 + 0.35 * math.sin(t / 0.3 * math.pi) or 1
  return CLOSED, CLOSED, OPEN_STRAP * overshoot(math.max(0, t - 0.2) / 0.8), pop
end)
-- the cover turns over onto the desk
clip("open_book", 1.0, 16, function(t)
  local e = ease(t)
  -- the cover leads, the spine follows, so the board arcs over like card
  return OPEN * ease(math.min(1, t * 1.25)) * 0.6 + OPEN * e * 0.4, OPEN * e, OPEN_STRAP, 1
end)
-- open: the cover settles with a small bounce
clip("open_loop", 0.8, 10, function(t)
  return OPEN, OPEN - 8 * math.sin(t * math.pi) * (1 - t), OPEN_STRAP, 1
end)
-- the page is back: the pages puff up and the cover settles once more
clip("close_loop", 0.8, 10, function(t)
  return OPEN, OPEN - 5 * math.sin(t * math.pi * 2) * (1 - t), OPEN_STRAP, 1
end):scale("pages", kit.sample(0.8, 10, function(t)
  local s = 1 + 0.06 * math.sin(t * math.pi) * (1 - t)
  return 1, s, 1
end))
-- the cover comes back over the pages
clip("close_book", 1.0, 16, function(t)
  local e = ease(t)
  return OPEN * (1 - e), OPEN * (1 - ease(math.min(1, t * 1.25))), OPEN_STRAP, 1
end)
-- the strap comes back and the button snaps shut
clip("close_button", 0.7, 14, function(t)
  local swing = ease(math.min(1, t / 0.7))
  local snap = t > 0.7 and 1 + 0.3 * math.sin((t - 0.7) / 0.3 * math.pi) or 1
  return CLOSED, CLOSED, OPEN_STRAP * (1 - swing), snap
end)

book:write("models/book.gltf")
covers:write("models/book_covers.gltf")

-- the loose page and its binding holes ----------------------------------------------

local page = kit.model()
-- two sheets back to back, so the curled page shows its cream back
local page_back = S.plane(PAGE_W, PAGE_D, PAGE_CELLS_X, PAGE_CELLS_Z)
  :transform({scale = {1, -1, 1}, translation = {0, -0.001, 0}})
page:part({name = "page_mesh", pieces = {
  {S.plane(PAGE_W, PAGE_D, PAGE_CELLS_X, PAGE_CELLS_Z), "paper"}, {page_back, "cream"}}})
local HOLES = 4
for i = 1, HOLES do
  local z = (i - (HOLES + 1) / 2) * (PAGE_D * 0.8 / HOLES)
  page:part({name = "hole_" .. i, parent = "page_mesh", at = {-PAGE_W / 2 + 0.16, 0.002, z}})
end
page:write("models/page.gltf")

-- A binding hole: one punched hole and one dashed outline per shape.
local HOLE_SIZE = 0.16
local hole_shapes = {
  circle = S.circle_outline(HOLE_SIZE / 2, 24),
  heart = S.heart_outline(HOLE_SIZE * 1.2, 32),
  star = S.star_outline(HOLE_SIZE * 0.62, HOLE_SIZE * 0.3, 5),
}
local hole = kit.model()
hole:part({name = "binding_hole"})
for _, shape in ipairs({"circle", "heart", "star"}) do
  hole:part({name = shape, parent = "binding_hole", pieces = {{S.extrude(hole_shapes[shape], 0.003, true), "ink"}}})
  hole:part({name = "tip_" .. shape, parent = "binding_hole", pieces = {
    {S.dashes(hole_shapes[shape], 12, 0.03, 0.012, 0.004):transform({scale = {1.3, 1, 1.3}}), "terracotta"}}})
end
hole:write("models/binding_hole.gltf")

-- the pendants -----------------------------------------------------------------------

local pendant = kit.model()
pendant:part({name = "pendant"})
local CORD = 0.25
local function charm(name, pieces)
  local all = {
    {S.cylinder(0.012, CORD, 6):translate(0, -CORD, 0), "rose_dark"},
    {S.torus(0.04, 0.012, 16, 6):rotate(S.axis_angle(1, 0, 0, 90)):translate(0, -CORD - 0.03, 0), "gold"},
  }
  for _, piece in ipairs(pieces) do
    all[#all + 1] = {piece[1]:translate(0, -CORD - 0.07, 0), piece[2]}
  end
  pendant:part({name = name, parent = "pendant", pieces = all})
end
local function standing(geo, thickness)
  -- an outline drawn in x, z stood up to hang in the x, y plane
  return geo:translate(0, -thickness / 2, 0):rotate(S.axis_angle(1, 0, 0, 90))
end
charm("pendant_bell", {
  {S.lathe({{0, 0}, {0.2, 0}, {0.2, 0.02}, {0.15, 0.08}, {0.12, 0.22}, {0.06, 0.3}, {0, 0.31}}, 20)
    :transform({rotation = S.axis_angle(1, 0, 0, 180)}), "mustard"},
  {S.sphere(0.045, 12, 8):translate(0, -0.33, 0), "mustard_dark"},
})
charm("pendant_heart", {{standing(S.extrude(S.heart_outline(0.42), 0.06, true), 0.06):translate(0, -0.2, 0), "rose"}})
charm("pendant_star", {{standing(S.extrude(S.star_outline(0.22, 0.1, 5), 0.06), 0.06):translate(0, -0.22, 0), "mustard"}})
charm("pendant_tassel", {
  {S.sphere(0.07, 12, 8):translate(0, -0.05, 0), "plum"},
  {S.cylinder(0.08, 0.3, 12, 0.05):rotate(S.axis_angle(1, 0, 0, 180)):translate(0, -0.1, 0), "plum"},
})
pendant:write("models/pendant.gltf")

-- the small order book a customer brings -----------------------------------------------

local order = kit.model()
local SMALL_W, SMALL_D, SMALL_T = 1.6, 2.1, 0.3
order:part({name = "item_book", pieces = {
  {S.rounded_box(SMALL_W, 0.05, SMALL_D, 0.02, 2), "sage"},
  {S.rounded_box(SMALL_W, 0.05, SMALL_D, 0.02, 2):translate(0, SMALL_T - 0.05, 0), "sage"},
  {S.rounded_box(0.06, SMALL_T, SMALL_D, 0.02, 2):translate(-SMALL_W / 2, 0, 0), "sage_dark"},
  {S.box(SMALL_W - 0.08, SMALL_T - 0.1, SMALL_D - 0.08):translate(0.02, 0.05, 0), "paper"},
  {S.extrude(S.rounded_rect_outline(0.8, 0.5, 0.08), 0.01):translate(0.05, SMALL_T, -0.4), "cream"},
  {S.extrude(S.heart_outline(0.4), 0.012, true):translate(0.05, SMALL_T, 0.45), "rose"},
}})
order:write("models/item_book_003.gltf")
