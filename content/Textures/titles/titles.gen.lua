-- The title ribbons, each in two colourings (`_a` shown first, `_b` the
-- colour handle's other one), with their words in English and, as NAME_zh,
-- in Chinese. The Chinese words are set in the UI's CJK face, as the
-- English ones are in the hand-lettered face.

local TITLES = {
  {name = "hello", en = "Hello!", zh = "你好！",
   a = {"#F6EBD9", "#C99433", "#D9764A"}, b = {"#FBF4E8", "#5F8399", "#7FA3B8"}},
  {name = "memories", en = "Memories", zh = "回忆",
   a = {"#F6EBD9", "#7FA3B8", "#5F8399"}, b = {"#FBF4E8", "#E8A3A0", "#D9764A"}},
  {name = "myday", en = "My Day", zh = "我的一天",
   a = {"#F2B8A8", "#D48784", "#8C5E7A"}, b = {"#F6EBD9", "#9DB38A", "#7E9670"}},
  {name = "sweet", en = "So Sweet", zh = "甜甜的",
   a = {"#FBF4E8", "#E8A3A0", "#D48784"}, b = {"#F6EBD9", "#E4B04A", "#C99433"}},
}

-- Per language: the face, its size and the baseline that centres the words on the ribbon.
local LETTERING = {
  en = {face = "Comic Neue", size = 76, baseline = 118},
  zh = {face = "WenQuanYi Micro Hei", size = 74, baseline = 122},
}

local RIBBON = "M24 40 Q256 8 488 40 L470 96 L488 152 Q256 184 24 152 L42 96 Z"

local function ribbon(colours, words, lettering)
  local paper, edge, ink = colours[1], colours[2], colours[3]
  return table.concat({
    '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="192" viewBox="0 0 512 192">',
    string.format('  <path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>',
      RIBBON, paper, edge),
    string.format('  <text x="256" y="%d" text-anchor="middle" font-family="%s" font-weight="bold" ' ..
      'font-size="%d" fill="%s" stroke="#FBF4E8" stroke-width="3" paint-order="stroke">%s</text>',
      lettering.baseline, lettering.face, lettering.size, ink, words),
    '</svg>',
    '',
  }, "\n")
end

for _, title in ipairs(TITLES) do
  for _, colouring in ipairs({"a", "b"}) do
    local base = "Textures/titles/title_" .. title.name .. "_" .. colouring
    write_file(base .. ".svg", ribbon(title[colouring], title.en, LETTERING.en))
    write_file(base .. "_zh.svg", ribbon(title[colouring], title.zh, LETTERING.zh))
  end
end
