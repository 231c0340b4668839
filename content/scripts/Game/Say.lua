-- The game's texts in the player's language, with "{0}", "{1}"... filled in
-- from the values given.
local Say = class("Game.Say")

function Say.Text(key, ...)
    local text = Texts.Get(key)
    for i = 1, select("#", ...) do
        local value = tostring((select(i, ...)))
        text = string.gsub(text, "{" .. (i - 1) .. "}", (string.gsub(value, "%%", "%%%%")))
    end
    return text
end

-- Sets the Text under `node` at `path` ("" for the node itself).
function Say.Into(node, path, text)
    local target = path == "" and node or node:FindChild(path)
    target:GetComponent(Text).text = text
end

return Say
