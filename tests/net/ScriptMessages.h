#pragma once

namespace NetTest {

/// Script messages and their protocol: requests "Game.Hello" (id, text) and
/// responses "Game.Reply" of tag 5, in the definition "Game.Protocol".
inline constexpr const char* kScriptMessages = R"(
    local function setup(self, count)
        self.has_field = SprotoTypeFieldOP(count)
        self.serialize = SprotoTypeSerialize(count)
        self.deserialize = SprotoTypeDeserialize()
    end
    local function readAll(self, names)
        local d = self.deserialize
        local tag = d:read_tag()
        while tag ~= -1 do
            local name = names[tag + 1]
            if name == "id" then self.id = d:read_integer()
            elseif name == "text" then self.text = d:read_string()
            else d:read_unknow_data() end
            tag = d:read_tag()
        end
    end
    local Hello = class("Game.Hello", SprotoTypeBase)
    function Hello:ctor() setup(self, 2) end
    function Hello:Tag() return 5 end
    function Hello:encode(stream)
        self.serialize:open(stream)
        if self.id then self.serialize:write_integer(0, self.id) end
        if self.text then self.serialize:write_string(1, self.text) end
        return self.serialize:close()
    end
    function Hello:decode() readAll(self, {"id", "text"}) end
    local Reply = class("Game.Reply", "Game.Hello")
    function Reply:Tag() return 5 end
    function Game.Hello.Make(id, text) local m = Game.Hello(); m.id = id; m.text = text; return m end
    function Game.Hello.Make2(id) local m = Game.Reply(); m.id = id; return m end
    function Game.Hello.Read(m) return tostring(m.id) .. ":" .. tostring(m.text) end
    local Protocol = class("Game.Protocol", ProtocolBase)
    function Protocol:ctor()
        self.Protocol:SetRequest(5, "Game.Hello")
        self.Protocol:SetResponse(5, "Game.Reply")
    end
)";

}  // namespace NetTest
