-- The game's texts in the player's language, with "{0}" filled in.
local Say = class("Game.Shop.Say")

function Say.Text(key, value)
    local text = Texts.Get(key)
    if value ~= nil then
        text = string.gsub(text, "{0}", (string.gsub(tostring(value), "%%", "%%%%")))
    end
    return text
end

-- Sets the Text under `node` at `path` ("" for the node itself).
function Say.Into(node, path, text)
    local target = path == "" and node or node:FindChild(path)
    target:GetComponent(Text).text = text
end

return Say
