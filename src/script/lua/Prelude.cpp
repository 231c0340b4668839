#include "script/lua/LuaStack.h"

namespace Script::Lua {

// Runs once per domain before any module file, with the helper table `host`
// as its argument. Defines `class`, `require` and the namespace tables.
const char* const kPrelude = R"lua(
local host = ...
local classes = {}
local instances = setmetatable({}, {__mode = "v"})
host.instances = instances
host.classes = classes

function host.isa(obj, cls)
    local meta = getmetatable(obj)
    local c = type(meta) == "table" and rawget(meta, "__class") or nil
    while c ~= nil do
        if c == cls then
            return true
        end
        c = rawget(c, "__base")
    end
    return false
end

local function isclass(value)
    return type(value) == "table" and rawget(value, "__classname") ~= nil
end
host.isclass = isclass

local function place(fullName, cls)
    local scope = _ENV
    local last
    for part in fullName:gmatch("[^%.]+") do
        if last then
            local inner = rawget(scope, last)
            if inner == nil then
                inner = {}
                rawset(scope, last, inner)
            end
            scope = inner
        end
        last = part
    end
    rawset(scope, last, cls)
end

local function resolve(name)
    if classes[name] == nil and host.hasfile(name) then
        require(name)
    end
    if classes[name] ~= nil then
        return classes[name]
    end
    local hostType = host.type(name)
    if hostType == nil then
        error("no script class or host type " .. name, 3)
    end
    return hostType
end

local function construct(cls, obj, ...)
    local ctor = cls.ctor
    if ctor ~= nil then
        ctor(obj, ...)
    end
    return obj
end

local function new(cls, ...)
    local obj = setmetatable(host.newobject(), rawget(cls, "__instance"))
    if rawget(cls, "__hostbase") ~= nil then
        host.attach(obj, cls)
    end
    return construct(cls, obj, ...)
end

-- Makes an object around a host half the host has already made.
function host.wrap(cls, half, ...)
    local obj = host.newobject()
    obj.__host = half
    setmetatable(obj, rawget(cls, "__instance"))
    instances[host.key(half)] = obj
    return construct(cls, obj, ...)
end

function host.new(cls, ...)
    return new(cls, ...)
end

-- A method of the script classes only, not of the host base.
local function scriptMethod(cls, name)
    local c = cls
    while c ~= nil do
        local value = rawget(rawget(c, "__members"), name)
        if value ~= nil then
            return value
        end
        c = rawget(c, "__base")
    end
    return nil
end

local function instanceMeta(cls)
    local meta = {__class = cls}
    meta.__index = function(obj, key)
        local value = cls[key]
        if value ~= nil then
            return value
        end
        local half = rawget(obj, "__host")
        if half ~= nil then
            return half[key]
        end
        return nil
    end
    meta.__newindex = function(obj, key, value)
        local half = rawget(obj, "__host")
        if half ~= nil and host.hasfield(half, key) then
            half[key] = value
        else
            rawset(obj, key, value)
        end
    end
    meta.__tostring = function(obj)
        local text = scriptMethod(cls, "ToString")
        if text ~= nil then
            return text(obj)
        end
        return rawget(cls, "__classname")
    end
    return meta
end

-- class(fullName [, base] [, options]): a script class. `base` is a script
-- class, a host type, or the full name of either. options.fields lists the
-- declared fields in order, as {name, type} pairs; a type is "bool", "int",
-- "float", "string", a class's full name, or {type} for a list.
function class(fullName, base, options)
    if type(fullName) ~= "string" or fullName == "" then
        error("class: the first argument is the class's full name", 2)
    end
    if classes[fullName] ~= nil then
        error("class " .. fullName .. " is defined twice", 2)
    end
    if options == nil and type(base) == "table" and not isclass(base) then
        options, base = base, nil
    end
    if type(base) == "string" then
        base = resolve(base)
    end
    -- What the script defines on the class lives in `__members`, never in the
    -- class table itself: so every assignment, a redefinition of an existing
    -- method too, passes through __newindex and tells the host that cached
    -- method lookups are stale.
    local members = {}
    local cls = {__classname = fullName, __fields = options and options.fields or nil, __members = members}
    local meta = {__call = new, __tostring = function() return "class " .. fullName end, __index = members,
                  __newindex = function(c, key, value) rawset(members, key, value); host.classedit() end}
    if isclass(base) then
        cls.__base = base
        cls.__hostbase = rawget(base, "__hostbase")
        cls.super = base
        setmetatable(members, {__index = base})
    elseif base ~= nil then
        local proxy = host.proxy(base)
        cls.__hostbase = host.typename(base)
        cls.super = proxy
        setmetatable(members, {__index = proxy})
    end
    cls.__instance = instanceMeta(cls)
    setmetatable(cls, meta)
    classes[fullName] = cls
    place(fullName, cls)
    return cls
end

local loaded = {}
function require(name)
    local done = loaded[name]
    if done ~= nil then
        return done
    end
    local chunk = host.loadfile(name)
    loaded[name] = true
    local result = chunk(name)
    if result ~= nil then
        loaded[name] = result
    end
    return loaded[name]
end
host.loaded = loaded

-- Unknown globals are host types (or namespaces of them), kept once found.
setmetatable(_ENV, {__index = function(env, key)
    local found = host.type(key)
    if found ~= nil then
        rawset(env, key, found)
    end
    return found
end})
)lua";

}  // namespace Script::Lua
