-- The page's guides: for every item a level may ask for, a faint dashed
-- outline of the item at the size it is placed, for the page to show where
-- it could go. A guide picture is one guide square of the page (SQUARE page
-- units a side) with the item's footprint in its middle, and is written as
-- Textures/guides/NAME_template.svg for the packer to draw.
--
-- The outlines repeat the shapes of the items' own pictures (a sticker's
-- die-cut edge, a seal's rim, a title's banner, a dried flower's parts): a
-- change to an item's picture wants the same change here.

local SIZE = 384
local SQUARE = 0.9
-- Each kind's picture size in pixels and the page units it covers when placed.
local KINDS = {
  sticker = {pixels = {256, 256}, units = {0.6, 0.6}},
  seal = {pixels = {256, 256}, units = {0.6, 0.6}},
  flower = {pixels = {256, 256}, units = {0.6, 0.75}},
  title = {pixels = {512, 192}, units = {0.9, 0.336}},
}
local INK = "#7a5a44"
-- In guide pixels: the dashed edge's width and its dash pattern.
local EDGE = 7
local DASH, GAP = 14, 10
local TINT = 0.1
local WORD_TINT = 0.3

-- Each shape is {tag, geometry, edge, line}: `edge` is the width of the
-- shape's own stroke (a die-cut rim), `line` a shape drawn only by its stroke.
-- Every title has the same banner; only its word differs.
local TITLE_BANNER = {{"path", [[d="M24 40 Q256 8 488 40 L470 96 L488 152 Q256 184 24 152 L42 96 Z"]], 6}}

