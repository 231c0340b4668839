-- What the book level offers the player, panel by panel; the first entry of
-- each list is the choice a panel makes when it opens. The stickers and the
-- papers are rows of the configuration database, so that a content update can
-- add to them; the rest ships with the scripts.
local LevelItems = class("Game.LevelItems")

local StickerRow = class("Game.StickerRow", {fields = {{"id", "int"}, {"name", "string"}}})
StickerRow.__table = "sticker"

local PaperRow = class("Game.PaperRow", {fields = {{"id", "int"}, {"material", "string"}, {"colourable", "int"}}})
PaperRow.__table = "paper"

-- The rows of a table in the order of their ids; none without the database (it is reported).
local function Rows(row)
    if not DataSqlite.Open() then
        return {}
    end
    local rows = Query(DataSqlite.DB(), row):ToList()
    table.sort(rows, function(a, b) return a.id < b.id end)
    return rows
end

-- The stickers of the tray by picture name, read once per script domain.
function LevelItems.Stickers()
    if not LevelItems.stickers then
        LevelItems.stickers = {}
        for _, row in ipairs(Rows(StickerRow)) do
            LevelItems.stickers[#LevelItems.stickers + 1] = row.name
        end
    end
    return LevelItems.stickers
end

-- The papers of the picker: {material, colourable}, read once per script domain.
function LevelItems.Papers()
    if not LevelItems.papers then
        LevelItems.papers = {}
        for _, row in ipairs(Rows(PaperRow)) do
            LevelItems.papers[#LevelItems.papers + 1] = {material = row.material, colourable = row.colourable}
        end
    end
    return LevelItems.papers
end

LevelItems.tapes = {
    {icon = "tape_stripes", shape = "1"}, {icon = "tape_dots", shape = "2"},
    {icon = "tape_hearts", shape = "3"}, {icon = "tape_gingham", shape = "1"},
    {icon = "tape_leaves", shape = "2"}, {icon = "tape_stars", shape = "3"},
}
LevelItems.flowers = {"flower_daisy", "flower_fern", "flower_lavender", "flower_rose"}
LevelItems.titles = {
    {common = "title_hello_a", change = "title_hello_b"},
    {common = "title_memories_a", change = "title_memories_b"},
    {common = "title_myday_a", change = "title_myday_b"},
    {common = "title_sweet_a", change = "title_sweet_b"},
}
LevelItems.seals = {
    {model = "seal_round", face = "seal_star"}, {model = "seal_heart", face = "seal_heart"},
    {model = "seal_square", face = "seal_letter"}, {model = "seal_round", face = "seal_leaf"},
}
LevelItems.inks = {Color(0.78, 0.29, 0.25, 1), Color(0.24, 0.42, 0.62, 1), Color(0.35, 0.55, 0.33, 1)}
LevelItems.knives = {
    {knife = "knife_cutter", line = "cutline_straight", mask = "mask_plain"},
    {knife = "knife_roller", line = "cutline_wave", mask = "mask_wave"},
    {knife = "knife_pen", line = "cutline_dots", mask = "mask_round"},
}
LevelItems.holes = {
    {shape = "circle", puncher = "puncher_circle"}, {shape = "heart", puncher = "puncher_heart"},
    {shape = "star", puncher = "puncher_star"},
}
-- The pictures with words drawn in them; each has a Chinese twin, NAME_zh.
local WORDED = {seal_letter = true}
for _, title in ipairs(LevelItems.titles) do
    WORDED[title.common] = true
    WORDED[title.change] = true
end

-- The picture `name` as the player's language draws it.
function LevelItems.Picture(name)
    if WORDED[name] and Texts.Language() == "zh" then
        return name .. "_zh"
    end
    return name
end

LevelItems.pendants = {"pendant_bell", "pendant_heart", "pendant_star"}
LevelItems.covers = {"cover_flower", "cover_heart", "cover_star"}

return LevelItems
