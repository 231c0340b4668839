-- The game's texts in English and Chinese, written as the binary text table
-- Config/texts.kex: "KEX", version 2, the row count, then 18 columns of that
-- many texts each (key, then one column per language; only `en` and `zh_ch`
-- are filled here). "{0}" marks where a number or name goes.

local TEXTS = {
  {"shop_title", "Paper Corner", "纸角手帐铺"},
  {"coins", "Coins", "金币"},
  {"play", "Make the book", "开始制作"},
  {"level", "Book {0}", "第{0}本"},
  {"order", "A customer would like: {0}", "顾客想要：{0}"},
  {"waiting", "Waiting for a customer...", "等待顾客光临……"},
  {"thanks", "The customer loves it! +{0}", "顾客很喜欢！+{0}"},
  {"pay", "{0} for the book, {1} for what is on the page", "手帐{0}，页面装饰{1}"},
  {"upgrade", "Upgrade", "升级"},
  {"wall", "Wall", "墙面"},
  {"floor", "Floor", "地板"},
  {"interior", "Furniture", "家具"},
  {"price", "{0} coins", "{0}金币"},
  {"max", "All done", "已满级"},
  {"no_coins", "Not enough coins yet", "金币还不够"},
  {"album", "Album", "相册"},
  {"album_empty", "Finished books show up here.", "完成的手帐会出现在这里。"},
  {"share", "Share", "分享"},
  {"shared_to", "Saved to {0}", "已保存到 {0}"},
  {"save_failed_read_only", "Cannot save: the storage is read-only. Earlier saves are kept.",
   "无法保存：存储空间只读。之前的存档不会丢失。"},
  {"save_failed_full", "Cannot save: the storage is full. Earlier saves are kept.",
   "无法保存：存储空间已满。之前的存档不会丢失。"},
  {"save_failed", "Cannot save right now. Earlier saves are kept.", "暂时无法保存。之前的存档不会丢失。"},
  {"settings", "Settings", "设置"},
  {"sound", "Sound", "音效"},
  {"music", "Music", "音乐"},
  {"vibration", "Vibration", "振动"},
  {"on", "On", "开"},
  {"off", "Off", "关"},
  {"close", "Close", "关闭"},
  {"loading", "Opening the shop...", "正在打开店铺……"},
  {"to_shop", "Back to the shop...", "回到店里……"},
  {"making", "Making {0}...", "正在制作{0}……"},
  {"all_levels", "Every book is made. Thank you!", "所有手帐都完成了，谢谢！"},
  {"theme_garden", "a garden diary", "花园日记"},
  {"theme_letters", "a book of letters", "书信集"},
  {"theme_picnic", "a picnic album", "野餐相册"},
  {"theme_sea", "a seaside journal", "海边手记"},
  {"theme_birthday", "a birthday book", "生日手帐"},
  {"theme_travel", "a travel log", "旅行日志"},
  {"theme_autumn", "an autumn scrapbook", "秋日剪贴簿"},
  {"theme_night", "a starry night book", "星夜手帐"},
  {"step", "Step {0} / {1}", "第{0}步 / 共{1}步"},
  {"hint_drag", "Hold still, then drag the tape across", "按住片刻，再拖动胶带贴过纸面"},
  {"hint_pinch", "Pinch to resize, twist to turn", "双指缩放，旋转调整角度"},
  {"hint_stamp", "Pick a seal and an ink, then tap the page to stamp", "选好印章和印泥，再点击纸面盖章"},
  {"hint_cut", "Hold to cut along the edge", "按住沿边裁切"},
  {"hint_punch", "Tap to punch a hole", "点击打孔"},
  {"hint_paper", "Tap the stack for another paper, then press Next", "点击纸堆换一张纸，再点“下一步”"},
  {"hint_tear", "Swipe to tear out the old page", "滑动撕下旧的一页"},
  {"panel_tape", "Tape", "胶带"},
  {"panel_sticker", "Stickers", "贴纸"},
  {"panel_flower", "Dried flowers", "干花"},
  {"panel_seal", "Seal and ink", "印章与印泥"},
  {"panel_titles", "Titles", "标题"},
  {"panel_printer", "Label printer", "标签打印机"},
  {"panel_knife", "Knife", "裁刀"},
  {"panel_hole", "Hole punch", "打孔器"},
  {"panel_final", "Pendant and cover", "挂饰与封面"},
  {"line_decorate", "Decorate the page, then press Done", "装饰纸面，然后点“完成”"},
  {"line_titles", "Add a title or print a label, then press Done", "加上标题或打印标签，然后点“完成”"},
  {"line_print", "Type a label of up to {0} letters, then press Print", "输入标签文字（最多{0}个字），然后点“打印”"},
  {"line_knife", "Pick a knife, then press Use", "选一把裁刀，然后点“使用”"},
  {"line_punch", "Pick a punch, then press Use", "选一个打孔器，然后点“使用”"},
  {"line_final", "Pick a pendant and a cover, then press Done", "选挂饰和封面，然后点“完成”"},
  {"line_pendant", "Pick a pendant, then press Done", "选一个挂饰，然后点“完成”"},
  {"line_key", "Press Collect to keep the key", "点“收下”拿走钥匙"},
  {"done", "Done", "完成"},
  {"use", "Use", "使用"},
  {"next", "Next", "下一步"},
  {"print", "Print", "打印"},
  {"key_found", "You found a key!", "你找到了一把钥匙！"},
  {"collect", "Collect", "收下"},
  {"exit_title", "Close Folio?", "关闭 Folio？"},
  {"exit_in_book", "This book will start again.", "这本手帐会从头开始。"},
  {"exit_kept", "Your coins and finished books are kept.", "金币和做好的手帐都会保留。"},
  {"exit_leave", "Close", "关闭"},
  {"exit_stay", "Stay", "留下"},
}

local COLUMNS = 18
local EN, ZH = 5, 18   -- the columns of English and simplified Chinese

local function text(s) return string.pack("<i4", #s) .. s end

local parts = {text("KEX"), string.pack("<i4", 2), string.pack("<i4", #TEXTS)}
for column = 1, COLUMNS do
  for _, row in ipairs(TEXTS) do
    local value = ""
    if column == 1 then value = row[1] elseif column == EN then value = row[2] elseif column == ZH then value = row[3] end
    parts[#parts + 1] = text(value)
  end
end
write_file("Config/texts.kex", table.concat(parts))