local GUIDES = {
  {name = "title_hello_a", kind = "title",
    outline = TITLE_BANNER,
    word = {"Hello!", 256, 118, 76},
  },
  {name = "title_memories_a", kind = "title",
    outline = TITLE_BANNER,
    word = {"Memories", 256, 118, 76},
  },
  {name = "title_myday_a", kind = "title",
    outline = TITLE_BANNER,
    word = {"My Day", 256, 118, 76},
  },
  {name = "title_sweet_a", kind = "title",
    outline = TITLE_BANNER,
    word = {"So Sweet", 256, 118, 76},
  },
  {name = "flower_daisy", kind = "flower",
    outline = {{"path", [[d="M128 240 C 124 200 130 160 128 128"]], 4, true}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(5 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(29 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(53 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(77 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(101 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(125 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(149 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(173 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(197 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(221 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(245 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(269 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(293 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(317 128 112)"]], 1.5}, {"ellipse", [[cx="128" cy="82" rx="10" ry="30" transform="rotate(341 128 112)"]], 1.5}, {"circle", [[cx="128" cy="112" r="16"]], 0}, {"path", [[d="M126 200 C 104 196 96 182 98 170 C 114 172 124 186 126 200 Z"]], 0}},
  },
  {name = "flower_fern", kind = "flower",
    outline = {{"path", [[d="M128 244 C 130 180 124 110 140 24"]], 4, true}, {"path", [[d="M128.0 226 q -44 -8 -52.0 -26 q 28 2 52.0 20 Z M129.0 222 q 44 -8 52.0 -26 q -28 2 -52.0 20 Z"]], 0}, {"path", [[d="M128.7 213 q -42 -8 -49.5 -26 q 27 2 49.5 20 Z M129.7 209 q 42 -8 49.5 -26 q -27 2 -49.5 20 Z"]], 0}, {"path", [[d="M129.4 200 q -40 -8 -47.0 -26 q 26 2 47.0 20 Z M130.4 196 q 40 -8 47.0 -26 q -26 2 -47.0 20 Z"]], 0}, {"path", [[d="M130.1 187 q -38 -8 -44.5 -26 q 25 2 44.5 20 Z M131.1 183 q 38 -8 44.5 -26 q -25 2 -44.5 20 Z"]], 0}, {"path", [[d="M130.8 174 q -36 -8 -42.0 -26 q 24 2 42.0 20 Z M131.8 170 q 36 -8 42.0 -26 q -24 2 -42.0 20 Z"]], 0}, {"path", [[d="M131.5 161 q -34 -8 -39.5 -26 q 23 2 39.5 20 Z M132.5 157 q 34 -8 39.5 -26 q -23 2 -39.5 20 Z"]], 0}, {"path", [[d="M132.2 148 q -32 -8 -37.0 -26 q 22 2 37.0 20 Z M133.2 144 q 32 -8 37.0 -26 q -22 2 -37.0 20 Z"]], 0}, {"path", [[d="M132.9 135 q -30 -8 -34.5 -26 q 21 2 34.5 20 Z M133.9 131 q 30 -8 34.5 -26 q -21 2 -34.5 20 Z"]], 0}, {"path", [[d="M133.6 122 q -28 -8 -32.0 -26 q 20 2 32.0 20 Z M134.6 118 q 28 -8 32.0 -26 q -20 2 -32.0 20 Z"]], 0}, {"path", [[d="M134.3 109 q -26 -8 -29.5 -26 q 19 2 29.5 20 Z M135.3 105 q 26 -8 29.5 -26 q -19 2 -29.5 20 Z"]], 0}, {"path", [[d="M135.0 96 q -24 -8 -27.0 -26 q 18 2 27.0 20 Z M136.0 92 q 24 -8 27.0 -26 q -18 2 -27.0 20 Z"]], 0}, {"path", [[d="M135.7 83 q -22 -8 -24.5 -26 q 17 2 24.5 20 Z M136.7 79 q 22 -8 24.5 -26 q -17 2 -24.5 20 Z"]], 0}, {"path", [[d="M136.4 70 q -20 -8 -22.0 -26 q 16 2 22.0 20 Z M137.4 66 q 20 -8 22.0 -26 q -16 2 -22.0 20 Z"]], 0}, {"path", [[d="M137.1 57 q -18 -8 -19.5 -26 q 15 2 19.5 20 Z M138.1 53 q 18 -8 19.5 -26 q -15 2 -19.5 20 Z"]], 0}, {"path", [[d="M137.8 44 q -16 -8 -17.0 -26 q 14 2 17.0 20 Z M138.8 40 q 16 -8 17.0 -26 q -14 2 -17.0 20 Z"]], 0}},
  },
  {name = "flower_lavender", kind = "flower",
    outline = {{"path", [[d="M128 240 C 126 180 130 120 132 40"]], 4, true}, {"ellipse", [[cx="124" cy="48" rx="7" ry="11" transform="rotate(-20 124 48)"]], 0}, {"ellipse", [[cx="140" cy="59" rx="7" ry="11" transform="rotate(20 140 59)"]], 0}, {"ellipse", [[cx="124" cy="70" rx="7" ry="11" transform="rotate(-20 124 70)"]], 0}, {"ellipse", [[cx="140" cy="81" rx="7" ry="11" transform="rotate(20 140 81)"]], 0}, {"ellipse", [[cx="124" cy="92" rx="7" ry="11" transform="rotate(-20 124 92)"]], 0}, {"ellipse", [[cx="140" cy="103" rx="7" ry="11" transform="rotate(20 140 103)"]], 0}, {"ellipse", [[cx="124" cy="114" rx="7" ry="11" transform="rotate(-20 124 114)"]], 0}, {"ellipse", [[cx="140" cy="125" rx="7" ry="11" transform="rotate(20 140 125)"]], 0}, {"ellipse", [[cx="124" cy="136" rx="7" ry="11" transform="rotate(-20 124 136)"]], 0}, {"ellipse", [[cx="140" cy="147" rx="7" ry="11" transform="rotate(20 140 147)"]], 0}, {"path", [[d="M128 200 C 100 190 90 176 84 160 M130 180 C 156 170 166 156 170 142"]], 3, true}},
  },
  {name = "flower_rose", kind = "flower",
    outline = {{"path", [[d="M128 244 C 126 200 132 170 128 130"]], 5, true}, {"path", [[d="M128 190 C 100 186 88 166 90 150 C 112 154 126 170 128 190 Z M130 174 C 156 170 166 150 164 136 C 142 140 132 156 130 174 Z"]], 0}, {"path", [[d="M128 136 C 90 132 80 96 96 74 C 104 96 116 100 128 96 C 140 100 152 96 160 74 C 176 96 166 132 128 136 Z"]], 0}, {"path", [[d="M100 86 C 96 56 118 40 128 38 C 138 40 160 56 156 86 C 148 98 136 102 128 102 C 120 102 108 98 100 86 Z"]], 0}, {"path", [[d="M112 70 C 120 58 136 58 144 70 C 138 82 118 82 112 70 Z"]], 0}},
  },
  {name = "seal_heart", kind = "seal",
    outline = {{"path", [[d="M238.0 128.0 L223.8 162.9 L206.1 193.6 L183.0 223.3 L145.7 228.5 L110.3 228.5 L73.0 223.3 L49.9 193.6 L32.2 162.9 L18.0 128.0 L32.2 93.1 L49.9 62.4 L73.0 32.7 L110.3 27.5 L145.7 27.5 L183.0 32.7 L206.1 62.4 L223.8 93.1 Z"]], 14}},
    marks = {{"path", [[d="M128 176 C 92 150 76 130 76 110 C 76 94 88 82 102 82 C 114 82 122 90 128 100 C 134 90 142 82 154 82 C 168 82 180 94 180 110 C 180 130 164 150 128 176 Z"]], 0}},
  },
  {name = "seal_leaf", kind = "seal",
    outline = {{"path", [[d="M238.0 128.0 L223.8 162.9 L206.1 193.6 L183.0 223.3 L145.7 228.5 L110.3 228.5 L73.0 223.3 L49.9 193.6 L32.2 162.9 L18.0 128.0 L32.2 93.1 L49.9 62.4 L73.0 32.7 L110.3 27.5 L145.7 27.5 L183.0 32.7 L206.1 62.4 L223.8 93.1 Z"]], 14}},
    marks = {{"path", [[d="M128 184 C 124 170 122 164 118 156 C 84 150 70 120 80 72 C 120 74 166 96 158 138 C 154 156 140 160 132 156 C 134 166 134 176 136 184 Z"]], 0}},
  },
  {name = "seal_letter", kind = "seal",
    outline = {{"path", [[d="M238.0 128.0 L223.8 162.9 L206.1 193.6 L183.0 223.3 L145.7 228.5 L110.3 228.5 L73.0 223.3 L49.9 193.6 L32.2 162.9 L18.0 128.0 L32.2 93.1 L49.9 62.4 L73.0 32.7 L110.3 27.5 L145.7 27.5 L183.0 32.7 L206.1 62.4 L223.8 93.1 Z"]], 14}},
    word = {"F", 128, 160, 96},
  },
  {name = "seal_star", kind = "seal",
    outline = {{"path", [[d="M238.0 128.0 L223.8 162.9 L206.1 193.6 L183.0 223.3 L145.7 228.5 L110.3 228.5 L73.0 223.3 L49.9 193.6 L32.2 162.9 L18.0 128.0 L32.2 93.1 L49.9 62.4 L73.0 32.7 L110.3 27.5 L145.7 27.5 L183.0 32.7 L206.1 62.4 L223.8 93.1 Z"]], 14}},
    marks = {{"path", [[d="M128.0 80.0 L140.9 114.2 L177.5 115.9 L148.9 138.8 L158.6 174.1 L128.0 154.0 L97.4 174.1 L107.1 138.8 L78.5 115.9 L115.1 114.2 Z"]], 0}},
  },
  {name = "bird", kind = "sticker",
    outline = {{"path", [[d="M60 150 C 52 110 82 74 126 74 C 150 74 166 86 176 100 L 214 96 L 186 118 C 190 166 158 204 112 204 C 86 204 66 184 60 150 Z"]], 16}, {"path", [[d="M64 156 L 20 140 L 40 176 Z"]], 16}},
  },
  {name = "butterfly", kind = "sticker",
    outline = {{"path", [[d="M124 124 C 96 60 40 48 34 86 C 30 112 60 128 90 132 C 56 144 46 180 70 196 C 94 210 116 178 124 146 Z"]], 16}, {"path", [[d="M132 124 C 160 60 216 48 222 86 C 226 112 196 128 166 132 C 200 144 210 180 186 196 C 162 210 140 178 132 146 Z"]], 16}},
  },
  {name = "cat", kind = "sticker",
    outline = {{"path", [[d="M48 92 L 56 30 L 100 66 C 118 60 138 60 156 66 L 200 30 L 208 92 C 222 114 224 140 214 162 C 198 200 162 218 128 218 C 94 218 58 200 42 162 C 32 140 34 114 48 92 Z"]], 16}},
  },
  {name = "cloud", kind = "sticker",
    outline = {{"path", [[d="M70 190 C 40 190 24 170 24 148 C 24 124 44 106 68 108 C 72 78 98 58 128 58 C 162 58 186 82 190 110 C 214 110 232 128 232 150 C 232 172 214 190 190 190 Z"]], 16}},
  },
  {name = "daisy", kind = "sticker",
    outline = {{"circle", [[cx="128" cy="128" r="30"]], 0}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(0 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(30 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(60 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(90 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(120 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(150 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(180 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(210 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(240 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(270 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(300 128 128)"]], 16}, {"ellipse", [[cx="128" cy="70" rx="22" ry="46" transform="rotate(330 128 128)"]], 16}},
  },
  {name = "envelope", kind = "sticker",
    outline = {{"path", [[d="M30 74 L 226 74 L 226 198 L 30 198 Z"]], 16}},
  },
  {name = "heart", kind = "sticker",
    outline = {{"path", [[d="M128 214 C 60 168 28 132 28 92 C 28 62 52 40 80 40 C 100 40 118 52 128 70 C 138 52 156 40 176 40 C 204 40 228 62 228 92 C 228 132 196 168 128 214 Z"]], 16}},
  },
  {name = "house", kind = "sticker",
    outline = {{"path", [[d="M40 124 L 128 44 L 216 124 L 196 124 L 196 214 L 60 214 L 60 124 Z"]], 16}},
  },
  {name = "leaf", kind = "sticker",
    outline = {{"path", [[d="M128 230 C 124 200 122 190 118 180 C 62 170 36 120 52 40 C 120 44 196 80 184 150 C 178 182 150 188 134 182 C 136 196 136 212 138 230 Z"]], 16}},
  },
  {name = "moon", kind = "sticker",
    outline = {{"path", [[d="M160 36 C 104 40 64 82 64 134 C 64 186 106 224 158 222 C 126 206 104 172 104 132 C 104 90 128 54 160 36 Z"]], 16}},
  },
  {name = "mushroom", kind = "sticker",
    outline = {{"path", [[d="M32 132 C 32 74 76 36 128 36 C 180 36 224 74 224 132 Z"]], 16}, {"path", [[d="M94 132 L 162 132 C 166 170 166 196 160 218 L 96 218 C 90 196 90 170 94 132 Z"]], 16}},
  },
  {name = "rainbow", kind = "sticker",
    outline = {{"path", [[d="M20 176 A 108 108 0 0 1 236 176 L 196 176 A 68 68 0 0 0 60 176 Z"]], 16}, {"circle", [[cx="44" cy="184" r="28"]], 16}, {"circle", [[cx="212" cy="184" r="28"]], 16}},
  },
  {name = "star", kind = "sticker",
    outline = {{"path", [[d="M128.0 34.0 L153.9 98.4 L223.1 103.1 L169.8 147.6 L186.8 214.9 L128.0 178.0 L69.2 214.9 L86.2 147.6 L32.9 103.1 L102.1 98.4 Z"]], 16}},
  },
  {name = "strawberry", kind = "sticker",
    outline = {{"path", [[d="M128 222 C 80 206 46 160 48 118 C 50 88 72 72 128 72 C 184 72 206 88 208 118 C 210 160 176 206 128 222 Z"]], 16}, {"path", [[d="M78 82 L 128 40 L 178 82 Z"]], 16}},
  },
  {name = "sun", kind = "sticker",
    outline = {{"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(0 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(30 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(60 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(90 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(120 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(150 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(180 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(210 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(240 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(270 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(300 128 128)"]], 16}, {"path", [[d="M128 14 L 144 52 L 112 52 Z" transform="rotate(330 128 128)"]], 16}, {"circle", [[cx="128" cy="128" r="62"]], 16}},
  },
  {name = "teacup", kind = "sticker",
    outline = {{"path", [[d="M46 100 L 184 100 L 176 176 C 172 200 150 214 128 214 L 102 214 C 80 214 58 200 54 176 Z"]], 16}, {"circle", [[cx="192" cy="140" r="30"]], 16}, {"path", [[d="M100 80 C 92 64 110 52 100 34 M136 80 C 128 64 146 52 136 34"]], 16}},
  },
}

local function element(shape, fill, stroke, width, extra)
  local tag, geometry, edge, line = shape[1], shape[2], shape[3], shape[4]
  local paint = string.format('fill="%s"', line and "none" or fill)
  if width > 0 then
    paint = paint .. string.format(' stroke="%s" stroke-width="%.2f" stroke-linejoin="round"', stroke, width)
  end
  return string.format("<%s %s %s%s/>", tag, geometry, paint, extra or "")
end

local function each(shapes, make)
  local out = {}
  for _, shape in ipairs(shapes) do out[#out + 1] = make(shape) end
  return table.concat(out, "\n    ")
end

local function guide(item)
  local kind = KINDS[item.kind]
  local sx = kind.units[1] / SQUARE * SIZE / kind.pixels[1]
  local sy = kind.units[2] / SQUARE * SIZE / kind.pixels[2]
  -- Widths are drawn in the item's own pixels, inside its footprint's scale.
  local unit = 1 / math.sqrt(sx * sy)
  local edge, dash = EDGE * unit, string.format('stroke-dasharray="%.1f %.1f"', DASH * unit, GAP * unit)
  local ox = (SIZE - kind.pixels[1] * sx) / 2
  local oy = (SIZE - kind.pixels[2] * sy) / 2
  -- The dashes are twice as wide as they show: the mask hides their inner
  -- half and every part inside another shape, leaving the outer edge only.
  local hide = each(item.outline, function(s) return element(s, "black", "black", s[3]) end)
  -- The tint reaches under the dashes, leaving no seam between them.
  local tint = each(item.outline, function(s) return element(s, INK, INK, s[3] + edge) end)
  local dashes = each(item.outline, function(s)
    return element(s, "none", INK, s[3] + 2 * edge, " " .. dash)
  end)
  local parts = {
    string.format('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">', SIZE, SIZE,
      SIZE, SIZE),
    '  <defs><mask id="outside" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="4000" height="4000">',
    '    <rect x="-2000" y="-2000" width="4000" height="4000" fill="white"/>',
    "    " .. hide,
    "  </mask></defs>",
    string.format('  <g transform="translate(%.2f %.2f) scale(%.4f %.4f)">', ox, oy, sx, sy),
    string.format('  <g opacity="%.2f">', TINT),
    "    " .. tint,
    "  </g>",
    '  <g mask="url(#outside)">',
    "    " .. dashes,
    "  </g>",
  }
  if item.marks then
    parts[#parts + 1] = "    " .. each(item.marks, function(s)
      return element(s, "none", INK, edge * 0.6, " " .. dash)
    end)
  end
  if item.word then
    local w = item.word
    parts[#parts + 1] = string.format('  <text x="%g" y="%g" text-anchor="middle" font-family="Comic Neue" '
      .. 'font-weight="bold" font-size="%g" fill="%s" fill-opacity="%.2f">%s</text>', w[2], w[3], w[4], INK,
      WORD_TINT, w[1])
  end
  parts[#parts + 1] = "  </g>"
  parts[#parts + 1] = "</svg>\n"
  return table.concat(parts, "\n")
end

for _, item in ipairs(GUIDES) do
  write_file("Textures/guides/" .. item.name .. "_template.svg", guide(item))
end
