/*
 * Turns one constant table into two lookup maps, Chinese and English, and serves words from them
 * through a single shared object. The language is picked by isCn at each lookup, so switching it
 * affects later calls but not text already handed out. Callers pass the key, never the displayed
 * wording, and get a marker text when the key is unknown.
 */
#include "text/Lang.h"

namespace {

// One word in both languages. The key is an identifier and can differ from the English shown:
// "NOTHANK" reads "No, Thanks".
struct Row {
    const char* key;
    const char* cn;
    const char* eng;
};

// Chinese: short interface wording. English: the key, or the key in sentence case with punctuation.
constexpr Row kRows[] = {
    {"COIN VALUE", "金币价值", "COIN VALUE"},
    {"FLIP BOOST", "翻转提升", "FLIP BOOST"},
    {"WATCH", "观看", "WATCH"},
    {"UPGRADE", "升级", "UPGRADE"},
    {"SETTINGS", "设置", "SETTINGS"},
    {"SOUND", "声音", "SOUND"},
    {"VIBRATION", "振动", "VIBRATION"},
    {"SENSITIVITY", "灵敏度", "SENSITIVITY"},
    {"BOAT COLLECTION", "船只收藏", "BOAT COLLECTION"},
    {"WHOOPS", "哎呀！", "Whoops!"},
    {"DRAG TO CONTROL BOAT IN AIR", "在空中拖动来控制船", "Drag to control the boat in the air"},
    {"REWARD", "奖励", "REWARD"},
    {"COLLECT", "领取", "COLLECT"},
    {"RELEASE TO STOP FLIPPING", "松开停止翻转", "Release to stop flipping"},
    {"MORE FLIPS GIVE HIGHER SPEED BOOST", "更多翻转提供更高的速度提升",
     "MORE FLIPS GIVE HIGHER SPEED BOOST"},
    {"WIN THE RACE TO ADVANCE", "赢得比赛才能晋级", "WIN THE RACE TO ADVANCE"},
    {"TRY", "试用", "TRY"},
    {"BUY", "购买", "BUY"},
    {"BOOST", "冲刺", "BOOST"},
    {"SUPER FLIP", "超级翻转", "SUPER FLIP!"},
    {"DEBUG CONSOLE", "调试控制台", "DEBUG CONSOLE"},
    {"RAMP JUMP BOOST", "跳台加速", "Ramp jump boost"},
    {"TUTORIAL SLOWDOWN", "教程减速", "Tutorial slowdown"},
    {"AIR SENSITIVITY", "空中灵敏度", "Air sensitivity"},
    {"ACCELERATION", "加速", "Acceleration"},
    {"MINIMUM SPEED", "最低速度", "Minimum speed"},
    {"MAX TURN ANGLE", "最大转向角", "Max turn angle"},
    {"DRAG", "阻力", "Drag"},
    {"SPEED MULTIPLIER", "速度倍数", "Speed multiplier"},
    {"GEMS", "宝石", "GEMS"},
    {"TODAY'S MISSIONS", "今日任务", "TODAY'S MISSIONS"},
    {"NEW MISSIONS AVAILABLE", "新任务可用！", "New missions available!"},
    {"NEXT", "再来一次", "NEXT"},
    {"OK", "好的", "OK"},
    {"NEW MISSIONS IN", "新任务倒计时", "New missions in"},
    {"NEW TRACK UNLOCKED", "新赛道已解锁", "New track unlocked!"},
    {"PRACTICE RACE", "练习赛", "PRACTICE RACE"},
    {"SHIP UNLOCKED", "船已解锁", "Ship unlocked!"},
    {"LOVE THE GAME", "喜欢这个游戏吗", "Love the game?"},
    {"RATE", "评分", "RATE"},
    {"NOTHANK", "不了，谢谢", "No, Thanks"},
    {"PLAY", "开始", "PLAY"},
    {"PRACTICE COMPLETE", "练习完成!", "PRACTICE COMPLETE!"},
    {"POSITION", "名次", "POSITION"},
    {"LUCKY FIND", "幸运发现", "LUCKY FIND!"},
    {"GET", "获得", "GET"},
    {"TAP TO OPEN", "点击打开", "TAP TO OPEN"},
    {"HOLD FOR SPEED", "按住加速", "HOLD FOR SPEED"},
    {"HOLD TO FLIP", "暂存", "HOLD TO FLIP"},
    {"RELEASE NOW", "现在放手", "RELEASE NOW!"},
    {"TIMES", "次", "times"},
    // Words of the screens around the race that the first table had no row for.
    {"STORE", "商店", "STORE"},
    {"MISSIONS", "任务", "MISSIONS"},
    {"LEVEL", "关卡", "LEVEL"},
    {"LOADING", "加载中", "LOADING..."},
    {"TAP TO PLAY", "点击开始", "TAP TO PLAY"},
    {"QUIT GAME", "退出游戏？", "Quit the game?"},
    {"YES", "是", "YES"},
    {"NO", "否", "NO"},
    {"REVIVE", "复活", "REVIVE"},
    {"OFFLINE EARNINGS", "离线收益", "OFFLINE EARNINGS"},
    {"UNSINKABLE", "永不沉没", "UNSINKABLE"},
    {"UNSINKABLE DESC", "这艘船翻倒时不会沉没", "This boat never sinks when it flips over"},
    {"SPECIAL OFFER", "特别优惠", "SPECIAL OFFER"},
    {"PLEASE WAIT", "请稍候", "Please wait..."},
    // The boat collection and the gem store.
    {"DAILY OFFER", "每日优惠", "DAILY OFFER"},
    {"FREE GEMS", "免费宝石", "FREE GEMS"},
    {"FREE", "免费", "FREE"},
    {"LOCKED", "未解锁", "LOCKED"},
    {"NO VIDEO", "暂无视频", "NO VIDEO"},
    {"NEW OFFER EVERY VISIT", "每次光临都有新优惠", "A NEW OFFER EVERY VISIT"},
    {"TAP A STAR", "点击星星评分", "Tap a star to rate"},
    {"THANK YOU", "谢谢！", "Thank you!"},
};

}  // namespace

// Created on the first call; later calls return the same object, so a change to isCn is seen by
// every user of it.
Lang& Lang::Instance() {
    if (!_instance) _instance.reset(new Lang());
    return *_instance;
}

void Lang::init() {
    for (const Row& row : kRows) {
        // emplace keeps an existing entry, so if a key appeared twice in the table the earlier row
        // would win, and running this again changes nothing.
        cn.emplace(row.key, row.cn);
        eng.emplace(row.key, row.eng);
    }
}

// The match is exact and case-sensitive: "DRAG" gives "Drag" in English, while "Drag" as a key
// finds nothing. The result is a reference into the map, so a caller that needs the word for
// longer should copy it.
const std::string& Lang::getWord(const std::string& key) const {
    // Static because it is returned by reference and has to outlive the call.
    static const std::string kMissing = "404Nofund";
    const auto& column = isCn ? cn : eng;
    // find leaves the map untouched on a miss, where operator[] would add an empty entry and could
    // not be used in a const method.
    auto it = column.find(key);
    return it != column.end() ? it->second : kMissing;
}
