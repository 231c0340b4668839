-- The shop's tables and the player's progress, kept in the stored
-- preferences so that a new start finds the shop as it was left. The levels,
-- customers and decorations are JSON tables; how each customer walks in and
-- the levels at which choices unlock are in the configuration database.
local ShopData = class("Game.Shop.ShopData")

local CustomerFlowRow = class("Game.Shop.CustomerFlowRow", {fields = {{"id", "int"}, {"flow", "int"}}})
CustomerFlowRow.__table = "customer_flow"

local UnlockRow = class("Game.Shop.UnlockRow", {fields = {{"id", "int"}, {"choice", "string"}, {"level", "int"}}})
UnlockRow.__table = "unlock"

-- The decoration lines as the shop component numbers them.
ShopData.INTERIOR = 1
ShopData.WALL = 2
ShopData.FLOOR = 3

-- A new shop: every line at its first grade (all five interior pieces).
local START = {level = 1, coins = 0, wall = 1, floor = 1, interior = 5}
local KEY = "shop."

function ShopData:ctor()
    self.improvements = ImprovementConfig.Deserialize().datas
    self.levels = LevelConfig.Deserialize().datas
    self.customers = CustomerConfig.Deserialize()
    self.flows, self.unlocks = {}, {}
    self:ReadDatabase()
end

-- Without the configuration database (it is reported) every customer walks in
-- the plain way and every choice is open from the first level.
function ShopData:ReadDatabase()
    if not DataSqlite.Open() then
        return
    end
    local db = DataSqlite.DB()
    for _, row in ipairs(Query(db, CustomerFlowRow):ToList()) do
        self.flows[row.id] = row.flow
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

-- The customer who orders the book of `level` (the first customer when the
-- level names none of the table) and the way that customer walks in.
function ShopData:CustomerOf(level)
    local customer = self.customers:GetCustomerByID(level.customer, self.customers.datas[1])
    return customer, self.flows[customer.id] or 0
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

-- Tells the level at which levels its choices unlock.
function ShopData:ApplyUnlocks()
    local save = SaveCtrl.Instance()
    save.selectPageLevel = self.unlocks.paper or 0
    save.selectKnifeLevel = self.unlocks.knife or 0
    save.selectHoleLevel = self.unlocks.hole or 0
    save.selectCoverLevel = self.unlocks.cover or 0
end

return ShopData
