#pragma once

/// The ids of the studio sound manager. The names are those the sound table
/// and the scripts use.
struct Enums {
    enum class SoundId {
        SoundBGM = 0,
        点击按钮 = 1,   ///< button click
        升级按钮 = 2,   ///< upgrade button
        奖励弹窗 = 3,   ///< reward pop-up
        电梯 = 4,       ///< lift
        技能弹窗 = 5,   ///< skill pop-up
        选择技能 = 6,   ///< skill chosen
        进度增长 = 7,   ///< progress rising
        胜利结算 = 8,   ///< victory result
        金币 = 9,       ///< coins
        失败结算 = 10,  ///< defeat result
    };
    enum class SoundType { SoundMusic = 0, SoundEffect = 1 };
};
