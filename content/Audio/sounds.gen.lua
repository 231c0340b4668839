-- The game's sound effects, synthesised when the content is packed.
-- Each effect is a function of time; `render` samples it into Audio/NAME.wav,
-- scaled so that its loudest sample reaches `peak`.

local RATE = 22050
local pi, sin, exp, random, floor = math.pi, math.sin, math.exp, math.random, math.floor
math.randomseed(20261229)

local function render(name, seconds, voice, peak)
  local samples, n, loudest = {}, floor(seconds * RATE), 1e-9
  for i = 1, n do
    samples[i] = voice((i - 1) / RATE, seconds)
    loudest = math.max(loudest, math.abs(samples[i]))
  end
  local scale = (peak or 0.8) / loudest
  for i = 1, n do
    samples[i] = samples[i] * scale
  end
  -- a few milliseconds of fade at both ends keep the clip free of clicks
  local edge = floor(0.004 * RATE)
  for i = 1, math.min(edge, n) do
    samples[i] = samples[i] * (i / edge)
    samples[n - i + 1] = samples[n - i + 1] * (i / edge)
  end
  write_wav("Audio/" .. name .. ".wav", RATE, samples)
end

local function tone(freq, t) return sin(2 * pi * freq * t) end
local function decay(t, rate) return exp(-t * rate) end
local function noise() return random() * 2 - 1 end

-- Noise through a one-pole low-pass whose cut-off can move with time.
local function filtered_noise(cutoff)
  local last = 0
  return function(t)
    local a = math.min(1, 2 * pi * cutoff(t) / RATE)
    last = last + a * (noise() - last)
    return last
  end
end

local function bell(freq, t)
  return (tone(freq, t) + 0.5 * tone(freq * 2.01, t) + 0.25 * tone(freq * 3.02, t)) * decay(t, 3) / 1.75
end

local function notes(list, length, voice)
  return function(t)
    local sum = 0
    for k, freq in ipairs(list) do
      local start = (k - 1) * length
      if t >= start then sum = sum + voice(freq, t - start) end
    end
    return sum / 2
  end
end

-- Paper tearing: crackling noise that swells and fades.
local tear = filtered_noise(function(t) return 2500 + 1500 * sin(t * 40) end)
render("tear_off", 0.6, function(t, len)
  local crackle = random() < 0.35 and 1 or 0.3
  return tear(t) * crackle * sin(pi * t / len) * 2.2
end)

-- A soft thud on the desk.
local thud = filtered_noise(function() return 900 end)
render("item_drop", 0.3, function(t) return tone(110 * (1 - t), t) * decay(t, 18) + thud(t) * decay(t, 40) * 1.5 end)

-- The knife's scrape along the paper, made to loop.
local scrape = filtered_noise(function(t) return 3200 + 800 * sin(2 * pi * 3 * t) end)
render("knife", 1.0, function(t) return scrape(t) * (0.6 + 0.4 * sin(2 * pi * 6 * t)) * 1.6 end, 0.6)

-- A knot pulled tight: two quick plucks.
render("knot_on", 0.35, notes({392, 523}, 0.08, function(f, t) return tone(f, t) * decay(t, 16) end))

-- A whoosh as the book slides away.
local whoosh = filtered_noise(function(t) return 400 + 3000 * t end)
render("slide_out", 0.45, function(t, len) return whoosh(t) * sin(pi * t / len) * 2.4 end)

-- A rubber stamp pressed down.
local knock = filtered_noise(function() return 1400 end)
render("stamp", 0.3, function(t) return tone(80, t) * decay(t, 14) + knock(t) * decay(t, 30) * 2 end)

-- The hole punch: two metallic clicks.
render("stapler", 0.3, function(t)
  local click = 0
  for _, at in ipairs({0, 0.12}) do
    if t >= at then click = click + (noise() * 0.6 + tone(2400, t - at)) * decay(t - at, 60) end
  end
  return click
end)

-- The label printer at work: a motor's hum with the ticks of the label feed.
render("printer", 1.6, function(t, len)
  local hum = tone(140, t) * 0.5 + tone(280, t) * 0.25
  local tick = noise() * decay((t * 14) % 1 / 14, 200) * 0.8
  return (hum + tick) * math.min(1, t * 10, (len - t) * 10)
end, 0.5)

-- A sticker pressed on: a small pop that rises.
render("stick_up", 0.18, function(t) return tone(500 + 1800 * t, t) * decay(t, 20) end)

-- Tape pulled off its roll: a crackly strip.
local peel = filtered_noise(function() return 4000 end)
render("tape_out", 0.6, function(t, len)
  return peel(t) * (random() < 0.5 and 1 or 0.2) * sin(pi * t / len) * 2.2
end)

-- The level is done: a rising bell arpeggio.
render("victory", 1.4, notes({523, 659, 784, 1047}, 0.12, bell))

-- The camera moves close: a rising sweep.
render("zoom_in", 0.4, function(t, len) return tone(300 + 900 * t / len, t) * sin(pi * t / len) * 0.7 end)

-- The shop's door bell.
render("come_in", 1.0, notes({880, 698}, 0.25, bell))
render("come_in_sad", 1.0, notes({523, 440, 392}, 0.22, bell))
render("lose_out", 1.0, notes({392, 370, 349}, 0.25, function(f, t)
  return (tone(f, t) + 0.3 * tone(f * 2, t)) * decay(t, 4)
end))

-- The blower and the spray can, made to loop.
local air = filtered_noise(function() return 1800 end)
render("hair_dryer", 1.0, function(t) return air(t) * 1.4 + tone(120, t) * 0.15 end, 0.6)
local hiss = filtered_noise(function() return 7000 end)
render("spray_paint", 1.0, function(t) return hiss(t) * 1.2 end, 0.6)

-- Buttons and coins.
render("click", 0.08, function(t) return tone(1200, t) * decay(t, 60) end)
render("coin", 0.5, notes({1319, 1760}, 0.07, bell))

-- The shop's tune: a soft music-box waltz that loops every eight seconds.
local SHOP_TUNE = {523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587}
local function music_box(freq, t) return bell(freq, t) * decay(t, 1.5) end
render("shop_theme", 8.0, function(t) return notes(SHOP_TUNE, 0.5, music_box)(t) end, 0.35)
