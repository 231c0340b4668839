-- The shop's tables from the configuration database and the player's
-- progress, kept in the stored preferences so that a new start finds the
-- shop as it was left.
local ShopData = class("Game.Shop.ShopData")

local Improvement = class("Game.Shop.Improvement", {fields = {
    {"id", "int"}, {"type", "int"}, {"level", "int"}, {"interiorType", "int"}, {"name", "string"},
    {"value", "int"}}})
Improvement.__table = "Improvement"

local LevelRow = class("Game.Shop.LevelRow", {fields = {
    {"id", "int"}, {"customer", "int"}, {"reward", "int"}, {"themeName", "string"}, {"themeIcon", "string"},
    {"templateDirectory", "string"}, {"template", "string"}}})
LevelRow.__table = "level"

local CustomerRow = class("Game.Shop.CustomerRow", {fields = {{"id", "int"}, {"name", "string"}, {"flow", "int"}}})
CustomerRow.__table = "customer"

local UnlockRow = class("Game.Shop.UnlockRow", {fields = {{"id", "int"}, {"choice", "string"}, {"level", "int"}}})
UnlockRow.__table = "unlock"

-- The decoration lines as the shop component numbers them.
ShopData.INTERIOR = 1
ShopData.WALL = 2
ShopData.FLOOR = 3

-- A new shop: every line at its first grade (all five interior pieces).
local START = {level = 1, coins = 0, wall = 1, floor = 1, interior = 5}
local KEY = "shop."

-- Without the configuration database (it is reported) the shop has no
-- levels and no decorations, and stays open.
function ShopData:ctor()
    self.improvements, self.levels, self.customers, self.unlocks = {}, {}, {}, {}
    if not DataSqlite.Open() then
        return
    end
    local db = DataSqlite.DB()
    self.improvements = Query(db, Improvement):OrderBy("id"):ToList()
    self.levels = Query(db, LevelRow):OrderBy("id"):ToList()
    for _, row in ipairs(Query(db, CustomerRow):ToList()) do
        self.customers[row.id] = row
    end
    for _, row in ipairs(Query(db, UnlockRow):ToList()) do
        self.unlocks[row.choice] = row.level
    end
end

function ShopData.Get(name)
    return Preferences.GetInt(KEY .. name, START[name] or 0)
end

function ShopData.Set(name, value)
    Preferences.SetInt(KEY .. name, value)
    Preferences.Save()
end

function ShopData.Switch(name)
    return Preferences.GetInt(KEY .. name, 1) == 1
end

function ShopData.SetSwitch(name, on)
    ShopData.Set(name, on and 1 or 0)
end

-- The level the next order is for, or nil once every level is made.
function ShopData:CurrentLevel()
    return self.levels[ShopData.Get("level")]
end

function ShopData:CustomerOf(level)
    return self.customers[level.customer] or self.customers[1]
end

-- The rows of one line that the next upgrade reaches, or nil at its top grade.
function ShopData:NextUpgrade(line)
    local next = ShopData.Get(ShopData.LineName(line)) + 1
    for _, row in ipairs(self.improvements) do
        if row.type == line and row.level == next then
            return row
        end
    end
    return nil
end

function ShopData.LineName(line)
    if line == ShopData.WALL then
        return "wall"
    elseif line == ShopData.FLOOR then
        return "floor"
    end
    return "interior"
end

-- Pays for the line's next grade; false when it is at the top or too dear.
function ShopData:Upgrade(line)
    local row = self:NextUpgrade(line)
    local coins = ShopData.Get("coins")
    if not row or coins < row.value then
        return false
    end
    ShopData.Set("coins", coins - row.value)
    ShopData.Set(ShopData.LineName(line), row.level)
    return true
end

-- The decoration rows as the shop component takes them.
function ShopData:DecorationRows()
    local rows = {}
    for _, row in ipairs(self.improvements) do
        local data = DecorationlData()
        data.type = row.type
        data.level = row.level
        data.interiorType = row.interiorType
        data.name = row.name
        data.value = row.value
        rows[#rows + 1] = data
    end
    return rows
end

function ShopData.DecorationLevels()
    local levels = DecorationlLevel()
    levels.wall = ShopData.Get("wall")
    levels.floor = ShopData.Get("floor")
    levels.interior = ShopData.Get("interior")
    return levels
end

-- Tells the level which choices its number has unlocked.
function ShopData:ApplyUnlocks(level)
    local save = SaveCtrl.Instance()
    save.curLevel = level.id
    save.selectPageLevel = self.unlocks.paper or 0
    save.selectKnifeLevel = self.unlocks.knife or 0
    save.selectHoleLevel = self.unlocks.hole or 0
    save.selectCoverLevel = self.unlocks.cover or 0
end

return ShopData
